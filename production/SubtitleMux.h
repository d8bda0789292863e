// subtitle.xml: the spumux description of one clip's text subtitles.
#pragma once

#include "platform/vcl/System.h"

#include <string>

struct TSubtitleXmlValues {
    String s_SubtitlePath;   // the subtitle.srt copy (or the clip's own file)
    String s_CharacterSet;   // "UTF-8" for a Unicode file, else the region's character set
    int i_FontSize = 0;      // the clip's subtitle font size
    String s_FontFile;       // the font file, as SubtitleFontFor gives it
    int i_VideoStandard = 2; // 2 PAL, anything else NTSC
};

// The region's font file, or "ARIAL.TTF" when the region names none ("" or "0").
String SubtitleFontFile(const String& RegionFontFile);

// The absolute font file spumux draws the text's code points with: the region's font (a bare
// name found among the system's fonts) when it has every glyph the text needs, else the
// system's font closest to sans-serif that has them all; the region's font when none has.
String SubtitleFontFor(const String& RegionFontFile, const std::u32string& CodePoints);

// What spumux is given to draw. It draws with one font, and only characters of the Basic
// Multilingual Plane: a longer one comes out as its bytes, and a font that has its glyph can
// crash it. Such characters, and those the chosen font has no glyph for, show as a mark.
struct TSubtitleDrawing {
    String s_FontFile;            // SubtitleFontFor the characters spumux can draw
    std::u32string Undrawable;    // each character that shows as the mark, once, in text order
    char32_t Mark = U'?';         // the first of a white square, the replacement sign, "?" the font has
};
TSubtitleDrawing PlanSubtitleDrawing(const String& RegionFontFile, const std::u32string& CodePoints);

// The code points, each undrawable one replaced by the drawing's mark, as UTF-8.
String DrawableText(const std::u32string& CodePoints, const TSubtitleDrawing& Drawing);

// The characters for the log, each with its code: "\xF0\x9D\x84\x9E U+1D11E, \xE2\x98\x83 U+2603".
String CharacterNames(const std::u32string& Characters);

// The eleven lines, each ended by CR LF, with the values XML-escaped.
String SubtitleXmlText(const TSubtitleXmlValues& Values);

// Writes the text to Path; false (and no file) when it could not be written completely.
bool WriteSubtitleXml(const String& Path, const TSubtitleXmlValues& Values);

// Writes Text to Path as it is; false (and no file) when it could not be written completely.
bool WriteTextFile(const String& Path, const String& Text);
