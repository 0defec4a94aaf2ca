/*
 * Binds the .wav extension to the WAV reader, handing load failures back through the loader's
 * error string.
 */
#include "engine/audio/AudioResources.h"

#include "engine/audio/WavReader.h"
#include "engine/io/Resources.h"

namespace engine {

void RegisterAudioResources() {
    Resources::RegisterLoader<AudioClip>(
        ".wav", [](const Resources::LoadRequest& request, std::string& error) {
            return LoadWav(request.file, &error);
        });
}

}  // namespace engine
