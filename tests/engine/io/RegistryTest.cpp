/*
 * Feeds small JSON templates through Prefab::FromJson and checks what the instantiated components
 * hold, then exercises ComponentRegistry on its own. The RegistryTest cases go from JSON text to
 * template to live object and read the fields back, so they cover decoding, inheritance, setters,
 * references and the order in which values apply. The ComponentRegistryTest cases each build a
 * local registry, register small local types in it, and count log lines to see which registrations
 * were turned down.
 */
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "PrefabTestSupport.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Prefab.h"

namespace engine::test {
namespace registry_test {

class RegistryTest : public PrefabTest {
protected:
    // The TestGun of a one-object template with these fields.
    const TestGun& GunWith(const std::string& fields) {
        std::string error;
        // The text is pasted after the "type" member and its comma, so fields must hold at least
        // one complete JSON member and no trailing comma. For "kind": 3 the entry becomes {"type":
        // "TestGun", "kind": 3}.
        prefab_ = Prefab::FromJson(
            nlohmann::json::parse(R"({"components": [{"type": "TestGun", )" + fields + "}]}"),
            "Inline", &error);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do
        // not compile in a function that returns one.
        EXPECT_NE(prefab_, nullptr) << error;
        return *Instantiate(*prefab_).GetComponent<TestGun>();
    }

    // Held by the fixture so that the latest template outlives GunWith while the caller still
    // reads the gun; the next call replaces it.
    std::unique_ptr<Prefab> prefab_;
};

TEST_F(RegistryTest, DecodesEachFieldForm) {
    // Enum fields are given by number in the JSON, here 3 for Ranged.
    EXPECT_EQ(GunWith(R"("kind": 3)").kind, TestKind::Ranged);
    EXPECT_EQ(GunWith(R"("plain": 1)").plain, kPlainOne);
    EXPECT_EQ(GunWith(R"("ammo": -7)").ammo, -7);
    // A whole number must be accepted for a float field, not only one written as 2.0.
    EXPECT_FLOAT_EQ(GunWith(R"("speed": 2)").speed, 2.f);
    EXPECT_DOUBLE_EQ(GunWith(R"("weight": 0.1)").weight, 0.1);
    EXPECT_EQ(GunWith(R"("size": [1, 2])").size, glm::vec2(1, 2));
    EXPECT_EQ(GunWith(R"("extents": [1, 2, 3, 4])").extents, glm::vec4(1, 2, 3, 4));
    // The extra parentheses around the vector keep the preprocessor from splitting the macro
    // argument at the commas inside the braces.
    EXPECT_EQ(GunWith(R"("flags": [true, false, true])").flags,
              (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(GunWith(R"("pattern": [])").pattern.empty());
    EXPECT_EQ(GunWith(R"("muzzle": null)").muzzle, nullptr);
    EXPECT_EQ(GunWith(R"("bulletTemplate": null)").bulletTemplate, nullptr);

    // "." names the object that carries the component, so the reference must resolve to the gun's
    // own transform.
    const TestGun& pivot = GunWith(R"("pivot": ".")");
    EXPECT_EQ(pivot.pivot, &pivot.transform());
}

TEST_F(RegistryTest, DecodesColoursFromHexOrNumbers) {
    const TestRgba hex = GunWith(R"("tint": "#336699")").tint;
    // Each pair of hex digits is one channel divided by 255: 0x33 is 51, and 51 / 255 gives 0.2.
    // With no alpha digits, alpha has to come out as 1.
    EXPECT_FLOAT_EQ(hex.r, 0x33 / 255.f);
    EXPECT_FLOAT_EQ(hex.g, 0x66 / 255.f);
    EXPECT_FLOAT_EQ(hex.b, 0x99 / 255.f);
    EXPECT_FLOAT_EQ(hex.a, 1.f);
    const TestRgba numbers = GunWith(R"("tint": [0.25, 0.5, 0.75])").tint;
    EXPECT_FLOAT_EQ(numbers.b, 0.75f);
    EXPECT_FLOAT_EQ(numbers.a, 1.f);
    EXPECT_FLOAT_EQ(GunWith(R"("tint": [0, 0, 0, 0.5])").tint.a, 0.5f);
}

TEST_F(RegistryTest, DecodesRotationsFromEulerDegreesOrQuaternions) {
    const glm::quat euler = GunWith(R"("aim": [0, 90, 0])").aim;
    const glm::quat expected = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    // q and -q describe the same rotation, so the absolute dot product is compared with 1 instead
    // of the components with each other.
    EXPECT_NEAR(glm::abs(glm::dot(euler, expected)), 1.f, 1e-5f);
    // [x, y, z, w], normalised.
    const glm::quat raw = GunWith(R"("aim": [0, 2, 0, 2])").aim;
    // The input has length sqrt(8), about 2.83. Normalised it is (0, 0.707, 0, 0.707), a quarter
    // turn about y; left as it is, the dot product would be about 2.83 instead of 1.
    EXPECT_NEAR(glm::abs(glm::dot(raw, glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)))),
                1.f, 1e-5f);
}

TEST_F(RegistryTest, InheritedFieldsApplyToTheDerivedType) {
    std::string error;
    const auto prefab = Prefab::FromJson(
        nlohmann::json::parse(R"({"components": [{"type": "TestBoss", "hp": 5, "rage": 2}]})"),
        "Inline", &error);
    ASSERT_NE(prefab, nullptr) << error;
    const TestBoss* boss = Instantiate(*prefab).GetComponent<TestBoss>();
    EXPECT_EQ(boss->hp, 5);
    EXPECT_FLOAT_EQ(boss->rage, 2.f);
}

TEST_F(RegistryTest, PropertiesPassTheirValuesToSetters) {
    std::string error;
    // "focus" names a child described in the same template, so the reference can only be set once
    // that child and its TestTarget exist.
    const auto prefab = Prefab::FromJson(nlohmann::json::parse(R"({
        "components": [{"type": "TestPanel", "alpha": -2, "title": "Shop", "tint": "#FF0000",
                        "focus": "Badge"}],
        "children": [{"name": "Badge", "components": [{"type": "TestTarget", "hp": 3}]}]})"),
                                         "Inline", &error);
    ASSERT_NE(prefab, nullptr) << error;
    GameObject& root = Instantiate(*prefab);
    const TestPanel* panel = root.GetComponent<TestPanel>();
    EXPECT_FLOAT_EQ(panel->alpha(), 0.f);  // through the setter's own clamp
    EXPECT_EQ(panel->title(), "Shop");
    EXPECT_FLOAT_EQ(panel->tint().r, 1.f);
    EXPECT_EQ(panel->focus(), root.Find("Badge")->GetComponent<TestTarget>());

    // "." does find an object, the root, but it carries only a TestPanel. The mismatch must be
    // reported by FromJson itself, before anything is instantiated, with the JSON path of the
    // offending field.
    const auto bad = Prefab::FromJson(
        nlohmann::json::parse(R"({"components": [{"type": "TestPanel", "focus": "."}]})"), "Inline",
        &error);
    EXPECT_EQ(bad, nullptr);
    EXPECT_EQ(error, "/components/0/focus: object \".\" has no engine::test::TestTarget component");
}

TEST_F(RegistryTest, ValuesApplyInRegistrationOrderNotFileOrder) {
    std::string error;
    // nlohmann::json keeps object keys sorted, so walking the parsed entry would also meet amount
    // before limit. The expected 5 therefore has to come from the order in which the fields were
    // registered.
    const auto prefab = Prefab::FromJson(
        nlohmann::json::parse(
            R"({"components": [{"type": "TestRange", "amount": 5, "limit": 10}]})"),
        "Inline", &error);
    ASSERT_NE(prefab, nullptr) << error;
    EXPECT_EQ(Instantiate(*prefab).GetComponent<TestRange>()->amount(), 5);
}

TEST_F(RegistryTest, LaterValuesOfTheSameFieldWin) {
    std::string error;
    // The base template supplies the component and the override for ".", its root, is applied on
    // top, so 8 has to be the value that remains.
    const auto prefab = Prefab::FromJson(nlohmann::json::parse(R"({"template": "Test/Bullet",
        "overrides": {".": {"components": {"TestTarget": {"hp": 8}}}}})"),
                                         "Inline", &error);
    ASSERT_NE(prefab, nullptr) << error;
    EXPECT_EQ(Instantiate(*prefab).GetComponent<TestTarget>()->hp, 8);
}

class TypeA : public Component {
public:
    int a = 0;
    int b = 0;
};
class TypeB : public Component {};
// Adds no members of its own, so its a and b are those of TypeA.
class TypeC : public TypeA {};

TEST(ComponentRegistryTest, RefusesTakenNamesAndTypesAndExtendsTheSamePair) {
    LogCapture log;
    ComponentRegistry registry;
    registry.Register<TypeA>("A").Field("a", &TypeA::a);
    registry.Register<TypeB>("A");                        // name taken: ignored
    registry.Register<TypeA>("Other");                    // type taken: ignored
    registry.Register<TypeA>("A").Field("b", &TypeA::b);  // same pair: extended
    registry.Register<TypeC>("");                         // no name
    // One line each for the taken name, the taken type and the empty name; extending the existing
    // pair logs nothing.
    EXPECT_EQ(log.Lines().size(), 3u);

    EXPECT_EQ(registry.size(), 1u);
    const ComponentType* a = registry.Find("A");
    ASSERT_NE(a, nullptr);
    // Lookup by name and lookup by C++ type must lead to the same entry, and a refused
    // registration must leave no trace in either.
    EXPECT_EQ(registry.Find(typeid(TypeA)), a);
    EXPECT_EQ(registry.Find(typeid(TypeB)), nullptr);
    EXPECT_EQ(registry.Find("Other"), nullptr);
    EXPECT_NE(a->FindField("a"), nullptr);
    EXPECT_NE(a->FindField("b"), nullptr);
    EXPECT_EQ(a->fields().size(), 2u);
}

TEST(ComponentRegistryTest, RefusesFieldNamesOfTheComponentEntry) {
    LogCapture log;
    ComponentRegistry registry;
    // These names are keys of the component entry itself, so a field using one could not be told
    // apart from it. The chain goes on after the first refusal, and the type stays registered
    // without fields.
    registry.Register<TypeA>("A").Field("type", &TypeA::a).Field("enabled", &TypeA::b);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(registry.Find("A")->fields().empty());
}

TEST(ComponentRegistryTest, InheritingFromAnUnregisteredBaseIsLoggedAndKeepsOwnFields) {
    LogCapture log;
    ComponentRegistry registry;
    // &TypeC::a has the type int TypeA::*, as the member is declared in the base, so Field must
    // accept member pointers of a base class. The failed Inherit must not break the chain.
    registry.Register<TypeC>("C").Inherit<TypeA>().Field("a", &TypeC::a);
    EXPECT_EQ(log.Lines().size(), 1u);
    ASSERT_NE(registry.Find("C"), nullptr);
    EXPECT_EQ(registry.Find("C")->fields().size(), 1u);
}

TEST(ComponentRegistryTest, CreatesTheRegisteredTypeWithItsFrameCallbacks) {
    class Ticker : public Component {
    public:
        void LateUpdate() override {}
    };
    ComponentRegistry registry;
    registry.Register<Ticker>("Ticker");
    const ComponentType* type = registry.Find("Ticker");
    ASSERT_TRUE(type && type->creatable());
    EXPECT_NE(dynamic_cast<Ticker*>(type->Create().get()), nullptr);
    // Only LateUpdate is overridden, so the mask must hold that one flag and nothing for callbacks
    // left at their defaults.
    EXPECT_EQ(type->callbacks(), kCallsLateUpdate);
}

}  // namespace registry_test
}  // namespace engine::test
