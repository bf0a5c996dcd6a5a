#pragma once
// A picture as decoded pixels: rows from the top, four bytes a pixel (red, green, blue, alpha).
// Pictures are shared, unchanging values; sprites and raw images hold them by shared pointer.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace th {

class Picture {
  public:
    /// Largest width or height accepted; a larger picture is refused before it is decoded.
    static constexpr int max_side = 4096;
    /// Most scans a JPEG may have (a progressive one's passes); one with more is not decoded.
    static constexpr int max_jpeg_scans = 64;

    /// A picture of `width` × `height` pixels from `rgba` (width × height × 4 bytes); null, with
    /// a log line, when the sizes do not match or are out of range.
    static std::shared_ptr<const Picture> make(int width, int height, std::vector<uint8_t> rgba,
                                               std::string name = {});
    /// A picture of one colour.
    static std::shared_ptr<const Picture> filled(int width, int height, glm::u8vec4 colour,
                                                 std::string name = {});
    /// Decodes PNG bytes; null, with a log line naming `name`, when they are not a sound PNG
    /// within the size limit.
    static std::shared_ptr<const Picture> decode_png(std::span<const uint8_t> bytes,
                                                     std::string name);
    /// Decodes JPEG bytes; null, with a log line naming `name`, when they are not a sound JPEG
    /// whose header gives sides within 1 to `limit` (checked before any pixel is decoded).
    static std::shared_ptr<const Picture> decode_jpeg(std::span<const uint8_t> bytes,
                                                      std::string name, int limit = max_side);
    /// Decodes JPEG or PNG bytes (told apart by their signature), sides within 1 to `limit`.
    static std::shared_ptr<const Picture> decode(std::span<const uint8_t> bytes, std::string name,
                                                 int limit = max_side);
    /// Reads and decodes a PNG file; null, with a log line, when it cannot.
    static std::shared_ptr<const Picture> load_png(const std::string& path);

    /// The picture as PNG bytes.
    std::vector<uint8_t> encode_png() const;
    /// The picture as JPEG bytes of `quality` (1 to 100); empty, with a log line, when it fails.
    std::vector<uint8_t> encode_jpeg(int quality = 90) const;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// The pixel at column x, row y from the top; (0, 0, 0, 0) outside the picture.
    glm::u8vec4 pixel(int x, int y) const;

    Picture(int width, int height, std::vector<uint8_t> rgba, std::string name)
        : width_(width), height_(height), pixels_(std::move(rgba)), name_(std::move(name)) {}

  private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    std::string name_;
};

} // namespace th
