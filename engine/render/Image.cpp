#include "engine/render/Image.h"

#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

void WritePng(const Image& image, const std::string& path) {
    const int stride = image.Width * static_cast<int>(sizeof(Pixel));
    // PNG rows run from the top; the image's from the bottom.
    stbi_flip_vertically_on_write(1);
    if (image.Width <= 0 || image.Height <= 0 || !stbi_write_png(path.c_str(), image.Width, image.Height, 4, image.Pixels.data(), stride))
        throw std::runtime_error("cannot write the picture to '" + path + "'");
}

}  // namespace engine
