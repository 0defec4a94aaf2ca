#include <cstdlib>
#include <iostream>
#include <string_view>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "support/KeepGlDriverLoaded.h"

namespace test_main {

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

// gtest's own printer, except that a skipped test is not announced as "[  SKIPPED ]", which
// ctest would take for a skip whatever the exit status: under CI=true a skip is a failure.
class CiPrinter : public testing::EmptyTestEventListener {
public:
    explicit CiPrinter(testing::TestEventListener* printer) : printer_(printer) {}
    ~CiPrinter() override { delete printer_; }

    void OnTestProgramStart(const testing::UnitTest& unit) override {
        printer_->OnTestProgramStart(unit);
    }
    void OnTestIterationStart(const testing::UnitTest& unit, int iteration) override {
        printer_->OnTestIterationStart(unit, iteration);
    }
    void OnEnvironmentsSetUpStart(const testing::UnitTest& unit) override {
        printer_->OnEnvironmentsSetUpStart(unit);
    }
    void OnTestSuiteStart(const testing::TestSuite& suite) override {
        printer_->OnTestSuiteStart(suite);
    }
    void OnTestStart(const testing::TestInfo& test) override { printer_->OnTestStart(test); }
    void OnTestPartResult(const testing::TestPartResult& result) override {
        printer_->OnTestPartResult(result);
    }
    void OnTestEnd(const testing::TestInfo& test) override {
        if (test.result()->Skipped()) {
            std::cout << "[  FAILED  ] " << test.test_suite_name() << "." << test.name()
                      << " did not run, which fails under CI=true\n";
            return;
        }
        printer_->OnTestEnd(test);
    }
    void OnTestSuiteEnd(const testing::TestSuite& suite) override {
        printer_->OnTestSuiteEnd(suite);
    }
    void OnTestIterationEnd(const testing::UnitTest& unit, int) override {
        std::cout << "[==========] " << unit.test_to_run_count() << " tests ran, "
                  << unit.failed_test_count() << " failed, " << unit.skipped_test_count()
                  << " did not run\n";
    }

private:
    testing::TestEventListener* printer_;
};

}  // namespace test_main

// A skipped test is a visible skip here, and a failure in CI (CI=true), where every test must
// run: a machine that cannot run one has to be fixed, not passed.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    spdlog::set_level(spdlog::level::off);
    KeepGlDriverLoaded();
    if (test_main::InCi()) {
        testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
        listeners.Append(
            new test_main::CiPrinter(listeners.Release(listeners.default_result_printer())));
    }
    const int status = RUN_ALL_TESTS();
    if (status != 0 || test_main::ReportSkips(*testing::UnitTest::GetInstance()) == 0) {
        return status;
    }
    if (test_main::InCi()) {
        std::cerr << "CI=true: skipped tests fail the run\n";
        return 1;
    }
    return test_main::kSkippedStatus;
}
