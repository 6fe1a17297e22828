#pragma once
// Runs a program (the real `village`) in a process of its own, its output into a log file.
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

// Starts `program` with the arguments, its standard output and error into `log`, without waiting;
// the process id, or -1 when it could not start. `environment`: NAME=value entries added to ours.
inline pid_t StartProgram(const std::string& program, const std::vector<std::string>& args, const std::string& log,
                          const std::vector<std::string>& environment = {}) {
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> names = environment;
    std::vector<char*> env;
    for (std::string& e : names) env.push_back(e.data());
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// The exit code of a started process once it ended; -1 when it did not exit by itself.
inline int WaitProgram(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Exit code of `program` with the arguments; its standard output and error go to `log`; -1 when it
// could not start or did not exit.
inline int RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& log) {
    const pid_t pid = StartProgram(program, args, log);
    return pid < 0 ? -1 : WaitProgram(pid);
}
