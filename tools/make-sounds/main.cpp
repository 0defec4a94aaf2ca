// Writes every sound clip of the game, synthesised from fixed seeds, as 16-bit mono WAV files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include "engine/core/SourceTree.h"

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "tools/make-sounds/Clips.h"
#include "tools/make-sounds/Wav.h"

// Makes the output folder, then takes each clip through MakeLevelled and WriteWav and prints its
// length and loudness, measured on the finished samples. The folder comes first because WriteWav
// opens files but creates no directories; one that exists already is no error. The first failure
// is logged and ends the run with exit code 1, leaving the files written before it in place.
// CLI11_PARSE itself returns from main on --help or a bad argument.
int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's sound clips into a folder."};
    std::filesystem::path out = engine::SourceTree() / "content/resources/Sounds";
    app.add_option("--out", out, "folder to write the .wav files into")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    std::error_code made;
    std::filesystem::create_directories(out, made);
    if (made) {
        spdlog::error("make-sounds: cannot create {}: {}", out.string(), made.message());
        return 1;
    }
    for (const sounds::Clip& clip : sounds::AllClips()) {
        const sounds::Buffer samples = sounds::MakeLevelled(clip);
        const std::filesystem::path file = out / (std::string(clip.name) + ".wav");
        std::string error;
        if (!sounds::WriteWav(file, samples, sounds::kSampleRate, error)) {
            spdlog::error("make-sounds: {}", error);
            return 1;
        }
        std::printf("%-14s %6.3f s %6.1f dB  %s\n", clip.name,
                    static_cast<double>(samples.size()) / sounds::kSampleRate,
                    sounds::LoudnessDb(samples), file.c_str());
    }
    return 0;
}
