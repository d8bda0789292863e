// Work that may take long (a library call reading a large file from a slow disk), run on a
// worker while the calling thread keeps its messages flowing, as the run windows wait for
// theirs: windows go on repainting, timers tick and progress windows move meanwhile.
//
//   WorkAside::Run([&] { result = Library.Call(); });   // returns when the call has returned
//
// Work must not raise and must touch no window. Input that arrives meanwhile is processed too:
// the caller keeps its busy flag set for the wait.
#pragma once

#include <functional>

#include "platform/win32/Windows.h"

namespace WorkAside {

// The pause between message rounds; a worker that ends wakes the wait at once.
constexpr DWORD PauseMs = 50;

// Runs Work on a worker and waits for it; without a thread Work runs here.
void Run(const std::function<void()>& Work);

}  // namespace WorkAside
