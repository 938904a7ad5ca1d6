/*
 * Keeps one texture per owner pointer and redoes it only when the text or style asked for differs
 * from what its slot holds. Get finds or makes the slot, and Rasterise fills it through a bitmap
 * shared by all slots. Slots and their textures last until the cache is destroyed.
 */
#include "engine/render/TextCache.h"

namespace engine {

TextCache::TextCache() : _regular(ARENA_FONT_REGULAR), _bold(ARENA_FONT_BOLD) {}

TextCache::~TextCache() {
    for (auto& [owner, slot] : _slots) glDeleteTextures(1, &slot.Image.Id);
}

const TextCache::Texture* TextCache::Get(const void* owner, const std::string& text, const Style& style) {
    auto [at, made] = _slots.try_emplace(owner);
    Slot& slot = at->second;
    // A new slot is rasterised even when the request equals its default text and style.
    if (made || slot.Text != text || slot.Look != style) {
        slot.Text = text;
        slot.Look = style;
        Rasterise(slot);
    }
    return slot.Shows ? &slot.Image : nullptr;
}

void TextCache::Rasterise(Slot& slot) {
    Font& font = slot.Look.Bold ? _bold : _regular;
    slot.Shows = font.Rasterise(slot.Text, slot.Look.PixelSize, slot.Look.WrapWidth, slot.Look.Alignment, _bitmap);
    if (!slot.Shows) return;
    if (slot.Image.Id == 0) {
        glGenTextures(1, &slot.Image.Id);
        glBindTexture(GL_TEXTURE_2D, slot.Image.Id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, slot.Image.Id);
    // Rows are packed one byte per pixel; under GL's default alignment of 4, a row 5 wide would be
    // read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _bitmap.Width, _bitmap.Height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 _bitmap.Coverage.data());
    slot.Image.Width = _bitmap.Width;
    slot.Image.Height = _bitmap.Height;
}

}  // namespace engine
