#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One pixel of a picture, 8 bits a channel.
struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

// A picture read back from the screen: RGBA rows from the bottom up, as screen points count.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<Pixel> Pixels;

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
    Pixel At(int x, int y) const {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)];
    }
};

// Writes the picture as a PNG file, top row first; a failure is an error naming the file.
void WritePng(const Image& image, const std::string& path);

}  // namespace engine
