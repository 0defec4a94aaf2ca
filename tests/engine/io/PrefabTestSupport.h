/*
 * Shared ground for the prefab tests: small component types that cover many kinds of field a
 * template can set, their registration, a log capture and the PrefabTest fixture. SetUp registers
 * the types and points Resources at the fixture content; a test then loads or parses a template,
 * instantiates it and reads the public members or getters. The registry and the content root are
 * global, so they outlast a single test, while the runtime belongs to one fixture object.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/SourceTree.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <glm/vec3.hpp>

#include "engine/core/Runtime.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "engine/physics/Layers.h"

namespace engine::test {

// The gap matters: Ranged is the second name but has the value 3, so mixing up position and value
// would show.
enum class TestKind { Melee = 0, Ranged = 3 };
// Has no EnumNames, so its field is read as an integer and a name is refused.
enum TestPlainEnum { kPlainZero, kPlainOne };

}  // namespace engine::test

// A specialization has to be declared in a namespace that encloses the engine template, which
// engine::test does not, so the namespace is closed around it.
template <>
struct engine::EnumNames<engine::test::TestKind> {
    static constexpr std::pair<std::string_view, engine::test::TestKind> values[] = {
        {"Melee", engine::test::TestKind::Melee}, {"Ranged", engine::test::TestKind::Ranged}};
};

namespace engine::test {

struct TestRgba {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 0.f;
};

class TestTarget : public Component {
public:
    int hp = 0;
};

class TestBoss : public TestTarget {
public:
    float rage = 0.f;
};

// The pure virtual function makes it impossible to create; it is registered so that a template can
// name it and be refused.
class TestAbstract : public Component {
public:
    virtual void Roar() = 0;
};

// Every kind of serialized field, and what Awake saw of them.
class TestGun : public Component {
public:
    float speed = 1.f;
    int ammo = 0;
    bool automatic = false;
    double weight = 0.0;
    std::string label;
    TestKind kind = TestKind::Melee;
    TestPlainEnum plain = kPlainZero;
    glm::vec2 size{0.f};
    glm::vec3 offset{0.f};
    glm::vec4 extents{0.f};
    glm::quat aim{1.f, 0.f, 0.f, 0.f};
    TestRgba tint;
    Ref<GameObject> muzzle;
    Ref<TestGun> self;
    Ref<TestTarget> target;
    Ref<Transform> pivot;
    std::vector<int> pattern;
    std::vector<bool> flags;
    std::vector<Ref<GameObject>> points;
    // Plain pointers to loaded assets: TestGun does not own or delete them.
    const Prefab* bulletTemplate = nullptr;
    const TextAsset* notes = nullptr;

    // The initial values tell "Awake has not run" from a real reading: awakeSpeed starts at 0
    // while speed starts at 1.
    bool awakeSawMuzzle = false;
    bool awakeSawTarget = false;
    float awakeSpeed = 0.f;
    int awakeTargetHp = -1;

    void Awake() override {
        awakeSawMuzzle = muzzle != nullptr;
        awakeSawTarget = target != nullptr;
        awakeSpeed = speed;
        // -1 stands for no target, since 0 is the hp a TestTarget starts with.
        awakeTargetHp = target ? target->hp : -1;
    }
};

// State kept private behind setters, the way UI widgets keep theirs.
class TestPanel : public Component {
public:
    void SetAlpha(float alpha) { alpha_ = alpha < 0.f ? 0.f : alpha; }
    void SetTitle(std::string_view title) { title_ = title; }
    void SetTint(const TestRgba& tint) { tint_ = tint; }
    void SetFocus(TestTarget* focus) { focus_ = focus; }

    float alpha() const { return alpha_; }
    const std::string& title() const { return title_; }
    const TestRgba& tint() const { return tint_; }
    const TestTarget* focus() const { return focus_; }

private:
    float alpha_ = 1.f;
    std::string title_;
    TestRgba tint_;
    TestTarget* focus_ = nullptr;
};

// A value limited by another field, which must be applied first.
class TestRange : public Component {
public:
    void SetLimit(int limit) { limit_ = limit; }
    // Uses the limit at the time of the call. With the initial limit of 1, setting 5 first stores
    // 1; after SetLimit(10) it stores 5.
    void SetAmount(int amount) { amount_ = amount < limit_ ? amount : limit_; }
    int amount() const { return amount_; }

private:
    int limit_ = 1;
    int amount_ = 0;
};

// Names the test layer and registers the test components (once per process).
inline void RegisterTestComponents() {
    // Comes before the early return, so each call sets the name again.
    Layers::SetName(9, "TestWeapons");
    ComponentRegistry& registry = ComponentRegistry::Global();
    // TestGun is registered last, so finding it means the others are there too.
    if (registry.Find("TestGun")) {
        return;
    }
    registry.Register<TestTarget>("TestTarget").Field("hp", &TestTarget::hp);
    // hp comes from TestTarget through Inherit; just the added field is listed.
    registry.Register<TestBoss>("TestBoss").Inherit<TestTarget>().Field("rage", &TestBoss::rage);
    registry.Register<TestAbstract>("TestAbstract");
    registry.Register<TestRange>("TestRange")
        .Property("limit", &TestRange::SetLimit)
        .Property("amount", &TestRange::SetAmount);
    registry.Register<TestPanel>("TestPanel")
        .Property("alpha", &TestPanel::SetAlpha)
        .Property("title", &TestPanel::SetTitle)
        .Property("tint", &TestPanel::SetTint)
        .Property("focus", &TestPanel::SetFocus);
    registry.Register<TestGun>("TestGun")
        .Field("speed", &TestGun::speed)
        .Field("ammo", &TestGun::ammo)
        .Field("automatic", &TestGun::automatic)
        .Field("weight", &TestGun::weight)
        .Field("label", &TestGun::label)
        .Field("kind", &TestGun::kind)
        .Field("plain", &TestGun::plain)
        .Field("size", &TestGun::size)
        .Field("offset", &TestGun::offset)
        .Field("extents", &TestGun::extents)
        .Field("aim", &TestGun::aim)
        .Field("tint", &TestGun::tint)
        .Field("muzzle", &TestGun::muzzle)
        .Field("self", &TestGun::self)
        .Field("target", &TestGun::target)
        .Field("pivot", &TestGun::pivot)
        .Field("pattern", &TestGun::pattern)
        .Field("flags", &TestGun::flags)
        .Field("points", &TestGun::points)
        .Field("bulletTemplate", &TestGun::bulletTemplate)
        .Field("notes", &TestGun::notes);
}

inline std::filesystem::path FixtureContent() {
    return engine::SourceTree() / "tests/engine/io/fixtures/content";
}

// Collects what is logged while it lives, at every level.
class LogCapture {
public:
    // Keeps the last 64 messages. previous_ is taken before the body swaps the default logger, so
    // the destructor can put it back.
    LogCapture()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)),
          previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        // A new logger drops messages below info, so the level is lowered to trace.
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const { return sink_->last_formatted(); }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

// A runtime with the fixture content and the test components.
class PrefabTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents();
        Resources::SetContentRoot(FixtureContent());
    }
    // Drops what was loaded, so a test that switched the content root leaves no assets behind for
    // the next. runtime is destroyed after this, as a member of the fixture.
    void TearDown() override { Resources::UnloadAll(); }

    Runtime runtime;
};

}  // namespace engine::test
