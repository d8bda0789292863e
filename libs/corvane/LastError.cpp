/*
 * Keeps two texts, the last failure and the last encode note, each behind its own mutex, so any
 * thread may set or read either.
 */
#include "libs/corvane/LastError.h"

#include <mutex>

namespace corvane {

namespace {

struct LastErrorText {
    std::mutex mutex;
    std::string text;
};

LastErrorText& Shared() {
    // A function-local static is made on first use, and C++ makes that first use thread-safe.
    static LastErrorText shared;
    return shared;
}

LastErrorText& Note() {
    static LastErrorText note;
    return note;
}

}  // namespace

void SetLastError(const std::string& text) {
    if (text.empty()) return;
    auto& shared = Shared();
    std::lock_guard lock(shared.mutex);
    shared.text = text;
}

std::string LastError() {
    auto& shared = Shared();
    std::lock_guard lock(shared.mutex);
    return shared.text;
}

void SetEncodeNote(const std::string& text) {
    auto& note = Note();
    std::lock_guard lock(note.mutex);
    note.text = text;
}

std::string EncodeNote() {
    auto& note = Note();
    std::lock_guard lock(note.mutex);
    return note.text;
}

}  // namespace corvane
