// The designer's backgrounds, music and text labels: the background list, the menu on show's
// background picture and music, and the labels a person adds, edits and deletes.
#include "menu/SetupMenu_Window.h"

#include <memory>
#include <optional>
#include <vector>

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "forms/FileChoice.h"
#include "menu/SetupText_Window.h"
#include "model/CustomClass.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr int kLabelMessage = Language::kMsgDoubleClickToEdit;
constexpr int kMusicMessage = Language::kMsgBackgroundMusic;
constexpr int kNoMusicMessage = Language::kMsgNoBackgroundMusic;
constexpr int kUnreadableBackgroundMessage = Language::kMsgUnreadableBackground;

String BaseName(const String& Path) {
    const auto slash = Path.find_last_of("/\\");
    return slash == String::npos ? Path : Path.substr(slash + 1);
}

}  // namespace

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

void TSetupMenuWindow::LoadBackgroundList() {
    const String folder = ExePath + "Background/";
    for (const String& name : ReadBackgroundNames(folder + "Background.ini")) {
        auto* thumb = new TBackgroundImage(this);
        if (!thumb->LoadFromFile(folder + name)) {
            delete thumb;
            continue;
        }
        thumb->SetTop(MenuLayout::BackgroundEntryTop(static_cast<int>(BackgroundList.size())));
        thumb->SetLeft(16);
        thumb->SetCursor(crHandPoint);
        thumb->OnClick = [this, thumb](TObject*) { SetMenuBackground(thumb->FileName); };
        suiImagePanel_MaterialMove->SetHeight(thumb->GetTop() + MenuLayout::BackgroundThumbHeight);
        thumb->SetParent(suiImagePanel_MaterialMove);
        BackgroundList.push_back(thumb);
        ScrollBackgroundList();
    }
}

void TSetupMenuWindow::ScrollBackgroundList() {
    const int top = MenuLayout::BackgroundListTop(suiImageButton_MaterialBar->GetTop(), static_cast<int>(BackgroundList.size()));
    if (suiImagePanel_MaterialMove->GetTop() != top) suiImagePanel_MaterialMove->SetTop(top);
}

void TSetupMenuWindow::SetMenuBackground(const String& File) {
    String* menuFile = nullptr;
    if (b_TitleView) menuFile = &s_BackgroundSrcFile;
    else if (TSubChapter* menu = ShownChapterMenu()) menuFile = &menu->s_BackgroundSrcFile;
    if (menuFile == nullptr || File == *menuFile) return;
    // A picture the preview cannot show would come out blank on the disc: the menu keeps its own.
    if ((FileExists(File) || DirectoryExists(File)) && !ShowBackground(File)) {
        MessageDlg(Language::GetMessageText(kUnreadableBackgroundMessage) + File, mtError, TMsgDlgButtons{mbOK});
        return;
    }
    *menuFile = File;
}

bool TSetupMenuWindow::ShowBackground(const String& File) {
    // A pipe is never opened: reading it would wait for ever.
    if (!Pubfunction::IsRegularFile(File)) return false;
    try {
        auto picture = std::make_unique<TPicture>();
        picture->LoadFromFile(File);
        if (picture->GetWidth() <= 0 || picture->GetHeight() <= 0) return false;
        Image_Background->GetPicture()->Assign(picture.get());
        return true;
    } catch (const std::exception&) {
        // A picture that does not decode leaves the preview as it was.
        return false;
    }
}

// ---- music --------------------------------------------------------------------------------------

void TSetupMenuWindow::SetMenuMusic(const String& File) {
    if (b_TitleView) {
        s_BackgroundMusicFile = File;
    } else if (TSubChapter* menu = ShownChapterMenu(); menu != nullptr) {
        menu->s_BackgroundMusicFile = File;
    } else {
        return;
    }
    ShowMusicLabel(File);
}

void TSetupMenuWindow::ShowMusicLabel(const String& File) {
    const bool present = !File.empty() && FileExists(File);
    suiImageButton_RemoveMusic->SetVisible(present);
    suiImageButton_AddMusic->SetVisible(!present);
    Label_BackgroundMusic->SetCaption(present ? Language::GetMessageText(kMusicMessage) + BaseName(File)
                                              : Language::GetMessageText(kNoMusicMessage));
}

// ---- the picker buttons -------------------------------------------------------------------------

std::optional<String> TSetupMenuWindow::PickFile(const String& Filter) {
    OpenDialog->SetFilter(Filter);
    OpenDialog->SetFileName("");
    OpenDialog->SetOptions(TOpenOptions{});
    if (!OpenDialog->Execute()) return std::nullopt;
    SetCurrentDir(ExePath);
    return OpenDialog->GetFileName();
}

void TSetupMenuWindow::AddImageClick() {
    const auto file = PickFile("Image File|*.jpg;*.bmp|Bitmap File (*.bmp,*.BMP)|*.bmp|Jpeg File (*.jpg,*.JPG)|*.jpg");
    if (file) SetMenuBackground(*file);
}

void TSetupMenuWindow::AddMusicClick() {
    const auto file = PickFile(OpenDialogMusicFilter);
    if (file && !RefuseOtherThanRegularFile(*file)) SetMenuMusic(*file);
}

void TSetupMenuWindow::RemoveMusicClick() {
    if (MessageDlg(Language::GetMessageText(Language::kMsgRemoveMusicQuestion), mtConfirmation, mbYesNo) == mrYes)
        SetMenuMusic("");
}

// ---- text labels --------------------------------------------------------------------------------

void TSetupMenuWindow::PreviewMouseUp(TMouseButton Button, int X, int Y) {
    if (Button != mbRight) return;
    PreviewPopupPoint = TPoint{X, Y};
    OpenPopup(pkPreview);
}

TLabel* TSetupMenuWindow::AddTextLabel(int X, int Y) {
    // The menu owns its labels (TitleMenuLabel or the chapter menu): they outlive this window.
    auto* label = new TLabel(nullptr);
    label->SetTransparent(true);
    label->SetAutoSize(true);
    label->SetCursor(crHandPoint);
    label->GetFont()->SetSize(16);
    label->GetFont()->SetColor(clWhite);
    label->GetFont()->SetName("Tahoma");
    label->SetCaption(Language::GetMessageText(kLabelMessage));
    if (b_TitleView) {
        TitleMenuLabel.push_back(label);
    } else if (TSubChapter* menu = ShownChapterMenu(); menu != nullptr) {
        menu->AddLabel(label);
    } else {
        delete label;
        return nullptr;
    }
    label->SetParent(Panel_MenuPreview);
    const TPoint p = MenuLayout::ClampPlacement(X, Y, label->GetWidth(), label->GetHeight(), PreviewHeight(),
                                                i_CreateMenuSafeDistance);
    label->SetLeft(p.x);
    label->SetTop(p.y);
    WireDrag(label);
    label->OnDblClick = [label](TObject*) {
        if (SetupTextWindow != nullptr) SetupTextWindow->EditLabel(label);
    };
    return label;
}

void TSetupMenuWindow::ClearShownLabels() {
    if (b_TitleView) Pubfunction::ClearTitleMenuLabel();
    else if (TSubChapter* menu = ShownChapterMenu(); menu != nullptr) menu->ClearLabels();
    PopupLabel = nullptr;
}

void TSetupMenuWindow::DeleteShownLabel(TLabel* Label) {
    if (Label == nullptr) return;
    if (b_TitleView) RemoveAndDelete(TitleMenuLabel, Label);
    else if (TSubChapter* menu = ShownChapterMenu(); menu != nullptr) menu->DeleteLabel(Label);
    if (PopupLabel == Label) PopupLabel = nullptr;
}
