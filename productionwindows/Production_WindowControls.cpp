// The production window's controls: made from their table with their pictures, captioned, styled,
// wired, and shown per mode.
#include "productionwindows/Production_Window.h"

#include <initializer_list>

#include "core/Language.h"
#include "forms/FormBuilder.h"
#include "forms/Progress_Window.h"
#include "forms/ResPictures.h"
#include "productionwindows/RunWindowHost.h"

namespace {

constexpr int kBrowseWidth = 84;   // the picture prod_browse.bmp is as wide

// Each step timer starts disabled and ticks every 500 ms once a step enables it; Timer_Author, for
// one, is on only while the authoring worker runs. The form, passed as Owner, owns the timer.
TTimer* MakeTimer(TComponent* Owner, const char* Name) {
    auto* timer = new TTimer(Owner);
    timer->SetName(Name);
    timer->SetEnabled(false);
    timer->SetInterval(500);
    return timer;
}

}  // namespace

// Members are built in declaration order, not in the order listed here. m_stepHost is declared
// before m_job, so it already exists when MakeProductionJob takes *m_stepHost. Declaring m_job
// first would dereference an empty pointer. The const m_deviceButton is set before CreateControls
// reads it.
TProductionWindow::TProductionWindow(TComponent* AOwner, TProductionMode Mode, TBurnerChoice BurnerChoice,
                                     TDeviceButton Device, const TProductionLayout& Layout)
    : TForm(AOwner),
      m_stepHost(MakeRunWindowHost(*this)),
      m_burnerChoice(BurnerChoice),
      m_deviceButton(Device),
      m_job(MakeProductionJob(Mode, *m_stepHost)) {
    SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetHeight(-11);
    SetClientWidth(554);
    // This height holds only until CreateControls loads the skin, which sizes the form to its
    // picture; a layout height above zero then replaces it.
    SetClientHeight(557);
    // Controls come before handlers because every handler lambda dereferences a control pointer.
    // FormCreate comes last, so it sees the form made and wired.
    CreateControls(Layout);
    InstallHandlers();
    FormCreate(this);
}

TProductionWindow::~TProductionWindow() {
    DoDestroy();
}

// The order matters. The table goes first, then the captions, styles and first states that touch
// its controls. The Device button follows the table because its row names suiGroupBox_Burner as
// parent. The skin comes last because it resizes the form.
void TProductionWindow::CreateControls(const TProductionLayout& Layout) {
    suiSkinForm1 = NewSkinForm(this);
    using W = TProductionWindow;
    static constexpr const char* kBurner = "suiGroupBox_Burner";
    static constexpr const char* kOutput = "suiGroupBox_Output";
    // A row naming kBurner or kOutput places its control inside that group; the others are placed
    // on the form. Start and Stop share one place, with only one shown at a time.
    static constexpr TControlRow kRows[] = {
        Place<&W::suiGroupBox_Burner>("suiGroupBox_Burner", 16, 87, 517, 90, " DVD Burner "),
        Place<&W::Label6>("Label6", 24, 24, 0, 0, "Device Name :", kBurner),
        Place<&W::Label7>("Label7", 24, 61, 0, 0, "Write Speed :", kBurner),
        Place<&W::Label5>("Label5", 260, 61, 0, 0, "Disc Volume :", kBurner),
        Place<&W::suiComboBox_Drive>("suiComboBox_Drive", 120, 20, 278, 19, "", kBurner),
        Place<&W::suiComboBox_WriteSpeed>("suiComboBox_WriteSpeed", 120, 58, 97, 19, "", kBurner),
        Place<&W::suiEdit_VolumeName>("suiEdit_VolumeName", 352, 58, 113, 19, "DVD_DISC", kBurner),
        Place<&W::suiGroupBox_Output>("suiGroupBox_Output", 16, 183, 517, 118, " Output Property "),
        Place<&W::Label8>("Label8", 24, 25, 0, 0, "Output Folder :", kOutput),
        Place<&W::suiEdit_OutputFolder>("suiEdit_OutputFolder", 120, 22, 278, 19, "", kOutput),
        // Wide enough for the longest word of the shipped languages ("Durchsuchen") at its size.
        Place<&W::suiImageButton_Browse>("suiImageButton_Browse", 408, 18, kBrowseWidth, 28, "prod_browse", kOutput),
        Place<&W::Label9>("Label9", 24, 55, 0, 0, "Output Format :", kOutput),
        Place<&W::suiCheckBox_NTSC>("suiCheckBox_NTSC", 182, 53, 80, 17, " NTSC", kOutput),
        Place<&W::suiCheckBox_PAL>("suiCheckBox_PAL", 328, 53, 80, 17, " PAL", kOutput),
        Place<&W::Label10>("Label10", 24, 88, 0, 0, "Output Quality :", kOutput),
        Place<&W::suiComboBox_OutputQuality>("suiComboBox_OutputQuality", 120, 85, 345, 19, "", kOutput),
        Place<&W::Label12>("Label12", 50, 326, 0, 0, "Current Time :"),
        Place<&W::Label_CurrentTime>("Label_CurrentTime", 153, 326, 0, 0, "00:00:00"),
        Place<&W::Label13>("Label13", 242, 326, 0, 0, "Duration :"),
        Place<&W::Label_Duration>("Label_Duration", 353, 326, 0, 0),
        Place<&W::Label14>("Label14", 50, 354, 0, 0, "FPS :"),
        Place<&W::Label_FPS>("Label_FPS", 153, 354, 0, 0),
        Place<&W::Label15>("Label15", 242, 354, 0, 0, "Current Frame :"),
        Place<&W::Label_CurrentFrame>("Label_CurrentFrame", 353, 354, 0, 0),
        Place<&W::Label2>("Label2", 42, 389, 0, 0, "Converting Process :"),
        Place<&W::Image_Progress1>("Image_Progress1", 156, 390, 0, 10),
        Place<&W::Label_Progress1>("Label_Progress1", 267, 388, 0, 0, "0 %"),
        Place<&W::Label11>("Label11", 42, 419, 0, 0, "Burning Process :"),
        Place<&W::Image_Progress2>("Image_Progress2", 156, 421, 0, 10),
        Place<&W::Label_Progress2>("Label_Progress2", 268, 419, 0, 0, "0 %"),
        Place<&W::suiImageButton_Start>("suiImageButton_Start", 430, 330, 96, 96, "prod_start"),
        Place<&W::suiImageButton_Stop>("suiImageButton_Stop", 430, 330, 96, 96, "prod_stop"),
        Place<&W::suiImageButton_Close>("suiImageButton_Close", 502, 1, 46, 20, "prod_close"),
        Place<&W::Memo_Msg>("Memo_Msg", 32, 441, 489, 85),
    };
    // Layout.Places carries a window's differences from these rows, so the table stays the
    // all-in-one window's.
    BuildControls(this, kRows, TArtSource::kResFolder, TButtonCursor::kDefault, Layout.Places);
    ShowCaptions();
    SetControlStyles();
    SetFirstStates();
    FillProgressBar(Image_Progress1);
    FillProgressBar(Image_Progress2);
    Timer_Convert = MakeTimer(this, "Timer_Convert");
    Timer_Spumux = MakeTimer(this, "Timer_Spumux");
    Timer_Author = MakeTimer(this, "Timer_Author");
    // This must precede InstallHandlers, which wires the Device button only when it exists.
    if (m_deviceButton == TDeviceButton::With) CreateDeviceButton();
    LoadResSkin(suiSkinForm1, Layout.Skin);
    // After the skin, which sizes the form to its picture.
    if (Layout.i_ClientHeight > 0) SetClientHeight(Layout.i_ClientHeight);
}

// A picture button's row names its artwork, so its caption is set here.
void TProductionWindow::ShowCaptions() {
    suiImageButton_Browse->SetCaption(Language::GetMessageText(Language::kMsgBrowseWord));
    // Start and Stop get English words here; ApplyLanguage later gives them the language file's
    // words.
    suiImageButton_Start->SetCaption("Start");
    suiImageButton_Stop->SetCaption("Stop");
    // Close is a 46 by 20 picture button, so it gets only a hint.
    suiImageButton_Close->SetHint("Close");
}

void TProductionWindow::SetControlStyles() {
    // The drop-down list style allows only listed entries. FillWriteSpeedList relies on this when
    // it tests whether entry 0 is its own unsupported placeholder.
    for (TsuiComboBox* combo : {suiComboBox_Drive, suiComboBox_WriteSpeed, suiComboBox_OutputQuality})
        combo->SetStyle(csDropDownList);
    suiEdit_VolumeName->SetMaxLength(12);
    suiEdit_OutputFolder->SetReadOnly(true);
    Label_Progress1->SetAlignment(taRightJustify);
    Memo_Msg->SetReadOnly(true);
    Memo_Msg->SetScrollBars(ssVertical);
    Memo_Msg->SetUIStyle(MacOS);
    Memo_Msg->SetBorderColor(static_cast<TColor>(8355711));  // after the look, which sets its own
    Memo_Msg->SetColor(static_cast<TColor>(15790320));
}

// The drive list is enabled once it has drives; Stop shows while a run goes.
void TProductionWindow::SetFirstStates() {
    suiComboBox_Drive->SetEnabled(false);
    suiCheckBox_PAL->SetChecked(true);
    // Stop sits exactly over Start, so hiding it leaves Start as the one button there.
    suiImageButton_Stop->SetVisible(false);
}

// Each handler captures this and forwards to the member of the same name. Every control is made by
// now; the convert-only window's null Device button is simply left unwired.
void TProductionWindow::InstallHandlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    suiComboBox_Drive->OnChange = [this](TObject* s) { suiComboBox_DriveChange(s); };
    suiImageButton_Browse->OnClick = [this](TObject* s) { suiImageButton_BrowseClick(s); };
    suiCheckBox_NTSC->OnClick = [this](TObject* s) { suiCheckBox_NTSCClick(s); };
    suiCheckBox_PAL->OnClick = [this](TObject* s) { suiCheckBox_PALClick(s); };
    suiImageButton_Start->OnClick = [this](TObject* s) { suiImageButton_StartClick(s); };
    suiImageButton_Stop->OnClick = [this](TObject* s) { suiImageButton_StopClick(s); };
    suiImageButton_Close->OnClick = [this](TObject* s) { suiImageButton_CloseClick(s); };
    if (suiImageButton_Device != nullptr)
        suiImageButton_Device->OnClick = [this](TObject* s) { suiImageButton_DeviceClick(s); };
    Timer_Convert->OnTimer = [this](TObject* s) { Timer_ConvertTimer(s); };
    Timer_Spumux->OnTimer = [this](TObject* s) { Timer_SpumuxTimer(s); };
    Timer_Author->OnTimer = [this](TObject* s) { Timer_AuthorTimer(s); };
}

// The form-wide pass runs first, so the message caption and the fitting below work on words
// already replaced.
void TProductionWindow::ApplyLanguage() {
    Language::ApplyLanguageToForm(this);
    Language::ApplyMessageCaptions({{suiImageButton_Browse, Language::kMsgBrowseWord}});
    // Start, Stop and Device carry their words from the language file; a long one gets a
    // smaller font.
    for (TsuiImageButton* b : {suiImageButton_Start, suiImageButton_Stop, suiImageButton_Device}) {
        // The convert-only window has no Device button, so its slot is null and is skipped.
        if (b == nullptr) continue;
        // Resetting to 8 on every call means a font shrunk for one language's long word is not
        // kept after switching to a shorter one.
        b->GetFont()->SetSize(8);
        Language::FitCaption(b, 6);
    }
    Language::FitCaption(suiImageButton_Browse, 6);
}

namespace {

// The control groups each mode shows: the burner group, the output group, and the output
// folder's label, edit and Browse button.
struct TModeGroups {
    TProductionMode Mode;
    bool Burner, Output, OutputFolder;
};
// Each mode appears once, so SetMode applies exactly one row. For example, BurnOnly shows the
// burner group and hides the output group and the folder controls.
constexpr TModeGroups kModeGroups[] = {
    {TProductionMode::Build, true, true, true},
    {TProductionMode::Compile, true, false, true},
    {TProductionMode::Convert, false, true, true},
    {TProductionMode::BurnOnly, true, false, false},
};

}  // namespace

// A mode missing from kModeGroups matches no row and leaves every visibility as it was.
void TProductionWindow::SetMode(TProductionMode Mode) {
    for (const TModeGroups& groups : kModeGroups) {
        if (groups.Mode != Mode) continue;
        suiGroupBox_Burner->SetVisible(groups.Burner);
        suiGroupBox_Output->SetVisible(groups.Output);
        // The explicit initializer_list is needed because a bare braced list of TLabel*, TsuiEdit*
        // and TsuiImageButton* has no single element type to deduce.
        for (TControl* control : std::initializer_list<TControl*>{Label8, suiEdit_OutputFolder, suiImageButton_Browse})
            control->SetVisible(groups.OutputFolder);
    }
}
