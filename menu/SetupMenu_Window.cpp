// The menu designer's window: its controls and the roles that own their handlers, the two flows'
// set-up, disc type and aspect, the popups' commands, and the hand-over to the production
// windows. The designer's other roles are classes of their own beside it: views and rebuild
// (SetupMenu_WindowViews), button placement (SetupMenu_WindowPlacement), backgrounds, music and
// labels (SetupMenu_WindowBackgrounds), chapter menus (SetupMenu_WindowChapters) and the Compiler
// flow's VOB intake (SetupMenu_WindowIntake).
#include "menu/SetupMenu_Window.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "forms/FormBuilder.h"
#include "forms/Option_Window.h"
#include "forms/Progress_Window.h"
#include "forms/ResPictures.h"
#include "forms/FileChoice.h"
#include "forms/WindowChain.h"
#include "menu/SetupImage_Window.h"
#include "menu/SetupMenu_WindowBackgrounds.h"
#include "menu/SetupMenu_WindowChapters.h"
#include "menu/SetupMenu_WindowIntake.h"
#include "menu/SetupMenu_WindowPlacement.h"
#include "menu/SetupMenu_WindowViews.h"
#include "menu/SetupText_Window.h"
#include "model/CustomClass.h"
#include "model/DiscSize.h"
#include "productionwindows/Builder_Window.h"
#include "productionwindows/Burn_Window.h"
#include "productionwindows/Compiler_Window.h"
#include "productionwindows/Convert_Window.h"

// The title-menu hook installed by the constructor reads through this pointer, so once the
// destructor clears it the hook returns null.
TSetupMenuWindow* SetupMenuWindow = nullptr;

using MenuLayout::TMenuAspect;

namespace {

constexpr int kWidth = 873;
constexpr int kHeight = 796;
// The delay between FormShow enabling Timer_CreateMenu and the views' rebuild.
constexpr int kRebuildDelayMs = 200;

}  // namespace

// The order matters: the roles need the controls, InstallHandlers and StartBackImage call into the
// roles, and the first background comes from the background list the backgrounds role loads.
TSetupMenuWindow::TSetupMenuWindow(TComponent* AOwner) : TForm(AOwner) {
    SetName("SetupMenuWindow");
    // The run windows below read the designer's title menu through the window chain.
    WindowChain::DesignerTitleMenuHook = []() -> const TTitleMenuState* {
        return SetupMenuWindow != nullptr ? &SetupMenuWindow->TitleMenu : nullptr;
    };
    SetBorderStyle(bsNone);
    SetPosition(poScreenCenter);
    SetClientWidth(kWidth);
    SetClientHeight(kHeight);
    GetFont()->SetName("Tahoma");
    CreateSkin();
    CreateControls();
    CreateDialogAndTimer();
    CreateRoles();
    InstallHandlers();
    StartBackImage();
    ShowFirstBackground();
    ShowStartDisc();
    Backgrounds().ShowMusicLabel(s_BackgroundMusicFile);
}

TSetupMenuWindow::~TSetupMenuWindow() {
    if (SetupMenuWindow == this) SetupMenuWindow = nullptr;
    // The grabber's last wait pumps messages: it ends while every control still stands.
    m_chapters.reset();
    // Tiles, buttons and labels belong to the clips and the title menu: none may outlive the
    // panels that show them.
    for (TClipInfo* clip : ClipInfo) {
        if (clip->MenuTile != nullptr) clip->MenuTile->SetParent(nullptr);
        if (clip->TitleButton != nullptr) clip->TitleButton->SetParent(nullptr);
        if (clip->ChapterMenu == nullptr) continue;
        Views().HideChapterMenu(clip->ChapterMenu);
        for (TLabel* label : clip->ChapterMenu->Labels) label->SetParent(nullptr);
    }
    // Title menu labels are detached as the clip labels are, before the background list is
    // cleared.
    for (TLabel* label : TitleMenuLabel) label->SetParent(nullptr);
    BackgroundList.clear();
}

// ---- construction -------------------------------------------------------------------------------

void TSetupMenuWindow::CreateSkin() {
    suiSkinForm1 = NewSkinForm(this);
    ShowResSkin(suiSkinForm1, "menu_skin.bmp");
}

// Buttons that share a place (add and remove music, up and sub menu, 4:3 and 16:9, DVD-5 and
// DVD-9) take turns: one of each pair shows at a time.
void TSetupMenuWindow::CreateControls() {
    using W = TSetupMenuWindow;
    // Rows that name a parent are placed inside that panel; BackImage comes last, so it is stacked
    // above the preview's other children.
    static constexpr TControlRow kRows[] = {
        // The preview's top follows the aspect: PlacePreview sets it.
        Place<&W::Panel_MenuPreview>("Panel_MenuPreview", 260, 0, MenuLayout::PreviewWidth, MenuLayout::PreviewHeight4x3),
        Place<&W::Image_Background>("Image_Background", 0, 0, 0, 0, "", "Panel_MenuPreview"),
        Place<&W::PaintBox_Safe>("PaintBox_Safe", 0, 0, 0, 0, "", "Panel_MenuPreview"),
        Place<&W::suiImagePanel_ClipInfo>("suiImagePanel_ClipInfo", 219, 534, 604, 106),
        Place<&W::suiImageButton_InfoBar>("suiImageButton_InfoBar", 0, 0, 54, 14, "menu_infobar", "suiImagePanel_ClipInfo"),
        Place<&W::suiImagePanel_InfoMove>("suiImagePanel_InfoMove", 0, 14, 604, 92, "", "suiImagePanel_ClipInfo"),
        Place<&W::Panel_Material>("Panel_Material", 9, 79, 178, 392),
        Place<&W::suiImageButton_MaterialBar>("suiImageButton_MaterialBar", 0, 0, 15, 54, "menu_materialbar", "Panel_Material"),
        Place<&W::suiImagePanel_MaterialMove>("suiImagePanel_MaterialMove", 26, 0, 152, 392, "", "Panel_Material"),
        Place<&W::suiImageButton_TitleMenu>("suiImageButton_TitleMenu", 311, 491, 88, 26, "menu_title"),
        Place<&W::suiImageButton_ChapterMenu>("suiImageButton_ChapterMenu", 404, 491, 88, 26, "menu_chapter"),
        Place<&W::suiImageButton_Text>("suiImageButton_Text", 514, 484, 64, 40, "menu_text"),
        Place<&W::suiImageButton_AddMusic>("suiImageButton_AddMusic", 584, 484, 64, 40, "menu_addmusic"),
        Place<&W::suiImageButton_RemoveMusic>("suiImageButton_RemoveMusic", 584, 484, 64, 40, "menu_removemusic"),
        Place<&W::suiImageButton_Up>("suiImageButton_Up", 654, 484, 64, 40, "menu_up"),
        Place<&W::suiImageButton_DisplaySubMenu>("suiImageButton_DisplaySubMenu", 654, 484, 64, 40, "menu_submenu"),
        Place<&W::suiImageButton_DeleteChapter>("suiImageButton_DeleteChapter", 724, 484, 64, 40, "menu_delete"),
        Place<&W::suiImageButton_AddImage>("suiImageButton_AddImage", 53, 482, 88, 26, "menu_addimage"),
        Place<&W::Label_BackgroundMusic>("Label_BackgroundMusic", 13, 537, 200, 14),
        Place<&W::Label1>("Label1", 13, 565, 110, 14, "DVD Image Ratio :"),
        Place<&W::suiImageButton_4_3>("suiImageButton_4_3", 130, 561, 50, 22, "menu_4_3"),
        Place<&W::suiImageButton_16_9>("suiImageButton_16_9", 130, 561, 50, 22, "menu_16_9"),
        Place<&W::suiCheckBox_AddDVDMenu>("suiCheckBox_AddDVDMenu", 13, 594, 190, 17, " Auto Add DVD Root Menu"),
        Place<&W::suiImageButton_DVD5>("suiImageButton_DVD5", 12, 653, 100, 30, "menu_dvd5"),
        Place<&W::suiImageButton_DVD9>("suiImageButton_DVD9", 12, 653, 100, 30, "menu_dvd9"),
        Place<&W::Image_DiscSizeProgress>("Image_DiscSizeProgress", 125, 662, 648, 10, "menu_discbar.bmp"),
        Place<&W::Image8500>("Image8500", 762, 685, 60, 12, "menu_8500.bmp"),
        Place<&W::suiImageButton_AddFile>("suiImageButton_AddFile", 31, 698, 64, 40, "menu_addfile"),
        Place<&W::suiImageButton_RemoveFile>("suiImageButton_RemoveFile", 99, 698, 64, 40, "menu_removefile"),
        Place<&W::suiImageButton_Left>("suiImageButton_Left", 167, 698, 64, 40, "menu_left"),
        Place<&W::suiImageButton_Right>("suiImageButton_Right", 235, 698, 64, 40, "menu_right"),
        Place<&W::suiImageButton_Option>("suiImageButton_Option", 303, 698, 64, 40, "menu_option"),
        Place<&W::suiImageButton_Clip>("suiImageButton_Clip", 489, 698, 64, 40, "menu_clip"),
        Place<&W::suiImageButton_Burn>("suiImageButton_Burn", 557, 698, 64, 40, "menu_next"),
        Place<&W::suiImageButton_Close>("suiImageButton_Close", 813, 1, 50, 20, "menu_close"),
        // The root menu's button block, dragged about the preview: over its background and safe frame.
        Place<&W::BackImage>("BackImage", 0, 0, 0, 0, "BackBmp.bmp", "Panel_MenuPreview"),
    };
    // Buttons get the hand cursor, and then the preview and tabs receive the properties the table
    // does not carry.
    BuildControls(this, kRows, TArtSource::kResFolder, TButtonCursor::kHand);
    PlacePreview();
    ShowTabs();
    Image_DiscSizeProgress->SetStretch(true);
    // On by default; StartBackImage reads this box to decide whether the root menu block is placed
    // as shown.
    suiCheckBox_AddDVDMenu->SetChecked(true);
}

// The preview starts at its 4:3 place; SetAspect moves it and resizes it later.
void TSetupMenuWindow::PlacePreview() {
    Panel_MenuPreview->SetTop(MenuLayout::PreviewTop(TMenuAspect::Standard4x3));
    Panel_MenuPreview->SetColor(clBlack);
    Panel_MenuPreview->SetBevelOuter(bvLowered);
    Image_Background->SetAlign(alClient);
    Image_Background->SetStretch(true);
    Image_Background->SetCenter(true);
    PaintBox_Safe->SetAlign(alClient);
    BackImage->SetAutoSize(true);
    BackImage->SetTransparent(true);
    BackImage->SetCursor(crHandPoint);
}

// The hints are English defaults until ShowTabWords turns them into captions.
void TSetupMenuWindow::ShowTabs() {
    suiImageButton_TitleMenu->SetHint("Title Menu");
    suiImageButton_ChapterMenu->SetHint("Chapter Menu");
    ShowTabWords();
}

void TSetupMenuWindow::CreateDialogAndTimer() {
    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    Timer_CreateMenu = new TTimer(this);
    Timer_CreateMenu->SetName("Timer_CreateMenu");
    Timer_CreateMenu->SetEnabled(false);
    // The timer stays off until FormShow; while it runs, Next, ClipBack and CloseDiscardingProject
    // do nothing.
    Timer_CreateMenu->SetInterval(kRebuildDelayMs);
}

// Each role receives this window by reference; the destructor resets m_chapters first, so its
// grabber wait finishes while every control still exists.
void TSetupMenuWindow::CreateRoles() {
    m_views = std::make_unique<TSetupMenuViews>(*this);
    m_placement = std::make_unique<TSetupMenuPlacement>(*this);
    m_backgrounds = std::make_unique<TSetupMenuBackgrounds>(*this);
    m_chapters = std::make_unique<TSetupMenuChapters>(*this);
    m_intake = std::make_unique<TSetupMenuIntake>(*this);
}

void TSetupMenuWindow::InstallHandlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    // Only ClipBack and CloseDiscardingProject set b_CanClose, so every other attempt to close the
    // window is refused.
    OnCloseQuery = [this](TObject*, bool& CanClose) { CanClose = b_CanClose; };
    OnClose = [this](TObject*, TCloseAction&) { Chapters().UnloadFrameLibrary(); };
    Timer_CreateMenu->OnTimer = [this](TObject* s) { Timer_CreateMenuTimer(s); };
    PaintBox_Safe->OnPaint = [this](TObject* s) { Placement().PaintSafeFrame(s); };
    PaintBox_Safe->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
        Backgrounds().PreviewMouseUp(b, x, y);
    };
    Placement().WireDrag(BackImage);
    Views().WireThumb(suiImageButton_InfoBar, true);
    Views().WireThumb(suiImageButton_MaterialBar, false);
    suiImageButton_TitleMenu->OnClick = [this](TObject*) { Views().TitleMenuTabClick(); };
    suiImageButton_ChapterMenu->OnClick = [this](TObject*) { Views().ChapterMenuTabClick(); };
    suiImageButton_Text->OnClick = [this](TObject*) { Backgrounds().AddTextLabel(0, 0); };
    suiImageButton_AddMusic->OnClick = [this](TObject*) { Backgrounds().AddMusicClick(); };
    suiImageButton_RemoveMusic->OnClick = [this](TObject*) { Backgrounds().RemoveMusicClick(); };
    suiImageButton_Up->OnClick = [this](TObject*) {
        if (!b_Busy) Views().AddSelectedClipToTitleMenu();
    };
    suiImageButton_DisplaySubMenu->OnClick = [this](TObject*) { Chapters().DisplaySubMenu(); };
    suiImageButton_DeleteChapter->OnClick = [this](TObject*) { Chapters().DeleteChapter(); };
    suiImageButton_AddImage->OnClick = [this](TObject*) { Backgrounds().AddImageClick(); };
    // The visible button of each pair shows the current setting, so clicking the 4:3 button
    // switches to 16:9 and clicking the 16:9 button switches back; the DVD-5 and DVD-9 buttons
    // below toggle the same way.
    suiImageButton_4_3->OnClick = [this](TObject*) {
        if (!b_Busy) SetAspect16x9();
    };
    suiImageButton_16_9->OnClick = [this](TObject*) {
        if (!b_Busy) SetAspect4x3();
    };
    suiCheckBox_AddDVDMenu->OnClick = [this](TObject*) { Views().AddDVDMenuClick(); };
    suiImageButton_DVD5->OnClick = [this](TObject*) { SelectDVD9(); };
    suiImageButton_DVD9->OnClick = [this](TObject*) { SelectDVD5(); };
    suiImageButton_AddFile->OnClick = [this](TObject*) { Intake().AddFiles(); };
    suiImageButton_RemoveFile->OnClick = [this](TObject*) { Views().RemoveSelectedClip(); };
    suiImageButton_Left->OnClick = [this](TObject*) { Views().MoveSelectedClip(-1); };
    suiImageButton_Right->OnClick = [this](TObject*) { Views().MoveSelectedClip(1); };
    suiImageButton_Option->OnClick = [this](TObject*) { OptionClick(); };
    suiImageButton_Clip->OnClick = [this](TObject*) { ClipBack(); };
    suiImageButton_Burn->OnClick = [this](TObject*) { Next(); };
    suiImageButton_Close->OnClick = [this](TObject*) { CloseDiscardingProject(); };
}

// The root menu's buttons start below the preview, out of sight until they are dragged up.
void TSetupMenuWindow::StartBackImage() {
    // The block's size is read from BackImage, which autosizes to its bitmap.
    TitleMenu.i_BackHeight = BackImage->GetHeight();
    TitleMenu.i_BackWidth = BackImage->GetWidth();
    TitleMenu.i_TitleBackX = 0;
    TitleMenu.i_TitleBackY = 1000;
    // With no menu given, BackXCell and BackYCell point at the title menu's own position fields.
    SetBackCells(nullptr);
    Placement().PlaceBackImage(suiCheckBox_AddDVDMenu->GetChecked());
}

void TSetupMenuWindow::ShowFirstBackground() {
    Backgrounds().LoadBackgroundList();
    // An empty list leaves s_BackgroundSrcFile as it was and shows no background.
    if (BackgroundList.empty()) return;
    s_BackgroundSrcFile = BackgroundList.front()->FileName;
    Backgrounds().ShowBackground(s_BackgroundSrcFile);
}

void TSetupMenuWindow::ShowStartDisc() {
    // The capacities start from the fixed sizes; DiscCapacity chooses between them by i_DVDType,
    // where 0 means DVD-5.
    i_DVD5Capacity = i_DVD5Size;
    i_DVD9Capacity = i_DVD9Size;
    // One of each toggle pair shows: DVD-5 and 4:3 until a flow says otherwise.
    suiImageButton_DVD9->SetVisible(false);
    Image8500->SetVisible(false);
    suiImageButton_16_9->SetVisible(false);
    i_DVDType = 0;
    SetDiscSizeBar(0);
}

// ---- showing and the rebuild ---------------------------------------------------------------------

void TSetupMenuWindow::FormShow(TObject*) {
    // The flags are reset on every showing, and the rebuild is deferred to Timer_CreateMenu
    // instead of running inside OnShow.
    b_Busy = false;
    b_CanClose = false;
    b_AddingFiles = false;
    Timer_CreateMenu->SetEnabled(true);
}

void TSetupMenuWindow::Timer_CreateMenuTimer(TObject*) { Views().RebuildAfterShow(); }

// These forwarders let the window's callers reach the roles' work without holding a role.
void TSetupMenuWindow::RebuildMenus() { Views().RebuildMenus(); }

void TSetupMenuWindow::CreateClipItem(TClipInfo* Clip) { Views().CreateClipItem(Clip); }

void TSetupMenuWindow::ArrangeClipItems() { Views().ArrangeClipItems(); }

TFrameGrabberClient* TSetupMenuWindow::Grabber() { return Chapters().Grabber(); }

// ---- state the roles share ----------------------------------------------------------------------

void TSetupMenuWindow::SetBackCells(TSubChapter* Menu) {
    b_BackCellsSet = true;
    m_backMenu = Menu;
    m_backMenuLife = Menu != nullptr ? Menu->Life() : nullptr;
}

// Returns null before any SetBackCells call; with a null life token it falls back to the title
// menu's field, otherwise it returns the given menu's field. BackYCell follows the same rule.
int* TSetupMenuWindow::BackXCell() const {
    if (!b_BackCellsSet) return nullptr;
    return m_backMenuLife != nullptr ? &m_backMenu->i_BackX : const_cast<int*>(&TitleMenu.i_TitleBackX);
}

int* TSetupMenuWindow::BackYCell() const {
    if (!b_BackCellsSet) return nullptr;
    return m_backMenuLife != nullptr ? &m_backMenu->i_BackY : const_cast<int*>(&TitleMenu.i_TitleBackY);
}

TClipInfo* TSetupMenuWindow::SelectedClip() const { return SelectedClipItem == nullptr ? nullptr : SelectedClipItem->Clip; }

// Null unless the chapter view is shown and a clip is selected; even then it may be null when that
// clip has no chapter menu.
TSubChapter* TSetupMenuWindow::ShownChapterMenu() const {
    TClipInfo* clip = SelectedClip();
    return b_ChapterView && clip != nullptr ? clip->ChapterMenu : nullptr;
}

// Only one progress window exists at a time: false means one is already open, so the caller must
// not close what it did not open.
bool TSetupMenuWindow::OpenProgress(int Max, int Message) {
    if (ProgressWindow != nullptr) return false;
    ProgressWindow = new TProgressWindow(nullptr);
    ProgressWindow->Start(Max, Message);
    return true;
}

// Safe to call with no window open; the window is closed before it is deleted.
void TSetupMenuWindow::CloseProgress() {
    if (ProgressWindow == nullptr) return;
    ProgressWindow->Close();
    delete ProgressWindow;
    ProgressWindow = nullptr;
}

// ---- language -----------------------------------------------------------------------------------

void TSetupMenuWindow::ApplyLanguage() {
    Language::ApplyLanguageToForm(this);
    ShowTabWords();
    // The DVD-9 mark's words, as its artwork writes them.
    DrawSizeMark(Image8500, Language::GetMessageText(Language::kMsgDvd9Size),
                 {static_cast<TColor>(RGB(44, 58, 84)), 7, 0});
}

// The two menu tabs are named by their hints, which the language file gives.
void TSetupMenuWindow::ShowTabWords() {
    Language::ShowHintsAsCaptions({suiImageButton_TitleMenu, suiImageButton_ChapterMenu});
}

// ---- the two flows, disc type and aspect --------------------------------------------------------

void TSetupMenuWindow::OptionClick() {
    // Ignored while progress, file intake or other work is running, or when no option window
    // exists.
    if (ProgressWindow != nullptr || b_AddingFiles || b_Busy || OptionWindow == nullptr) return;
    OptionWindow->ShowModal();
    if (!OptionWindow->b_OkPressed) return;
    // After OK the safe frame is repainted, and the disc type and aspect are reapplied from b_DVD5
    // and b_4_3.
    PaintBox_Safe->Invalidate();
    if (b_DVD5) SelectDVD5(); else SelectDVD9();
    if (b_4_3) SetAspect4x3(); else SetAspect16x9();
}

// The Builder flow locks the disc type and aspect and hides the file commands, and the Clip button
// takes their place as the way back. Unlike the Compiler flow, it does not reapply the disc type
// or aspect.
void TSetupMenuWindow::SetupForBuilder() {
    // An empty project starts with the back button reset.
    if (ClipInfo.empty()) TitleMenu.ResetBackButton();
    Views().UpdateChapterCommands(nullptr);
    b_BuilderFlow = true;
    for (auto* b : {suiImageButton_4_3, suiImageButton_16_9, suiImageButton_DVD5, suiImageButton_DVD9}) b->SetEnabled(false);
    for (auto* b : {suiImageButton_AddFile, suiImageButton_RemoveFile, suiImageButton_Option, suiImageButton_Left,
                    suiImageButton_Right})
        b->SetVisible(false);
    suiImageButton_Clip->SetVisible(true);
}

void TSetupMenuWindow::SetupForCompiler() {
    if (ClipInfo.empty()) TitleMenu.ResetBackButton();
    Views().UpdateChapterCommands(nullptr);
    // The disc type and aspect are applied before b_BuilderFlow is cleared and the buttons are
    // re-enabled.
    if (b_DVD5) SelectDVD5(); else SelectDVD9();
    if (b_4_3) SetAspect4x3(); else SetAspect16x9();
    b_BuilderFlow = false;
    for (auto* b : {suiImageButton_4_3, suiImageButton_16_9, suiImageButton_DVD5, suiImageButton_DVD9}) b->SetEnabled(true);
    for (auto* b : {suiImageButton_AddFile, suiImageButton_RemoveFile, suiImageButton_Option, suiImageButton_Left,
                    suiImageButton_Right})
        b->SetVisible(true);
    suiImageButton_Clip->SetVisible(false);
}

void TSetupMenuWindow::SelectDVD5() {
    // The 8500 mark is shown only with DVD-9; i_DVDType selects the capacity that UpdateDiscSize
    // then measures against.
    suiImageButton_DVD5->SetVisible(true);
    suiImageButton_DVD9->SetVisible(false);
    Image8500->SetVisible(false);
    i_DVDType = 0;
    UpdateDiscSize();
}

void TSetupMenuWindow::SelectDVD9() {
    suiImageButton_DVD9->SetVisible(true);
    suiImageButton_DVD5->SetVisible(false);
    Image8500->SetVisible(true);
    i_DVDType = 1;
    UpdateDiscSize();
}

int TSetupMenuWindow::DiscCapacity() const { return i_DVDType == 1 ? i_DVD9Capacity : i_DVD5Capacity; }

bool TSetupMenuWindow::UpdateDiscSize() {
    // The estimate is the per-minute size rate applied to the clips' total trimmed seconds; the
    // bar is redrawn, and the result tells whether that estimate fits the chosen disc.
    const Int64 kb = DiscSize::EstimateKB(i_DiscSizePerMin, DiscSize::TrimmedSeconds(ClipInfo));
    SetDiscSizeBar(kb);
    return DiscSize::FitsOnDisc(kb, DiscCapacity());
}

void TSetupMenuWindow::SetDiscSizeBar(Int64 KB) {
    // A zero width hides the bar, but the width is still set to 1, never to 0.
    const int width = DiscSize::BarWidth(KB, DiscCapacity(), DiscSize::DesignerBarWidth);
    Image_DiscSizeProgress->SetVisible(width > 0);
    Image_DiscSizeProgress->SetWidth(std::max(width, 1));
}

void TSetupMenuWindow::SetAspect4x3() {
    suiImageButton_4_3->SetVisible(true);
    suiImageButton_16_9->SetVisible(false);
    SetAspect(TMenuAspect::Standard4x3);
}

void TSetupMenuWindow::SetAspect16x9() {
    suiImageButton_16_9->SetVisible(true);
    suiImageButton_4_3->SetVisible(false);
    SetAspect(TMenuAspect::Wide16x9);
}

// The old aspect is captured before TitleMenu changes. Each chapter menu's back block is then
// moved from the old layout to the new one, using the title menu's back size and the safe
// distance. The preview is moved and resized before placement clamps every item into it, and
// BackImage is placed again with its visibility unchanged.
void TSetupMenuWindow::SetAspect(TMenuAspect To) {
    const TMenuAspect from = TitleMenu.Aspect();
    const int d = i_CreateMenuSafeDistance;
    TitleMenu.SetAspect(To, d);
    WriteAspect();
    for (TClipInfo* clip : ClipInfo)
        if (clip->ChapterMenu != nullptr)
            ShiftChapterBack(*clip->ChapterMenu, from, To, TitleMenu.i_BackWidth, TitleMenu.i_BackHeight, d);
    Panel_MenuPreview->SetTop(MenuLayout::PreviewTop(To));
    Panel_MenuPreview->SetHeight(MenuLayout::PreviewHeight(To));
    Placement().ClampAllToPreview();
    Placement().PlaceBackImage(BackImage->GetVisible());
}

// ---- hand-over and leaving ----------------------------------------------------------------------

bool TSetupMenuWindow::Next() {
    // Refused while progress, intake, other work or the pending rebuild is running.
    if (ProgressWindow != nullptr || b_AddingFiles || b_Busy || Timer_CreateMenu->GetEnabled()) return false;
    // The grabber library is released before a production window takes over.
    Chapters().UnloadFrameLibrary();
    const bool anyButton = std::any_of(ClipInfo.begin(), ClipInfo.end(), [](TClipInfo* c) { return c->TitleButton != nullptr; });
    TitleMenu.b_RootMenuWanted = suiCheckBox_AddDVDMenu->GetChecked();
    // The hand-over depends on whether any clip has a title button and on the root menu box, and
    // its result is copied to the production windows next.
    TitleMenu.DecideHandOver(anyButton);
    WriteHandOver();
    // The Builder flow skips the video standard check. Both flows return true when their
    // production window does not exist.
    if (b_BuilderFlow) {
        if (BuilderWindow == nullptr) return true;
        BuilderWindow->SetBuildMode();
        BuilderWindow->ShowModal();
        return true;
    }
    // Only a failed video standard check makes the Compiler flow return false after the hand-over.
    if (!CheckVideoStandards()) return false;
    if (CompilerWindow == nullptr) return true;
    CompilerWindow->SetCompileMode();
    CompilerWindow->ShowModal();
    return true;
}

void TSetupMenuWindow::WriteHandOver() {
    // Only the builder and compiler windows take the menu flags; WriteAspect below writes all four
    // production windows.
    for (TProductionWindow* window : std::initializer_list<TProductionWindow*>{BuilderWindow, CompilerWindow}) {
        if (window == nullptr) continue;
        window->b_TitleMenu = TitleMenu.b_TitleMenu != 0;
        window->b_RootMenu = TitleMenu.b_RootMenu != 0;
    }
}

void TSetupMenuWindow::WriteAspect() {
    for (TProductionWindow* window : std::initializer_list<TProductionWindow*>{BuilderWindow, ConvertWindow, CompilerWindow, BurnWindow})
        if (window != nullptr) window->i_Aspect = TitleMenu.i_Aspect;
}

bool TSetupMenuWindow::CheckVideoStandards() { return ::CheckVideoStandards(ClipInfo); }

void TSetupMenuWindow::ClipBack() {
    // Unlike closing the project, this keeps the clips and only lets OnCloseQuery allow the close.
    if (b_Busy || Timer_CreateMenu->GetEnabled()) return;
    b_CanClose = true;
    Close();
}

void TSetupMenuWindow::CloseDiscardingProject() {
    if (ProgressWindow != nullptr || b_AddingFiles || b_Busy || Timer_CreateMenu->GetEnabled()) return;
    // Selections are dropped before the title menu is shown and the clip tiles are detached,
    // before the clip list itself is cleared.
    SelectedClipItem = nullptr;
    SelectedTitleButton = nullptr;
    SelectedChapterButton = nullptr;
    PopupLabel = nullptr;
    Views().ShowTitleMenu();
    for (TClipInfo* clip : ClipInfo)
        if (clip->MenuTile != nullptr) clip->MenuTile->SetParent(nullptr);
    // The editor lets go of its selection before the clips go, and closes behind this window.
    if (b_BuilderFlow) WindowChain::CloseClipEditorDiscardingProject();
    Pubfunction::ClearClipInfo();
    Pubfunction::ClearTitleMenuLabel();
    b_CanClose = true;
    Close();
}

// ---- popups -------------------------------------------------------------------------------------

TPopupMenu* TSetupMenuWindow::BuildPopup(TPopupKind Kind) {
    // items, slots and the TPopupKind values must stay in the same order, since Kind indexes both
    // arrays. A menu is created once per kind, but its items are rebuilt on every call, so
    // captions follow the current language and LockRatio's check follows the selected button.
    struct TItem { int Message; const char* Name; };
    static const std::vector<TItem> items[] = {
        {{Language::kMsgAddClipToTitleMenu, "Add"}, {Language::kMsgRemoveFromTitleMenu, "Remove"}},
        {{Language::kMsgSelectTitleButtonImage, "Image"},
         {Language::kMsgSetupChapterProperty, "Chapter"},
         {Language::kMsgRemoveFromTitleMenu, "Remove"},
         {Language::kMsgMenuSeparator, ""},
         {Language::kMsgLockButtonAspectRatio, "LockRatio"}},
        {{Language::kMsgSelectChapterButtonImage, "Image"}, {Language::kMsgLockButtonAspectRatio, "LockRatio"}},
        {{Language::kMsgAddText, "Add"}, {Language::kMsgClearAllText, "Clear"}},
        {{Language::kMsgSetupText, "Setup"}, {Language::kMsgDeleteText, "Delete"}},
    };
    TPopupMenu** slots[] = {&ClipPopup, &TitleButtonPopup, &ChapterButtonPopup, &PreviewPopup, &TextPopup};
    TPopupMenu*& menu = *slots[Kind];
    if (menu == nullptr) menu = new TPopupMenu(this);
    menu->GetItems()->Clear();
    for (const TItem& entry : items[Kind]) {
        auto* item = new TMenuItem(menu);
        item->SetCaption(Language::GetMessageText(entry.Message));
        // The separator has an empty name, so it stays unnamed, and a click on it reaches
        // PopupItemClick with a name that no case matches.
        if (*entry.Name != '\0') item->SetName(entry.Name);
        item->OnClick = [this, Kind](TObject* s) { PopupItemClick(Kind, static_cast<TMenuItem*>(s)->GetName()); };
        if (String(entry.Name) == "LockRatio") {
            // Only the title button and chapter button lists contain LockRatio; the check mark
            // shows the selected button's current flag.
            const TButtonImage* button = Kind == pkTitleButton ? SelectedTitleButton : SelectedChapterButton;
            item->SetChecked(button != nullptr && button->b_LockRatio);
        }
        menu->GetItems()->Add(item);
    }
    return menu;
}

void TSetupMenuWindow::OpenPopup(TPopupKind Kind) {
    TPopupMenu* menu = BuildPopup(Kind);
    // The menu opens at the cursor's screen position.
    const TPoint p = Mouse->GetCursorPos();
    menu->Popup(p.x, p.y);
}

// The busy guard differs per kind: the clip and title button items all wait for the busy state to
// end, the chapter button's LockRatio and every preview and text item run regardless, and only
// Image waits for it.
void TSetupMenuWindow::PopupItemClick(TPopupKind Kind, const String& Name) {
    switch (Kind) {
    case pkClip:
        if (b_Busy) return;
        if (Name == "Add") Views().AddSelectedClipToTitleMenu();
        else if (Name == "Remove") Views().RemoveTitleButton(SelectedClip());
        return;
    case pkTitleButton:
        if (b_Busy || SelectedTitleButton == nullptr) return;
        if (Name == "Image") {
            if (SetupImageWindow != nullptr) SetupImageWindow->EditTitleButton(SelectedTitleButton);
        } else if (Name == "Chapter") {
            if (suiImageButton_DisplaySubMenu->GetEnabled()) Chapters().DisplaySubMenu();
        } else if (Name == "Remove") {
            Views().RemoveTitleButton(SelectedTitleButton->Clip);
        } else if (Name == "LockRatio") {
            // The flag is flipped first, and the title button then applies it against its clip's
            // picture, or null when it has no clip.
            SelectedTitleButton->b_LockRatio = !SelectedTitleButton->b_LockRatio;
            TClipInfo* clip = SelectedTitleButton->Clip;
            SelectedTitleButton->SetLockRatio(clip != nullptr ? clip->Picture : nullptr, SelectedTitleButton->b_LockRatio);
        }
        return;
    case pkChapterButton:
        if (Name == "Image" && !b_Busy && SelectedChapterButton != nullptr && SetupImageWindow != nullptr)
            SetupImageWindow->EditChapterButton(SelectedChapterButton);
        if (SelectedChapterButton != nullptr && Name == "LockRatio") {
            SelectedChapterButton->b_LockRatio = !SelectedChapterButton->b_LockRatio;
            SelectedChapterButton->SetLockRatio(SelectedChapterButton->b_LockRatio);
        }
        return;
    case pkPreview:
        if (Name == "Add") Backgrounds().AddTextLabel(PreviewPopupPoint.x, PreviewPopupPoint.y);
        else if (Name == "Clear") Backgrounds().ClearShownLabels();
        return;
    case pkText:
        // Setup needs a label and a text window. Delete passes PopupLabel as it stands, even when
        // it is null.
        if (Name == "Setup" && PopupLabel != nullptr && SetupTextWindow != nullptr) SetupTextWindow->EditLabel(PopupLabel);
        else if (Name == "Delete") Backgrounds().DeleteShownLabel(PopupLabel);
        return;
    }
}
