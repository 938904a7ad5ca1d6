/*
 * Shared start of a scene pass: it builds the program once and hands it each frame's
 * view-projection matrix.
 */
#include "engine/render/ScenePass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/FrameView.h"

namespace engine {

// _program is declared before _viewProjection, so it is linked by the time the location is looked
// up.
ScenePass::ScenePass(const char* name, const char* vertexShader, const char* fragmentShader)
    : _program(name, vertexShader, fragmentShader), _viewProjection(_program.Uniform("u_viewProjection")) {}

// glUniform calls write to the program in use, so Use must come first.
void ScenePass::Begin(const FrameView& view) const {
    _program.Use();
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(view.ViewProjection));
}

}  // namespace engine
