// What the steps share: the run's start, the worker with its wait, and the counters the host
// reads while a step runs.
#include "production/ProductionRun.h"

#include <atomic>

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "disc/Starburn_control.h"
#include "platform/vcl/Forms.h"
#include "production/ClipConversion.h"
#include "production/FreeSpace.h"

TProductionRun::~TProductionRun() {
    MediaEncoder.reset();
    MuxLibrary.reset();
    AuthorLibrary.reset();
}

void TProductionRun::Start(TRunParameters RunParameters) {
    Parameters = std::move(RunParameters);
    i_EraseCount = 0;
    BeginRun();
}

void TProductionRun::BeginRun() {
    AuthorProgress.b_FixLogged = false;
    m_workFolderNoted = false;
    s_DVDDest.clear();
    m_userAbort = false;
}

void TProductionRun::RequestStop() {
    m_userAbort = true;
    // The step may have ended while the question was open: then this stops nothing.
    Stop();
}

void TProductionRun::NoteWorkFolder() {
    if (m_workFolderNoted) return;
    m_workFolderNoted = true;
    const String note = WorkFolderNote(Parameters.s_ProgramFolder, Parameters.s_TempFolder);
    if (!note.empty()) m_host.Log(note);
}

bool TProductionRun::CanStop() const {
    if (MediaEncoder != nullptr) return true;
    if (MuxLibrary != nullptr && m_workerBusy.load()) return MuxLibrary->Entries().dozezedav_stop != nullptr;
    if (AuthorLibrary != nullptr && m_workerBusy.load()) return AuthorLibrary->Entries().dozezedav_stop != nullptr;
    return IsBurnRunning();
}

// The program is ended (terminated, then killed); its step then fails with its own line.
void TProductionRun::Stop() {
    if (MediaEncoder != nullptr) MediaEncoder->Entries().X_StopConvert();
    if (MuxLibrary != nullptr && MuxLibrary->Entries().dozezedav_stop != nullptr)
        MuxLibrary->Entries().dozezedav_stop(DOZEZEDAV_SPUMUX);
    if (AuthorLibrary != nullptr && AuthorLibrary->Entries().dozezedav_stop != nullptr)
        AuthorLibrary->Entries().dozezedav_stop(DOZEZEDAV_AUTHOR);
    CancelBurn();
}

bool TProductionRun::ReadEncodeInfo(std::int32_t (&Info)[3]) const {
    if (MediaEncoder == nullptr) return false;
    MediaEncoder->Entries().X_Get_Info(Info);
    return true;
}

std::optional<int> TProductionRun::MuxPercent() const {
    if (MuxLibrary == nullptr || !m_workerBusy.load()) return std::nullopt;
    int* percent = MuxLibrary->Entries().getSubtitleMuxPercent();
    if (percent == nullptr) return std::nullopt;
    return std::atomic_ref<int>(*percent).load();
}

std::optional<Int64> TProductionRun::AuthoredMegabytes() const {
    if (AuthorLibrary == nullptr || !m_workerBusy.load()) return std::nullopt;
    int* mb = AuthorLibrary->Entries().getVOBsMB();
    if (mb == nullptr) return std::nullopt;
    return std::atomic_ref<int>(*mb).load();
}

int TProductionRun::AuthorPercent(Int64 Megabytes) {
    bool fixStarts = false;
    const int percent = AuthorProgress.Show(Megabytes, fixStarts);
    if (fixStarts) m_host.Log(Language::GetMessageText(Language::kMsgStartFixVob));
    return percent;
}

// Runs Work on a worker while this thread keeps its messages flowing; the worker's result, or
// kNoWorker when no thread could be made. The worker signals m_workerDone as it finishes, so
// the wait ends then rather than at the next 100 ms slice. The worker's last touch of the run:
// the result first, then the wake-up, then the flag that lets the waiter go on (and close the
// event).
int TProductionRun::WaitForWorker(std::function<int()> Work) {
    m_workerDone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_workerBusy.store(true);
    const bool started = m_host.StartWorker([this, Work = std::move(Work)] {
        m_workerResult.store(Work());
        if (m_workerDone != nullptr) SetEvent(m_workerDone);
        m_workerBusy.store(false);
    });
    if (!started) m_workerBusy.store(false);
    while (m_workerBusy.load()) {
        WaitForSingleObject(m_workerDone, 100);
        Application->ProcessMessages();
    }
    CloseHandle(m_workerDone);
    m_workerDone = nullptr;
    return started ? m_workerResult.load() : kNoWorker;
}

// A program that ended because Stop was confirmed ends the run as a Stop does in every step.
TStepEnd TProductionRun::ProgramFailure(TIdleReason Reason, String Failure) const {
    if (m_userAbort) return {kIdleUserAbort};
    return {Reason, std::move(Failure)};
}

String TProductionRun::LibraryFailure(dozezedav_last_failure_fn LastFailure, int Entry, const String& Folder) {
    if (LastFailure == nullptr) return "";
    char text[512] = "";
    const int code = LastFailure(Entry, text, sizeof text);
    return StepFailureText(code, text, Folder);
}

namespace {

// A media library text (its reason or its note); "" when the library keeps none.
String MediaText(int (*Text)(char*, int)) {
    if (Text == nullptr) return "";
    char text[1024] = "";
    Text(text, sizeof text);
    return text;
}

}  // namespace

String TProductionRun::TakeEncodeWords(bool Encoded) {
    const TMediaEncodeEntries& encoder = MediaEncoder->Entries();
    if (const String note = MediaText(encoder.X_GetLastNoteText); Encoded && !note.empty()) m_host.Log(note);
    return Encoded || m_userAbort ? String() : MediaText(encoder.X_GetLastErrorText);
}
