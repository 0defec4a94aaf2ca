/*
 * Pins the soldier formation table: its size, its flat layout and selected coordinates, compared
 * exactly so that a rounded or tidied constant is noticed.
 */
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "game/data/SoldierPos.h"

namespace game {
namespace formation_test {

using GamePlay::SoldierPos_AutoCreator;

TEST(FormationTest, ThirtyFourFlatDistinctSlots) {
    const auto& pos = SoldierPos_AutoCreator::Pos;
    ASSERT_EQ(pos.size(), 34u);
    std::set<std::pair<float, float>> seen;
    for (const glm::vec3& p : pos) {
        EXPECT_EQ(p.y, 0.f);
        // emplace reports false when the same x and z pair is already in the set, which exposes a
        // repeated slot.
        EXPECT_TRUE(seen.emplace(p.x, p.z).second) << "slot repeated at " << p.x << ", " << p.z;
    }
}

TEST(FormationTest, NearlyEqualConstantsStayDistinct) {
    const auto& pos = SoldierPos_AutoCreator::Pos;
    // The two values differ by about 0.000001, so a comparison with a tolerance would hide a merge
    // of them.
    EXPECT_EQ(pos[0].x, -1.679999f);
    EXPECT_EQ(pos[13].x, -1.68f);
    EXPECT_NE(pos[0].x, pos[13].x);
    EXPECT_EQ(pos[24].x, -5.050001f);
    EXPECT_EQ(pos[26].x, -5.05f);
    EXPECT_NE(pos[24].x, pos[26].x);
}

TEST(FormationTest, SidesAreNotMirrored) {
    const auto& pos = SoldierPos_AutoCreator::Pos;
    EXPECT_EQ(pos[9].x, -3.37f);
    EXPECT_EQ(pos[10].x, 3.34f);
    EXPECT_EQ(pos[1].x, 1.74f);
    EXPECT_EQ(pos[32].z, 1.01f);
    EXPECT_EQ(pos[17].z, -8.f);
    EXPECT_EQ(pos[23].z, -9.04f);
}

}  // namespace formation_test
}  // namespace game
