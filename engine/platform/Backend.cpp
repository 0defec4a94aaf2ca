/*
 * Holds the one process-wide current backend that the static facades look up.
 */
#include "engine/platform/Backend.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
Backend* gCurrent = nullptr;
}  // namespace

Backend::~Backend() {
    if (gCurrent == this) {
        SetCurrent(nullptr);
    }
}

Backend* Backend::SetCurrent(Backend* backend) {
    Backend* previous = gCurrent;
    // Setting the same backend again must not cut off its sounds, so voices are forgotten only on
    // a real change.
    if (backend != previous) {
        gCurrent = backend;
        AudioSystem::ForgetVoices();
    }
    return previous;
}

Backend* Backend::Current() {
    return gCurrent;
}

}  // namespace engine
