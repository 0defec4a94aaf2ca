#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace engine {
namespace component_lookup_test {

// A small family: lookups by the exact type, by a final type and by a base must all agree with
// what a dynamic_cast over the components in order finds.
class Shape : public Component {};
class Circle final : public Shape {};
class Square : public Shape {};
class FancySquare final : public Square {};

// Looks itself up while it is being destroyed: a component on its way out is never found.
class SelfSeeker final : public Square {
public:
    Square** seen = nullptr;
    void OnDestroy() override { *seen = gameObject().GetComponent<Square>(); }
};

class ComponentLookupTest : public testing::Test {
protected:
    Runtime runtime;
    GameObject& object = runtime.CreateGameObject("o");
};

TEST_F(ComponentLookupTest, ExactFinalAndBaseLookupsFindTheFirstMatchInOrder) {
    FancySquare* fancy = object.AddComponent<FancySquare>();
    Circle* circle = object.AddComponent<Circle>();
    Square* square = object.AddComponent<Square>();
    EXPECT_EQ(object.GetComponent<Shape>(), fancy);
    EXPECT_EQ(object.GetComponent<Square>(), fancy);
    EXPECT_EQ(object.GetComponent<FancySquare>(), fancy);
    EXPECT_EQ(object.GetComponent<Circle>(), circle);
    EXPECT_EQ(object.GetComponent<Component>(), &object.transform());
    EXPECT_EQ(object.GetComponent<Transform>(), &object.transform());
    std::vector<Square*> squares;
    object.GetComponents(squares);
    EXPECT_EQ(squares, (std::vector<Square*>{fancy, square}));
    std::vector<Circle*> circles;
    object.GetComponents(circles);
    EXPECT_EQ(circles, (std::vector<Circle*>{circle}));
}

TEST_F(ComponentLookupTest, AComponentOfUnknownTypeIsStillFoundByAnyTypeItIs) {
    Component* added = object.AddComponent(std::make_unique<Circle>(), 0, nullptr);
    EXPECT_EQ(object.GetComponent<Circle>(), added);
    EXPECT_EQ(object.GetComponent<Shape>(), added);
    EXPECT_EQ(object.GetComponent<FancySquare>(), nullptr);
}

TEST_F(ComponentLookupTest, DestroyedComponentsAreSkippedFromTheMomentTheirDestroyStarts) {
    FancySquare* first = object.AddComponent<FancySquare>();
    Square* second = object.AddComponent<Square>();
    runtime.DestroyImmediate(first);
    EXPECT_EQ(object.GetComponent<FancySquare>(), nullptr);
    EXPECT_EQ(object.GetComponent<Square>(), second);

    Square* seen = second;
    SelfSeeker* seeker = object.AddComponent<SelfSeeker>();
    seeker->seen = &seen;
    runtime.DestroyImmediate(second);
    runtime.DestroyImmediate(seeker);
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(object.GetComponent<Shape>(), nullptr);
}

}  // namespace component_lookup_test
}  // namespace engine
