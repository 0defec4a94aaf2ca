/*
 * Runs the whole effect as one tween on the text's local position, with the fade computed beside
 * it in the update callback. The callbacks hold Refs, not raw pointers, so a text destroyed in
 * mid-flight is skipped.
 */
#include "game/core/FloatingText.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenCreators.h"
#include "game/core/PoolManager.h"

namespace game {

void RiseAndFade(engine::GameObject& text, const glm::vec3& localRise, float seconds) {
    engine::TextMesh* const mesh = text.GetComponentInChildren<engine::TextMesh>();
    if (mesh) {
        mesh->color.a = 1.f;
    }
    const engine::Ref<engine::GameObject> ref(&text);
    const engine::Ref<engine::TextMesh> label(mesh);
    engine::DoLocalMove(text.transform(), localRise, seconds)
        .SetRelative()
        .SetEase(engine::Ease::OutSine)
        .OnUpdate([label, seconds, age = 0.f]() mutable {
            age += engine::Time::deltaTime();
            if (engine::TextMesh* const t = label.Get()) {
                // With `seconds` = 1, age 0.25 gives 1.5, clamped to 1, and age 0.75 gives 0.5.
                t->color.a = std::clamp(2.f - 2.f * age / seconds, 0.f, 1.f);
            }
        })
        .OnComplete([ref, label] {
            if (engine::TextMesh* const t = label.Get()) {
                // The next user of this copy must not inherit the zero alpha.
                t->color.a = 1.f;
            }
            PoolManager::ReleaseObject(ref);
        });
}

}  // namespace game
