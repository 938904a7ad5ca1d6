#pragma once

#include <epoxy/gl.h>

namespace engine {

// A vertex array object: which buffers feed which inputs of a pass's shader. Made and let go
// on the current context.
class VertexArray {
public:
    VertexArray() { glGenVertexArrays(1, &_id); }
    ~VertexArray() { glDeleteVertexArrays(1, &_id); }
    VertexArray(const VertexArray&) = delete;
    VertexArray& operator=(const VertexArray&) = delete;

    void Bind() const { glBindVertexArray(_id); }
    static void Unbind() { glBindVertexArray(0); }

private:
    GLuint _id = 0;
};

}  // namespace engine
