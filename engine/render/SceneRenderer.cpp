/*
 * Runs one frame's passes in a fixed order and collects their counts. Shapes go first, unblended,
 * and fill the depth buffer; sprites, trails and particles are then blended over them. The first
 * pass assigns DrawCalls and the later ones add to it, so nothing carries over between frames.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/presentation/Camera.h"
#include "engine/render/FrameView.h"

namespace engine {

void SceneRenderer::Draw(const Camera& camera, int width, int height) {
    const FrameView view = FrameView::Of(camera);
    Clear(width, height, camera.BackgroundColor());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    _counts.DrawCalls = _shapes.Draw(view);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    _counts.DrawCalls += _quads.DrawSprites(view);
    _counts.DrawCalls += _trails.Draw(view);
    _counts.DrawCalls += _quads.DrawParticles(view);
    glDisable(GL_BLEND);
    _counts.Shapes = _shapes.Drawn();
    _counts.Sprites = _quads.SpritesDrawn();
    _counts.Particles = _quads.ParticlesDrawn();
    _counts.TrailVertices = _trails.VerticesDrawn();
}

void SceneRenderer::Clear(int width, int height, Color background) {
    glViewport(0, 0, width, height);
    glClearColor(background.r, background.g, background.b, 1.0f);
    // glClear obeys the depth mask, so depth would stay uncleared if writing were off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
