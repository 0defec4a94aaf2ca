/*
 * Encodes a picture as a PNG without a compression library. EncodePng lays out signature, header,
 * image data and end marker; StoredZlib wraps the rows in a valid zlib stream that merely copies
 * them. Two checksums are involved: a CRC for each chunk and an Adler-32 over the raw bytes inside
 * the stream. WritePng puts the result into a file.
 */
#include "tools/make-sprites/PngWriter.h"

#include <array>
#include <fstream>
#include <string_view>

namespace sprites {

namespace {

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    // Inverting before and after lets an earlier result be passed as crc to continue over more
    // data.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    }
    return ~crc;
}

std::uint32_t Adler32(const std::vector<std::uint8_t>& data) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : data) {
        // Reducing at each byte keeps both sums within 16 bits, as the packing below needs. A
        // single byte 5 gives a = 6 and b = 6, so 0x00060006.
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Highest byte first, as PNG and zlib expect: 256 becomes 0, 0, 1, 0.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              const std::vector<std::uint8_t>& body) {
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    // Taken after the length, because the checksum covers type and body but not the length field.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body.begin(), body.end());
    PutU32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
    constexpr std::size_t kBlock = 65535;
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t offset = 0;
    // The body runs at least once, so empty input still gets its final block. 70000 bytes make one
    // block of 65535 and a last one of 4465.
    do {
        const std::size_t size = std::min(kBlock, raw.size() - offset);
        const bool last = offset + size == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(size & 0xFFu));
        out.push_back(static_cast<std::uint8_t>(size >> 8));
        // The length again with its bits inverted, which decoders compare with the first.
        out.push_back(static_cast<std::uint8_t>(~size & 0xFFu));
        out.push_back(static_cast<std::uint8_t>((~size >> 8) & 0xFFu));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                   raw.begin() + static_cast<std::ptrdiff_t>(offset + size));
        offset += size;
    } while (offset < raw.size());
    PutU32(out, Adler32(raw));
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Picture& picture) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(picture.width));
    PutU32(header, static_cast<std::uint32_t>(picture.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    PutChunk(out, "IHDR", header);

    const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((row + 1) * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back(0);  // no filter
        // rgba must hold width * height * 4 bytes, or the copy runs past its end.
        const auto begin = picture.rgba.begin() + static_cast<std::ptrdiff_t>(row * y);
        raw.insert(raw.end(), begin, begin + static_cast<std::ptrdiff_t>(row));
    }
    PutChunk(out, "IDAT", StoredZlib(raw));
    PutChunk(out, "IEND", {});
    return out;
}

bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string& error) {
    const std::vector<std::uint8_t> bytes = EncodePng(picture);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace sprites
