/*
 * Warns about passwords, tokens and keys that other accounts on the machine could read. Each
 * secret that has a value is looked for among the raw arguments; one not found there is taken to
 * come from the settings file, whose permissions are then checked once for all of them. The texts
 * name the secret or the file but never contain its value.
 */
#include "app/ExposedSecrets.h"

#include <string_view>
#include <system_error>

#include "app/CommandLine.h"

namespace app {
namespace {

struct Secret {
    std::string_view option;
    std::string_view what;
    bool set;
};

// Matches both "--ad-app-key K" and "--ad-app-key=K". The '=' test right after the name keeps a
// longer option with the same beginning from matching.
bool GivenOnCommandLine(const std::vector<std::string>& arguments, std::string_view option) {
    for (const std::string& argument : arguments) {
        const std::string_view text = argument;
        if (text == option || (text.starts_with(option) && text.size() > option.size() &&
                               text[option.size()] == '=')) {
            return true;
        }
    }
    return false;
}

// Either read bit is enough: mode 640 gives true, 600 false. A file that is missing, not regular
// or cannot be examined gives false, without an exception.
bool ReadableByOthers(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        return false;
    }
    using std::filesystem::perms;
    return (status.permissions() & (perms::group_read | perms::others_read)) != perms::none;
}

}  // namespace

std::vector<std::string> ExposedSecretWarnings(const std::vector<std::string>& arguments,
                                               const std::filesystem::path& settingsFile,
                                               const Options& options) {
    const Secret secrets[] = {
        {"--store-password", "store password", !options.storePassword.empty()},
        {"--store-client-token", "store client token", !options.storeClientToken.empty()},
        {"--ad-app-key", "ad network app key", options.adAppKey.has_value()},
    };
    std::vector<std::string> warnings;
    // Collected over the loop so that several secrets in the file lead to a single warning.
    bool inSettingsFile = false;
    for (const Secret& secret : secrets) {
        if (!secret.set) {
            continue;
        }
        if (GivenOnCommandLine(arguments, secret.option)) {
            warnings.push_back("the " + std::string(secret.what) +
                               " given on the command line can be read by other users of this "
                               "machine; keep it in the settings file, readable by you only");
        } else {
            inSettingsFile = true;
        }
    }
    if (inSettingsFile && ReadableByOthers(settingsFile)) {
        warnings.push_back("the settings file '" + settingsFile.string() +
                           "' holds secrets and can be read by other users of this machine; "
                           "make it readable by you only (chmod 600)");
    }
    return warnings;
}

}  // namespace app
