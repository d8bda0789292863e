/*
 * Fills the device dialog from the burner facade and runs its erase. ShowDevice registers the
 * window with InitBurner, selects the device, fills the device and disc panels, locks the drive
 * and then shows the dialog modally; FormClose stops the timer and releases the drive. An erase
 * blocks inside the Start click in EraseDisc while messages keep flowing, so the half-second timer
 * moves the bar and the time. Meanwhile b_Erasing turns away Start, Close and any other close. The
 * free functions above the class hold the arithmetic of the drive title and of the bar, apart from
 * the form.
 */
#include "discwindows/Device_Window.h"

#include <algorithm>

#include "forms/FormBuilder.h"
#include "forms/Progress_Window.h"
#include "forms/ResPictures.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "disc/Starburn_control.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/SysUtils.h"

TDeviceWindow* DeviceWindow = nullptr;

namespace {

// An erase is taken to last three minutes: 360 half-second ticks.
constexpr int kAssumedEraseTicks = 360;
constexpr const char* kNotAvailable = "N/A";

// Looks up a message in the user's language by its number.
String Text(int Message) { return Language::GetMessageText(Message); }

// The last label of a facade list, or "N/A" for none.
String LastLabel(TStringList* List) {
    // A null list (an index outside the facade's list) and an empty list both read as N/A.
    if (List == nullptr || List->Count() == 0) return kNotAvailable;
    return List->Strings(List->Count() - 1);
}

}  // namespace

String DriveTitle(const String& Name, const String& Path) {
    // An empty Name stays empty even when Path is known, so a Path is never shown alone.
    if (Path.empty() || Name.empty()) return Name;
    return Name + "  (" + Path + ")";
}

namespace {

const String kEllipsis = "\u2026";

// Text without its last character (a whole UTF-8 sequence).
String WithoutLastCharacter(const String& Text) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, then cuts that byte
    // too: "né" (6E C3 A9) starts at 3, steps to 2, and returns "n". Empty text gives empty text.
    size_t end = Text.size();
    while (end > 0 && (static_cast<unsigned char>(Text[end - 1]) & 0xC0) == 0x80) --end;
    return Text.substr(0, end > 0 ? end - 1 : 0);
}

// Text without its first character (a whole UTF-8 sequence).
String WithoutFirstCharacter(const String& Text) {
    // Skips the first byte and then any continuation bytes after it: "éa" (C3 A9 61) starts at 1,
    // moves to 2, and returns "a".
    size_t start = Text.empty() ? 0 : 1;
    while (start < Text.size() && (static_cast<unsigned char>(Text[start]) & 0xC0) == 0x80) ++start;
    return Text.substr(start);
}

}  // namespace

String FitDriveTitle(const String& Name, const String& Path, int Room, const std::function<int(const String&)>& TextWidth) {
    const String whole = DriveTitle(Name, Path);
    // The whole title is kept when it fits, or when there is no address to protect.
    if (Path.empty() || Name.empty() || TextWidth(whole) <= Room) return whole;
    const String address = "  (" + Path + ")";
    // Shortens the name one character at a time from its end, and the first that fits wins: "ABCD"
    // tries "ABC…", then "AB…", then "A…", each with the address.
    for (String name = WithoutLastCharacter(Name); !name.empty(); name = WithoutLastCharacter(name))
        if (TextWidth(name + kEllipsis + address) <= Room) return name + kEllipsis + address;
    // When no name fits, the name and the "  (" go, and the address loses characters from its
    // front. It stops at the closing parenthesis alone, even if that is still too wide.
    String tail = Path + ")";
    while (tail.size() > 1 && TextWidth(kEllipsis + tail) > Room) tail = WithoutFirstCharacter(tail);
    return kEllipsis + tail;
}

// Integer arithmetic: 180 ticks (90 s) give 18000 / 360 = 50. 360 ticks give 100, which is held to
// 99, so the bar only fills once EraseDisc has returned.
int EraseTickPercent(int Ticks) { return std::min(Ticks * 100 / kAssumedEraseTicks, 99); }

int EraseBarPixels(int Percent) {
    // The factor is held in single precision (2.5799999...): a full bar draws 257 pixels.
    const float factor = 2.58f;
    // The product is truncated after clamping, so 50 % draws 128 pixels (128.99…).
    return static_cast<int>(static_cast<double>(std::clamp(Percent, 0, 100)) * static_cast<double>(factor));
}

TDeviceWindow::TDeviceWindow(TComponent* AOwner) : TForm(AOwner) {
    SetName("DeviceWindow");
    SetCaption("DeviceWindow");
    SetPosition(poScreenCenter);
    SetClientWidth(360);
    SetClientHeight(410);
    suiSkinForm1 = NewSkinForm(this);
    // Without its artwork the shape has nothing to draw; the dialog stays a plain rectangle.
    LoadResSkin(suiSkinForm1, "dev_skin.bmp");
    // Controls come before the timer and before InstallHandlers, which attaches handlers to the
    // built buttons.
    CreateControls();
    Timer = new TTimer(this);
    Timer->SetName("Timer");
    Timer->SetEnabled(false);
    // 500 ms matches the half-second ticks that TimerTimer counts. The timer runs only while an
    // erase is going.
    Timer->SetInterval(500);
    InstallHandlers();
    CloseOnEscape(this, suiImageButton_Close);
    AfterConstruction();
}

void TDeviceWindow::CreateControls() {
    using W = TDeviceWindow;
    // Labels with 0 width and height size themselves to their captions. Image_Progress1's width of
    // 0 is the empty bar that SetProgress widens. Rows parented to a group box come after that
    // box's row, as BuildControls needs.
    static constexpr TControlRow kRows[] = {
        Place<&W::GroupBox1>("GroupBox1", 20, 40, 321, 137, " Device Info "),
        Place<&W::Label1>("Label1", 16, 20, 0, 0, "Type :", "GroupBox1"),
        Place<&W::lblDriveType>("lblDriveType", 100, 20, 0, 0, "", "GroupBox1"),
        Place<&W::Label3>("Label3", 16, 42, 0, 0, "MaxRead :", "GroupBox1"),
        Place<&W::lblMaxRead>("lblMaxRead", 100, 42, 0, 0, "", "GroupBox1"),
        Place<&W::Label4>("Label4", 170, 42, 0, 0, "MaxWrite :", "GroupBox1"),
        Place<&W::lblMaxWrite>("lblMaxWrite", 250, 42, 0, 0, "", "GroupBox1"),
        Place<&W::Label2>("Label2", 16, 66, 0, 0, "Support Disc Type", "GroupBox1"),
        Place<&W::DVDPLUS_R>("DVDPLUS_R", 16, 88, 90, 17, "DVD+R", "GroupBox1"),
        Place<&W::DVDPLUS_RW>("DVDPLUS_RW", 116, 88, 90, 17, "DVD+RW", "GroupBox1"),
        Place<&W::DVDPLUS_R_DL>("DVDPLUS_R_DL", 216, 88, 90, 17, "DVD+R DL", "GroupBox1"),
        Place<&W::DVD_R>("DVD_R", 16, 112, 90, 17, "DVD-R", "GroupBox1"),
        Place<&W::DVD_RW>("DVD_RW", 116, 112, 90, 17, "DVD-RW", "GroupBox1"),
        Place<&W::DVD_R_DL>("DVD_R_DL", 216, 112, 90, 17, "DVD-R DL", "GroupBox1"),
        Place<&W::GroupBox2>("GroupBox2", 20, 184, 321, 97, " Disc Info "),
        Place<&W::Label6>("Label6", 16, 20, 0, 0, "Type :", "GroupBox2"),
        Place<&W::lblType>("lblType", 150, 20, 0, 0, "UNKNOWN", "GroupBox2"),
        Place<&W::Label7>("Label7", 16, 38, 0, 0, "Available Size (MB) :", "GroupBox2"),
        Place<&W::lblAvailableSize>("lblAvailableSize", 150, 38, 0, 0, "", "GroupBox2"),
        Place<&W::Label8>("Label8", 16, 56, 0, 0, "Used Size (MB) :", "GroupBox2"),
        Place<&W::lblUsedSize>("lblUsedSize", 150, 56, 0, 0, "", "GroupBox2"),
        Place<&W::Label10>("Label10", 16, 74, 0, 0, "Tracks :", "GroupBox2"),
        Place<&W::lblTracks>("lblTracks", 80, 74, 0, 0, "", "GroupBox2"),
        Place<&W::Label11>("Label11", 170, 74, 0, 0, "Sessions :", "GroupBox2"),
        Place<&W::lblSessions>("lblSessions", 250, 74, 0, 0, "", "GroupBox2"),
        Place<&W::Label9>("Label9", 30, 313, 0, 0, "Time Used :"),
        Place<&W::Label_UsedTime>("Label_UsedTime", 132, 313, 0, 0),
        Place<&W::Label14>("Label14", 30, 336, 0, 0, "Erase Process :"),
        Place<&W::Image_Progress1>("Image_Progress1", 49, 375, 0, 10),
        Place<&W::Label_Progress1>("Label_Progress1", 167, 373, 0, 0, "0 %"),
        Place<&W::suiImageButton_Start>("suiImageButton_Start", 266, 286, 77, 77, "dev_erase"),
        Place<&W::suiImageButton_Close>("suiImageButton_Close", 308, 1, 46, 20, "prod_close"),
    };
    // The artwork comes from the RES folder, so "dev_erase" and "prod_close" name files there.
    BuildControls(this, kRows, TArtSource::kResFolder);
    ShowDiscBoxes();
    ShowEraseProgress();
    // A picture button's row names its artwork, so its caption is set here.
    suiImageButton_Start->SetCaption("Erase");
    suiImageButton_Close->SetHint("Close");
}

// Read-only: the boxes say what the burner writes, filled in for each device shown.
void TDeviceWindow::ShowDiscBoxes() {
    // Checked, and disabled so the user cannot toggle them, until FillDeviceInfo sets each one
    // from the drive.
    for (TsuiCheckBox* box : {DVDPLUS_R, DVDPLUS_RW, DVDPLUS_R_DL, DVD_R, DVD_RW, DVD_R_DL}) {
        box->SetChecked(true);
        box->SetEnabled(false);
    }
}

// The bar shows as much of its fill as the erase is done: none yet.
void TDeviceWindow::ShowEraseProgress() {
    Label_UsedTime->SetCaption(Pubfunction::SecondsToHMS(0));
    FillProgressBar(Image_Progress1);
    Label_Progress1->SetAlignment(taRightJustify);
}

void TDeviceWindow::InstallHandlers() {
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    suiImageButton_Start->OnClick = [this](TObject* s) { suiImageButton_StartClick(s); };
    suiImageButton_Close->OnClick = [this](TObject* s) { suiImageButton_CloseClick(s); };
    Timer->OnTimer = [this](TObject* s) { TimerTimer(s); };
}

void TDeviceWindow::ApplyLanguage() {
    Language::ApplyLanguageToForm(this);
    // The Erase button says what its hint says, in the user's language.
    if (!suiImageButton_Start->GetHint().empty()) suiImageButton_Start->SetCaption(suiImageButton_Start->GetHint());
    // Done after translation, because the new caption widths decide where the values stand.
    PlaceValuesAfterCaptions();
}

// Each value keeps its column, or stands further right when its caption's translation is
// longer ("Max. Schreiben :" ran into "16.0x").
void TDeviceWindow::PlaceValuesAfterCaptions() {
    constexpr int kGap = 6;
    const struct {
        TLabel* Caption;
        TLabel* Value;
        int ColumnLeft;   // the value's place in the layout
    } pairs[] = {{Label1, lblDriveType, 100}, {Label3, lblMaxRead, 100}, {Label4, lblMaxWrite, 250},
                 {Label6, lblType, 150},      {Label7, lblAvailableSize, 150}, {Label8, lblUsedSize, 150},
                 {Label10, lblTracks, 80},    {Label11, lblSessions, 250}, {Label9, Label_UsedTime, 132}};
    // A caption at 16 that is 100 pixels wide pushes its value to 122. Label4 at 170 with a width
    // of 70 reaches 246, so lblMaxWrite stays at 250.
    for (const auto& p : pairs) p.Value->SetLeft(std::max(p.ColumnLeft, p.Caption->GetLeft() + p.Caption->GetWidth() + kGap));
}

void TDeviceWindow::ShowDevice(int DeviceIndex) {
    // Set first, so IsShowing is already true while the facade starts up and selects the device.
    b_Showing = true;
    // Registers this window's handle on each showing, so the facade's notifications come here.
    InitBurner(GetHandle());
    // Clears the erase state left over from an earlier showing.
    b_Erasing = 0;
    i_DeviceIndex = DeviceIndex;
    i_EraseTicks = 0;
    Timer->SetEnabled(false);
    // Makes the device current; the disc and capability queries below read the current device.
    const int selected = SelectDevice(DeviceIndex);
    if (selected != SELECT_DEVICE_FAILED) FillDiscInfo();
    else ClearDiscInfo();
    // Erase is offered only for a disc reported as not blank; a blank disc, bad media or a failed
    // select leaves it off.
    suiImageButton_Start->SetEnabled(selected == SELECT_DEVICE_NOT_BLANK);
    FillDeviceInfo();
    // The drive stays held while the dialog is open and is let go in FormClose.
    LockDevice();
    SetProgress(0);
    Label_UsedTime->SetCaption(Pubfunction::SecondsToHMS(0));
    // If the modal loop throws, b_Showing is cleared before the rethrow, so IsShowing does not
    // stay true.
    try {
        ShowModal();
    } catch (...) {
        b_Showing = false;
        throw;
    }
    b_Showing = false;
}

void TDeviceWindow::ClearDiscInfo() {
    // Used when SelectDevice failed, so no figures from an earlier device stay on screen.
    for (TLabel* label : {lblType, lblAvailableSize, lblUsedSize, lblTracks, lblSessions})
        label->SetCaption(kNotAvailable);
}

void TDeviceWindow::FillDiscInfo() {
    lblType->SetCaption(GetMediaTypeNameText());
    // Two decimals: 4482.5 MB shows as 4482.50.
    lblAvailableSize->SetCaption(FormatFloat("0.00", GetFreeMB()));
    lblUsedSize->SetCaption(FormatFloat("0.00", GetUsedMB()));
    lblTracks->SetCaption(IntToStr(GetTrackCount()));
    lblSessions->SetCaption(IntToStr(GetSessionCount()));
}

void TDeviceWindow::FillDeviceInfo() {
    ShowDriveTitle(GetDeviceName(i_DeviceIndex), GetDevicePath(i_DeviceIndex));
    // Both lists are the facade's one label list: each is read before the next call.
    lblMaxRead->SetCaption(LastLabel(GetReadSpeedList(i_DeviceIndex, false)));
    lblMaxWrite->SetCaption(LastLabel(GetWriteSpeedList(i_DeviceIndex, false)));
    // The facade has four write queries for six boxes. DVD-R and DVD-RW share the minus-R answer,
    // and both dual-layer boxes share the plus-R DL answer.
    const bool minusR = CanWriteDVDMinusR();
    DVD_R->SetChecked(minusR);
    DVD_RW->SetChecked(minusR);
    DVDPLUS_R->SetChecked(CanWriteDVDPlusR());
    DVDPLUS_RW->SetChecked(CanWriteDVDPlusRW());
    const bool dualLayer = CanWriteDVDPlusRDL();
    DVDPLUS_R_DL->SetChecked(dualLayer);
    DVD_R_DL->SetChecked(dualLayer);
}

// The title stays inside its group box, its address whole; the hint holds all of it.
void TDeviceWindow::ShowDriveTitle(const String& Name, const String& Path) {
    constexpr int kMargin = 8;
    // An off-screen bitmap supplies a canvas that measures text in the label's own font.
    TBitmap measure;
    TCanvas* canvas = measure.GetCanvas();
    canvas->SetFont(lblDriveType->GetFont());
    // With the layout's box 321 wide and the label at 100, this leaves 213 pixels.
    const int room = GroupBox1->GetWidth() - lblDriveType->GetLeft() - kMargin;
    lblDriveType->SetCaption(
        FitDriveTitle(Name, Path, room, [canvas](const String& Text) { return canvas->TextWidth(Text); }));
    lblDriveType->SetHint(DriveTitle(Name, Path));
    lblDriveType->SetShowHint(true);
}

void TDeviceWindow::SetProgress(int Percent) {
    // Clamped here as well, so the caption never reads outside 0..100.
    const int p = Pubfunction::ClampRange(Percent, 0, 100);
    Image_Progress1->SetWidth(EraseBarPixels(p));
    Label_Progress1->SetCaption(IntToStr(p) + " %");
}

void TDeviceWindow::suiImageButton_StartClick(TObject*) {
    // EraseDisc keeps messages flowing while it waits, so this click can come again mid-erase. The
    // guard answers it with a box instead of starting a second erase.
    if (b_Erasing) {
        MessageDlg(Text(Language::kMsgErasingWait), mtInformation, TMsgDlgButtons{mbOK});
        return;
    }
    if (MessageDlg(Text(Language::kMsgEraseWarning), mtInformation, TMsgDlgButtons{mbYes, mbNo}) != mrYes) return;
    // Set before the timer and EraseDisc, so Close, the close query and a second click all refuse
    // during the erase.
    b_Erasing = 1;
    Timer->SetEnabled(true);
    // Blocks until the erase ends; the timer fires meanwhile through the messages the facade keeps
    // flowing.
    const bool erased = EraseDisc();
    Timer->SetEnabled(false);
    b_Erasing = 0;
    // The bar is filled whatever the result, since the timer holds it at 99 until now.
    SetProgress(100);
    if (erased)
        MessageDlg(Text(Language::kMsgEraseFinish), mtInformation, TMsgDlgButtons{mbOK});
    else
        MessageDlg(Text(Language::kMsgCannotErase), mtError, TMsgDlgButtons{mbOK});
}

void TDeviceWindow::suiImageButton_CloseClick(TObject*) {
    if (b_Erasing) {
        MessageDlg(Text(Language::kMsgErasingWait), mtInformation, TMsgDlgButtons{mbOK});
        return;
    }
    Close();
}

void TDeviceWindow::TimerTimer(TObject*) {
    // Ticks are half seconds, so tick 7 shows 3 seconds. The count is shown before it grows, so
    // the first tick shows 0.
    Label_UsedTime->SetCaption(Pubfunction::SecondsToHMS(i_EraseTicks / 2));
    SetProgress(EraseTickPercent(i_EraseTicks));
    i_EraseTicks += 1;
}

// Refuses a close by any route, not just the Close button, while an erase runs.
void TDeviceWindow::FormCloseQuery(TObject*, bool& CanClose) { CanClose = !b_Erasing; }

void TDeviceWindow::FormClose(TObject*, TCloseAction&) {
    // Stops the timer and lets go of the drive that LockDevice took in ShowDevice.
    Timer->SetEnabled(false);
    ReleaseDevice();
}
