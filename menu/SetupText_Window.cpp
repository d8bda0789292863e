/*
 * A modal dialog that edits one label's caption and font, with a live preview. LoadLabel copies
 * the label's caption, font name, size, colour and style into the controls. Every control then
 * routes its change to UpdateSample, which restyles the sample label and fits it into the preview
 * box. OK calls ApplyToLabel, which copies the trimmed text and the sample's font back onto the
 * label. b_SampleReady stays false while LoadLabel fills the controls, so the change events those
 * setters raise do not redraw from half-set values.
 */
#include "menu/SetupText_Window.h"

#include <vector>

#include "forms/FormBuilder.h"
#include "forms/ResPictures.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "platform/vcl/SysUtils.h"

// Cleared by the destructor only while it still points at that window.
TSetupTextWindow* SetupTextWindow = nullptr;

namespace {
constexpr int kWidth = 465;
constexpr int kHeight = 340;

}  // namespace

// Drops every byte of value 32 or below (spaces and control characters) from both ends. For
// example, "  Hi\n" becomes "Hi", and a text made only of such bytes becomes empty.
String TrimLabelText(const String& Text) {
    std::size_t first = 0;
    std::size_t last = Text.size();
    while (first < last && static_cast<unsigned char>(Text[first]) <= 32) ++first;
    while (last > first && static_cast<unsigned char>(Text[last - 1]) <= 32) --last;
    return Text.substr(first, last - first);
}

namespace {

// Where each UTF-8 character starts: continuation bytes (10xxxxxx) belong to the one before.
std::vector<std::size_t> CharacterStarts(const String& Text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < Text.size(); ++i)
        if ((static_cast<unsigned char>(Text[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

}  // namespace

// Keeps the share of characters that the box's share of the sample width allows. For example, 10
// characters drawn 500 wide in a 414-wide box give 10 * 414 / 500 = 8, so the first 8 characters
// are kept. The product is taken in long long so that a long text times a wide box cannot overflow
// int. A text already narrow enough, or a width of zero or less, comes back whole.
String FitSampleText(const String& Text, int SampleWidth, int BoxWidth) {
    if (SampleWidth <= BoxWidth || SampleWidth <= 0) return Text;
    // Counted and cut in characters, so a cut never leaves half of an accented letter.
    const std::vector<std::size_t> starts = CharacterStarts(Text);
    const long long n = static_cast<long long>(starts.size()) * BoxWidth / SampleWidth;
    if (n <= 0) return String();
    if (n >= static_cast<long long>(starts.size())) return Text;
    return Text.substr(0, starts[static_cast<std::size_t>(n)]);
}

// Maps bold and italic to index 0 (neither), 1 (italic), 2 (bold) or 3 (both), the order in which
// FillStyles adds the style names.
int StyleIndexOf(TFontStyles Style) {
    const bool bold = Style.Contains(fsBold);
    const bool italic = Style.Contains(fsItalic);
    if (bold && italic) return 3;
    if (bold) return 2;
    return italic ? 1 : 0;
}

// The inverse of StyleIndexOf for bold and italic. An index outside 1..3, such as -1 from a combo
// with nothing chosen, gives neither.
TFontStyles FontStyleOf(int StyleIndex, bool Strikeout, bool Underline) {
    TFontStyles style;
    if (Strikeout) style.Include(fsStrikeOut);
    if (Underline) style.Include(fsUnderline);
    if (StyleIndex == 1 || StyleIndex == 3) style.Include(fsItalic);
    if (StyleIndex == 2 || StyleIndex == 3) style.Include(fsBold);
    return style;
}

TSetupTextWindow::TSetupTextWindow(TComponent* AOwner) : TForm(AOwner) {
    SetName("SetupTextWindow");
    SetBorderStyle(bsNone);
    SetPosition(poScreenCenter);
    SetClientWidth(kWidth);
    SetClientHeight(kHeight);
    GetFont()->SetName("Tahoma");
    // The steps run in this order: the controls must exist before handlers are attached to them
    // and before the buttons get their words.
    CreateSkin();
    CreateControls();
    InstallHandlers();
    ShowButtonWords();
}

TSetupTextWindow::~TSetupTextWindow() {
    if (SetupTextWindow == this) SetupTextWindow = nullptr;
}

void TSetupTextWindow::CreateSkin() {
    suiSkinForm1 = NewSkinForm(this);
    ShowResSkin(suiSkinForm1, "text_skin.bmp");
}

void TSetupTextWindow::CreateControls() {
    using W = TSetupTextWindow;
    static constexpr TControlRow kRows[] = {
        Place<&W::suiGroupBox2>("suiGroupBox2", 20, 40, 414, 65, "Sample :"),
        Place<&W::Label_Sample>("Label_Sample", 0, 0, 0, 0, "", "suiGroupBox2"),
        Place<&W::suiGroupBox1>("suiGroupBox1", 20, 120, 414, 89, "Font & Effects"),
        PlaceUnnamed<TLabel>("Label_Font", 10, 18, 0, 0, "Font :", "suiGroupBox1"),
        Place<&W::suiFontComboBox>("suiFontComboBox", 10, 34, 150, 21, "", "suiGroupBox1"),
        PlaceUnnamed<TLabel>("Label_Style", 166, 18, 0, 0, "Font style :", "suiGroupBox1"),
        Place<&W::suiComboBox_Style>("suiComboBox_Style", 166, 34, 92, 21, "", "suiGroupBox1"),
        PlaceUnnamed<TLabel>("Label_Size", 264, 18, 0, 0, "Size :", "suiGroupBox1"),
        Place<&W::suiFontSizeComboBox>("suiFontSizeComboBox", 264, 34, 46, 21, "", "suiGroupBox1"),
        Place<&W::suiCheckBox_Strikeout>("suiCheckBox_Strikeout", 10, 62, 100, 17, "  Strikeout", "suiGroupBox1"),
        Place<&W::suiCheckBox_Underline>("suiCheckBox_Underline", 120, 62, 100, 17, "  Underline", "suiGroupBox1"),
        PlaceUnnamed<TLabel>("Label_Color", 316, 18, 0, 0, "Color :", "suiGroupBox1"),
        Place<&W::suiColorBox>("suiColorBox", 316, 34, 92, 22, "", "suiGroupBox1"),
        PlaceUnnamed<TLabel>("Label_Input", 20, 224, 0, 0, "Input Text :"),
        Place<&W::suiEdit_Sample>("suiEdit_Sample", 96, 221, 329, 21),
        Place<&W::suiImageButton2>("suiImageButton2", 250, 280, 80, 28, "text_ok"),
        Place<&W::suiImageButton1>("suiImageButton1", 345, 280, 80, 28, "text_cancel"),
    };
    BuildControls(this, kRows, TArtSource::kResFolder);
    ShowGroups();
    SetBoxStyles();
    // Label_Sample is placed at 0,0 with no size. With AutoSize on, its width follows its caption
    // and font, and UpdateSample positions it inside the box.
    Label_Sample->SetAlignment(taCenter);
    Label_Sample->SetAutoSize(true);
    // Only Cancel closes through a preset modal result; OK sets its result in its click handler,
    // after applying the edit.
    suiImageButton1->SetModalResult(mrCancel);
}

// A mid grey behind the sample: white and black texts both read on it.
void TSetupTextWindow::ShowGroups() {
    suiGroupBox2->SetColor(static_cast<TColor>(0x807870));
}

void TSetupTextWindow::SetBoxStyles() {
    suiComboBox_Style->SetStyle(csDropDownList);
    suiFontSizeComboBox->SetStyle(csDropDownList);
    // The colours are named in the interface language.
    suiColorBox->OnGetColors = [](TObject*, TStrings* Items) {
        for (int i = 0; i < Items->Count(); ++i)
            Items->SetStrings(i, Language::TranslatedName(Language::kColourNames, Items->Strings(i)));
    };
    suiColorBox->SetStyle(TColorBoxStyles{cbStandardColors, cbExtendedColors, cbPrettyNames});
}

void TSetupTextWindow::InstallHandlers() {
    // Every edit, whichever control it comes from, redraws the whole sample from the current state
    // of all the controls.
    auto update = [this](TObject*) { UpdateSample(); };
    suiFontComboBox->OnChange = update;
    suiComboBox_Style->OnChange = update;
    suiFontSizeComboBox->OnChange = update;
    suiColorBox->OnChange = update;
    suiEdit_Sample->OnChange = update;
    suiCheckBox_Strikeout->OnClick = update;
    suiCheckBox_Underline->OnClick = update;
    suiImageButton2->OnClick = [this](TObject*) {
        // The label is written before the modal result is set, so it already holds the new text
        // and font when ShowModal returns.
        ApplyToLabel();
        SetModalResult(mrOk);
    };
    // Return after typing the text takes it, as OK does.
    suiImageButton2->SetDefault(true);
    CloseOnEscape(this, suiImageButton1);
}

void TSetupTextWindow::FillStyles() {
    TStrings* items = suiComboBox_Style->GetItems();
    // Cleared first, so that loading another label does not add the names twice, and the names
    // come in the current language.
    items->Clear();
    for (int message = Language::kMsgFontRegular; message <= Language::kMsgFontBoldItalic; ++message)
        items->Add(Language::GetMessageText(message));
}

void TSetupTextWindow::LoadLabel(TLabel* Label) {
    if (Label == nullptr) return;
    FillStyles();
    b_SampleReady = false;
    EditedLabel = Label;
    TFont* font = Label->GetFont();
    // Kept as fallbacks for the Chosen* getters when a control has no usable value.
    m_labelFontName = font->GetName();
    m_labelFontSize = font->GetSize();
    m_labelColour = font->GetColor();
    suiEdit_Sample->SetText(Label->GetCaption());
    suiFontComboBox->SetFontName(m_labelFontName);
    // The font name is set before the size, so the size combo gets the font that is now chosen.
    suiFontSizeComboBox->SetFontName(ChosenFontName());
    suiFontSizeComboBox->SetFontSize(m_labelFontSize);
    suiColorBox->SetSelected(m_labelColour);
    suiComboBox_Style->SetItemIndex(StyleIndexOf(font->GetStyle()));
    suiCheckBox_Strikeout->SetChecked(font->GetStyle().Contains(fsStrikeOut));
    suiCheckBox_Underline->SetChecked(font->GetStyle().Contains(fsUnderline));
    b_SampleReady = true;
    // One redraw, made once all the controls hold the label's values.
    UpdateSample();
}

void TSetupTextWindow::EditLabel(TLabel* Label) {
    if (Label == nullptr) return;
    LoadLabel(Label);
    // Changes reach the label only through OK; Cancel or Escape leaves it untouched.
    ShowModal();
}

String TSetupTextWindow::ChosenFontName() const {
    const String name = suiFontComboBox->GetFontName();
    // An empty choice falls back to the loaded label's font name; the size and colour getters
    // below do the same.
    return name.empty() ? m_labelFontName : name;
}

int TSetupTextWindow::ChosenFontSize() const {
    const int size = suiFontSizeComboBox->GetFontSize();
    return size > 0 ? size : m_labelFontSize;
}

TColor TSetupTextWindow::ChosenColour() const {
    const TColor colour = suiColorBox->GetSelected();
    return colour == ColorBoxNothingChosen ? m_labelColour : colour;
}

void TSetupTextWindow::UpdateSample() {
    if (!b_SampleReady) return;
    Label_Sample->SetCaption(TrimLabelText(suiEdit_Sample->GetText()));
    TFont* font = Label_Sample->GetFont();
    font->SetColor(ChosenColour());
    font->SetName(ChosenFontName());
    font->SetSize(ChosenFontSize());
    font->SetStyle(FontStyleOf(suiComboBox_Style->GetItemIndex(), suiCheckBox_Strikeout->GetChecked(),
                               suiCheckBox_Underline->GetChecked()));
    const int boxWidth = suiGroupBox2->GetWidth();
    // The caption is cut only when the autosized label grows wider than the box.
    if (Label_Sample->GetWidth() > boxWidth)
        Label_Sample->SetCaption(FitSampleText(Label_Sample->GetCaption(), Label_Sample->GetWidth(), boxWidth));
    // Bottom-aligned and centred. For example, a 300-wide sample in the 414-wide box gets a left
    // of (414 - 300) / 2 = 57.
    Label_Sample->SetTop(suiGroupBox2->GetHeight() - Label_Sample->GetHeight());
    Label_Sample->SetLeft((boxWidth - Label_Sample->GetWidth()) / 2);
}

void TSetupTextWindow::ApplyToLabel() {
    if (EditedLabel == nullptr) return;
    // The label gets the full trimmed text from the edit, not the sample's caption, which
    // UpdateSample may have shortened.
    EditedLabel->SetCaption(TrimLabelText(suiEdit_Sample->GetText()));
    TFont* font = EditedLabel->GetFont();
    TFont* sample = Label_Sample->GetFont();
    // The font is copied from the sample, so the label gets exactly what the preview showed.
    font->SetName(sample->GetName());
    font->SetSize(sample->GetSize());
    font->SetColor(sample->GetColor());
    font->SetStyle(sample->GetStyle());
}

void TSetupTextWindow::ApplyLanguage() {
    Language::ApplyLanguageToForm(this);
    ShowButtonWords();
    // Refilling the colour box runs OnGetColors again, which renames the colours in the new
    // language.
    suiColorBox->Repopulate();
}

void TSetupTextWindow::ShowButtonWords() {
    Language::ApplyMessageCaptions(
        {{suiImageButton2, Language::kMsgOkWord}, {suiImageButton1, Language::kMsgCancelWord}});
    for (TsuiImageButton* b : {suiImageButton2, suiImageButton1}) b->GetFont()->SetColor(clWhite);
}
