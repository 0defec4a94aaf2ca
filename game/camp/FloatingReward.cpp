/*
 * Plays the pop-up for a delivered resource. AddResAnim takes a copy from the pool, sets it up and
 * builds one sequence: rise, fade, hand back. ReturnToPool undoes the text and alpha changes, so a
 * new change made in one needs its counterpart in the other.
 */
#include "game/camp/FloatingReward.h"

#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/tween/TweenCreators.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/PoolManager.h"
#include "game/ui/UIPanelManager.h"

namespace game {

namespace {

engine::Text* AmountText(const engine::GameObject& reward) {
    engine::Transform* const first = reward.transform().GetChild(0);
    return first ? first->gameObject().GetComponent<engine::Text>() : nullptr;
}

void ReturnToPool(const engine::Ref<engine::GameObject>& reward) {
    // The handle may be empty by the time the sequence ends; there is then nothing to hand back.
    if (!reward) {
        return;
    }
    if (engine::Text* const text = AmountText(*reward)) {
        text->SetText("");
    }
    if (auto* const group = reward->GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(1.f);
    }
    PoolManager::ReleaseObject(reward);
}

}  // namespace

void AddResAnim(std::string_view type, int amount) {
    engine::Transform* const front = UIPanelManager::GetFrontTranform();
    const std::string path = "UIPrefabs/" + std::string(type);
    engine::GameObject* const reward =
        PoolManager::SpawnObject(engine::Resources::Load<engine::Prefab>(path));
    if (!reward || !front) {
        return;  // a missing template is logged by the loader; no front layer, by the manager
    }
    if (engine::Text* const text = AmountText(*reward)) {
        text->SetText("+" + std::to_string(amount));
    }
    engine::Transform& t = reward->transform();
    t.SetParent(front, false);
    // Position and scale are set after the parent, so they are relative to the front layer.
    // Hand-back does not reset the position, so a reused copy could otherwise start 100 units up.
    t.SetLocalPosition(glm::vec3(0.f));
    t.SetLocalScale(glm::vec3(1.f));
    auto* const group = reward->GetComponent<engine::CanvasGroup>();
    if (group) {
        group->SetAlpha(1.f);
    }
    const engine::Ref<engine::GameObject> ref(reward);
    engine::Sequence sequence = engine::NewSequence(reward).Append(
        engine::DoLocalMoveY(t, 100.f, 0.9f).SetEase(engine::Ease::OutQuint));
    if (group) {
        sequence.Append(engine::DoFade(*group, 0.f, 0.5f));
    } else {
        spdlog::warn("{}: no CanvasGroup to fade", path);
        // Stands in for the fade, so the hand-back comes after 0.9 + 0.5 = 1.4 s either way.
        sequence.AppendInterval(0.5f);
    }
    sequence.AppendCallback([ref] { ReturnToPool(ref); });
}

}  // namespace game
