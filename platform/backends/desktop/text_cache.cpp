/*
 * Draws strings into white textures with SDL_ttf and reuses them from frame to frame. `get`
 * settles the face, looks the text up by everything that shapes its picture, and measures and
 * renders it on a miss; `end_frame` drops what has not been asked for lately. Opened fonts stay
 * until destruction. `init` comes first, since it stores the GL functions and starts the font
 * library.
 */
#include "platform/backends/desktop/text_cache.h"

#include "platform/core/log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace th {

TextCache::~TextCache() {
    if (gl_)
        for (auto& [key, slot] : entries_)
            gl_->DeleteTextures(1, &slot.entry.texture);
    // Fonts have to be closed while the library still runs, so this precedes TTF_Quit. A null here
    // is a font that did not open.
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttf_) TTF_Quit();
}

bool TextCache::init(const GlApi& gl, std::string font_path, std::string& error) {
    gl_ = &gl;
    font_path_ = std::move(font_path);
    // `ttf_` pairs a single TTF_Init with the single TTF_Quit in the destructor, even if `init` is
    // called again.
    if (!ttf_) {
        if (TTF_Init() != 0) {
            error = std::string("the font library did not start: ") + TTF_GetError();
            return false;
        }
        ttf_ = true;
    }
    if (!font(24)) {
        error = "the font " + font_path_ + " cannot be opened: " + TTF_GetError();
        return false;
    }
    return true;
}

TTF_Font* TextCache::font(int pixel_size, Face face) {
    const std::pair<int, int> key(pixel_size, static_cast<int>(face));
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f =
        TTF_OpenFont(face == Face::display ? display_font : font_path_.c_str(), pixel_size);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        // Shaped text comes in display order; the library must not reorder it again.
        TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
    }
    // A null is stored too, so a font that fails to open is tried once per size and face.
    fonts_.emplace(key, f);
    return f;
}

TextCache::Face TextCache::face_for(std::string_view text, Face face) {
    if (face == Face::body) return face;
    // The glyphs a font has do not depend on its size, so one size serves for the check.
    TTF_Font* f = font(24, Face::display);
    if (!f) return Face::body;
    for (size_t i = 0; i < text.size();) {
        // One UTF-8 sequence.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length, and the mask keeps its payload bits. For E2 82 AC, n is
        // 3, the mask is 0x0F, and the bytes gather to 0x20AC. A sequence cut off by the end of
        // the text stops early.
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + static_cast<size_t>(k) < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        i += static_cast<size_t>(n);
        // Spaces and control characters such as newlines do not count. One missing glyph sends the
        // whole text to the body font, so a text does not mix faces.
        if (cp > ' ' && !TTF_GlyphIsProvided32(f, cp)) return Face::body;
    }
    return Face::display;
}

const TextCache::Entry* TextCache::get(std::string_view text, int pixel_size, int wrap_width,
                                       LineAlign align, Face face) {
    if (text.empty() || !gl_) return nullptr;
    face = face_for(text, face);
    pixel_size = std::clamp(pixel_size, min_pixel_size, max_pixel_size);
    wrap_width = std::max(wrap_width, 0);
    std::string key(text);
    // Keeps a text ending in digits apart from the numbers that follow. The size in the key is the
    // one asked for, before any shrinking, so a hit needs no measuring.
    key += '\0';
    key += std::to_string(pixel_size) + ':' + std::to_string(wrap_width) + ':' +
           std::to_string(static_cast<int>(align)) + ':' + std::to_string(static_cast<int>(face));
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.used = frame_;
        // An entry without a texture is a text that failed before; it yields null again with no
        // new attempt or warning.
        return it->second.entry.texture ? &it->second.entry : nullptr;
    }
    Slot slot;
    slot.used = frame_;
    const std::string line(text);
    if (wrap_width > 0)
        pixel_size = fitting_size(font(pixel_size, face), line, pixel_size, wrap_width);
    if (TTF_Font* f = font(pixel_size, face)) {
        // Alignment is a setting of the shared font, so it is set again before each rendering.
        TTF_SetFontWrappedAlign(f, align == LineAlign::centre  ? TTF_WRAPPED_ALIGN_CENTER
                                   : align == LineAlign::right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_LEFT);
        SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(
            f, line.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap_width));
        SDL_Surface* rgba =
            drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (drawn) SDL_FreeSurface(drawn);
        if (rgba) {
            const GlApi& gl = *gl_;
            gl.GenTextures(1, &slot.entry.texture);
            gl.BindTexture(GL_TEXTURE_2D, slot.entry.texture);
            gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
            // Surface rows may be padded; the row length in pixels steps over that. It is put back
            // to 0 afterwards because it is global GL state, and the icon upload relies on tight
            // rows.
            gl.PixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA,
                          GL_UNSIGNED_BYTE, rgba->pixels);
            gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            slot.entry.size = {rgba->w, rgba->h};
            SDL_FreeSurface(rgba);
        } else {
            log_warning("the text \"{}\" cannot be drawn: {}", line, TTF_GetError());
        }
    }
    // Failures are stored as well. Elements of an unordered_map stay put when others are added, so
    // a returned pointer holds until `end_frame` drops its entry.
    auto [it, added] = entries_.emplace(std::move(key), slot);
    return it->second.entry.texture ? &it->second.entry : nullptr;
}

// Scales by the widest single word, since lines can break between words. At 40 pixels with a
// widest word of 300 and a width of 200 the size is 26; for a width of 100 it would be 13, but
// half the size, 20, is the floor.
int TextCache::fitting_size(TTF_Font* f, const std::string& text, int pixel_size, int width) {
    if (!f) return pixel_size;
    int widest = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find_first_of(" \n", start), text.size());
        if (end > start) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(f, text.substr(start, end - start).c_str(), &w, &h) == 0)
                widest = std::max(widest, w);
        }
        start = end + 1;
    }
    if (widest <= width) return pixel_size;
    const int smaller = pixel_size * width / widest;
    return std::max({smaller, pixel_size / 2, min_pixel_size});
}

namespace {

/// The widest line of `text` in `f`, in pixels.
int widest_line(TTF_Font* f, const std::string& text) {
    int widest = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(f, text.substr(start, end - start).c_str(), &w, &h) == 0)
                widest = std::max(widest, w);
        }
        start = end + 1;
    }
    return widest;
}

} // namespace

int TextCache::caption_size(const std::function<TTF_Font*(int)>& font_at, const std::string& text,
                            int pixel_size, int width) {
    TTF_Font* f = font_at(pixel_size);
    if (!f) return pixel_size;
    const int widest = widest_line(f, text);
    if (widest <= width) return pixel_size;
    const int least = std::max(pixel_size / 2, min_pixel_size);
    // A 30 pixel caption 250 wide starts at 24 for a width of 200. At `least` the search ends even
    // if the caption is still too wide.
    int size = std::max(pixel_size * width / widest, least);
    // Glyphs do not shrink in exact proportion: step down until the caption fits.
    while (size > least && font_at(size) && widest_line(font_at(size), text) > width)
        --size;
    return size;
}

int TextCache::caption_pixels(const std::string& text, int pixel_size, int width, Face face) {
    // Clamps and picks the face just as `get` does, so the font measured is the one drawn.
    pixel_size = std::clamp(pixel_size, min_pixel_size, max_pixel_size);
    face = face_for(text, face);
    return caption_size([this, face](int p) { return font(p, face); }, text, pixel_size, width);
}

void TextCache::end_frame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.used > keep_frames) {
            if (it->second.entry.texture) gl_->DeleteTextures(1, &it->second.entry.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    // Advanced after the sweep, so what was used this frame has age 0 there.
    ++frame_;
}

} // namespace th
