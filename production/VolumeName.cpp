/*
 * Turns a typed volume name into a folder name of ISO 9660 d-characters. The text is trimmed of
 * ASCII blanks, read one UTF-8 character at a time, and each character is mapped through PlainOf.
 * The pieces are joined, and DVD_DISC is used when nothing is left.
 */
#include "production/VolumeName.h"

#include "platform/vcl/Utf8.h"

namespace {

const char* const kDefaultVolumeName = "DVD_DISC";

// Covers ASCII whitespace only, so a no-break space survives trimming and later becomes "_".
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

String Trimmed(const String& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsSpace(text[first])) ++first;
    while (last > first && IsSpace(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// The Latin letters with accents (Latin-1 and Latin Extended-A) and their plain letters.
struct TPlainLetters {
    char32_t First, Last;
    const char* Plain;
};
// Ranges are searched from the start, and the first one holding the code point gives its letters.
// Some map to two letters, so one character can add two to the name.
constexpr TPlainLetters kPlainLetters[] = {
    {0xC0, 0xC5, "A"},   {0xC6, 0xC6, "AE"},  {0xC7, 0xC7, "C"},   {0xC8, 0xCB, "E"},   {0xCC, 0xCF, "I"},
    {0xD0, 0xD0, "D"},   {0xD1, 0xD1, "N"},   {0xD2, 0xD6, "O"},   {0xD8, 0xD8, "O"},   {0xD9, 0xDC, "U"},
    {0xDD, 0xDD, "Y"},   {0xDE, 0xDE, "TH"},  {0xDF, 0xDF, "SS"},  {0xE0, 0xE5, "A"},   {0xE6, 0xE6, "AE"},
    {0xE7, 0xE7, "C"},   {0xE8, 0xEB, "E"},   {0xEC, 0xEF, "I"},   {0xF0, 0xF0, "D"},   {0xF1, 0xF1, "N"},
    {0xF2, 0xF6, "O"},   {0xF8, 0xF8, "O"},   {0xF9, 0xFC, "U"},   {0xFD, 0xFD, "Y"},   {0xFE, 0xFE, "TH"},
    {0xFF, 0xFF, "Y"},   {0x100, 0x105, "A"}, {0x106, 0x10D, "C"}, {0x10E, 0x111, "D"}, {0x112, 0x11B, "E"},
    {0x11C, 0x123, "G"}, {0x124, 0x127, "H"}, {0x128, 0x131, "I"}, {0x132, 0x133, "IJ"}, {0x134, 0x135, "J"},
    {0x136, 0x138, "K"}, {0x139, 0x142, "L"}, {0x143, 0x14B, "N"}, {0x14C, 0x151, "O"}, {0x152, 0x153, "OE"},
    {0x154, 0x159, "R"}, {0x15A, 0x161, "S"}, {0x162, 0x167, "T"}, {0x168, 0x173, "U"}, {0x174, 0x175, "W"},
    {0x176, 0x178, "Y"}, {0x179, 0x17E, "Z"}, {0x17F, 0x17F, "S"},
};

constexpr char32_t kNoBreakSpace = 0xA0;
// What a character of the typed name becomes in the folder name: ISO 9660's d-characters
// (A-Z, 0-9, "_"); a blank becomes "_", a Latin letter its plain letter; anything else, "".
String PlainOf(char32_t c) {
    if (c >= 'a' && c <= 'z') return String(1, static_cast<char>(c - 'a' + 'A'));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') return String(1, static_cast<char>(c));
    if (c == ' ' || c == kNoBreakSpace) return "_";
    for (const TPlainLetters& letters : kPlainLetters)
        if (c >= letters.First && c <= letters.Last) return letters.Plain;
    // Punctuation, path separators and letters of other scripts all become nothing, so "a-b c"
    // gives "AB_C".
    return "";
}

}  // namespace

String SanitizeVolumeName(const String& Typed) {
    const String trimmed = Trimmed(Typed);
    String name;
    for (std::size_t at = 0; at < trimmed.size();) {
        // A byte that starts no well-formed character is skipped alone.
        const Utf8::TLetter letter = Utf8::Read(trimmed, at);
        if (letter.Length != 0) name += PlainOf(letter.CodePoint);
        at += letter.Length != 0 ? letter.Length : 1;
    }
    // A name made only of dropped characters, or of blanks alone, falls back to the default.
    return name.empty() ? String(kDefaultVolumeName) : name;
}
