/*
 * Compares LogSafe's output with a table of expected texts and checks its cut at a given length.
 */
#include "engine/core/LogText.h"

#include <gtest/gtest.h>

namespace engine {
namespace log_text_test {

TEST(LogSafe, EscapesWhatCouldForgeOrFloodTheLog) {
    // The byte C3 needs a continuation byte after it and 28 is not one, so only C3 is escaped and
    // 28 stays as a bracket.
    const struct {
        std::string_view in;
        std::string_view out;
    } cases[] = {
        {"plain text 123", "plain text 123"},
        {"第一关", "第一关"},
        {"two\nlines\r", "two\\x0Alines\\x0D"},
        {"\x1b[31mred", "\\x1B[31mred"},
        {"back\\slash", "back\\x5Cslash"},
        {"bad \xff\xc3\x28 utf8", "bad \\xFF\\xC3( utf8"},
        {std::string_view("nul\0in", 6), "nul\\x00in"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LogSafe(c.in), c.out) << c.in;
    }
    EXPECT_EQ(LogSafe(std::string(500, 'a'), 10), std::string(10, 'a') + "...");
}

}  // namespace log_text_test
}  // namespace engine
