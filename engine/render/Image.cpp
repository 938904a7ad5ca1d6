#include "engine/render/Image.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {
namespace {

void Append(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* from = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), from, from + size);
}

// Every write and the close are checked, so a full disk or a file that takes no data is an
// error rather than a cut-off picture.
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    const auto fail = [&path](int error) {
        throw std::runtime_error("cannot write the picture to '" + path + "': " + std::strerror(error));
    };
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail(errno);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            ::close(fd);
            fail(error);
        }
        done += static_cast<std::size_t>(written);
    }
    if (::close(fd) != 0) fail(errno);
}

}  // namespace

void WritePng(const Image& image, const std::string& path) {
    const int stride = image.Width * static_cast<int>(sizeof(Pixel));
    // PNG rows run from the top; the image's from the bottom.
    stbi_flip_vertically_on_write(1);
    std::vector<unsigned char> png;
    if (image.Width <= 0 || image.Height <= 0 ||
        !stbi_write_png_to_func(Append, &png, image.Width, image.Height, 4, image.Pixels.data(), stride))
        throw std::runtime_error("cannot write the picture to '" + path + "': it cannot be encoded");
    WriteFile(path, png);
}

}  // namespace engine
