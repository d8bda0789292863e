// The production window's design, shared by the all-in-one, compile-mode, convert-only and
// burn-only windows: output and burner settings, two bars with read-outs, a log, and the start
// of the mode's steps, which run below the window (production/ProductionRun.h).
//
//   Window->SetBuildMode();     (or SetCompileMode, SetConvertMode; the caller wrote i_Aspect,
//                               b_TitleMenu and b_RootMenu first)
//   Window->ShowModal();        Start runs the steps; the last log line is the result line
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
#include "production/ProductionRun.h"
#include "production/StartChecks.h"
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
    // What the steps tell the window and ask of it; made before the pipeline that holds it.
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
    Byte b_BuildMode = 0;
    Byte b_ConvertMode = 0;
    Byte b_CompileMode = 0;
    Byte b_SkipBurn = 0;
    Byte b_UserAbort = 0;
    Byte b_Authored = 0;
    bool b_TitleMenu = false;
    bool b_RootMenu = false;
    int i_Aspect = 0;
    int i_VideoStandard = 0;
    String s_TempFolder;
    String s_DVDFolder;
    int i_ClipDuration = 0;   // the encoding clip's seconds, the progress denominator
    int i_BackX = 0;          // the title menu's back button when no designer gives it
    int i_BackY = 0;
    Byte b_Padding = 0;
    // A drive came or went while the lists could not be refilled; one rescan follows when idle.
    Byte b_DeviceChangeNoted = 0;

    // The pipeline below the window; its parameters are built once per run.
    TProductionRun Pipeline;

    // ---- operations --------------------------------------------------------------------------
    void InitControls();
    virtual bool CheckBeforeStart();
    virtual void SetConvertParameters();
    void EnterBusyState();
    void EnterIdleState(int Code);
    void AddLog(const String& Text);
    String ResultLine(int Code) const;
    String MadeDvdFolder() const;   // the VIDEO_TS folder of the DVD folder the run authored
    void SetProgress1(int Percent);
    void SetProgress2(int Percent);
    void ShowConvertProgress(int Seconds);
    void ShowMuxProgress(int Percent);
    void ShowAuthorProgress(Int64 Megabytes);
    void ShowBurnProgress(int Percent);
    bool IsBusy() const;

    // The steps, each started on the pipeline; a step that did not finish has ended the run with
    // its result line.
    bool ConvertClips();
    bool MuxSubtitles();
    bool CreateTitleMenu();
    bool CreateChapterMenus();
    bool AuthorDVD();
    bool WriteAuthorXml();
    bool BurnDisc();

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
    // their list and leave the setting alone.
    TProductionWindow(TComponent* AOwner, TBurnerChoice BurnerChoice, TDeviceButton Device,
                      const TProductionLayout& Layout = {});
    // The mode's steps after the run has started; false when a step failed (it logged).
    virtual bool RunSteps() = 0;
    // Starts Work on the worker; false when no thread could be made.
    virtual bool StartWorker(std::function<void()> Work);
    // Sets the mode bytes from Mode alone (at most one is set, none in burn-only mode) and shows
    // the mode's control groups.
    void SetMode(TProductionMode Mode);
    void OpenOutputFolder();
    // The burner and disc question before a run that burns: false when the user stops there,
    // true to go on (b_SkipBurn set when without burning).
    bool CheckBurnerAndDisc();
    // The end of a disc run: the output folder when the user chose not to burn, else the burn.
    bool FinishDisc();
    // The all-in-one and convert-only windows keep the quality setting; the compile-mode one
    // keeps its own list and never stores it.
    virtual bool KeepsQualitySetting() const { return true; }

private:
    friend class TRunWindowHost;
    const TBurnerChoice m_burnerChoice = TBurnerChoice::Own;
    const TDeviceButton m_deviceButton = TDeviceButton::Without;
    TProductionMode m_mode = TProductionMode::BurnOnly;
    // What the run takes from the controls, the designer and the program's settings.
    TRunSettings RunSettings() const;
    // A started step's end: true when done, else the run goes idle with its reason.
    bool Ended(TStepEnd End);
    // The start checks' verdict: true to go on (b_SkipBurn set when without burning).
    bool Decided(TStartVerdict Verdict);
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
    void FillQualityList();
    void SetInputsEnabled(bool Enabled);
};
