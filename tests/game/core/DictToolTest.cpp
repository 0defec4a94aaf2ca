/*
 * Looks up present and absent keys in ordered and unordered maps; an absent key gives null or zero
 * instead of an error.
 */
#include "game/core/DictTool.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <gtest/gtest.h>

namespace game {
namespace dict_tool_test {

TEST(DictToolTest, AbsentKeyGivesTheValueTypesDefault) {
    const std::map<int, const std::string*> objects;
    EXPECT_EQ(DictTool::GetValue(objects, 3), nullptr);

    const std::unordered_map<std::string, std::shared_ptr<int>> shared{
        {"a", std::make_shared<int>(1)}};
    EXPECT_EQ(DictTool::GetValue(shared, std::string("b")), nullptr);

    // The transparent std::less<> allows lookup by a string literal, whereas the unordered map
    // above is asked with a std::string.
    const std::map<std::string, float, std::less<>> numbers{{"x", 2.5f}};
    EXPECT_EQ(DictTool::GetValue(numbers, "y"), 0.f);
    EXPECT_EQ(DictTool::GetValue(numbers, "x"), 2.5f);
}

TEST(DictToolTest, PresentKeyGivesItsValue) {
    const std::string text = "clip";
    const std::map<int, const std::string*> objects{{1, &text}};
    EXPECT_EQ(DictTool::GetValue(objects, 1), &text);
}

}  // namespace dict_tool_test
}  // namespace game
