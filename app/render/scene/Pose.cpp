/*
 * Moves a whole figure by one matrix, chosen by the name of its animator's current state. The
 * fraction of the clip played drives the attack kick, while the clip time in seconds drives the
 * other timed motions. A state whose name is not listed gets the identity, so the figure stands as
 * placed.
 */
#include "app/render/scene/Pose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"

namespace app {

namespace {

constexpr float kTwoPi = 6.28318530718f;

float Smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

}  // namespace

glm::mat4 PoseOf(const engine::Animator& animator) {
    const engine::AnimatorStateInfo state = animator.GetCurrentAnimatorStateInfo();
    // The fraction of the current pass: a looping clip at 2.25 gives 0.25, while seconds below
    // keeps growing across loops.
    const float phase = static_cast<float>(state.normalizedTime - std::floor(state.normalizedTime));
    const float seconds = static_cast<float>(state.normalizedTime) * state.length;
    glm::mat4 pose(1.f);
    if (state.IsName("Run") || state.IsName("ManRun")) {
        // The absolute value turns each sine cycle into two rises, so 1.6 cycles make 3.2 bobs a
        // second.
        const float bob = std::abs(std::sin(seconds * kTwoPi * 1.6f));
        pose = glm::translate(pose, glm::vec3(0.f, 0.12f * bob, 0.f));
        pose = glm::rotate(pose, glm::radians(8.f), glm::vec3(1.f, 0.f, 0.f));
    } else if (state.IsName("Throw") || state.IsName("Shoot") || state.IsName("Arrow") ||
               state.IsName("Attack") || state.IsName("EnemyAtk")) {
        // A kick back at the shot, easing forward again over the rest of the clip.
        const float kick = phase < 0.15f ? phase / 0.15f : 1.f - Smooth((phase - 0.15f) / 0.85f);
        pose = glm::translate(pose, glm::vec3(0.f, 0.f, -0.12f * kick));
        pose = glm::rotate(pose, glm::radians(-12.f * kick), glm::vec3(1.f, 0.f, 0.f));
    } else if (state.IsName("Die")) {
        // Smooth clamps its input, so the figure stays down once 0.45 seconds have passed.
        const float fall = Smooth(seconds / 0.45f);
        pose = glm::rotate(pose, glm::radians(-85.f * fall), glm::vec3(1.f, 0.f, 0.f));
    } else if (state.IsName("Win")) {
        const float hop = std::abs(std::sin(seconds * kTwoPi * 0.9f));
        pose = glm::translate(pose, glm::vec3(0.f, 0.45f * hop, 0.f));
    } else if (state.IsName("Idle") || state.IsName("IdleFight")) {
        const float breath = 1.f + 0.025f * std::sin(seconds * kTwoPi * 0.5f);
        pose = glm::scale(pose, glm::vec3(1.f, breath, 1.f));
    }
    return pose;
}

}  // namespace app
