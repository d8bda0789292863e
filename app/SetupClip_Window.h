// The clip list editor: the first window of the Builder and Converter modes.
//
//   SetBuilderMode() or SetConverterMode(), then ShowModal(): the person adds video files
//   (each a TClipInfo in ClipInfo with its row), arranges and trims them, previews and
//   snapshots frames, watches the disc-size bar, and goes on with Next. Closing the window
//   discards the clip list.
//
// The window holds its controls, the state its roles share, its modes, disc type and aspect, the
// way on and its closing (SetupClip_Window; its controls are built in SetupClip_WindowControls).
// Each role is a class of its own beside it, reached through its accessor: adding files
// (Adding(), SetupClip_WindowAdding), the list, selection and order (List(),
// SetupClip_WindowList), the rows' popup and subtitle icons (RowMenu(), SetupClip_WindowRowMenu),
// and the trim, preview, snapshot and disc size (Trim(), SetupClip_WindowTrim). The window's
// handlers and operations whose work is a role's forward to it. The preview's frame grabber is
// the shared TFrameGrabberClient, held by the trim role: its requests return at once and its
// answers come back through OnMessage.
#pragma once

#include "core/Language.h"

#include <memory>

#include "core/MediaLibrary.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "skin/controls/SUIEdit.h"
#include "skin/controls/SUIGroupBox.h"
#include "skin/core/SUIButton.h"
#include "skin/core/SUICheckBox.h"
#include "skin/core/SUIImagePanel.h"
#include "skin/core/SUISkinForm.h"

class TClipInfo;
class TSetupImage;
class TSetupClipAdding;
class TSetupClipList;
class TSetupClipRowMenu;
class TSetupClipTrim;

class TSetupClipWindow : public TForm {
    VCL_CLASS(TSetupClipWindow)
    explicit TSetupClipWindow(TComponent* AOwner);
    ~TSetupClipWindow() override;

    TsuiSkinForm* suiSkinForm1;
    TImage* Image_Preview;
    TLabel* Label_Info;
    TsuiImagePanel* suiImagePanel_ClipInfo;
    TsuiImagePanel* suiImagePanel_InfoMove;
    TPanel* Panel_Bar;
    TImage* Image_BarBack;
    TsuiImageButton* suiImageButton_InfoBar;
    TsuiImageButton* suiImageButton_AddFile;
    TsuiImageButton* suiImageButton_RemoveFile;
    TsuiImageButton* suiImageButton_Up;
    TsuiImageButton* suiImageButton_Down;
    TsuiImageButton* suiImageButton_Option;
    TsuiImageButton* suiImageButton_Menu;
    TsuiImageButton* suiImageButton_Close;
    TsuiCheckBox* CheckBox_AddLetterBox;
    TsuiCheckBox* suiCheckBox_AddDVDMenu;
    TOpenDialog* OpenDialog;
    TSaveDialog* SaveDialog;

    TPanel* Panel_Progress;
    TImage* Image_ProgressBack;
    TsuiImageButton* Image_Left;
    TsuiImageButton* Image_Right;
    TImage* Image_Stretch;
    TsuiImageButton* suiImageButton_Snapshoot;
    TsuiMaskEdit* suiEdit_Start;
    TsuiMaskEdit* suiEdit_Stop;
    TsuiImageButton* suiImageButton_ConfirmStart;
    TsuiImageButton* suiImageButton_ConfirmStop;
    TLabel* Label_Start;
    TLabel* Label_Stop;
    TImage* Image_DiscSizeProgress;
    TsuiImageButton* suiImageButton_DVD5;
    TsuiImageButton* suiImageButton_DVD9;
    TImage* Image8500;
    TsuiGroupBox* suiGroupBox1;
    TsuiRadioButton* suiCheckBox_4_3;
    TsuiRadioButton* suiCheckBox_16_9;
    TsuiImageButton* suiImageButton_4_3;
    TsuiImageButton* suiImageButton_16_9;

    // ---- entry points ----
    void SetBuilderMode();
    void SetConverterMode();
    void ApplyLanguage();
    // The menu designer's close box in the Builder flow: the project is discarded (the selection
    // let go first) and this window closes instead of coming back.
    void CloseDiscardingProject();

    // ---- the roles ----
    TSetupClipAdding& Adding() const { return *m_adding; }
    TSetupClipList& List() const { return *m_list; }
    TSetupClipRowMenu& RowMenu() const { return *m_rowMenu; }
    TSetupClipTrim& Trim() const { return *m_trim; }

    // ---- the window as a whole and the way on (SetupClip_Window.cpp) ----
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void suiImageButton_MenuClick(TObject* Sender);
    void suiImageButton_OptionClick(TObject* Sender);
    void suiImageButton_CloseClick(TObject* Sender);
    void ResetForMode();
    // Files are being added, or the grabber's end is awaited: commands are refused.
    bool Busy() const;
    TClipInfo* SelectedClip() const;
    // The preview is seeking: "Seeking please wait..." shows.
    bool IsSeeking() const;
    bool IsBuilderMode() const { return b_BuilderMode; }

    // ---- disc type and aspect (SetupClip_Window.cpp) ----
    void suiImageButton_DVD5Click(TObject* Sender);
    void suiImageButton_DVD9Click(TObject* Sender);
    void suiCheckBox_4_3Click(TObject* Sender);
    void suiCheckBox_16_9Click(TObject* Sender);
    void suiImageButton_4_3Click(TObject* Sender);
    void suiImageButton_16_9Click(TObject* Sender);
    void SelectDVD5();
    void SelectDVD9();
    void Select4_3();
    void Select16_9();

    // ---- adding: forwarded to Adding() ----
    void suiImageButton_AddFileClick(TObject* Sender);
    void AddFiles();
    TClipInfo* CreateClipFromFile(const String& FileName);

    // ---- the list: forwarded to List() ----
    void suiImageButton_RemoveFileClick(TObject* Sender);
    void suiImageButton_UpClick(TObject* Sender);
    void suiImageButton_DownClick(TObject* Sender);
    void suiImageButton_InfoBarMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void suiImageButton_InfoBarMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void suiImageButton_InfoBarMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void CheckBox_AddLetterBoxClick(TObject* Sender);
    void ClipRowClick(TObject* Sender);
    void AddClipRow(TClipInfo* Clip);
    void LayoutClipRows();
    void ScrollClipList();
    void SelectClip(TSetupImage* Row);
    void RemoveSelectedClip();
    void MoveClipUp();
    void MoveClipDown();
    void MoveClipToTop();
    void MoveClipToBottom();

    // ---- the rows' popup and subtitle icons: forwarded to RowMenu() ----
    void ClipRowMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SrtIconClick(TObject* Sender);
    bool BuildClipPopupMenu();
    void ClipPopupItemClick(TObject* Item);
    void EditClipSubtitle(TClipInfo* Clip);

    // ---- trim, preview, snapshot, disc size: forwarded to Trim() ----
    void StartHandleMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void StartHandleMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void StartHandleMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void EndHandleMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void EndHandleMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void EndHandleMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void RangeBarMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void RangeBarMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void RangeBarMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void suiEditChange(TObject* Sender);
    void suiEdit_StartExit(TObject* Sender);
    void suiImageButton_ConfirmClick(TObject* Sender);
    void suiImageButton_SnapshootClick(TObject* Sender);
    void SyncTrimHandles(TClipInfo* Clip);
    void ShowTrimTimes(TClipInfo* Clip);
    void UnloadFrameGrabber();
    bool CheckDiscSize();
    void DrawDiscSizeBar(Int64 KB);

    // ---- for the program's own checks and tests ----
    TSetupImage* GetSelectedRow() const { return SelectedRow; }
    int GetTotalSeconds() const { return i_TotalSeconds; }
    int GetOtherSeconds() const { return i_OtherSeconds; }
    TFrameGrabberClient* Grabber() const;

    // ---- the state the roles share ----
    bool b_Busy = false;              // files are being added
    int i_TotalSeconds = 0;           // the trimmed lengths of all clips, as last settled
    int i_OtherSeconds = 0;           // the same without the selected clip
    Int64 i_DiscCapacityKB[2] = {0, 0};  // DVD-5 and DVD-9
    TSetupImage* SelectedRow = nullptr;  // not owned

private:
    // ---- construction (SetupClip_WindowControls.cpp) ----
    void CreateComponents();
    void CreateControls();
    void ShapeListControls();
    void ShapeTrimControls();
    void ShapeDiscControls();
    // The words on the window's skin (its title, the areas' names, the buttons' names), in
    // the user's language.
    void ShowSkinWords();
    std::vector<Language::TMessageCaption> SkinWords;
    void LoadSkin();
    void InstallHandlers();

    // ---- the window's flows ----
    // The selection, the totals and the clip list emptied, as closing does.
    void DiscardProject();
    // A selected row no clip of ClipInfo holds any more is let go without being touched, and the
    // totals are summed again.
    void DropStaleSelection();
    void ShowMenuDesigner();

    bool b_BuilderMode = true;
    bool b_ClosedFromDesigner = false;
    std::unique_ptr<TSetupClipAdding> m_adding;
    std::unique_ptr<TSetupClipList> m_list;
    std::unique_ptr<TSetupClipRowMenu> m_rowMenu;
    std::unique_ptr<TSetupClipTrim> m_trim;
};

extern TSetupClipWindow* SetupClipWindow;
