// The real program started as its own process, as a person's desktop starts it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_vcl {

// The caller's environment with a private runtime folder and home, on the offscreen platform.
class TProgramEnvironment {
public:
    TProgramEnvironment(const std::string& Runtime, const std::string& Home);
    char** Get() { return m_pointers.data(); }

private:
    std::vector<std::string> m_strings;
    std::vector<char*> m_pointers;
};

// Starts Program with no arguments in Env; -1 when it could not be started.
pid_t StartProgram(const std::string& Program, TProgramEnvironment& Env);
// The process has not ended (it is not reaped).
bool StillRunning(pid_t Pid);
// The process catches Signal (it installed a handler for it).
bool CatchesSignal(pid_t Pid, int Signal);
// Waits up to TimeoutMs for the process to end; its wait status, or -1 when it did not end.
int WaitForEnd(pid_t Pid, int TimeoutMs);

}  // namespace testing_vcl
