#pragma once

#include <SDL.h>

#include "engine/platform/Haptics.h"

namespace app {

// Haptic pulses as rumble on the first game controller that can rumble; nothing without one.
// Needs SDL's game controller subsystem; the backend passes controller add and remove events on.
class SdlRumbleHaptics final : public engine::HapticsDevice {
public:
    SdlRumbleHaptics();
    ~SdlRumbleHaptics() override;
    SdlRumbleHaptics(const SdlRumbleHaptics&) = delete;
    SdlRumbleHaptics& operator=(const SdlRumbleHaptics&) = delete;

    void Play(engine::HapticType type) override;
    void HandleEvent(const SDL_Event& event);

    bool hasController() const { return controller_ != nullptr; }

private:
    void OpenFirst();
    void Close();

    bool available_ = false;
    SDL_GameController* controller_ = nullptr;
};

}  // namespace app
