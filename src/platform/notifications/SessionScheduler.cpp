/*
 * Schedules desktop notifications through systemd's user manager by running its command line tools
 * as child processes. A scheduler should come from `Find`, which checks for the manager and the
 * three programs the commands need. `Hand` then stops any timer of the same name and starts a new
 * one. Both steps go through `RunQuietly`, which blocks until the child ends.
 */
#include "platform/notifications/SessionScheduler.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform::Notifications {

namespace {

bool OnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string_view rest(path);
    // Walks the colon-separated folders in order and skips empty ones: "/a::/b" tests /a, then /b.
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        if (!folder.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / program;
            if (::access(candidate.c_str(), X_OK) == 0) return true;
        }
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

}  // namespace

int RunQuietly(const std::vector<std::string>& command) {
    if (command.empty()) return -1;
    // posix_spawnp takes mutable char pointers, so the arguments are copied. `words` must not
    // change after this loop, because `argv` points into its strings.
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Must follow the open of descriptor 1: the actions run in order, and this one copies whatever
    // 1 is by then.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number directly instead of setting errno.
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::unique_ptr<SystemdUserScheduler> SystemdUserScheduler::Find() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return nullptr;
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be examined counts as
    // missing.
    if (!std::filesystem::exists(std::filesystem::path(runtime) / "systemd" / "private", error)) return nullptr;
    for (const char* program : {"systemd-run", "systemctl", "notify-send"})
        if (!OnPath(program)) return nullptr;
    return std::make_unique<SystemdUserScheduler>();
}

std::vector<std::string> SystemdUserScheduler::HandCommand(const std::string& unit, const std::string& title,
                                                           const std::string& text, std::int64_t seconds) {
    // "--" ends notify-send's options: a title that starts with a dash stays a title.
    return {"systemd-run",
            "--user",
            "--quiet",
            "--collect",
            "--unit=" + unit,
            "--on-active=" + std::to_string(std::max<std::int64_t>(seconds, 1)) + "s",
            "--timer-property=AccuracySec=1s",
            "notify-send",
            "--app-name=Voxel Village",
            "--",
            title,
            text};
}

std::vector<std::string> SystemdUserScheduler::CancelCommand(const std::string& unit) {
    // systemd-run names the timer after the unit, so "reminder" is stopped as "reminder.timer".
    return {"systemctl", "--user", "stop", unit + ".timer"};
}

bool SystemdUserScheduler::Hand(const std::string& unit, const std::string& title, const std::string& text,
                                std::int64_t seconds) {
    // A timer of the same name left by an earlier hand-over would make systemd-run refuse the name.
    Cancel(unit);
    // True means that systemd-run accepted the timer, not that the notification has been shown.
    return RunQuietly(HandCommand(unit, title, text, seconds)) == 0;
}

// The exit code is ignored because stopping a timer that does not exist fails, which is the usual
// case for a first hand-over.
void SystemdUserScheduler::Cancel(const std::string& unit) { RunQuietly(CancelCommand(unit)); }

}  // namespace Platform::Notifications
