#include "game/squad/CharacterHpUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenCreators.h"
#include "game/core/PoolManager.h"
#include "game/squad/CharacterData.h"

namespace game {

void CharacterHpUI::Awake() {
    if (hp_img) {
        fullScaleX_ = hp_img->localScale().x;
    }
}

void CharacterHpUI::Start() {
    if (isBoss) {
        if (hp_img) {
            hp_img->gameObject().SetActive(false);
        }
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
        if (hpText && characterData->CurHp() != shownNumber_) {
            shownNumber_ = characterData->CurHp();
            hpText->SetText(std::to_string(shownNumber_));
        }
        return;
    }
    if (hpObj) {
        hpObj->SetActive(true);
    }
    gap = kShowTime;
    SetFillAmount(characterData->GetThePercent());
}

void CharacterHpUI::Update() {
    if (isBoss || gap <= 0.f) {
        return;
    }
    gap -= engine::Time::deltaTime();
    if (gap <= 0.f || fill_ <= 0.f) {
        gap = 0.f;
        if (hpObj) {
            hpObj->SetActive(false);
        }
        return;
    }
    if (const engine::Camera* const camera = engine::Camera::main(); camera && hpObj) {
        hpObj->transform().SetRotation(camera->transform().rotation());
    }
}

void CharacterHpUI::Kill() {
    if (hpText && hpText->gameObject().activeSelf()) {
        hpText->gameObject().SetActive(false);
    }
    if (hpObj && hpObj->activeSelf()) {
        SetFillAmount(0.f);
    }
}

void CharacterHpUI::DamageAnim(int damage) {
    if (!damageNum || !hpText) {
        spdlog::error("CharacterHpUI on \"{}\": no damage number template or number label",
                      gameObject().name());
        return;
    }
    engine::GameObject* const number = PoolManager::SpawnObject(
        damageNum, hpText->transform().position(), glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!number) {
        return;
    }
    engine::Transform& numberTransform = number->transform();
    numberTransform.SetParent(transform().parent());
    numberTransform.SetLocalScale(kDamageNumScale);
    if (engine::TextMesh* const text = number->GetComponentInChildren<engine::TextMesh>()) {
        text->SetText("-" + std::to_string(damage));
    }
    const glm::vec3 rise = numberTransform.localPosition() + glm::vec3(0.f, kDamageNumRise, 0.f);
    const engine::Ref<engine::GameObject> ref(number);
    engine::DoLocalMove(numberTransform, rise, kDamageNumTime)
        .SetRelative()
        .SetEase(engine::Ease::OutSine)
        .OnUpdate([ref, phase = 0.f]() mutable {
            if (!ref) {
                return;
            }
            phase += kDamageNumPhaseStep;
            glm::vec3 position = ref->transform().position();
            position.x = std::sin(phase);
            ref->transform().SetPosition(position);
        })
        .OnComplete([ref] { PoolManager::ReleaseObject(ref); });
}

}  // namespace game
