/*
 * Checks two helpers of Extensions. The time format is driven by tables of seconds and expected
 * text, one for ordinary and large values and one for negatives. The resource loader is awaited
 * from a small coroutine while the test ticks an engine by hand, which shows in which frame the
 * result arrives and that a missing or wrongly typed asset gives null.
 */
#include "Extensions/Extensions.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include "support/TestFolder.h"

namespace {

struct Case {
    int Seconds;
    const char* Expected;
};

// Shows the seconds as the parameter in test output, instead of the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.Seconds; }

class GetTimeFormatInSeconds : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(GetTimeFormatInSeconds, FormatsMinutesAndSeconds) {
    EXPECT_EQ(Extensions::GetTimeFormatInSeconds(GetParam().Seconds), GetParam().Expected);
}

// Minutes are not carried into hours, so 6000 seconds give 100:00. 125 is 2 * 60 + 5, hence 02:05,
// and INT_MAX is 35791394 * 60 + 7. Two digits are a minimum width, not a limit.
INSTANTIATE_TEST_SUITE_P(Countdown, GetTimeFormatInSeconds,
                         ::testing::Values(Case{0, "00:00"}, Case{1, "00:01"}, Case{59, "00:59"}, Case{60, "01:00"},
                                           Case{125, "02:05"}, Case{180, "03:00"}, Case{3599, "59:59"},
                                           Case{6000, "100:00"}, Case{INT_MAX, "35791394:07"}));

// Each part is truncated toward zero and keeps its own sign.
INSTANTIATE_TEST_SUITE_P(Negative, GetTimeFormatInSeconds,
                         ::testing::Values(Case{-5, "00:-05"}, Case{-59, "00:-59"}, Case{-60, "-01:00"},
                                           Case{-65, "-01:-05"}, Case{-6000, "-100:00"},
                                           Case{INT_MIN, "-35791394:-08"}));

namespace {

class Note final : public engine::Asset {
public:
    static constexpr std::string_view ASSET_TYPE = "Note";
    std::string Text;
    static std::unique_ptr<Note> Read(const engine::AssetReader& reader) {
        auto note = std::make_unique<Note>();
        note->Text = reader.Required<std::string>("Text");
        return note;
    }
};

class Other final : public engine::Asset {
public:
    static constexpr std::string_view ASSET_TYPE = "Other";
    static std::unique_ptr<Other> Read(const engine::AssetReader&) { return std::make_unique<Other>(); }
};

TEST(LoadResource, CompletesOnALaterFrameWithTheAssetOrNone) {
    const auto root = TestFolder() / "LoadResource";
    std::filesystem::create_directories(root / "Resources" / "Notes");
    std::ofstream(root / "Resources" / "Notes" / "First.json") << R"({"type": "Note", "Text": "hello"})";
    // The root is the folder that contains Resources; asset paths are then given relative to
    // Resources and without the .json ending.
    engine::Resources::SetRoot(root.string());
    engine::Engine engine;

    struct Case {
        const char* Path;
        bool Found;
    };
    for (const Case& c : {Case{"Notes/First", true}, Case{"Notes/Missing", false}}) {
        // The optional tells a load that has not finished (empty) from one that finished with no
        // asset (holding null).
        std::optional<Note*> result;
        // The coroutine reads its captures through the closure object, so the lambda is kept in a
        // named variable that outlives the suspension. Calling a temporary lambda would leave the
        // captures dangling by the time Tick resumes it.
        auto load = [&]() -> engine::FireAndForget { result = co_await Extensions::LoadResource<Note>(c.Path); };
        load();
        EXPECT_FALSE(result.has_value()) << c.Path;  // never within the frame it began
        engine.Tick(1.0f / 60.0f);
        ASSERT_TRUE(result.has_value()) << c.Path;
        EXPECT_EQ(*result != nullptr, c.Found) << c.Path;
        if (c.Found) {
            EXPECT_EQ((*result)->Text, "hello");
        }
    }
    // The file exists and is a valid Note, so a null here can come from the type mismatch alone.
    std::optional<Other*> other;
    auto load = [&]() -> engine::FireAndForget { other = co_await Extensions::LoadResource<Other>("Notes/First"); };
    load();
    engine.Tick(1.0f / 60.0f);
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(*other, nullptr);  // an asset of another type
}

}  // namespace
