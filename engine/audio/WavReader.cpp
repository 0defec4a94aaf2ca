/*
 * Decodes a WAV file held in memory into 16-bit samples. LoadWav reads the file and passes its
 * bytes to ParseWav, which first walks the chunks to find the format and the data, and only then
 * interprets them, so their order does not matter. The format is fully validated before a sample
 * is decoded, because the decoder itself checks no bounds. Failures go through one helper that
 * adds the clip's name to the reason.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {

// 512 MiB, tested before the read buffer is allocated, so an oversized file costs no memory.
constexpr std::uintmax_t kMaxFileBytes = 512ull << 20;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tail shared by the PCM and float sub-format identifiers of the extensible header.
constexpr std::uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Assembles the value byte by byte from little-endian order, so it works at unaligned addresses
// and on any host byte order.
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// The array has 5 elements because a four-letter literal carries a terminating zero, which is not
// compared. The caller must ensure that 4 bytes are readable at p.
bool IsTag(const std::uint8_t* p, const char (&tag)[5]) {
    return std::memcmp(p, tag, 4) == 0;
}

struct Format {
    bool isFloat = false;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// Reads the fmt chunk; empty with the reason in error when it is not a supported layout.
std::optional<Format> ReadFormat(std::span<const std::uint8_t> chunk, std::string& error) {
    if (chunk.size() < 16) {
        error = fmt::format("fmt chunk of {} bytes is shorter than 16", chunk.size());
        return std::nullopt;
    }
    const std::uint8_t* p = chunk.data();
    std::uint16_t tag = U16(p);
    Format format;
    format.channels = U16(p + 2);
    const std::uint32_t rate = U32(p + 4);
    format.blockAlign = U16(p + 12);
    format.bits = U16(p + 14);
    // The real format tag sits at offset 24, followed by the 14-byte tail at 26, which together
    // end at byte 40. Once the tail matches, the inner tag replaces the outer one and goes through
    // the same checks as a plain header.
    if (tag == kFormatExtensible) {
        if (chunk.size() < 40) {
            error = "extensible fmt chunk is shorter than 40 bytes";
            return std::nullopt;
        }
        if (std::memcmp(p + 26, kSubFormatTail, sizeof kSubFormatTail) != 0) {
            error = "extensible fmt chunk has an unknown sub-format";
            return std::nullopt;
        }
        tag = U16(p + 24);
    }
    if (tag != kFormatPcm && tag != kFormatFloat) {
        error = fmt::format("sample format {} is neither integer PCM nor IEEE float", tag);
        return std::nullopt;
    }
    format.isFloat = tag == kFormatFloat;
    const bool bitsOk = format.isFloat ? (format.bits == 32 || format.bits == 64)
                                       : (format.bits == 8 || format.bits == 16 ||
                                          format.bits == 24 || format.bits == 32);
    if (!bitsOk) {
        error = fmt::format("{} bits per {} sample is not supported", format.bits,
                            format.isFloat ? "float" : "integer");
        return std::nullopt;
    }
    if (format.channels < 1 || format.channels > AudioClip::kMaxChannels) {
        error =
            fmt::format("{} channels is outside 1..{}", format.channels, AudioClip::kMaxChannels);
        return std::nullopt;
    }
    // Compared while still unsigned: a rate above the int range would turn negative if it were
    // converted first.
    if (rate < 1 || rate > static_cast<std::uint32_t>(AudioClip::kMaxSampleRate)) {
        error = fmt::format("sample rate {} is outside 1..{}", rate, AudioClip::kMaxSampleRate);
        return std::nullopt;
    }
    format.sampleRate = static_cast<int>(rate);
    // Two channels of 24 bits must give 2 * 24 / 8 = 6 bytes. Decoding relies on this, as it steps
    // by the sample size alone and assumes no padding between frames. It also ensures that
    // ParseWav never divides by zero.
    if (format.blockAlign != format.channels * format.bits / 8) {
        error = fmt::format("block align {} does not match {} channels of {} bits",
                            format.blockAlign, format.channels, format.bits);
        return std::nullopt;
    }
    return format;
}

// Maps -1..1 to -32767..32767, rounding to nearest: 0.5 gives 16383.5 and so 16384, and 2.0 is
// clamped to 32767. NaN would pass through clamp and has no meaningful integer value, so it
// becomes silence.
std::int16_t FromFloat(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

// Decodes the samples from p on, each in the format's layout, into out. The layout is picked once
// for the whole clip, so the per-sample loop holds no branch on it.
void DecodeSamples(const std::uint8_t* p, const Format& format, std::span<std::int16_t> out) {
    // The number of samples comes from out alone, so p must hold at least out.size() *
    // bytesPerSample bytes. ParseWav sizes out from the whole frames in the data chunk to
    // guarantee that.
    const auto each = [p, &out](int bytesPerSample, auto read) {
        const std::uint8_t* at = p;
        for (std::int16_t& sample : out) {
            sample = read(at);
            at += bytesPerSample;
        }
    };
    if (format.isFloat) {
        if (format.bits == 32) {
            each(4, [](const std::uint8_t* at) {
                const std::uint32_t raw = U32(at);
                float v;
                // Copies the bit pattern into the float, since a pointer cast would break the
                // aliasing rules.
                std::memcpy(&v, &raw, sizeof v);
                return FromFloat(v);
            });
        } else {
            each(8, [](const std::uint8_t* at) {
                const std::uint64_t raw = U32(at) | (static_cast<std::uint64_t>(U32(at + 4)) << 32);
                double v;
                std::memcpy(&v, &raw, sizeof v);
                return FromFloat(v);
            });
        }
        return;
    }
    switch (format.bits) {
        case 8:
            each(1, [](const std::uint8_t* at) {
                // 8-bit samples are unsigned with silence at 128, unlike the wider ones: 0 becomes
                // -32768, 128 becomes 0 and 255 becomes 32512.
                return static_cast<std::int16_t>((at[0] - 128) * 256);
            });
            break;
        case 16:
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(out.data(), p, out.size_bytes());  // already the layout we keep
            } else {
                each(2, [](const std::uint8_t* at) { return static_cast<std::int16_t>(U16(at)); });
            }
            break;
        case 24:
            // Keeps the upper two of three bytes and drops the lowest: 56 34 12 in hex, lowest
            // byte first, becomes 0x1234. The 32-bit case below skips two bytes in the same way.
            each(3, [](const std::uint8_t* at) { return static_cast<std::int16_t>(U16(at + 1)); });
            break;
        default:
            each(4, [](const std::uint8_t* at) { return static_cast<std::int16_t>(U16(at + 2)); });
            break;
    }
}

std::unique_ptr<AudioClip> Fail(const std::string& name, const std::string& reason,
                                std::string* error) {
    std::string message = fmt::format("wav '{}': {}", name, reason);
    if (error) {
        *error = std::move(message);
    } else {
        spdlog::error("{}", message);
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<AudioClip> ParseWav(std::span<const std::uint8_t> bytes, std::string name,
                                    std::string* error) {
    // The size test comes first so that neither tag is read past the end of a short input.
    if (bytes.size() < 12 || !IsTag(bytes.data(), "RIFF") || !IsTag(bytes.data() + 8, "WAVE")) {
        return Fail(name, "not a RIFF/WAVE file", error);
    }
    std::optional<std::span<const std::uint8_t>> fmtChunk;
    std::optional<std::span<const std::uint8_t>> dataChunk;
    // The RIFF size field is often wrong in the wild; the chunks are walked to the end of the
    // bytes instead.
    std::size_t at = 12;
    // at never exceeds the size, thanks to the min at the end of the loop, so this unsigned
    // subtraction cannot wrap. Fewer than 8 leftover bytes cannot hold a chunk header and are
    // ignored.
    while (bytes.size() - at >= 8) {
        const std::uint8_t* header = bytes.data() + at;
        const std::uint32_t size = U32(header + 4);
        at += 8;
        // Comparing with what remains, instead of adding size to at, avoids overflow where
        // std::size_t is 32 bits wide.
        if (size > bytes.size() - at) {
            return Fail(name,
                        fmt::format("chunk '{}' claims {} bytes but only {} remain",
                                    std::string(reinterpret_cast<const char*>(header), 4), size,
                                    bytes.size() - at),
                        error);
        }
        const std::span<const std::uint8_t> body = bytes.subspan(at, size);
        // The first chunk of each kind wins; later duplicates and unknown chunks are stepped over.
        if (IsTag(header, "fmt ") && !fmtChunk) {
            fmtChunk = body;
        } else if (IsTag(header, "data") && !dataChunk) {
            dataChunk = body;
        }
        at += size + (size & 1u);  // chunks are padded to even sizes
        // A chunk of 5 bytes advances by 6, but the last one may lack its padding byte, which
        // would put at one past the end.
        at = std::min(at, bytes.size());
    }
    if (!fmtChunk) {
        return Fail(name, "no fmt chunk", error);
    }
    if (!dataChunk) {
        return Fail(name, "no data chunk", error);
    }
    std::string reason;
    const std::optional<Format> format = ReadFormat(*fmtChunk, reason);
    if (!format) {
        return Fail(name, reason, error);
    }
    // Rounds down to whole frames: 10 bytes at 4 bytes per frame give 2 frames, and the last 2
    // bytes are dropped with a warning. Less than one frame is an error.
    const std::size_t frames = dataChunk->size() / static_cast<std::size_t>(format->blockAlign);
    if (frames == 0) {
        return Fail(name, "data chunk holds no whole frame", error);
    }
    if (dataChunk->size() % static_cast<std::size_t>(format->blockAlign) != 0) {
        spdlog::warn("wav '{}': trailing partial frame dropped", name);
    }
    std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(format->channels));
    DecodeSamples(dataChunk->data(), *format, samples);
    return AudioClip::Create(std::move(name), format->sampleRate, format->channels,
                             std::move(samples), error);
}

std::unique_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string* error) {
    const std::string name = file.stem().string();
    std::error_code ec;
    // The error_code overload reports a missing or unreadable file here instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        return Fail(name, fmt::format("cannot read {}: {}", file.string(), ec.message()), error);
    }
    if (size > kMaxFileBytes) {
        return Fail(name,
                    fmt::format("{} is {} bytes, over the {} byte limit", file.string(), size,
                                kMaxFileBytes),
                    error);
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that comes up short also sets the stream's fail state, so a file that shrank after
    // its size was taken is refused instead of being parsed with a zero-filled tail.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size()))) {
        return Fail(name, fmt::format("cannot read {}", file.string()), error);
    }
    return ParseWav(bytes, name, error);
}

}  // namespace engine
