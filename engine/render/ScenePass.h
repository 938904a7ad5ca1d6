#pragma once

#include "engine/render/ShaderProgram.h"

namespace engine {

struct FrameView;

// What the passes that draw the scene share: a shader program whose vertex shader places what
// it draws with the frame's `u_viewProjection`.
class ScenePass {
public:
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

protected:
    ScenePass(const char* name, const char* vertexShader, const char* fragmentShader);
    ~ScenePass() = default;

    // Uses the program, placed for the frame.
    void Begin(const FrameView& view) const;

    ShaderProgram _program;

private:
    GLint _viewProjection;
};

}  // namespace engine
