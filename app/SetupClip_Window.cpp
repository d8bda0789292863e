// The clip list editor as a whole: its making, its modes, its closing and the way on (Next and
// Options). The controls are built in SetupClip_WindowControls.cpp, files are added in
// SetupClip_WindowAdding.cpp, the list and its rows live in SetupClip_WindowList.cpp and the
// rows' popup in SetupClip_WindowRowMenu.cpp.
#include "app/SetupClip_Window.h"

#include <algorithm>
#include <memory>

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

TSetupClipWindow* SetupClipWindow = nullptr;

namespace {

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
    m_grabber = std::make_unique<TFrameGrabberClient>();
    InstallHandlers();
}

TSetupClipWindow::~TSetupClipWindow() {
    if (SetupClipWindow == this) SetupClipWindow = nullptr;
    DoDestroy();
    // The rows belong to their clips; none may outlive the panel that shows it.
    for (TClipInfo* clip : ClipInfo) {
        if (clip->ListRow != nullptr && clip->ListRow->GetParent() == suiImagePanel_InfoMove) clip->ListRow->SetParent(nullptr);
        if (clip->SrtIcon != nullptr && clip->SrtIcon->GetParent() == suiImagePanel_InfoMove) clip->SrtIcon->SetParent(nullptr);
    }
    m_grabber.reset();
}

// ---- entry points ------------------------------------------------------------------------------

void TSetupClipWindow::SetBuilderMode() {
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
    if (b_DVD5) SelectDVD5(); else SelectDVD9();
    if (b_4_3) Select4_3(); else Select16_9();
    SelectedRow = nullptr;
    SelectClip(nullptr);
    i_TotalSeconds = 0;
    i_OtherSeconds = 0;
    DrawDiscSizeBar(0);
}

// ---- form ---------------------------------------------------------------------------------------

void TSetupClipWindow::FormCreate(TObject*) {
    SelectedRow = nullptr;
    ClipPopupMenu = nullptr;
    SelectClip(nullptr);
    SetDoubleBuffered(true);
    suiImagePanel_InfoMove->SetDoubleBuffered(true);
    Panel_Bar->SetDoubleBuffered(true);
    Panel_Progress->SetDoubleBuffered(true);
    i_DiscCapacityKB[0] = i_DVD5Size;
    i_DiscCapacityKB[1] = i_DVD9Size;
    i_DVDType = 0;
    i_TotalSeconds = 0;
    i_OtherSeconds = 0;
    suiImageButton_InfoBar->SetTop(0);
}

void TSetupClipWindow::FormDestroy(TObject*) {
    delete ClipPopupMenu;
    ClipPopupMenu = nullptr;
}

void TSetupClipWindow::FormClose(TObject*, TCloseAction&) { DiscardProject(); }

void TSetupClipWindow::DiscardProject() {
    DropStaleSelection();
    SelectClip(nullptr);
    Pubfunction::ClearClipInfo();
    Pubfunction::ClearTitleMenuLabel();
    SelectedRow = nullptr;
    UnloadFrameGrabber();
    i_TotalSeconds = 0;
    i_OtherSeconds = 0;
    suiImagePanel_InfoMove->SetHeight(0);
    suiImagePanel_InfoMove->SetTop(0);
    suiImageButton_InfoBar->SetTop(0);
}

void TSetupClipWindow::CloseDiscardingProject() {
    DiscardProject();
    b_ClosedFromDesigner = true;
    Close();
}

void TSetupClipWindow::DropStaleSelection() {
    const bool held = std::any_of(ClipInfo.begin(), ClipInfo.end(), [this](TClipInfo* c) { return c->ListRow == SelectedRow; });
    if (SelectedRow == nullptr || held) return;
    SelectedRow = nullptr;
    i_TotalSeconds = 0;
    for (TClipInfo* clip : ClipInfo) i_TotalSeconds += TrimmedLength(clip);
    i_OtherSeconds = i_TotalSeconds;
    SelectClip(nullptr);
}

void TSetupClipWindow::FormCloseQuery(TObject*, bool& CanClose) { CanClose = !Busy(); }

void TSetupClipWindow::suiImageButton_CloseClick(TObject*) {
    if (!Busy()) Close();
}

bool TSetupClipWindow::Busy() const { return b_Busy || (m_grabber != nullptr && m_grabber->IsUnloading()); }

TClipInfo* TSetupClipWindow::SelectedClip() const { return SelectedRow != nullptr ? SelectedRow->Clip : nullptr; }

int TSetupClipWindow::SelectedIndex() const {
    TClipInfo* clip = SelectedClip();
    for (std::size_t i = 0; i < ClipInfo.size(); ++i)
        if (ClipInfo[i] == clip) return static_cast<int>(i);
    return -1;
}
// ---- going on -----------------------------------------------------------------------------------

void TSetupClipWindow::suiImageButton_MenuClick(TObject*) {
    if (Busy()) return;
    UnloadFrameGrabber();
    if (!b_BuilderMode) {
        if (ConvertWindow == nullptr) return;
        ConvertWindow->SetConvertMode();
        ConvertWindow->ShowModal();
        return;
    }
    if (!suiCheckBox_AddDVDMenu->GetChecked()) {
        if (BuilderWindow == nullptr) return;
        BuilderWindow->b_TitleMenu = false;
        BuilderWindow->b_RootMenu = false;
        BuilderWindow->SetBuildMode();
        BuilderWindow->ShowModal();
        return;
    }
    if (SetupMenuWindow != nullptr) ShowMenuDesigner();
}

void TSetupClipWindow::ShowMenuDesigner() {
    for (TClipInfo* clip : ClipInfo) SetupMenuWindow->CreateClipItem(clip);
    SetupMenuWindow->ArrangeClipItems();
    b_ClosedFromDesigner = false;
    Hide();
    // Whatever the designer raises, this window comes back for the person to go on or close.
    try {
        SetupMenuWindow->SetupForBuilder();
        SetupMenuWindow->ShowModal();
    } catch (...) {
        DropStaleSelection();
        Show();
        throw;
    }
    DropStaleSelection();
    if (!b_ClosedFromDesigner) Show();
}

void TSetupClipWindow::suiImageButton_OptionClick(TObject*) {
    if (ProgressWindow != nullptr || Busy() || OptionWindow == nullptr) return;
    OptionWindow->ShowModal();
    if (!OptionWindow->b_OkPressed) return;
    if (b_DVD5) SelectDVD5(); else SelectDVD9();
    if (b_4_3) Select4_3(); else Select16_9();
}
