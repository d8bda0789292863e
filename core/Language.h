// The UI language: numbered messages, language files in Lang/, and the region tables
// (Language.ini shipped with the program, Subtitle.ini with the user's additions).
#pragma once

#include <initializer_list>
#include <vector>

#include "core/LanguageMessages.h"
#include "platform/vcl/Forms.h"

class TCustomIniFile;

namespace Language {

// The text of message N (0 to 157), from the loaded language file's "Text" section when there
// is one ("#1" a line feed, "#2" a blank), else the built-in English text. Any other number
// answers "".
String GetMessageText(int N);

// A size in megabytes as the user's language writes it: Number, a blank and the unit ("812.50
// MB", "812.50 Mo").
String MegabytesText(const String& Number);

// Makes Lang/<Name> the language file; false (and nothing changed) when that is not a file in
// the Lang folder, e.g. one deleted since the list of languages was made.
bool LoadLanguageFile(const String& Name);

// Re-reads the captions, fonts and hints of Form's components from the loaded language file
// (section = the form's name). Does nothing while no file is loaded.
void ApplyLanguageToForm(TCustomForm* Form);

// Controls whose words come from the message table rather than from their own keys (the words
// on picture buttons): each gets the text of its message as its caption.
struct TMessageCaption {
    TControl* Control;
    int Message;
};
void ApplyMessageCaptions(const std::vector<TMessageCaption>& Captions);

// Picture buttons named by their hints (which the language file gives): each shows its hint as
// its caption, in white on the button's dark face, made smaller where it would not fit.
void ShowHintsAsCaptions(const std::vector<TControl*>& Buttons);

// A caption wider than its control (less Reserved pixels for a box or glyph beside it) gets a
// smaller font, down to 6 points, so a longer translation stays inside its box.
void FitCaption(TControl* Control, int Reserved);

// What the main window runs after each successful load: every window in the order given
// (the main window first, then the others in creation order); windows not made yet (nullptr)
// are skipped.
void ApplyLanguageToForms(std::initializer_list<TCustomForm*> Forms);

// A group box keeps its caption in a field of its own, not in the window text. The skin
// library's group box is hooked in here once it exists; until then the window text is used.
using TCaptionSetter = void (*)(TControl* GroupBox, const String& Caption);
void SetGroupBoxCaptionSetter(TCaptionSetter Setter);

// A name the program shows from a table of its own (a shipped region's "French", a colour's
// "White") in the interface language: the loaded language file's Section translates it; a name
// it does not translate is shown as it is.
String TranslatedName(const char* Section, const String& Name);
// The name Shown translates back to under Section, or Shown itself when none does.
String UntranslatedName(const char* Section, const String& Shown);
// The sections those names are translated under.
inline constexpr const char* kRegionNames = "Regions";
inline constexpr const char* kColourNames = "Colours";

// The number of regions a region file lists: its "RegionCount"/"Region" value (Default when the
// key is absent), never below 0 nor above the number of entries its other sections hold, so a
// damaged count costs no more than the file's own length.
int RegionCount(TCustomIniFile& Ini, int Default);

// Attributes of region Index (Language.ini's regions first, then Subtitle.ini's), read from
// the files as they are now. Defaults: "ISO-8859-1", "ARIAL.TTF", "EN".
String GetRegionCharacterSet(int Index);
String GetRegionFontFileName(int Index);
String GetRegionLanguageCode(int Index);

}  // namespace Language
