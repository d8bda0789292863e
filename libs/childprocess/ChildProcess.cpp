/*
 * Runs a program as a child through posix_spawnp. RunChild owns the whole run: it feeds an input
 * file through a socket pair, splits the child's output into lines from a pipe, and lets a
 * StallWatch end the child after a stall or a ChildStop request, then reaps it. StartChild and
 * WaitChild instead start a child on the caller's own descriptors and wait for it later. Within
 * RunChild the order matters: spawn, close the child's ends in this process, converse, close ours,
 * then reap.
 */
#include "libs/childprocess/ChildProcess.h"

#include "libs/childprocess/Utf8Cut.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace childprocess {
namespace {

// Owns one file descriptor and closes it on destruction or Reset; -1 stands for none.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    bool Open() const { return fd_ >= 0; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// The child starts with no signal blocked and every signal at its default action, whatever
// this process has set for itself, and leads a process group of its own, so that ending it
// ends whatever it started too.
class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setpgroup(&attributes_, 0);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    posix_spawnattr_t* Get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

std::string VariableName(const char* entry) {
    const char* equals = std::strchr(entry, '=');
    return equals ? std::string(entry, equals) : std::string(entry);
}

// The child inherits this process's environment minus every name the job lists, and then gets each
// listed name that has a value; a listed name without a value is thereby removed. For example,
// listing TMPDIR without a value drops it, and listing LANG with C replaces any LANG with LANG=C.
std::vector<std::string> ChildEnvironment(const ChildJob& job) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string name = VariableName(*entry);
        bool changed = false;
        for (const auto& change : job.environment) changed = changed || change.first == name;
        if (!changed) entries.emplace_back(*entry);
    }
    for (const auto& [name, value] : job.environment) {
        if (value) entries.push_back(name + "=" + *value);
    }
    return entries;
}

// The pointers point into texts, so texts must outlive them and stay unchanged; the final null
// ends the list as argv and envp require.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Hands the input file to the child piece by piece, as fast as it takes it.
class Feeder {
public:
    Feeder(int file, Descriptor& socket, const ChildJob& job) : file_(file), socket_(socket), job_(job) {}

    // Called when the socket can take more; false once feeding has ended.
    bool Step(bool& complete) {
        // Step only refills once the buffer has been sent whole; a partial send just moves
        // position_, so a 65536-byte read of which 40000 went out sends the other 25536 next time.
        if (position_ == length_ && !Refill(complete)) return false;
        // MSG_NOSIGNAL turns a child that has closed its end into an error here instead of a
        // SIGPIPE.
        ssize_t sent = send(socket_.Get(), buffer_.data() + position_, length_ - position_, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            position_ += static_cast<std::size_t>(sent);
            fed_ += static_cast<std::uint64_t>(sent);
            if (job_.onFed) job_.onFed(fed_);
            return true;
        }
        // Only these errors mean try again; any other error, or a send of nothing, ends feeding.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
        socket_.Close();   // the child stopped reading
        return false;
    }

private:
    bool Refill(bool& complete) {
        ssize_t got;
        do {
            got = read(file_, buffer_.data(), buffer_.size());
        } while (got < 0 && errno == EINTR);
        if (got > 0) {
            position_ = 0;
            length_ = static_cast<std::size_t>(got);
            return true;
        }
        // End of file marks the input complete, a read error leaves it incomplete; either way
        // shutting the write side tells the child no more input comes.
        complete = got == 0;
        shutdown(socket_.Get(), SHUT_WR);
        socket_.Close();
        return false;
    }

    int file_;
    Descriptor& socket_;
    const ChildJob& job_;
    std::vector<char> buffer_ = std::vector<char>(64 * 1024);
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    std::uint64_t fed_ = 0;
};

// Reads what the child says until it closes its side; false once it has.
bool ReadMessages(int fd, LineSplitter& lines) {
    char buffer[8192];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        lines.Add(std::string_view(buffer, static_cast<std::size_t>(got)));
        return true;
    }
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
}

// The child has ended (it is left to be reaped).
bool Exited(pid_t pid) {
    siginfo_t info{};
    // WNOWAIT leaves the child to Reap; an si_pid still 0 means it has not ended yet.
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// The job's stop, when it has one, wakes the loop; a request ends the child as a stall does.
void WatchStop(const ChildJob& job, StallWatch& watch) {
    if (job.stop && job.stop->Requested()) watch.End();
}

void Converse(const ChildJob& job, pid_t pid, Descriptor& feedSocket, Descriptor& messages, ChildResult& result) {
    LineSplitter lines(job.onLine ? job.onLine : [](std::string_view) {});
    Feeder feeder(job.inputFile, feedSocket, job);
    StallWatch watch(pid, job.stallLimit, job.graceTime);
    // Without an input socket there is nothing to feed, so the input counts as complete from the
    // start.
    bool feeding = feedSocket.Open();
    bool reading = true;
    result.inputComplete = !feeding;
    if (feeding) SetNonBlocking(feedSocket.Get());
    SetNonBlocking(messages.Get());
    // The loop runs while either channel is open and ends early once Look gives up after killing
    // the child; WatchStop runs first each round, so a request is acted on before polling.
    while ((feeding || reading) && (WatchStop(job, watch), watch.Look())) {
        pollfd watched[3];
        nfds_t count = 0;
        int feedSlot = -1;
        int readSlot = -1;
        if (feeding) {
            feedSlot = static_cast<int>(count);
            watched[count++] = pollfd{feedSocket.Get(), POLLOUT, 0};
        }
        if (reading) {
            readSlot = static_cast<int>(count);
            watched[count++] = pollfd{messages.Get(), POLLIN, 0};
        }
        // The wake descriptor is watched only until the stop is seen; its byte stays readable, so
        // polling it afterwards would wake at once every round.
        if (job.stop && !watch.StopSeen()) watched[count++] = pollfd{job.stop->WakeDescriptor(), POLLIN, 0};
        // WaitMs caps the wait at a second, so the stall and grace limits are checked at least
        // that often.
        int ready = poll(watched, count, watch.WaitMs());
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        const bool progress = (feedSlot >= 0 && watched[feedSlot].revents != 0) ||
                               (readSlot >= 0 && watched[readSlot].revents != 0);
        // Readiness of the wake descriptor alone is not progress; the loop just goes round so
        // WatchStop sees the request.
        if (!progress) continue;
        watch.Progress();
        if (feedSlot >= 0 && watched[feedSlot].revents != 0) feeding = feeder.Step(result.inputComplete);
        if (readSlot >= 0 && watched[readSlot].revents != 0) reading = ReadMessages(messages.Get(), lines);
    }
    // Hands over the last line even when the child ended it without a newline.
    lines.Finish();
    // A child that closed its ends but lives on is watched with the same limits.
    while ((job.stallLimit.count() > 0 || job.stop) && !Exited(pid) && (WatchStop(job, watch), watch.Look()))
        usleep(20 * 1000);
    result.stalled = watch.Stalled();
    result.stopped = watch.Ended();
}

// EINTR is retried; any other wait error leaves the result's exit fields untouched.
void Reap(pid_t pid, ChildResult& result) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return;
    }
    if (WIFSIGNALED(status)) {
        result.signalled = true;
        result.exitSignal = WTERMSIG(status);
    } else if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
}

// Starts the job's program with the given standard descriptors (input -1: empty); 0 or the
// error number.
int Spawn(const ChildJob& job, int input, int output, int error, pid_t& pid) {
    SpawnActions actions;
    // Input -1 gives the child /dev/null, so it never reads this process's own standard input.
    if (input >= 0)
        posix_spawn_file_actions_adddup2(actions.Get(), input, 0);
    else
        posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.Get(), output, 1);
    posix_spawn_file_actions_adddup2(actions.Get(), error, 2);
    // Closing every descriptor from 3 up leaves the child only its three standard ones.
    posix_spawn_file_actions_addclosefrom_np(actions.Get(), 3);
    SpawnAttributes attributes;
    // Copied because Pointers needs writable strings; argv[0] is searched for along PATH.
    std::vector<std::string> arguments = job.arguments;
    std::vector<std::string> environment = ChildEnvironment(job);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    return posix_spawnp(&pid, argv[0], actions.Get(), attributes.Get(), argv.data(), envp.data());
}

}  // namespace

ChildStop::ChildStop() {
    // A failed pipe leaves both ends -1: Request then does nothing and Requested stays false.
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
}

ChildStop::~ChildStop() {
    for (int fd : wake_)
        if (fd >= 0) close(fd);
}

void ChildStop::Request() {
    if (wake_[1] < 0) return;
    const char byte = 1;
    // A failed write, such as on a full pipe, is ignored: bytes already waiting keep the request
    // visible.
    [[maybe_unused]] ssize_t ignored = write(wake_[1], &byte, 1);
}

bool ChildStop::Requested() const {
    pollfd readable{wake_[0], POLLIN, 0};
    // Polling does not consume the byte, so the request stays seen until Clear.
    return wake_[0] >= 0 && poll(&readable, 1, 0) > 0;
}

void ChildStop::Clear() {
    char bytes[64];
    // The pipe is non-blocking, so the drain ends when it is empty instead of waiting.
    while (wake_[0] >= 0 && read(wake_[0], bytes, sizeof bytes) > 0) {
    }
}

StallWatch::StallWatch(int pid, std::chrono::milliseconds limit, std::chrono::milliseconds grace)
    : pid_(pid), limit_(limit), grace_(grace), last_(Clock::now()) {}

void StallWatch::Progress() {
    // Once SIGTERM has gone out, progress no longer resets the clock, so the grace period always
    // runs out.
    if (!terminated_) last_ = Clock::now();
}

void StallWatch::End() {
    // A stop is marked seen even after a stall has already ended the child, but only counts as
    // ended when it caused the termination.
    stopSeen_ = true;
    if (terminated_) return;
    ended_ = true;
    Terminate(Clock::now());
}

void StallWatch::Terminate(Clock::time_point now) {
    // The negative pid signals the child's whole process group, which the child leads through its
    // spawn attributes.
    kill(-pid_, SIGTERM);
    terminated_ = true;
    terminatedAt_ = now;
}

int StallWatch::WaitMs() const {
    // No stall limit and no termination means poll may wait forever (-1).
    if (!terminated_ && limit_.count() <= 0) return -1;
    Clock::time_point due = terminated_ ? terminatedAt_ + grace_ : last_ + limit_;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
    // The wait is the time left until the stall or grace deadline, held to 0..1000 ms: with a
    // 30000 ms limit and 29500 ms since progress it is 500; with 5000 ms left it is 1000.
    return static_cast<int>(std::clamp<long long>(left, 0, 1000));
}

bool StallWatch::Look() {
    Clock::time_point now = Clock::now();
    if (!terminated_ && limit_.count() > 0 && now - last_ >= limit_) Terminate(now);
    // SIGKILL follows the first Look at least grace after SIGTERM; the false answer ends the
    // caller's loops.
    if (terminated_ && now - terminatedAt_ >= grace_) {
        kill(-pid_, SIGKILL);
        return false;
    }
    // The 20 ms poll below lets Reap follow without blocking forever, and runs only when a stall
    // limit or stop can end the child.
    return true;
}

void LineSplitter::Add(std::string_view bytes) {
    for (char c : bytes) {
        if (c == '\r' || c == '\n') {
            // Empty lines are dropped, so a CR LF pair yields a single line.
            if (!pending_.empty()) onLine_(pending_);
            pending_.clear();
            continue;
        }
        pending_.push_back(c);
        if (pending_.size() >= kLongestLine) HandOverPiece();
    }
}

// A piece of a long line ends before the letter that runs past the limit; that letter's bytes
// begin the next piece.
void LineSplitter::HandOverPiece() {
    const std::size_t length = Utf8CutLength(pending_, kLongestLine - 1);
    onLine_(std::string_view(pending_).substr(0, length));
    pending_.erase(0, length);
}

void LineSplitter::Finish() {
    if (!pending_.empty()) onLine_(pending_);
    pending_.clear();
}

// Empty arguments fail with EINVAL before anything is opened; on any early return the Descriptors
// close what was made.
ChildResult RunChild(const ChildJob& job) {
    ChildResult result;
    if (job.arguments.empty()) {
        result.startError = EINVAL;
        return result;
    }
    Descriptor feedOurs, feedTheirs, messagesOurs, messagesTheirs;
    // A socket pair rather than a pipe because the Feeder sends with MSG_NOSIGNAL, which works
    // only on sockets.
    if (job.inputFile >= 0) {
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
            result.startError = errno;
            return result;
        }
        feedOurs.Reset(pair[0]);
        feedTheirs.Reset(pair[1]);
    }
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        result.startError = errno;
        return result;
    }
    messagesOurs.Reset(pipeEnds[0]);
    messagesTheirs.Reset(pipeEnds[1]);

    pid_t pid = -1;
    int spawned = Spawn(job, feedTheirs.Get(), job.outputFile >= 0 ? job.outputFile : messagesTheirs.Get(),
                        job.errorFile >= 0 ? job.errorFile : messagesTheirs.Get(), pid);
    // Closing the child's ends here means the message pipe reads end of file once the child and
    // its descendants close theirs.
    feedTheirs.Close();
    messagesTheirs.Close();
    if (spawned != 0) {
        result.startError = spawned;
        return result;
    }
    result.started = true;
    Converse(job, pid, feedOurs, messagesOurs, result);
    feedOurs.Close();
    messagesOurs.Close();
    Reap(pid, result);
    return result;
}

StartedChild StartChild(const ChildJob& job) {
    StartedChild child;
    // Without pipes of its own a started child needs the caller's output and error descriptors;
    // missing ones fail with EINVAL.
    if (job.arguments.empty() || job.outputFile < 0 || job.errorFile < 0) {
        child.startError = EINVAL;
        return child;
    }
    pid_t pid = -1;
    child.startError = Spawn(job, job.inputFile, job.outputFile, job.errorFile, pid);
    if (child.startError == 0) child.pid = pid;
    return child;
}

ChildResult WaitChild(int pid) {
    ChildResult result;
    // A pid of 0 or less is treated as never started and nothing is waited for; otherwise Reap
    // blocks until the child ends.
    result.started = pid > 0;
    if (result.started) Reap(pid, result);
    return result;
}

}  // namespace childprocess
