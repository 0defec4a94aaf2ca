/*
 * Builds a temporary content root with a sound table and generated WAV files, and restores the
 * earlier root when destroyed. Instances may be nested, but must be destroyed in reverse order of
 * creation, because each one puts back the root it found.
 */
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioResources.h"
#include "engine/io/Resources.h"

namespace game::test {

// A throw-away content folder for sound tests: the "SoundPath" table and clips of chosen
// lengths. It is the content root while it lives.
class SoundContent {
public:
    static constexpr int kRate = 8000;

    // The process id separates test programs running at the same time, and the counter separates
    // instances within one.
    SoundContent()
        : previous_(engine::Resources::contentRoot()),
          root_(std::filesystem::temp_directory_path() /
                ("squad-sound-" + std::to_string(::getpid()) + "-" + std::to_string(++count_))) {
        std::filesystem::create_directories(root_ / "resources");
        engine::RegisterAudioResources();
        engine::Resources::SetContentRoot(root_);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~SoundContent() {
        engine::Resources::SetContentRoot(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // A copy would delete the folder and reset the root while the original still uses them.
    SoundContent(const SoundContent&) = delete;
    SoundContent& operator=(const SoundContent&) = delete;

    void WriteTable(std::string_view json) const { Write("SoundPath.json", json); }

    // A mono 16-bit tone of exactly `seconds` at resource path `path` (e.g. "Sounds/Coin").
    void WriteClip(std::string_view path, double seconds) const {
        // Rounds because a product such as 0.05 * 8000 need not come out as exactly 400, and
        // truncation could lose a frame.
        const auto frames = static_cast<std::uint32_t>(std::lround(seconds * kRate));
        std::string bytes;
        // WAV numbers are little-endian: 8000 (0x1F40) is written as 40 1F.
        const auto put16 = [&bytes](std::uint32_t v) {
            bytes.push_back(static_cast<char>(v & 0xffu));
            bytes.push_back(static_cast<char>((v >> 8) & 0xffu));
        };
        const auto put32 = [&put16](std::uint32_t v) {
            put16(v & 0xffffu);
            put16(v >> 16);
        };
        bytes += "RIFF";
        // The file size less the first 8 bytes: 400 frames give 36 + 800 = 836.
        put32(36 + frames * 2);
        bytes += "WAVEfmt ";
        put32(16);
        put16(1);
        put16(1);
        put32(kRate);
        put32(kRate * 2);
        put16(2);
        put16(16);
        bytes += "data";
        put32(frames * 2);
        for (std::uint32_t i = 0; i < frames; ++i) {
            const double wave = std::sin(2.0 * std::numbers::pi * 440.0 * i / kRate);
            // Going through int16_t keeps the bits of negative samples; converting a negative
            // double straight to unsigned is undefined.
            put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(wave * 8000.0)));
        }
        Write(std::string(path) + ".wav", bytes);
    }

    void Write(const std::string& relative, std::string_view text) const {
        const std::filesystem::path file = root_ / "resources" / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    static inline int count_ = 0;
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

}  // namespace game::test
