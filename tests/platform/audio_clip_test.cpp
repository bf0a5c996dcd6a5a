// Reading sound files into clips: their true length and samples, and refusing damaged files.
#include "platform/audio/clip_loader.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace th::testing {
namespace {

namespace fs = std::filesystem;

/// A RIFF WAVE file written byte by byte, so the reader is checked against the format itself.
struct Wave {
    uint16_t format = 1; // 1: integer PCM, 3: float
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    std::vector<uint8_t> data;
    /// Data length the header claims; the real length when unset.
    int64_t claimed_data = -1;

    // Appends the bytes of one sample. T has to match bits and format, as nothing here checks it:
    // int16_t for 16 bits, float for format 3 with 32 bits.
    template <class T> void add(T sample) {
        uint8_t b[sizeof(T)];
        std::memcpy(b, &sample, sizeof(T));
        data.insert(data.end(), b, b + sizeof(T));
    }
    // Builds a 44-byte header followed by the sample data. Only the length fields use
    // claimed_data; the data itself is written in full.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out;
        auto text = [&](const char* s) {
            for (int i = 0; i < 4; ++i)
                out.push_back(uint8_t(s[i]));
        };
        // Low byte first, whatever the machine's own order, as RIFF requires.
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back(uint8_t(v >> (8 * i)));
        };
        auto u16 = [&](uint16_t v) {
            out.push_back(uint8_t(v));
            out.push_back(uint8_t(v >> 8));
        };
        const uint32_t data_len =
            claimed_data >= 0 ? uint32_t(claimed_data) : uint32_t(data.size());
        text("RIFF");
        // The size after this field: 4 bytes for "WAVE", 8 + 16 for the format chunk and 8 for the
        // data chunk's header make 36, plus the data.
        u32(36 + data_len);
        text("WAVE");
        text("fmt ");
        u32(16);
        u16(format);
        u16(channels);
        u32(rate);
        // Bytes per second, then bytes per frame. The default mono 16-bit wave gives 22050 * 1 *
        // 16 / 8 = 44100 and 2.
        u32(rate * channels * bits / 8);
        u16(uint16_t(channels * bits / 8));
        u16(bits);
        text("data");
        u32(data_len);
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
};

class ClipLoaderTest : public ::testing::Test {
  protected:
    ClipLoaderTest() {
        // Process id and test name keep test programs running side by side out of each other's
        // folders.
        dir = fs::temp_directory_path() /
              ("th_clip_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~ClipLoaderTest() override { fs::remove_all(dir); }

    fs::path write(const std::string& file, const std::vector<uint8_t>& bytes) {
        const fs::path p = dir / file;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return p;
    }

    fs::path dir;
};

TEST_F(ClipLoaderTest, SixteenBitMonoHasItsTrueLengthAndSamples) {
    Wave w;
    w.add<int16_t>(16384);
    w.add<int16_t>(-32768);
    // Starts at 2 because two samples are already in: 11025 in all, half a second at 22050 a
    // second.
    for (int i = 2; i < 11025; ++i)
        w.add<int16_t>(0);
    const ClipRef clip = ClipLoader::load(write("open_fire.wav", w.bytes()));
    ASSERT_TRUE(clip);
    // Without a name argument the clip is called after its file, without the extension.
    EXPECT_EQ(clip->name(), "open_fire");
    EXPECT_EQ(clip->sample_rate(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frames(), 11025);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    // Samples are scaled by 32768: 16384 becomes 0.5 and -32768 becomes -1.
    EXPECT_FLOAT_EQ(clip->samples()[0], 0.5f);
    EXPECT_FLOAT_EQ(clip->samples()[1], -1.0f);
}

TEST_F(ClipLoaderTest, StereoEightBitAndFloatFilesCountFramesNotSamples) {
    Wave bytes8;
    bytes8.bits = 8;
    bytes8.channels = 2;
    bytes8.rate = 8000;
    // Eight-bit samples are unsigned with silence at 128. These 4000 samples are 2000 stereo
    // frames, and 2000 / 8000 = 0.25 s; counting samples would double the length.
    for (int i = 0; i < 2 * 2000; ++i)
        bytes8.add<uint8_t>(128);
    ClipRef clip = ClipLoader::load(write("blast.wav", bytes8.bytes()), "barrel_blast");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "barrel_blast");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frames(), 2000);
    EXPECT_DOUBLE_EQ(clip->length(), 0.25);
    EXPECT_FLOAT_EQ(clip->samples()[0], 0.0f);

    Wave floats;
    floats.format = 3;
    floats.bits = 32;
    floats.channels = 2;
    floats.rate = 44100;
    // Channels alternate, so even samples are the first channel and odd ones the second.
    for (int i = 0; i < 2 * 44100; ++i)
        floats.add<float>(i % 2 ? -0.25f : 0.25f);
    clip = ClipLoader::load(write("music.wav", floats.bytes()));
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->length(), 1.0);
    EXPECT_FLOAT_EQ(clip->samples()[0], 0.25f);
    EXPECT_FLOAT_EQ(clip->samples()[1], -0.25f);
}

TEST_F(ClipLoaderTest, HeaderPromisingMoreThanTheFileHoldsGivesTheLengthReallyThere) {
    Wave w;
    w.rate = 8000;
    for (int i = 0; i < 4000; ++i)
        w.add<int16_t>(100);
    // The header claims 16000 bytes, or 8000 frames, but 4000 are there. The clip is kept and its
    // length follows the data, so code waiting for its end does not wait too long.
    w.claimed_data = 8000 * 2; // a whole second
    LogCapture log;
    const ClipRef clip = ClipLoader::load(write("cut.wav", w.bytes()));
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
}

TEST_F(ClipLoaderTest, DamagedOrMissingFilesAreRefusedWithOneLineNamingThem) {
    Wave not_wave;
    not_wave.add<int16_t>(1);
    // A valid one-sample file, from which the wrong_kind and header_only variants are made.
    const std::vector<uint8_t> good = not_wave.bytes();
    std::vector<uint8_t> wrong_kind = good;
    // Offset 8 is the file kind, after "RIFF" and the size.
    std::memcpy(wrong_kind.data() + 8, "WAVX", 4);
    // A well-formed header with an empty data chunk, which is refused too.
    Wave no_samples;
    Wave bad_channels;
    bad_channels.channels = 0;
    bad_channels.add<int16_t>(1);
    const std::vector<uint8_t> garbage = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o',
                                          'r', 'l', 'd', 0,   1,   2,   3};
    // The first 12 bytes end after the file kind, before any format chunk.
    const std::vector<uint8_t> header_only(good.begin(), good.begin() + 12);

    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"garbage.wav", garbage},         {"empty.wav", {}},
        {"wrong_kind.wav", wrong_kind},   {"no_samples.wav", no_samples.bytes()},
        {"header_only.wav", header_only}, {"bad_channels.wav", bad_channels.bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path p = write(c.file, c.bytes);
        // A new capture for each file, so that exactly one line is required of each.
        LogCapture log;
        EXPECT_FALSE(ClipLoader::load(p));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.contains(p.string()));
    }
    LogCapture log;
    EXPECT_FALSE(ClipLoader::load(dir / "missing.wav"));
    EXPECT_EQ(log.count("missing.wav"), 1);
}

TEST_F(ClipLoaderTest, HeadlessReadsEveryClipsLengthWithoutDecodingIt) {
    Wave w;
    w.channels = 2;
    // 4410 stereo frames; the two Ogg files check that a compressed file's length also comes out
    // the same both ways.
    for (int i = 0; i < 2 * 4410; ++i)
        w.add<int16_t>(1000);
    const std::vector<fs::path> files = {
        write("stereo.wav", w.bytes()), fs::path(TARNHOLLOW_SOURCE_DIR) / "data/audio/mag_in.ogg",
        fs::path(TARNHOLLOW_SOURCE_DIR) / "data/audio/level_music.ogg"};
    for (const fs::path& file : files) {
        const ClipRef whole = ClipLoader::load(file);
        ClipLoader::set_lengths_only(true);
        const ClipRef length = ClipLoader::load(file);
        // The switch is static and shared by all loads, so it is turned off before the assertion
        // below, which could leave the test early. The next round's full load needs it off as
        // well.
        ClipLoader::set_lengths_only(false);
        ASSERT_TRUE(whole && length) << file;
        EXPECT_TRUE(whole->has_samples());
        EXPECT_FALSE(length->has_samples()) << file;
        EXPECT_TRUE(length->samples().empty());
        EXPECT_EQ(length->frames(), whole->frames()) << file;
        EXPECT_EQ(length->channels(), whole->channels());
        // Lengths must agree exactly, so that timing in a headless run matches a run with sound.
        EXPECT_DOUBLE_EQ(length->length(), whole->length()) << file;
    }
    ClipLoader::set_lengths_only(true);
    EXPECT_FALSE(ClipLoader::load(write("empty.wav", {})))
        << "a file that is no sound is refused all the same";
    ClipLoader::set_lengths_only(false);
}

TEST(AudioClipTest, ClipsMustFillWholeFramesAtAPositiveRate) {
    LogCapture log;
    // Three samples cannot be shared out evenly between two channels.
    EXPECT_FALSE(AudioClip::create("odd", 8000, 2, std::vector<float>(3)));
    EXPECT_FALSE(AudioClip::create("no_rate", 0, 1, std::vector<float>(3)));
    EXPECT_EQ(log.lines.size(), 2u);
    const ClipRef silence = AudioClip::silence("pause", 1.5f);
    ASSERT_TRUE(silence);
    EXPECT_DOUBLE_EQ(silence->length(), 1.5);
}

} // namespace
} // namespace th::testing
