#pragma once

#include <optional>
#include <span>
#include <string>

#include <SDL_mixer.h>

namespace app {

// The SDL_mixer functions the audio device calls, found in the library when sound first starts
// instead of by the program's loader before main: SDL_mixer links dozens of codec and synth
// libraries, and loading them all at exec time held back every start of the game.
struct MixerLibrary {
    decltype(&Mix_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_ExpireChannel) expireChannel = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_Resume) resume = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Volume) volume = nullptr;

    // The installed library, loaded on the first call and kept for the rest of the process;
    // null, with the reason in error, when it or one of its functions is missing.
    static const MixerLibrary* Load(std::string* error);
    // The first of `files` that loads, kept loaded; none, with the reason in error, when none
    // loads or the one that does lacks a function.
    static std::optional<MixerLibrary> Open(std::span<const char* const> files, std::string* error);
};

}  // namespace app
