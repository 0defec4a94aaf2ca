/*
 * Builds WAVE files in memory, byte by byte and little-endian, and writes them to disk for tests
 * that load by path. The sample builders turn numbers into a data body and FmtBody turns a
 * FormatSpec into a fmt body; Wav then wraps the bodies in chunks and fills in the RIFF size.
 * Nothing checks the bodies against each other, so a test can pair a wrong or short header with
 * data of its choice.
 */
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace engine::test {

// Builders of RIFF/WAVE bytes for the reader's tests.
using Bytes = std::vector<std::uint8_t>;

// Low byte first; bits above the low 16 are dropped, so 0x12345 goes out as 45 23.
inline void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xffffu);
    Put16(out, v >> 16);
}
// Reads exactly four characters, so short tags need their trailing space, as in "fmt ".
inline void PutTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}
inline void PutChunk(Bytes& out, const char* tag, const Bytes& body) {
    PutTag(out, tag);
    // The size leaves out the pad byte: a 3-byte body is written with size 3 but takes 12 bytes in
    // all.
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2) {
        out.push_back(0);
    }
}

struct FormatSpec {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    int blockAlign = -1;  // -1: consistent with the rest
    bool extensible = false;
};

inline Bytes FmtBody(const FormatSpec& f) {
    Bytes body;
    // Bytes per frame: 2 channels of 16 bits give 4. The division truncates, so 12-bit mono gives
    // 1 unless blockAlign overrides it.
    const std::uint16_t align =
        f.blockAlign >= 0 ? static_cast<std::uint16_t>(f.blockAlign) : f.channels * f.bits / 8;
    Put16(body, f.extensible ? 0xFFFEu : f.tag);
    Put16(body, f.channels);
    Put32(body, f.rate);
    Put32(body, f.rate * align);
    Put16(body, align);
    Put16(body, f.bits);
    if (f.extensible) {
        // Counts the bytes that follow: 2 for bits, 4 for the mask, 2 for the tag and 14 for the
        // tail.
        Put16(body, 22);
        Put16(body, f.bits);
        Put32(body, 0);  // channel mask
        // The real format tag moves here, because the leading tag field holds the extensible
        // marker.
        Put16(body, f.tag);
        const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        body.insert(body.end(), tail, tail + 14);
    }
    return body;
}

// A RIFF/WAVE file of the chunks, in order.
inline Bytes Wav(const std::vector<std::pair<const char*, Bytes>>& chunks) {
    Bytes out;
    PutTag(out, "RIFF");
    // Holds the place of the size, which is known only once the chunks are in.
    Put32(out, 0);
    PutTag(out, "WAVE");
    for (const auto& [tag, body] : chunks) {
        PutChunk(out, tag, body);
    }
    Bytes size;
    // The RIFF size excludes its own tag and size field: a 48-byte file stores 40.
    Put32(size, static_cast<std::uint32_t>(out.size() - 8));
    std::copy(size.begin(), size.end(), out.begin() + 4);
    return out;
}

inline Bytes Pcm16(const std::vector<std::int16_t>& samples) {
    Bytes out;
    for (const std::int16_t s : samples) {
        Put16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

inline Bytes Float32(const std::vector<float>& samples) {
    Bytes out;
    for (const float s : samples) {
        std::uint32_t raw;
        std::memcpy(&raw, &s, 4);
        Put32(out, raw);
    }
    return out;
}

inline Bytes Float64(const std::vector<double>& samples) {
    Bytes out;
    for (const double s : samples) {
        std::uint64_t raw;
        std::memcpy(&raw, &s, 8);
        // Low half first, so that all eight bytes end up little-endian.
        Put32(out, static_cast<std::uint32_t>(raw));
        Put32(out, static_cast<std::uint32_t>(raw >> 32));
    }
    return out;
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    // The temporary stream closes at the end of this statement, so the file can be read on return.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X's in place, so it needs a writable string.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "squad-audio-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        // With an error code, remove_all reports a failed removal here instead of throwing out of
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path operator/(const char* name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace engine::test
