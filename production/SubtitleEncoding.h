// How a subtitle file's bytes are read: as Unicode when the file says so or its bytes can only
// be UTF-8 text, else in the region's character set (also when a UTF-8 mark stands before bytes
// that are no UTF-8).
#pragma once

#include "platform/vcl/System.h"

#include <string>
#include <string_view>

enum class TSubtitleEncoding {
    Utf8,            // valid UTF-8 behind a UTF-8 mark, or valid UTF-8 holding non-ASCII text
    Utf16LE,         // FF FE mark
    Utf16BE,         // FE FF mark
    Utf32LE,         // FF FE 00 00 mark
    Utf32BE,         // 00 00 FE FF mark
    RegionCharset,   // anything else: the region's character set, as the file was always read
};

// Decided once per file, from its first bytes and its validity as UTF-8.
TSubtitleEncoding DetectSubtitleEncoding(std::string_view Bytes);

// The text without its mark, UTF-16 and UTF-32 turned into UTF-8; region text is returned as it
// is (without a UTF-8 mark it had). False when UTF-16 text breaks off inside a character pair, or UTF-32 text inside a
// character or holds a value that is no character.
bool SubtitleTextOf(const String& Bytes, TSubtitleEncoding Encoding, String& Text);

// The character set spumux is told: "UTF-8" for the Unicode encodings, else RegionCharset.
String SubtitleCharacterSet(TSubtitleEncoding Encoding, const String& RegionCharset);

// The code points of Text read in Charset (through iconv); false when it can't be read so.
bool CodePointsOf(const String& Text, const String& Charset, std::u32string& CodePoints);

// The code points as UTF-8.
String Utf8Of(const std::u32string& CodePoints);
