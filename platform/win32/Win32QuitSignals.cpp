// SIGTERM and SIGHUP turned into a call on the user-interface thread: the handler only writes
// the signal's number into a pipe (all it may safely do), and the message loop reads it.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win32/Win32Internal.h"

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGHUP};
constexpr int kQuitSignalCount = sizeof kQuitSignals / sizeof kQuitSignals[0];

// Written by the handler, so plain descriptors; -1 while no watch runs.
volatile sig_atomic_t g_writeEnd = -1;
int g_readEnd = -1;
std::function<void(int)> g_quit;
// What each signal did before the watch, given back when it ends.
struct sigaction g_before[kQuitSignalCount];

void OnQuitSignal(int Signal) {
    const int saved = errno;
    const int fd = g_writeEnd;
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(Signal);
        // A full pipe already holds a request: one more is not needed.
        [[maybe_unused]] const ssize_t n = ::write(fd, &number, 1);
    }
    errno = saved;
}

void ReadRequests() {
    unsigned char numbers[16];
    int last = 0;
    for (ssize_t n; (n = ::read(g_readEnd, numbers, sizeof numbers)) > 0;) last = numbers[n - 1];
    if (last != 0 && g_quit) g_quit(last);
}

// A signal the program was started to ignore (a hangup under nohup) stays ignored.
void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kQuitSignalCount; ++i) {
        ::sigaction(kQuitSignals[i], nullptr, &g_before[i]);
        if (g_before[i].sa_handler != SIG_IGN) ::sigaction(kQuitSignals[i], &action, nullptr);
    }
}

void RestoreQuitSignals() {
    for (int i = 0; i < kQuitSignalCount; ++i) ::sigaction(kQuitSignals[i], &g_before[i], nullptr);
}

}  // namespace

bool Win32_StartQuitSignalWatch(std::function<void(int Signal)> Quit) {
    g_quit = std::move(Quit);
    if (g_readEnd >= 0) return true;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    if (!Win32Qt_WatchDescriptor(ends[0], ReadRequests)) {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    CatchQuitSignals();
    return true;
}

void Win32_StopQuitSignalWatch() {
    if (g_readEnd < 0) return;
    RestoreQuitSignals();
    Win32Qt_UnwatchDescriptor();
    const int writeEnd = g_writeEnd;
    g_writeEnd = -1;
    ::close(writeEnd);
    ::close(g_readEnd);
    g_readEnd = -1;
    g_quit = nullptr;
}
