// The user session's own scheduler: it shows a notification at its time whether the game still runs or
// not, so a reminder due hours after the player left reaches them. `SystemdUserScheduler` hands each
// one to systemd's user manager as a transient timer that runs `notify-send`; the commands are argument
// vectors run without a shell, so no text of the game is ever read as a command. Main thread only; a
// hand-over waits for the two short commands it runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Notifications {

class ISessionScheduler {
public:
    virtual ~ISessionScheduler() = default;
    // Shows `title` and `text` `seconds` from now (at least 1) under the name `unit`, replacing what
    // that name showed before; false when the scheduler refused.
    virtual bool Hand(const std::string& unit, const std::string& title, const std::string& text,
                      std::int64_t seconds) = 0;
    virtual void Cancel(const std::string& unit) = 0;
};

class SystemdUserScheduler final : public ISessionScheduler {
public:
    // Null where the session has no systemd user manager (its socket under $XDG_RUNTIME_DIR) or
    // `systemd-run`, `systemctl` or `notify-send` is not on the PATH.
    static std::unique_ptr<SystemdUserScheduler> Find();

    bool Hand(const std::string& unit, const std::string& title, const std::string& text,
              std::int64_t seconds) override;
    void Cancel(const std::string& unit) override;

    // The commands, as the argument vectors they are run with.
    static std::vector<std::string> HandCommand(const std::string& unit, const std::string& title,
                                                const std::string& text, std::int64_t seconds);
    static std::vector<std::string> CancelCommand(const std::string& unit);
};

// Exit code of the program (looked up on the PATH) run with the arguments, its output discarded;
// -1 when it could not start or did not exit.
int RunQuietly(const std::vector<std::string>& command);

}  // namespace Platform::Notifications
