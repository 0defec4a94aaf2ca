/*
 * Plays haptic types as short two-motor rumbles on one game controller at a time. The constructor
 * starts SDL's controller subsystem and looks for a controller, HandleEvent looks again as devices
 * come and go, and Play sends the pulse from a fixed table. controller_ is set only while a
 * controller that reports rumble is open; available_ records that the subsystem started, so that
 * the destructor stops only what was started.
 */
#include "app/sdl/SdlRumbleHaptics.h"

#include <cstdint>

#include <spdlog/spdlog.h>

namespace app {

namespace {

// Motor strengths run from 0 (off) to 0xFFFF (full), so 0x8000 is about half.
struct Pulse {
    std::uint16_t low;   // the heavy motor
    std::uint16_t high;  // the light motor
    std::uint32_t milliseconds;
};

Pulse PulseFor(engine::HapticType type) {
    using engine::HapticType;
    switch (type) {
        case HapticType::kSelection:
            return {0, 0x3000, 20};
        case HapticType::kSuccess:
            return {0x4000, 0x8000, 80};
        case HapticType::kWarning:
            return {0x8000, 0x6000, 120};
        case HapticType::kFailure:
            return {0xC000, 0x8000, 180};
        case HapticType::kLightImpact:
            return {0x2000, 0x4000, 30};
        case HapticType::kMediumImpact:
            return {0x6000, 0x6000, 45};
        case HapticType::kHeavyImpact:
            return {0xC000, 0x8000, 60};
        case HapticType::kRigidImpact:
            return {0x4000, 0xFFFF, 25};
        case HapticType::kSoftImpact:
            return {0x8000, 0x2000, 70};
    }
    // Reached only by a value outside the cases above; zero strengths mean no rumble.
    return {0, 0, 0};
}

}  // namespace

SdlRumbleHaptics::SdlRumbleHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        spdlog::warn("no game controllers, so no haptics: {}", SDL_GetError());
        return;
    }
    available_ = true;
    OpenFirst();
}

SdlRumbleHaptics::~SdlRumbleHaptics() {
    // The controller has to be closed while its subsystem is still running.
    Close();
    if (available_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void SdlRumbleHaptics::Play(engine::HapticType type) {
    if (!controller_) {
        return;
    }
    const Pulse pulse = PulseFor(type);
    if (SDL_GameControllerRumble(controller_, pulse.low, pulse.high, pulse.milliseconds) != 0) {
        spdlog::debug("rumble failed: {}", SDL_GetError());
    }
}

void SdlRumbleHaptics::HandleEvent(const SDL_Event& event) {
    if (!available_) {
        return;
    }
    if (event.type == SDL_CONTROLLERDEVICEADDED && !controller_) {
        OpenFirst();
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && controller_ &&
               event.cdevice.which ==
                   SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_))) {
        // The removal event carries an instance id, so only the loss of the open controller gets
        // here. Another one already connected may then take over.
        Close();
        OpenFirst();
    }
}

void SdlRumbleHaptics::OpenFirst() {
    // Stops at the first controller with rumble; those without it are closed again at once.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
        if (!SDL_IsGameController(i)) {
            continue;
        }
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (controller && SDL_GameControllerHasRumble(controller)) {
            controller_ = controller;
            const char* name = SDL_GameControllerName(controller);
            spdlog::info("haptics through the rumble of {}", name ? name : "a game controller");
        } else if (controller) {
            SDL_GameControllerClose(controller);
        }
    }
}

void SdlRumbleHaptics::Close() {
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
}

}  // namespace app
