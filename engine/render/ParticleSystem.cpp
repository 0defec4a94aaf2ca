/*
 * Keeps only a start time and a playing flag; the rest is worked out from the game clock when
 * asked.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"

namespace engine {

void ParticleSystem::OnEnable() {
    Join();
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::Play() {
    playedAt_ = Time::time();
    playing_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

bool ParticleSystem::isPlaying() const {
    // A single burst with the default values counts as playing until 1 + 0.8 = 1.8 seconds after
    // Play.
    return playing_ && (loop || timeSincePlay() < duration + lifetime);
}

float ParticleSystem::timeSincePlay() const {
    return playing_ ? static_cast<float>(Time::time() - playedAt_) : -1.f;
}

}  // namespace engine
