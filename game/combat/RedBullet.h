#pragma once

#include "game/combat/Bullet.h"

namespace game {

// The enemy shot: flies like a Bullet (its unnormalised dir from muzzle to target is covered in
// 1 / speed seconds) and hits the squad through its contact relay PlayerOnTrigger.
class RedBullet final : public Bullet {
public:
    void InitDir(float speed, const glm::vec3& dir, float dis, int damage, std::string_view tag,
                 const SkillParamData& skillParamData) override;
    void OnTriggerEnterX(engine::Collider& other) override;
};

}  // namespace game
