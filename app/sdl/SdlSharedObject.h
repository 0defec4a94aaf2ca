#pragma once

#include <span>
#include <string>
#include <string_view>

namespace app {

// A library the program is not linked against, opened through SDL when first needed. `library`
// names it in the reasons given: "SDL_mixer cannot be loaded: ...", "SDL_mixer has no Mix_Volume:
// ...". It is unloaded again at the end of its scope unless kept.
class SdlSharedObject {
public:
    // Opens the first of `files` that loads.
    SdlSharedObject(std::string_view library, std::span<const char* const> files);
    ~SdlSharedObject();
    SdlSharedObject(const SdlSharedObject&) = delete;
    SdlSharedObject& operator=(const SdlSharedObject&) = delete;

    bool loaded() const { return object_ != nullptr; }
    // Finds the function `name` as `function`; false, with the reason in error(), when it is
    // missing.
    template <typename Function>
    bool Find(const char* name, Function& function) {
        function = reinterpret_cast<Function>(Address(name));
        return function != nullptr;
    }
    // Leaves the library loaded for the rest of the process.
    void Keep() { object_ = nullptr; }
    // Why no file loaded, or the function the library lacks.
    const std::string& error() const { return error_; }

private:
    void* Address(const char* name);

    std::string library_;
    void* object_ = nullptr;
    std::string error_;
};

}  // namespace app
