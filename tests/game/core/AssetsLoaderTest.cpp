/*
 * Loads assets by path from the test content and checks that both the path and the asked type must
 * match.
 */
#include "game/core/AssetsLoader.h"

#include <gtest/gtest.h>

#include "engine/io/Prefab.h"
#include "engine/io/TextAsset.h"
#include "game/core/SpawnProbes.h"

namespace game {
namespace assets_loader_test {

class AssetsLoaderTest : public testing::Test {
protected:
    // Set up anew for each test and kept until it ends.
    const test::FixtureContent content{"content"};
};

TEST_F(AssetsLoaderTest, LoadsTheAssetOfTheAskedType) {
    const engine::TextAsset* const notes = AssetsLoader::Load<engine::TextAsset>("Eff/Notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->text(), "not a template\n");
    const engine::Prefab* const plain = AssetsLoader::Load<engine::Prefab>("Plain");
    ASSERT_NE(plain, nullptr);
    // A second load gives the same object, so callers may compare assets by pointer.
    EXPECT_EQ(plain, AssetsLoader::Load<engine::Prefab>("Plain"));
}

TEST_F(AssetsLoaderTest, PathOfAnotherTypeOrOfNothingGivesNone) {
    // The path exists, but as a text asset.
    EXPECT_EQ(AssetsLoader::Load<engine::Prefab>("Eff/Notes"), nullptr);
    EXPECT_EQ(AssetsLoader::Load<engine::Prefab>("Eff/Missing"), nullptr);
    EXPECT_EQ(AssetsLoader::Load<engine::TextAsset>("../content/resources/Plain"), nullptr);
}

}  // namespace assets_loader_test
}  // namespace game
