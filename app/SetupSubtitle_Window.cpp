/*
 * A modal dialog that picks a clip's subtitle file, language and font size, and shows a white
 * sample line over the clip's thumbnail. SetupClip loads the given clip's values into the
 * controls, draws the preview and shows the window modally, and the font and size boxes redraw the
 * preview as they change. OK writes the chosen values back to the clip, makes the language and
 * size the program's defaults and saves them to the options file. Cancel leaves the clip as
 * SetupClip left it. The language list is rebuilt from Language.ini and then Subtitle.ini on
 * create and on every show.
 */
#include "app/SetupSubtitle_Window.h"

#include <exception>

#include "forms/FormBuilder.h"
#include "forms/Option_Window.h"
#include "forms/ResPictures.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "model/CustomClass.h"
#include "forms/FileChoice.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"

// The destructor clears this pointer when it points at the window being destroyed.
TSetupSubtitleWindow* SetupSubtitleWindow = nullptr;

namespace {

// Appends one entry per region from the file's RegionLanguage section, in key order Region0,
// Region1 and so on; a missing key gives "Others".
void AddRegions(TStrings* Items, const String& IniName, int DefaultCount) {
    TIniFile ini(ExePath + IniName);
    const int count = Language::RegionCount(ini, DefaultCount);
    // The shipped regions' names are shown in the interface language; the user's own as typed.
    const bool shipped = IniName == "Language.ini";
    for (int i = 0; i < count; ++i) {
        const String name = ini.ReadString("RegionLanguage", "Region" + IntToStr(i), "Others");
        Items->Add(shipped ? Language::TranslatedName(Language::kRegionNames, name) : name);
    }
}

}  // namespace

// Centres the sample: with a preview 40 pixels wider than the text, the text starts 20 pixels in.
int SubtitleSampleLeft(int TextWidth) { return (SubtitlePreviewWidth - TextWidth) / 2; }
// The text's bottom sits on the baseline: a 16-pixel-high text on a baseline of 200 starts at 184.
int SubtitleSampleTop(int TextHeight) { return SubtitlePreviewBaseline - TextHeight; }

TSetupSubtitleWindow::TSetupSubtitleWindow(TComponent* AOwner) : TForm(AOwner) {
    SetName("SetupSubtitleWindow");
    SetPosition(poScreenCenter);
    SetClientWidth(460);
    SetClientHeight(300);
    suiSkinForm1 = NewSkinForm(this);
    // Without its artwork the dialog keeps the window system's frame.
    if (!LoadResSkin(suiSkinForm1, "subtitle_skin.bmp")) SetBorderStyle(bsDialog);
    CreateControls();
    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    OpenDialog->SetTitle("Select a Subtitle File");
    // Handlers are installed before AfterConstruction so that the create event reaches FormCreate.
    InstallHandlers();
    ShowButtonWords();
    CloseOnEscape(this, suiImageButton_Cancel);
    AfterConstruction();
}

// The destroy event runs while this window is still whole (the base would run it after).
TSetupSubtitleWindow::~TSetupSubtitleWindow() {
    if (SetupSubtitleWindow == this) SetupSubtitleWindow = nullptr;
    // Fires the destroy event, whose FormDestroy frees the preview label and bitmap.
    DoDestroy();
}

// The sample line's picture lies over the thumbnail, so it comes after it.
void TSetupSubtitleWindow::CreateControls() {
    using W = TSetupSubtitleWindow;
    static constexpr TControlRow kRows[] = {
        Place<&W::Label_Subtitle>("Label_Subtitle", 16, 32, 425, 0),
        Place<&W::Label2>("Label2", 320, 88, 0, 0, "Subtitle Language :"),
        Place<&W::suiComboBox_SubtitleLanguage>("suiComboBox_SubtitleLanguage", 320, 104, 130, 21),
        Place<&W::Label3>("Label3", 320, 136, 0, 0, "Subtitle Size :"),
        Place<&W::suiFontSizeComboBox>("suiFontSizeComboBox", 320, 152, 130, 21),
        Place<&W::Label1>("Label1", 320, 184, 0, 0, "Subtitle Font : "),
        Place<&W::suiFontComboBox>("suiFontComboBox", 320, 200, 130, 21),
        Place<&W::Image_Preview>("Image_Preview", 13, 62, 296, 220),
        Place<&W::Image_PreviewSubtitle>("Image_PreviewSubtitle", 13, 62, 296, 220),
        Place<&W::suiImageButton_Load>("suiImageButton_Load", 318, 56, 65, 26, "SUBTITLELOAD"),
        Place<&W::suiImageButton_Clear>("suiImageButton_Clear", 386, 56, 65, 26, "SUBTITLECLEAR"),
        Place<&W::suiImageButton_Ok>("suiImageButton_Ok", 386, 247, 42, 42, "SUBTITLEOK"),
        Place<&W::suiImageButton_Cancel>("suiImageButton_Cancel", 339, 247, 42, 42, "SUBTITLECANCEL"),
    };
    BuildControls(this, kRows);
    // The path line keeps its width whatever file it names.
    Label_Subtitle->SetAutoSize(false);
    SetListStyles();
    SetPreviewStyles();
    // The font box stays hidden but still holds the clip's font name from SetupClip, which
    // ChosenFontName reads.
    Label1->SetVisible(false);
    suiFontComboBox->SetVisible(false);
}

void TSetupSubtitleWindow::SetListStyles() {
    suiComboBox_SubtitleLanguage->SetStyle(csDropDownList);
    suiFontSizeComboBox->SetStyle(csDropDownList);
    suiFontComboBox->SetOptions(TFontListOptions{foTrueTypeOnly, foNoOEMFonts});
}

void TSetupSubtitleWindow::SetPreviewStyles() {
    Image_Preview->SetCenter(true);
    // The sample picture covers the same rectangle as the thumbnail and lets it show through where
    // transparent.
    Image_PreviewSubtitle->SetStretch(true);
    Image_PreviewSubtitle->SetTransparent(true);
}

void TSetupSubtitleWindow::InstallHandlers() {
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    suiFontSizeComboBox->OnChange = [this](TObject* s) { suiFontSizeComboBoxChange(s); };
    suiFontComboBox->OnChange = [this](TObject* s) { suiFontComboBoxChange(s); };
    suiImageButton_Load->OnClick = [this](TObject* s) { suiImageButton_LoadClick(s); };
    suiImageButton_Clear->OnClick = [this](TObject* s) { suiImageButton_ClearClick(s); };
    suiImageButton_Ok->OnClick = [this](TObject* s) { suiImageButton_OkClick(s); };
    suiImageButton_Cancel->OnClick = [this](TObject* s) { suiImageButton_CancelClick(s); };
}

void TSetupSubtitleWindow::ApplyLanguage() {
    Language::ApplyLanguageToForm(this);
    ShowButtonWords();
}

void TSetupSubtitleWindow::ShowButtonWords() {
    Language::ApplyMessageCaptions(
        {{suiImageButton_Load, Language::kMsgLoadWord}, {suiImageButton_Clear, Language::kMsgClearWord}});
}

void TSetupSubtitleWindow::FormCreate(TObject*) {
    // No clip yet, so FillLanguageList leaves the first entry selected.
    Clip = nullptr;
    FillLanguageList();
    SetDoubleBuffered(true);
}

// Rebuilt on each show so that regions added to Subtitle.ini since the last show appear; with a
// clip set, its index is selected again.
void TSetupSubtitleWindow::FormShow(TObject*) { FillLanguageList(); }

void TSetupSubtitleWindow::FormDestroy(TObject*) { FreePreview(); }

void TSetupSubtitleWindow::FreePreview() {
    // FreeAndNil leaves both pointers null, so a later DrawPreview would build them anew.
    TObject::FreeAndNil(PreviewLabel);
    TObject::FreeAndNil(PreviewBitmap);
}

void TSetupSubtitleWindow::FillLanguageList() {
    TStrings* items = suiComboBox_SubtitleLanguage->GetItems();
    items->Clear();
    // Shipped regions come first, so a saved index counts them before the user's own: with 3
    // shipped and 2 own, index 4 is the user's second.
    AddRegions(items, "Language.ini", 1);
    AddRegions(items, "Subtitle.ini", 0);
    // The first entry is selected by default; an empty list keeps no selection.
    if (items->Count() > 0) suiComboBox_SubtitleLanguage->SetItemIndex(0);
    if (Clip != nullptr) SelectLanguage(Clip->i_SubtitleLanguageIndex);
}

// An index the box does not hold shows no selection; OK then keeps the clip's index.
void TSetupSubtitleWindow::SelectLanguage(int Index) {
    // With 5 entries, 7 or -1 both show no selection, and ChosenLanguage then returns the clip's
    // index.
    const bool held = Index >= 0 && Index < suiComboBox_SubtitleLanguage->GetItems()->Count();
    suiComboBox_SubtitleLanguage->SetItemIndex(held ? Index : -1);
}

void TSetupSubtitleWindow::DrawPreview() {
    // The bitmap and label are made on the first draw and reused; later draws repaint the same
    // bitmap.
    if (PreviewBitmap == nullptr) {
        PreviewBitmap = new TBitmap();
        PreviewBitmap->SetPixelFormat(pf24bit);
        PreviewBitmap->SetSize(SubtitlePreviewWidth, SubtitlePreviewHeight);
    }
    TCanvas* canvas = PreviewBitmap->GetCanvas();
    canvas->GetPen()->SetColor(clBlack);
    canvas->GetBrush()->SetColor(clBlack);
    canvas->GetBrush()->SetStyle(bsSolid);
    // The black background later becomes the transparent colour, so only the white text covers the
    // thumbnail.
    canvas->FillRect(TRect(0, 0, SubtitlePreviewWidth, SubtitlePreviewHeight));
    canvas->GetFont()->SetName(ChosenFontName());
    canvas->GetFont()->SetSize(ChosenFontSize());
    canvas->GetFont()->SetColor(clWhite);
    if (PreviewLabel == nullptr) {
        // The caption is read from the message table only when the label is made.
        PreviewLabel = new TLabel(this);
        PreviewLabel->SetAutoSize(true);
        PreviewLabel->SetCaption(Language::GetMessageText(Language::kMsgSubtitleTextSample));
    }
    PreviewLabel->GetFont()->SetName(canvas->GetFont()->GetName());
    PreviewLabel->GetFont()->SetSize(canvas->GetFont()->GetSize());
    // The label has no window to measure in; the bitmap's canvas has the same font.
    const String text = PreviewLabel->GetCaption();
    const int w = canvas->TextWidth(text);
    const int h = canvas->TextHeight(text);
    // SampleTop and SampleBottom keep the text's vertical band from this draw.
    SampleTop = SubtitleSampleTop(h);
    SampleBottom = SubtitlePreviewBaseline;
    // The text is drawn without filling its own background.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->TextOut(SubtitleSampleLeft(w), SampleTop, text);
    PreviewBitmap->SetTransparent(true);
    PreviewBitmap->SetTransparentColor(clBlack);
    Image_PreviewSubtitle->GetPicture()->SetBitmap(PreviewBitmap);
}

String TSetupSubtitleWindow::ChosenFontName() const {
    // An empty name in the font box falls back to the clip's name; with no clip, the empty name is
    // returned.
    const String name = suiFontComboBox->GetFontName();
    if (!name.empty() || Clip == nullptr) return name;
    return Clip->s_SubtitleFontName;
}

int TSetupSubtitleWindow::ChosenFontSize() const {
    // Three steps: the size box if positive, then the clip's size if positive, then the program
    // default i_FontSize.
    const int size = suiFontSizeComboBox->GetFontSize();
    if (size > 0) return size;
    if (Clip != nullptr && Clip->i_SubtitleFontSize > 0) return Clip->i_SubtitleFontSize;
    return i_FontSize;
}

int TSetupSubtitleWindow::ChosenLanguage() const {
    const int index = suiComboBox_SubtitleLanguage->GetItemIndex();
    // A -1 (no selection) falls back to the clip's index; without a clip, -1 is returned.
    if (index >= 0 || Clip == nullptr) return index;
    return Clip->i_SubtitleLanguageIndex;
}

void TSetupSubtitleWindow::SetupClip(TClipInfo* AClip) {
    Clip = AClip;
    // A null clip returns without showing the window.
    if (Clip == nullptr) return;
    Label_Subtitle->SetCaption("");
    SelectLanguage(Clip->i_SubtitleLanguageIndex);
    suiFontComboBox->SetFontName(Clip->s_SubtitleFontName);
    // The size box gets the font first and then the size.
    suiFontSizeComboBox->SetFontName(Clip->s_SubtitleFontName);
    suiFontSizeComboBox->SetFontSize(Clip->i_SubtitleFontSize);
    s_SubtitlePath = Clip->s_SubtitleFile;
    // A letterboxed clip's thumbnail is centred at its own size instead of being stretched.
    Image_Preview->SetStretch(!Clip->b_AddLetterBox);
    Image_Preview->GetPicture()->SetGraphic(Clip->Thumbnail);
    if (!s_SubtitlePath.empty() && FileExists(s_SubtitlePath)) {
        Label_Subtitle->SetCaption(Language::GetMessageText(Language::kMsgSubtitleFile) + " : " +
                                   ExtractFileName(s_SubtitlePath));
    } else {
        // Without an existing subtitle file, the clip's language and size are reset to the program
        // defaults on the clip itself, before the dialog opens.
        Label_Subtitle->SetCaption(Language::GetMessageText(Language::kMsgNoSubtitleFile));
        Clip->i_SubtitleLanguageIndex = i_SubTitleLanguageCodeIndex;
        SelectLanguage(Clip->i_SubtitleLanguageIndex);
        Clip->i_SubtitleFontSize = i_FontSize;
        suiFontSizeComboBox->SetFontSize(Clip->i_SubtitleFontSize);
    }
    DrawPreview();
    // Blocks until OK or Cancel sets a modal result.
    ShowModal();
}

void TSetupSubtitleWindow::suiImageButton_LoadClick(TObject*) {
    OpenDialog->SetFileName("");
    OpenDialog->SetFilter(Language::GetMessageText(Language::kMsgSubtitleFile) + "(*.srt, *.SRT)|*.srt;*.SRT");
    if (!OpenDialog->Execute()) return;
    // The current folder is set back to the program folder after the dialog.
    SetCurrentDir(ExePath);
    // The production step reads the file: a pipe there would hold it for ever.
    if (RefuseOtherThanRegularFile(OpenDialog->GetFileName())) return;
    // The path is only kept here; the clip receives it on OK.
    s_SubtitlePath = OpenDialog->GetFileName();
    Label_Subtitle->SetCaption(Language::GetMessageText(Language::kMsgSubtitleFile) + ExtractFileName(s_SubtitlePath));
}

void TSetupSubtitleWindow::suiImageButton_ClearClick(TObject*) {
    // An empty path makes OK hand an empty name to SetSubtitleFile when the clip had a file.
    s_SubtitlePath = "";
    Label_Subtitle->SetCaption(Language::GetMessageText(Language::kMsgNoSubtitleFile));
}

void TSetupSubtitleWindow::suiFontComboBoxChange(TObject*) {
    // The size is read before SetFontName, which may change the shown size, and put back
    // afterwards.
    const int size = suiFontSizeComboBox->GetFontSize();
    suiFontSizeComboBox->SetFontName(suiFontComboBox->GetFontName());
    suiFontSizeComboBox->SetFontSize(size);
    DrawPreview();
}

void TSetupSubtitleWindow::suiFontSizeComboBoxChange(TObject*) { DrawPreview(); }

void TSetupSubtitleWindow::suiImageButton_OkClick(TObject*) {
    // Without a clip, OK only closes the dialog.
    if (Clip != nullptr) {
        Clip->s_SubtitleFontName = ChosenFontName();
        Clip->i_SubtitleLanguageIndex = ChosenLanguage();
        Clip->i_SubtitleFontSize = ChosenFontSize();
        // SetSubtitleFile runs only when the path has changed.
        if (s_SubtitlePath != Clip->s_SubtitleFile) Clip->SetSubtitleFile(s_SubtitlePath);
        // The accepted language and size become the defaults that the next clip without a subtitle
        // file starts from.
        i_SubTitleLanguageCodeIndex = Clip->i_SubtitleLanguageIndex;
        i_FontSize = Clip->i_SubtitleFontSize;
        // A failed save shows its own message; the dialog still closes with mrOk.
        WriteDefaults(i_SubTitleLanguageCodeIndex, i_FontSize);
    }
    SetModalResult(mrOk);
}

void TSetupSubtitleWindow::suiImageButton_CancelClick(TObject*) { SetModalResult(mrCancel); }

// Only the three keys (the settings dialog owns the rest of the file), all of them or none.
bool TSetupSubtitleWindow::WriteDefaults(int LanguageIndex, int FontSize) {
    try {
        // TMemIniFile holds the file in memory and only UpdateFile writes it, so a throw before
        // that point leaves the file as it was.
        TMemIniFile ini(OptionFileName());
        ini.WriteInteger("Option", "SubtitleLanguage", LanguageIndex);
        // The menu language is set to the same index as the subtitle language.
        ini.WriteInteger("Option", "MenuLanguage", LanguageIndex);
        ini.WriteString("Option", "FontSize", IntToStr(FontSize));
        ini.UpdateFile();
        return true;
    } catch (const std::exception& e) {
        // The message names the options file and gives the exception's text.
        MessageDlg(Language::GetMessageText(Language::kMsgSettingsNotSaved) + OptionFileName() + ": " + e.what(),
                   mtError, TMsgDlgButtons{mbOK});
        return false;
    }
}
