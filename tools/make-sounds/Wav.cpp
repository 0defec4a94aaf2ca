/*
 * Builds a complete WAV file in memory, a 44-byte header followed by the samples, and writes it
 * out in one go. The Put helpers append to the byte vector, numbers in little-endian order, so the
 * order of the calls is the file layout.
 */
#include "tools/make-sounds/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace sounds {

namespace {

void Put16(std::vector<char>& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xffu));
    out.push_back(static_cast<char>((value >> 8) & 0xffu));
}

void Put32(std::vector<char>& out, std::uint32_t value) {
    Put16(out, value & 0xffffu);
    Put16(out, value >> 16);
}

void PutTag(std::vector<char>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, const Buffer& samples, int sampleRate,
              std::string& error) {
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // Counts the bytes after this field: the 44 of the header less 8, plus the data.
    Put32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1);  // integer PCM
    Put16(bytes, 1);  // mono
    Put32(bytes, static_cast<std::uint32_t>(sampleRate));
    Put32(bytes, static_cast<std::uint32_t>(sampleRate) * kBytesPerSample);
    Put16(bytes, kBytesPerSample);
    Put16(bytes, 16);
    PutTag(bytes, "data");
    Put32(bytes, dataBytes);
    for (const float sample : samples) {
        const long value = std::lround(std::clamp(sample, -1.f, 1.f) * 32767.f);
        // Going through 16 bits keeps the two's complement pattern: -1.0 becomes -32767, stored as
        // bytes 01 80.
        Put16(bytes, static_cast<std::uint32_t>(static_cast<std::uint16_t>(value)));
    }

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test so that a failed flush is reported too.
    out.close();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace sounds
