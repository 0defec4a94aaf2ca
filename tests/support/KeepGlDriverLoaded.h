#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SQUAD_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SQUAD_LEAK_CHECKED 1
#endif
#endif

// Under the leak check, loads the system's OpenGL libraries (the vendor libraries behind EGL and
// GLX, and the software driver) now and keeps them loaded until exit. Otherwise they are unloaded
// when the last window closes, and what they still hold then is reported at exit as leaks from
// unnamed modules, which the suppressions (scripts/lsan-suppressions.txt names the driver's
// libraries) cannot match. Nothing to do in other builds, or for a library that is not there.
inline void KeepGlDriverLoaded() {
#ifdef SQUAD_LEAK_CHECKED
    const auto keep = [](const char* library) {
        return ::dlopen(library, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE) != nullptr;
    };
    keep("libEGL_mesa.so.0");
    keep("libGLX_mesa.so.0");
    std::vector<std::filesystem::path> folders;
    if (const char* configured = std::getenv("LIBGL_DRIVERS_PATH"); configured && *configured) {
        folders.emplace_back(configured);
    }
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib64/dri", "/usr/lib/dri"}) {
        folders.emplace_back(folder);
    }
    for (const std::filesystem::path& folder : folders) {
        std::error_code ec;
        const std::filesystem::path driver = folder / "swrast_dri.so";
        if (std::filesystem::is_regular_file(driver, ec) && keep(driver.c_str())) {
            return;
        }
    }
#endif
}
