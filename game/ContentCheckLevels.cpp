/*
 * Walks a placed level layout and logs the rules it breaks, without changing the layout or
 * returning a verdict. CheckLevelLayout builds a LayoutCheck, whose constructor gathers the whole
 * object tree into one list; Run then looks up the two finale groups and hands them to the checks
 * that need them, while the others scan the list. A fault doesn't end the run, so one pass can
 * report many. IsLevelLayout stands apart and tells callers which resource paths the rules are
 * meant for.
 */
#include "game/ContentCheckLevels.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/track/DoorTool.h"
#include "game/track/MoneyEndTool.h"
#include "game/track/ObsTool.h"
#include "game/track/RoadChallenge.h"
#include "game/track/WeaponTool.h"

namespace game {

namespace {

using engine::GameObject;

constexpr std::string_view kLayoutPrefix = "LevelRoad/";
// Starts with kLayoutPrefix as well, so IsLevelLayout has to rule it out by an exact comparison.
constexpr std::string_view kEndlessLayout = "LevelRoad/LevelRoadInfinity";

// A tag missing from this list is reported on every object that carries it. The size is spelled
// out: set too high, it leaves empty entries at the end, and an empty tag would then count as
// known.
constexpr std::array<std::string_view, 14> kKnownTags{
    "Untagged", "Player", "Soldier",  "Enemy",   "Obstacle", "Bullet",      "Coin",
    "Weapon",   "Money",  "BossTime", "ObsTime", "StopAnim", "BossTimeEnd", "Road"};

// Held as text, not as single characters, because "÷" takes more than one byte in UTF-8.
constexpr std::array<std::string_view, 5> kGateSigns{"+", "-", "X", "÷", "?"};

// Visits the object itself first, then each child's subtree in order. The callable is passed down
// by reference, so state it holds is shared by the whole walk.
template <class F>
void ForEachObject(const GameObject& object, F&& f) {
    f(object);
    for (const engine::Transform* child : object.transform().children()) {
        ForEachObject(child->gameObject(), f);
    }
}

// The walk up starts at the object itself, so an object counts as inside itself: a volume tag
// placed directly on the group passes.
bool IsInside(const GameObject& object, const GameObject& ancestor) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
        if (&t->gameObject() == &ancestor) {
            return true;
        }
    }
    return false;
}

// One collider that is both enabled and a trigger is enough; others on the same object may be
// solid or disabled.
bool HasEnabledTrigger(const GameObject& object) {
    std::vector<engine::Collider*> colliders;
    object.GetComponents(colliders);
    return std::any_of(colliders.begin(), colliders.end(), [](const engine::Collider* collider) {
        return collider->enabled() && collider->isTrigger;
    });
}

// The partner an object's gate, wall or weapon pickup links to; `links` tells
// whether it has any of the three.
const GameObject* LinkOf(const GameObject& object, bool& links) {
    links = true;
    // The first component found decides, in the order gate, wall, weapon, even if its link is
    // empty. A null result with links true therefore means an unlinked piece, and with links false
    // an object that cannot link.
    if (const auto* door = object.GetComponent<DoorTool>()) {
        return door->nearObj.Get();
    }
    if (const auto* wall = object.GetComponent<ObsTool>()) {
        return wall->nearObj.Get();
    }
    if (const auto* weapon = object.GetComponent<WeaponTool>()) {
        return weapon->nearObj.Get();
    }
    links = false;
    return nullptr;
}

// The gate's operation as its start sets it from the template values.
std::string_view GateSign(const DoorTool& door) {
    static constexpr std::array<std::string_view, 4> kCustom{"+", "-", "X", "÷"};
    // A customType of 0 to 3 overrides the text, so 2 gives "X"; other values, such as -1 or 4,
    // fall back to curType. In that case the view refers to the door's own text and must not
    // outlive it.
    return door.customType >= 0 && door.customType < 4
               ? kCustom[static_cast<std::size_t>(door.customType)]
               : std::string_view(door.curType);
}

// Keeps a reference, a view and raw pointers into the tree, none of which it owns. The layout must
// stay alive and its objects unchanged in number between construction and the end of Run.
class LayoutCheck {
public:
    LayoutCheck(const GameObject& layout, std::string_view path) : layout_(layout), path_(path) {
        ForEachObject(layout_, [this](const GameObject& object) { objects_.push_back(&object); });
    }

    void Run() {
        CheckTags();
        // A missing group is logged by Group and comes back as null. CheckVolume accepts that and
        // leaves out its containment test, whereas CheckFinaleRows needs a real group and is
        // skipped.
        const GameObject* bossGroup = Group("BossGroup", "boss-fight ending");
        const GameObject* obsGroup = Group("ObsGroup", "obstacle finale");
        if (bossGroup && !bossGroup->Find("BossMid")) {
            Error("BossGroup has no child \"BossMid\" (where the end boss stands)");
        }
        CheckVolume("BossTime", bossGroup, "BossGroup");
        CheckVolume("ObsTime", obsGroup, "ObsGroup");
        if (obsGroup) {
            CheckFinaleRows(*obsGroup);
        }
        CheckLinks();
        CheckWeapons();
        CheckGates();
    }

private:
    template <class... Args>
    void Error(fmt::format_string<Args...> format, Args&&... args) const {
        // The message is formatted first and passed as an argument, so braces in an object's name
        // are not read as placeholders. CheckContent collects what is logged at this level.
        spdlog::error("{}: {}", path_, fmt::format(format, std::forward<Args>(args)...));
    }

    // The object's path below the layout root, for messages.
    std::string PathOf(const GameObject& object) const {
        if (&object == &layout_) {
            return ".";
        }
        std::string path = object.name();
        // Climbs towards the layout and puts each parent's name in front, stopping before the
        // root: a "3" under "Row" under "ObsGroup" gives "ObsGroup/Row/3".
        for (const engine::Transform* t = object.transform().parent();
             t && &t->gameObject() != &layout_; t = t->parent()) {
            path = t->gameObject().name() + "/" + path;
        }
        return path;
    }

    void CheckTags() const {
        for (const GameObject* object : objects_) {
            if (std::find(kKnownTags.begin(), kKnownTags.end(), object->tag()) ==
                kKnownTags.end()) {
                Error("\"{}\" has the unknown tag \"{}\"", PathOf(*object), object->tag());
            }
        }
    }

    const GameObject* Group(std::string_view name, std::string_view what) const {
        const engine::Transform* group = nullptr;
        // Looks at direct children only and takes the first match, so a group of the right name
        // nested deeper is reported as missing.
        for (const engine::Transform* child : layout_.transform().children()) {
            if (child->gameObject().name() == name) {
                group = child;
                break;
            }
        }
        if (!group) {
            Error("no child \"{}\" (the {})", name, what);
            return nullptr;
        }
        return &group->gameObject();
    }

    void CheckVolume(std::string_view tag, const GameObject* group,
                     std::string_view groupName) const {
        std::vector<const GameObject*> volumes;
        for (const GameObject* object : objects_) {
            if (object->CompareTag(tag)) {
                volumes.push_back(object);
            }
        }
        // A wrong count doesn't stop the check: with two volumes the count is logged once and both
        // are still examined below; with none the loop has nothing to do.
        if (volumes.size() != 1) {
            Error("{} volumes tagged \"{}\", expected exactly one", volumes.size(), tag);
        }
        for (const GameObject* volume : volumes) {
            if (!HasEnabledTrigger(*volume)) {
                Error("\"{}\" tagged \"{}\" has no enabled trigger collider", PathOf(*volume), tag);
            }
            if (group && !IsInside(*volume, *group)) {
                Error("\"{}\" tagged \"{}\" lies outside {}", PathOf(*volume), tag, groupName);
            }
        }
    }

    void CheckFinaleRows(const GameObject& obsGroup) const {
        std::vector<MoneyEndTool*> moneyWalls;
        obsGroup.GetComponentsInChildren(moneyWalls, true);
        if (moneyWalls.empty()) {
            Error("ObsGroup holds no money wall (MoneyEndTool)");
        }
        std::vector<RoadChallenge*> challenges;
        obsGroup.GetComponentsInChildren(challenges, true);
        if (challenges.empty()) {
            Error("ObsGroup holds no obstacle rows (RoadChallenge)");
        }
        for (const RoadChallenge* challenge : challenges) {
            const std::string where = PathOf(challenge->gameObject());
            if (challenge->trans.empty()) {
                Error("obstacle rows \"{}\" have no lanes (trans)", where);
            }
            // An empty list was reported above and passes through here without further messages.
            // Lanes are counted from 0, so an unset second lane is reported as lane 1.
            for (std::size_t i = 0; i < challenge->trans.size(); ++i) {
                if (!challenge->trans[i]) {
                    Error("obstacle rows \"{}\": lane {} is not set", where, i);
                }
            }
            if (!challenge->obs) {
                Error("obstacle rows \"{}\" have no wall template (obs)", where);
            }
        }
    }

    void CheckLinks() const {
        for (const GameObject* object : objects_) {
            bool links = false;
            const GameObject* partner = LinkOf(*object, links);
            // A piece without a partner is valid, so only links that are set get checked.
            if (!links || !partner) {
                continue;
            }
            const bool isGate = object->GetComponent<DoorTool>() != nullptr;
            // A gate may link to a gate, wall or weapon pickup, but a wall or pickup only to a
            // gate. After this error the way back is not looked at, so the link gives one message.
            if (!isGate && !partner->GetComponent<DoorTool>()) {
                Error("\"{}\" links to \"{}\", which is not a gate", PathOf(*object),
                      PathOf(*partner));
                continue;
            }
            bool partnerLinks = false;
            // Follows the partner's own link, which must lead back to this object. If A links to
            // B, B to C and C to nothing, A is told that B links to C, and B that C links to
            // nothing.
            const GameObject* back = LinkOf(*partner, partnerLinks);
            if (!partnerLinks) {
                Error("\"{}\" links to \"{}\", which is no gate, wall or weapon pickup",
                      PathOf(*object), PathOf(*partner));
            } else if (back != object) {
                Error("\"{}\" links to \"{}\", which links {}", PathOf(*object), PathOf(*partner),
                      back ? "to \"" + PathOf(*back) + "\"" : std::string("to nothing"));
            }
        }
    }

    // A weapon pickup is anything tagged "Weapon", carrying a WeaponTool or placed as a wall's
    // pickup; the squad's probe needs all three properties and reads the id from the name.
    void CheckWeapons() const {
        // Filled in a full pass of its own, because a pickup may come before its wall in the list
        // and the naming rule below depends on whether a wall holds it.
        std::vector<const GameObject*> wallPickups;
        for (const GameObject* object : objects_) {
            const auto* wall = object->GetComponent<ObsTool>();
            // Money walls are left out, so neither their weapon number nor their pickup is looked
            // at here.
            if (!wall || wall->isMoney) {
                continue;
            }
            if (wall->curObsRandom > 6) {
                Error("wall \"{}\" holds weapon {}, expected 1..6", PathOf(*object),
                      wall->curObsRandom);
            }
            if (const engine::Transform* pickup = wall->wpPos.Get()) {
                wallPickups.push_back(&pickup->gameObject());
            }
        }
        for (const GameObject* object : objects_) {
            const bool ofWall =
                std::find(wallPickups.begin(), wallPickups.end(), object) != wallPickups.end();
            const bool hasTool = object->GetComponent<WeaponTool>() != nullptr;
            const bool tagged = object->CompareTag("Weapon");
            // Any one of the three marks makes the object a pickup, and it is then held to the
            // rest. An untagged object named "3" with a WeaponTool gets just the tag error.
            if (!tagged && !hasTool && !ofWall) {
                continue;
            }
            if (!hasTool) {
                Error("weapon pickup \"{}\" has no WeaponTool", PathOf(*object));
            }
            if (!tagged) {
                Error("weapon pickup \"{}\" is not tagged \"Weapon\"", PathOf(*object));
            }
            const std::string& name = object->name();
            // The name must be a single digit: "4" passes, "10" and "4 (1)" don't, and "0" passes
            // only for a wall's pickup. The length is tested first, so an empty name is never
            // indexed.
            const bool named =
                name.size() == 1 && name[0] >= (ofWall ? '0' : '1') && name[0] <= '6';
            if (!named) {
                Error("weapon pickup \"{}\" must be named with its weapon id {}", PathOf(*object),
                      ofWall ? "0..6" : "1..6");
            }
        }
    }

    void CheckGates() const {
        for (const GameObject* object : objects_) {
            const auto* door = object->GetComponent<DoorTool>();
            if (!door) {
                continue;
            }
            const std::string where = PathOf(*object);
            const std::string_view sign = GateSign(*door);
            // An unknown operation is reported alone, without judging its operand. A "?" gate
            // needs no operand, while "+" with 0 is reported and "X" with 1 passes.
            if (std::find(kGateSigns.begin(), kGateSigns.end(), sign) == kGateSigns.end()) {
                Error("gate \"{}\" has the unknown operation \"{}\"", where, sign);
            } else if (sign != "?" && door->customNum < 1) {
                Error("gate \"{}\" shows {}{}; the operand must be at least 1", where, sign,
                      door->customNum);
            }
            if (!door->doorcolor || !door->textNum) {
                Error("gate \"{}\" has no panel (doorcolor) or label (textNum)", where);
            }
        }
    }

    const GameObject& layout_;
    std::string_view path_;
    std::vector<const GameObject*> objects_;
};

}  // namespace

bool IsLevelLayout(std::string_view resourcePath) {
    // "LevelRoad/LevelRoad5" qualifies; a path under "UIPanel/" fails on the prefix.
    return resourcePath.starts_with(kLayoutPrefix) && resourcePath != kEndlessLayout;
}

void CheckLevelLayout(const engine::GameObject& layout, std::string_view path) {
    // The checker lives only for this statement, so its stored reference and view cannot outlast
    // the arguments.
    LayoutCheck(layout, path).Run();
}

}  // namespace game
