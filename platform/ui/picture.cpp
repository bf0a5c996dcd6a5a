/*
 * Turns PNG and JPEG bytes into checked RGBA pictures and writes pictures back out in either
 * format. A decoder reads the header, refuses sides out of range, then decodes into a buffer of
 * width × height × 4 bytes and hands it to `make`, which checks the sizes and builds the shared
 * object. `decode` picks the decoder from the first bytes, while `load_png` goes straight to the
 * PNG one. Failed loads and decodes log a line and return null, so a caller tests the pointer
 * before use.
 */
#include "platform/ui/picture.h"

#include "platform/core/local_file.h"
#include "platform/core/log.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace th {

namespace {
// The range includes both ends: 1 and 4096 pass, 0 and 4097 do not.
bool side_ok(int v) {
    return v > 0 && v <= Picture::max_side;
}

/// The scans of a JPEG stream (its start-of-scan markers), counted by walking its segments and
/// skipping each scan's coded data; stops counting past `most`.
int jpeg_scans(std::span<const uint8_t> b, int most) {
    int scans = 0;
    size_t i = 2; // past the start-of-image marker
    // Counting may go one past `most`, so a result of `most` + 1 means "too many": with 64
    // allowed, a stream of thousands of scans returns 65.
    while (i + 1 < b.size() && scans <= most) {
        // A byte that starts no marker is stepped over until the walk is back in step.
        if (b[i] != 0xFF) {
            ++i;
            continue;
        }
        const uint8_t m = b[i + 1];
        if (m == 0xFF) { // fill byte before a marker
            ++i;
            continue;
        }
        if (m == 0xD9) break; // end of image
        // These markers (0x01 and the restarts 0xD0 to 0xD7) stand alone with no length field, so
        // only their own two bytes are skipped.
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            i += 2;
            continue;
        }
        // The length needs two more bytes; a stream cut off here ends the count.
        if (i + 3 >= b.size()) break;
        // The big-endian length counts its own two bytes but not the marker's two. For FF E0 00 10
        // the length is 16, so the step is 18 and lands on the next marker.
        i += 2 + ((static_cast<size_t>(b[i + 2]) << 8) | b[i + 3]);
        // Only a start of scan (0xDA) is followed by coded data; after any other segment the next
        // marker comes at once.
        if (m != 0xDA) continue;
        ++scans;
        // The coded data runs to the next marker that is neither a stuffed 0xFF nor a restart.
        while (i + 1 < b.size() &&
               !(b[i] == 0xFF && b[i + 1] != 0x00 && !(b[i + 1] >= 0xD0 && b[i + 1] <= 0xD7)))
            ++i;
    }
    return scans;
}
} // namespace

// The constructor checks nothing, so the rule that `pixels_` holds exactly width × height × 4
// bytes is kept here; `pixel` and the encoders index and read by it.
std::shared_ptr<const Picture> Picture::make(int width, int height, std::vector<uint8_t> rgba,
                                             std::string name) {
    if (!side_ok(width) || !side_ok(height)) {
        log_error("picture '{}': size {}x{} is outside 1 to {}", name, width, height, max_side);
        return nullptr;
    }
    const size_t want = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (rgba.size() != want) {
        log_error("picture '{}': {} bytes given for {}x{} pixels, which need {}", name, rgba.size(),
                  width, height, want);
        return nullptr;
    }
    return std::make_shared<const Picture>(width, height, std::move(rgba), std::move(name));
}

std::shared_ptr<const Picture> Picture::filled(int width, int height, glm::u8vec4 colour,
                                               std::string name) {
    // A bad size goes to `make` with no pixels: it tests the sides first, so it logs the size and
    // returns null, and no buffer is allocated for it here.
    if (!side_ok(width) || !side_ok(height)) return make(width, height, {}, std::move(name));
    std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = colour.r;
        px[i + 1] = colour.g;
        px[i + 2] = colour.b;
        px[i + 3] = colour.a;
    }
    return make(width, height, std::move(px), std::move(name));
}

std::shared_ptr<const Picture> Picture::decode_png(std::span<const uint8_t> bytes,
                                                   std::string name) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        log_error("picture '{}': not a readable PNG ({})", name, image.message);
        png_image_free(&image);
        return nullptr;
    }
    // The header's size is checked before a single pixel is decoded.
    if (!side_ok(static_cast<int>(std::min<png_uint_32>(image.width, max_side + 1))) ||
        !side_ok(static_cast<int>(std::min<png_uint_32>(image.height, max_side + 1)))) {
        log_error("picture '{}': size {}x{} is outside 1 to {}", name, image.width, image.height,
                  max_side);
        png_image_free(&image);
        return nullptr;
    }
    // The format is set before the buffer is sized, because PNG_IMAGE_SIZE works from it: four
    // bytes a pixel, whatever the file itself stores.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) {
        log_error("picture '{}': damaged PNG ({})", name, image.message);
        png_image_free(&image);
        return nullptr;
    }
    return make(static_cast<int>(image.width), static_cast<int>(image.height), std::move(px),
                std::move(name));
}

std::shared_ptr<const Picture> Picture::decode_jpeg(std::span<const uint8_t> bytes,
                                                    std::string name, int limit) {
    // A caller can tighten the limit but not raise it: 10000 becomes 4096.
    limit = std::min(limit, max_side);
    tjhandle tj = tjInitDecompress();
    if (!tj) {
        log_error("picture '{}': the JPEG decoder could not start", name);
        return nullptr;
    }
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (bytes.empty() ||
        tjDecompressHeader3(tj, bytes.data(), static_cast<unsigned long>(bytes.size()), &width,
                            &height, &subsampling, &colourspace) != 0) {
        // With no bytes the decoder was never asked, so it has no error text of its own. Its text
        // is read before the handle is destroyed.
        log_error("picture '{}': not a readable JPEG ({})", name,
                  bytes.empty() ? "no bytes" : tjGetErrorStr2(tj));
        tjDestroy(tj);
        return nullptr;
    }
    // The header's size is checked before a single pixel is decoded.
    if (width < 1 || height < 1 || width > limit || height > limit) {
        log_error("picture '{}': size {}x{} is outside 1 to {}", name, width, height, limit);
        tjDestroy(tj);
        return nullptr;
    }
    // Each scan of a progressive picture is another pass over all of it: a picture of thousands
    // of tiny scans would hold the frame for a second. Real pictures have about ten.
    if (const int scans = jpeg_scans(bytes, max_jpeg_scans); scans > max_jpeg_scans) {
        log_error("picture '{}': more than {} scans in a JPEG; not decoded", name, max_jpeg_scans);
        tjDestroy(tj);
        return nullptr;
    }
    std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Pitch 0 means rows packed without padding, as `make` expects. TJFLAG_STOPONWARNING turns
    // damage the decoder would otherwise patch over into a failure, so a half-grey picture is not
    // returned.
    const int rc = tjDecompress2(tj, bytes.data(), static_cast<unsigned long>(bytes.size()),
                                 px.data(), width, 0, height, TJPF_RGBA, TJFLAG_STOPONWARNING);
    if (rc != 0) {
        log_error("picture '{}': damaged JPEG ({})", name, tjGetErrorStr2(tj));
        tjDestroy(tj);
        return nullptr;
    }
    tjDestroy(tj);
    return make(width, height, std::move(px), std::move(name));
}

// `decode_png` takes no limit, so a PNG's header is read here first and held to the caller's
// `limit`; `decode_jpeg` does that check itself. Bytes without the PNG signature are tried as
// JPEG, whose decoder reports them if they are not.
std::shared_ptr<const Picture> Picture::decode(std::span<const uint8_t> bytes, std::string name,
                                               int limit) {
    static constexpr uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test comes first, since comparing eight bytes of a shorter input would read past
    // its end.
    if (bytes.size() >= 8 && std::equal(bytes.begin(), bytes.begin() + 8, png_signature)) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
            const bool fits = image.width >= 1 && image.height >= 1 &&
                              image.width <= static_cast<png_uint_32>(std::min(limit, max_side)) &&
                              image.height <= static_cast<png_uint_32>(std::min(limit, max_side));
            const png_uint_32 w = image.width, h = image.height;
            png_image_free(&image);
            if (!fits) {
                log_error("picture '{}': size {}x{} is outside 1 to {}", name, w, h,
                          std::min(limit, max_side));
                return nullptr;
            }
        }
        // A header that could not be read also arrives here, and `decode_png` logs the reason.
        return decode_png(bytes, std::move(name));
    }
    return decode_jpeg(bytes, std::move(name), limit);
}

std::vector<uint8_t> Picture::encode_jpeg(int quality) const {
    tjhandle tj = tjInitCompress();
    if (!tj) return {};
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // JPEG has no alpha, so transparency is lost. TJSAMP_444 keeps colour at full resolution, and
    // a quality of 0 is raised to 1. The library allocates `out`, which is why tjFree releases it
    // once the bytes are copied.
    const int rc = tjCompress2(tj, pixels_.data(), width_, 0, height_, TJPF_RGBA, &out, &size,
                               TJSAMP_444, std::clamp(quality, 1, 100), 0);
    std::vector<uint8_t> bytes;
    if (rc == 0)
        bytes.assign(out, out + size);
    else
        log_error("picture '{}': cannot be written as JPEG ({})", name_, tjGetErrorStr2(tj));
    tjFree(out);
    tjDestroy(tj);
    return bytes;
}

std::shared_ptr<const Picture> Picture::load_png(const std::string& path) {
    // Four bytes a pixel at the largest side is more than any PNG of that size takes.
    const LocalFileText read = read_local_file(path, std::size_t{4} * max_side * max_side);
    if (!read) {
        log_error("picture '{}': cannot be opened ({})", path, read.error);
        return nullptr;
    }
    const std::vector<uint8_t> bytes(read.text.begin(), read.text.end());
    return decode_png(bytes, path);
}

std::vector<uint8_t> Picture::encode_png() const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Given no buffer, this call only works out how many bytes the PNG takes; the second call
    // writes them.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), 0, nullptr)) {
        log_error("picture '{}': cannot be written as PNG ({})", name_, image.message);
        return {};
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), 0, nullptr)) {
        log_error("picture '{}': cannot be written as PNG ({})", name_, image.message);
        return {};
    }
    // The second call sets `size` to the bytes it wrote, and the vector is cut to that.
    out.resize(size);
    return out;
}

glm::u8vec4 Picture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::u8vec4(0);
    // Rows are packed from the top: in a picture 10 wide, column 3 of row 2 starts at byte (2 × 10
    // + 3) × 4 = 92.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

} // namespace th
