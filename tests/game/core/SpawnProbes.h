#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/SourceTree.h"

#include <fmt/format.h>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Resources.h"
#include "game/core/SpawnInit.h"

namespace game::test {

// Every initialiser call of the probes below, as text with the copy's position at that moment.
inline std::vector<std::string>& InitCalls() {
    // A static inside an inline function is one object for the whole program, so all source files
    // that include this header share the list.
    static std::vector<std::string> calls;
    return calls;
}

// The g format drops trailing zeros: (1, 2.5, 0) becomes "(1,2.5,0)". Expected texts have to be
// written that way.
inline std::string Text(const glm::vec3& v) {
    return fmt::format("({:g},{:g},{:g})", v.x, v.y, v.z);
}

// Doubled braces print one literal brace. Values appear in the order of the arguments without
// names, so changing that order changes each expected text that contains these parameters.
inline std::string Text(const SkillParamData& p) {
    return fmt::format("{{{},{},{},{},{:g},{:g},{},{},{},{}}}", p.hitTimes, p.count, p.isBomb,
                       p.explosiveDmg, p.explosiveRadius, p.size, p.ricochetNum, p.knockbackNum,
                       p.isPlayer, p.splitNum);
}

// A component with no initialiser; counts its enables and notes where it was last enabled.
class ProbePlain : public engine::Component {
public:
    // Reads the position during the call itself, which shows whether a copy was placed before or
    // after it was enabled.
    void OnEnable() override {
        ++enables;
        enabledAt = transform().position();
    }
    int enables = 0;
    glm::vec3 enabledAt{0.f};
};

class Probe : public engine::Component {
protected:
    // Reads the position while the initialiser is running, so a line such as "Bomb at (1,0,2):
    // Init(5,3)" also proves that the object had been moved before Init was called.
    void Record(const std::string& call) const {
        InitCalls().push_back(gameObject().name() + " at " + Text(transform().position()) + ": " +
                              call);
    }
};

class ProbeBullet : public Probe, public IBulletInit {
public:
    void InitDir(float speed, const glm::vec3& dir, float dis, int damage, std::string_view tag,
                 const SkillParamData& skillParamData) override {
        Record(fmt::format("InitDir({:g},{},{:g},{},{},{})", speed, Text(dir), dis, damage, tag,
                           Text(skillParamData)));
    }
};

class ProbeTraceBullet : public Probe, public ITraceBulletInit {
public:
    void Init(float speed, const glm::vec3& endPoint, float dis, int damage, std::string_view tag,
              const SkillParamData& skillParamData, engine::GameObject* father) override {
        // A pointer value would differ between runs, so just the presence of the father is
        // recorded.
        Record(fmt::format("Init({:g},{},{:g},{},{},{},{})", speed, Text(endPoint), dis, damage,
                           tag, Text(skillParamData), father ? "father" : "none"));
    }
};

class ProbeBossTimeBullet : public Probe, public IBossTimeBulletInit {
public:
    void Init(float maxSpeed, const glm::vec3& dir, float dis, int damage, std::string_view tag,
              const SkillParamData& skillParamData) override {
        Record(fmt::format("Init({:g},{},{:g},{},{},{})", maxSpeed, Text(dir), dis, damage, tag,
                           Text(skillParamData)));
    }
};

class ProbeBomb : public Probe, public IBombInit {
public:
    void Init(float damage, float radius) override {
        Record(fmt::format("Init({:g},{:g})", damage, radius));
    }
};

class ProbeDashTitan : public Probe, public IDashTitanInit {
public:
    void Init(float damage, float size, float speed, float dur) override {
        Record(fmt::format("Init({:g},{:g},{:g},{:g})", damage, size, speed, dur));
    }
};

class ProbeThrowBall : public Probe, public IThrowBallInit {
public:
    void Init(float damage, float size) override {
        Record(fmt::format("Init({:g},{:g})", damage, size));
    }
};

// These names are the component types that fixture prefabs must use. Each FixtureContent calls
// this again.
inline void RegisterProbes() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<ProbePlain>("ProbePlain");
    registry.Register<ProbeBullet>("ProbeBullet");
    registry.Register<ProbeTraceBullet>("ProbeTraceBullet");
    registry.Register<ProbeBossTimeBullet>("ProbeBossTimeBullet");
    registry.Register<ProbeBomb>("ProbeBomb");
    registry.Register<ProbeDashTitan>("ProbeDashTitan");
    registry.Register<ProbeThrowBall>("ProbeThrowBall");
}

// Points resources at a fixture content folder beside this file ("content", "uninitialised")
// for its lifetime, with the probes registered.
class FixtureContent {
public:
    // The old root is saved in the initialiser list, before the body replaces it. The probes are
    // registered before the switch, so a prefab loaded from the fixture folder can find its
    // components.
    explicit FixtureContent(std::string_view folder) : previous_(engine::Resources::contentRoot()) {
        RegisterProbes();
        engine::Resources::SetContentRoot(engine::SourceTree() / "tests/game/core/fixtures" /
                                          folder);
    }
    ~FixtureContent() { engine::Resources::SetContentRoot(previous_); }
    // A copy would restore the old root when it is destroyed, while the original is still in use.
    FixtureContent(const FixtureContent&) = delete;
    FixtureContent& operator=(const FixtureContent&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace game::test
