/*
 * Computes a playing system's particles afresh on each call, with no stored particle state. A hash
 * of the system's address, the particle's index and the loop number seeds a small generator, so a
 * particle keeps its direction and speed from frame to frame and gets new ones on the next loop.
 * Time since play then sets its position, size and alpha, and each particle becomes one quad in
 * the glow list.
 */
#include "app/render/scene/ParticleInstances.h"

#include <cmath>
#include <cstdint>

#include "engine/render/ParticleSystem.h"

namespace app {

namespace {

// A well-mixed 32-bit hash (a few rounds of multiply-xorshift).
std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Advances the state and returns its top 24 bits as a fraction in [0, 1); a float holds 24 bits
// exactly, so rounding cannot yield 1.
float Unit(std::uint32_t& state) {
    state = Mix(state + 0x9e3779b9U);
    return static_cast<float>(state >> 8) / static_cast<float>(1U << 24);
}

}  // namespace

void AppendParticles(const engine::ParticleSystem& system, const glm::vec3& origin,
                     std::vector<GlowVertex>& out) {
    float t = system.timeSincePlay();
    if (t < 0.f || system.lifetime <= 0.f || system.count <= 0) {
        return;
    }
    // With duration 3 and lifetime 1, a time of 7.5 is burst 2 at 1.5, past the lifetime, so
    // nothing shows until 9.
    std::uint32_t burst = 0;
    if (system.loop && system.duration > 0.f) {
        burst = static_cast<std::uint32_t>(t / system.duration);
        t -= static_cast<float>(burst) * system.duration;
    }
    if (t > system.lifetime) {
        return;
    }
    const float life = t / system.lifetime;
    const auto identity = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&system));
    for (int i = 0; i < system.count; ++i) {
        std::uint32_t state = Mix(identity ^ Mix(static_cast<std::uint32_t>(i) + burst * 977U));
        const float azimuth = Unit(state) * 6.2831853f;
        const float up = 0.25f + 0.75f * Unit(state);
        const float across = std::sqrt(1.f - up * up);
        const glm::vec3 direction(across * std::cos(azimuth), up, across * std::sin(azimuth));
        const float speed = system.startSpeed * (0.6f + 0.4f * Unit(state));
        // Slows as it goes (distance grows like t - t^2 / 2 over its life) and sinks a little.
        const float travelled = speed * system.lifetime * (life - 0.5f * life * life);
        const glm::vec3 position =
            origin + direction * travelled - glm::vec3(0.f, 1.2f * t * t, 0.f);
        const float size = system.startSize * (1.f - 0.7f * life);
        const engine::Color& c = system.startColor;
        const float h = 0.5f * size;
        AppendGlowQuad(out, position + glm::vec3(-h, 0.f, -h), position + glm::vec3(h, 0.f, -h),
                       position + glm::vec3(h, 0.f, h), position + glm::vec3(-h, 0.f, h),
                       {c.r, c.g, c.b, c.a * (1.f - life)});
    }
}

}  // namespace app
