/*
 * Shows the effect of hits on an enemy's or boss's health display. UpdateHp is the entry point:
 * for a plain enemy it shows the bar and starts a countdown that Update runs down, while for a
 * boss it refreshes the number and collects damage in pendingDamage_. That damage leaves as a
 * floating number, either at once from DamageAnim or later from Update when the interval has
 * passed.
 */
#include "game/squad/CharacterHpUI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "engine/render/TextMesh.h"
#include "game/core/FloatingText.h"
#include "game/core/PoolManager.h"
#include "game/squad/CharacterData.h"

namespace game {

// The full width is read before any fill shrinks the bar; read later, it would be taken from a
// scaled value.
void CharacterHpUI::Awake() {
    if (hp_img) {
        fullScaleX_ = hp_img->localScale().x;
    }
}

void CharacterHpUI::Start() {
    if (isBoss) {
        // A boss shows its bar from the start, with its number over it.
        if (hpObj) {
            hpObj->SetActive(true);
        }
        SetFillAmount(1.f);
        return;
    }
    if (hpText) {
        hpText->gameObject().SetActive(false);
    }
    if (hpObj) {
        hpObj->SetActive(false);
    }
    SetFillAmount(1.f);
}

void CharacterHpUI::SetFillAmount(float amount) {
    fill_ = std::clamp(amount, 0.f, 1.f);
    if (hp_img) {
        glm::vec3 scale = hp_img->localScale();
        // With a full X scale of 2, a fill of 0.25 gives 0.5.
        scale.x = fullScaleX_ * fill_;
        hp_img->SetLocalScale(scale);
    }
}

void CharacterHpUI::UpdateHp(const CharacterData* characterData, int damage) {
    if (!characterData || characterData->CurHp() < 0) {
        return;
    }
    if (hpText) {
        hpText->gameObject().SetActive(true);
    }
    if (isBoss) {
        if (damage > 0) {
            DamageAnim(damage);
        }
        // The label is rebuilt only when the value changes. The initial -1 never equals a value
        // that gets this far, so the first hit sets the text.
        if (hpText && characterData->CurHp() != shownNumber_) {
            shownNumber_ = characterData->CurHp();
            hpText->SetText(std::to_string(shownNumber_));
        }
        SetFillAmount(characterData->GetThePercent());
        return;
    }
    if (hpObj) {
        hpObj->SetActive(true);
    }
    // Each hit restarts the countdown, so the bar stays until 1.5 s after the last one.
    gap = kShowTime;
    SetFillAmount(characterData->GetThePercent());
}

void CharacterHpUI::Update() {
    if (isBoss) {
        // Shows what was held back even when no further hit comes.
        if (pendingDamage_ > 0 && engine::Time::time() - lastNumberTime_ >= kDamageNumInterval) {
            SpawnDamageNumber();
        }
        FaceCamera();
        return;
    }
    if (gap <= 0.f) {
        return;
    }
    gap -= engine::Time::deltaTime();
    // An emptied bar is hidden at once instead of waiting out its time.
    if (gap <= 0.f || fill_ <= 0.f) {
        gap = 0.f;
        if (hpObj) {
            hpObj->SetActive(false);
        }
        return;
    }
    FaceCamera();
}

// Taking over the camera's rotation keeps the bar parallel to the screen however the unit turns.
void CharacterHpUI::FaceCamera() const {
    if (const engine::Camera* const camera = engine::Camera::main(); camera && hpObj) {
        hpObj->transform().SetRotation(camera->transform().rotation());
    }
}

void CharacterHpUI::Kill() {
    if (hpText && hpText->gameObject().activeSelf()) {
        hpText->gameObject().SetActive(false);
    }
    if (hpObj && hpObj->activeSelf()) {
        // For a plain enemy the empty fill makes the next Update hide the bar.
        SetFillAmount(0.f);
    }
}

void CharacterHpUI::DamageAnim(int damage) {
    if (damage <= 0) {
        return;
    }
    // The comparison is written as a subtraction so that it cannot overflow itself; the sum stops
    // at the largest int.
    pendingDamage_ = damage > std::numeric_limits<int>::max() - pendingDamage_
                         ? std::numeric_limits<int>::max()
                         : pendingDamage_ + damage;
    // A negative time means no number has been shown yet, so the first appears at once. Hits of 3,
    // 4 and 5 at 0, 0.1 and 0.2 s give "-3" immediately and "-9" once 0.25 s have passed.
    if (lastNumberTime_ < 0.f || engine::Time::time() - lastNumberTime_ >= kDamageNumInterval) {
        SpawnDamageNumber();
    }
}

void CharacterHpUI::SpawnDamageNumber() {
    if (!damageNum || !hpText) {
        spdlog::error("CharacterHpUI on \"{}\": no damage number template or number label",
                      gameObject().name());
        // Dropping the damage keeps Update from trying again and logging the error every frame.
        pendingDamage_ = 0;
        return;
    }
    // Takes the collected sum and clears it in one step, so no damage is shown twice.
    const int damage = std::exchange(pendingDamage_, 0);
    lastNumberTime_ = engine::Time::time();
    engine::GameObject* const number = PoolManager::SpawnObject(
        damageNum, hpText->transform().position(), glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!number) {
        return;
    }
    engine::Transform& numberTransform = number->transform();
    // The parent is set first because the scale and the sideways shift below are in its units.
    numberTransform.SetParent(transform().parent());
    numberTransform.SetLocalScale(kDamageNumScale);
    numberTransform.SetLocalPosition(numberTransform.localPosition() +
                                     glm::vec3(nextSide_ * kDamageNumSide, 0.f, 0.f));
    // Flipping the sign sends the next number to the other side.
    nextSide_ = -nextSide_;
    if (engine::TextMesh* const text = number->GetComponentInChildren<engine::TextMesh>()) {
        text->SetText("-" + std::to_string(damage));
    }
    RiseAndFade(*number, glm::vec3(0.f, kDamageNumRise, 0.f), kDamageNumTime);
}

}  // namespace game
