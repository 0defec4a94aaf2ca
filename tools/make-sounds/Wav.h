#pragma once

#include <filesystem>
#include <string>

#include "tools/make-sounds/Synth.h"

namespace sounds {

// Writes samples (clamped to -1..1) as a 16-bit PCM mono RIFF/WAVE file. False with the reason in
// error when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const Buffer& samples, int sampleRate,
              std::string& error);

}  // namespace sounds
