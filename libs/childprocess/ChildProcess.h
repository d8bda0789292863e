// One program run as a child, for the outside-library modules: found through PATH, started
// without a shell, in a process group of its own and with no descriptor of ours, its input fed
// from a file (with a count of the bytes handed over), its messages read line by line. A child
// that makes no progress (takes no input, says nothing) for its limit is asked to end (SIGTERM
// to its group), and killed (SIGKILL) when it is still there after the grace time. A stop asked
// for from another thread ends it the same way at once.
//
//   ChildJob job;  job.arguments = {"spumux", project};  job.onLine = ...;
//   ChildResult run = RunChild(job);      blocks the calling thread until the child is gone
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace childprocess {

// A request to end a running child, made from any thread; a job that names it watches it.
class ChildStop {
public:
    ChildStop();
    ~ChildStop();
    ChildStop(const ChildStop&) = delete;
    ChildStop& operator=(const ChildStop&) = delete;
    void Request();           // any thread, any number of times
    bool Requested() const;
    void Clear();             // forgets a request, for the next run
    int WakeDescriptor() const { return wake_[0]; }   // readable once requested

private:
    int wake_[2] = {-1, -1};
};

struct ChildJob {
    std::vector<std::string> arguments;   // arguments[0] is the program's name, looked up in PATH
    // Variables set (a value) or removed (nullopt) in the child's copy of our environment.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    int inputFile = -1;    // fed to the child's standard input; -1: the input is empty
    int outputFile = -1;   // the child's standard output; -1: read as messages with its errors
    int errorFile = -1;    // the child's standard error; -1: read as messages
    // No input taken and nothing said for this long ends the child; zero: no limit.
    std::chrono::milliseconds stallLimit{0};
    std::chrono::milliseconds graceTime{5000};   // from SIGTERM to SIGKILL
    const ChildStop* stop = nullptr;             // ends the child when requested
    std::function<void(std::uint64_t bytesFed)> onFed;     // after every piece handed over
    std::function<void(std::string_view line)> onLine;     // lines split at CR and at LF
};

struct ChildResult {
    bool started = false;        // false: the program could not be run (startError says why)
    int startError = 0;
    bool signalled = false;      // it died by a signal (exitSignal)
    int exitSignal = 0;
    int exitCode = -1;           // its exit code when it exited
    bool inputComplete = false;  // the whole input file was handed over
    bool stalled = false;        // it was ended for making no progress within stallLimit
    bool stopped = false;        // it was ended because its stop was requested
};

// Runs the job to its end; the calling thread feeds the input and reads the messages.
ChildResult RunChild(const ChildJob& job);

// Starts the job's program and leaves it running, for a caller that reads its output itself:
// outputFile and errorFile must be given; inputFile is handed over as the child's input (-1:
// empty); no limit applies. WaitChild reaps it.
struct StartedChild {
    int pid = -1;          // -1: the program could not be run (startError says why)
    int startError = 0;
};
StartedChild StartChild(const ChildJob& job);
ChildResult WaitChild(int pid);

// The stall rule for a child whose output the caller reads itself: no progress for the limit
// asks the child's group to end (SIGTERM), and the grace time after that kills it (SIGKILL).
// End asks at once (a stop). A zero limit watches only for End.
class StallWatch {
public:
    StallWatch(int pid, std::chrono::milliseconds limit, std::chrono::milliseconds grace);
    void Progress();               // the child did something
    void End();                    // asks the child to end now (once ended, a stop has been seen)
    int WaitMs() const;            // how long a poll may wait before the next Look; -1: for ever
    bool Look();                   // applies the rule; false once the child has been killed
    bool Stalled() const { return terminated_ && !ended_; }
    bool Ended() const { return ended_; }
    // A stop was asked for (by End), whether or not a stall had already ended the child: its
    // wake-up need not be watched any more.
    bool StopSeen() const { return stopSeen_; }

private:
    using Clock = std::chrono::steady_clock;
    void Terminate(Clock::time_point now);
    int pid_;
    std::chrono::milliseconds limit_, grace_;
    Clock::time_point last_;
    bool terminated_ = false;
    bool ended_ = false;
    bool stopSeen_ = false;
    Clock::time_point terminatedAt_;
};

// Splits a stream of bytes into lines at CR and at LF, dropping empty ones; a line longer than
// the limit is handed over in pieces, each ending with a whole UTF-8 letter.
class LineSplitter {
public:
    explicit LineSplitter(std::function<void(std::string_view)> onLine) : onLine_(std::move(onLine)) {}
    void Add(std::string_view bytes);
    void Finish();

private:
    void HandOverPiece();
    static constexpr std::size_t kLongestLine = 16384;
    std::function<void(std::string_view)> onLine_;
    std::string pending_;
};

}  // namespace childprocess
