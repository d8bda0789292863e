// spumux_main and its progress counter.
#include "libs/dozezedav/Dozezedav.h"

#include "libs/ModuleExport.h"
#include "libs/childprocess/ChildProcess.h"
#include "libs/dozezedav/MpegHeader.h"
#include "libs/dozezedav/ProgramReport.h"
#include "libs/dozezedav/ProjectXml.h"
#include "libs/dozezedav/TemporaryPlace.h"
#include "libs/dozezedav/Verdict.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dozezedav {
namespace {

// Raised from the child's feed callback and read through getSubtitleMuxPercent by another thread
// while a call runs.
ProgressCounter muxPercent;
// Lets only one spumux_main run at a time; a second concurrent call gets DOZEZEDAV_BUSY.
std::atomic<bool> muxBusy{false};

bool Given(const char* text) { return text && *text; }

// Owns a read-only descriptor on the input. Size stays 0 when open or fstat fails, and it feeds
// both the progress percentage and the stall limit.
class InputFile {
public:
    explicit InputFile(const char* path) : fd_(open(path, O_RDONLY | O_CLOEXEC)) {
        struct stat st {};
        if (fd_ >= 0 && fstat(fd_, &st) == 0) size_ = static_cast<std::uint64_t>(st.st_size);
    }
    ~InputFile() {
        if (fd_ >= 0) close(fd_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    int Descriptor() const { return fd_; }
    std::uint64_t Size() const { return size_; }

private:
    int fd_;
    std::uint64_t size_ = 0;
};

// For example, 50 of 200 bytes fed gives 25; an unknown size of 0 reads as 100, so progress never
// stalls below the end.
int PercentOf(std::uint64_t fed, std::uint64_t size) {
    if (size == 0 || fed >= size) return 100;
    return static_cast<int>(fed * 100 / size);
}

// True only when fstat succeeds and the file holds at least one byte.
bool HasBytes(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && st.st_size > 0;
}

// The rules only spumux needs: it took all of the input, wrote something, and added a
// sub-picture when the project held any.
int MuxVerdict(const ChildResult& run, const SpumuxReport& report, int sourceItems, int outputFd) {
    int shared = SharedVerdict(run, report);
    // The shared rules take precedence, so a failed or stopped run is reported as such before any
    // spumux-only rule is checked.
    if (shared != DOZEZEDAV_OK) return shared;
    // When the project listed sub-pictures or the program read any, at least one must have been
    // added; a count the report never gave counts as 0.
    if (sourceItems + report.SubtitlesRead() > 0 && report.SubtitlesAdded().value_or(0) == 0)
        return DOZEZEDAV_NOTHING_ADDED;
    // The run must have consumed all of its input and left a non-empty output file.
    if (!run.inputComplete || !HasBytes(outputFd)) return DOZEZEDAV_NO_OUTPUT;
    return DOZEZEDAV_OK;
}

int Mux(const char* xml, const char* in, const char* out, std::string& detail) {
    ProjectXml project;
    // Only a project whose root element is "subpictures" is accepted.
    if (!project.Load(xml) || project.RootName() != "subpictures") return DOZEZEDAV_BAD_PROJECT;
    VideoStandard standard = StandardOfFile(in);
    if (standard == VideoStandard::Unknown) return DOZEZEDAV_NOT_MPEG;
    InputFile input(in);
    if (input.Descriptor() < 0) return DOZEZEDAV_NOT_MPEG;

    // The format detected from the input video is written into the project copy that spumux reads.
    project.SetRootAttribute("format", StandardName(standard));
    project.ResolveFonts();
    // The Plain name keeps the user's file name out of the argument passed to spumux; the copy is
    // removed when this object is destroyed.
    TemporaryFile copy(out, ".xml", Naming::Plain);
    if (!copy.Made() || !project.Save(copy.Path())) return DOZEZEDAV_FILE_ERROR;
    // spumux writes into this hidden file, which replaces out only after a passing verdict.
    TemporaryFile output(out, ".vob");
    if (!output.Made()) return DOZEZEDAV_FILE_ERROR;

    SpumuxReport report;
    ChildJob job;
    job.arguments = {"spumux", copy.Path()};
    job.environment = {{"VIDEO_FORMAT", std::nullopt}};   // the project says it
    job.inputFile = input.Descriptor();
    job.outputFile = output.Descriptor();
    // RaiseTo never lowers the counter, so the percentage only moves forward.
    job.onFed = [&](std::uint64_t fed) { muxPercent.RaiseTo(PercentOf(fed, input.Size())); };
    // Each line of output is fed to the report, which MuxVerdict and FirstError read after the
    // run.
    job.onLine = [&](std::string_view line) { report.Take(line); };
    // The same stop that dozezedav_stop requests, so another thread can end the run.
    job.stop = &StopOf(DOZEZEDAV_SPUMUX);
    // Larger inputs get a longer stall limit.
    SetTimeLimits(job, input.Size());
    ChildResult run = RunChild(job);

    int verdict = MuxVerdict(run, report, project.SpuCount(), output.Descriptor());
    // The first error line is kept for any result, including success.
    detail = report.FirstError();
    // A run that never started or was stopped wrote nothing that could fill the disk, so the space
    // check is skipped for those results.
    if (verdict != DOZEZEDAV_OK && verdict != DOZEZEDAV_NO_PROGRAM && verdict != DOZEZEDAV_STOPPED &&
        OutOfSpace(output.Path(), detail))
        return DOZEZEDAV_DISK_FULL;
    if (verdict != DOZEZEDAV_OK) return verdict;
    // The rename replaces any file at out; on failure the destructor removes the hidden output.
    if (!output.MoveTo(out)) return DOZEZEDAV_FILE_ERROR;
    muxPercent.RaiseTo(100);
    return DOZEZEDAV_OK;
}

}  // namespace
}  // namespace dozezedav

MODULE_EXPORT int spumux_main(const char* xml, const char* in, const char* out) {
    using namespace dozezedav;
    // The guard comes first, so a rejected concurrent call leaves the running call's counter and
    // stop untouched.
    CallGuard guard(muxBusy);
    if (!guard.Held()) return DOZEZEDAV_BUSY;
    // The counter and the stop are reset even for bad arguments, so neither carries over from an
    // earlier call.
    muxPercent.Reset();
    StopOf(DOZEZEDAV_SPUMUX).Clear();
    if (!Given(xml) || !Given(in) || !Given(out)) return DOZEZEDAV_BAD_ARGUMENT;
    std::string detail;
    int result = DOZEZEDAV_FILE_ERROR;
    try {
        // Mux can throw, for example from allocation.
        result = Mux(xml, in, out, detail);
    } catch (...) {   // nothing thrown may cross into the caller
        result = DOZEZEDAV_FILE_ERROR;
    }
    // Every result, including success, replaces what dozezedav_last_failure reports for this
    // entry.
    RecordResult(DOZEZEDAV_SPUMUX, result, detail);
    return result;
}

// Hands out the address of a plain int in static storage; this module writes it through
// atomic_ref.
MODULE_EXPORT int* getSubtitleMuxPercent(void) { return dozezedav::muxPercent.Address(); }
