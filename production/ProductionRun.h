// The production pipeline: the steps a run window starts, and what they report.
//
//   TProductionRun run(Host);                       Host: what the steps tell and ask (a window)
//   run.Start(RunParametersFor(Settings, ClipInfo));          once per run
//   run.ConvertClips(); run.MuxSubtitles(); run.CreateTitleMenu(); run.CreateChapterMenus();
//   run.AuthorDVD(); run.BurnDisc(Folder, Drive, Speed);     the mode's steps, in this order
//
// A mode's job (production/ProductionJob.h) runs its steps in order. Each step ends done or with
// the idle reason the run ends with, carrying why it failed; the reason and the result line are
// the job's to write. All on the user-interface thread: the clip and menu encodes are blocking calls
// that keep the thread's messages flowing; each mux and the authoring run their library call on a
// worker the host starts while this thread waits with its messages flowing. Only this thread
// binds, times and frees a library; the worker only calls into it. A folder the authoring library
// made counts as a disc only once it reads back.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/LanguageMessages.h"
#include "libs/dozezedav/Dozezedav.h"
#include "platform/win32/Windows.h"
#include "production/AuthorXml.h"
#include "production/AuthoredDisc.h"
#include "production/ClipEncode.h"
#include "production/MenuFiles.h"
#include "production/RunParameters.h"

class TSubChapter;

constexpr const char* AuthoringLibraryName = "dozezedav.dll";

// Which run of the authoring library a binding is for.
enum class TAuthoringJob { SubtitleMux, Authoring };

// The authoring library's entry points, bound for one run: the run's own are required, the
// other run's are bound when present.
template <TAuthoringJob Job>
struct TAuthoringEntries {
    spumux_main_fn spumux_main = nullptr;
    getSubtitleMuxPercent_fn getSubtitleMuxPercent = nullptr;
    author_main_fn author_main = nullptr;
    getVOBsMB_fn getVOBsMB = nullptr;
    dozezedav_last_failure_fn dozezedav_last_failure = nullptr;   // a library without it gives no reason
    dozezedav_stop_fn dozezedav_stop = nullptr;                   // a library without it cannot be stopped
    template <typename Bind>
    void ForEachEntry(Bind&& Entry) {
        constexpr TEntryNeed mux = Job == TAuthoringJob::SubtitleMux ? TEntryNeed::Required : TEntryNeed::Optional;
        constexpr TEntryNeed author = Job == TAuthoringJob::Authoring ? TEntryNeed::Required : TEntryNeed::Optional;
        Entry("spumux_main", spumux_main, mux);
        Entry("getSubtitleMuxPercent", getSubtitleMuxPercent, mux);
        Entry("author_main", author_main, author);
        Entry("getVOBsMB", getVOBsMB, author);
        Entry("dozezedav_last_failure", dozezedav_last_failure, TEntryNeed::Optional);
        Entry("dozezedav_stop", dozezedav_stop, TEntryNeed::Optional);
    }
};
using TSubtitleMuxLibrary = TModuleBinding<TAuthoringEntries<TAuthoringJob::SubtitleMux>>;
using TAuthoringLibrary = TModuleBinding<TAuthoringEntries<TAuthoringJob::Authoring>>;

// Why a run went idle. The reason's log line is message kMsgUserAbort + reason (the
// "<<< ..." lines of the message table); kIdleQuiet logs none.
enum TIdleReason : int {
    kIdleQuiet = -1,
    kIdleUserAbort = 0,
    kIdleFinished = 1,
    kIdleConvertParameter = 2,
    kIdleConvertProcess = 3,
    kIdleMuxParameter = 4,
    kIdleMuxProcess = 5,
    kIdleTitleMenuParameter = 6,
    kIdleTitleMenuConvert = 7,
    kIdleTitleMenuMux = 8,
    kIdleChapterMenuParameter = 9,
    kIdleChapterMenuConvert = 10,
    kIdleChapterMenuMux = 11,
    kIdleAuthorParameter = 12,
    kIdleAuthorProcess = 13,
    kIdleAuthorNotStarted = 14,
    kIdleConvertNotStarted = 15,
    kIdleBurnCancelled = 16,
    kIdleBurnFailed = 17,
};
static_assert(Language::kMsgUserAbort + int{kIdleBurnFailed} == Language::kMsgBurnProcessWrong);

// How a step ended: done, or the reason the run goes idle with and, when a program or a check
// said why, its words (the job logs them once, before the result line).
struct TStepEnd {
    TStepEnd() = default;
    TStepEnd(TIdleReason Idle, String Why = String()) : Reason(Idle), Failure(std::move(Why)) {}
    std::optional<TIdleReason> Reason;
    String Failure;
    bool Done() const { return !Reason; }
};

// The library counters a host may read on a timer while a step runs.
enum class TStepTimer { Convert, Spumux, Author };

// What the steps tell and ask of whoever runs them. Every call comes on the user-interface thread.
class TStepHost {
public:
    virtual ~TStepHost() = default;
    virtual void Log(const String& Text) = 0;
    virtual void ShowProgress(int Percent) { (void)Percent; }       // the step's bar
    virtual void ShowBurnProgress(int Percent) { (void)Percent; }   // the burning bar
    // A clip's encode starts, and ends with its whole length done.
    virtual void ClipStarted(int DurationSec) { (void)DurationSec; }
    virtual void ClipFinished(int DurationSec) { (void)DurationSec; }
    // The step's library counter may be read (TProductionRun's readers) from now until Off.
    virtual void TimeStep(TStepTimer Timer, bool On) { (void)Timer, (void)On; }
    // Starts Work on a worker; false when no thread could be made.
    virtual bool StartWorker(std::function<void()> Work) { return Win32_RunOnWorker(std::move(Work)); }
    // The window whose messages the media library keeps flowing; null without one.
    virtual HWND MessageWindow() const { return nullptr; }
    // The burner's questions: Message's "try another disc?" (true for OK), and a failure box.
    virtual bool AskForAnotherDisc(int Message) { (void)Message; return false; }
    virtual void TellBurnFailure(int Message) { (void)Message; }
    // A burn that failed while it ran: Text says why (an error box).
    virtual void TellBurnProblem(const String& Text) { (void)Text; }
    // Before a rewritable disc that holds data is erased: Question names what it holds (true for Yes).
    virtual bool AskToErase(const String& Question) { (void)Question; return false; }
    // The questions before a run: a box with OK, a Yes/No question (true for Yes), and Message's
    // OK/Cancel question captioned "Burn to disc ?" (true for OK).
    virtual void Inform(const String& Text) { (void)Text; }
    virtual bool AskYesNo(const String& Text) { (void)Text; return false; }
    virtual bool AskBurnQuestion(int Message) { (void)Message; return false; }
};

class TProductionRun {
public:
    explicit TProductionRun(TStepHost& Host) : m_host(Host) {}
    ~TProductionRun();
    TProductionRun(const TProductionRun&) = delete;
    TProductionRun& operator=(const TProductionRun&) = delete;

    TRunParameters Parameters;
    // A new run of Parameters: its notes, its erase count and any Stop start over.
    void Start(TRunParameters RunParameters);
    // A new run: its notes and any Stop start over.
    void BeginRun();
    // A new showing of the window: a back picture that failed to load is tried again.
    void RetryBackPicture() { b_BackButtonUsable = true; }

    // ---- the steps ----------------------------------------------------------------------------
    TStepEnd ConvertClips();
    TStepEnd MuxSubtitles();
    TStepEnd CreateTitleMenu();
    TStepEnd CreateChapterMenus();
    TStepEnd AuthorDVD();
    // The burn of Folder with the drive and speed of the window's lists; a disc swapped or erased
    // is examined anew.
    TStepEnd BurnDisc(const String& Folder, int Drive, int Speed);
    // author.xml for the whole disc, and where the disc goes; false when it could not be written.
    bool WriteAuthorXml();
    // A folder larger than the chosen disc is told in the log, so a run that ends "finished" does
    // not leave the person believing it fits.
    void LogOversizedFolder();

    // ---- read while a step runs (the host's timers and Stop) ------------------------------------
    bool IsEncoding() const { return MediaEncoder != nullptr; }
    // Whether any library is bound: none is once its step ended.
    bool HoldsLibrary() const { return MediaEncoder != nullptr || MuxLibrary != nullptr || AuthorLibrary != nullptr; }
    // Whether the worker is still busy with a library call.
    bool WorkerBusy() const { return m_workerBusy.load(); }
    // Whether a running encode, mux, authoring or burn can be stopped; Stop ends its program (the
    // step then fails with its own line) and does nothing when none runs.
    bool CanStop() const;
    void Stop();
    // A confirmed Stop: the run ends as aborted at the next step's end, and the running program
    // is stopped.
    void RequestStop();
    bool UserAborted() const { return m_userAbort; }
    // The encoder's seconds done, frames per second and frames written; false when none runs.
    bool ReadEncodeInfo(std::int32_t (&Info)[3]) const;
    std::optional<int> MuxPercent() const;
    std::optional<Int64> AuthoredMegabytes() const;
    // Bar 1's percent for the authored megabytes; logs the fixing pass's start once.
    int AuthorPercent(Int64 Megabytes);

    // ---- what the steps leave ---------------------------------------------------------------------
    const std::vector<String>& SubtitledVobFiles() const { return SubtitledVobs; }
    const String& MenuMusic() const { return s_MenuMusic; }
    const String& AuthorXmlFile() const { return s_AuthorXml; }
    const String& DvdDest() const { return s_DVDDest; }
    const String& DvdFolder() const { return s_DVDFolder; }
    const TAuthorProgress& AuthorTotals() const { return AuthorProgress; }
    // The clip VOBs' total the authoring bar counts against (a test sets its own).
    void SetAuthorTotalMB(Int64 Megabytes) { AuthorProgress.i_TotalVobMB = Megabytes; }

private:
    // What the steps leave, for the later steps and the job.
    std::vector<String> SubtitledVobs;   // the clip VOBs this run gave a subtitle stream
    String s_MenuMusic;                  // the last menu encode's music, or "NoFile"
    String s_AuthorXml;
    String s_DVDDest;                    // the folder author.xml names (holds VIDEO_TS)
    String s_DVDFolder;                  // its VIDEO_TS folder, the one the burning step burns
    TAuthorProgress AuthorProgress;      // the clip VOBs' total and the fixing pass's note
    bool b_BackButtonUsable = true;      // false once a back picture failed to load
    int i_EraseCount = 0;
    bool m_userAbort = false;            // Stop was confirmed

    // library bindings, each held only while its step runs
    std::unique_ptr<TMediaEncoder> MediaEncoder;
    std::unique_ptr<TSubtitleMuxLibrary> MuxLibrary;
    std::unique_ptr<TAuthoringLibrary> AuthorLibrary;

    // A clip or menu encode: the media library's answer, or no library to call.
    enum TEncodeResult : int { kEncodeFailed = -1, kEncodeOk = 0, kEncodeNoLibrary = 2 };
    // A step run on the worker.
    enum TWorkerResult : int { kWorkerNotDone = 0, kWorkerDone = 1, kWorkerNoLibrary = 2 };
    // Preparing a menu's files: kMenuNone when there is no such menu to make.
    enum TMenuPrepareResult : int { kMenuNotMade = 0, kMenuReady = 1, kMenuNone = 2 };
    // Preparing a clip's subtitle mux: kMuxNone when the clip goes without.
    enum TMuxPrepareResult : int { kMuxFailed = -1, kMuxNone = 0, kMuxReady = 1 };
    static constexpr int kNoWorker = -1000000;
    // A program's run (an encode, a mux, the authoring): its result (a TEncodeResult or a
    // TWorkerResult) and, when it failed, why in the program's words ("" when it kept none).
    struct TProgramEnd {
        TProgramEnd(int Code, String Why = String()) : Result(Code), Failure(std::move(Why)) {}
        int Result = 0;
        String Failure;
    };
    // A library call that threw: none of the module's own codes, so a failure.
    static constexpr int kCallThrew = -1;

    // A mux's files: its XML, the VOB it muxes into and the file it writes.
    struct TMuxFiles {
        String s_Xml, s_In, s_Out;
    };

    TStepHost& m_host;
    TExpectedDisc m_expected;            // what the authored folder must read back as
    std::map<String, double> m_writtenSeconds;   // each VOB this run encoded: its length as written
    int m_muxCode = 0;                   // the library's code for the last mux
    bool m_workFolderNoted = false;      // the work folder's note is in this run's log
    // the worker: busy from its start until its result is in m_workerResult
    HANDLE m_workerDone = nullptr;
    std::atomic<bool> m_workerBusy = false;
    std::atomic<int> m_workerResult = 0;

    // The first step that writes work files tells, once a run, when they go to a folder of their
    // own because the usual places were not the user's alone.
    void NoteWorkFolder();
    // A confirmed Stop that came too late to stop anything: the run goes on as if none was asked.
    void ForgetStop() { m_userAbort = false; }
    // clips
    // Nothing when the clip is ready; otherwise why it cannot be converted ("" when unsaid).
    std::optional<String> PrepareClip(std::size_t Index, String& Output);
    TProgramEnd RunConvert(const TClipInfo& Clip, const String& Output);
    String ClipKeyTimes(const TClipInfo& Clip) const;
    // the worker and the mux
    int WaitForWorker(std::function<int()> Work);
    TProgramEnd RunSpumuxThread(const TMuxFiles& Files);
    static bool FinishMux(const TMuxFiles& Files, int CallResult);
    int PrepareSubtitleMux(TClipInfo* Clip, TMuxFiles& Files);
    void LogRefusedSubtitle(const TClipInfo& Clip, const String& Failure);
    // A step that failed at a program's hands, with its words; a Stop confirmed meanwhile makes it
    // a user abort.
    TStepEnd ProgramFailure(TIdleReason Reason, String Failure) const;
    // The library's reason for its last failed call of Entry, while it is still bound; "" when
    // the library keeps none. Folder: where the step wrote, named when its disk filled up.
    static String LibraryFailure(dozezedav_last_failure_fn LastFailure, int Entry, const String& Folder);
    // After a media encode, while the library is bound: its note goes to the log; returns a
    // failure's reason ("" for an encode that worked or was stopped).
    String TakeEncodeWords(bool Encoded);
    void DiscardRunVobs();
    // menus
    TMenuPictures MenuPictures() const;
    using TMenuWriter = std::function<int(TMenuPictures& Pictures, int BackWidth, int BackHeight)>;
    int PrepareMenuFiles(const TMenuFiles& Files, const TMenuWriter& Write);
    TProgramEnd ConvertMenuToVob(const TMenuFiles& Files);
    TStepEnd EncodeAndMuxMenu(const TMenuFiles& Files, TIdleReason ConvertFailed, TIdleReason MuxFailed,
                              int StartMessage, int MuxMessage);
    // authoring
    bool HasBackButton() const;
    TAuthorProject AuthorProject() const;
    TProgramEnd RunAuthorThread();
    // burning
    int BurnFolder(const String& Folder, int Drive, int Speed);
    bool FolderBurnable(const String& Folder);
    bool ImageCanBeMade(const String& Folder);
    // The folder with its headroom fits the disc in the drive once that disc is erased.
    bool FitsWholeDisc(const String& Folder);
    bool TryAnotherDisc(int Message);
    void TellBurnProblem(const String& Reason);
    // A rewritable disc that holds data is erased only when the user says so.
    bool UserAgreesToErase();
};
