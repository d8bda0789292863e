/*
 * Starts the program as a child process and watches it. TProgramEnvironment copies the caller's
 * environ without four variables, then sets those four afresh. It keeps both the strings and a
 * null-ended pointer array, and StartProgram hands that array to posix_spawn. StillRunning and
 * WaitForEnd poll waitpid without blocking. Once either has reaped the process, its status cannot
 * be read again. CatchesSignal reads the SigCgt mask from /proc.
 */
#include "tests/support/ProgramProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace testing_vcl {

TProgramEnvironment::TProgramEnvironment(const std::string& Runtime, const std::string& Home) {
    const std::vector<std::string> replaced = {"QT_QPA_PLATFORM=", "XDG_RUNTIME_DIR=", "HOME=", "XDG_CONFIG_HOME="};
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool keep = true;
        // rfind at position 0 is a prefix test, so "HOME=" drops HOME but keeps HOMEDIR.
        for (const std::string& r : replaced) keep = keep && entry.rfind(r, 0) != 0;
        if (keep) m_strings.push_back(entry);
    }
    m_strings.push_back("QT_QPA_PLATFORM=offscreen");
    m_strings.push_back("XDG_RUNTIME_DIR=" + Runtime);
    m_strings.push_back("HOME=" + Home);
    m_strings.push_back("XDG_CONFIG_HOME=" + Home + "/.config");
    // The pointers are taken only after every push_back, since a later push could move the
    // strings' buffers.
    for (std::string& s : m_strings) m_pointers.push_back(s.data());
    m_pointers.push_back(nullptr);
}

pid_t StartProgram(const std::string& Program, TProgramEnvironment& Env) {
    std::string path = Program;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, Env.Get()) != 0) return -1;
    return pid;
}

bool StillRunning(pid_t Pid) {
    int status = 0;
    return ::waitpid(Pid, &status, WNOHANG) == 0;
}

bool CatchesSignal(pid_t Pid, int Signal) {
    std::ifstream status("/proc/" + std::to_string(Pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        // The mask is hex after "SigCgt:", and bit Signal-1 stands for Signal: SIGTERM, 15, is bit
        // 14.
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        return (mask >> (Signal - 1)) & 1ULL;
    }
    return false;
}

int WaitForEnd(pid_t Pid, int TimeoutMs) {
    // The loop polls every 20 ms from 0 through TimeoutMs. For 100 ms that is six polls, at 0, 20,
    // 40, 60, 80 and 100.
    for (int waited = 0; waited <= TimeoutMs; waited += 20) {
        int status = 0;
        const pid_t r = ::waitpid(Pid, &status, WNOHANG);
        if (r == Pid) return status;
        if (r < 0) return -1;
        ::usleep(20000);
    }
    return -1;
}

}  // namespace testing_vcl
