#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

namespace test_support {

// How a child process runs: as an unprivileged user (root passes permission checks, so a
// read-only folder is only read-only to others) and with a file size limit (writes past it fail
// as on a full disk).
struct ChildLimits {
    static ChildLimits Unprivileged(bool unprivileged = true) { return {unprivileged, {}}; }
    static ChildLimits MaxFileBytes(rlim_t bytes) { return {false, bytes}; }

    bool unprivileged = false;
    std::optional<rlim_t> maxFileBytes;
};

// The user id a root process drops to.
inline constexpr uid_t kNobody = 65534;

// Lets the unprivileged child reach `folder` and its parents, as any user could.
inline void OpenForOthers(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::permissions(
        folder, std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
        std::filesystem::perm_options::add, ec);
}

// Runs `body` in a forked child under `limits` and returns its exit status; a child that ends
// by a signal gives 128 + the signal. The body's gtest assertions do not reach the parent:
// it reports through its return value and the files it leaves.
inline int RunInChild(const ChildLimits& limits, const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        if (limits.maxFileBytes) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*limits.maxFileBytes, *limits.maxFileBytes};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                std::_Exit(120);
            }
        }
        if (limits.unprivileged && ::geteuid() == 0 &&
            (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            std::_Exit(121);
        }
        std::_Exit(body());
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace test_support
