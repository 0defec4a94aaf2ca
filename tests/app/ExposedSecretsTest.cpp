/*
 * Checks which warnings ExposedSecretWarnings gives for secrets passed as arguments or kept in a
 * settings file that others may read, and that no warning repeats the secret. A case writes the
 * file with its mode, if it has one, fills the Options by hand and compares the warnings in order.
 * Nothing is parsed here, so arguments, file and options are set independently of each other.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/ExposedSecrets.h"
#include "support/TempDir.h"

namespace app {
namespace exposed_secrets_test {

using std::filesystem::perms;
using testing::HasSubstr;
using testing::Not;

struct SecretCase {
    const char* name;
    std::vector<std::string> arguments;
    // The settings file's mode; none: no settings file.
    perms mode;
    // Set from wherever the arguments or the file gave them.
    bool password;
    bool adKey;
    std::vector<std::string> warned;  // a part of each warning, in order
};

class ExposedSecretsTest : public testing::TestWithParam<SecretCase> {
protected:
    // Declared before file_, whose path is built from it: members are initialised in the order of
    // their declaration.
    const test_support::TempDir folder_;
    const std::filesystem::path file_ = folder_.path() / "settings.ini";
};

TEST_P(ExposedSecretsTest, WarnsOfSecretsOthersCanReadAndNeverQuotesThem) {
    const SecretCase& c = GetParam();
    if (c.mode != perms::none) {
        std::ofstream(file_) << "store-password = \"hunter2\"\n";
        std::filesystem::permissions(file_, c.mode);
    }
    Options options;
    if (c.password) {
        options.storePassword = "hunter2";
    }
    if (c.adKey) {
        options.adAppKey = "0123456789abcdef";
    }
    const std::vector<std::string> warnings = ExposedSecretWarnings(c.arguments, file_, options);
    // Asserted rather than expected, because the loop uses one index for both lists.
    ASSERT_EQ(warnings.size(), c.warned.size());
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        EXPECT_THAT(warnings[i], HasSubstr(c.warned[i]));
        EXPECT_THAT(warnings[i], Not(HasSubstr("hunter2")));
        EXPECT_THAT(warnings[i], Not(HasSubstr("0123456789abcdef")));
    }
}

// Each mode adds one group of readers to the one before: 0600, 0640, 0644.
constexpr perms kOwnerOnly = perms::owner_read | perms::owner_write;
constexpr perms kGroupReads = kOwnerOnly | perms::group_read;
constexpr perms kAllRead = kGroupReads | perms::others_read;

// An option's value may be an argument of its own or follow an equals sign, and both forms appear.
// The last case begins with the same letters as --store-password, so matching by prefix alone
// would give a warning too many. The names become part of the test names, which GoogleTest wants
// unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExposedSecretsTest,
    testing::Values(SecretCase{"NoSecrets", {"--headless"}, kAllRead, false, false, {}},
                    SecretCase{"FileReadableByYouOnly", {}, kOwnerOnly, true, false, {}},
                    SecretCase{"FileReadableByOthers", {}, kAllRead, true, false, {"chmod 600"}},
                    SecretCase{
                        "FileReadableByTheGroup", {}, kGroupReads, true, false, {"settings file"}},
                    SecretCase{"OnTheCommandLine",
                               {"--store-password", "hunter2"},
                               kOwnerOnly,
                               true,
                               false,
                               {"store password given on the command line"}},
                    SecretCase{"OnTheCommandLineWithEquals",
                               {"--ad-app-key=0123456789abcdef"},
                               perms::none,
                               false,
                               true,
                               {"app key given on the command line"}},
                    // The password from the command line, the key from a file others can read.
                    SecretCase{"Both",
                               {"--store-password=hunter2"},
                               kAllRead,
                               true,
                               true,
                               {"store password given on the command line", "settings file"}},
                    SecretCase{"ALookalikeOptionIsNotTheSecret",
                               {"--store-password-hint=x"},
                               kOwnerOnly,
                               true,
                               false,
                               {}}),
    [](const testing::TestParamInfo<SecretCase>& info) { return info.param.name; });

}  // namespace exposed_secrets_test
}  // namespace app
