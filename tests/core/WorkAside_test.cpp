// Long work runs on a worker while the calling thread's messages keep flowing.
#include "core/WorkAside.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/vcl/ExtCtrls.h"

namespace {

TEST(WorkAside, TheWorkRunsOnAWorkerAndIsDoneWhenRunReturns) {
    const std::thread::id here = std::this_thread::get_id();
    std::thread::id there;
    bool done = false;
    WorkAside::Run([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        there = std::this_thread::get_id();
        done = true;
    });
    EXPECT_TRUE(done);
    EXPECT_NE(there, here);
}

TEST(WorkAside, TimersTickWhileTheWorkGoesOn) {
    int ticks = 0;
    TTimer timer(nullptr);
    timer.SetInterval(10);
    timer.OnTimer = [&](TObject*) { ++ticks; };
    WorkAside::Run([] { std::this_thread::sleep_for(std::chrono::milliseconds(400)); });
    timer.SetEnabled(false);
    // One round of messages per pause at the least: several in 400 ms, none when the wait blocks.
    EXPECT_GE(ticks, 3);
}

}  // namespace
