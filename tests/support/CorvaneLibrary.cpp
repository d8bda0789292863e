/*
 * Loads the media library into TCorvaneLibrary's own entry fields, reads its text results,
 * collects its window messages and runs a separate C program against the same library.
 */
#include "tests/support/CorvaneLibrary.h"

#include "tests/support/Shell.h"

namespace testing_vcl {

bool TCorvaneLibrary::Bind() {
    // Clears any earlier binding first, so a failed load leaves every entry null.
    Unbind();
    m_module = TModuleBinding<TCorvaneEntries>::Load("CorvaneDLL.dll");
    if (!m_module) return false;
    // Copies the bound entries into the base struct; m_module stays held so they remain valid.
    static_cast<TCorvaneEntries&>(*this) = m_module->Entries();
    return true;
}

void TCorvaneLibrary::Unbind() {
    // Entries are nulled before the module is released, so no pointer outlives the loaded library.
    static_cast<TCorvaneEntries&>(*this) = TCorvaneEntries{};
    m_module.reset();
}

namespace {

// The whole text, however long: the entry tells its length first.
std::string WholeText(int (*Entry)(char*, int)) {
    if (Entry == nullptr) return "";
    // Called with a null buffer, the entry returns the text's length; for 5 characters the buffer
    // below gets 6 bytes, the last for the terminator.
    const int length = Entry(nullptr, 0);
    if (length <= 0) return "";
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    Entry(text.data(), length + 1);
    // Cuts at the first NUL in case fewer characters were written.
    text.resize(text.find('\0'));
    return text;
}

}  // namespace

std::string TCorvaneLibrary::LastError() const { return WholeText(X_GetLastErrorText); }

std::string TCorvaneLibrary::LastNote() const { return WholeText(X_GetLastNoteText); }

HWND MakeGrabberMessageWindow(std::vector<TCorvaneMessage>& Into) {
    return Win32_CreateWindow(
        [&Into](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            // Only messages in the grabber's range are recorded; all others are ignored and return
            // 0.
            if (message >= CORVANE_WM_MEDIA_INIT_DONE && message <= CORVANE_WM_MEDIA_UNINIT_DONE) {
                Into.push_back({message, wParam, lParam});
            }
            return 0;
        },
        false, "");
}

std::string RunCorvanePeer(const std::string& Arguments) {
    const std::string peers = TEST_PEER_DIR;
    // Runs the peer with the library's path as its first argument, both paths quoted, and keeps
    // the command's log.
    return Shell(Quote(peers + "/corvane_c_peer") + " " + Quote(peers + "/CorvaneDLL.so") + " " + Arguments,
                 TCommandLog::Kept);
}

}  // namespace testing_vcl
