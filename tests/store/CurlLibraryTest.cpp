/*
 * Loads libcurl at run time and checks both outcomes: a table with its functions filled in, or a
 * refusal that gives the reason. The first test needs libcurl installed on the machine; the second
 * passes file names of its own to Open.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/store/curl/CurlLibrary.h"

namespace platform {
namespace curl_library_test {

TEST(CurlLibraryTest, TheInstalledLibcurlHasEveryFunctionTheTransportCalls) {
    std::string error;
    const CurlLibrary* const curl = CurlLibrary::Load(&error);
    ASSERT_NE(curl, nullptr) << error;
    // The functions have different signatures, so they are cast to one pointer type to share a
    // loop. A function added to CurlLibrary is checked only once it is listed here.
    const void* const functions[] = {
        reinterpret_cast<const void*>(curl->globalInit),
        reinterpret_cast<const void*>(curl->easyInit),
        reinterpret_cast<const void*>(curl->easyCleanup),
        reinterpret_cast<const void*>(curl->easyReset),
        reinterpret_cast<const void*>(curl->easySetopt),
        reinterpret_cast<const void*>(curl->easyPerform),
        reinterpret_cast<const void*>(curl->easyGetinfo),
        reinterpret_cast<const void*>(curl->easyStrerror),
        reinterpret_cast<const void*>(curl->slistAppend),
        reinterpret_cast<const void*>(curl->slistFreeAll),
    };
    for (const void* function : functions) {
        EXPECT_NE(function, nullptr);
    }
    // The same pointer means no second table was made; a null error pointer is accepted here.
    EXPECT_EQ(CurlLibrary::Load(nullptr), curl) << "loaded once for the process";
}

TEST(CurlLibraryTest, AMissingOrWrongLibraryIsRefusedWithItsReason) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"libsquadrun-no-such-curl.so.4", "libcurl cannot be loaded"},
        // A library that loads but is not libcurl.
        {"libm.so.6", "libcurl has no curl_global_init"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        EXPECT_FALSE(CurlLibrary::Open(c.file, &error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace curl_library_test
}  // namespace platform
