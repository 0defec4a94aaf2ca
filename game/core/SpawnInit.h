#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "game/data/SkillParamData.h"

namespace engine {
class GameObject;
}

namespace game {

// What the spawn factory calls on the copies it takes from the pools; the projectile and effect
// components implement these. Implementations copy what they keep (tag is only borrowed).

class IBulletInit {
public:
    virtual void InitDir(float speed, const glm::vec3& dir, float dis, int damage,
                         std::string_view tag, const SkillParamData& skillParamData) = 0;

protected:
    ~IBulletInit() = default;
};

class ITraceBulletInit {
public:
    virtual void Init(float speed, const glm::vec3& endPoint, float dis, int damage,
                      std::string_view tag, const SkillParamData& skillParamData,
                      engine::GameObject* father) = 0;

protected:
    ~ITraceBulletInit() = default;
};

class IBossTimeBulletInit {
public:
    virtual void Init(float maxSpeed, const glm::vec3& dir, float dis, int damage,
                      std::string_view tag, const SkillParamData& skillParamData) = 0;

protected:
    ~IBossTimeBulletInit() = default;
};

class IBombInit {
public:
    virtual void Init(float damage, float radius) = 0;

protected:
    ~IBombInit() = default;
};

class IDashTitanInit {
public:
    virtual void Init(float damage, float size, float speed, float dur) = 0;

protected:
    ~IDashTitanInit() = default;
};

class IThrowBallInit {
public:
    virtual void Init(float damage, float size) = 0;

protected:
    ~IThrowBallInit() = default;
};

}  // namespace game
