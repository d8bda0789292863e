// The clip list editor as a whole: its making and its roles, its modes, its disc type and aspect,
// its closing and the way on (Next and Options), and the handlers and operations it forwards to
// its roles. The controls are built in SetupClip_WindowControls.cpp.
#include "app/SetupClip_Window.h"

#include <algorithm>
#include <memory>

#include "app/SetupClip_WindowAdding.h"
#include "app/SetupClip_WindowList.h"
#include "app/SetupClip_WindowRowMenu.h"
#include "app/SetupClip_WindowTrim.h"
#include "forms/Option_Window.h"
#include "forms/Progress_Window.h"
#include "forms/WindowChain.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "menu/SetupMenu_Window.h"
#include "model/CustomClass.h"
#include "model/ClipRow.h"
#include "productionwindows/Builder_Window.h"
#include "productionwindows/Convert_Window.h"

// Global instance; the destructor sets it back to null, and the window-chain hooks test it.
TSetupClipWindow* SetupClipWindow = nullptr;

namespace {

// Client size of the borderless editor, in pixels.
constexpr int kWidth = 812;
constexpr int kHeight = 601;

}  // namespace


TSetupClipWindow::TSetupClipWindow(TComponent* AOwner) : TForm(AOwner) {
    SetName("SetupClipWindow");
    // The menu designer below reaches the clip editor through the window chain.
    WindowChain::ClipEditorSelectedRowHook = [] {
        return SetupClipWindow != nullptr ? SetupClipWindow->GetSelectedRow() : nullptr;
    };
    WindowChain::CloseClipEditorHook = [] {
        if (SetupClipWindow != nullptr) SetupClipWindow->CloseDiscardingProject();
    };
    SetBorderStyle(bsNone);
    SetPosition(poScreenCenter);
    SetClientWidth(kWidth);
    SetClientHeight(kHeight);
    GetFont()->SetName("Tahoma");
    CreateComponents();
    // The roles are made after CreateComponents and before InstallHandlers, and each is given a
    // reference to this window.
    m_adding = std::make_unique<TSetupClipAdding>(*this);
    m_list = std::make_unique<TSetupClipList>(*this);
    m_rowMenu = std::make_unique<TSetupClipRowMenu>(*this);
    m_trim = std::make_unique<TSetupClipTrim>(*this);
    InstallHandlers();
}

TSetupClipWindow::~TSetupClipWindow() {
    // Cleared first, so the chain hooks see no editor while teardown runs.
    if (SetupClipWindow == this) SetupClipWindow = nullptr;
    DoDestroy();
    // The rows belong to their clips; none may outlive the panel that shows it.
    for (TClipInfo* clip : ClipInfo) {
        // Only rows and icons still parented to the list panel are detached; any parented
        // elsewhere are left alone.
        if (clip->ListRow != nullptr && clip->ListRow->GetParent() == suiImagePanel_InfoMove) clip->ListRow->SetParent(nullptr);
        if (clip->SrtIcon != nullptr && clip->SrtIcon->GetParent() == suiImagePanel_InfoMove) clip->SrtIcon->SetParent(nullptr);
    }
    // The grabber's last wait lets messages through: it ends while every control and role stands.
    if (m_trim) m_trim->EndPreview();
}

// ---- entry points ------------------------------------------------------------------------------

void TSetupClipWindow::SetBuilderMode() {
    // The Add DVD menu checkbox is offered only in builder mode, and suiImageButton_MenuClick
    // reads it only then.
    suiCheckBox_AddDVDMenu->SetVisible(true);
    b_BuilderMode = true;
    b_Busy = false;
    ResetForMode();
}

void TSetupClipWindow::SetConverterMode() {
    suiCheckBox_AddDVDMenu->SetVisible(false);
    b_BuilderMode = false;
    b_Busy = false;
    ResetForMode();
}

void TSetupClipWindow::ResetForMode() {
    // Reapplies the stored disc type and aspect, so the buttons, the size check and the menu
    // designer all match the settings.
    if (b_DVD5) SelectDVD5(); else SelectDVD9();
    if (b_4_3) Select4_3(); else Select16_9();
    // Selection and running totals start empty, and the size bar is drawn at zero.
    SelectedRow = nullptr;
    SelectClip(nullptr);
    i_TotalSeconds = 0;
    i_OtherSeconds = 0;
    DrawDiscSizeBar(0);
}

// ---- form ---------------------------------------------------------------------------------------

void TSetupClipWindow::FormCreate(TObject*) {
    SelectedRow = nullptr;
    SelectClip(nullptr);
    SetDoubleBuffered(true);
    suiImagePanel_InfoMove->SetDoubleBuffered(true);
    Panel_Bar->SetDoubleBuffered(true);
    Panel_Progress->SetDoubleBuffered(true);
    // Index 0 is DVD5 and 1 is DVD9, matching the i_DVDType values set by SelectDVD5 and
    // SelectDVD9.
    i_DiscCapacityKB[0] = i_DVD5Size;
    i_DiscCapacityKB[1] = i_DVD9Size;
    i_DVDType = 0;
    i_TotalSeconds = 0;
    i_OtherSeconds = 0;
    suiImageButton_InfoBar->SetTop(0);
}

// The row popup menu is freed through its role when the form is destroyed.
void TSetupClipWindow::FormDestroy(TObject*) { RowMenu().FreePopupMenu(); }

// Closing by any route discards the whole project.
void TSetupClipWindow::FormClose(TObject*, TCloseAction&) { DiscardProject(); }

void TSetupClipWindow::DiscardProject() {
    // Runs before the clip list is cleared, while the selected row can still be compared with the
    // clips.
    DropStaleSelection();
    SelectClip(nullptr);
    Pubfunction::ClearClipInfo();
    Pubfunction::ClearTitleMenuLabel();
    SelectedRow = nullptr;
    // While the grabber unloads, Busy reports true, which blocks Close, Next and Options.
    UnloadFrameGrabber();
    i_TotalSeconds = 0;
    i_OtherSeconds = 0;
    // The list panel and the info bar return to the top, with the panel emptied to zero height.
    suiImagePanel_InfoMove->SetHeight(0);
    suiImagePanel_InfoMove->SetTop(0);
    suiImageButton_InfoBar->SetTop(0);
}

void TSetupClipWindow::CloseDiscardingProject() {
    DiscardProject();
    // Set after DiscardProject and before Close; once the designer's ShowModal returns,
    // ShowMenuDesigner reads it and leaves this window hidden.
    b_ClosedFromDesigner = true;
    Close();
}

void TSetupClipWindow::DropStaleSelection() {
    // held is true when some clip still owns the selected row. A selected row no clip holds, as
    // after the designer has run, is dropped, and both totals are rebuilt from every clip's
    // trimmed length. Example: clips trimmed to 60 and 90 seconds give 150 for each total.
    const bool held = std::any_of(ClipInfo.begin(), ClipInfo.end(), [this](TClipInfo* c) { return c->ListRow == SelectedRow; });
    if (SelectedRow == nullptr || held) return;
    SelectedRow = nullptr;
    i_TotalSeconds = 0;
    for (TClipInfo* clip : ClipInfo) i_TotalSeconds += TSetupClipList::TrimmedLength(clip);
    // With nothing selected, the other-clips total is the whole total.
    i_OtherSeconds = i_TotalSeconds;
    SelectClip(nullptr);
}

// Close is refused while a run is busy or the grabber is unloading.
void TSetupClipWindow::FormCloseQuery(TObject*, bool& CanClose) { CanClose = !Busy(); }

void TSetupClipWindow::suiImageButton_CloseClick(TObject*) {
    if (!Busy()) Close();
}

// Busy also reads the trim role's unloading state, not only b_Busy.
bool TSetupClipWindow::Busy() const { return b_Busy || (m_trim != nullptr && m_trim->GrabberUnloading()); }

TClipInfo* TSetupClipWindow::SelectedClip() const { return SelectedRow != nullptr ? SelectedRow->Clip : nullptr; }

// A visible info label marks a seek in progress.
bool TSetupClipWindow::IsSeeking() const { return Label_Info->GetVisible(); }

TFrameGrabberClient* TSetupClipWindow::Grabber() const { return Trim().Grabber(); }

// ---- going on -----------------------------------------------------------------------------------

void TSetupClipWindow::suiImageButton_MenuClick(TObject*) {
    if (Busy()) return;
    // The grabber is unloaded before any next window opens.
    UnloadFrameGrabber();
    // Converter mode goes to the convert window; builder mode goes to the builder without menus,
    // or to the menu designer when Add DVD menu is checked.
    if (!b_BuilderMode) {
        if (ConvertWindow == nullptr) return;
        ConvertWindow->SetConvertMode();
        ConvertWindow->ShowModal();
        return;
    }
    if (!suiCheckBox_AddDVDMenu->GetChecked()) {
        if (BuilderWindow == nullptr) return;
        // Both menu flags are cleared, so the builder is shown with no title or root menu.
        BuilderWindow->b_TitleMenu = false;
        BuilderWindow->b_RootMenu = false;
        BuilderWindow->SetBuildMode();
        BuilderWindow->ShowModal();
        return;
    }
    if (SetupMenuWindow != nullptr) ShowMenuDesigner();
}

void TSetupClipWindow::ShowMenuDesigner() {
    // Every clip gets an item in the designer, and the items are arranged once all exist.
    for (TClipInfo* clip : ClipInfo) SetupMenuWindow->CreateClipItem(clip);
    SetupMenuWindow->ArrangeClipItems();
    // Reset before the modal run; CloseDiscardingProject sets it if the designer closes this
    // editor.
    b_ClosedFromDesigner = false;
    Hide();
    // Whatever the designer raises, this window comes back for the person to go on or close.
    try {
        SetupMenuWindow->SetupForBuilder();
        SetupMenuWindow->ShowModal();
    } catch (...) {
        // On a throw the selection is checked and this window shown again before rethrowing; the
        // rethrow reaches the main window's ShowModeWindow, which reports it.
        DropStaleSelection();
        Show();
        throw;
    }
    DropStaleSelection();
    if (!b_ClosedFromDesigner) Show();
}

void TSetupClipWindow::suiImageButton_OptionClick(TObject*) {
    // Does nothing while a progress window exists, while busy, or before the options window
    // exists.
    if (ProgressWindow != nullptr || Busy() || OptionWindow == nullptr) return;
    OptionWindow->ShowModal();
    // Only OK re-applies the disc type and aspect, which the options may have changed.
    if (!OptionWindow->b_OkPressed) return;
    if (b_DVD5) SelectDVD5(); else SelectDVD9();
    if (b_4_3) Select4_3(); else Select16_9();
}

// ---- disc type and aspect ---------------------------------------------------------------------

void TSetupClipWindow::suiImageButton_DVD5Click(TObject*) { SelectDVD9(); }
// Each disc button stands for the current type, and clicking it switches to the other; SelectDVD5
// and SelectDVD9 show only the button of the type chosen.
void TSetupClipWindow::suiImageButton_DVD9Click(TObject*) { SelectDVD5(); }

void TSetupClipWindow::SelectDVD5() {
    suiImageButton_DVD5->SetVisible(true);
    suiImageButton_DVD9->SetVisible(false);
    // Image8500 is visible only with DVD9.
    Image8500->SetVisible(false);
    i_DVDType = 0;
    // The size check runs after i_DVDType changes, so it sees the new type.
    CheckDiscSize();
    // The menu designer is told the same type once it exists.
    if (SetupMenuWindow != nullptr) SetupMenuWindow->SelectDVD5();
}

void TSetupClipWindow::SelectDVD9() {
    suiImageButton_DVD5->SetVisible(false);
    suiImageButton_DVD9->SetVisible(true);
    Image8500->SetVisible(true);
    i_DVDType = 1;
    CheckDiscSize();
    if (SetupMenuWindow != nullptr) SetupMenuWindow->SelectDVD9();
}

void TSetupClipWindow::suiCheckBox_4_3Click(TObject*) {
    // Only a box being checked selects; unchecking does nothing here, and Select4_3 itself
    // unchecks the other box.
    if (suiCheckBox_4_3->GetChecked()) Select4_3();
}
void TSetupClipWindow::suiCheckBox_16_9Click(TObject*) {
    if (suiCheckBox_16_9->GetChecked()) Select16_9();
}
// The image buttons switch to the other aspect, but both Select functions keep the two image
// buttons hidden, leaving the checkboxes as the visible choice.
void TSetupClipWindow::suiImageButton_16_9Click(TObject*) { Select4_3(); }
void TSetupClipWindow::suiImageButton_4_3Click(TObject*) { Select16_9(); }

void TSetupClipWindow::Select4_3() {
    suiImageButton_4_3->SetVisible(false);
    suiImageButton_16_9->SetVisible(false);
    suiCheckBox_4_3->SetChecked(true);
    suiCheckBox_16_9->SetChecked(false);
    // The menu designer follows the aspect once it exists.
    if (SetupMenuWindow != nullptr) SetupMenuWindow->SetAspect4x3();
}

void TSetupClipWindow::Select16_9() {
    suiImageButton_4_3->SetVisible(false);
    suiImageButton_16_9->SetVisible(false);
    suiCheckBox_16_9->SetChecked(true);
    suiCheckBox_4_3->SetChecked(false);
    if (SetupMenuWindow != nullptr) SetupMenuWindow->SetAspect16x9();
}

// ---- adding -------------------------------------------------------------------------------------

void TSetupClipWindow::suiImageButton_AddFileClick(TObject* Sender) { Adding().suiImageButton_AddFileClick(Sender); }
// Adding work is forwarded unchanged to the adding role made in the constructor.
void TSetupClipWindow::AddFiles() { Adding().AddFiles(); }
TClipInfo* TSetupClipWindow::CreateClipFromFile(const String& FileName) { return Adding().CreateClipFromFile(FileName); }

// ---- the list -----------------------------------------------------------------------------------

void TSetupClipWindow::suiImageButton_RemoveFileClick(TObject* Sender) { List().suiImageButton_RemoveFileClick(Sender); }
// The list, scrolling and selection work is forwarded unchanged to the list role.
void TSetupClipWindow::suiImageButton_UpClick(TObject* Sender) { List().suiImageButton_UpClick(Sender); }
void TSetupClipWindow::suiImageButton_DownClick(TObject* Sender) { List().suiImageButton_DownClick(Sender); }
void TSetupClipWindow::suiImageButton_InfoBarMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    List().suiImageButton_InfoBarMouseDown(Sender, Button, Shift, X, Y);
}
void TSetupClipWindow::suiImageButton_InfoBarMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    List().suiImageButton_InfoBarMouseMove(Sender, Shift, X, Y);
}
void TSetupClipWindow::suiImageButton_InfoBarMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    List().suiImageButton_InfoBarMouseUp(Sender, Button, Shift, X, Y);
}
void TSetupClipWindow::CheckBox_AddLetterBoxClick(TObject* Sender) { List().CheckBox_AddLetterBoxClick(Sender); }
void TSetupClipWindow::ClipRowClick(TObject* Sender) { List().ClipRowClick(Sender); }
void TSetupClipWindow::AddClipRow(TClipInfo* Clip) { List().AddClipRow(Clip); }
void TSetupClipWindow::LayoutClipRows() { List().LayoutClipRows(); }
void TSetupClipWindow::ScrollClipList() { List().ScrollClipList(); }
void TSetupClipWindow::SelectClip(TSetupImage* Row) { List().SelectClip(Row); }
void TSetupClipWindow::RemoveSelectedClip() { List().RemoveSelectedClip(); }
void TSetupClipWindow::MoveClipUp() { List().MoveClipUp(); }
void TSetupClipWindow::MoveClipDown() { List().MoveClipDown(); }
void TSetupClipWindow::MoveClipToTop() { List().MoveClipToTop(); }
void TSetupClipWindow::MoveClipToBottom() { List().MoveClipToBottom(); }

// ---- the rows' popup and subtitle icons ----------------------------------------------------------

void TSetupClipWindow::ClipRowMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Row popup and subtitle icon work is forwarded to the row-menu role.
    RowMenu().ClipRowMouseUp(Sender, Button, Shift, X, Y);
}
void TSetupClipWindow::SrtIconClick(TObject* Sender) { RowMenu().SrtIconClick(Sender); }
bool TSetupClipWindow::BuildClipPopupMenu() { return RowMenu().BuildClipPopupMenu(); }
void TSetupClipWindow::ClipPopupItemClick(TObject* Item) { RowMenu().ClipPopupItemClick(Item); }
void TSetupClipWindow::EditClipSubtitle(TClipInfo* Clip) { RowMenu().EditClipSubtitle(Clip); }

// ---- trim, preview, snapshot, disc size ----------------------------------------------------------

void TSetupClipWindow::StartHandleMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Trim handles, range bar, time edits, preview, snapshot and disc size are forwarded to the
    // trim role.
    Trim().StartHandleMouseDown(Sender, Button, Shift, X, Y);
}
void TSetupClipWindow::StartHandleMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    Trim().StartHandleMouseMove(Sender, Shift, X, Y);
}
void TSetupClipWindow::StartHandleMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    Trim().StartHandleMouseUp(Sender, Button, Shift, X, Y);
}
void TSetupClipWindow::EndHandleMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    Trim().EndHandleMouseDown(Sender, Button, Shift, X, Y);
}
void TSetupClipWindow::EndHandleMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    Trim().EndHandleMouseMove(Sender, Shift, X, Y);
}
void TSetupClipWindow::EndHandleMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    Trim().EndHandleMouseUp(Sender, Button, Shift, X, Y);
}
void TSetupClipWindow::RangeBarMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    Trim().RangeBarMouseDown(Sender, Button, Shift, X, Y);
}
void TSetupClipWindow::RangeBarMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    Trim().RangeBarMouseMove(Sender, Shift, X, Y);
}
void TSetupClipWindow::RangeBarMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    Trim().RangeBarMouseUp(Sender, Button, Shift, X, Y);
}
void TSetupClipWindow::suiEditChange(TObject* Sender) { Trim().suiEditChange(Sender); }
void TSetupClipWindow::suiEdit_StartExit(TObject* Sender) { Trim().suiEdit_StartExit(Sender); }
void TSetupClipWindow::suiImageButton_ConfirmClick(TObject* Sender) { Trim().suiImageButton_ConfirmClick(Sender); }
void TSetupClipWindow::suiImageButton_SnapshootClick(TObject* Sender) { Trim().suiImageButton_SnapshootClick(Sender); }
void TSetupClipWindow::SyncTrimHandles(TClipInfo* Clip) { Trim().SyncTrimHandles(Clip); }
void TSetupClipWindow::ShowTrimTimes(TClipInfo* Clip) { Trim().ShowTrimTimes(Clip); }
// Called on close and before Next; while it runs, Busy reports true.
void TSetupClipWindow::UnloadFrameGrabber() { Trim().UnloadFrameGrabber(); }
// Returns the trim role's verdict on whether the clips fit the chosen disc.
bool TSetupClipWindow::CheckDiscSize() { return Trim().CheckDiscSize(); }
// A size of 0 draws an empty bar, as ResetForMode does.
void TSetupClipWindow::DrawDiscSizeBar(Int64 KB) { Trim().DrawDiscSizeBar(KB); }
