#include "app/sdl/MixerLibrary.h"

#include <utility>

#include <SDL.h>
#include <spdlog/fmt/fmt.h>

namespace app {

namespace {

// The names the library goes by where SDL_mixer 2 is installed.
constexpr const char* kFileNames[] = {
#if defined(_WIN32)
    "SDL2_mixer.dll",
#elif defined(__APPLE__)
    "libSDL2_mixer-2.0.0.dylib",
#elif defined(__ANDROID__)
    "libSDL2_mixer.so",
#else
    "libSDL2_mixer-2.0.so.0",
#endif
};

template <typename Function>
bool Find(void* object, const char* name, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(object, name));
    if (function == nullptr) {
        error = fmt::format("SDL_mixer has no {}: {}", name, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

const MixerLibrary* MixerLibrary::Load(std::string* error) {
    static std::string failure;
    static const std::optional<MixerLibrary> library = Open(kFileNames, &failure);
    if (!library && error != nullptr) {
        *error = failure;
    }
    return library ? &*library : nullptr;
}

std::optional<MixerLibrary> MixerLibrary::Open(std::span<const char* const> files,
                                               std::string* error) {
    void* object = nullptr;
    for (const char* file : files) {
        object = SDL_LoadObject(file);
        if (object != nullptr) {
            break;
        }
    }
    std::string reason;
    if (object == nullptr) {
        reason = fmt::format("SDL_mixer cannot be loaded: {}", SDL_GetError());
    } else {
        MixerLibrary m;
        const bool found = Find(object, "Mix_OpenAudioDevice", m.openAudioDevice, reason) &&
                           Find(object, "Mix_QuerySpec", m.querySpec, reason) &&
                           Find(object, "Mix_CloseAudio", m.closeAudio, reason) &&
                           Find(object, "Mix_AllocateChannels", m.allocateChannels, reason) &&
                           Find(object, "Mix_PlayChannelTimed", m.playChannelTimed, reason) &&
                           Find(object, "Mix_HaltChannel", m.haltChannel, reason) &&
                           Find(object, "Mix_ExpireChannel", m.expireChannel, reason) &&
                           Find(object, "Mix_Pause", m.pause, reason) &&
                           Find(object, "Mix_Resume", m.resume, reason) &&
                           Find(object, "Mix_Playing", m.playing, reason) &&
                           Find(object, "Mix_Volume", m.volume, reason);
        if (found) {
            return m;
        }
        SDL_UnloadObject(object);
    }
    if (error != nullptr) {
        *error = std::move(reason);
    }
    return std::nullopt;
}

}  // namespace app
