/*
 * Checks, in a temporary content root, that paths starting with UIPanel/ and LevelRoad/ are read
 * from the ui and levels folders.
 */
#include <gtest/gtest.h>

#include "IoTestFiles.h"
#include "PrefabTestSupport.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"

namespace engine::test {
namespace resources_folders_test {

class ResourcesFoldersTest : public PrefabTest {};

TEST_F(ResourcesFoldersTest, ScreensAndRoadLayoutsLoadFromTheirOwnFolders) {
    TempDir dir;
    std::filesystem::create_directories(dir / "ui");
    std::filesystem::create_directories(dir / "levels");
    std::filesystem::create_directories(dir / "resources/UIPanel");
    WriteText(dir / "ui/WinPanel.json", R"({"name": "WinPanel"})");
    WriteText(dir / "levels/LevelRoad1.json", R"({"name": "LevelRoad1"})");
    // Placed where the path would lead if UIPanel were an ordinary folder under resources; loading
    // it must fail, which shows there is no fallback to that place.
    WriteText(dir / "resources/UIPanel/Decoy.json", R"({"name": "Decoy"})");
    Resources::SetContentRoot(dir.Path());

    const Prefab* panel = Resources::Load<Prefab>("UIPanel/WinPanel");
    ASSERT_NE(panel, nullptr) << Resources::lastError();
    const Prefab* road = Resources::Load<Prefab>("LevelRoad/LevelRoad1");
    ASSERT_NE(road, nullptr) << Resources::lastError();
    EXPECT_EQ(Resources::Load<Prefab>("UIPanel/Decoy"), nullptr);
    // The prefix alone names a folder, not an asset.
    EXPECT_FALSE(Resources::Exists("UIPanel/"));
}

}  // namespace resources_folders_test
}  // namespace engine::test
