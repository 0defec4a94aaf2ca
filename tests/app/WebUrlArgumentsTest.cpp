/*
 * Checks how a page's query string becomes command line arguments, and what the program's parser
 * then makes of them. The table compares the output of UrlArguments exactly, order included. The
 * last test chains UrlArguments into ParseCommandLine: bad values pass through the first and are
 * refused by the second.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/web/UrlArguments.h"

namespace app {
namespace web_url_arguments_test {

struct UrlCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    const char* query;
    std::vector<std::string> arguments;
};

class WebUrlArgumentsTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(WebUrlArgumentsTest, QueryBecomesTheCommandLine) {
    EXPECT_EQ(UrlArguments(GetParam().query), GetParam().arguments);
}

// A flag is switched on by its bare name, "1" or "true"; "0" and "yes" give no argument. Decoding
// turns %64 into "d" and %62 into "b", while "%zz" and a lone "%" stay as written.
INSTANTIATE_TEST_SUITE_P(
    Queries, WebUrlArgumentsTest,
    ::testing::Values(
        UrlCase{"Empty", "", {}},
        UrlCase{"BotLevelSeed", "?bot=1&level=2&seed=7", {"--bot", "--level=2", "--seed=7"}},
        UrlCase{"WithoutQuestionMark", "level=3", {"--level=3"}},
        UrlCase{
            "StoredProgress", "?power-lv=2&tutorial-step=8", {"--power-lv=2", "--tutorial-step=8"}},
        UrlCase{"FlagForms", "?bot&infinity=true&dev=0", {"--bot", "--infinity"}},
        UrlCase{"FlagWithOtherValueIsLeftOut", "?bot=yes&level=1", {"--level=1"}},
        UrlCase{"FilesAndServersAreNotTaken",
                "?data-dir=/tmp&report=/etc/passwd&time-server=evil&headless=1&level=4",
                {"--level=4"}},
        UrlCase{"PercentAndPlusDecoded",
                "?ad-scenario=a%20b+c&log-level=%64ebug",
                {"--ad-scenario=a b c", "--log-level=debug"}},
        UrlCase{"BrokenPercentStaysAsItIs",
                "?ad-scenario=100%&seed=%zz",
                {"--ad-scenario=100%", "--seed=%zz"}},
        UrlCase{"EmptyPairsSkipped", "?&&level=5&", {"--level=5"}},
        UrlCase{"EncodedKeyIsDecodedBeforeTheCheck", "?%62ot=1", {"--bot"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The page's options go through the program's own parser, so its checks hold in a browser too.
TEST(WebUrlArgumentsParseTest, ValuesAreCheckedByTheCommandLineParser) {
    const auto parse = [](const char* query) {
        // A command line starts with the program's name, which UrlArguments does not supply.
        std::vector<std::string> arguments = {"squadrun"};
        for (std::string& argument : UrlArguments(query)) {
            arguments.push_back(std::move(argument));
        }
        // Taken only once the list is complete, since a growing vector moves its strings and would
        // leave earlier pointers dangling.
        std::vector<char*> pointers;
        for (std::string& argument : arguments) {
            pointers.push_back(argument.data());
        }
        // Keeps the parser's messages out of the test output. Each capture must be ended before
        // the next call of parse starts another.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        ParseResult result = ParseCommandLine(static_cast<int>(pointers.size()), pointers.data());
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        return result;
    };
    const ParseResult good = parse("?bot=1&level=2&seed=7");
    // An unset exit code means the program may go on; refused values below give 2.
    ASSERT_FALSE(good.exitCode);
    EXPECT_TRUE(good.options.bot);
    EXPECT_EQ(good.options.level, 2);
    EXPECT_EQ(good.options.seed, 7u);
    EXPECT_EQ(parse("?level=-3").exitCode, 2);
    EXPECT_EQ(parse("?seed=%zz").exitCode, 2);
}

}  // namespace web_url_arguments_test
}  // namespace app
