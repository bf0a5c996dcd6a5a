#pragma once
// Text labels as textures: UTF-8 text drawn by SDL2_ttf in one font, white on clear (the label's
// colour tints it), kept from frame to frame while it is used. Text that arrives here is already
// shaped and in display order, so it is laid out left to right as it stands. An entry unused for
// `keep_frames` frames is dropped, so changing read-outs (timers, scores) do not pile up.
#include "platform/backends/desktop/gl_api.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace th {

class TextCache {
  public:
    static constexpr const char* default_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// The display font of titles (Debian's fonts-bebas-neue); without it titles use the body font.
    static constexpr const char* display_font =
        "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf";
    /// Which font a text is drawn in.
    enum class Face { body, display };
    static constexpr int64_t keep_frames = 120;
    static constexpr int min_pixel_size = 4;
    static constexpr int max_pixel_size = 256;

    /// How the lines of a wrapped text line up with each other.
    enum class LineAlign { left, centre, right };

    struct Entry {
        GLuint texture = 0;
        /// Size of the texture in pixels.
        glm::ivec2 size{0};
    };

    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// Opens the font library and checks that `font_path` loads; false, with `error`, when not.
    bool init(const GlApi& gl, std::string font_path, std::string& error);
    /// The texture of `text` at `pixel_size` (held within the limits above), broken into lines
    /// at newlines and, when `wrap_width` > 0, between words wherever a line grows wider than
    /// that many pixels; a single word wider than that is drawn smaller (down to half the size)
    /// rather than broken. Null for empty text or text the font cannot draw.
    const Entry* get(std::string_view text, int pixel_size, int wrap_width, LineAlign align,
                     Face face = Face::body);
    /// `face`, or the body font when the display font lacks a letter of `text` (Arabic) or is
    /// missing.
    Face face_for(std::string_view text, Face face);
    /// Ends a frame: drops the entries not asked for in the last `keep_frames` frames.
    void end_frame();
    /// Entries held now.
    size_t size() const { return entries_.size(); }
    /// The size `get` draws `text` at: `pixel_size`, or smaller (down to half) so that every
    /// word fits in `width`; `font` is the font opened at `pixel_size`.
    static int fitting_size(TTF_Font* font, const std::string& text, int pixel_size, int width);
    /// Share of a button's width its caption leaves free, half on each side.
    static constexpr float caption_margin = 0.12f;
    /// The size a button's caption is drawn at: `pixel_size`, or smaller (down to half) so that
    /// each of its lines fits in `width` unbroken; `font_at` opens the font at a size.
    static int caption_size(const std::function<TTF_Font*(int)>& font_at, const std::string& text,
                            int pixel_size, int width);
    /// `caption_size` in this cache's font.
    int caption_pixels(const std::string& text, int pixel_size, int width, Face face = Face::body);

  private:
    struct Slot {
        Entry entry;
        int64_t used = 0;
    };
    TTF_Font* font(int pixel_size, Face face = Face::body);

    const GlApi* gl_ = nullptr;
    std::string font_path_;
    bool ttf_ = false;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Slot> entries_;
    int64_t frame_ = 0;
};

} // namespace th
