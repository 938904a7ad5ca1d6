#pragma once

#include <cstddef>

#include <epoxy/gl.h>

namespace engine {

// A buffer object on the GPU that is filled anew as often as every frame.
class GpuBuffer {
public:
    explicit GpuBuffer(GLenum target = GL_ARRAY_BUFFER);
    ~GpuBuffer();
    GpuBuffer(const GpuBuffer&) = delete;
    GpuBuffer& operator=(const GpuBuffer&) = delete;

    void Bind() const { glBindBuffer(_target, _id); }
    // Replaces the contents. The old storage is let go rather than overwritten, so the GPU may
    // still draw from it without the CPU waiting; the storage only grows.
    void Upload(const void* data, std::size_t bytes);

    // Points a vertex attribute of the bound vertex array at this buffer: `components` floats
    // at `offset` in records of `stride` bytes, one record per vertex or per instance.
    void Attribute(GLuint location, GLint components, std::size_t stride, std::size_t offset,
                   bool perInstance = false) const;

private:
    GLenum _target;
    GLuint _id = 0;
    std::size_t _capacity = 0;
};

}  // namespace engine
