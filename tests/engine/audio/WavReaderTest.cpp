/*
 * Feeds ParseWav bytes assembled in memory and LoadWav files from a temporary folder, then checks
 * the clip or the error text. Good inputs cover conversion to 16 bits, chunk order, padding and a
 * partial last frame. Bad inputs must give a null clip and an error that tells the cause. A
 * further sweep cuts and corrupts a valid file to see that the parser copes with it.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/WavBytes.h"
#include "engine/audio/WavReader.h"

namespace engine {
namespace wav_reader_test {

using namespace engine::test;

TEST(WavReaderTest, Reads16BitPcm) {
    // Four interleaved samples in two channels make two frames. The extremes of the 16-bit range
    // are included because they must come through unchanged.
    const Bytes file = Wav({{"fmt ", FmtBody({.channels = 2, .rate = 22050})},
                            {"data", Pcm16({1, -2, 32767, -32768})}});
    std::string error;
    const auto clip = ParseWav(file, "step", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "step");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->frames(), 2);
    EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{1, -2, 32767, -32768}));
    EXPECT_DOUBLE_EQ(clip->duration(), 2.0 / 22050);
}

TEST(WavReaderTest, ConvertsOtherSampleFormatsTo16Bit) {
    struct Case {
        const char* name;
        FormatSpec format;
        Bytes data;
        std::vector<std::int16_t> expected;
    };
    // 8-bit samples are centred on 128, so 255 gives (255 - 128) * 256 = 32512 and 0 gives -32768.
    // Wider integers keep their top 16 bits: 0x400000 in 24 bits becomes 0x4000, or 16384. Floats
    // are limited to -1..1 and scaled by 32767 with rounding, so 0.5 gives 16384 and -1 gives
    // -32767, not -32768. NaN becomes silence.
    const Case kCases[] = {
        {"8-bit unsigned", {.bits = 8}, {128, 255, 0}, {0, 32512, -32768}},
        {"24-bit", {.bits = 24}, {0x00, 0x00, 0x40, 0xff, 0xff, 0xff}, {16384, -1}},
        {"32-bit integer", {.bits = 32}, {0, 0, 0, 0x80, 0xff, 0xff, 0xff, 0x7f}, {-32768, 32767}},
        {"32-bit float",
         {.tag = 3, .bits = 32},
         Float32({0.5f, -1.f, 2.f}),
         {16384, -32767, 32767}},
        {"64-bit float",
         {.tag = 3, .bits = 64},
         Float64({0.25, -2.0, std::nan("")}),
         {8192, -32767, 0}},
        {"extensible float",
         {.tag = 3, .bits = 32, .extensible = true},
         Float32({-0.5f}),
         {-16384}},
        {"extensible pcm", {.bits = 16, .extensible = true}, Pcm16({-7}), {-7}},
    };
    for (const Case& c : kCases) {
        // Adds the case name to failure messages, which would otherwise all point at the same
        // lines.
        SCOPED_TRACE(c.name);
        std::string error;
        const auto clip =
            ParseWav(Wav({{"fmt ", FmtBody(c.format)}, {"data", c.data}}), "c", &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->samples(), c.expected);
    }
}

TEST(WavReaderTest, SkipsUnknownChunksAnyOrderAndOddPadding) {
    // Skipping only the 3 declared bytes of LIST would put the next tag one byte off. With the
    // data ahead of the fmt chunk, the samples cannot be converted at the moment they are met.
    const Bytes file = Wav({{"LIST", Bytes{1, 2, 3}},  // odd size: padded
                            {"data", Pcm16({5, 6, 7})},
                            {"fmt ", FmtBody({})},
                            {"cue ", Bytes(4, 0)}});
    std::string error;
    const auto clip = ParseWav(file, "x", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{5, 6, 7}));
}

TEST(WavReaderTest, DropsATrailingPartialFrame) {
    Bytes data = Pcm16({1, 2});
    data.push_back(9);  // half a sample
    // The data chunk declares 5 bytes at 2 bytes per frame, so two frames remain and the odd byte
    // is ignored. The error argument is left out here, so it has to stay optional.
    const auto clip = ParseWav(Wav({{"fmt ", FmtBody({})}, {"data", data}}), "x");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{1, 2}));
}

TEST(WavReaderTest, BadFilesGiveAReasonAndNoClip) {
    const Bytes goodFmt = FmtBody({});
    const Bytes goodData = Pcm16({1, 2});
    Bytes truncated = Wav({{"fmt ", goodFmt}, {"data", goodData}});
    // The data chunk still declares 4 bytes while only 2 are left in the file.
    truncated.resize(truncated.size() - 2);
    Bytes shortFmt = goodFmt;
    // Cuts off the last field, the bits per sample, from the 16-byte body.
    shortFmt.resize(14);
    struct Case {
        const char* name;
        Bytes file;
        const char* reason;
    };
    // The reason is a fragment of the expected message, so rewording an error in the reader can
    // fail a row. Data sizes are chosen to keep other faults out of the way: nine 16-bit channels
    // get 18 bytes, exactly one frame, and the "no whole frame" row gives 2 bytes to a 4-byte
    // frame.
    const Case kCases[] = {
        {"empty", {}, "not a RIFF/WAVE"},
        {"other container", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '},
         "not a RIFF/WAVE"},
        {"no fmt", Wav({{"data", goodData}}), "no fmt chunk"},
        {"no data", Wav({{"fmt ", goodFmt}}), "no data chunk"},
        {"chunk past the end", truncated, "claims"},
        {"short fmt", Wav({{"fmt ", shortFmt}, {"data", goodData}}), "shorter than 16"},
        {"compressed", Wav({{"fmt ", FmtBody({.tag = 2, .bits = 4})}, {"data", goodData}}),
         "neither integer PCM nor IEEE float"},
        {"12-bit", Wav({{"fmt ", FmtBody({.bits = 12, .blockAlign = 2})}, {"data", goodData}}),
         "12 bits"},
        {"64-bit int", Wav({{"fmt ", FmtBody({.bits = 64})}, {"data", Bytes(8, 0)}}), "64 bits"},
        {"zero channels", Wav({{"fmt ", FmtBody({.channels = 0})}, {"data", goodData}}),
         "channels"},
        {"nine channels", Wav({{"fmt ", FmtBody({.channels = 9})}, {"data", Bytes(18, 0)}}),
         "channels"},
        {"zero rate", Wav({{"fmt ", FmtBody({.rate = 0})}, {"data", goodData}}), "sample rate"},
        {"block align mismatch", Wav({{"fmt ", FmtBody({.blockAlign = 3})}, {"data", goodData}}),
         "block align"},
        {"no whole frame", Wav({{"fmt ", FmtBody({.channels = 2})}, {"data", Bytes{1, 2}}}),
         "no whole frame"},
        {"bad extensible",
         Wav({{"fmt ",
               [] {
                   Bytes b = FmtBody({.extensible = true});
                   // Spoils the last byte of the sub-format while the format tag at its start
                   // stays valid, so checking the tag alone would not catch it.
                   b.back() ^= 0xff;
                   return b;
               }()},
              {"data", goodData}}),
         "sub-format"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(ParseWav(c.file, "bad", &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The message must also carry the name passed in, so that a failing asset can be found.
        EXPECT_NE(error.find("bad"), std::string::npos) << error;
    }
}

TEST(WavReaderTest, ArbitraryGarbageNeverCrashes) {
    // Every prefix of a valid file, and a file with each header byte flipped.
    const Bytes file = Wav({{"fmt ", FmtBody({.channels = 2})}, {"data", Pcm16({1, 2, 3, 4})}});
    // Starts with an empty span and stops one byte short of the whole file. The results are
    // ignored, since returning at all is what counts.
    for (std::size_t n = 0; n < file.size(); ++n) {
        std::string error;
        ParseWav(std::span(file.data(), n), "prefix", &error);
    }
    // 44 bytes cover the 12-byte RIFF header, the 24-byte fmt chunk and the 8-byte header of the
    // data chunk; the samples after them are left alone.
    for (std::size_t i = 0; i < 44 && i < file.size(); ++i) {
        Bytes flipped = file;
        flipped[i] ^= 0xff;
        std::string error;
        // Some flips may leave a file that still parses, so only a refusal is checked, and it must
        // give a reason.
        if (!ParseWav(flipped, "flipped", &error)) {
            EXPECT_FALSE(error.empty()) << "byte " << i;
        }
    }
}

TEST(WavFileTest, LoadsAFileNamedAfterItsStem) {
    const TempDir dir;
    const auto path = dir / "Coin.wav";
    WriteFile(path, Wav({{"fmt ", FmtBody({})}, {"data", Pcm16({3, 4})}}));
    std::string error;
    const auto clip = LoadWav(path, &error);
    ASSERT_NE(clip, nullptr) << error;
    // The clip takes the file name without folder or extension, with its case kept.
    EXPECT_EQ(clip->name(), "Coin");
    EXPECT_EQ(clip->frames(), 2);
}

TEST(WavFileTest, AMissingFileOrADirectoryIsAnError) {
    const TempDir dir;
    std::string error;
    EXPECT_EQ(LoadWav(dir / "absent.wav", &error), nullptr);
    EXPECT_NE(error.find("absent.wav"), std::string::npos) << error;
    // The directory does exist, so testing for existence alone would not reject it.
    EXPECT_EQ(LoadWav(dir.path(), &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace wav_reader_test
}  // namespace engine
