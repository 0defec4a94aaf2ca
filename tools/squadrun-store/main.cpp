// squadrun-store: the store platform's server for Squad Run (accounts, profiles, cloud game
// saves, storage classes, compliance answers) over HTTPS, with its data in SQLite.
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "tools/squadrun-store/ClientSettingsFile.h"
#include "tools/squadrun-store/StoreDatabase.h"
#include "tools/squadrun-store/StoreServer.h"

namespace {

// A signal handler may portably write little more than this type, so the handler just sets the
// flag and the loop in Serve does the real work.
volatile std::sig_atomic_t stopRequested = 0;

void StopOnSignal(int) {
    stopRequested = 1;
}

// Reads the bytes unchanged: binary mode avoids line end translation, and the stream buffer
// iterators don't skip whitespace. An empty file is a success with an empty out; false means it
// could not be opened.
bool ReadFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The first line of the file, without its line end.
bool ReadPassword(const std::filesystem::path& file, std::string& password) {
    if (!ReadFile(file, password)) {
        return false;
    }
    // Cuts at the first CR or LF, so "secret\r\nnote" gives "secret"; without a line end the whole
    // text is kept. Spaces stay part of the password. A blank first line leaves nothing and counts
    // as a failure.
    password = password.substr(0, password.find_first_of("\r\n"));
    return !password.empty();
}

// Runs the server until SIGINT or SIGTERM and returns the exit code. Exceptions from setting up
// the server or writing the settings pass to main.
int Serve(store_server::ServerConfig config) {
    store_server::StoreServer server(std::move(config));
    std::string error;
    if (!server.Start(&error)) {
        spdlog::error("squadrun-store: {}", error);
        return 1;
    }
    const store_server::IssuedClient& client = server.client();
    // The token is present only on the start that issued it, so this is the moment to write it
    // down. It comes after Start because url() needs the bound port, which matters with --port 0.
    // The file goes beside the certificate in use, which with --cert may be outside the data
    // folder.
    if (client.clientToken) {
        const std::filesystem::path settings =
            server.certificateFile().parent_path() / "client.ini";
        store_server::WriteClientSettings(settings, server.url(), client.clientId,
                                          *client.clientToken, server.certificateFile());
        spdlog::info(
            "store: issued the game's client id {}; its settings (with the token) are "
            "in {}",
            client.clientId, settings.string());
    } else {
        spdlog::info("store: the game's client id is {}", client.clientId);
    }
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    // The flag is polled, so stopping begins up to about 200 ms after the signal.
    while (stopRequested == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    spdlog::info("store: stopping");
    server.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli("squadrun-store: the store server for Squad Run", "squadrun-store");
    store_server::ServerConfig config;
    // Relative to the working directory, so the subcommands and the server must run from the same
    // place, or be given the same --data-dir, to share a database.
    config.dataDir = "squadrun-store-data";
    cli.add_option("--data-dir", config.dataDir, "Folder of the database and the certificate");
    cli.add_option("--host", config.host, "Address to listen on (default 127.0.0.1)");
    cli.add_option("--port", config.port, "Port to listen on (default 8443; 0: any free one)")
        ->check(CLI::Range(0, 65535));
    // The check covers only a path that was given. That --cert and --key come together is enforced
    // by the StoreServer constructor.
    cli.add_option("--cert", config.certificateFile,
                   "Certificate (PEM); default: a self-signed one made in the data folder")
        ->check(CLI::ExistingFile);
    cli.add_option("--key", config.keyFile, "The certificate's private key (PEM)")
        ->check(CLI::ExistingFile);
    cli.add_option("--public-url", config.publicUrl,
                   "The address the game uses, when it is not https://HOST:PORT");

    std::string name;
    std::filesystem::path passwordFile;
    std::filesystem::path avatar;
    // Shared by two subcommands: add-account keeps 500 when --compliance is absent, while
    // set-compliance requires a value.
    int code = 500;
    CLI::App* add = cli.add_subcommand("add-account", "Add a player account and exit");
    add->add_option("name", name, "Account name")->required();
    add->add_option("--password-file", passwordFile, "File whose first line is the password")
        ->required()
        ->check(CLI::ExistingFile);
    add->add_option("--avatar", avatar, "Profile picture (PNG)")->check(CLI::ExistingFile);
    add->add_option("--compliance", code, "Compliance result code for this player (default 500)");
    CLI::App* compliance =
        cli.add_subcommand("set-compliance", "Set a player's compliance result code and exit");
    compliance->add_option("name", name, "Account name")->required();
    compliance->add_option("code", code, "Result code (500, 1000, 1030, 1095, 9002, ...)")
        ->required();
    std::string className;
    std::string itemId;
    CLI::App* addObject = cli.add_subcommand(
        "add-object", "Add an object (\"Version\" 1.2.10, \"blacklist\" OPENID)");
    CLI::App* removeObject = cli.add_subcommand("remove-object", "Remove an object and exit");
    // Both subcommands take the same arguments into the same variables.
    for (CLI::App* sub : {addObject, removeObject}) {
        sub->add_option("class", className, "Storage class")->required();
        sub->add_option("item", itemId, "The object's itemId")->required();
    }
    // Fills the variables bound above. On a bad command line, and for --help, it prints its text
    // and returns from main.
    CLI11_PARSE(cli, argc, argv);

    try {
        // A subcommand edits the database directly and exits without starting a server; with none
        // given, the program serves.
        if (cli.got_subcommand(add) || cli.got_subcommand(compliance) ||
            cli.got_subcommand(addObject) || cli.got_subcommand(removeObject)) {
            // SQLite creates a missing file but not its folder.
            std::filesystem::create_directories(config.dataDir);
            store_server::StoreDatabase database(config.dataDir / "store.sqlite3");
            if (cli.got_subcommand(add)) {
                std::string password;
                std::string picture;
                if (!ReadPassword(passwordFile, password)) {
                    std::cerr << "the password file is empty or unreadable\n";
                    return 1;
                }
                // An empty path means --avatar was not given; picture then stays empty and the
                // account gets no avatar.
                if (!avatar.empty() && !ReadFile(avatar, picture)) {
                    std::cerr << "the avatar cannot be read\n";
                    return 1;
                }
                if (!database.AddAccount(name, password, picture, code)) {
                    std::cerr << "the account \"" << name << "\" exists already\n";
                    return 1;
                }
            } else if (cli.got_subcommand(compliance)) {
                if (!database.SetComplianceCode(name, code)) {
                    std::cerr << "no account \"" << name << "\"\n";
                    return 1;
                }
            } else if (cli.got_subcommand(addObject)) {
                // The condition around this chain admits four subcommands, so the last branch can
                // only be remove-object.
                database.AddObject(className, itemId);
            } else if (!database.RemoveObject(className, itemId)) {
                std::cerr << "no such object\n";
                return 1;
            }
            return 0;
        }
        return Serve(std::move(config));
    } catch (const std::exception& e) {
        spdlog::error("squadrun-store: {}", e.what());
        return 1;
    }
}
