#include "app/bot/RoadScan.h"

#include <algorithm>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/combat/EnemyAi.h"
#include "game/squad/CharacterState.h"
#include "game/track/DoorCtrl.h"
#include "game/track/DoorTool.h"
#include "game/track/EnemyTool.h"
#include "game/track/GearTool.h"
#include "game/track/ObsTool.h"
#include "game/track/QueTool.h"

namespace app::bot {

namespace {

constexpr float kHalfRoadWidth = 4.f;
constexpr float kScanHeight = 3.f;

char GateOp(std::string_view sign) {
    if (sign == "+" || sign == "-" || sign == "X" || sign == "?") {
        return sign.front();
    }
    return sign == "÷" ? '/' : 0;
}

}  // namespace

bool RoadScan::Seen(const void* piece) {
    if (std::find(seen_.begin(), seen_.end(), piece) != seen_.end()) {
        return true;
    }
    seen_.push_back(piece);
    return false;
}

bool RoadScan::Classify(const engine::Collider& collider, RoadThing& thing) {
    engine::GameObject& object = collider.gameObject();
    using Kind = RoadThing::Kind;
    if (const auto* door = object.GetComponentInParent<game::DoorCtrl>()) {
        if (Seen(door)) {
            return false;
        }
        if (door->ObsHp() > 0) {
            thing.kind = Kind::Wall;
            thing.hp = door->ObsHp();
            return true;
        }
        thing.kind = Kind::Gate;
        thing.op = GateOp(door->curType);
        thing.num = door->curNum;
        return thing.op != 0 && door->curNum != -1;
    }
    if (const auto* door = object.GetComponentInParent<game::DoorTool>()) {
        thing.kind = Kind::Gate;
        thing.op = GateOp(door->curType);
        thing.num = door->curNum;
        return !Seen(door) && thing.op != 0 && door->curNum != -1;
    }
    if (object.tag() == "Weapon") {
        thing.kind = Kind::Weapon;
        return !Seen(&object);
    }
    if (const auto* wall = object.GetComponentInParent<game::ObsTool>()) {
        thing.kind = Kind::Wall;
        thing.hp = wall->ObsHp();
        thing.holdsWeapon = static_cast<bool>(wall->wpPos);
        return !Seen(wall) && wall->ObsHp() > 0;
    }
    if (const auto* gear = object.GetComponentInParent<game::GearTool>()) {
        thing.kind = Kind::Saw;
        thing.xSpeed = gear->isMove ? static_cast<float>(gear->direction) * gear->speed : 0.f;
        thing.xBoundMin = gear->leftBound;
        thing.xBoundMax = gear->rightBound;
        return !Seen(gear);
    }
    if (const auto* figure = object.GetComponentInParent<game::EnemyTool>()) {
        thing.kind = Kind::Figure;
        thing.hp = figure->Hp();
        return !Seen(figure) && figure->Hp() > 0;
    }
    if (object.tag() == "Enemy") {
        const auto* unit = object.GetComponentInParent<game::CharacterState>();
        thing.kind = Kind::Enemy;
        thing.hp = unit ? unit->characterData.CurHp() : 1;
        return unit && !unit->isDie() && !Seen(unit);
    }
    if (const auto* pickup = object.GetComponentInParent<game::QueTool>()) {
        thing.kind = Kind::Pickup;
        return !Seen(pickup);
    }
    if (object.tag() == "Money" || object.tag() == "Coin") {
        thing.kind = Kind::Coin;
        return !Seen(&object);
    }
    return false;
}

void RoadScan::Scan(engine::PhysicsSystem& physics, float squadZ, float depth,
                    std::vector<RoadThing>& out) {
    out.clear();
    seen_.clear();
    const glm::vec3 centre(0.f, kScanHeight * 0.5f, squadZ + depth * 0.5f);
    const glm::vec3 half(kHalfRoadWidth, kScanHeight, depth * 0.5f);
    // Bullets and the squad's own probes are not road pieces.
    const engine::LayerMask skipped = engine::Layers::GetMask({"Bullet", "EnemyBullet", "Player"});
    physics.OverlapBox(centre, half, glm::quat(1.f, 0.f, 0.f, 0.f), ~skipped, hits_);
    for (const engine::Collider* collider : hits_) {
        RoadThing thing;
        if (!Classify(*collider, thing)) {
            continue;
        }
        const engine::Aabb box = collider->bounds();
        if (box.max.z < squadZ) {
            continue;
        }
        thing.z = box.min.z - squadZ;
        thing.xMin = box.min.x;
        thing.xMax = box.max.x;
        out.push_back(thing);
    }
    std::sort(out.begin(), out.end(),
              [](const RoadThing& a, const RoadThing& b) { return a.z < b.z; });
}

}  // namespace app::bot
