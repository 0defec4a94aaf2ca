/*
 * Checks the loading of SDL_mixer at run time, with the library installed on the machine that runs
 * the tests. The first test loads it and looks at its function pointers; the second opens files
 * that cannot serve as the mixer and reads the error text.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/sdl/MixerLibrary.h"

namespace app {
namespace mixer_library_test {

TEST(MixerLibraryTest, TheInstalledMixerHasEveryFunctionTheDeviceCalls) {
    std::string error;
    const MixerLibrary* const mix = MixerLibrary::Load(&error);
    ASSERT_NE(mix, nullptr) << error;
    // Cast to one pointer type so that a single loop can check functions of different signatures.
    // A function is covered only once it is listed here.
    const void* const functions[] = {
        reinterpret_cast<const void*>(mix->openAudioDevice),
        reinterpret_cast<const void*>(mix->querySpec),
        reinterpret_cast<const void*>(mix->closeAudio),
        reinterpret_cast<const void*>(mix->allocateChannels),
        reinterpret_cast<const void*>(mix->playChannelTimed),
        reinterpret_cast<const void*>(mix->haltChannel),
        reinterpret_cast<const void*>(mix->expireChannel),
        reinterpret_cast<const void*>(mix->pause),
        reinterpret_cast<const void*>(mix->resume),
        reinterpret_cast<const void*>(mix->playing),
        reinterpret_cast<const void*>(mix->volume),
    };
    for (const void* function : functions) {
        EXPECT_NE(function, nullptr);
    }
    // A repeated call gives the same pointer back, and a caller may pass null for the error.
    EXPECT_EQ(MixerLibrary::Load(nullptr), mix) << "loaded once for the process";
}

TEST(MixerLibraryTest, AMissingOrWrongLibraryIsRefusedWithItsReason) {
    struct Case {
        const char* file;
        const char* reason;
    };
    // The cases fail at different stages: the first when the file is opened, the second when a
    // function is looked up in it.
    const Case cases[] = {
        {"libsquadrun-no-such-mixer.so.0", "SDL_mixer cannot be loaded"},
        // A library that loads but is not the mixer.
        {"libm.so.6", "SDL_mixer has no Mix_OpenAudioDevice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const char* const files[] = {c.file};
        std::string error;
        EXPECT_FALSE(MixerLibrary::Open(files, &error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace mixer_library_test
}  // namespace app
