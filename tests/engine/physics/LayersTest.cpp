/*
 * Checks the three value-level pieces of layer filtering: a 32-bit mask of layers, a symmetric
 * table saying which layers may touch, and a global two-way map between layer names and numbers.
 * Layers run from 0 to 31, and numbers outside that range yield an empty or refused result. The
 * mask and matrix tests use local objects, while the name tests share static state that their
 * fixture resets after each test.
 */
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/Layers.h"

namespace engine {
namespace layers_test {

TEST(LayerMask, HoldsOneBitPerLayerAndIgnoresLayersOutOfRange) {
    const LayerMask mask = LayerMask::Of(0) | LayerMask::Of(31);
    EXPECT_TRUE(mask.Contains(0));
    EXPECT_TRUE(mask.Contains(31));
    EXPECT_FALSE(mask.Contains(5));
    EXPECT_FALSE(mask.Contains(-1));
    EXPECT_FALSE(LayerMask::All().Contains(32));
    EXPECT_EQ(LayerMask::Of(32), LayerMask::None());
    // Layer 3 is bit 3, value 8, so the complement has the other 31 bits set.
    EXPECT_EQ(~LayerMask::Of(3), LayerMask{~8u});
}

TEST(LayerMatrix, StartsAllOnAndStaysSymmetric) {
    LayerMatrix matrix;
    EXPECT_TRUE(matrix.Collides(0, 31));
    matrix.SetCollides(3, 9, false);
    EXPECT_FALSE(matrix.Collides(3, 9));
    EXPECT_FALSE(matrix.Collides(9, 3));
    EXPECT_TRUE(matrix.Collides(3, 3));
    EXPECT_TRUE(matrix.Collides(9, 9));
    // One SetCollides call costs row 3 exactly one bit, that of layer 9.
    EXPECT_EQ(matrix.MaskOf(3), ~LayerMask::Of(9));
    matrix.SetCollides(9, 3, true);
    EXPECT_TRUE(matrix.Collides(3, 9));
    matrix.SetCollides(4, 4, false);
    EXPECT_FALSE(matrix.Collides(4, 4));
    matrix.Reset();
    EXPECT_TRUE(matrix.Collides(4, 4));
}

TEST(LayerMatrix, LayersOutOfRangeNeverCollideAndCannotBeSet) {
    LayerMatrix matrix;
    // One bad layer cancels the whole call: row 3 stays full although 3 itself is valid.
    matrix.SetCollides(-1, 3, false);
    matrix.SetCollides(3, 32, false);
    EXPECT_EQ(matrix.MaskOf(3), LayerMask::All());
    EXPECT_FALSE(matrix.Collides(32, 0));
    EXPECT_FALSE(matrix.Collides(0, -1));
    EXPECT_EQ(matrix.MaskOf(40), LayerMask::None());
}

class LayerNames : public testing::Test {
protected:
    // Names live in static storage, so without this a name set in one test would still be there in
    // the next.
    void TearDown() override { Layers::Reset(); }
};

TEST_F(LayerNames, NamesMapBothWays) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    ASSERT_TRUE(Layers::SetName(8, "Enemy"));
    ASSERT_TRUE(Layers::SetName(9, "Bullet"));
    EXPECT_EQ(Layers::NameToLayer("Enemy"), 8);
    EXPECT_EQ(Layers::LayerToName(9), "Bullet");
    EXPECT_EQ(Layers::NameToLayer("enemy"), -1);  // names are case-sensitive
    EXPECT_EQ(Layers::GetMask({"Enemy", "Bullet"}), LayerMask::Of(8) | LayerMask::Of(9));
}

TEST_F(LayerNames, UnknownNamesAndBadLayersAreRefused) {
    EXPECT_EQ(Layers::NameToLayer("Nothing"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(40), "");
    EXPECT_EQ(Layers::LayerToName(7), "");
    EXPECT_FALSE(Layers::SetName(32, "Far"));
    EXPECT_FALSE(Layers::SetName(5, "Default"));  // already layer 0's
    EXPECT_EQ(Layers::GetMask({"Default", "Nothing"}), LayerMask::Of(0));
}

TEST_F(LayerNames, RenamingAndClearingFreeTheOldName) {
    ASSERT_TRUE(Layers::SetName(8, "Enemy"));
    ASSERT_TRUE(Layers::SetName(8, "Boss"));
    EXPECT_EQ(Layers::NameToLayer("Enemy"), -1);
    // An empty name clears the slot, which lets layer 10 take "Boss" below.
    ASSERT_TRUE(Layers::SetName(8, ""));
    EXPECT_EQ(Layers::NameToLayer("Boss"), -1);
    EXPECT_TRUE(Layers::SetName(10, "Boss"));
    Layers::Reset();
    EXPECT_EQ(Layers::NameToLayer("Boss"), -1);
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
}

}  // namespace layers_test
}  // namespace engine
