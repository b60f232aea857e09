#pragma once
// Runs a shell command for a test and collects what it printed and its exit status.
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct CommandResult {
    int status = -1;
    std::string output;
};

inline CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe))
        result.output.append(buf, n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
