// The menu designer: one menu at a time on a preview (the title menu or the selected clip's
// chapter menu), the strip of clip tiles, the background list, and the disc type, aspect and
// hand-over to production.
//
//   Builder flow: for each clip CreateClipItem(clip); ArrangeClipItems(); SetupForBuilder();
//                 ShowModal(). The clip list editor keeps SelectDVD5/9, SetAspect4x3/16x9 and
//                 SetDiscSizeBar in step meanwhile.
//   Compiler flow: SetupForCompiler(); ShowModal().
// Every showing arms Timer_CreateMenu; its first tick rebuilds the menus (RebuildMenus): the
// first 12 clips carry a title button and a chapter menu, the others neither. b_Busy is set
// around every rebuild, since the frame grabs it waits on pump messages.
//
// The window holds its controls, the state its roles share, its flows, disc type, aspect,
// popups and hand-over (SetupMenu_Window). Each other role is a class of its own beside it,
// reached through its accessor: views, rebuild, selection and the clip strip (Views(),
// SetupMenu_WindowViews), button placement, the safe frame and dragging (Placement(),
// SetupMenu_WindowPlacement), backgrounds, music and text labels (Backgrounds(),
// SetupMenu_WindowBackgrounds), chapter menus from grabbed frames (Chapters(),
// SetupMenu_WindowChapters) and the Compiler flow's VOB intake (Intake(), SetupMenu_WindowIntake).
#pragma once

#include <memory>
#include <vector>

#include "core/MediaLibrary.h"
#include "model/MenuObjects.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "skin/core/SUIButton.h"
#include "skin/core/SUICheckBox.h"
#include "skin/core/SUIImagePanel.h"
#include "skin/core/SUISkinForm.h"
#include "platform/vcl/ComponentLink.h"

class TClipInfo;
class TSetupMenuViews;
class TSetupMenuPlacement;
class TSetupMenuBackgrounds;
class TSetupMenuChapters;
class TSetupMenuIntake;

class TSetupMenuWindow : public TForm {
    VCL_CLASS(TSetupMenuWindow)
    explicit TSetupMenuWindow(TComponent* AOwner);
    ~TSetupMenuWindow() override;

    TsuiSkinForm* suiSkinForm1;
    TPanel* Panel_MenuPreview;
    TImage* Image_Background;
    TPaintBox* PaintBox_Safe;
    TsuiImagePanel* suiImagePanel_ClipInfo;
    TsuiImagePanel* suiImagePanel_InfoMove;
    TsuiImagePanel* Panel_Material;
    TsuiImagePanel* suiImagePanel_MaterialMove;
    TsuiImageButton* suiImageButton_InfoBar;
    TsuiImageButton* suiImageButton_MaterialBar;
    TsuiImageButton* suiImageButton_TitleMenu;
    TsuiImageButton* suiImageButton_ChapterMenu;
    TsuiImageButton* suiImageButton_Up;
    TsuiImageButton* suiImageButton_DisplaySubMenu;
    TsuiImageButton* suiImageButton_DeleteChapter;
    TsuiImageButton* suiImageButton_Text;
    TsuiImageButton* suiImageButton_AddMusic;
    TsuiImageButton* suiImageButton_RemoveMusic;
    TsuiImageButton* suiImageButton_AddImage;
    TLabel* Label_BackgroundMusic;
    TLabel* Label1;
    TsuiImageButton* suiImageButton_4_3;
    TsuiImageButton* suiImageButton_16_9;
    TsuiCheckBox* suiCheckBox_AddDVDMenu;
    TsuiImageButton* suiImageButton_DVD5;
    TsuiImageButton* suiImageButton_DVD9;
    TImage* Image_DiscSizeProgress;
    TImage* Image8500;
    TsuiImageButton* suiImageButton_AddFile;
    TsuiImageButton* suiImageButton_RemoveFile;
    TsuiImageButton* suiImageButton_Left;
    TsuiImageButton* suiImageButton_Right;
    TsuiImageButton* suiImageButton_Option;
    TsuiImageButton* suiImageButton_Clip;
    TsuiImageButton* suiImageButton_Burn;
    TsuiImageButton* suiImageButton_Close;
    TOpenDialog* OpenDialog;
    TTimer* Timer_CreateMenu;

    // The selections, each null once its control is freed.
    TComponentLink<TMenuImage> SelectedClipItem;
    TComponentLink<TButtonImage> SelectedTitleButton;
    TComponentLink<TSubButtonImage> SelectedChapterButton;
    TComponentLink<TLabel> PopupLabel;
    TPopupMenu* ClipPopup = nullptr;           // owned through the window, made on first use
    TPopupMenu* TitleButtonPopup = nullptr;
    TPopupMenu* ChapterButtonPopup = nullptr;
    TPopupMenu* PreviewPopup = nullptr;
    TPopupMenu* TextPopup = nullptr;
    TPoint PreviewPopupPoint;                  // where "Add" of the preview popup puts a label
    bool b_TitleView = true;
    bool b_ChapterView = false;
    int i_DVD5Capacity = 0;
    int i_DVD9Capacity = 0;
    bool b_CanClose = false;
    std::vector<TBackgroundImage*> BackgroundList;
    bool b_BuilderFlow = false;
    bool b_AddingFiles = false;
    // The back-button position cells of the menu on show: the title menu's, a chapter menu's
    // while that menu lives (the title menu's once it is deleted), or none before the first show.
    int* BackXCell() const;
    int* BackYCell() const;
    // The back cells become Menu's (null: the title menu's).
    void SetBackCells(TSubChapter* Menu);
    TImage* BackImage = nullptr;
    bool b_Busy = false;
    TTitleMenuState TitleMenu;  // i_TitleBackX/Y, i_BackWidth/Height, aspect, hand-over

    // The roles, each for as long as the window.
    TSetupMenuViews& Views() { return *m_views; }
    TSetupMenuPlacement& Placement() { return *m_placement; }
    TSetupMenuBackgrounds& Backgrounds() { return *m_backgrounds; }
    TSetupMenuChapters& Chapters() { return *m_chapters; }
    TSetupMenuIntake& Intake() { return *m_intake; }

    // Called by other windows.
    void CreateClipItem(TClipInfo* Clip);
    void ArrangeClipItems();
    void SetupForBuilder();
    void SetupForCompiler();
    void SelectDVD5();
    void SelectDVD9();
    void SetAspect4x3();
    void SetAspect16x9();
    void SetDiscSizeBar(Int64 KB);
    void ApplyLanguage();
    // The designer's grabber: chapter grabs use its waiting requests, bounded by its TimeoutMs.
    TFrameGrabberClient* Grabber();

    // Showing, and the rebuild on the timer's first tick after it.
    void FormShow(TObject* Sender);
    void Timer_CreateMenuTimer(TObject* Sender);
    void RebuildMenus();

    void ShowTabWords();
    bool UpdateDiscSize();
    int DiscCapacity() const;
    bool Next();
    // The title-menu and root-menu switches into the Builder and Compiler windows.
    void WriteHandOver();
    // The aspect into the production windows.
    void WriteAspect();
    // False, after telling the user, while NTSC and PAL clips are mixed.
    bool CheckVideoStandards();
    void CloseDiscardingProject();
    void ClipBack();
    int PreviewHeight() const { return TitleMenu.PreviewHeight(); }
    // The selected tile's clip, and its chapter menu while the chapter view shows it.
    TClipInfo* SelectedClip() const;
    TSubChapter* ShownChapterMenu() const;
    // The shared progress window with Max steps under message Message; false (none opened)
    // while another is open.
    bool OpenProgress(int Max, int Message);
    void CloseProgress();

    enum TPopupKind { pkClip, pkTitleButton, pkChapterButton, pkPreview, pkText };
    // The popup's items made again (captions follow the UI language, ticks the button).
    TPopupMenu* BuildPopup(TPopupKind Kind);
    void OpenPopup(TPopupKind Kind);
    void PopupItemClick(TPopupKind Kind, const String& Name);

private:
    // Construction: the controls from a table, then what a row does not say.
    void CreateSkin();
    void CreateControls();
    void PlacePreview();
    void ShowTabs();
    void CreateDialogAndTimer();
    void CreateRoles();
    void InstallHandlers();
    void StartBackImage();
    void ShowFirstBackground();
    void ShowStartDisc();
    void OptionClick();
    void SetAspect(MenuLayout::TMenuAspect To);

    bool b_BackCellsSet = false;
    TSubChapter* m_backMenu = nullptr;            // followed only while m_backMenuLife holds it
    TComponentLink<TComponent> m_backMenuLife;

    std::unique_ptr<TSetupMenuViews> m_views;
    std::unique_ptr<TSetupMenuPlacement> m_placement;
    std::unique_ptr<TSetupMenuBackgrounds> m_backgrounds;
    std::unique_ptr<TSetupMenuChapters> m_chapters;
    std::unique_ptr<TSetupMenuIntake> m_intake;
};

extern TSetupMenuWindow* SetupMenuWindow;
