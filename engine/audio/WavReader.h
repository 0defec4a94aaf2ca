#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// Reads RIFF/WAVE sound files: integer PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64
// bits, plain or in the extensible header, any chunk order, 1 to 8 channels. Samples become
// 16-bit. A file that is not such a sound gives null and the reason in error (or logged when
// error is null), never a partial clip.
std::unique_ptr<AudioClip> ParseWav(std::span<const std::uint8_t> bytes, std::string name,
                                    std::string* error = nullptr);

// The clip is named after the file's stem.
std::unique_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace engine
