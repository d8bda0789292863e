// The desktop's requests to end (SIGTERM, SIGHUP) reach the user-interface thread's loop as a
// call, from whichever thread the signal lands on, also while a real message box waits there.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Interaction.h"
#include "platform/win32/Windows.h"
#include "tests/support/TestHelpers.h"

namespace {

bool HandlerIsDefault(int Signal) {
    struct sigaction now {};
    ::sigaction(Signal, nullptr, &now);
    return now.sa_handler == SIG_DFL;
}

TEST(Win32QuitSignals, EachSignalIsACallOnTheInterfaceThread) {
    std::vector<int> heard;
    const auto ui = std::this_thread::get_id();
    bool onUi = true;
    ASSERT_TRUE(Win32_StartQuitSignalWatch([&](int Signal) {
        heard.push_back(Signal);
        onUi = onUi && std::this_thread::get_id() == ui;
    }));
    for (int signal : {SIGTERM, SIGHUP}) {
        // Sent from another thread, as the desktop's signal may land on any of the program's.
        std::thread([signal] { ::kill(::getpid(), signal); }).join();
        EXPECT_TRUE(testing_vcl::RunUntil([&] { return !heard.empty() && heard.back() == signal; }, 3000)) << signal;
    }
    EXPECT_EQ(heard, (std::vector<int>{SIGTERM, SIGHUP}));
    EXPECT_TRUE(onUi);
    Win32_StopQuitSignalWatch();
    EXPECT_TRUE(HandlerIsDefault(SIGTERM));
    EXPECT_TRUE(HandlerIsDefault(SIGHUP));
}

// A program started to ignore hangups (nohup) goes on ignoring them, and what each signal did
// before the watch is what it does after.
TEST(Win32QuitSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    ::signal(SIGHUP, SIG_IGN);
    bool heard = false;
    ASSERT_TRUE(Win32_StartQuitSignalWatch([&](int) { heard = true; }));
    ::kill(::getpid(), SIGHUP);
    testing_vcl::RunUntil([&] { return heard; }, 500);
    Win32_StopQuitSignalWatch();
    EXPECT_FALSE(heard);
    struct sigaction after {};
    ::sigaction(SIGHUP, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
    ::signal(SIGHUP, SIG_DFL);
}

// A real question waiting in its own loop: the request is heard there, and cancelling the open
// questions answers it as its Cancel does.
TEST(Win32QuitSignals, AnOpenMessageBoxIsAnsweredAsCancelled) {
    TInteractionService* real = DefaultInteractionService();
    bool heard = false;
    ASSERT_TRUE(Win32_StartQuitSignalWatch([&](int) {
        heard = true;
        real->CancelOpenQuestions();
    }));
    std::thread desktop([] {
        ::usleep(300000);
        ::kill(::getpid(), SIGTERM);
    });
    const TModalResult answer = real->MessageBox("Stop the process?", "Quellox", mtConfirmation, mbYesNo);
    desktop.join();
    Win32_StopQuitSignalWatch();
    EXPECT_TRUE(heard);
    EXPECT_EQ(answer, mrCancel);
}

}  // namespace
