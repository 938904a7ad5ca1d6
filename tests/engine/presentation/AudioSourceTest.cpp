/*
 * Plays, stops and disables one audio source and checks its counters, its last clip and the
 * warnings it logs. The fixture names the clip "Shot" and loads the scene before a test body runs.
 * Results are read straight after the calls, so no test here ticks the engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/presentation/AudioSource.h"

using namespace engine;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest()
        : object(engine.GetScene().CreateGameObject("Speaker")), source(object.AddComponent<AudioSource>()) {
        source.SetClip("Shot");
        engine.GetScene().Load();
    }

    // Members are built in this order: the log is there before the engine, and the engine must
    // exist before the object and the source are taken from it.
    LogCapture log;
    Engine engine;
    GameObject& object;
    AudioSource& source;
};

TEST_F(AudioSourceTest, PlayAndOneShotsAreCountedWithTheirClips) {
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.LastPlayedClip(), "Shot");
    source.PlayOneShot("Hit");
    source.PlayOneShot();
    EXPECT_EQ(source.PlayCount(), 3);
    EXPECT_EQ(source.OneShotCount(), 2);
    EXPECT_EQ(source.LastPlayedClip(), "Shot");
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioSourceTest, DisabledSourcePlaysNothingAndWarns) {
    for (bool viaObject : {true, false}) {
        log.Clear();
        if (viaObject)
            object.SetActive(false);
        else
            source.SetEnabled(false);
        source.Play();
        source.PlayOneShot("Hit");
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_EQ(source.PlayCount(), 0);
        // One warning for Play and one for PlayOneShot; the Clear at the top of the pass keeps the
        // first pass's pair out of the second count.
        EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 2u);
        object.SetActive(true);
        source.SetEnabled(true);
    }
}

TEST_F(AudioSourceTest, DeactivationStopsThePlayingClip) {
    source.Play();
    object.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
