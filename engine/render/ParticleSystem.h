#pragma once

#include "engine/core/Component.h"
#include "engine/render/EnabledList.h"
#include "engine/ui/Color.h"

namespace engine {

// A burst of particles the renderer draws from its parameters and the time since Play; the
// simulation keeps no per-particle state, so the same moment always looks the same.
class ParticleSystem final : public Component, public EnabledList<ParticleSystem> {
public:
    Color startColor = Color::White();
    int count = 12;          // particles per burst
    float lifetime = 0.8f;   // seconds each particle lives
    float startSpeed = 3.f;  // world units per second
    float startSize = 0.2f;  // world units
    float duration = 1.f;    // seconds between bursts while looping
    bool loop = false;
    bool playOnAwake = false;

    void OnEnable() override;
    void OnDisable() override { Leave(); }
    void Play();
    void Stop();
    void Clear() { Stop(); }
    bool isPlaying() const;
    // Seconds of game time since the last Play (negative when stopped).
    float timeSincePlay() const;

private:
    double playedAt_ = 0.0;
    bool playing_ = false;
};

}  // namespace engine
