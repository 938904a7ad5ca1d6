#pragma once

#include <string>

#include <epoxy/gl.h>

namespace engine {

// A linked vertex and fragment shader. The sources are written in the common subset of GLSL
// 3.30 core and GLSL ES 3.00 (a fragment shader states its float precision, which desktop GLSL
// ignores); only the version line put before them differs.
class ShaderProgram {
public:
    // A failure to compile or link is an error with the driver's log, naming the program.
    ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(_program); }
    // The location of a uniform; callers look it up once and keep it.
    GLint Uniform(const char* name) const;

private:
    GLuint _program = 0;
};

}  // namespace engine
