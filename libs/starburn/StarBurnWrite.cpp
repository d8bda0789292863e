// The DVD-Video file system (genisoimage -dvd-video), track-at-once writing and blanking.
#include "libs/starburn/StarBurnInternal.h"

#include "libs/childprocess/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <memory>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

using namespace burn;
using namespace starburn;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kBlockBytes = 2048;
constexpr useconds_t kPollMicroseconds = 100 * 1000;
constexpr int kDefaultStallMs = 3 * 60 * 1000;
constexpr int kDefaultGraceMs = 10 * 1000;
std::atomic<int> stallMs{kDefaultStallMs};
std::atomic<int> graceMs{kDefaultGraceMs};

struct ProgramRun {
    int exitStatus = -1;   // -1: not started or killed
    bool stalled = false;  // ended for making no progress
    std::string output;
    std::string errors;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a program with its standard output captured and its errors in errorFile.
ProgramRun Run(const std::vector<std::string>& args, const std::string& errorFile) {
    ProgramRun run;
    int errors = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (errors < 0) return run;
    childprocess::ChildJob job;
    job.arguments = args;
    job.errorFile = errors;
    job.onLine = [&run](std::string_view line) { run.output.append(line).append("\n"); };
    job.stallLimit = StallLimit();
    job.graceTime = GraceTime();
    childprocess::ChildResult child = childprocess::RunChild(job);
    close(errors);
    run.stalled = child.stalled;
    if (child.started)
        run.exitStatus = child.signalled ? -1 : child.exitCode;
    else
        run.errors = std::string("genisoimage could not be started: ") + std::strerror(child.startError);
    if (run.errors.empty()) run.errors = ReadFile(errorFile);
    return run;
}

// Starts genisoimage writing the image to a pipe, its errors to errorFile. The read end comes
// back in readFd (close-on-exec); -1 as the pid when the program could not be started.
int StartImageWriter(const std::vector<std::string>& args, const std::string& errorFile, int& readFd) {
    readFd = -1;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    int errors = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    childprocess::ChildJob job;
    job.arguments = args;
    job.outputFile = pipeEnds[1];
    job.errorFile = errors;
    childprocess::StartedChild child = errors >= 0 ? childprocess::StartChild(job) : childprocess::StartedChild{};
    if (errors >= 0) close(errors);
    close(pipeEnds[1]);
    if (child.pid < 0) {
        close(pipeEnds[0]);
        return -1;
    }
    readFd = pipeEnds[0];
    return child.pid;
}


// The last non-empty line of a program's errors, the part a person needs.
std::string LastLine(const std::string& text) {
    std::string line, last;
    std::stringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty()) last = line;
    }
    return last;
}

std::vector<std::string> ImageArguments(const std::string& root, const std::string& label, const std::string& publisher,
                                        const std::string& preparer) {
    return {"genisoimage", "-quiet", "-input-charset", "utf-8", "-dvd-video", "-follow-links",
            "-V", label, "-publisher", publisher, "-p", preparer, root};
}

bool MakeWorkFolder(std::string& folder) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/starburn-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return false;
    folder = buffer.data();
    return true;
}

void RemoveWorkFolder(const std::string& folder) {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);   // removes the link, not what it points to
}

// The video folder of a DVD folder ("x/VIDEO_TS"), "" when there is none.
// The folder is the VIDEO_TS folder itself (as the windows burn it) or the one that holds it.
std::string VideoFolderOf(const std::string& folder) {
    std::error_code ec;
    fs::path given = fs::path(folder);
    if (!given.has_filename()) given = given.parent_path();
    std::string name = given.filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    fs::path video = name == "VIDEO_TS" ? given : given / "VIDEO_TS";
    if (!fs::is_directory(video, ec)) return "";
    // The folder as it is found now: the image is made from the place that is checked, not from
    // whatever a link on the way leads to later.
    return fs::canonical(video, ec).string();
}

// Whether inner lies inside (or is) folder; both canonical.
bool Within(const fs::path& inner, const fs::path& folder) {
    auto i = inner.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++i)
        if (i == inner.end() || *i != *f) return false;
    return true;
}

// Why an entry of the DVD folder may not reach the disc: genisoimage follows links, so a link
// that leads out of the folder would put the bytes of some other file (a private one, a device,
// a huge or endless one) on the disc, and a link to a folder that holds it would loop. Links
// within the folder are followed. "" when the entry may go.
std::string EntryProblem(const fs::directory_entry& entry, const fs::path& folder) {
    std::error_code ec;
    const fs::path name = entry.path().lexically_relative(folder.parent_path());
    if (entry.is_symlink(ec)) {
        const fs::path target = fs::canonical(entry.path(), ec);
        if (ec) return "'" + name.string() + "' is a link that leads nowhere";
        if (!Within(target, folder))
            return "'" + name.string() + "' is a link to '" + target.string() + "', outside the VIDEO_TS folder";
        if (fs::is_directory(target, ec) && Within(fs::canonical(entry.path().parent_path(), ec), target))
            return "'" + name.string() + "' is a link to a folder that holds it";
    }
    return "";
}

// Root can change anything anyway: a folder of root's or of this user's is theirs alone.
bool OwnedByUs(const struct stat& st) { return st.st_uid == geteuid() || st.st_uid == 0; }
bool WritableByOthers(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// What is burned must be what was checked: genisoimage reads the folder again as it streams, so
// a folder another user can change (own it, write in it, or rename it away from a folder above
// it) could have a checked file swapped for a link to one of this user's files meanwhile. A
// sticky folder above (as /tmp) lets only the owner of an entry rename it; inside the video
// folder even a sticky one lets others add links. "" when nobody else can change it.
std::string ChangeableByOthers(const fs::path& folder) {
    struct stat st {};
    for (fs::path child = folder; child.has_parent_path() && child.parent_path() != child; child = child.parent_path()) {
        struct stat above {}, entry {};
        if (stat(child.parent_path().c_str(), &above) != 0 || lstat(child.c_str(), &entry) != 0 || !OwnedByUs(above) ||
            (WritableByOthers(above) && !((above.st_mode & S_ISVTX) != 0 && OwnedByUs(entry))))
            return "another user can change '" + child.parent_path().string() + "'";
    }
    if (lstat(folder.c_str(), &st) != 0 || !OwnedByUs(st) || WritableByOthers(st))
        return "another user can change '" + folder.string() + "'";
    return "";
}

// The first entry of the video folder that may not be burned, with why; "" when none.
std::string FolderProblem(const std::string& videoFolder) {
    std::error_code ec;
    const fs::path folder = fs::canonical(videoFolder, ec);
    if (ec) return "'" + videoFolder + "' cannot be read: " + ec.message();
    if (std::string problem = ChangeableByOthers(folder); !problem.empty()) return problem;
    // Links are looked at, never walked through: every entry reached lies inside the folder.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string problem = EntryProblem(*it, folder);
        struct stat st {};
        if (problem.empty() && it->is_directory(ec) && !it->is_symlink(ec) &&
            (lstat(it->path().c_str(), &st) != 0 || !OwnedByUs(st) || WritableByOthers(st)))
            problem = "another user can change '" + it->path().string() + "'";
        if (!problem.empty()) return problem;
    }
    if (ec) return "'" + videoFolder + "' cannot be read: " + ec.message();
    return "";
}

// Sizes the image genisoimage will stream at burn time; nothing is written but a link.
std::uint32_t PrepareImage(StarBurnDVDVideo& video, const std::string& videoFolder, const std::string& label,
                           const std::string& publisher, const std::string& preparer, std::string& reason) {
    std::string root = video.workFolder + "/root";
    std::error_code ec;
    fs::create_directory(root, ec);
    fs::create_directory_symlink(videoFolder, root + "/VIDEO_TS", ec);
    if (ec) {
        reason = "the DVD-Video tree could not be prepared: " + ec.message();
        return STARBURN_EXCEPTION_FILE_SYSTEM;
    }
    std::string errorFile = video.workFolder + "/genisoimage.log";
    auto args = ImageArguments(root, label, publisher, preparer);
    auto sizeArgs = args;
    sizeArgs.insert(sizeArgs.begin() + 1, "-print-size");
    ProgramRun sizing = Run(sizeArgs, errorFile);
    char* end = nullptr;
    long long blocks = std::strtoll(sizing.output.c_str(), &end, 10);
    if (sizing.stalled) {
        reason = "genisoimage made no progress sizing the DVD-Video file system and was ended (a stalled folder?)";
        return STARBURN_EXCEPTION_FILE_SYSTEM;
    }
    if (sizing.exitStatus != 0 || blocks <= 0) {
        reason = "genisoimage could not size the DVD-Video file system: " + LastLine(sizing.errors);
        return STARBURN_EXCEPTION_FILE_SYSTEM;
    }
    video.tree.videoFolder = videoFolder;
    video.tree.imageArguments = args;
    video.tree.errorFile = errorFile;
    video.tree.bytes = blocks * kBlockBytes;
    return STARBURN_OK;
}

}  // namespace

// The date fields are accepted; genisoimage stamps the file system with the present time.
MODULE_EXPORT std::uint32_t StarBurn_DVDVideo_Create(StarBurnDVDVideo** out, const char* folder, std::uint32_t,
                                                     char* text, std::uint32_t textSize, std::uint32_t* status,
                                                     const char* volumeLabel, const char* publisher,
                                                     const char* preparer, std::uint32_t, std::uint32_t, std::uint32_t,
                                                     std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
    CopyText(text, textSize, "");
    if (status) *status = 0;
    auto fail = [&](std::uint32_t exception, std::uint32_t win32Status, const std::string& reason) {
        CopyText(text, textSize, reason);
        if (status) *status = win32Status;
        return exception;
    };
    if (!out) return fail(STARBURN_EXCEPTION_INVALID_PARAMETER, 87, "no place for the DVD-Video object");
    *out = nullptr;
    std::string source = folder ? folder : "";
    std::string videoFolder = VideoFolderOf(source);
    if (videoFolder.empty()) return fail(STARBURN_EXCEPTION_FILE_SYSTEM, 3, "'" + source + "' has no VIDEO_TS folder");
    if (std::string problem = FolderProblem(videoFolder); !problem.empty())
        return fail(STARBURN_EXCEPTION_FILE_SYSTEM, 5, problem + ": the folder is not burned");
    auto* video = new StarBurnDVDVideo;
    if (!MakeWorkFolder(video->workFolder)) {
        delete video;
        return fail(STARBURN_EXCEPTION_FILE_SYSTEM, 82, "no work folder for the DVD-Video image");
    }
    std::string reason;
    std::uint32_t result = PrepareImage(*video, videoFolder, volumeLabel ? volumeLabel : "", publisher ? publisher : "",
                                      preparer ? preparer : "", reason);
    if (result != STARBURN_OK) {
        RemoveWorkFolder(video->workFolder);
        delete video;
        return fail(result, 31, reason);
    }
    *out = video;
    return STARBURN_OK;
}

MODULE_EXPORT void StarBurn_DVDVideo_GetSizeInUCHARs(StarBurnDVDVideo* video, std::int64_t* bytes) {
    if (bytes) *bytes = video ? video->tree.bytes : 0;
}

MODULE_EXPORT void StarBurn_DVDVideo_GetTreeNode(StarBurnDVDVideo* video, StarBurnTree** tree) {
    if (tree) *tree = video ? &video->tree : nullptr;
}

MODULE_EXPORT void StarBurn_DVDVideo_Destroy(StarBurnDVDVideo** video) {
    if (!video || !*video) return;
    RemoveWorkFolder((*video)->workFolder);
    delete *video;
    *video = nullptr;
}

namespace {

void Notify(const StarBurnGrabber& grabber, std::uint32_t code, void* first = nullptr, void* second = nullptr) {
    if (grabber.callback) grabber.callback(code, grabber.context, first, second);
}

// The burn events, made from the drive's status as it is polled.
class WriteReporter {
public:
    WriteReporter(const StarBurnGrabber& grabber, std::int64_t bytes) : grabber_(grabber), total_(bytes) {}

    void Begin() {
        Notify(grabber_, STARBURN_CN_TARGET_FILE_ANALYZE_BEGIN);
        std::int64_t blocks = total_ / kBlockBytes;
        Notify(grabber_, STARBURN_CN_TARGET_FILE_ANALYZE_END, &total_, &blocks);
        std::uint32_t waitMs = 0;
        Notify(grabber_, STARBURN_CN_WAIT_CACHE_FULL_BEGIN, &waitMs);
    }

    void Poll(burn_drive_status state, const burn_progress& progress) {
        if (state == BURN_DRIVE_WRITING && !writing_) {
            writing_ = true;
            Notify(grabber_, STARBURN_CN_WAIT_CACHE_FULL_END);
        }
        if (state == BURN_DRIVE_WRITING) Progress(static_cast<std::int64_t>(progress.sector) * kBlockBytes);
        if ((state == BURN_DRIVE_CLOSING_TRACK || state == BURN_DRIVE_CLOSING_SESSION) && !synchronizing_) {
            synchronizing_ = true;
            Notify(grabber_, STARBURN_CN_SYNCHRONIZE_CACHE_BEGIN);
        }
    }

    void End(bool wroteWell) {
        if (!writing_) Notify(grabber_, STARBURN_CN_WAIT_CACHE_FULL_END);
        if (wroteWell) Progress(total_);
        if (!synchronizing_) Notify(grabber_, STARBURN_CN_SYNCHRONIZE_CACHE_BEGIN);
        Notify(grabber_, STARBURN_CN_SYNCHRONIZE_CACHE_END);
    }

private:
    void Progress(std::int64_t written) {
        written = std::clamp<std::int64_t>(written, 0, total_);
        if (written <= reported_) return;   // never backwards, never the same twice
        reported_ = written;
        std::int64_t total = total_;
        Notify(grabber_, STARBURN_CN_PROGRESS, &total, &written);
    }

    const StarBurnGrabber& grabber_;
    std::int64_t total_;
    std::int64_t reported_ = -1;
    bool writing_ = false;
    bool synchronizing_ = false;
};

// The image as genisoimage streams it, counted: a stream that ends early is told from a full one
// (libburn pads a short track with zeros). The writer is watched while it streams: no bytes for
// the stall limit, or a stop, ends it, and the stream ends with it.
struct ImageStream {
    int fd = -1;
    off_t size = 0;
    std::int64_t received = 0;   // read on libburn's fifo thread, looked at after the write
    std::int64_t unread = 0;     // left in the pipe when the write ended
    std::unique_ptr<childprocess::StallWatch> watch;   // used on the fifo thread only
    childprocess::ChildStop stop;                       // requested by the write's own thread
    std::atomic<bool> stalled{false};
    std::atomic<pid_t> reader{0};   // the thread of libburn's fifo, which reads the pipe
};

// Waits for the writer's next bytes under the stall rule; false once it has been killed.
bool AwaitImageBytes(ImageStream& stream) {
    childprocess::StallWatch& watch = *stream.watch;
    for (;;) {
        if (stream.stop.Requested()) watch.End();
        if (!watch.Look()) return false;
        pollfd watched[2] = {{stream.fd, POLLIN, 0}, {stream.stop.WakeDescriptor(), POLLIN, 0}};
        int ready = poll(watched, watch.StopSeen() ? 1 : 2, watch.WaitMs());
        if (ready < 0 && errno != EINTR) return false;
        if (ready > 0 && watched[0].revents != 0) return true;
    }
}

int ReadImageStream(burn_source* source, unsigned char* buffer, int size) {
    auto* stream = static_cast<ImageStream*>(source->data);
    stream->reader = gettid();
    // The stall clock runs only while the drive's side waits for bytes: a drive that paused
    // before asking again does not count against genisoimage.
    if (stream->watch) stream->watch->Progress();
    int filled = 0;
    while (filled < size) {
        if (stream->watch && !AwaitImageBytes(*stream)) break;
        ssize_t n = read(stream->fd, buffer + filled, static_cast<std::size_t>(size - filled));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        filled += static_cast<int>(n);
        if (stream->watch) stream->watch->Progress();
    }
    if (stream->watch && stream->watch->Stalled()) stream->stalled = true;
    stream->received += filled;
    return filled;
}

off_t SizeOfImageStream(burn_source* source) { return static_cast<ImageStream*>(source->data)->size; }

int SetSizeOfImageStream(burn_source* source, off_t size) {
    static_cast<ImageStream*>(source->data)->size = size;
    return 1;
}

// What the writer had put in the pipe that nobody read: told apart, a writer that stopped short
// and a drive that stopped taking its bytes.
// A writer still writing is not followed past the image's end.
std::int64_t UnreadBytes(int fd, std::int64_t most) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::int64_t bytes = 0;
    char buffer[65536];
    ssize_t n;
    while (bytes < most && ((n = read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
        bytes += n > 0 ? n : 0;
    return bytes;
}

// libburn frees the record itself; the stream only closes its end of the pipe.
void FreeImageStream(burn_source* source) {
    auto* stream = static_cast<ImageStream*>(source->data);
    if (stream->fd >= 0) {
        stream->unread = UnreadBytes(stream->fd, stream->size - stream->received);
        close(stream->fd);
    }
    stream->fd = -1;
}

burn_source* NewImageStreamSource(ImageStream& stream) {
    auto* source = static_cast<burn_source*>(std::calloc(1, sizeof(burn_source)));
    if (!source) return nullptr;
    source->refcount = 1;
    source->read = ReadImageStream;
    source->get_size = SizeOfImageStream;
    source->set_size = SetSizeOfImageStream;
    source->free_data = FreeImageStream;
    source->data = &stream;
    return source;
}

struct WriteJob {
    burn_write_opts* options = nullptr;
    burn_disc* disc = nullptr;
    burn_session* session = nullptr;
    burn_track* track = nullptr;
    burn_source* file = nullptr;
    burn_source* fifo = nullptr;

    ~WriteJob() {
        if (fifo) burn_source_free(fifo);
        if (file) burn_source_free(file);
        if (track) burn_track_free(track);
        if (session) burn_session_free(session);
        if (disc) burn_disc_free(disc);
        if (options) burn_write_opts_free(options);
    }
};

// libburn learns what a disc now holds only when the drive is grabbed anew.
void Regrab(StarBurnGrabber& grabber) {
    Ungrab(grabber, false);
    Grab(grabber, TrayLoad::Leave);
}

// The track reads the image from genisoimage's pipe (the stream's source closes it).
bool PrepareJob(WriteJob& job, const StarBurnGrabber& grabber, burn_drive* drive, ImageStream& stream,
                bool testWrite) {
    job.options = burn_write_opts_new(drive);
    job.disc = burn_disc_create();
    job.session = burn_session_create();
    job.track = burn_track_create();
    job.file = NewImageStreamSource(stream);
    if (!job.options || !job.disc || !job.session || !job.track || !job.file) return false;
    job.fifo = burn_fifo_source_new(job.file, 2048, 2048, 0);
    if (!job.fifo) return false;
    burn_write_opts_set_write_type(job.options, BURN_WRITE_TAO, BURN_BLOCK_MODE1);
    burn_write_opts_set_simulate(job.options, testWrite ? 1 : 0);
    burn_write_opts_set_underrun_proof(job.options, grabber.bufferUnderrunProtection ? 1 : 0);
    burn_write_opts_set_perform_opc(job.options, grabber.performOpc ? 1 : 0);
    burn_write_opts_set_multi(job.options, 0);
    burn_track_define_data(job.track, 0, 0, 1, BURN_MODE1);
    if (burn_track_set_source(job.track, job.fifo) != BURN_SOURCE_OK) return false;
    burn_session_add_track(job.session, job.track, BURN_POS_END);
    burn_disc_add_session(job.disc, job.session, BURN_POS_END);
    return true;
}

}  // namespace

namespace {

// A cancel asked for by the grabber's owner, or a stalled image, ends the drive's write and the
// image's writer (once).
void EndWriteWhenAsked(StarBurnGrabber& grabber, burn_drive* drive, ImageStream& stream, bool& ended) {
    if (ended || !(grabber.cancelRequested.load() || stream.stalled.load())) return;
    ended = true;
    burn_drive_cancel(drive);
    stream.stop.Request();
}

// The threads of this process, by kernel id.
std::vector<std::string> ProcessThreads() {
    std::vector<std::string> threads;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/task", error))
        threads.push_back(entry.path().filename().string());
    std::sort(threads.begin(), threads.end());
    return threads;
}

std::vector<std::string> ThreadsStartedSince(const std::vector<std::string>& before) {
    std::vector<std::string> started;
    std::vector<std::string> now = ProcessThreads();
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(started));
    return started;
}

// libburn tells the drive idle before its worker thread has let go of the job: that thread still
// frees its share of the options and queues a message. Freeing the job (or libburn, when the
// module is unloaded) before it has ended frees what it is using.
void AwaitThreadsEnded(const std::vector<std::string>& threads) {
    constexpr int kMostWaits = 10 * 1000;   // 10 s in steps of 1 ms: a thread that hangs is not waited for
    for (int wait = 0; wait < kMostWaits; ++wait) {
        bool running = false;
        for (const auto& id : threads) {
            std::error_code error;
            if (fs::exists("/proc/self/task/" + id, error)) running = true;
        }
        if (!running) return;
        usleep(1000);
    }
}

// The write itself, on a prepared job: polls the drive until it is idle again and libburn's
// write thread has ended.
bool WriteJobOut(WriteJob& job, StarBurnGrabber& grabber, ImageStream& stream, WriteReporter& reporter,
                 std::string& problem) {
    burn_drive* drive = grabber.drive;
    reporter.Begin();
    std::vector<std::string> before = ProcessThreads();
    burn_disc_write(job.options, job.disc);
    std::vector<std::string> writeThreads = ThreadsStartedSince(before);
    burn_progress progress{};
    burn_drive_status state;
    bool ended = false;
    while ((state = burn_drive_get_status(drive, &progress)) == BURN_DRIVE_SPAWNING) usleep(kPollMicroseconds / 10);
    while (state != BURN_DRIVE_IDLE) {
        reporter.Poll(state, progress);
        EndWriteWhenAsked(grabber, drive, stream, ended);
        usleep(kPollMicroseconds);
        state = burn_drive_get_status(drive, &progress);
    }
    // The fifo's thread may have started before the write thread was told apart; freeing the
    // job ends it.
    std::erase(writeThreads, std::to_string(stream.reader.load()));
    AwaitThreadsEnded(writeThreads);
    // libburn can refuse a write and still say it wrote well: its queue tells.
    return burn_drive_wrote_well(drive) != 0 && !TakeQueuedProblem(problem);
}

}  // namespace

namespace {

// What ended a write, in the order of blame: the person, then genisoimage where it failed first,
// then the drive.
struct WriteOutcome {
    bool prepared = false, refused = false, wroteWell = false;
    std::string problem;                 // libburn's reason, taken from its queue during the write
    childprocess::ChildResult writer;    // genisoimage's end
};

// genisoimage failed on its own: by its exit code or a signal other than the broken pipe that a
// drive which stopped reading leaves it (after a good write, a broken pipe means it had more than
// it promised), or an image shorter than promised, counting what the drive never took.
bool WriterFailedFirst(const WriteOutcome& outcome, const ImageStream& stream, std::int64_t bytes) {
    const childprocess::ChildResult& w = outcome.writer;
    if (w.signalled) return w.exitSignal != SIGPIPE || outcome.wroteWell;
    if (w.exitCode != 0) return true;
    return stream.received + stream.unread < bytes;
}

std::uint32_t WriteVerdict(const ErrorSink& error, StarBurnGrabber& grabber, const WriteOutcome& outcome,
                           const ImageStream& stream, const StarBurnTree& tree, bool testWrite) {
    if (!outcome.prepared)
        return error.Fail(STARBURN_EXCEPTION_GENERIC, STARBURN_STATUS_NOT_ENOUGH_MEMORY,
                          "the write could not be prepared");
    if (outcome.refused) return error.Fail(STARBURN_EXCEPTION_UNSUPPORTED, STARBURN_STATUS_NOT_SUPPORTED, outcome.problem);
    const bool whole = outcome.wroteWell && (testWrite || (stream.received >= tree.bytes && !outcome.writer.signalled &&
                                                           outcome.writer.exitCode == 0));
    if (whole) return STARBURN_OK;   // a cancel that came too late changes nothing
    if (grabber.cancelRequested.load()) {
        MostSevereMessage(nullptr);   // libburn's view of its own cancel says nothing more
        return error.Fail(STARBURN_EXCEPTION_WRITE, STARBURN_STATUS_CANCELLED, "the write was cancelled");
    }
    if (stream.stalled.load()) {
        MostSevereMessage(nullptr);
        return error.Fail(STARBURN_EXCEPTION_FILE_SYSTEM, STARBURN_STATUS_GEN_FAILURE,
                          "genisoimage made no progress streaming the image and was ended (a stalled folder?)");
    }
    // A writer that failed or stopped early left zeros in place of the image's end (and may be
    // why the write failed): that is the reason to tell, not libburn's view of it. A writer that
    // died of a broken pipe only followed a drive that had stopped: the drive's reason is told.
    if (!testWrite && WriterFailedFirst(outcome, stream, tree.bytes)) {
        MostSevereMessage(nullptr);
        if (outcome.writer.signalled || outcome.writer.exitCode != 0)
            return error.Fail(STARBURN_EXCEPTION_FILE_SYSTEM, STARBURN_STATUS_GEN_FAILURE,
                              "genisoimage failed while streaming the image: " + LastLine(ReadFile(tree.errorFile)));
        return error.Fail(
            STARBURN_EXCEPTION_FILE_SYSTEM, STARBURN_STATUS_GEN_FAILURE,
            "genisoimage wrote " + std::to_string(stream.received) + " bytes of " + std::to_string(tree.bytes));
    }
    if (!outcome.wroteWell)
        return error.Fail(STARBURN_EXCEPTION_WRITE, STARBURN_STATUS_WRITE_FAULT,
                          outcome.problem.empty() ? "the drive stopped writing" : outcome.problem);
    return STARBURN_OK;
}

// Runs the prepared write; freeing the job closes the pipe, so a writer nobody reads from ends.
void WriteStream(StarBurnGrabber& grabber, ImageStream& stream, const StarBurnTree& tree, bool testWrite,
                 WriteOutcome& outcome) {
    WriteJob job;
    outcome.prepared = PrepareJob(job, grabber, grabber.drive, stream, testWrite);
    char reasons[BURN_REASONS_LEN] = {};
    outcome.refused = outcome.prepared && burn_precheck_write(job.options, job.disc, reasons, 0) <= 0;
    if (outcome.refused) outcome.problem = std::string("the disc cannot take the write: ") + reasons;
    if (!outcome.prepared || outcome.refused) return;
    WriteReporter reporter(grabber, tree.bytes);
    outcome.wroteWell = WriteJobOut(job, grabber, stream, reporter, outcome.problem);
    reporter.End(outcome.wroteWell);
}

}  // namespace

// The image is streamed from genisoimage straight into the track: it is never written to a file.
MODULE_EXPORT std::uint32_t StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(StarBurnGrabber* grabber, SB_ERR_PARAMS,
                                                                           StarBurnTree* tree, std::uint32_t,
                                                                           std::uint8_t testWrite, std::uint32_t,
                                                                           std::uint32_t, std::uint32_t) {
    SB_ERR;
    std::uint32_t result = 0;
    burn_drive* drive = GrabbedDrive(grabber, error, result);
    if (!drive) return result;
    if (!tree || tree->imageArguments.empty() || tree->bytes <= 0)
        return error.Fail(STARBURN_EXCEPTION_INVALID_PARAMETER, STARBURN_STATUS_INVALID_PARAMETER, "no file tree");
    // The folder may have changed since it was sized: what streams now must pass as it did then.
    if (std::string problem = FolderProblem(tree->videoFolder); !problem.empty())
        return error.Fail(STARBURN_EXCEPTION_FILE_SYSTEM, 5, problem + ": the folder is not burned");
    ImageStream stream;
    stream.size = static_cast<off_t>(tree->bytes);
    int writer = StartImageWriter(tree->imageArguments, tree->errorFile, stream.fd);
    if (writer < 0)
        return error.Fail(STARBURN_EXCEPTION_FILE_SYSTEM, STARBURN_STATUS_FILE_NOT_FOUND,
                          "genisoimage could not be started");
    stream.watch = std::make_unique<childprocess::StallWatch>(writer, StallLimit(), GraceTime());
    WriteOutcome outcome;
    WriteStream(*grabber, stream, *tree, testWrite != 0, outcome);
    if (stream.fd >= 0) close(stream.fd);   // no source took the pipe
    outcome.writer = childprocess::WaitChild(writer);
    grabber->performOpc = false;
    result = WriteVerdict(error, *grabber, outcome, stream, *tree, testWrite != 0);
    grabber->cancelRequested = false;
    if (result != STARBURN_OK) return result;
    Regrab(*grabber);
    return error.Succeed();
}

// Asks the grabber's running (or next) write to end; it fails with STARBURN_STATUS_CANCELLED
// unless it was already whole.
MODULE_EXPORT std::uint32_t StarBurn_CdvdBurnerGrabber_Cancel(StarBurnGrabber* grabber, char* text,
                                                              std::uint32_t textSize, std::uint32_t* status,
                                                              StarBurnCdbFailure*) {
    CopyText(text, textSize, "");
    if (status) *status = 0;
    if (!grabber) {
        CopyText(text, textSize, "no grabber");
        if (status) *status = STARBURN_STATUS_INVALID_PARAMETER;
        return STARBURN_EXCEPTION_INVALID_PARAMETER;
    }
    grabber->cancelRequested = true;
    return STARBURN_OK;
}

// Track-at-once writing with multi-session off closes the disc itself.
MODULE_EXPORT std::uint32_t StarBurn_CdvdBurnerGrabber_CloseSession(StarBurnGrabber* grabber, SB_ERR_PARAMS) {
    SB_ERR;
    std::uint32_t result = 0;
    if (!GrabbedDrive(grabber, error, result)) return result;
    return error.Succeed();
}

// Mode 0 blanks fast (the table of contents), any other mode the whole disc.
MODULE_EXPORT std::uint32_t StarBurn_CdvdBurnerGrabber_Blank(StarBurnGrabber* grabber, SB_ERR_PARAMS,
                                                             std::uint32_t mode) {
    SB_ERR;
    std::uint32_t result = 0;
    burn_drive* drive = GrabbedDrive(grabber, error, result);
    if (!drive) return result;
    burn_disc_status before = burn_disc_get_status(drive);
    if (before != BURN_DISC_FULL && before != BURN_DISC_APPENDABLE && before != BURN_DISC_BLANK)
        return error.Fail(STARBURN_EXCEPTION_NOT_READY, STARBURN_STATUS_NOT_READY, "no disc to blank");
    if (!burn_disc_erasable(drive))
        return error.Fail(STARBURN_EXCEPTION_UNSUPPORTED, STARBURN_STATUS_NOT_SUPPORTED, "the disc cannot be blanked");
    std::vector<std::string> threadsBefore = ProcessThreads();
    burn_disc_erase(drive, mode == 0 ? 1 : 0);
    std::vector<std::string> blankThreads = ThreadsStartedSince(threadsBefore);
    burn_progress progress{};
    while (burn_drive_get_status(drive, &progress) == BURN_DRIVE_SPAWNING) usleep(kPollMicroseconds / 10);
    while (burn_drive_get_status(drive, &progress) != BURN_DRIVE_IDLE) usleep(kPollMicroseconds);
    AwaitThreadsEnded(blankThreads);   // like a write's, the blanking thread outlives the idle drive
    std::string problem;
    if (burn_drive_wrote_well(drive) == 0 || TakeQueuedProblem(problem) || burn_disc_get_status(drive) != BURN_DISC_BLANK)
        return error.Fail(STARBURN_EXCEPTION_WRITE, STARBURN_STATUS_WRITE_FAULT,
                          problem.empty() ? "blanking failed" : problem);
    Regrab(*grabber);
    return error.Succeed();
}

// The erase of overwritable media, which libburn does not blank: the start of what the disc
// holds (its volume descriptors) is overwritten with zeros, so the disc reads as blank and its
// whole capacity is written anew by the next burn. Sequential media are refused: Blank them.
MODULE_EXPORT std::uint32_t StarBurn_CdvdBurnerGrabber_Format(StarBurnGrabber* grabber, SB_ERR_PARAMS) {
    SB_ERR;
    std::uint32_t result = 0;
    burn_drive* drive = GrabbedDrive(grabber, error, result);
    if (!drive) return result;
    if (burn_disc_get_status(drive) != BURN_DISC_BLANK || !Overwritable(drive))
        return error.Fail(STARBURN_EXCEPTION_UNSUPPORTED, STARBURN_STATUS_NOT_SUPPORTED,
                          "the disc is not overwritable");
    if (IsoBlocks(drive) == 0) return error.Succeed();   // nothing written: blank already
    // 32 blocks: the system area and the descriptors, aligned as DVD and BD media want it.
    std::vector<char> zeros(32 * kBlockBytes, 0);
    if (burn_random_access_write(drive, 0, zeros.data(), static_cast<off_t>(zeros.size()), 1) <= 0) {
        std::string problem;
        TakeQueuedProblem(problem);
        return error.Fail(STARBURN_EXCEPTION_WRITE, STARBURN_STATUS_WRITE_FAULT,
                          problem.empty() ? "the disc could not be overwritten" : problem);
    }
    Regrab(*grabber);
    return error.Succeed();
}

namespace starburn {

std::chrono::milliseconds StallLimit() { return std::chrono::milliseconds(stallMs.load()); }
std::chrono::milliseconds GraceTime() { return std::chrono::milliseconds(graceMs.load()); }

}  // namespace starburn

MODULE_EXPORT void starburn_set_time_limits(int stall_ms, int grace_ms) {
    stallMs.store(stall_ms > 0 ? stall_ms : kDefaultStallMs);
    graceMs.store(grace_ms > 0 ? grace_ms : kDefaultGraceMs);
}
