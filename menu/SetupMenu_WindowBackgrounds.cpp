// The designer's backgrounds, music and text labels: the background list, the menu on show's
// background picture and music, and the labels a person adds, edits and deletes.
#include "menu/SetupMenu_WindowBackgrounds.h"

#include <memory>
#include <optional>
#include <vector>

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "forms/FileChoice.h"
#include "menu/SetupMenu_Window.h"
#include "menu/SetupMenu_WindowPlacement.h"
#include "menu/SetupText_Window.h"
#include "model/CustomClass.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr int kLabelMessage = Language::kMsgDoubleClickToEdit;
constexpr int kMusicMessage = Language::kMsgBackgroundMusic;
constexpr int kNoMusicMessage = Language::kMsgNoBackgroundMusic;
constexpr int kUnreadableBackgroundMessage = Language::kMsgUnreadableBackground;

// The part after the last slash or backslash, or the whole path when there is none:
// "Music\\a/b.mp3" gives "b.mp3".
String BaseName(const String& Path) {
    const auto slash = Path.find_last_of("/\\");
    return slash == String::npos ? Path : Path.substr(slash + 1);
}

}  // namespace

// A missing file or a Count of zero or less gives an empty list. Empty names are skipped, so the
// list can be shorter than Count. The bound counts every key in the section, "Count" included:
// with Count=5 and keys Count, Image0 and Image1, i runs 0 to 2, and the empty Image2 is dropped.
std::vector<String> ReadBackgroundNames(const String& IniFile) {
    std::vector<String> names;
    if (!FileExists(IniFile)) return names;
    TIniFile ini(IniFile);
    const int count = ini.ReadInteger("Background", "Count", 0);
    if (count <= 0) return names;
    // Only the keys present are read: a Count far beyond them must not loop over empty keys.
    auto keys = std::make_unique<TStringList>();
    ini.ReadSection("Background", keys.get());
    for (int i = 0; i < count && i < keys->Count(); ++i) {
        const String name = ini.ReadString("Background", "Image" + IntToStr(i), "");
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

// ---- backgrounds --------------------------------------------------------------------------------

void TSetupMenuBackgrounds::LoadBackgroundList() {
    // Both the list file and each listed name are taken relative to the program folder's
    // Background subfolder.
    const String folder = ExePath + "Background/";
    for (const String& name : ReadBackgroundNames(folder + "Background.ini")) {
        auto* thumb = new TBackgroundImage(&W);
        // A thumbnail that does not load is freed at once and takes no slot. Positions come from
        // the list's size before the push, so loaded entries stay contiguous.
        if (!thumb->LoadFromFile(folder + name)) {
            delete thumb;
            continue;
        }
        thumb->SetTop(MenuLayout::BackgroundEntryTop(static_cast<int>(W.BackgroundList.size())));
        thumb->SetLeft(16);
        thumb->SetCursor(crHandPoint);
        thumb->OnClick = [this, thumb](TObject*) { SetMenuBackground(thumb->FileName); };
        // The moving panel grows to the bottom of the newest thumbnail, so every entry stays
        // inside it.
        W.suiImagePanel_MaterialMove->SetHeight(thumb->GetTop() + MenuLayout::BackgroundThumbHeight);
        thumb->SetParent(W.suiImagePanel_MaterialMove);
        W.BackgroundList.push_back(thumb);
        // Recomputed after each entry, since the list's top depends on how many entries it holds.
        ScrollBackgroundList();
    }
}

void TSetupMenuBackgrounds::ScrollBackgroundList() {
    const int count = static_cast<int>(W.BackgroundList.size());
    // The top is derived from the material bar's position and the entry count; the panel is moved
    // only when that value differs.
    const int top = MenuLayout::BackgroundListTop(W.suiImageButton_MaterialBar->GetTop(), count);
    if (W.suiImagePanel_MaterialMove->GetTop() != top) W.suiImagePanel_MaterialMove->SetTop(top);
}

void TSetupMenuBackgrounds::SetMenuBackground(const String& File) {
    String* menuFile = nullptr;
    if (W.b_TitleView) menuFile = &s_BackgroundSrcFile;
    else if (TSubChapter* menu = W.ShownChapterMenu()) menuFile = &menu->s_BackgroundSrcFile;
    // Nothing happens when no menu is on show, for example in the chapter view before a chapter
    // menu exists, or when the file is already that menu's.
    if (menuFile == nullptr || File == *menuFile) return;
    // A picture the preview cannot show would come out blank on the disc: the menu keeps its own.
    if ((FileExists(File) || DirectoryExists(File)) && !ShowBackground(File)) {
        MessageDlg(Language::GetMessageText(kUnreadableBackgroundMessage) + File, mtError, TMsgDlgButtons{mbOK});
        return;
    }
    *menuFile = File;
}

bool TSetupMenuBackgrounds::ShowBackground(const String& File) {
    // A pipe is never opened: reading it would wait for ever.
    if (!Pubfunction::IsRegularFile(File)) return false;
    try {
        // The file is decoded into a picture of its own first, so a failure or a zero-sized result
        // never touches Image_Background.
        auto picture = std::make_unique<TPicture>();
        picture->LoadFromFile(File);
        if (picture->GetWidth() <= 0 || picture->GetHeight() <= 0) return false;
        // The preview takes a copy, and the temporary picture is freed when the scope ends.
        W.Image_Background->GetPicture()->Assign(picture.get());
        return true;
    } catch (const std::exception&) {
        // A picture that does not decode leaves the preview as it was.
        return false;
    }
}

// ---- music --------------------------------------------------------------------------------------

void TSetupMenuBackgrounds::SetMenuMusic(const String& File) {
    // Mirrors SetMenuBackground: the title menu's file or the shown chapter menu's. An empty File
    // clears the music, which is how RemoveMusicClick works. The label is refreshed only when some
    // menu took the file.
    if (W.b_TitleView) {
        s_BackgroundMusicFile = File;
    } else if (TSubChapter* menu = W.ShownChapterMenu(); menu != nullptr) {
        menu->s_BackgroundMusicFile = File;
    } else {
        return;
    }
    ShowMusicLabel(File);
}

void TSetupMenuBackgrounds::ShowMusicLabel(const String& File) {
    // A stored path whose file is gone counts as no music. Exactly one of Add and Remove is
    // visible at a time.
    const bool present = !File.empty() && FileExists(File);
    W.suiImageButton_RemoveMusic->SetVisible(present);
    W.suiImageButton_AddMusic->SetVisible(!present);
    W.Label_BackgroundMusic->SetCaption(present ? Language::GetMessageText(kMusicMessage) + BaseName(File)
                                                : Language::GetMessageText(kNoMusicMessage));
}

// ---- the picker buttons -------------------------------------------------------------------------

std::optional<String> TSetupMenuBackgrounds::PickFile(const String& Filter) {
    W.OpenDialog->SetFilter(Filter);
    // The name and options are reset on every pick, so an earlier choice does not carry over.
    W.OpenDialog->SetFileName("");
    W.OpenDialog->SetOptions(TOpenOptions{});
    if (!W.OpenDialog->Execute()) return std::nullopt;
    // The working directory is set back to the program folder after each accepted pick.
    SetCurrentDir(ExePath);
    return W.OpenDialog->GetFileName();
}

void TSetupMenuBackgrounds::AddImageClick() {
    const auto file = PickFile("Image File|*.jpg;*.bmp|Bitmap File (*.bmp,*.BMP)|*.bmp|Jpeg File (*.jpg,*.JPG)|*.jpg");
    if (file) SetMenuBackground(*file);
}

void TSetupMenuBackgrounds::AddMusicClick() {
    const auto file = PickFile(OpenDialogMusicFilter);
    // The music is set only when RefuseOtherThanRegularFile does not refuse the path.
    if (file && !RefuseOtherThanRegularFile(*file)) SetMenuMusic(*file);
}

void TSetupMenuBackgrounds::RemoveMusicClick() {
    if (MessageDlg(Language::GetMessageText(Language::kMsgRemoveMusicQuestion), mtConfirmation, mbYesNo) == mrYes)
        SetMenuMusic("");
}

// ---- text labels --------------------------------------------------------------------------------

void TSetupMenuBackgrounds::PreviewMouseUp(TMouseButton Button, int X, int Y) {
    if (Button != mbRight) return;
    // The point is kept so that the popup's "Add" can put a new label at the spot that was
    // clicked.
    W.PreviewPopupPoint = TPoint{X, Y};
    W.OpenPopup(TSetupMenuWindow::pkPreview);
}

TLabel* TSetupMenuBackgrounds::AddTextLabel(int X, int Y) {
    // The menu owns its labels (TitleMenuLabel or the chapter menu): they outlive this window.
    auto* label = new TLabel(nullptr);
    label->SetTransparent(true);
    label->SetAutoSize(true);
    label->SetCursor(crHandPoint);
    label->GetFont()->SetSize(16);
    label->GetFont()->SetColor(clWhite);
    label->GetFont()->SetName("Tahoma");
    label->SetCaption(Language::GetMessageText(kLabelMessage));
    if (W.b_TitleView) {
        TitleMenuLabel.push_back(label);
    } else if (TSubChapter* menu = W.ShownChapterMenu(); menu != nullptr) {
        menu->AddLabel(label);
    } else {
        delete label;
        return nullptr;
    }
    label->SetParent(W.Panel_MenuPreview);
    // The clamp runs after the caption is set, so it uses the label's auto-sized width and height
    // and keeps the whole label inside the safe frame.
    const TPoint p = MenuLayout::ClampPlacement(X, Y, label->GetWidth(), label->GetHeight(), W.PreviewHeight(),
                                                i_CreateMenuSafeDistance);
    label->SetLeft(p.x);
    label->SetTop(p.y);
    W.Placement().WireDrag(label);
    // The handler holds the raw label pointer and does nothing while SetupTextWindow is null.
    label->OnDblClick = [label](TObject*) {
        if (SetupTextWindow != nullptr) SetupTextWindow->EditLabel(label);
    };
    return label;
}

void TSetupMenuBackgrounds::ClearShownLabels() {
    if (W.b_TitleView) Pubfunction::ClearTitleMenuLabel();
    else if (TSubChapter* menu = W.ShownChapterMenu(); menu != nullptr) menu->ClearLabels();
    // PopupLabel is cleared because it may point at a label that was just freed.
    W.PopupLabel = nullptr;
}

void TSetupMenuBackgrounds::DeleteShownLabel(TLabel* Label) {
    if (Label == nullptr) return;
    if (W.b_TitleView) RemoveAndDelete(TitleMenuLabel, Label);
    else if (TSubChapter* menu = W.ShownChapterMenu(); menu != nullptr) menu->DeleteLabel(Label);
    // PopupLabel is cleared only when it names the deleted label; a null Label is ignored before
    // any list is touched.
    if (W.PopupLabel == Label) W.PopupLabel = nullptr;
}
