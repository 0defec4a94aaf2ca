/*
 * Turns the colliders in a box ahead of the squad into a list of road things, nearest first. Scan
 * gathers the colliders, Classify climbs from each one to the road piece that owns it and fills in
 * kind and figures, and Scan then adds the position from the collider's bounds. A piece with
 * several colliders is reported once per scan, which is why the list behind Seen is cleared at the
 * start of each one. The type table of PiecesOf is kept from scan to scan.
 */
#include "app/bot/RoadScan.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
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

// Each road-piece type and its bit in PiecesOf.
template <class T>
constexpr unsigned kPieceBit = 0;
// Each type needs a bit of its own because PiecesOf ORs them together. A type left with the
// general 0 would never be found by the walk in InParent.
template <>
constexpr unsigned kPieceBit<game::DoorCtrl> = 1u << 0;
template <>
constexpr unsigned kPieceBit<game::DoorTool> = 1u << 1;
template <>
constexpr unsigned kPieceBit<game::ObsTool> = 1u << 2;
template <>
constexpr unsigned kPieceBit<game::GearTool> = 1u << 3;
template <>
constexpr unsigned kPieceBit<game::EnemyTool> = 1u << 4;
template <>
constexpr unsigned kPieceBit<game::CharacterState> = 1u << 5;
template <>
constexpr unsigned kPieceBit<game::QueTool> = 1u << 6;

// The cast also succeeds for a subclass of T, so a subclass carries the bit of its base.
template <class T>
unsigned BitIfA(const engine::Component& component) {
    return dynamic_cast<const T*>(&component) ? kPieceBit<T> : 0u;
}

char GateOp(std::string_view sign) {
    if (sign == "+" || sign == "-" || sign == "X" || sign == "?") {
        return sign.front();
    }
    // The division sign takes more than one byte in UTF-8, so it is compared as a whole string and
    // turned into one char. Any other text, the empty one included, gives 0, and Classify drops
    // such a gate.
    return sign == "÷" ? '/' : 0;
}

}  // namespace

// Asking also records: the first call for a piece returns false and the next one true, so call it
// once per collider.
bool RoadScan::Seen(const void* piece) {
    if (std::find(seen_.begin(), seen_.end(), piece) != seen_.end()) {
        return true;
    }
    seen_.push_back(piece);
    return false;
}

unsigned RoadScan::PiecesOf(const engine::Component& component) {
    // Through a reference, typeid gives the dynamic type, so a subclass gets an entry of its own.
    const std::type_info* const type = &typeid(component);
    if (const auto known = pieceTypes_.find(type); known != pieceTypes_.end()) {
        return known->second;
    }
    const unsigned pieces = BitIfA<game::DoorCtrl>(component) | BitIfA<game::DoorTool>(component) |
                            BitIfA<game::ObsTool>(component) | BitIfA<game::GearTool>(component) |
                            BitIfA<game::EnemyTool>(component) |
                            BitIfA<game::CharacterState>(component) |
                            BitIfA<game::QueTool>(component);
    pieceTypes_.emplace(type, pieces);
    return pieces;
}

template <class T>
const T* RoadScan::InParent(const engine::GameObject& object) {
    if constexpr (std::is_final_v<T>) {
        return object.GetComponentInParent<T>();  // told by the type's key, without a cast
    } else {
        // The walk starts at the object itself and goes up to the root, so the nearest match wins.
        for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
            const engine::GameObject& here = t->gameObject();
            for (const auto& component : here.components()) {
                if (PiecesOf(*component) & kPieceBit<T>) {
                    // GetComponent skips a T being destroyed, and then the search goes on above.
                    if (const T* found = here.GetComponent<T>()) {
                        return found;
                    }
                    // GetComponent has answered for this whole object, so its other components
                    // need no look.
                    break;
                }
            }
        }
        return nullptr;
    }
}

// The first check that matches decides, even when it then returns false. On true the kind and its
// figures are set, while z, xMin and xMax are left to Scan; on false the thing may be half filled
// and must be dropped.
bool RoadScan::Classify(const engine::Collider& collider, RoadThing& thing) {
    engine::GameObject& object = collider.gameObject();
    using Kind = RoadThing::Kind;
    if (const auto* door = InParent<game::DoorCtrl>(object)) {
        if (Seen(door)) {
            return false;
        }
        // A door with obstacle hit points left counts as a wall. Once they are gone, a later scan
        // reports the same door as a gate.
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
    if (const auto* door = InParent<game::DoorTool>(object)) {
        thing.kind = Kind::Gate;
        thing.op = GateOp(door->curType);
        thing.num = door->curNum;
        return !Seen(door) && thing.op != 0 && door->curNum != -1;
    }
    // The tag is read from the collider's own object only. Testing it before ObsTool makes a
    // weapon that hangs below a wall count as a weapon.
    if (object.tag() == "Weapon") {
        thing.kind = Kind::Weapon;
        return !Seen(&object);
    }
    if (const auto* wall = InParent<game::ObsTool>(object)) {
        thing.kind = Kind::Wall;
        thing.hp = wall->ObsHp();
        thing.holdsWeapon = static_cast<bool>(wall->wpPos);
        return !Seen(wall) && wall->ObsHp() > 0;
    }
    if (const auto* gear = InParent<game::GearTool>(object)) {
        thing.kind = Kind::Saw;
        // The sign gives the side: direction -1 at speed 2 makes -2. A saw that does not move gets
        // 0 whatever its speed.
        thing.xSpeed = gear->isMove ? static_cast<float>(gear->direction) * gear->speed : 0.f;
        thing.xBoundMin = gear->leftBound;
        thing.xBoundMax = gear->rightBound;
        return !Seen(gear);
    }
    if (const auto* figure = InParent<game::EnemyTool>(object)) {
        thing.kind = Kind::Figure;
        thing.hp = figure->Hp();
        return !Seen(figure) && figure->Hp() > 0;
    }
    if (object.tag() == "Enemy") {
        const auto* unit = InParent<game::CharacterState>(object);
        thing.kind = Kind::Enemy;
        thing.hp = unit ? unit->characterData.CurHp() : 1;
        // The null test has to come first, and with Seen last a dying unit is not recorded.
        return unit && !unit->isDie() && !Seen(unit);
    }
    if (const auto* pickup = InParent<game::QueTool>(object)) {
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
    // With squadZ 10 and depth 40 the centre is at z 30 and the half depth is 20, so the box
    // reaches from 10 to 50.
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
        // This is the near face, so it is negative while the squad is passing the thing: a box
        // from 8 to 11 with squadZ 10 is kept, with z -2.
        thing.z = box.min.z - squadZ;
        thing.xMin = box.min.x;
        thing.xMax = box.max.x;
        out.push_back(thing);
    }
    std::sort(out.begin(), out.end(),
              [](const RoadThing& a, const RoadThing& b) { return a.z < b.z; });
}

}  // namespace app::bot
