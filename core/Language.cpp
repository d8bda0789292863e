/*
 * Loads the interface language from an INI file in Lang/ and applies it to messages, dialogs and
 * forms. LoadLanguageFile replaces the shared LanguageIni only after the name and the file pass
 * their checks, then passes on the new dialog words and locale. GetMessageText, the name
 * translators and ApplyLanguageToForm all read that shared file, and each falls back to built-in
 * or current text while it is null. Region attributes instead open Language.ini and Subtitle.ini
 * on every call: they find the region's name, then the attribute under it, looking in the user's
 * file first.
 */
#include "core/Language.h"

#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include "core/LanguageMessages.h"
#include "core/Pubfunction.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"

namespace Language {

namespace {

TCaptionSetter GroupBoxCaptionSetter = nullptr;

// Every occurrence of From, left to right, without rescanning what was put in.
String ReplaceAll(String S, const String& From, const String& To) {
    // The search resumes after the inserted text, so replacing "#1" with "\n" in "##11" finds only
    // the match at index 1 and gives "#\n1".
    for (size_t at = S.find(From); at != String::npos; at = S.find(From, at + To.size()))
        S.replace(at, From.size(), To);
    return S;
}

String Unescaped(const String& Text) {
    return ReplaceAll(ReplaceAll(Text, "#1", "\n"), "#2", " ");
}

// A language is a plain file name inside Lang/; anything that would reach elsewhere is not one.
bool IsLanguageFileName(const String& Name) {
    // A name with a path delimiter, such as "../x", fails on that check; "." and ".." are refused
    // by name because they hold no delimiter.
    return !Name.empty() && Name != "." && Name != ".." && Name.find(PathDelim) == String::npos;
}

// A file that cannot be read would only hide the texts now shown behind the defaults.
bool IsReadableFile(const String& Path) {
    // The file must both exist and open for reading, so LoadLanguageFile returns false before
    // touching the current file.
    return FileExists(Path) && std::ifstream(Path, std::ios::binary).good();
}

void SetControlCaption(TControl* Control, const String& ClassName, const String& Caption) {
    // Only a group box uses the hook, and only once it is set; every other case goes through
    // SetCaption.
    if (ClassName == "TsuiGroupBox" && GroupBoxCaptionSetter != nullptr)
        GroupBoxCaptionSetter(Control, Caption);
    else
        Control->SetCaption(Caption);
}

// Labels, group boxes, check and radio boxes: caption, then font; "nodef" leaves it all alone.
void ApplyCaption(TIniFile* Ini, const String& Section, TControl* Control, const String& ClassName) {
    const String& name = Control->GetName();
    String caption = Ini->ReadString(Section, name + "-Caption", "nodef");
    // A control the file does not name keeps its caption and font; once a caption is found, a
    // missing font name or size falls back to Tahoma 8.
    if (caption == "nodef") return;
    SetControlCaption(Control, ClassName, caption);
    Control->GetFont()->SetName(Ini->ReadString(Section, name + "-FontName", "Tahoma"));
    Control->GetFont()->SetSize(Ini->ReadInteger(Section, name + "-FontSize", 8));
}

void ApplyHint(TIniFile* Ini, const String& Section, TControl* Control) {
    // The hint is overwritten even when the key is missing, with "", and hints are switched on
    // regardless.
    Control->SetHint(Ini->ReadString(Section, Control->GetName() + "-Hint", ""));
    Control->SetShowHint(true);
    // A picture button that draws a word ("Start", "Erase") takes it from the file too; its font
    // is the skin's.
    const String caption = Ini->ReadString(Section, Control->GetName() + "-Caption", "nodef");
    if (caption != "nodef") Control->SetCaption(caption);
}

bool TakesCaption(const String& ClassName) {
    return ClassName == "TLabel" || ClassName == "TsuiGroupBox" || ClassName == "TsuiCheckBox" ||
           ClassName == "TsuiRadioButton";
}

// ---- region tables

struct TRegionAttribute {
    const char* Section;
    const char* Default;
};

constexpr TRegionAttribute CharacterSet{"CharacterSet", "ISO-8859-1"};
constexpr TRegionAttribute FontFileName{"RegionFontFileName", "ARIAL.TTF"};
constexpr TRegionAttribute LanguageCode{"LanguageCode", "EN"};

// Read afresh on every call: the settings dialog may have added a region a moment ago.
String RegionAttribute(int Index, const TRegionAttribute& Attribute) {
    TIniFile subtitle(ExePath + "Subtitle.ini");
    TIniFile shipped(ExePath + "Language.ini");
    // Indexes that Language.ini names are shipped regions; others are offset by the shipped count.
    // For example, with 5 shipped regions, Index 7 reads Subtitle.ini's Region2.
    String name = shipped.ReadString("RegionLanguage", "Region" + IntToStr(Index), "Nodef");
    if (name == "Nodef") {
        // Wide arithmetic: a count near the int limits must not wrap into a valid index.
        Int64 own = static_cast<Int64>(Index) - RegionCount(shipped, 0);
        name = subtitle.ReadString("RegionLanguage", "Region" + IntToStr(own), "Other");
    }
    // For the same region name, Subtitle.ini's value wins over the shipped file; the attribute
    // default applies only when neither file has one.
    String value = subtitle.ReadString(Attribute.Section, name, "Nodef");
    if (value == "Nodef") value = shipped.ReadString(Attribute.Section, name, Attribute.Default);
    return value;
}

// The captions and button words of message boxes, from the file's "Dialogs" section; a word
// the file lacks stays English.
TMsgDlgWords MessageBoxWords(TCustomIniFile& Ini) {
    TMsgDlgWords words;
    const std::pair<const char*, String*> keys[] = {
        {"Warning", &words.Warning}, {"Error", &words.Error},   {"Information", &words.Information},
        {"Confirm", &words.Confirm}, {"Yes", &words.Yes},       {"No", &words.No},
        {"OK", &words.OK},           {"Cancel", &words.Cancel}, {"Abort", &words.Abort},
        {"Retry", &words.Retry},     {"Ignore", &words.Ignore}, {"All", &words.All},
        {"NoToAll", &words.NoToAll}, {"YesToAll", &words.YesToAll}, {"Help", &words.Help}};
    // Each lookup uses the current word as its default, so a key the file lacks keeps the word
    // TMsgDlgWords started with.
    for (const auto& [key, word] : keys) *word = Ini.ReadString("Dialogs", key, *word);
    return words;
}

}  // namespace

String TranslatedName(const char* Section, const String& Name) {
    return LanguageIni == nullptr ? Name : LanguageIni->ReadString(Section, Name, Name);
}

String UntranslatedName(const char* Section, const String& Shown) {
    if (LanguageIni == nullptr) return Shown;
    TStringList names;
    // The first key whose value equals Shown, in the order ReadSection lists them, wins when two
    // names share a translation.
    LanguageIni->ReadSection(Section, &names);
    for (int i = 0; i < names.Count(); ++i)
        if (LanguageIni->ReadString(Section, names.Strings(i), "") == Shown) return names.Strings(i);
    return Shown;
}

int RegionCount(TCustomIniFile& Ini, int Default) {
    // An absent key returns Default without the clamp below.
    if (!Ini.ValueExists("RegionCount", "Region")) return Default;
    const int count = Ini.ReadInteger("RegionCount", "Region", Default);
    TStringList sections;
    Ini.ReadSections(&sections);
    int entries = 0;
    // Sections named RegionCount, in any case, are skipped, and the count stops once entries reach
    // count. A count of 50 over 12 entries gives 12; a negative count gives 0.
    for (int i = 0; i < sections.Count() && entries < count; ++i) {
        if (SameText(sections.Strings(i), "RegionCount")) continue;
        TStringList keys;
        Ini.ReadSection(sections.Strings(i), &keys);
        entries += keys.Count();
    }
    return std::clamp(count, 0, entries);
}

String GetMessageText(int N) {
    // The range check comes before MessageTexts is indexed.
    if (N < 0 || N >= MessageCount) return "";
    String builtIn = MessageTexts[N];
    if (LanguageIni == nullptr) return builtIn;
    // The unescaping applies to whatever ReadString returns, including the built-in fallback; with
    // no file loaded, the built-in text is returned unescaped.
    return Unescaped(LanguageIni->ReadString("Text", IntToStr(N), builtIn));
}

String MegabytesText(const String& Number) { return Number + " " + GetMessageText(kMsgMegabytes); }

bool LoadLanguageFile(const String& Name) {
    if (!IsLanguageFileName(Name)) return false;
    String path = ExePath + "Lang/" + Name;
    if (!IsReadableFile(path)) return false;
    // The new file is opened before the old one is deleted, so LanguageIni never points at a freed
    // file.
    auto next = std::make_unique<TIniFile>(path);
    delete LanguageIni;
    LanguageIni = next.release();
    UILanguage = Name;
    SetMsgDlgWords(MessageBoxWords(*LanguageIni));
    SetToolkitDialogLanguage(LanguageIni->ReadString("Dialogs", "Locale", ""));
    return true;
}

void ApplyMessageCaptions(const std::vector<TMessageCaption>& Captions) {
    for (const TMessageCaption& c : Captions)
        if (c.Control != nullptr) c.Control->SetCaption(GetMessageText(c.Message));
}

void FitCaption(TControl* Control, int Reserved) {
    if (Control == nullptr) return;
    TBitmap measure;
    TCanvas* canvas = measure.GetCanvas();
    // For example, a width of 100 with 6 reserved leaves 94 pixels. The font shrinks a point at a
    // time until the caption fits or reaches size 6, where it may still overflow.
    const int room = Control->GetWidth() - Reserved;
    canvas->SetFont(Control->GetFont());
    while (Control->GetFont()->GetSize() > 6 && canvas->TextWidth(Control->GetCaption()) > room) {
        Control->GetFont()->SetSize(Control->GetFont()->GetSize() - 1);
        // The canvas font is set again after each step so that the next measurement uses the new
        // size.
        canvas->SetFont(Control->GetFont());
    }
}

void ShowHintsAsCaptions(const std::vector<TControl*>& Buttons) {
    for (TControl* b : Buttons) {
        b->SetCaption(b->GetHint());
        b->GetFont()->SetColor(clWhite);
        // The size is reset to 8 first, so each call shrinks from 8 rather than from an earlier
        // fitted size.
        b->GetFont()->SetSize(8);
        FitCaption(b, 6);
    }
}

void ApplyLanguageToForm(TCustomForm* Form) {
    if (Form == nullptr || LanguageIni == nullptr) return;
    const String& section = Form->GetName();
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        // Components that are not controls are skipped. The class name chooses between caption
        // handling and hint handling; any other class is left untouched.
        auto* control = dynamic_cast<TControl*>(Form->Components(i));
        if (control == nullptr) continue;
        String className = control->ClassName();
        if (TakesCaption(className))
            ApplyCaption(LanguageIni, section, control, className);
        else if (className == "TsuiImageButton")
            ApplyHint(LanguageIni, section, control);
    }
}

void ApplyLanguageToForms(std::initializer_list<TCustomForm*> Forms) {
    for (TCustomForm* form : Forms) ApplyLanguageToForm(form);
}

// Passing nullptr sends group boxes back through plain SetCaption.
void SetGroupBoxCaptionSetter(TCaptionSetter Setter) { GroupBoxCaptionSetter = Setter; }

// The three getters differ only in the attribute's section and default.
String GetRegionCharacterSet(int Index) { return RegionAttribute(Index, CharacterSet); }
String GetRegionFontFileName(int Index) { return RegionAttribute(Index, FontFileName); }
String GetRegionLanguageCode(int Index) { return RegionAttribute(Index, LanguageCode); }

}  // namespace Language
