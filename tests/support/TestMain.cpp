#include <cstdlib>
#include <iostream>
#include <string_view>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

namespace {

// The status ctest shows as "skipped" (SKIP_RETURN_CODE in tests/CMakeLists.txt).
constexpr int kSkippedStatus = 77;

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

// Names every skipped test with its reason; returns how many there were.
int ReportSkips(const testing::UnitTest& unit) {
    int skipped = 0;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const testing::TestInfo& test = *suite.GetTestInfo(j);
            if (!test.should_run() || !test.result()->Skipped()) {
                continue;
            }
            ++skipped;
            std::cerr << "skipped: " << suite.name() << "." << test.name();
            for (int k = 0; k < test.result()->total_part_count(); ++k) {
                std::cerr << " - " << test.result()->GetTestPartResult(k).message();
            }
            std::cerr << "\n";
        }
    }
    return skipped;
}

}  // namespace

// A skipped test is a visible skip here, and a failure in CI (CI=true), where every test must
// run: a machine that cannot run one has to be fixed, not passed.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    spdlog::set_level(spdlog::level::off);
    const int status = RUN_ALL_TESTS();
    if (status != 0 || ReportSkips(*testing::UnitTest::GetInstance()) == 0) {
        return status;
    }
    if (InCi()) {
        std::cerr << "CI=true: skipped tests fail the run\n";
        return 1;
    }
    return kSkippedStatus;
}
