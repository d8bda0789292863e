/*
 * The launcher window. Its constructor lays out the skinned form with its buttons, description
 * pictures and label, then wires the handlers. On create it loads the shared clip-row bitmaps and
 * the skin artwork from RES/ beside the program, and start-up stops with an error if a required
 * file is missing. Each mode button hides this window and shows the first window of its chain
 * modally. Hovering over or tabbing onto a mode button shows its description, as an English
 * picture or a translated caption. Help opens a popup with help, about and one item per language
 * file; choosing a language reloads it and re-captions every window.
 */
#include "app/Main_Window.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "app/About_Window.h"
#include "forms/FormBuilder.h"
#include "forms/Option_Window.h"
#include "forms/ResPictures.h"
#include "menu/SetupChapter_Window.h"
#include "app/SetupClip_Window.h"
#include "app/SetupDVDFile_Window.h"
#include "app/SetupSubtitle_Window.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "core/WorkAside.h"
#include "discwindows/Device_Window.h"
#include "menu/SetupImage_Window.h"
#include "menu/SetupMenu_Window.h"
#include "menu/SetupText_Window.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/Windows.h"
#include "productionwindows/Builder_Window.h"
#include "productionwindows/Burn_Window.h"
#include "productionwindows/Compiler_Window.h"
#include "productionwindows/Convert_Window.h"

// Global instance, null until the application creates the form.
TMainWindow* MainWindow = nullptr;
// The Home button passes this to the shell's open verb.
const String HomePageAddress = AboutTexts::HomeURL;
// Joined to ExePath in OpenHelp.
const String HelpFileName = "Help/ZQHelp.html";

namespace {

// Pixels of this colour in the clip selection bitmaps are left undrawn once MakeSeeThrough has
// run.
constexpr TColor kSeeThrough = static_cast<TColor>(0x797571);
// The face and point size of the English pictures' lines.
constexpr const char* kDescriptionFontName = "DejaVu Sans";
// Applied in SetDescriptionLooks after the colour, so a language file's font does not change the
// label.
constexpr int kDescriptionFontSize = 9;

// The program cannot draw its clip rows and tiles without these: name the file, stop the start.
void RequireFile(const String& Path) {
    // The message is the missing-file text, then the path, then the reinstall text; the exception
    // leaves FormCreate and ends start-up.
    if (!FileExists(Path))
        throw EFOpenError(Language::GetMessageText(Language::kMsgProgramFileMissing) + Path +
                          Language::GetMessageText(Language::kMsgReinstallProgram));
}

// Returns a bitmap the caller owns; the unique_ptr deletes it if LoadFromFile throws, and release
// hands it out only after a successful load.
TBitmap* LoadRequiredBitmap(const String& Path) {
    RequireFile(Path);
    auto bmp = std::make_unique<TBitmap>();
    bmp->LoadFromFile(Path);
    return bmp.release();
}

// Two passes: every bitmap gets the colour first, then transparency is turned on for all of them.
void MakeSeeThrough(std::initializer_list<TBitmap*> Bitmaps) {
    for (TBitmap* b : Bitmaps) b->SetTransparentColor(kSeeThrough);
    for (TBitmap* b : Bitmaps) b->SetTransparent(true);
}

}  // namespace

// CreateComponents must run before InstallHandlers, which attaches lambdas to the controls it
// made; the artwork itself is loaded later, in FormCreate.
TMainWindow::TMainWindow(TComponent* AOwner) : TForm(AOwner) {
    SetName("MainWindow");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(581);
    SetClientHeight(394);
    GetFont()->SetName("Tahoma");
    CreateComponents();
    InstallHandlers();
}

void TMainWindow::CreateComponents() {
    suiSkinForm1 = NewSkinForm(this);
    CreateControls();
}

// The artwork comes when the form is created (LoadSkinPictures): without it the program stops.
void TMainWindow::CreateControls() {
    using W = TMainWindow;
    // Name, left, top, width and height for each control. The four description images share one
    // rectangle, and only the one in ShownDescription is visible; the label sits over the same
    // well.
    static constexpr TControlRow kRows[] = {
        Place<&W::suiImageButton_Builder>("suiImageButton_Builder", 18, 62, 130, 130),
        Place<&W::suiImageButton_Converter>("suiImageButton_Converter", 157, 62, 130, 130),
        Place<&W::suiImageButton_Compiler>("suiImageButton_Compiler", 296, 62, 130, 130),
        Place<&W::suiImageButton_Burner>("suiImageButton_Burner", 435, 62, 130, 130),
        Place<&W::suiImageButton_Min>("suiImageButton_Min", 518, 12, 22, 22),
        Place<&W::suiImageButton_Exit>("suiImageButton_Exit", 544, 12, 22, 22),
        Place<&W::suiImageButton_Home>("suiImageButton_Home", 380, 214, 56, 56),
        Place<&W::suiImageButton_Option>("suiImageButton_Option", 443, 214, 56, 56),
        Place<&W::suiImageButton_Help>("suiImageButton_Help", 506, 214, 56, 56),
        Place<&W::Image_Builder>("Image_Builder", 15, 210, 340, 65),
        Place<&W::Image_Vob>("Image_Vob", 15, 210, 340, 65),
        Place<&W::Image_Menu>("Image_Menu", 15, 210, 340, 65),
        Place<&W::Image_Burn>("Image_Burn", 15, 210, 340, 65),
        Place<&W::Label_Description>("Label_Description", 30, 221, 300, 76),
    };
    // Every row is built with compiled art and a hand cursor.
    BuildControls(this, kRows, TArtSource::kCompiled, TButtonCursor::kHand);
    SetButtonLooks();
    SetDescriptionLooks();
}

void TMainWindow::SetButtonLooks() {
    suiImageButton_Min->SetHint("Minimiaze");
    suiImageButton_Exit->SetHint("Close");
    // Hints are shown only for the minimise and close buttons.
    for (TsuiImageButton* button : {suiImageButton_Min, suiImageButton_Exit}) button->SetShowHint(true);
}

void TMainWindow::SetDescriptionLooks() {
    // A fixed size with wrapping keeps long translated descriptions inside the 300 by 76 box
    // instead of growing it.
    Label_Description->SetAutoSize(false);
    Label_Description->SetWordWrap(true);
    // Light on the description well's navy, whatever font the language file chooses, and as
    // large as the words of the English pictures it stands in for.
    Label_Description->GetFont()->SetColor(static_cast<TColor>(0xFAF2EC));
    Label_Description->GetFont()->SetName(kDescriptionFontName);
    Label_Description->GetFont()->SetSize(kDescriptionFontSize);
}

void TMainWindow::InstallHandlers() {
    // The lambdas capture this and forward to the named handlers, which can also be called
    // directly.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    // Moving over bare skin passes nullptr, which hides the picture and empties the label.
    suiSkinForm1->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { suiSkinForm1MouseMove(s, sh, x, y); };
    suiImageButton_Builder->OnClick = [this](TObject* s) { suiImageButton_BuilderClick(s); };
    suiImageButton_Converter->OnClick = [this](TObject* s) { suiImageButton_ConverterClick(s); };
    suiImageButton_Compiler->OnClick = [this](TObject* s) { suiImageButton_CompilerClick(s); };
    suiImageButton_Burner->OnClick = [this](TObject* s) { suiImageButton_BurnerClick(s); };
    suiImageButton_Min->OnClick = [this](TObject* s) { suiImageButton_MinClick(s); };
    suiImageButton_Exit->OnClick = [this](TObject* s) { suiImageButton_ExitClick(s); };
    suiImageButton_Home->OnClick = [this](TObject* s) { suiImageButton_HomeClick(s); };
    suiImageButton_Option->OnClick = [this](TObject* s) { suiImageButton_OptionClick(s); };
    suiImageButton_Help->OnClick = [this](TObject* s) { suiImageButton_HelpClick(s); };
    suiImageButton_Builder->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { suiImageButton_BuilderMouseMove(s, sh, x, y); };
    suiImageButton_Converter->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { suiImageButton_ConverterMouseMove(s, sh, x, y); };
    suiImageButton_Compiler->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { suiImageButton_CompilerMouseMove(s, sh, x, y); };
    suiImageButton_Burner->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { suiImageButton_BurnerMouseMove(s, sh, x, y); };
    // A mode button reached with the keyboard describes its mode as hovering over it does.
    const std::pair<TsuiImageButton*, TImage*> modes[] = {{suiImageButton_Builder, Image_Builder},
                                                          {suiImageButton_Converter, Image_Vob},
                                                          {suiImageButton_Compiler, Image_Menu},
                                                          {suiImageButton_Burner, Image_Burn}};
    // The init-capture copies the image pointer: the array is local to this function and dies
    // before any OnEnter fires, and a structured binding cannot be captured by name before C++20.
    for (const auto& [button, description] : modes)
        button->OnEnter = [this, description = description](TObject*) { ShowModeDescription(description); };
}

// The state pictures beside the normal one are optional; the normal one is not.
void TMainWindow::LoadButtonPictures(TsuiImageButton* Button, const String& Base) {
    // Example: Base "main_builder" requires RES/main_builder.bmp before LoadResButton is called.
    RequireFile(ResPath + Base + ".bmp");
    LoadResButton(Button, Base);
}

void TMainWindow::LoadSkinPictures() {
    // The skin bitmap is owned only for this call and deleted when it returns.
    std::unique_ptr<TBitmap> skin(LoadRequiredBitmap(ResPath + "main_skin.bmp"));
    suiSkinForm1->SetGlyph(skin.get());
    LoadButtonPictures(suiImageButton_Builder, "main_builder");
    LoadButtonPictures(suiImageButton_Converter, "main_converter");
    LoadButtonPictures(suiImageButton_Compiler, "main_compiler");
    LoadButtonPictures(suiImageButton_Burner, "main_burner");
    LoadButtonPictures(suiImageButton_Min, "main_min");
    LoadButtonPictures(suiImageButton_Exit, "main_exit");
    LoadButtonPictures(suiImageButton_Home, "main_home");
    LoadButtonPictures(suiImageButton_Option, "main_option");
    LoadButtonPictures(suiImageButton_Help, "main_help");
    const std::pair<TImage*, const char*> descriptions[] = {
        {Image_Builder, "desc_builder.bmp"}, {Image_Vob, "desc_converter.bmp"},
        {Image_Menu, "desc_compiler.bmp"}, {Image_Burn, "desc_burner.bmp"}};
    // Each description picture must exist before LoadResPicture reads it into its image.
    for (const auto& [image, file] : descriptions) {
        RequireFile(ResPath + file);
        LoadResPicture(image->GetPicture(), file);
    }
}

void TMainWindow::LoadSharedBitmaps() {
    // If one load throws, the bitmaps loaded before it are released by the catch in FormCreate
    // through FreeSharedBitmaps.
    SrtEnabledBmp = LoadRequiredBitmap(ResPath + "srt.bmp");
    SrtDisabledBmp = LoadRequiredBitmap(ResPath + "srt_dis.bmp");
    SetupClipSelectBmp = LoadRequiredBitmap(ResPath + "setup_select.bmp");
    SetupClipSelectBmpOn = LoadRequiredBitmap(ResPath + "setup_select_on.bmp");
    SetupClipUnSelectBmp = LoadRequiredBitmap(ResPath + "setup_unselect.bmp");
    SetupClipUnSelectBmpOn = LoadRequiredBitmap(ResPath + "setup_unselect_on.bmp");
    MenuClipSelectBmp = LoadRequiredBitmap(ResPath + "menu_select.bmp");
    MenuClipSelectBmpOn = LoadRequiredBitmap(ResPath + "menu_select_on.bmp");
    MenuClipUnSelectBmp = LoadRequiredBitmap(ResPath + "menu_unselect.bmp");
    MenuClipUnSelectBmpOn = LoadRequiredBitmap(ResPath + "menu_unselect_on.bmp");
    // Only the select and unselect row bitmaps get the see-through colour; the two subtitle icons
    // do not.
    MakeSeeThrough({SetupClipSelectBmp, SetupClipSelectBmpOn, SetupClipUnSelectBmp, SetupClipUnSelectBmpOn});
    MakeSeeThrough({MenuClipSelectBmp, MenuClipSelectBmpOn, MenuClipUnSelectBmp, MenuClipUnSelectBmpOn});
}

void TMainWindow::FormCreate(TObject*) {
    // ResPath must be set before the loads below, which build every path from it.
    ResPath = ExePath + "RES/";
    b_FirstShowDone = false;
    SetDoubleBuffered(true);
    // Nothing counts as shown, so the first hover over a mode button passes the equality test in
    // ShowModeDescription.
    ShownDescription = nullptr;
    for (TImage* image : {Image_Builder, Image_Vob, Image_Menu, Image_Burn}) image->SetVisible(false);
    Pubfunction::ClearClipInfo();
    // A start-up that stopped half-way must not leave some bitmaps behind.
    try {
        LoadSharedBitmaps();
        LoadSkinPictures();
    } catch (...) {
        Pubfunction::FreeSharedBitmaps();
        // Rethrown after the cleanup, so the failure still ends start-up.
        throw;
    }
    // The help popup is created lazily, by the first BuildHelpMenu.
    HelpPopupMenu = nullptr;
}

// The first show loads the language; a settings file that could not be read is named then, in it.
void TMainWindow::FormShow(TObject*) {
    // Later shows, such as Show after each mode window returns, do nothing.
    if (b_FirstShowDone) return;
    // UILanguage names the language file; the windows are re-captioned only when it loads.
    if (Language::LoadLanguageFile(UILanguage)) ApplyLanguageToAllForms(this);
    b_FirstShowDone = true;
    if (OptionWindow != nullptr) OptionWindow->TellUnreadableSettings();
}

void TMainWindow::FreeProgramData() {
    // Deleting null does nothing, so this runs whether or not Help was ever opened, and resetting
    // the pointer keeps a second call from deleting it again.
    delete HelpPopupMenu;
    HelpPopupMenu = nullptr;
    Pubfunction::ClearClipInfo();
    Pubfunction::ClearTitleMenuLabel();
    Pubfunction::FreeSharedBitmaps();
}

// The Exit button calls FreeProgramData as well.
void TMainWindow::FormClose(TObject*, TCloseAction&) { FreeProgramData(); }

// Each mode prepares the first window of its chain and shows it while this window hides. Whatever
// the chain raises, this window comes back and the error is reported.
void TMainWindow::ShowModeWindow(TForm* Window) {
    // Hidden before ShowModal, so only the mode window is on screen while it runs.
    Hide();
    try {
        Window->ShowModal();
    } catch (...) {
        Show();
        // Reported only once this window is back; the exception is swallowed here, not rethrown.
        Application->HandleException(this);
        return;
    }
    Show();
}

void TMainWindow::suiImageButton_BuilderClick(TObject*) {
    // Each mode button does nothing until its target window exists.
    if (SetupClipWindow == nullptr) return;
    // Builder and Converter share the clip editor; the mode call chooses which chain it follows.
    SetupClipWindow->SetBuilderMode();
    ShowModeWindow(SetupClipWindow);
}

void TMainWindow::suiImageButton_ConverterClick(TObject*) {
    if (SetupClipWindow == nullptr) return;
    SetupClipWindow->SetConverterMode();
    ShowModeWindow(SetupClipWindow);
}

void TMainWindow::suiImageButton_CompilerClick(TObject*) {
    if (SetupMenuWindow == nullptr) return;
    SetupMenuWindow->SetupForCompiler();
    ShowModeWindow(SetupMenuWindow);
}

void TMainWindow::suiImageButton_BurnerClick(TObject*) {
    if (SetupDVDFileWindow == nullptr) return;
    // The burn window is put in burn mode before the DVD file chooser opens; the chooser is shown
    // even when the burn window does not exist.
    if (BurnWindow != nullptr) BurnWindow->SetBurnMode();
    ShowModeWindow(SetupDVDFileWindow);
}

void TMainWindow::suiImageButton_MinClick(TObject*) { Application->Minimize(); }

// Quitting frees what closing frees; the settings are saved when their form goes.
void TMainWindow::suiImageButton_ExitClick(TObject*) {
    FreeProgramData();
    Application->Terminate();
}

void TMainWindow::suiImageButton_HomeClick(TObject*) {
    // Opens the home page with the shell's default handler, with no owner window.
    ShellExecuteA(nullptr, "open", HomePageAddress.c_str(), "", nullptr, SW_SHOWNORMAL);
}

void TMainWindow::suiImageButton_OptionClick(TObject*) {
    if (OptionWindow != nullptr) OptionWindow->ShowModal();
}

void TMainWindow::suiImageButton_HelpClick(TObject*) {
    // BuildHelpMenu returns true on every path, so the popup always opens at the cursor.
    if (!BuildHelpMenu()) return;
    const TPoint p = Mouse->GetCursorPos();
    HelpPopupMenu->Popup(p.x, p.y);
}

void TMainWindow::AddHelpItem(const String& Name, const String& Caption, TNotifyEvent OnClick) {
    // The popup owns the item as its component owner, and it is also added to the popup's item
    // list.
    auto* item = new TMenuItem(HelpPopupMenu);
    // Unnamed items stay unnamed, since names must be unique among an owner's components while
    // several separators share an empty name.
    if (!Name.empty()) item->SetName(Name);
    item->SetCaption(Caption);
    item->OnClick = std::move(OnClick);
    HelpPopupMenu->GetItems()->Add(item);
}

bool TMainWindow::BuildHelpMenu() {
    if (HelpPopupMenu == nullptr) {
        HelpPopupMenu = new TPopupMenu(this);
        HelpPopupMenu->SetAutoHotkeys(maManual);
    }
    HelpPopupMenu->GetItems()->Clear();
    // One handler serves Help, About and the captioned separators; HelpMenuItemClick tells them
    // apart by name, so the unnamed items do nothing.
    const TNotifyEvent onHelp = [this](TObject* s) { HelpMenuItemClick(s); };
    AddHelpItem("Help", Language::GetMessageText(Language::kMsgHelpItem), onHelp);
    AddHelpItem("", Language::GetMessageText(Language::kMsgMenuSeparator), onHelp);
    AddHelpItem("About", Language::GetMessageText(Language::kMsgAboutItem), onHelp);
    AddHelpItem("", Language::GetMessageText(Language::kMsgMenuSeparator), onHelp);
    // A caption of "-" draws a separator line before the language list.
    AddHelpItem("", "-", nullptr);
    // The listing comes sorted without case; the item keeps the file's own spelling.
    LanguageFiles.clear();
    TSearchRec f;
    int i = 0;
    // Directories are masked out of the search and skipped again in the loop. Names of four
    // characters or fewer are skipped, so the caption left after removing ".ini" is never empty. i
    // counts only the files kept: "English.ini" as the first becomes item Lang0 with caption
    // "English".
    for (int rc = FindFirst(ExePath + "Lang/*.ini", faAnyFile & ~faDirectory, f); rc == 0; rc = FindNext(f)) {
        if ((f.Attr & faDirectory) != 0 || f.Name.size() <= 4) continue;
        LanguageFiles.push_back(f.Name);
        AddHelpItem("Lang" + IntToStr(i++), f.Name.substr(0, f.Name.size() - 4),
                    [this](TObject* s) { LanguageMenuItemClick(s); });
        // The item just added is the last in the list.
        TMenuItem* item = HelpPopupMenu->GetItems()->Items(HelpPopupMenu->GetItems()->Count() - 1);
        // The current language, matched without case, is checked and made the default item.
        if (SameText(f.Name, UILanguage)) {
            item->SetChecked(true);
            item->SetDefault(true);
        }
        // Lets the window keep painting while a long listing is read.
        Application->ProcessMessages();
    }
    FindClose(f);
    return true;
}

void TMainWindow::HelpMenuItemClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (item == nullptr) return;
    // The unnamed separators fail both tests; About also needs its window to exist.
    if (item->GetName() == "Help")
        OpenHelp();
    else if (item->GetName() == "About" && AboutWindow != nullptr)
        AboutWindow->ShowModal();
}

// A web page, which the desktop's opener shows in the browser on every desktop.
void TMainWindow::OpenHelp() {
    // An absolute path from the program folder, also shown in both messages.
    const String help = ExePath + HelpFileName;
    if (!FileExists(help)) {
        MessageDlg(Language::GetMessageText(Language::kMsgHelpFileMissing) + help, mtInformation, TMsgDlgButtons{mbOK});
        return;
    }
    // The opener is given a while to say it found no browser: the window goes on repainting
    // meanwhile, and a second click waits for the first to be answered.
    if (b_OpeningHelp) return;
    b_OpeningHelp = true;
    // The handle is read before the call, so the work itself only uses the captured values; opened
    // is read right after Run returns.
    HWND owner = GetHandle();
    std::intptr_t opened = 0;
    WorkAside::Run([&opened, owner, &help] {
        // ShellExecuteA returns an HINSTANCE that carries only a status code, so it is widened to
        // an integer to compare with 32.
        opened = reinterpret_cast<std::intptr_t>(ShellExecuteA(owner, "open", help.c_str(), "", nullptr, SW_SHOWNORMAL));
    });
    b_OpeningHelp = false;
    // Values up to 32 are the opener's failures: nothing will show the page.
    if (opened <= 32)
        MessageDlg(Language::GetMessageText(Language::kMsgNoBrowserForHelp) + help, mtInformation, TMsgDlgButtons{mbOK});
}

void TMainWindow::LanguageMenuItemClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (item == nullptr) return;
    const String& name = item->GetName();
    // Only names of the form LangN give an index: rfind at position 0 tests the prefix, and
    // StrToIntDef gives -1 for the rest. Example: "Lang3" gives 3, while "LangX" gives -1.
    const int index = name.rfind("Lang", 0) == 0 ? StrToIntDef(name.substr(4), -1) : -1;
    // Checked against the list from the last BuildHelpMenu.
    if (index < 0 || index >= static_cast<int>(LanguageFiles.size())) return;
    // If the load fails, nothing is re-captioned.
    if (!Language::LoadLanguageFile(LanguageFiles[static_cast<size_t>(index)])) return;
    ApplyLanguageToAllForms(this);
    // The description on show was written in the old language: it is shown again in the new one.
    TImage* shown = ShownDescription;
    if (shown != nullptr) shown->SetVisible(false);
    ShownDescription = nullptr;
    // Clearing ShownDescription first means the old image no longer matches it, so the description
    // is redrawn in the new language; with nothing shown, null matches null and the call returns
    // at once.
    ShowModeDescription(shown);
}

void TMainWindow::ShowModeDescription(TControl* control) {
    // Repeated mouse-move events over the same button stop here, so the caption is not set again
    // on every move.
    if (control == ShownDescription) return;
    // Null for nullptr or for any control that is not an image; that case clears the description.
    auto* image = dynamic_cast<TImage*>(control);
    // The language may have changed since the last description: neither the English picture
    // nor another language's text may stay under the new one.
    if (ShownDescription != nullptr) ShownDescription->SetVisible(false);
    // Only the exact name "English.ini" uses the pictures; every other value shows translated text
    // in the label.
    if (UILanguage == "English.ini") {
        Label_Description->SetCaption(String());
        if (image != nullptr) image->SetVisible(true);
    } else {
        // 0 means no message, so a null image leaves the label empty.
        int message = 0;
        if (image == Image_Builder) message = Language::kMsgBuilderDescription;
        if (image == Image_Vob) message = Language::kMsgConverterDescription;
        if (image == Image_Menu) message = Language::kMsgCompilerDescription;
        if (image == Image_Burn) message = Language::kMsgBurnerDescription;
        Label_Description->SetCaption(message == 0 ? String() : Language::GetMessageText(message));
    }
    // The image is recorded even when it stays hidden under a translated caption, so the equality
    // test and the language switch still know which mode is described.
    ShownDescription = image;
}

void TMainWindow::suiImageButton_BuilderMouseMove(TObject*, TShiftState, int, int) { ShowModeDescription(Image_Builder); }
void TMainWindow::suiImageButton_ConverterMouseMove(TObject*, TShiftState, int, int) { ShowModeDescription(Image_Vob); }
void TMainWindow::suiImageButton_CompilerMouseMove(TObject*, TShiftState, int, int) { ShowModeDescription(Image_Menu); }
void TMainWindow::suiImageButton_BurnerMouseMove(TObject*, TShiftState, int, int) { ShowModeDescription(Image_Burn); }
void TMainWindow::suiSkinForm1MouseMove(TObject*, TShiftState, int, int) { ShowModeDescription(nullptr); }

void ApplyLanguageToAllForms(TMainWindow* Main) {
    // The main window goes through the language module directly; every other window goes through
    // its own ApplyLanguage and is skipped while still null.
    Language::ApplyLanguageToForm(Main);
    // The other windows follow in their creation order as they join the program.
    if (OptionWindow != nullptr) OptionWindow->ApplyLanguage();
    if (SetupClipWindow != nullptr) SetupClipWindow->ApplyLanguage();
    if (SetupSubtitleWindow != nullptr) SetupSubtitleWindow->ApplyLanguage();
    if (SetupMenuWindow != nullptr) SetupMenuWindow->ApplyLanguage();
    if (SetupChapterWindow != nullptr) SetupChapterWindow->ApplyLanguage();
    if (SetupTextWindow != nullptr) SetupTextWindow->ApplyLanguage();
    if (SetupImageWindow != nullptr) SetupImageWindow->ApplyLanguage();
    if (AboutWindow != nullptr) AboutWindow->ApplyLanguage();
    if (SetupDVDFileWindow != nullptr) SetupDVDFileWindow->ApplyLanguage();
    if (CompilerWindow != nullptr) CompilerWindow->ApplyLanguage();
    if (ConvertWindow != nullptr) ConvertWindow->ApplyLanguage();
    if (BurnWindow != nullptr) BurnWindow->ApplyLanguage();
    if (BuilderWindow != nullptr) BuilderWindow->ApplyLanguage();
    if (DeviceWindow != nullptr) DeviceWindow->ApplyLanguage();
}
