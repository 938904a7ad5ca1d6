/*
 * Compiles a vertex and a fragment shader, links them into a program and owns that program until
 * destruction. A failure at either step throws with the driver's log and the program's name, after
 * deleting the GL objects made so far.
 */
#include "engine/render/ShaderProgram.h"

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// The one line that differs on phones, where it reads "#version 300 es".
constexpr const char* VERSION_LINE = "#version 330 core\n";

// The reported length includes the closing null. For an empty log the buffer is a single zero
// byte, which yields an empty string.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string{log.data()};
}

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    // GLSL wants #version ahead of all other code, so it goes in as the first piece and the
    // sources must not bring their own.
    const char* parts[] = {VERSION_LINE, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    // Read before the shader is deleted, since the log goes with it.
    const std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    throw std::runtime_error("the " + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log);
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    // The vertex shader is a bare id with no owner, so it has to be deleted by hand if the
    // fragment shader throws.
    GLuint fragment = 0;
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // An attached shader is only marked for deletion here and goes away when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return;
    const std::string log = InfoLog(_program, true);
    glDeleteProgram(_program);
    throw std::runtime_error("the " + name + " shader program does not link: " + log);
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(_program); }

// Gives -1 for a name that is not an active uniform, and glUniform calls silently ignore that
// location.
GLint ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

}  // namespace engine
