// The clip list editor's controls: where each stands, its looks, its words and its handlers.
#include "app/SetupClip_Window.h"

#include "core/ClipTrim.h"
#include "core/Pubfunction.h"
#include "forms/FormBuilder.h"
#include "forms/ResPictures.h"
#include "core/Language.h"

namespace {

// Where a box of the window stands and how wide it may grow before it meets its neighbour.
struct TBoxRoom {
    int Left;
    int Room;
};
constexpr TBoxRoom kAspect4_3{4, 135};     // in the aspect group, 305 wide
constexpr TBoxRoom kAspect16_9{141, 161};
constexpr TBoxRoom kLetterBox{37, 143};    // up to the DVD-menu box at 184
constexpr TBoxRoom kAddMenu{184, 141};     // up to the column's right edge at 325
constexpr int kBoxAndGap = 21;             // the tick box and the gap before the words

// A word on the window's skin: a label of the control table and its message.
struct TSkinWord {
    const char* Name;
    int Message;
    bool Bold;     // the areas' names
    bool Centred;  // the buttons' names sit centred under their buttons
};

constexpr TSkinWord kSkinWords[] = {
    {"Label_SkinTitle", Language::kMsgClipListWord, false, false},
    {"Label_SkinPreview", Language::kMsgPreviewWord, true, false},
    {"Label_SkinClips", Language::kMsgClipsWord, true, false},
    {"Label_SkinDiscSize", Language::kMsgDiscSizeWord, false, false},
    {"Label_SkinAdd", Language::kMsgAddWord, false, true},
    {"Label_SkinRemove", Language::kMsgRemoveWord, false, true},
    {"Label_SkinUp", Language::kMsgUpWord, false, true},
    {"Label_SkinDown", Language::kMsgDownWord, false, true},
    {"Label_SkinOptions", Language::kMsgOptionsWord, false, true},
    {"Label_SkinNext", Language::kMsgNextWord, false, true},
};

void ShapeTimeEdit(TsuiMaskEdit* Edit) {
    Edit->SetEditMask("!90:00:00;1;_");
    Edit->SetMaxLength(8);
    Edit->SetColor(static_cast<TColor>(0xE8E8E8));
    // A size at which all eight characters fit the box, so no digit scrolls out of sight.
    Edit->GetFont()->SetSize(7);
    Edit->SetText(ClipTrim::EmptyTimeText);
}

}  // namespace

// ---- construction ------------------------------------------------------------------------------

void TSetupClipWindow::CreateComponents() {
    suiSkinForm1 = NewSkinForm(this);
    CreateControls();

    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    OpenDialog->SetOptions(TOpenOptions{ofHideReadOnly, ofAllowMultiSelect, ofEnableSizing});
    SaveDialog = new TSaveDialog(this);
    SaveDialog->SetName("SaveDialog");
    SaveDialog->SetFilter("JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp");
    LoadSkin();
}

void TSetupClipWindow::CreateControls() {
    using W = TSetupClipWindow;
    constexpr int kEndHandleLeft = ClipTrim::HandleWidth + ClipTrim::TrackLength;
    static constexpr TControlRow kRows[] = {
        Place<&W::Image_Preview>("Image_Preview", 25, 95, 296, 220),
        // The clip list: the rows scroll in InfoMove, the bar on the right scrolls them.
        Place<&W::suiImagePanel_ClipInfo>("suiImagePanel_ClipInfo", 350, 86, 452, 386),
        Place<&W::suiImagePanel_InfoMove>("suiImagePanel_InfoMove", 0, 0, 457, 0, "", "suiImagePanel_ClipInfo"),
        Place<&W::Panel_Bar>("Panel_Bar", 452 - 14, 0, 14, 386, "", "suiImagePanel_ClipInfo"),
        Place<&W::Image_BarBack>("Image_BarBack", 0, 0, 14, 386, "clip_bar_back.bmp", "Panel_Bar"),
        Place<&W::suiImageButton_InfoBar>("suiImageButton_InfoBar", 1, 0, 13, 53, "clip_thumb", "Panel_Bar"),
        Place<&W::suiImageButton_AddFile>("suiImageButton_AddFile", 31, 537, 51, 50, "clip_add"),
        Place<&W::suiImageButton_RemoveFile>("suiImageButton_RemoveFile", 99, 537, 51, 50, "clip_remove"),
        Place<&W::suiImageButton_Up>("suiImageButton_Up", 167, 537, 51, 50, "clip_up"),
        Place<&W::suiImageButton_Down>("suiImageButton_Down", 235, 537, 51, 50, "clip_down"),
        Place<&W::suiImageButton_Option>("suiImageButton_Option", 303, 537, 51, 50, "clip_option"),
        Place<&W::suiImageButton_Menu>("suiImageButton_Menu", 557, 537, 51, 50, "clip_next"),
        // The skin's words; their captions come from the language (kSkinWords).
        PlaceUnnamed<TLabel>("Label_SkinTitle", 252, 17, 200, 15),
        PlaceUnnamed<TLabel>("Label_SkinPreview", 25, 70, 200, 15),
        PlaceUnnamed<TLabel>("Label_SkinClips", 350, 66, 200, 15),
        PlaceUnnamed<TLabel>("Label_SkinDiscSize", 108, 484, 200, 15),
        // The words under the picture buttons: a line high, down to the window's bottom edge.
        PlaceUnnamed<TLabel>("Label_SkinAdd", 24, 586, 65, 15),
        PlaceUnnamed<TLabel>("Label_SkinRemove", 92, 586, 65, 15),
        PlaceUnnamed<TLabel>("Label_SkinUp", 160, 586, 65, 15),
        PlaceUnnamed<TLabel>("Label_SkinDown", 228, 586, 65, 15),
        PlaceUnnamed<TLabel>("Label_SkinOptions", 296, 586, 65, 15),
        PlaceUnnamed<TLabel>("Label_SkinNext", 550, 586, 65, 15),
        Place<&W::suiImageButton_Close>("suiImageButton_Close", 760, 1, 46, 20, "clip_close"),
        Place<&W::CheckBox_AddLetterBox>("CheckBox_AddLetterBox", kLetterBox.Left, 466, kLetterBox.Room, 17,
                                         " Auto Add Letter Box"),
        Place<&W::suiCheckBox_AddDVDMenu>("suiCheckBox_AddDVDMenu", kAddMenu.Left, 466, kAddMenu.Room, 17, " Add DVD Menu"),
        // The trim slider: the track, the range bar between the handles, the two handles.
        Place<&W::Panel_Progress>("Panel_Progress", 24, 330, 242, 14),
        Place<&W::Image_ProgressBack>("Image_ProgressBack", 0, 0, ClipTrim::TrackPictureWidth, 14, "clip_track.bmp",
                                      "Panel_Progress"),
        Place<&W::Image_Stretch>("Image_Stretch", ClipTrim::HandleWidth, 3, 0, 8, "clip_range.bmp", "Panel_Progress"),
        Place<&W::Image_Left>("Image_Left", 0, 0, ClipTrim::HandleWidth, 14, "clip_handle_left", "Panel_Progress"),
        Place<&W::Image_Right>("Image_Right", kEndHandleLeft, 0, ClipTrim::HandleWidth, 14, "clip_handle_right",
                               "Panel_Progress"),
        Place<&W::suiImageButton_Snapshoot>("suiImageButton_Snapshoot", 271, 322, 50, 30, "clip_snapshot"),
        Place<&W::suiEdit_Start>("suiEdit_Start", 91, 380, 49, 19),
        Place<&W::suiEdit_Stop>("suiEdit_Stop", 243, 380, 49, 19),
        Place<&W::suiImageButton_ConfirmStart>("suiImageButton_ConfirmStart", 145, 379, 32, 20, "clip_confirm"),
        Place<&W::suiImageButton_ConfirmStop>("suiImageButton_ConfirmStop", 297, 379, 32, 20, "clip_confirm"),
        Place<&W::Label_Start>("Label_Start", 24, 383, 0, 0, "Start Time :"),
        Place<&W::Label_Stop>("Label_Stop", 184, 383, 0, 0, "End Time :"),
        // The disc size: the bar, the type button showing the current type, the DVD-9 mark.
        Place<&W::Image_DiscSizeProgress>("Image_DiscSizeProgress", 108, 501, 0, 10, "clip_disc_fill.bmp"),
        Place<&W::suiImageButton_DVD5>("suiImageButton_DVD5", 2, 492, 90, 28, "clip_dvd5"),
        Place<&W::suiImageButton_DVD9>("suiImageButton_DVD9", 2, 492, 90, 28, "clip_dvd9"),
        Place<&W::Image8500>("Image8500", 745, 523, 58, 12, "clip_8500.bmp"),
        Place<&W::suiGroupBox1>("suiGroupBox1", 24, 407, 305, 50, " Aspect "),
        Place<&W::suiCheckBox_4_3>("suiCheckBox_4_3", kAspect4_3.Left, 22, kAspect4_3.Room, 17, "4:3 For Standard TV",
                                   "suiGroupBox1"),
        Place<&W::suiCheckBox_16_9>("suiCheckBox_16_9", kAspect16_9.Left, 22, kAspect16_9.Room, 17,
                                    "16:9 For Wide Screen TV", "suiGroupBox1"),
        Place<&W::suiImageButton_4_3>("suiImageButton_4_3", 24, 407, 20, 20),
        Place<&W::suiImageButton_16_9>("suiImageButton_16_9", 48, 407, 20, 20),
        Place<&W::Label_Info>("Label_Info", 112, 195, 0, 0, "Seeking please wait..."),
    };
    BuildControls(this, kRows, TArtSource::kResFolder, TButtonCursor::kHand);
    ShapeListControls();
    ShapeTrimControls();
    ShapeDiscControls();
    ShowSkinWords();
}

void TSetupClipWindow::ShapeListControls() {
    Image_Preview->SetCenter(true);
    for (TsuiImagePanel* panel : {suiImagePanel_ClipInfo, suiImagePanel_InfoMove}) panel->SetTransparent(true);
    // The rows sit at fixed places from the moving panel's top: a row added below the view
    // repaints nothing that shows.
    suiImagePanel_InfoMove->SetFullRepaint(false);
    Panel_Bar->SetBevelOuter(bvNone);
    Panel_Bar->SetAlign(alRight);
    suiImageButton_Close->SetHint("Close");
    suiImageButton_Close->SetShowHint(true);
    for (TsuiCheckBox* box : {CheckBox_AddLetterBox, suiCheckBox_AddDVDMenu}) {
        box->SetTransparent(true);
        box->SetChecked(true);
        // Light text: the boxes sit on the dark body of the skin.
        box->GetFont()->SetColor(clWhite);
    }
}

void TSetupClipWindow::ShapeTrimControls() {
    Panel_Progress->SetBevelOuter(bvNone);
    // The range bar spans the handles: no width until a clip is chosen.
    Image_Stretch->SetStretch(true);
    for (TsuiMaskEdit* edit : {suiEdit_Start, suiEdit_Stop}) ShapeTimeEdit(edit);
    for (TLabel* label : {Label_Start, Label_Stop}) label->GetFont()->SetColor(clWhite);
    Label_Info->GetFont()->SetColor(clWhite);
    Label_Info->SetVisible(false);
}

void TSetupClipWindow::ShapeDiscControls() {
    // The bar is as wide as the clips' size fills the disc: none yet.
    Image_DiscSizeProgress->SetStretch(true);
    Image8500->SetVisible(false);
    suiImageButton_4_3->SetVisible(false);
    suiImageButton_16_9->SetVisible(false);
}

void TSetupClipWindow::ShowSkinWords() {
    const TColor muted = static_cast<TColor>(0xC4A896);
    for (const TSkinWord& word : kSkinWords) {
        auto* label = static_cast<TLabel*>(FindComponent(word.Name));
        // The row's bounds hold whatever the translation's length.
        label->SetAutoSize(false);
        if (word.Centred) label->SetAlignment(taCenter);
        label->GetFont()->SetColor(muted);
        label->GetFont()->SetSize(8);
        if (word.Bold) label->GetFont()->SetStyle(TFontStyles{fsBold});
        SkinWords.push_back({label, word.Message});
    }
    Language::ApplyMessageCaptions(SkinWords);
}

void TSetupClipWindow::LoadSkin() {
    ShowResSkin(suiSkinForm1, "clip_skin.bmp");
}

void TSetupClipWindow::InstallHandlers() {
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    suiImageButton_AddFile->OnClick = [this](TObject* s) { suiImageButton_AddFileClick(s); };
    suiImageButton_RemoveFile->OnClick = [this](TObject* s) { suiImageButton_RemoveFileClick(s); };
    suiImageButton_Up->OnClick = [this](TObject* s) { suiImageButton_UpClick(s); };
    suiImageButton_Down->OnClick = [this](TObject* s) { suiImageButton_DownClick(s); };
    suiImageButton_Option->OnClick = [this](TObject* s) { suiImageButton_OptionClick(s); };
    suiImageButton_Menu->OnClick = [this](TObject* s) { suiImageButton_MenuClick(s); };
    suiImageButton_Close->OnClick = [this](TObject* s) { suiImageButton_CloseClick(s); };
    // Escape closes the editor as it closes the other dialogs, but only while it holds no clip:
    // closing discards the list, and a stray key after a message box must not take it away.
    CloseOnEscape(this, suiImageButton_Close, [] { return ClipInfo.empty(); });
    suiImageButton_InfoBar->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        suiImageButton_InfoBarMouseDown(s, b, sh, x, y);
    };
    suiImageButton_InfoBar->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
        suiImageButton_InfoBarMouseMove(s, sh, x, y);
    };
    suiImageButton_InfoBar->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        suiImageButton_InfoBarMouseUp(s, b, sh, x, y);
    };
    CheckBox_AddLetterBox->OnClick = [this](TObject* s) { CheckBox_AddLetterBoxClick(s); };
    Image_Left->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        StartHandleMouseDown(s, b, sh, x, y);
    };
    Image_Left->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { StartHandleMouseMove(s, sh, x, y); };
    Image_Left->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        StartHandleMouseUp(s, b, sh, x, y);
    };
    Image_Right->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        EndHandleMouseDown(s, b, sh, x, y);
    };
    Image_Right->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { EndHandleMouseMove(s, sh, x, y); };
    Image_Right->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        EndHandleMouseUp(s, b, sh, x, y);
    };
    Image_Stretch->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        RangeBarMouseDown(s, b, sh, x, y);
    };
    Image_Stretch->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { RangeBarMouseMove(s, sh, x, y); };
    Image_Stretch->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        RangeBarMouseUp(s, b, sh, x, y);
    };
    suiEdit_Start->OnChange = [this](TObject* s) { suiEditChange(s); };
    suiEdit_Stop->OnChange = [this](TObject* s) { suiEditChange(s); };
    suiEdit_Start->OnExit = [this](TObject* s) { suiEdit_StartExit(s); };
    suiEdit_Stop->OnExit = [this](TObject* s) { suiEdit_StartExit(s); };
    suiImageButton_ConfirmStart->OnClick = [this](TObject* s) { suiImageButton_ConfirmClick(s); };
    suiImageButton_ConfirmStop->OnClick = [this](TObject* s) { suiImageButton_ConfirmClick(s); };
    suiImageButton_Snapshoot->OnClick = [this](TObject* s) { suiImageButton_SnapshootClick(s); };
    suiImageButton_DVD5->OnClick = [this](TObject* s) { suiImageButton_DVD5Click(s); };
    suiImageButton_DVD9->OnClick = [this](TObject* s) { suiImageButton_DVD9Click(s); };
    suiCheckBox_4_3->OnClick = [this](TObject* s) { suiCheckBox_4_3Click(s); };
    suiCheckBox_16_9->OnClick = [this](TObject* s) { suiCheckBox_16_9Click(s); };
    suiImageButton_4_3->OnClick = [this](TObject* s) { suiImageButton_4_3Click(s); };
    suiImageButton_16_9->OnClick = [this](TObject* s) { suiImageButton_16_9Click(s); };
}

void TSetupClipWindow::ApplyLanguage() {
    Language::ApplyLanguageToForm(this);
    Language::ApplyMessageCaptions(SkinWords);
    DrawSizeMark(Image8500, Language::GetMessageText(Language::kMsgDvd9Size), kDvd9MarkLook);
    // The boxes side by side share the column's width; a translation still too long for its box
    // gets a smaller font. The room is the layout's, never the width the last caption sized the
    // box to, or every change of language would shrink the words further.
    const std::pair<TControl*, TBoxRoom> boxes[] = {{suiCheckBox_4_3, kAspect4_3},
                                                    {suiCheckBox_16_9, kAspect16_9},
                                                    {CheckBox_AddLetterBox, kLetterBox},
                                                    {suiCheckBox_AddDVDMenu, kAddMenu}};
    for (const auto& [box, room] : boxes) {
        box->SetWidth(room.Room);
        Language::FitCaption(box, kBoxAndGap);
    }
    for (const Language::TMessageCaption& word : SkinWords) {
        word.Control->GetFont()->SetSize(8);
        Language::FitCaption(word.Control, 0);
    }
}
