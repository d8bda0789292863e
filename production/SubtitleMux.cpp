/*
 * Decides how spumux draws a clip's subtitle text and writes its subtitle.xml. PlanSubtitleDrawing
 * picks one font for the characters spumux can draw, lists the characters that will show as a
 * mark, and picks that mark from the same font. DrawableText then applies that plan to the code
 * points, and CharacterNames formats the undrawable ones for the log. SubtitleXmlText builds the
 * XML from the chosen values, and WriteSubtitleXml writes it through WriteNewFile.
 */
#include "production/SubtitleMux.h"

#include "libs/fontfile/FontFile.h"
#include "production/NewFile.h"
#include "production/SubtitleEncoding.h"
#include "production/XmlText.h"

#include <cstdio>

namespace {

constexpr int kPal = 2;
const char* const kEnd = "\r\n";
constexpr char32_t kLastOfTheBasicPlane = 0xFFFF;

// Returns whether c was added; a character already present is left alone, which keeps each set
// free of duplicates.
bool AddOnce(std::u32string& Characters, char32_t c) {
    if (Characters.find(c) != std::u32string::npos) return false;
    Characters += c;
    return true;
}

// The characters of CodePoints that are in Set, once each, in text order.
std::u32string InOrder(const std::u32string& CodePoints, const std::u32string& Set) {
    std::u32string ordered;
    for (char32_t c : CodePoints)
        if (Set.find(c) != std::u32string::npos) AddOnce(ordered, c);
    return ordered;
}

// Tries the white square, then the replacement sign, asking the font about each one alone; "?" is
// returned without asking the font.
char32_t MarkOf(const String& FontFile) {
    for (char32_t mark : {U'\u25A1', U'\uFFFD'})
        if (fontfile::MissingGlyphs(FontFile, std::u32string(1, mark)).empty()) return mark;
    return U'?';
}

// Prints at least four upper-case hex digits: 0x41 gives "U+0041", and 0x1D11E gives "U+1D11E".
String Hex(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace

String SubtitleFontFile(const String& RegionFontFile) {
    return RegionFontFile.empty() || RegionFontFile == "0" ? String("ARIAL.TTF") : RegionFontFile;
}

String SubtitleFontFor(const String& RegionFontFile, const std::u32string& CodePoints) {
    const String region = SubtitleFontFile(RegionFontFile);
    const String resolved = fontfile::ResolveFontFile(region);
    // The region's font wins only when it was found and has a glyph for every code point, so an
    // empty list of code points always keeps it once found.
    if (!resolved.empty() && fontfile::MissingGlyphs(resolved, CodePoints).empty()) return resolved;
    const String covering = fontfile::FontWithGlyphs(CodePoints);
    if (!covering.empty()) return covering;
    // When no font covers the text, this returns the region font that was found, or the bare
    // region name when it was not found.
    return resolved.empty() ? region : resolved;
}

TSubtitleDrawing PlanSubtitleDrawing(const String& RegionFontFile, const std::u32string& CodePoints) {
    TSubtitleDrawing drawing;
    std::u32string drawable, beyond;
    // Characters above the Basic Multilingual Plane are collected once each and kept out of the
    // font choice, so they can never push it toward another font.
    for (char32_t c : CodePoints) {
        if (c > kLastOfTheBasicPlane) AddOnce(beyond, c);
        else drawable += c;
    }
    drawing.s_FontFile = SubtitleFontFor(RegionFontFile, drawable);
    // The over-plane characters plus those the chosen font lacks, put back into text order, with
    // duplicates removed by InOrder.
    drawing.Undrawable = InOrder(CodePoints, beyond + fontfile::MissingGlyphs(drawing.s_FontFile, drawable));
    drawing.Mark = MarkOf(drawing.s_FontFile);
    return drawing;
}

String DrawableText(const std::u32string& CodePoints, const TSubtitleDrawing& Drawing) {
    std::u32string text = CodePoints;
    for (char32_t& c : text)
        if (Drawing.Undrawable.find(c) != std::u32string::npos) c = Drawing.Mark;
    return Utf8Of(text);
}

String CharacterNames(const std::u32string& Characters) {
    String names;
    for (char32_t c : Characters) names += (names.empty() ? "" : ", ") + Utf8Of(std::u32string(1, c)) + " " + Hex(c);
    return names;
}

String SubtitleXmlText(const TSubtitleXmlValues& Values) {
    // Only the value 2 means PAL (25 fps, 576 lines); every other value gives NTSC's 29.97 fps and
    // 480 lines.
    const bool pal = Values.i_VideoStandard == kPal;
    const String rate = pal ? "\"25\"" : "\"29.97\"";
    const String height = pal ? "\"576\"" : "\"480\"";
    String text;
    text += String("<subpictures>") + kEnd;
    text += String("   <stream>") + kEnd;
    text += "      <textsub filename=\"" + XmlEscape(Values.s_SubtitlePath) + "\" characterset=\"" +
            XmlEscape(Values.s_CharacterSet) + "\"" + kEnd;
    text += "         fontsize=\"" + std::to_string(Values.i_FontSize) + "\" font=\"" + XmlEscape(Values.s_FontFile) +
            "\" horizontal-alignment=\"center\"" + kEnd;
    text += String("         vertical-alignment=\"bottom\" left-margin=\"60\" right-margin=\"60\"") + kEnd;
    text += String("         top-margin=\"20\" bottom-margin=\"30\"") + kEnd;
    text += "         subtitle-fps=" + rate + " movie-fps=" + rate + kEnd;
    text += "         movie-width=\"720\" movie-height=" + height + kEnd;
    text += String("      />") + kEnd;
    text += String("   </stream>") + kEnd;
    text += String("</subpictures>") + kEnd;
    return text;
}

bool WriteTextFile(const String& Path, const String& Text) { return WriteNewFile(Path, Text); }

bool WriteSubtitleXml(const String& Path, const TSubtitleXmlValues& Values) {
    return WriteTextFile(Path, SubtitleXmlText(Values));
}
