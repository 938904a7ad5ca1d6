#include "engine/render/GpuBuffer.h"

#include <algorithm>

namespace engine {

GpuBuffer::GpuBuffer(GLenum target) : _target(target) { glGenBuffers(1, &_id); }

GpuBuffer::~GpuBuffer() { glDeleteBuffers(1, &_id); }

void GpuBuffer::Upload(const void* data, std::size_t bytes) {
    Bind();
    if (bytes > _capacity) _capacity = std::max(bytes, 2 * _capacity);
    glBufferData(_target, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
    // In pieces that a driver which queues its calls on a thread of its own (Mesa's GL thread)
    // copies into its queue, rather than waiting for the queue to drain.
    constexpr std::size_t PIECE = 4096;
    for (std::size_t at = 0; at < bytes; at += PIECE)
        glBufferSubData(_target, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(std::min(PIECE, bytes - at)),
                        static_cast<const char*>(data) + at);
}

void GpuBuffer::Attribute(GLuint location, GLint components, std::size_t stride, std::size_t offset,
                          bool perInstance) const {
    Bind();
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, perInstance ? 1 : 0);
}

}  // namespace engine
