#pragma once

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace engine {

// Advances the awaited tweens at the frame's tween step (step 6) and resumes the waits of those
// that ended there; at shutdown it ends every wait as cancelled, and later waits end at once.
class TweenSystem final : public EngineSystem {
public:
    static constexpr int ORDER = 10;

    TweenSystem() = default;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;
    ~TweenSystem() override;

    int Order() const override { return ORDER; }
    void LateStep() override;
    void Shutdown() override;

    int RunningCount() const;
    bool IsShutDown() const { return _shutDown; }

private:
    friend class Tween;
    static void Append(detail::TweenList& list, Tween& tween);
    void ResumeReady();

    detail::TweenList _running;
    detail::TweenList _ready;
    bool _shutDown = false;
};

}  // namespace engine
