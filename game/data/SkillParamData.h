#pragma once

namespace game {

// The shot parameters copied by value into every projectile spawn.
struct SkillParamData {
    int hitTimes = 0;
    int count = 0;
    bool isBomb = false;
    int explosiveDmg = 0;
    float explosiveRadius = 0.f;
    float size = 0.f;
    int ricochetNum = 0;
    int knockbackNum = 0;
    bool isPlayer = false;
    int splitNum = 0;
};

}  // namespace game
