// The kill harness of the save tests: this test binary run again as a child with one test's filter and
// extra environment entries, killed with SIGKILL a given time after it said it is ready (by creating a
// file), then reaped. The ready file is waited for minutes (a loaded machine starts a child slowly), and a
// child that ends before it is ready is seen at once.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vuvo::kill_test {

struct TKilledChild {
    bool spawned = false;
    bool started = false;   // the ready file appeared within five minutes
    bool endedEarly = false; // the child ended before it was ready
    bool signalled = false; // the child died of the kill, not on its own
    int status = 0;
    long aliveMs = 0;       // from the ready file to the kill
};

// Whether `path` appeared within the limit; false at once when the child ended first (reaped into status).
inline bool KillChildWaitFor(const std::string& path, std::chrono::milliseconds limit, pid_t pid, int* status,
                             bool* ended) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(path)) {
        if (waitpid(pid, status, WNOHANG) == pid) {
            *ended = true;
            return false;
        }
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs "<self> --gtest_filter=<filter>" with the environment less GTEST_ entries plus `extra`, its output
// thrown away; once `ready` exists, waits `delay` and kills it.
inline TKilledChild RunAndKillChild(const std::string& filter, const std::vector<std::string>& extra,
                                    const std::string& ready, std::chrono::milliseconds delay) {
    TKilledChild result;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("GTEST_", 0) != 0) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filterArg = "--gtest_filter=" + filter;
    char* argv[] = {self.data(), filterArg.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    result.spawned = posix_spawn(&pid, self.c_str(), &quiet, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    if (!result.spawned) return result;
    result.started = KillChildWaitFor(ready, std::chrono::minutes(5), pid, &result.status, &result.endedEarly);
    const auto readyAt = std::chrono::steady_clock::now();
    if (result.started) std::this_thread::sleep_for(delay);
    if (!result.endedEarly) {
        kill(pid, SIGKILL);
        waitpid(pid, &result.status, 0);
    }
    result.aliveMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - readyAt).count();
    result.signalled = WIFSIGNALED(result.status);
    return result;
}

}  // namespace vuvo::kill_test
