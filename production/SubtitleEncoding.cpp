/*
 * Works out how a subtitle file's bytes are encoded and turns them into UTF-8 text and code
 * points. DetectSubtitleEncoding picks an encoding from a leading mark or from the bytes
 * themselves. SubtitleTextOf strips that mark and converts UTF-16 and UTF-32 to UTF-8,
 * SubtitleCharacterSet names the set the resulting text is in, and CodePointsOf hands text and set
 * to iconv; Utf8Of goes back from code points to text.
 */
#include "production/SubtitleEncoding.h"

#include <cerrno>
#include <iconv.h>
#include <vector>

#include "platform/vcl/Utf8.h"

namespace {

bool StartsWith(std::string_view Bytes, std::string_view Mark) { return Bytes.substr(0, Mark.size()) == Mark; }

// Fails on a high surrogate without a low one after it and on a lone low surrogate; Text is
// cleared first, so after a failure it holds only what was decoded so far.
bool Utf16ToUtf8(std::string_view Bytes, bool BigEndian, String& Text) {
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(Bytes[i]);
        const auto b = static_cast<unsigned char>(Bytes[i + 1]);
        return static_cast<char32_t>(BigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    Text.clear();
    Text.reserve(Bytes.size());
    std::size_t i = 0;
    for (; i + 1 < Bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 3 >= Bytes.size()) return false;
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            // High 0xD83D with low 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the
            // extra step of 2 skips the low unit.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        Utf8::Append(Text, c);
    }
    // A trailing odd byte leaves i one short: with 5 bytes the loop stops at i = 4, so the result
    // is false.
    return i == Bytes.size();
}

bool Utf32ToUtf8(std::string_view Bytes, bool BigEndian, String& Text) {
    if (Bytes.size() % 4 != 0) return false;
    Text.clear();
    Text.reserve(Bytes.size() / 2);
    for (std::size_t i = 0; i < Bytes.size(); i += 4) {
        char32_t c = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const auto b = static_cast<char32_t>(static_cast<unsigned char>(Bytes[i + k]));
            // Little-endian puts byte k at bits 8k, so bytes 41 00 00 00 give 0x41; any value
            // IsCharacter refuses fails the whole text.
            c |= b << (BigEndian ? 8 * (3 - k) : 8 * k);
        }
        if (!Utf8::IsCharacter(c)) return false;
        Utf8::Append(Text, c);
    }
    return true;
}

bool IsAscii(std::string_view Bytes) {
    for (char c : Bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

const std::string_view kUtf8Mark = "\xEF\xBB\xBF";
const std::string_view kLittleMark = "\xFF\xFE";
const std::string_view kBigMark = "\xFE\xFF";
// Given with explicit lengths because the zero bytes would otherwise end the literals.
const std::string_view kLittle32Mark{"\xFF\xFE\0\0", 4};
const std::string_view kBig32Mark{"\0\0\xFE\xFF", 4};

}  // namespace

TSubtitleEncoding DetectSubtitleEncoding(std::string_view Bytes) {
    // A mark on bytes that are no UTF-8 (an editor's "UTF-8" that is really its code page, a
    // damaged file) says less than the bytes: they are read as the region's text.
    if (StartsWith(Bytes, kUtf8Mark))
        return Utf8::IsWellFormed(Bytes.substr(kUtf8Mark.size())) ? TSubtitleEncoding::Utf8
                                                                   : TSubtitleEncoding::RegionCharset;
    // The UTF-32 little-endian mark begins with the UTF-16 one, so it is looked for first.
    if (StartsWith(Bytes, kLittle32Mark)) return TSubtitleEncoding::Utf32LE;
    if (StartsWith(Bytes, kBig32Mark)) return TSubtitleEncoding::Utf32BE;
    if (StartsWith(Bytes, kLittleMark)) return TSubtitleEncoding::Utf16LE;
    if (StartsWith(Bytes, kBigMark)) return TSubtitleEncoding::Utf16BE;
    // Without a mark, only well-formed bytes holding at least one byte above 0x7F count as UTF-8;
    // pure ASCII and empty input are read in the region's set.
    return Utf8::IsWellFormed(Bytes) && !IsAscii(Bytes) ? TSubtitleEncoding::Utf8 : TSubtitleEncoding::RegionCharset;
}

bool SubtitleTextOf(const String& Bytes, TSubtitleEncoding Encoding, String& Text) {
    const std::string_view bytes = Bytes;
    switch (Encoding) {
        case TSubtitleEncoding::Utf8:
            Text = String(StartsWith(bytes, kUtf8Mark) ? bytes.substr(kUtf8Mark.size()) : bytes);
            return true;
        case TSubtitleEncoding::Utf16LE: return Utf16ToUtf8(bytes.substr(kLittleMark.size()), false, Text);
        case TSubtitleEncoding::Utf16BE: return Utf16ToUtf8(bytes.substr(kBigMark.size()), true, Text);
        case TSubtitleEncoding::Utf32LE: return Utf32ToUtf8(bytes.substr(kLittle32Mark.size()), false, Text);
        case TSubtitleEncoding::Utf32BE: return Utf32ToUtf8(bytes.substr(kBig32Mark.size()), true, Text);
        // A UTF-8 mark the bytes belie is no text of the region's.
        case TSubtitleEncoding::RegionCharset:
            Text = String(StartsWith(bytes, kUtf8Mark) ? bytes.substr(kUtf8Mark.size()) : bytes);
            return true;
    }
    return false;
}

String SubtitleCharacterSet(TSubtitleEncoding Encoding, const String& RegionCharset) {
    // UTF-16 and UTF-32 text was already converted to UTF-8, so only region text keeps the
    // region's set.
    return Encoding == TSubtitleEncoding::RegionCharset ? RegionCharset : String("UTF-8");
}

bool CodePointsOf(const String& Text, const String& Charset, std::u32string& CodePoints) {
    CodePoints.clear();
    // UTF-32LE output gives four bytes per code point, lowest first, which the loop below
    // reassembles.
    iconv_t converter = iconv_open("UTF-32LE", Charset.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    std::vector<char> input(Text.begin(), Text.end());
    char* in = input.data();
    std::size_t inLeft = input.size();
    std::vector<char> output(4096);
    bool ok = true;
    // E2BIG only means the 4096-byte buffer filled: its code points are kept and iconv resumes
    // where it stopped; any other error ends the loop with false, keeping the code points made so
    // far.
    while (inLeft > 0 && ok) {
        char* out = output.data();
        std::size_t outLeft = output.size();
        const std::size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        const bool full = done == static_cast<std::size_t>(-1) && errno == E2BIG;
        ok = done != static_cast<std::size_t>(-1) || full;
        for (const char* p = output.data(); p + 3 < out; p += 4) {
            const auto b = [&](int i) { return static_cast<char32_t>(static_cast<unsigned char>(p[i])); };
            CodePoints.push_back(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
        }
    }
    iconv_close(converter);
    return ok;
}

String Utf8Of(const std::u32string& CodePoints) {
    String text;
    // One byte per code point is a lower bound; ASCII-only text needs no more.
    text.reserve(CodePoints.size());
    for (char32_t c : CodePoints) Utf8::Append(text, c);
    return text;
}
