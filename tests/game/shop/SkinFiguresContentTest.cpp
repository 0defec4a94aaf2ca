#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/SourceTree.h"

namespace game {
namespace {

nlohmann::json Read(const std::string& path) {
    std::ifstream in(engine::SourceTree() / "content/resources" / path);
    return nlohmann::json::parse(in, nullptr, false);
}

nlohmann::json BodyColour(const nlohmann::json& skin) {
    return skin["overrides"]["Body"]["components"]["MeshRenderer"]["color"];
}

// The screens' 3D previews are the soldier's skins: same names, same body colours, in order.
TEST(SkinFiguresContentTest, ThePreviewFiguresWearTheSoldiersSkins) {
    const nlohmann::json soldier = Read("Squad/Soldier.json");
    const nlohmann::json figures = Read("UIPrefabs/SkinFigures.json");
    ASSERT_FALSE(soldier.is_discarded());
    ASSERT_FALSE(figures.is_discarded());
    std::vector<nlohmann::json> skins;
    for (const nlohmann::json& child : soldier["children"]) {
        if (child.value("name", "") == "Model") {
            skins = child["children"].get<std::vector<nlohmann::json>>();
        }
    }
    const nlohmann::json& previews = figures["children"];
    ASSERT_EQ(previews.size(), skins.size());
    ASSERT_EQ(skins.size(), 11u);
    for (std::size_t i = 0; i < skins.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(previews[i]["name"], skins[i]["name"]);
        EXPECT_EQ(previews[i]["template"], skins[i]["template"]);
        EXPECT_EQ(BodyColour(previews[i]), BodyColour(skins[i]));
        EXPECT_EQ(previews[i].value("active", true), false) << "shown one at a time";
    }
}

}  // namespace
}  // namespace game
