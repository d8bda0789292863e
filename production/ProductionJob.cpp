#include "production/ProductionJob.h"

#include <exception>
#include <initializer_list>

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "disc/Starburn_control.h"
#include "model/CustomClass.h"
#include "platform/vcl/SysUtils.h"
#include "production/BurnFolderCheck.h"
#include "production/ClipConversion.h"
#include "production/StartChecks.h"

namespace {

String Text(int Message) { return Language::GetMessageText(Message); }

using TStep = TStepEnd (TProductionRun::*)();

// The steps in order until one does not finish.
TStepEnd RunInOrder(TProductionRun& Run, std::initializer_list<TStep> Steps) {
    for (TStep step : Steps)
        if (const TStepEnd end = (Run.*step)(); !end.Done()) return end;
    return {};
}

}  // namespace

TProductionJob::TProductionJob(TStepHost& Host, TProductionMode Mode) : m_host(Host), m_run(Host), m_mode(Mode) {}

TProductionJob::~TProductionJob() = default;

void TProductionJob::Reset() {
    m_workFolder = ChooseWorkFolder(ExePath);
    m_run.RetryBackPicture();
}

void TProductionJob::CleanUp() { Pubfunction::DeleteFolderContents(m_workFolder); }

bool TProductionJob::CheckStart(TRunSettings Settings, int Drive) {
    m_skipBurn = false;
    // The menus and the authoring project need a work folder; the one chosen at show may be gone.
    if (m_workFolder.empty() && (m_mode == TProductionMode::Build || m_mode == TProductionMode::Compile))
        m_workFolder = ChooseWorkFolder(ExePath);
    Settle(Settings);
    const TStartVerdict verdict = CheckRunStart(RunParametersFor(Settings, ClipInfo), Drive, m_host);
    if (verdict == TStartVerdict::GoWithoutBurning) m_skipBurn = true;
    return verdict != TStartVerdict::Stay;
}

TIdleReason TProductionJob::Run(TRunSettings Settings, int Drive, int Speed) {
    m_drive = Drive;
    m_speed = Speed;
    Prepare(std::move(Settings));
    const TIdleReason reason = RunAndEnd();
    if (reason != kIdleQuiet) m_host.Log(ResultLine(reason));
    return reason;
}

void TProductionJob::Settle(TRunSettings& Settings) const {
    Settings.Mode = m_mode;
    Settings.s_TempFolder = m_workFolder;
}

void TProductionJob::Prepare(TRunSettings Settings) {
    Settle(Settings);
    m_madeOutputFolder = !Settings.s_OutputFolder.empty() && !DirectoryExists(Settings.s_OutputFolder) &&
                         Pubfunction::CreateUserFolder(Settings.s_OutputFolder);
    m_run.Start(RunParametersFor(Settings, ClipInfo));
    m_padding = false;
    InitBurner(m_host.MessageWindow());
    Pubfunction::DeleteFolderContents(m_workFolder);
}

TIdleReason TProductionJob::RunAndEnd() {
    try {
        const TStepEnd end = RunSteps();
        if (end.Done()) return kIdleFinished;
        // Why the step failed, in the words of the program or check that said so.
        if (!end.Failure.empty()) m_host.Log(Text(Language::kMsgReason) + end.Failure);
        return *end.Reason;
    } catch (const std::exception& e) {
        // A file that could not be written mid-step: the run ends, its host is usable again.
        m_host.Log(e.what());
        return kIdleQuiet;
    }
}

String TProductionJob::ResultLine(int Code) const {
    const String line = Text(Language::kMsgUserAbort + Code);
    if (Code != kIdleFinished || m_run.DvdDest().empty()) return line;
    return line + " -- " + m_run.DvdDest() + "/VIDEO_TS";
}

void TProductionJob::OpenOutputFolder() {
    const String folder = m_run.DvdDest().empty() ? m_run.Parameters.s_OutputFolder : m_run.DvdDest() + "/VIDEO_TS";
    ShellExecuteA(m_host.MessageWindow(), "open", folder.c_str(), "", nullptr, SW_SHOWNORMAL);
}

TStepEnd TProductionJob::FinishDisc() {
    if (m_skipBurn) {
        OpenOutputFolder();
        return {};
    }
    // A Stop confirmed while the authoring went on to finish: the run ends before the burn.
    if (m_run.UserAborted()) return {kIdleUserAbort};
    // Made with the umask's modes, the folders could be changed by the group: the burn would refuse
    // them. Only what this run made is closed, never the user's folders above it.
    if (m_madeOutputFolder) KeepFromOthers(m_run.Parameters.s_OutputFolder, TKeepDepth::Level);
    KeepFromOthers(m_run.DvdDest(), TKeepDepth::Tree);
    return BurnDisc(m_run.DvdFolder());
}

TStepEnd TProductionJob::BurnDisc(const String& Folder) { return m_run.BurnDisc(Folder, m_drive, m_speed); }

void TProductionJob::BurnerNotified(std::uintptr_t What, std::intptr_t Value) {
    switch (What) {
        case BURNER_NOTIFY_BURN_DONE:
            if (Value == 1) m_host.Log(Text(Language::kMsgBurnFinish));   // only a burn that ended well
            break;
        case BURNER_NOTIFY_PROGRESS: m_host.ShowBurnProgress(static_cast<int>(Value)); break;
        case BURNER_NOTIFY_PADDING:
            if (Value == 0) {
                m_padding = true;
                m_host.Log(Text(Language::kMsgStartPad));
            } else if (Value == 1) {
                if (m_padding) m_host.Log(Text(Language::kMsgPadFinish));
                m_padding = false;
            }
            break;
        default:
            break;
    }
}

// ---- the four modes ------------------------------------------------------------------------------

namespace {

// Clips converted, subtitles muxed, then menus, authoring and the burn.
class TBuilderJob final : public TProductionJob {
public:
    explicit TBuilderJob(TStepHost& Host) : TProductionJob(Host, TProductionMode::Build) {}

protected:
    TStepEnd RunSteps() override {
        const TStepEnd end = RunInOrder(m_run, {&TProductionRun::ConvertClips, &TProductionRun::MuxSubtitles,
                                                &TProductionRun::CreateTitleMenu, &TProductionRun::CreateChapterMenus,
                                                &TProductionRun::AuthorDVD});
        return end.Done() ? FinishDisc() : end;
    }
};

// The user's own VOBs and the menus become a DVD folder, which is burned or opened.
class TCompilerJob final : public TProductionJob {
public:
    explicit TCompilerJob(TStepHost& Host) : TProductionJob(Host, TProductionMode::Compile) {}

protected:
    TStepEnd RunSteps() override {
        const TStepEnd end = RunInOrder(m_run, {&TProductionRun::CreateTitleMenu, &TProductionRun::CreateChapterMenus,
                                                &TProductionRun::AuthorDVD});
        return end.Done() ? FinishDisc() : end;
    }
};

// Clips to VOB files in the output folder, which is opened at the end.
class TConverterJob final : public TProductionJob {
public:
    explicit TConverterJob(TStepHost& Host) : TProductionJob(Host, TProductionMode::Convert) {}

protected:
    TStepEnd RunSteps() override {
        const TStepEnd end = m_run.ConvertClips();
        if (end.Done()) OpenOutputFolder();
        return end;
    }
};

// A DVD folder burned, and nothing else; it has no menus.
class TBurnerJob final : public TProductionJob {
public:
    explicit TBurnerJob(TStepHost& Host) : TProductionJob(Host, TProductionMode::BurnOnly) {}

protected:
    void Settle(TRunSettings& Settings) const override {
        TProductionJob::Settle(Settings);
        Settings.b_TitleMenu = false;
        Settings.b_RootMenu = false;
    }
    // The burning step alone, whatever the start checks said: going on without a burner or a
    // usable disc leads into the step's own checks, which end the run with their result line.
    TStepEnd RunSteps() override { return BurnDisc(m_run.Parameters.s_BurnFolder); }
};

}  // namespace

std::unique_ptr<TProductionJob> MakeProductionJob(TProductionMode Mode, TStepHost& Host) {
    switch (Mode) {
        case TProductionMode::Build: return std::make_unique<TBuilderJob>(Host);
        case TProductionMode::Compile: return std::make_unique<TCompilerJob>(Host);
        case TProductionMode::Convert: return std::make_unique<TConverterJob>(Host);
        case TProductionMode::BurnOnly: break;
    }
    return std::make_unique<TBurnerJob>(Host);
}
