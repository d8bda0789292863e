#include "core/WorkAside.h"

#include <atomic>
#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/win32/Win32Typed.h"

namespace WorkAside {

// The worker's last touch is the flag that lets the waiter go on; what it shares with the
// waiter is held by both, so neither outlives it.
void Run(const std::function<void()>& Work) {
    struct TWait {
        HANDLE Done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        std::atomic<bool> Busy{true};
    };
    const auto wait = std::make_shared<TWait>();
    const bool started = Win32_RunOnWorker([wait, &Work] {
        Work();
        if (wait->Done != nullptr) SetEvent(wait->Done);
        wait->Busy.store(false);
    });
    if (!started) {
        Work();
        wait->Busy.store(false);
    }
    while (wait->Busy.load()) {
        if (wait->Done != nullptr) WaitForSingleObject(wait->Done, PauseMs);
        else Sleep(PauseMs);
        Application->ProcessMessages();
    }
    if (wait->Done != nullptr) CloseHandle(wait->Done);
}

}  // namespace WorkAside
