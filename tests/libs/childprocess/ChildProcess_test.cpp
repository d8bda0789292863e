// A stalled program that ignores the request to end, and a Stop that comes after the stall: the
// watcher waits for the grace time to run out without burning a core.
#include "libs/childprocess/ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A program that says nothing and ignores SIGTERM (the ignore is inherited by its sleep).
childprocess::ChildJob DeafSilentJob(const childprocess::ChildStop* stop) {
    childprocess::ChildJob job;
    job.arguments = {"sh", "-c", "trap '' TERM; sleep 30"};
    job.stallLimit = std::chrono::milliseconds(200);
    job.graceTime = std::chrono::milliseconds(1500);
    job.stop = stop;
    return job;
}

}  // namespace

TEST(ChildStall, AStopAfterTheStallWaitsOutTheGraceWithoutSpinning) {
    childprocess::ChildStop stop;
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));   // the stall has ended it by now
        stop.Request();
    });
    const double before = ProcessCpuSeconds();
    childprocess::ChildResult run = childprocess::RunChild(DeafSilentJob(&stop));
    const double used = ProcessCpuSeconds() - before;
    stopper.join();
    EXPECT_TRUE(run.started);
    EXPECT_TRUE(run.stalled) << "the stall came first and is the reason";
    EXPECT_TRUE(run.signalled);
    EXPECT_EQ(run.exitSignal, SIGKILL) << "it ignored SIGTERM, so the grace time killed it";
    // About 1.4 s pass between the Stop and the kill; a busy loop would use nearly all of it.
    EXPECT_LT(used, 0.25) << "CPU seconds used while waiting: " << used;
}

TEST(ChildStall, AStopBeforeAnyStallIsTheReason) {
    childprocess::ChildStop stop;
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));   // the program has set its trap
        stop.Request();
    });
    childprocess::ChildJob job = DeafSilentJob(&stop);
    job.stallLimit = std::chrono::milliseconds(0);
    job.graceTime = std::chrono::milliseconds(1000);
    const double before = ProcessCpuSeconds();
    childprocess::ChildResult run = childprocess::RunChild(job);
    const double used = ProcessCpuSeconds() - before;
    stopper.join();
    EXPECT_TRUE(run.stopped);
    EXPECT_FALSE(run.stalled);
    EXPECT_EQ(run.exitSignal, SIGKILL);
    EXPECT_LT(used, 0.25);
}
