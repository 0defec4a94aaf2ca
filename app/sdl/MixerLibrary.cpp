/*
 * Loads SDL_mixer at run time and fills a table of function pointers from it. Load runs Open once
 * for the process and hands out the one stored result; Open accepts a library only if every
 * function it looks up is there.
 */
#include "app/sdl/MixerLibrary.h"

#include "app/sdl/SdlSharedObject.h"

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

}  // namespace

const MixerLibrary* MixerLibrary::Load(std::string* error) {
    static std::string failure;
    // A function-local static is initialized once, even with several threads calling, so a failure
    // is remembered too: later calls do not try again and report the same text.
    static const std::optional<MixerLibrary> library = Open(kFileNames, &failure);
    if (!library && error != nullptr) {
        *error = failure;
    }
    return library ? &*library : nullptr;
}

std::optional<MixerLibrary> MixerLibrary::Open(std::span<const char* const> files,
                                               std::string* error) {
    SdlSharedObject object("SDL_mixer", files);
    MixerLibrary m;
    // The chain stops at the first lookup that fails, and the partly filled table is then dropped.
    const bool found = object.loaded() && object.Find("Mix_OpenAudioDevice", m.openAudioDevice) &&
                       object.Find("Mix_QuerySpec", m.querySpec) &&
                       object.Find("Mix_CloseAudio", m.closeAudio) &&
                       object.Find("Mix_AllocateChannels", m.allocateChannels) &&
                       object.Find("Mix_PlayChannelTimed", m.playChannelTimed) &&
                       object.Find("Mix_HaltChannel", m.haltChannel) &&
                       object.Find("Mix_ExpireChannel", m.expireChannel) &&
                       object.Find("Mix_Pause", m.pause) && object.Find("Mix_Resume", m.resume) &&
                       object.Find("Mix_Playing", m.playing) && object.Find("Mix_Volume", m.volume);
    if (found) {
        // The pointers in m are valid only while the library stays loaded, so it must be kept
        // before m is returned.
        object.Keep();
        return m;
    }
    if (error != nullptr) {
        *error = object.error();
    }
    return std::nullopt;
}

}  // namespace app
