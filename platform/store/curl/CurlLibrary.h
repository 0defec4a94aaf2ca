#pragma once

#include <optional>
#include <string>

#include <curl/curl.h>

namespace platform {

// The libcurl functions the HTTPS transport calls, found in the library when the store is first
// reached instead of by the program's loader before main: libcurl links a few dozen TLS,
// authentication and compression libraries, and loading them all at exec time held back every
// start of the game, most of which never reach a store.
struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_reset) easyReset = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;

    // The installed library, loaded and initialised on the first call and kept for the rest of
    // the process; null, with the reason in error, when it or one of its functions is missing.
    static const CurlLibrary* Load(std::string* error);
    // The library in `file`, loaded, initialised and kept loaded; none, with the reason in
    // error, when it does not load, lacks a function or does not start.
    static std::optional<CurlLibrary> Open(const char* file, std::string* reason);
};

}  // namespace platform
