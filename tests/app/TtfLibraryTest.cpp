/*
 * Checks that SDL_ttf is loaded at run time with its functions filled in, and that a failed load
 * gives no library but a reason. Load hands out one object for the whole process, while Open works
 * on the file names it is given, so the second test can pass names that must fail. The first test
 * needs SDL_ttf installed.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/sdl/TtfLibrary.h"

namespace app {
namespace ttf_library_test {

TEST(TtfLibraryTest, TheInstalledLibraryHasEveryFunctionTheFontCalls) {
    std::string error;
    const TtfLibrary* const ttf = TtfLibrary::Load(&error);
    ASSERT_NE(ttf, nullptr) << error;
    // The functions have different signatures; casting them to one pointer type lets a single loop
    // check them.
    const void* const functions[] = {
        reinterpret_cast<const void*>(ttf->init),
        reinterpret_cast<const void*>(ttf->quit),
        reinterpret_cast<const void*>(ttf->openFont),
        reinterpret_cast<const void*>(ttf->closeFont),
        reinterpret_cast<const void*>(ttf->setFontSize),
        reinterpret_cast<const void*>(ttf->fontAscent),
        reinterpret_cast<const void*>(ttf->fontHeight),
        reinterpret_cast<const void*>(ttf->fontLineSkip),
        reinterpret_cast<const void*>(ttf->glyphMetrics),
        reinterpret_cast<const void*>(ttf->kerningSize),
        reinterpret_cast<const void*>(ttf->renderGlyphBlended),
    };
    for (const void* function : functions) {
        EXPECT_NE(function, nullptr);
    }
    // With the library already loaded, a null error pointer is accepted.
    EXPECT_EQ(TtfLibrary::Load(nullptr), ttf) << "loaded once for the process";
}

TEST(TtfLibraryTest, AMissingOrWrongLibraryIsRefusedWithItsReason) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"libsquadrun-no-such-ttf.so.0", "SDL_ttf cannot be loaded"},
        // A library that loads but is not SDL_ttf.
        {"libm.so.6", "SDL_ttf has no TTF_Init"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const char* const files[] = {c.file};
        std::string error;
        EXPECT_FALSE(TtfLibrary::Open(files, &error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace ttf_library_test
}  // namespace app
