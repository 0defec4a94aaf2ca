/*
 * Compares two content files, the soldier prefab and the skin preview screen, so that a colour or
 * mesh changed in one cannot drift from the other. Both are read as JSON from the source tree. The
 * soldier's Model child supplies the figure and the list of skin colours, and each preview is then
 * matched against them by its index.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/SourceTree.h"

namespace game {
namespace skin_figures_content_test {

// Parsing runs with exceptions off, so a file that is absent or malformed gives a discarded value.
// Callers must test is_discarded() before they index the result.
nlohmann::json Read(const std::string& path) {
    std::ifstream in(engine::SourceTree() / "content/resources" / path);
    return nlohmann::json::parse(in, nullptr, false);
}

// Indexing a const json with a key it lacks is undefined, so the figure passed in must have the
// whole path down to the colour.
nlohmann::json BodyColour(const nlohmann::json& skin) {
    return skin["overrides"]["Body"]["components"]["MeshRenderer"]["color"];
}

// The screens' 3D previews are the soldier's skins: its figure in each skin colour, in order.
TEST(SkinFiguresContentTest, ThePreviewFiguresWearTheSoldiersSkins) {
    const nlohmann::json soldier = Read("Squad/Soldier.json");
    const nlohmann::json figures = Read("UIPrefabs/SkinFigures.json");
    ASSERT_FALSE(soldier.is_discarded());
    ASSERT_FALSE(figures.is_discarded());
    nlohmann::json model;
    for (const nlohmann::json& child : soldier["children"]) {
        if (child.value("name", "") == "Model") {
            model = child;
        }
    }
    // If no child is called "Model", model is still null and its children count as 0, so the test
    // stops here before it takes element 0.
    ASSERT_EQ(model["children"].size(), 1u);
    const nlohmann::json& figure = model["children"][0];
    nlohmann::json colours;
    for (const nlohmann::json& component : model["components"]) {
        if (component.value("type", "") == "ModelGroupNew") {
            colours = component["skinColors"];
        }
    }
    const nlohmann::json& previews = figures["children"];
    ASSERT_EQ(colours.size(), 11u);
    // Equal sizes are required before the loop, which uses one index for both lists.
    ASSERT_EQ(previews.size(), colours.size());
    EXPECT_EQ(BodyColour(figure), colours[0]) << "the soldier starts in the first skin";
    for (std::size_t i = 0; i < previews.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(previews[i]["name"], "Skin" + std::to_string(i));
        EXPECT_EQ(previews[i]["template"], figure["template"]);
        EXPECT_EQ(BodyColour(previews[i]), colours[i]);
        // A preview without an "active" key counts as active and fails.
        EXPECT_EQ(previews[i].value("active", true), false) << "shown one at a time";
    }
}

}  // namespace skin_figures_content_test
}  // namespace game
