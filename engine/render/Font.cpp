/*
 * Turns UTF-8 text into a coverage bitmap through SDL2_ttf. The constructor starts the library and
 * opens the face, and the destructor undoes both in reverse order. Rasterise sets its size and
 * alignment on that one face, renders white text to a temporary surface and keeps only the alpha,
 * so the bitmap carries no colour.
 */
#include "engine/render/Font.h"

#include <stdexcept>

#include <SDL2/SDL_ttf.h>

namespace engine {
namespace {

// The face is opened at this size and set to the asked one before each rasterisation.
constexpr int OPENING_SIZE = 32;

int WrapAlignment(Text::Alignment alignment) {
    switch (alignment) {
        case Text::Alignment::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case Text::Alignment::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        case Text::Alignment::Center: break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

// SDL2_ttf counts its TTF_Init calls, so each Font pairs one with its own TTF_Quit and several can
// live side by side.
Font::Font(const std::string& file) : _file(file) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string{"cannot start SDL2_ttf: "} + TTF_GetError());
    _font = TTF_OpenFont(file.c_str(), OPENING_SIZE);
    if (!_font) {
        // The message is copied before TTF_Quit, whose cleanup could replace it. A constructor
        // that throws gets no destructor call, so the library is released here.
        const std::string why = TTF_GetError();
        TTF_Quit();
        throw std::runtime_error("cannot read the font '" + file + "': " + why);
    }
}

Font::~Font() {
    TTF_CloseFont(_font);
    TTF_Quit();
}

bool Font::Rasterise(const std::string& utf8, int pixelSize, int wrapWidth, Text::Alignment alignment,
                     TextBitmap& bitmap) {
    // Emptied first, so that each return of false leaves a 0 by 0 bitmap.
    bitmap.Width = 0;
    bitmap.Height = 0;
    bitmap.Coverage.clear();
    if (utf8.empty() || pixelSize <= 0) return false;
    if (TTF_SetFontSize(_font, pixelSize) != 0)
        throw std::runtime_error("cannot size the font '" + _file + "': " + TTF_GetError());
    TTF_SetFontWrappedAlign(_font, WrapAlignment(alignment));
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(_font, utf8.c_str(), SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(wrapWidth));
    if (!surface) return false;  // nothing to show, as for text of blanks only
    bitmap.Width = surface->w;
    bitmap.Height = surface->h;
    bitmap.Coverage.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    const SDL_PixelFormat& format = *surface->format;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        // Rows lie `pitch` bytes apart, which can be more than 4 * w, so the row's start is
        // counted in bytes. With Amask 0xFF000000 and Ashift 24, a pixel 0x80FFFFFF gives coverage
        // 128.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            bitmap.Coverage[static_cast<std::size_t>(y * surface->w + x)] =
                static_cast<std::uint8_t>((row[x] & format.Amask) >> format.Ashift);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace engine
