/*
 * Tries a list of file names until SDL loads one, then looks up functions in it, keeping the
 * reason for the latest failure.
 */
#include "app/sdl/SdlSharedObject.h"

#include <SDL.h>
#include <spdlog/fmt/fmt.h>

namespace app {

SdlSharedObject::SdlSharedObject(std::string_view library, std::span<const char* const> files)
    : library_(library) {
    for (const char* file : files) {
        object_ = SDL_LoadObject(file);
        if (object_ != nullptr) {
            return;
        }
    }
    // SDL_GetError describes the last file tried, not the earlier ones.
    error_ = fmt::format("{} cannot be loaded: {}", library_, SDL_GetError());
}

SdlSharedObject::~SdlSharedObject() {
    if (object_ != nullptr) {
        // Skipped after Keep, which clears object_.
        SDL_UnloadObject(object_);
    }
}

void* SdlSharedObject::Address(const char* name) {
    void* const address = SDL_LoadFunction(object_, name);
    if (address == nullptr) {
        error_ = fmt::format("{} has no {}: {}", library_, name, SDL_GetError());
    }
    return address;
}

}  // namespace app
