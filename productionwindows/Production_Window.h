// The production window's design, shared by the all-in-one, compile-mode, convert-only and
// burn-only windows: output and burner settings, two bars with read-outs, a log, and Start and
// Stop of the mode's job, which runs below the window (production/ProductionJob.h) and reports
// to it.
//
//   Window->SetBuildMode();     (or SetCompileMode, SetConvertMode; the caller wrote i_Aspect,
//                               b_TitleMenu and b_RootMenu first)
//   Window->ShowModal();        Start runs the job; the last log line is the result line
#pragma once

#include <functional>
#include <memory>
#include <span>

#include "forms/FormBuilder.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win32/Win32Typed.h"
#include "platform/win32/Windows.h"
#include "production/ProductionJob.h"
#include "skin/controls/SUIComboBox.h"
#include "skin/controls/SUIEdit.h"
#include "skin/controls/SUIGroupBox.h"
#include "skin/controls/SUIMemo.h"
#include "skin/core/SUIButton.h"
#include "skin/core/SUICheckBox.h"
#include "skin/core/SUISkinForm.h"

// Whether a window's first drive choice becomes every window's burner (g_i_BurnerIndex).
enum class TBurnerChoice { Shared, Own };
// Whether the burner group has the Device button; the convert-only window burns nothing.
enum class TDeviceButton { Without, With };

// What a window of the design has of its own: its skin, its client height (0: the skin's) and
// where its controls differ from the all-in-one window's.
struct TProductionLayout {
    const char* Skin = "prod_skin.bmp";
    int i_ClientHeight = 0;
    std::span<const TControlPlace> Places;
};

class TProductionWindow : public TForm {
    // What the job tells the window and asks of it; made before the job that holds it.
    std::unique_ptr<TStepHost> m_stepHost;

    VCL_CLASS(TProductionWindow)
    ~TProductionWindow() override;

    void ApplyLanguage();

    // ---- controls --------------------------------------------------------------------------
    TsuiSkinForm* suiSkinForm1;
    TsuiGroupBox* suiGroupBox_Burner;
    TLabel* Label6;
    TsuiComboBox* suiComboBox_Drive;
    TLabel* Label7;
    TsuiComboBox* suiComboBox_WriteSpeed;
    TLabel* Label5;
    TsuiEdit* suiEdit_VolumeName;
    TsuiImageButton* suiImageButton_Device = nullptr;   // the convert-only window has none
    TsuiGroupBox* suiGroupBox_Output;
    TLabel* Label8;
    TsuiEdit* suiEdit_OutputFolder;
    TsuiImageButton* suiImageButton_Browse;
    TLabel* Label9;
    TsuiCheckBox* suiCheckBox_NTSC;
    TsuiCheckBox* suiCheckBox_PAL;
    TLabel* Label10;
    TsuiComboBox* suiComboBox_OutputQuality;
    TLabel *Label12, *Label_CurrentTime, *Label13, *Label_Duration;  // the time read-outs
    TLabel *Label14, *Label_FPS, *Label15, *Label_CurrentFrame;      // the frame read-outs
    TLabel* Label2;                                                  // bar 1: conversion, mux, authoring
    TImage* Image_Progress1;
    TLabel* Label_Progress1;
    TLabel* Label11;                                                 // bar 2: burning
    TImage* Image_Progress2;
    TLabel* Label_Progress2;
    TsuiImageButton *suiImageButton_Start, *suiImageButton_Stop, *suiImageButton_Close;
    TsuiMemo* Memo_Msg;
    TTimer *Timer_Convert, *Timer_Spumux, *Timer_Author;

    // ---- members -----------------------------------------------------------------------------
    // What the designer or the source page tells the window before it is shown.
    bool b_TitleMenu = false;
    bool b_RootMenu = false;
    int i_Aspect = 0;
    int i_ClipDuration = 0;   // the encoding clip's seconds, the progress denominator
    // A drive came or went while the lists could not be refilled; one rescan follows when idle.
    Byte b_DeviceChangeNoted = 0;

    // ---- operations --------------------------------------------------------------------------
    TProductionMode Mode() const { return m_job->Mode(); }
    TProductionJob& Job() { return *m_job; }
    TStepHost& StepHost() { return *m_stepHost; }
    // Another job of the window's mode in place of its own (a test runs part of a mode).
    void UseJob(std::unique_ptr<TProductionJob> Job);
    void InitControls();
    // The job's start checks with the window's settings: false when nothing starts.
    virtual bool CheckBeforeStart();
    // The job's run, the window busy meanwhile; the reason the run went idle with.
    TIdleReason RunJob();
    void EnterBusyState();
    void EnterIdleState();
    void AddLog(const String& Text);
    void SetProgress1(int Percent);
    void SetProgress2(int Percent);
    void ShowConvertProgress(int Seconds);
    void ShowMuxProgress(int Percent);
    void ShowAuthorProgress(Int64 Megabytes);
    void ShowBurnProgress(int Percent);
    void ShowClipStarted(int DurationSec);
    void ShowClipFinished();
    void TimeStep(TStepTimer Timer, bool On);
    bool IsBusy() const;
    // The program is asked to quit: a run under way stops as a confirmed Stop stops it.
    void StopForQuit();
    // Starts Work on the worker; false when no thread could be made.
    virtual bool StartWorker(std::function<void()> Work);

    // the burner group
    void FillDriveList(int Index);
    void FillWriteSpeedList(bool Refresh);
    void suiComboBox_DriveChange(TObject* Sender);
    void WMDeviceChange(TMessage& Message);
    void WMBurnerNotify(TMessage& Message);
    void suiImageButton_DeviceClick(TObject* Sender);
    // The lists may be refilled now: shown, idle, no burner operation and no Device window up.
    bool MayRescanDevices() const;

    // event handlers
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormDestroy(TObject* Sender);
    void suiImageButton_StartClick(TObject* Sender);
    void suiImageButton_StopClick(TObject* Sender);
    void suiImageButton_CloseClick(TObject* Sender);
    void suiImageButton_BrowseClick(TObject* Sender);
    void suiCheckBox_NTSCClick(TObject* Sender);
    void suiCheckBox_PALClick(TObject* Sender);
    void Timer_ConvertTimer(TObject* Sender);
    void Timer_SpumuxTimer(TObject* Sender);
    void Timer_AuthorTimer(TObject* Sender);

    void Dispatch(TMessage& Message) override;

protected:
    // Only the all-in-one window makes its first drive choice the shared one; the others fill
    // their list and leave the setting alone. Mode: the job the window runs.
    TProductionWindow(TComponent* AOwner, TProductionMode Mode, TBurnerChoice BurnerChoice, TDeviceButton Device,
                      const TProductionLayout& Layout = {});
    // Shows the mode's control groups.
    void SetMode(TProductionMode Mode);
    // What the run takes from the controls, the designer and the program's settings.
    virtual TRunSettings RunSettings() const;
    // The all-in-one and convert-only windows keep the quality setting; the others keep none.
    virtual bool KeepsQualitySetting() const { return true; }
    // The quality list, Index selected.
    void FillQualityList(int Index);

private:
    const TBurnerChoice m_burnerChoice = TBurnerChoice::Own;
    const TDeviceButton m_deviceButton = TDeviceButton::Without;
    // The mode's run, reporting to m_stepHost.
    std::unique_ptr<TProductionJob> m_job;
    // The controls and their pictures from the program's RES folder; a missing picture leaves
    // that part plain (no skin: a grey rectangle, no button picture: its bare caption).
    void CreateControls(const TProductionLayout& Layout);
    void ShowCaptions();
    void SetControlStyles();
    void SetFirstStates();
    // The Device button in the burner group; the convert-only window has none.
    void CreateDeviceButton();
    // The one place the window's and its controls' events are wired.
    void InstallHandlers();
    void SetInputsEnabled(bool Enabled);
};
