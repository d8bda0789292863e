/*
 * Holds the rules and state the two entry points share. SharedVerdict turns a child's run and its
 * report into a result code, and OutOfSpace reclassifies failures caused by a nearly full disk.
 * SetTimeLimits applies limits set through dozezedav_set_time_limits. Stops and last failures are
 * kept in two slots, 0 for DOZEZEDAV_SPUMUX and 1 for any other entry. The failure slots are
 * guarded by a mutex and read back by dozezedav_last_failure.
 */
#include "libs/dozezedav/Verdict.h"

#include "libs/dozezedav/Dozezedav.h"
#include "libs/childprocess/Utf8Cut.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sys/statvfs.h>
#include <unistd.h>

namespace dozezedav {
namespace {

constexpr int kDefaultStallMs = 3 * 60 * 1000;
constexpr int kDefaultGraceMs = 10 * 1000;
// Added to the stall limit per whole mebibyte of input.
constexpr std::uint64_t kMsPerMegabyte = 100;
constexpr std::size_t kLongestReason = 240;
// Less free than this after a failed write is a full disk: the programs write in pieces of a
// few sectors.
constexpr std::uint64_t kNearlyFullBytes = 1024 * 1024;
// Written by dozezedav_set_time_limits and read each time SetTimeLimits prepares a job.
std::atomic<int> stallMs{kDefaultStallMs};
std::atomic<int> graceMs{kDefaultGraceMs};

struct Failure {
    int code = DOZEZEDAV_OK;
    std::string reason;
};
std::mutex failuresLock;
Failure failures[2];
childprocess::ChildStop stops[2];

// "ERR:  Error 84 -- Invalid or incomplete multibyte ..." as a line for a person: the blanks
// and line ends trimmed, and no longer than a log line holds.
std::string Trimmed(std::string text) {
    // Tabs and line ends become spaces first, so the trim below removes them too.
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    std::size_t first = text.find_first_not_of(' ');
    // Text that is all blanks becomes empty, and RecordResult then falls back to the code's own
    // text.
    if (first == std::string::npos) return "";
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // For example, 300 bytes are cut at no more than 237, on a UTF-8 boundary, and "..." is added,
    // so the result never exceeds 240 bytes.
    if (text.size() > kLongestReason) text = text.substr(0, childprocess::Utf8CutLength(text, kLongestReason - 3)) + "...";
    return text;
}

}  // namespace

bool OutOfSpace(const std::string& Place, const std::string& ProgramError) {
    // The program's own error text settles it without looking at the disk.
    if (ProgramError.find("No space left on device") != std::string::npos) return true;
    struct statvfs disk {};
    // When the file system cannot be queried, the failure is not blamed on space.
    if (::statvfs(Place.c_str(), &disk) != 0) return false;
    // The blocks kept for the superuser are written by a program run as the superuser.
    const std::uint64_t blocks = ::geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
    // For example, 200 free blocks of 4096 bytes make 819200 bytes, under 1048576, so the disk
    // counts as full.
    return blocks * disk.f_frsize < kNearlyFullBytes;
}

void SetTimeLimits(ChildJob& job, std::uint64_t InputBytes) {
    // For example, a 500 MiB input with the default gives 180000 + 500 × 100 = 230000 ms; integer
    // division means an input under 1 MiB adds nothing.
    job.stallLimit = std::chrono::milliseconds(static_cast<std::uint64_t>(stallMs.load()) +
                                               InputBytes / (1024 * 1024) * kMsPerMegabyte);
    job.graceTime = std::chrono::milliseconds(graceMs.load());
}

// Any entry other than DOZEZEDAV_SPUMUX maps to slot 1.
childprocess::ChildStop& StopOf(int entry) { return stops[entry == DOZEZEDAV_SPUMUX ? 0 : 1]; }

// The first matching rule wins. A run that was both stopped and signalled therefore reports
// STOPPED, and an "ERR:" line outranks a format mismatch.
int SharedVerdict(const ChildResult& run, const ProgramReport& report) {
    if (!run.started) return DOZEZEDAV_NO_PROGRAM;
    if (run.stopped) return DOZEZEDAV_STOPPED;
    if (run.stalled) return DOZEZEDAV_STALLED;
    if (run.signalled) return DOZEZEDAV_PROGRAM_KILLED;
    if (run.exitCode != 0) return DOZEZEDAV_PROGRAM_FAILED;
    if (!report.FirstError().empty()) return DOZEZEDAV_PROGRAM_ERROR;
    if (report.WrongFormat()) return DOZEZEDAV_WRONG_FORMAT;
    return DOZEZEDAV_OK;
}

void RecordResult(int entry, int code, const std::string& detail) {
    const char* name = entry == DOZEZEDAV_SPUMUX ? "spumux" : "dvdauthor";
    // A success records code OK with an empty reason, clearing the entry's earlier failure.
    Failure failure{code, ""};
    if (code != DOZEZEDAV_OK) {
        std::fprintf(stderr, "dozezedav: %s: %s%s%s\n", name, dozezedav_error_text(code), detail.empty() ? "" : ": ",
                     detail.c_str());
        // For a full disk the program's detail is replaced by the code's own text; stderr still
        // gets the full detail.
        std::string reported = code == DOZEZEDAV_DISK_FULL ? "" : Trimmed(detail);
        failure.reason = std::string(name) + ": " + (reported.empty() ? dozezedav_error_text(code) : reported);
    }
    std::lock_guard<std::mutex> hold(failuresLock);
    failures[entry == DOZEZEDAV_SPUMUX ? 0 : 1] = failure;
}

void ProgressCounter::RaiseTo(int value) {
    // atomic_ref over a plain int lets Address hand out an ordinary int* while writes stay atomic.
    std::atomic_ref<int> counter(value_);
    int seen = counter.load();
    // A failed compare_exchange_weak reloads seen. The loop ends once value is stored or seen is
    // already as high; for example, seen 40 and value 30 leaves 40.
    while (value > seen && !counter.compare_exchange_weak(seen, value)) {
    }
}

}  // namespace dozezedav

extern "C" __attribute__((visibility("default"))) const char* dozezedav_error_text(int code) {
    switch (code) {
    case DOZEZEDAV_OK:
        return "done";
    case DOZEZEDAV_BAD_ARGUMENT:
        return "a file name is missing";
    case DOZEZEDAV_BAD_PROJECT:
        return "the project XML can't be read";
    case DOZEZEDAV_NOT_MPEG:
        return "the input holds no MPEG video";
    case DOZEZEDAV_NO_PROGRAM:
        return "the program could not be started";
    case DOZEZEDAV_PROGRAM_FAILED:
        return "the program failed";
    case DOZEZEDAV_PROGRAM_KILLED:
        return "the program was killed";
    case DOZEZEDAV_PROGRAM_ERROR:
        return "the program reported an error";
    case DOZEZEDAV_NO_OUTPUT:
        return "the program wrote no output";
    case DOZEZEDAV_NOTHING_ADDED:
        return "no sub-picture was added";
    case DOZEZEDAV_WRONG_FORMAT:
        return "the video format declared is not the video's";
    case DOZEZEDAV_DEST_TAKEN:
        return "the destination folder is not empty";
    case DOZEZEDAV_FILE_ERROR:
        return "a file could not be written or moved";
    case DOZEZEDAV_BUSY:
        return "a call of the same kind is running";
    case DOZEZEDAV_STALLED:
        return "the program made no progress for too long and was ended";
    case DOZEZEDAV_DISK_FULL:
        return "the disk that takes the output is full";
    case DOZEZEDAV_STOPPED:
        return "the program was stopped";
    case DOZEZEDAV_BUTTONS_LOST:
        return "a menu would lose buttons";
    default:
        return "unknown result";
    }
}

extern "C" __attribute__((visibility("default"))) int dozezedav_last_failure(int entry, char* text, int size) {
    using namespace dozezedav;
    Failure failure;
    // Any other entry reads as a default Failure: code OK and an empty reason.
    if (entry == DOZEZEDAV_SPUMUX || entry == DOZEZEDAV_AUTHOR) {
        std::lock_guard<std::mutex> hold(failuresLock);
        failure = failures[entry == DOZEZEDAV_SPUMUX ? 0 : 1];
    }
    if (text && size > 0) {
        // Copies at most size − 1 bytes, cut on a UTF-8 boundary, and always terminates; a size of
        // 1 yields just the terminator.
        std::size_t length = childprocess::Utf8CutLength(failure.reason, static_cast<std::size_t>(size - 1));
        std::memcpy(text, failure.reason.data(), length);
        text[length] = '\0';
    }
    // The code is returned even when no buffer is given.
    return failure.code;
}

extern "C" __attribute__((visibility("default"))) void dozezedav_set_time_limits(int stall_ms, int grace_ms) {
    // A zero or negative value restores the default instead of disabling the limit.
    dozezedav::stallMs.store(stall_ms > 0 ? stall_ms : dozezedav::kDefaultStallMs);
    dozezedav::graceMs.store(grace_ms > 0 ? grace_ms : dozezedav::kDefaultGraceMs);
}

extern "C" __attribute__((visibility("default"))) void dozezedav_stop(int entry) {
    // Other entry values are ignored.
    if (entry == DOZEZEDAV_SPUMUX || entry == DOZEZEDAV_AUTHOR) dozezedav::StopOf(entry).Request();
}
