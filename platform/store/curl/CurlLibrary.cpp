/*
 * Binds libcurl at run time and hands out a table of its functions. Load keeps the outcome of a
 * single Open in a function static, so later calls get the same table or the same failure. Open
 * loads the file, looks up each function, and starts libcurl only once the table is full.
 */
#include "platform/store/curl/CurlLibrary.h"

#include <dlfcn.h>

namespace platform {

namespace {

// The name of libcurl's ABI 4, the one every libcurl 7 and 8 has.
constexpr const char* kFileName = "libcurl.so.4";

// dlerror clears its message when read and gives null when there is none, so the text is copied at
// once.
std::string LastLoadError() {
    const char* const text = dlerror();
    return text != nullptr ? text : "unknown error";
}

template <typename Function>
bool Find(void* object, const char* name, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(dlsym(object, name));
    if (function == nullptr) {
        error = std::string("libcurl has no ") + name + ": " + LastLoadError();
        return false;
    }
    return true;
}

}  // namespace

const CurlLibrary* CurlLibrary::Load(std::string* error) {
    // Must stand before library, whose initialiser writes the reason into it. A failed load is not
    // tried again; each later call reports this stored text.
    static std::string failure;
    static const std::optional<CurlLibrary> library = Open(kFileName, &failure);
    if (!library && error != nullptr) {
        *error = failure;
    }
    return library ? &*library : nullptr;
}

std::optional<CurlLibrary> CurlLibrary::Open(const char* file, std::string* reason) {
    std::string ignored;
    std::string& error = reason != nullptr ? *reason : ignored;
    void* const object = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (object == nullptr) {
        error = "libcurl cannot be loaded: " + LastLoadError();
        return std::nullopt;
    }
    CurlLibrary c;
    // The chain stops at the first function that is missing, so error names that one.
    const bool found = Find(object, "curl_global_init", c.globalInit, error) &&
                       Find(object, "curl_easy_init", c.easyInit, error) &&
                       Find(object, "curl_easy_cleanup", c.easyCleanup, error) &&
                       Find(object, "curl_easy_reset", c.easyReset, error) &&
                       Find(object, "curl_easy_setopt", c.easySetopt, error) &&
                       Find(object, "curl_easy_perform", c.easyPerform, error) &&
                       Find(object, "curl_easy_getinfo", c.easyGetinfo, error) &&
                       Find(object, "curl_easy_strerror", c.easyStrerror, error) &&
                       Find(object, "curl_slist_append", c.slistAppend, error) &&
                       Find(object, "curl_slist_free_all", c.slistFreeAll, error);
    if (!found) {
        dlclose(object);
        return std::nullopt;
    }
    if (const CURLcode code = c.globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        error = std::string("libcurl does not start: ") + c.easyStrerror(code);
        return std::nullopt;
    }
    // The handle is not kept or closed: the copied function pointers stay valid only while the
    // library is loaded.
    return c;
}

}  // namespace platform
