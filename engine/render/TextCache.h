#pragma once

#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/Font.h"

namespace engine {

// One texture for each text on the screen, rasterised again only when what it shows changes,
// so that drawing the same texts frame after frame costs neither rasterising nor allocating.
class TextCache {
public:
    struct Texture {
        GLuint Id = 0;
        int Width = 0;
        int Height = 0;
    };
    struct Style {
        int PixelSize = 0;
        int WrapWidth = 0;  // pixels; 0 breaks only at line breaks
        Text::Alignment Alignment = Text::Alignment::Center;
        bool Bold = false;

        bool operator==(const Style&) const = default;
    };

    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of the text that `owner` draws, a single channel of coverage with rows from
    // the top; none for text that shows nothing.
    const Texture* Get(const void* owner, const std::string& text, const Style& style);

private:
    struct Slot {
        std::string Text;
        Style Look;
        Texture Image;
        bool Shows = false;
    };

    void Rasterise(Slot& slot);

    Font _regular;
    Font _bold;
    std::unordered_map<const void*, Slot> _slots;
    TextBitmap _bitmap;  // kept, so rasterising reuses its memory
};

}  // namespace engine
