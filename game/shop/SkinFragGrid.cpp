/*
 * Shows won fragments on a reward tile and passes each amount on to GrantSkinFrag as it is shown.
 * OnInit has to come first: it sets the skin that AddCount and PlayAnim rely on, and disabling the
 * tile ends that state.
 */
#include "game/shop/SkinFragGrid.h"

#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/tween/TweenCreators.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/shop/SkinFragGrant.h"

namespace game {

void SkinFragGrid::OnInit(int id, int count) {
    skinId = id;
    num = count;
    inited_ = true;
    ints = GameData::GetTypeById(id);
    const auto [type, index] = ints;
    if (engine::Image* const image = icon.Get()) {
        image->SetSprite(engine::Resources::Load<engine::Sprite>(
            "UI/Role/role_" + std::to_string(type) + "_" + std::to_string(index)));
    }
    ShowCount();
    // Only the new amount is granted, not the running total: OnInit with 3 and then AddCount with
    // 2 shows "X5" and grants 3, then 2.
    SaveRewardFrag(type, index, count);
}

void SkinFragGrid::AddCount(int count) {
    if (!inited_) {
        spdlog::warn("SkinFragGrid \"{}\": {} fragments for no skin are ignored",
                     gameObject().name(), count);
        return;
    }
    num += count;
    ShowCount();
    SaveRewardFrag(ints.first, ints.second, count);
}

void SkinFragGrid::SaveRewardFrag(int type, int index, int count) const {
    GrantSkinFrag(type, index, count);
}

bool SkinFragGrid::PlayAnim() {
    if (!inited_) {
        return false;
    }
    gameObject().SetActive(true);
    // The scale starts from zero on each call, so a tile left at full size pops in again.
    transform().SetLocalScale(glm::vec3(0.f));
    engine::DoScale(transform(), 1.f, 0.7f).SetUpdate(true);
    return true;
}

void SkinFragGrid::OnDisable() {
    // Clearing this flag makes AddCount and PlayAnim refuse until the next OnInit, so late
    // fragments cannot go to the previous skin.
    inited_ = false;
    num = 0;
    skinId = -1;
}

void SkinFragGrid::ShowCount() const {
    if (engine::Text* const text = txtFragNum.Get()) {
        text->SetText("X" + std::to_string(num));
    }
}

}  // namespace game
