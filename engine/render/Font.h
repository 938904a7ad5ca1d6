#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Text.h"

struct _TTF_Font;

namespace engine {

// Rasterised text: how much of each pixel the letters cover, one byte a pixel, rows from the top.
struct TextBitmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Coverage;
};

// A TrueType face read from a file and rasterised by SDL2_ttf at any pixel size; text comes
// in as UTF-8.
class Font {
public:
    // A file that is missing or holds no font is an error naming it.
    explicit Font(const std::string& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Rasterises the text with letters of `pixelSize` pixels, its lines broken at `wrapWidth`
    // pixels (0: only at line breaks) and aligned within the widest. False, and an empty
    // bitmap, for text that shows nothing.
    bool Rasterise(const std::string& utf8, int pixelSize, int wrapWidth, Text::Alignment alignment,
                   TextBitmap& bitmap);

private:
    std::string _file;
    _TTF_Font* _font = nullptr;
};

}  // namespace engine
