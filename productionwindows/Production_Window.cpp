// The production window's states and the job it starts, stops and shows.
#include "productionwindows/Production_Window.h"

#include "core/ChosenName.h"
#include "core/Language.h"
#include "core/MediaLibrary.h"
#include "core/Pubfunction.h"
#include "disc/Starburn_control.h"
#include "forms/Progress_Window.h"
#include "forms/WindowChain.h"
#include "model/MenuObjects.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/SysUtils.h"
#include "production/ClipConversion.h"
#include "production/DriveList.h"

// ---- form events ---------------------------------------------------------------------------------

void TProductionWindow::FormCreate(TObject*) {
    // Double buffering keeps the progress bars and read-outs from flickering as the timers redraw
    // them.
    SetDoubleBuffered(true);
    InitControls();
    FillDriveList(-1);
    // Only a window with a shared burner choice hands the list's first selection to ChooseBurner;
    // the others keep their own.
    if (m_burnerChoice == TBurnerChoice::Shared) ChooseBurner(suiComboBox_Drive->GetItemIndex());
}

void TProductionWindow::FormShow(TObject*) {
    // Every showing starts from reset controls and a cleaned-up job, whatever the last run left.
    InitControls();
    m_job->CleanUp();
}

void TProductionWindow::FormClose(TObject*, TCloseAction&) { m_job->CleanUp(); }

// The form cannot be closed while a run is going. IsBusy reads the Stop button's visibility, which
// EnterBusyState and EnterIdleState keep in step with the run.
void TProductionWindow::FormCloseQuery(TObject*, bool& CanClose) { CanClose = !IsBusy(); }

void TProductionWindow::FormDestroy(TObject*) { UninitBurner(); }

bool TProductionWindow::IsBusy() const { return suiImageButton_Stop->GetVisible(); }

void TProductionWindow::Dispatch(TMessage& Message) {
    // The grabber's start and end answers may reach any window of the program; they mean
    // nothing here. The burner's notifications go to the burning step with it.
    if (Message.Msg == WM_MEDIA_INIT_DONE || Message.Msg == WM_MEDIA_UNINIT_DONE) return;
    // A device change goes to WMDeviceChange and stops here; TForm::Dispatch gets only the
    // messages not caught above.
    if (Message.Msg == WM_DEVICECHANGE) {
        WMDeviceChange(Message);
        return;
    }
    if (Message.Msg == WM_BURNER_NOTIFY) {
        WMBurnerNotify(Message);
        return;
    }
    TForm::Dispatch(Message);
}

// ---- states ----------------------------------------------------------------------------------------

void TProductionWindow::FillQualityList(int Index) {
    TStrings* items = suiComboBox_OutputQuality->GetItems();
    items->Clear();
    // The list holds one entry per message from kMsgQualityImage to kMsgQualityMaxSpeed, so Index
    // counts from the first of them.
    for (int n = Language::kMsgQualityImage; n <= Language::kMsgQualityMaxSpeed; ++n)
        items->Add(Language::GetMessageText(n));
    suiComboBox_OutputQuality->SetItemIndex(Index);
}

void TProductionWindow::InitControls() {
    // The lists are refilled below: a change noted while hidden needs no scan of its own.
    b_DeviceChangeNoted = 0;
    // The idle state comes first, so the buttons and inputs are reset before the fields are
    // refilled.
    EnterIdleState();
    Memo_Msg->GetLines()->Clear();
    // When b_VideoForamt is set, NTSC is checked; when it is clear, PAL is checked. Exactly one
    // box ends up checked.
    suiCheckBox_NTSC->SetChecked(b_VideoForamt);
    suiCheckBox_PAL->SetChecked(!b_VideoForamt);
    suiEdit_OutputFolder->SetText(g_s_OutputFolder);
    Label_CurrentTime->SetCaption(Pubfunction::SecondsToHMS(0));
    Label_Duration->SetCaption(Pubfunction::SecondsToHMS(0));
    Label_FPS->SetCaption("0");
    Label_CurrentFrame->SetCaption("0");
    SetProgress1(0);
    SetProgress2(0);
    m_job->Reset();
    // The stored quality is clamped to 0..2 before it is selected, so a stored 7 selects the third
    // entry. Windows that keep no quality leave their list as it was filled.
    if (KeepsQualitySetting()) FillQualityList(Pubfunction::ClampRange(g_i_OutputQuality, 0, 2));
    FillDriveList(ChosenBurner());
}

void TProductionWindow::SetInputsEnabled(bool Enabled) {
    suiImageButton_Browse->SetEnabled(Enabled);
    suiComboBox_OutputQuality->SetEnabled(Enabled);
    suiEdit_OutputFolder->SetEnabled(Enabled);
    suiCheckBox_NTSC->SetEnabled(Enabled);
    suiCheckBox_PAL->SetEnabled(Enabled);
    suiEdit_VolumeName->SetEnabled(Enabled);
    if (suiImageButton_Device != nullptr) suiImageButton_Device->SetEnabled(Enabled);
    // Both lists stay disabled while they are empty, even in the idle state.
    suiComboBox_Drive->SetEnabled(Enabled && suiComboBox_Drive->GetItems()->Count() > 0);
    suiComboBox_WriteSpeed->SetEnabled(Enabled && suiComboBox_WriteSpeed->GetItems()->Count() > 0);
}

void TProductionWindow::EnterBusyState() {
    suiImageButton_Start->SetVisible(false);
    suiImageButton_Stop->SetVisible(true);
    // The keyboard goes to the button in Start's place, so Stop is a key press away.
    if (suiImageButton_Stop->CanFocus()) suiImageButton_Stop->SetFocus();
    SetInputsEnabled(false);
    // The quality is stored when a run starts, and only by windows that keep it.
    if (KeepsQualitySetting()) g_i_OutputQuality = suiComboBox_OutputQuality->GetItemIndex();
    Memo_Msg->GetLines()->Clear();
    SetProgress1(0);
    SetProgress2(0);
}

void TProductionWindow::EnterIdleState() {
    // Focus moves back to Start only if Stop had it, so the end of a run does not pull focus from
    // elsewhere.
    const bool stopFocused = suiImageButton_Stop->Focused();
    suiImageButton_Start->SetVisible(true);
    suiImageButton_Stop->SetVisible(false);
    if (stopFocused && suiImageButton_Start->CanFocus()) suiImageButton_Start->SetFocus();
    SetInputsEnabled(true);
    // Drives that came or went during the run are looked at once, now that nothing uses them.
    if (b_DeviceChangeNoted && MayRescanDevices()) FillDriveList(suiComboBox_Drive->GetItemIndex());
}

void TProductionWindow::AddLog(const String& Text) { Memo_Msg->GetLines()->Add(Text); }

void TProductionWindow::SetProgress1(int Percent) {
    // Out-of-range values are clamped: 150 shows as 100 %, and -5 as 0 %.
    const int p = Pubfunction::ClampRange(Percent, 0, 100);
    Image_Progress1->SetWidth(ProgressPixels(p));
    Label_Progress1->SetCaption(IntToStr(p) + " %");
}

void TProductionWindow::SetProgress2(int Percent) {
    const int p = Pubfunction::ClampRange(Percent, 0, 100);
    Image_Progress2->SetWidth(ProgressPixels(p));
    Label_Progress2->SetCaption(IntToStr(p) + " %");
}

void TProductionWindow::ShowConvertProgress(int Seconds) {
    // A duration under one second is stored as 1, which rules out division by zero; 30 s into a
    // 120 s clip shows 25 %.
    if (i_ClipDuration < 1) i_ClipDuration = 1;
    SetProgress1(Seconds * 100 / i_ClipDuration);
}

void TProductionWindow::ShowMuxProgress(int Percent) { SetProgress1(Percent); }

// The job turns authored megabytes into a percentage; the window only draws it.
void TProductionWindow::ShowAuthorProgress(Int64 Megabytes) { SetProgress1(m_job->AuthorPercent(Megabytes)); }

void TProductionWindow::ShowBurnProgress(int Percent) { SetProgress2(Percent); }

void TProductionWindow::ShowClipStarted(int DurationSec) {
    i_ClipDuration = DurationSec;
    Label_Duration->SetCaption(Pubfunction::SecondsToHMS(DurationSec));
}

void TProductionWindow::ShowClipFinished() { Label_CurrentTime->SetCaption(Pubfunction::SecondsToHMS(i_ClipDuration)); }

void TProductionWindow::TimeStep(TStepTimer Timer, bool On) {
    // Timer's value picks from this array by position: 0 is Convert, 1 is Spumux and 2 is Author.
    TTimer* timers[] = {Timer_Convert, Timer_Spumux, Timer_Author};
    timers[static_cast<int>(Timer)]->SetEnabled(On);
}

// ---- the run -----------------------------------------------------------------------------------------

bool TProductionWindow::CheckBeforeStart() { return m_job->CheckStart(RunSettings(), suiComboBox_Drive->GetItemIndex()); }

// Starts from the program-wide settings and overrides what this window holds: standard, quality,
// aspect, menus and volume text. It then adds the designer's title back picture when a designer
// title menu exists.
TRunSettings TProductionWindow::RunSettings() const {
    TRunSettings settings = ProgramRunSettings();
    settings.i_VideoStandard = suiCheckBox_NTSC->GetChecked() ? NtscStandard : PalStandard;
    settings.i_QualityIndex = suiComboBox_OutputQuality->GetItemIndex();
    settings.i_Aspect = i_Aspect;
    settings.b_TitleMenu = b_TitleMenu;
    settings.b_RootMenu = b_RootMenu;
    settings.s_VolumeText = suiEdit_VolumeName->GetText();
    if (const TTitleMenuState* designer = WindowChain::DesignerTitleMenu()) {
        settings.i_TitleBackX = designer->i_TitleBackX;
        settings.i_TitleBackY = designer->i_TitleBackY;
        // The back picture's size as the designer measured it; without it, the file's.
        if (designer->i_BackWidth > 0) {
            settings.i_BackWidth = designer->i_BackWidth;
            settings.i_BackHeight = designer->i_BackHeight;
        }
    }
    return settings;
}

void TProductionWindow::UseJob(std::unique_ptr<TProductionJob> Job) {
    m_job = std::move(Job);
    // A job is reset as soon as it is taken, before any run.
    m_job->Reset();
}

TIdleReason TProductionWindow::RunJob() {
    // The busy state is entered before Run, and the idle state after Run returns, whatever reason
    // it gives.
    EnterBusyState();
    const TIdleReason reason =
        m_job->Run(RunSettings(), suiComboBox_Drive->GetItemIndex(), suiComboBox_WriteSpeed->GetItemIndex());
    EnterIdleState();
    return reason;
}

void TProductionWindow::suiImageButton_StartClick(TObject*) {
    // The run's idle reason is not used here.
    if (CheckBeforeStart()) RunJob();
}

void TProductionWindow::suiImageButton_StopClick(TObject*) {
    // A job that cannot stop now only gets a notice; otherwise the user must confirm before Stop
    // is called.
    if (!m_job->CanStop()) {
        MessageDlg(Language::GetMessageText(Language::kMsgCannotStopProcess), mtInformation, TMsgDlgButtons{mbOK});
        return;
    }
    if (MessageDlg(Language::GetMessageText(Language::kMsgStopProcessQuestion), mtConfirmation,
                   TMsgDlgButtons{mbYes, mbNo}) != mrYes)
        return;
    m_job->Stop();
}

void TProductionWindow::StopForQuit() {
    // Quitting stops a running job without asking.
    if (IsBusy()) m_job->Stop();
}

void TProductionWindow::suiImageButton_CloseClick(TObject*) {
    if (IsBusy()) {
        MessageDlg(Language::GetMessageText(Language::kMsgStopProcessFirst), mtInformation, TMsgDlgButtons{mbOK});
        return;
    }
    Close();
}

void TProductionWindow::suiImageButton_BrowseClick(TObject*) {
    String folder = g_s_OutputFolder;
    if (!SelectDirectory(Language::GetMessageText(Language::kMsgSelectOutputFolder), "MyComputer", folder)) return;
    Repaint();
    // A nonzero refusal is a message number. Its text is shown followed by the readable folder,
    // and the old folder stays.
    if (int refusal = Pubfunction::OutputFolderRefusal(folder); refusal != 0) {
        MessageDlg(Language::GetMessageText(refusal) + ChosenName::Readable(folder), mtInformation, TMsgDlgButtons{mbOK});
        return;
    }
    // The stored folder is what GetTempFolder makes of the chosen one, and the edit box shows that
    // stored value.
    g_s_OutputFolder = Pubfunction::GetTempFolder(folder);
    suiEdit_OutputFolder->SetText(g_s_OutputFolder);
}

void TProductionWindow::suiCheckBox_NTSCClick(TObject*) {
    // Keeps the two boxes opposite: unchecking NTSC checks PAL, and checking NTSC clears PAL; the
    // PAL handler mirrors it.
    if (suiCheckBox_PAL->GetChecked() == suiCheckBox_NTSC->GetChecked())
        suiCheckBox_PAL->SetChecked(!suiCheckBox_NTSC->GetChecked());
}

void TProductionWindow::suiCheckBox_PALClick(TObject*) {
    if (suiCheckBox_NTSC->GetChecked() == suiCheckBox_PAL->GetChecked())
        suiCheckBox_NTSC->SetChecked(!suiCheckBox_PAL->GetChecked());
}

// ---- the job's read-outs ---------------------------------------------------------------------------

bool TProductionWindow::StartWorker(std::function<void()> Work) { return Win32_RunOnWorker(std::move(Work)); }

void TProductionWindow::Timer_ConvertTimer(TObject*) {
    std::int32_t info[3] = {0, 0, 0};
    // info holds the seconds encoded, the frames per second and the current frame, used in that
    // order below; a failed read changes nothing.
    if (!m_job->ReadEncodeInfo(info)) return;
    Label_CurrentTime->SetCaption(Pubfunction::SecondsToHMS(ClipTimeShown(info[0], i_ClipDuration)));
    // A zero rate or frame count shows "Seeking..." in both labels, and the form is repainted.
    if (info[2] == 0 || info[1] == 0) {
        Label_FPS->SetCaption("Seeking...");
        Label_CurrentFrame->SetCaption("Seeking...");
        Repaint();
    } else {
        Label_FPS->SetCaption(IntToStr(static_cast<int>(info[1])));
        Label_CurrentFrame->SetCaption(IntToStr(static_cast<int>(info[2])));
    }
    ShowConvertProgress(info[0]);
}

void TProductionWindow::Timer_SpumuxTimer(TObject*) {
    // The read-out changes only when the job has a reading; an empty optional leaves the bar as it
    // was.
    if (const auto percent = m_job->MuxPercent()) ShowMuxProgress(*percent);
}

void TProductionWindow::Timer_AuthorTimer(TObject*) {
    if (const auto megabytes = m_job->AuthoredMegabytes()) ShowAuthorProgress(*megabytes);
}
