#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <vector>

#include "AllocationCounter.h"
#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/Health.h"
#include "GameElements/UI/UIPanel.h"
#include "Manager/AdManager.h"
#include "Scene/ArenaScene.h"
#include "Utilities/ServiceLocator.h"
#include "engine/ads/MobileAds.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/presentation/Camera.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"

namespace {

constexpr float DT = 1.0f / 60.0f;

// The first level a second in, in a window, with enemies spawned about the player on demand.
// Made once and kept to the end of the program: the game's registries take one scene a run.
class DrawWorld {
public:
    DrawWorld() {
        const auto data = std::filesystem::temp_directory_path() / "arena-bench-render-data";
        std::filesystem::remove_all(data);
        engine::Storage::SetPersistentDataPath(data.string());
        _engine.System<engine::NavigationSystem>().SetWaitForBuilds(true);
        engine::MobileAds::Current().SetScreen(engine::AdScreen{_window.Width(), _window.Height(), 1.0f});
        ArenaScene::Assemble(_engine.GetScene(), ARENA_ASSETS_DIR);
        _engine.GetScene().Load();
        _engine.Tick(DT);
        for (UIPanel* panel : _engine.GetScene().FindObjectsOfType<UIPanel>()) panel->ActionButton()->Press();
        for (int i = 0; i < 60; ++i) _engine.Tick(DT);
        _window.FitCamera(Camera());
        _window.FitCanvases();
    }

    // Exactly this many enemies on a grid before the player, with their health bars hidden as
    // at a spawn or shown as after a first hit.
    void SetEnemies(int count, bool bars) {
        const engine::Vector3 player = _engine.GetScene().Find("Player")->GetTransform().Position();
        while (static_cast<int>(_enemies.size()) < count) {
            const int i = static_cast<int>(_enemies.size());
            const engine::Vector3 at = player + engine::Vector3{1.5f * static_cast<float>(i % 32 - 16), 0.0f,
                                                                1.5f * static_cast<float>(i / 32 + 2)};
            _enemies.push_back(
                ServiceLocator::Resolve<Enemy::Pool>()->Spawn(EnemyType::Normal, Enemy::SpawnData{at, player, 1.0f}));
        }
        for (std::size_t i = 0; i < _enemies.size(); ++i) {
            _enemies[i]->GetGameObject().SetActive(static_cast<int>(i) < count);
            if (static_cast<int>(i) >= count) continue;
            Health& health = *_enemies[i]->GetGameObject().GetComponentsInChildren<Health>().front();
            if (bars)
                health.TakeDamage(0);
            else
                health.Initialize(health.MaxHealth());
        }
    }

    // The interstitial shown over everything, as after a result panel.
    void ShowInterstitial() {
        if (engine::MobileAds::Current().ShownAd()) return;
        Singleton<AdManager>::Instance()->ShowAdInterstitial();
        _engine.Tick(DT);
    }

    // The first panel shown over the HUD, as a result panel is.
    void ShowPanel(bool shown) {
        _engine.GetScene().Find("UI")->GetTransform().GetChild(PANEL)->GetGameObject().SetActive(shown);
    }

    engine::Camera& Camera() { return *engine::Camera::Main(); }
    engine::Window& Window() { return _window; }
    engine::SceneRenderer& Renderer() { return _renderer; }
    engine::CanvasRenderer& Canvas() { return _canvas; }

private:
    static constexpr int PANEL = 2;  // the stick, the HUD, then the panels

    engine::Window _window;
    engine::SceneRenderer _renderer;
    engine::CanvasRenderer _canvas;
    engine::Engine _engine;
    std::vector<Enemy*> _enemies;
};

// The CPU's part of drawing one frame with N enemies, their health bars hidden (0) or shown (1): gathering the shapes,
// sprites, trails and particles, uploading them and issuing the draw calls; the CPU column is the submitting thread's
// time. A software GL driver shades vertices inside the draw calls, which is the GPU's work: Mesa's GL thread takes
// that off the submitting thread, and the frame's end is waited for outside the timing. Needs a display: run it under
// `xvfb-run -a` where there is none. The one world of the program, made on first use; none, with the benchmark skipped,
// where it cannot be.
DrawWorld* World(benchmark::State& state) {
    setenv("mesa_glthread", "true", 0);
    if (!engine::Window::DisplayAvailable()) {
        state.SkipWithError("no display (DISPLAY or WAYLAND_DISPLAY is not set); run it under xvfb-run -a");
        return nullptr;
    }
    static DrawWorld* world = nullptr;
    try {
        if (!world) world = new DrawWorld;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    return world;
}

void BM_DrawFrame(benchmark::State& state) {
    DrawWorld* world = World(state);
    if (!world) return;
    world->SetEnemies(static_cast<int>(state.range(0)), state.range(1) != 0);
    engine::SceneRenderer& renderer = world->Renderer();
    engine::Window& window = world->Window();
    std::size_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        renderer.Draw(world->Camera(), window.Width(), window.Height());
        allocations += bench::AllocationCount() - before;
        ++frames;
        state.PauseTiming();
        window.Present();
        state.ResumeTiming();
    }
    const engine::SceneRenderer::Counts& drawn = renderer.LastFrame();
    state.counters["draw_calls"] = drawn.DrawCalls;
    state.counters["shapes"] = static_cast<double>(drawn.Shapes);
    state.counters["sprites"] = static_cast<double>(drawn.Sprites);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_DrawFrame)
    ->ArgsProduct({{10, 100, 1000}, {0, 1}})
    ->ArgNames({"enemies", "bars"})
    ->Unit(benchmark::kMicrosecond);

// Times the drawing of frames after a first one, which rasterises the texts, with the
// allocations each makes; showing the picture is left out.
template <typename Draw>
void DrawFrames(benchmark::State& state, engine::Window& window, const Draw& draw) {
    draw();
    std::size_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        draw();
        allocations += bench::AllocationCount() - before;
        ++frames;
        state.PauseTiming();
        window.Present();
        state.ResumeTiming();
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

// The CPU's part of drawing the canvas over a frame: the HUD and the stick (panel 0), or a
// panel over them (1); its texts rasterised once, then drawn frame after frame.
void BM_DrawCanvas(benchmark::State& state) {
    DrawWorld* world = World(state);
    if (!world) return;
    world->ShowPanel(state.range(0) != 0);
    engine::CanvasRenderer& canvas = world->Canvas();
    engine::Window& window = world->Window();
    DrawFrames(state, window, [&] { canvas.Draw(window.Width(), window.Height()); });
    world->ShowPanel(false);
    state.counters["draw_calls"] = canvas.DrawCalls();
}
BENCHMARK(BM_DrawCanvas)->Arg(0)->Arg(1)->ArgName("panel")->Unit(benchmark::kMicrosecond);

// The CPU's part of drawing the ads over a frame: the banner (interstitial 0), or the
// interstitial over it (1), which stays up from then on.
void BM_DrawAds(benchmark::State& state) {
    DrawWorld* world = World(state);
    if (!world) return;
    if (state.range(0) != 0) world->ShowInterstitial();
    const engine::MobileAds& ads = engine::MobileAds::Current();
    if (state.range(0) != 0 && !ads.ShownAd()) {
        state.SkipWithError("the interstitial did not show");
        return;
    }
    engine::CanvasRenderer& canvas = world->Canvas();
    engine::Window& window = world->Window();
    DrawFrames(state, window, [&] { canvas.DrawAds(ads, window.Width(), window.Height()); });
    state.counters["draw_calls"] = canvas.DrawCalls();
}
BENCHMARK(BM_DrawAds)->Arg(0)->Arg(1)->ArgName("interstitial")->Unit(benchmark::kMicrosecond);

}  // namespace
