// The toolkit side of the quit signals: a notifier on the read end of the signal pipe.
#include "platform/win32/Win32Internal.h"

#include <QObject>
#include <QSocketNotifier>

namespace {

// Kept until unwatched, never destroyed at exit: the toolkit may be gone by then.
QSocketNotifier* g_notifier = nullptr;

}  // namespace

bool Win32Qt_WatchDescriptor(int fd, std::function<void()> readable) {
    Win32Qt_UnwatchDescriptor();
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    if (!notifier->isValid()) {
        delete notifier;
        return false;
    }
    QObject::connect(notifier, &QSocketNotifier::activated, [readable = std::move(readable)] { readable(); });
    g_notifier = notifier;
    return true;
}

void Win32Qt_UnwatchDescriptor() {
    delete g_notifier;
    g_notifier = nullptr;
}
