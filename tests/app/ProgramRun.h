#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app::test {

// The game program this test binary was built with.
inline const char* ProgramPath() {
    return SQUADRUN_BINARY;
}

// Replaces the calling (child) process with the game, its output silenced.
[[noreturn]] inline void ExecProgram(const std::vector<std::string>& args) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    std::vector<std::string> all{ProgramPath()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    ::execv(ProgramPath(), argv.data());
    std::_Exit(127);
}

// A running game process.
class Program {
public:
    explicit Program(const std::vector<std::string>& args) : pid_(::fork()) {
        if (pid_ == 0) {
            ExecProgram(args);
        }
    }
    ~Program() {
        if (!status_ && pid_ > 0) {
            Kill();
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Waits up to `limit` for the program to end; its exit status (128 + signal when one ended
    // it), or none while it still runs.
    std::optional<int> WaitFor(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!status_) {
            int status = 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            } else if (std::chrono::steady_clock::now() >= until) {
                break;
            } else {
                ::usleep(2000);
            }
        }
        return status_;
    }
    int Wait() { return *WaitFor(std::chrono::hours{1}); }
    // SIGKILL, as the system ends a process without warning.
    int Kill() {
        ::kill(pid_, SIGKILL);
        return Wait();
    }

private:
    pid_t pid_;
    std::optional<int> status_;
};

inline nlohmann::json ReadReport(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

}  // namespace app::test
