/*
 * Feeds broken templates to the prefab loader and checks that each is refused with a message that
 * says what is wrong. One table holds inline JSON that goes straight to Prefab::FromJson and is
 * matched against a pointer and a fragment of the reason. A second, shorter table names fixture
 * files that go through Resources::Load, which brings in syntax errors, templates that include a
 * broken one, and cycles. Both suites build on PrefabTest, whose set-up registers the component
 * types that the rows name.
 */
#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PrefabTestSupport.h"
#include "engine/io/Prefab.h"

namespace engine::test {
namespace prefab_error_test {

// A row must hold valid JSON, since it is parsed before the loader sees it. The text in what also
// becomes the test name, so it has to stay unique after punctuation is replaced.
struct BadTemplate {
    const char* what;
    std::string json;
    std::string pointer;  // where the error must point
    const char* reason;   // a fragment of the reason
};

// GoogleTest finds this by argument-dependent lookup and prints the row's title instead of the raw
// bytes of the struct.
void PrintTo(const BadTemplate& bad, std::ostream* os) {
    *os << bad.what;
}

// Splices the given fields into a TestGun on the root, so a wrong field is reported under
// /components/0. The child Model carries a TestTarget, which gives the reference rows a path that
// exists.
std::string Gun(const std::string& fields) {
    return R"({"children": [{"name": "Model", "components": [{"type": "TestTarget"}]}],
               "components": [{"type": "TestGun", )" +
           fields + "}]}";
}

std::string Repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Wraps an empty object in depth levels of children: 2 gives {"children": [{"children": [{}]}]},
// three objects in all.
std::string Nested(int depth) {
    std::string json;
    for (int i = 0; i < depth; ++i) {
        json += R"({"children": [)";
    }
    json += "{}";
    for (int i = 0; i < depth; ++i) {
        json += "]}";
    }
    return json;
}

// Below the root, pointers are in JSON Pointer form, so a slash inside a key is written ~1: the
// override path Model/Nope appears as Model~1Nope. Several numbers are chosen past a limit:
// 4294967296 is 2 to the power 32 and does not fit a 32-bit int, 1e39 fits a double but exceeds
// the float maximum of about 3.4e38, and layer 32 is one above the last. Nested(100) goes 100
// children deep, but the error is expected at the 65th, so the loader must stop there and not
// follow the input to its end.
const BadTemplate kBadTemplates[] = {
    {"root is not an object", "[1, 2]", "/", "expected an object"},
    {"unknown key", R"({"chidren": []})", "/chidren", "unknown key"},
    {"unknown component type", R"({"components": [{"type": "Nope"}]})", "/components/0/type",
     "unknown component type \"Nope\""},
    {"component without type", R"({"components": [{"hp": 1}]})", "/components/0/type", "type name"},
    {"abstract component type", R"({"components": [{"type": "TestAbstract"}]})",
     "/components/0/type", "abstract"},
    {"components not an array", R"({"components": {"type": "TestTarget"}})", "/components",
     "expected an array"},
    {"unknown field", Gun(R"("sped": 1)"), "/components/0/sped", "unknown field \"sped\""},
    {"number given a string", Gun(R"("speed": "fast")"), "/components/0/speed",
     "expected a number"},
    {"integer given a fraction", Gun(R"("ammo": 1.5)"), "/components/0/ammo",
     "expected an integer"},
    {"integer out of range", Gun(R"("ammo": 4294967296)"), "/components/0/ammo", "out of range"},
    {"bool given a number", Gun(R"("automatic": 1)"), "/components/0/automatic",
     "expected true or false"},
    {"unknown enum name", Gun(R"("kind": "Laser")"), "/components/0/kind",
     "unknown value name \"Laser\""},
    {"enum without names given a name", Gun(R"("plain": "kPlainOne")"), "/components/0/plain",
     "expected an integer"},
    {"number too large for a float", Gun(R"("speed": 1e39)"), "/components/0/speed",
     "out of range"},
    {"vector element too large", Gun(R"("offset": [0, 1e39, 0])"), "/components/0/offset",
     "finite numbers"},
    {"uniform scale too large", R"({"transform": {"scale": -1e39}})", "/transform/scale",
     "out of range"},
    {"vector of the wrong size", Gun(R"("offset": [1, 2])"), "/components/0/offset",
     "array of 3 numbers"},
    {"bad colour", Gun(R"("tint": "#12345")"), "/components/0/tint", "expected a colour"},
    {"colour outside 0..1", Gun(R"("tint": [2, 0, 0])"), "/components/0/tint", "expected a colour"},
    {"zero quaternion", Gun(R"("aim": [0, 0, 0, 0])"), "/components/0/aim", "cannot be zero"},
    {"bad list element", Gun(R"("pattern": [1, "two"])"), "/components/0/pattern/1",
     "expected an integer"},
    {"field deep in the tree",
     R"({"children": [{}, {}, {"components": [{"type": "TestGun", "speed": true}]}]})",
     "/children/2/components/0/speed", "expected a number"},
    {"reference to no object", Gun(R"("muzzle": "Model/Nope")"), "/components/0/muzzle",
     "no object at path \"Model/Nope\""},
    {"reference to an object without the component", Gun(R"("target": ".")"),
     "/components/0/target", "has no engine::test::TestTarget component"},
    {"reference of the wrong kind", Gun(R"("muzzle": 3)"), "/components/0/muzzle",
     "expected an object path"},
    {"reference path going up", Gun(R"("muzzle": "../Model")"), "/components/0/muzzle",
     "no object at path"},
    {"bad element reference", Gun(R"("points": ["Model", "Gone"])"), "/components/0/points/1",
     "no object at path \"Gone\""},
    {"asset that does not load", Gun(R"("bulletTemplate": "Test/NoSuchBullet")"),
     "/components/0/bulletTemplate", "does not load"},
    {"asset of another type", Gun(R"("notes": "Test/Picture")"), "/components/0/notes",
     "does not load"},
    {"missing template", R"({"children": [{"template": "Test/Missing"}]})", "/children/0/template",
     "template \"Test/Missing\" does not load: no such file"},
    {"hostile template path", R"({"children": [{"template": "../../secret"}]})",
     "/children/0/template", "refused path"},
    {"template path not a string", R"({"template": 3})", "/template", "resource path"},
    {"unknown layer name", R"({"layer": "Nowhere"})", "/layer", "unknown layer name"},
    {"layer out of range", R"({"layer": 32})", "/layer", "outside 0..31"},
    {"empty tag", R"({"tag": ""})", "/tag", "cannot be empty"},
    {"active not a bool", R"({"active": "yes"})", "/active", "expected true or false"},
    {"unknown transform key", R"({"transform": {"positon": [0, 0, 0]}})", "/transform/positon",
     "unknown key"},
    {"bad rotation", R"({"transform": {"rotation": [0, 0]}})", "/transform/rotation",
     "Euler angles"},
    {"override of no object", R"({"template": "Test/Gun", "overrides": {"Model/Nope": {}}})",
     "/overrides/Model~1Nope", "no object at \"Model/Nope\""},
    {"override of a missing component",
     R"({"template": "Test/Bullet", "overrides": {".": {"components": {"TestGun": {}}}}})",
     "/overrides/./components/TestGun", "no \"TestGun\" component"},
    {"override of an unknown field",
     R"({"template": "Test/Bullet", "overrides": {".": {"components": {"TestTarget": {"hq": 1}}}}})",
     "/overrides/./components/TestTarget/hq", "unknown field \"hq\""},
    {"unknown key in an instance", R"({"template": "Test/Bullet", "fields": {}})", "/fields",
     "unknown key"},
    {"children nested too deeply", Nested(100), Repeated("/children/0", 65), "nested too deeply"},
};

// PrefabTest provides the fixture content that rows with a Test/ template load from; the interface
// adds the row.
class PrefabErrorTest : public PrefabTest, public testing::WithParamInterface<BadTemplate> {};

TEST_P(PrefabErrorTest, IsRefusedWithThePathAndTheReason) {
    const BadTemplate& bad = GetParam();
    std::string error;
    const auto prefab = Prefab::FromJson(nlohmann::json::parse(bad.json), "Test/Inline", &error);
    EXPECT_EQ(prefab, nullptr);
    // rfind with position 0 tests for a prefix. The added ": " makes the pointer match in full, so
    // an error at /components/0/speed does not pass for a row that expects /components/0.
    EXPECT_EQ(error.rfind(bad.pointer + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Table, PrefabErrorTest, testing::ValuesIn(kBadTemplates),
                         [](const testing::TestParamInfo<BadTemplate>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.what)) {
                                 // Test names may hold letters, digits and underscores, so "colour
                                 // outside 0..1" becomes colour_outside_0__1. The cast is needed
                                 // because isalnum is undefined for negative char values.
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

struct BadFile {
    const char* path;
    const char* reason;
};

class PrefabFileErrorTest : public PrefabTest, public testing::WithParamInterface<BadFile> {};

TEST_P(PrefabFileErrorTest, FailsToLoadWithTheFileAndTheReason) {
    // Has to be set up before the load, or the error line would go to the previous logger.
    LogCapture log;
    EXPECT_EQ(Resources::Load<Prefab>(GetParam().path), nullptr);
    const std::string& error = Resources::lastError();
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    // One error for the whole load, naming the file, however deep the cause.
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::string(GetParam().path) + ".json"), std::string::npos) << lines[0];
}

// UsesBroken expects the failure of the template it includes to be quoted in its own error. The
// cycle rows expect the full chain, ending with the name it began with: CycleA, CycleB, CycleA.
INSTANTIATE_TEST_SUITE_P(
    Table, PrefabFileErrorTest,
    testing::Values(BadFile{"Test/Bad/Syntax", "invalid JSON"},
                    BadFile{"Test/Bad/UsesBroken", "template \"Test/Bad/Syntax\" does not load: "},
                    BadFile{"Test/CycleA",
                            "it includes itself (Test/CycleA -> Test/CycleB -> Test/CycleA)"},
                    BadFile{"Test/Self", "it includes itself (Test/Self -> Test/Self)"},
                    BadFile{"Test/List", "/: expected an object"}));

}  // namespace prefab_error_test
}  // namespace engine::test
