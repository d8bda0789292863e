/*
 * Strict UTF-8 decoding and encoding on plain bytes. Read decodes one character at a byte offset:
 * LeadLength picks its length from the lead byte, each continuation byte adds six bits, and the
 * result is rejected (Length 0) when it is overlong, a surrogate or past U+10FFFF. IsWellFormed
 * steps through the text with Read and fails at the first zero length. Append does the reverse,
 * writing one to four bytes per code point.
 */
#include "platform/vcl/Utf8.h"

namespace Utf8 {
namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t CodePoint) { return CodePoint >= 0xD800 && CodePoint <= 0xDFFF; }

bool IsContinuation(unsigned char Byte) { return (Byte & 0xC0) == 0x80; }

// The smallest code point each length may carry: a smaller one is an overlong form.
char32_t ShortestFor(std::size_t Length) {
    switch (Length) {
    case 2: return 0x80;
    case 3: return 0x800;
    case 4: return 0x10000;
    default: return 0;
    }
}

}  // namespace

std::size_t LeadLength(unsigned char Lead) {
    if (Lead < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong two-byte forms of ASCII.
    if (Lead >= 0xC2 && Lead <= 0xDF) return 2;
    if (Lead >= 0xE0 && Lead <= 0xEF) return 3;
    // F4 is the last lead byte: F5 and above would start values past U+10FFFF.
    if (Lead >= 0xF0 && Lead <= 0xF4) return 4;
    return 0;
}

TLetter Read(std::string_view Text, std::size_t At) {
    if (At >= Text.size()) return {};
    const auto byte = [&Text](std::size_t i) { return static_cast<unsigned char>(Text[i]); };
    const std::size_t length = LeadLength(byte(At));
    if (length == 0 || length > Text.size() - At) return {};
    // 0x7F >> length keeps the lead byte's payload bits, for example C3 A9: 0xC3 & 0x1F = 3, then
    // 3 << 6 | 0x29 = U+00E9.
    char32_t c = length == 1 ? byte(At) : byte(At) & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(byte(At + i))) return {};
        c = c << 6 | (byte(At + i) & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800, so this three-byte form is rejected as overlong.
    if (c < ShortestFor(length) || !IsCharacter(c)) return {};
    return {c, length};
}

bool IsCharacter(char32_t CodePoint) { return !IsSurrogate(CodePoint) && CodePoint <= kLastCodePoint; }

bool IsWellFormed(std::string_view Text) {
    for (std::size_t at = 0; at < Text.size();) {
        const TLetter letter = Read(Text, at);
        if (letter.Length == 0) return false;
        at += letter.Length;
    }
    return true;
}

void Append(std::string& Text, char32_t CodePoint) {
    const char32_t c = CodePoint;
    if (!IsCharacter(c)) return;
    if (c < 0x80) {
        Text += static_cast<char>(c);
    } else if (c < 0x800) {
        Text += static_cast<char>(0xC0 | (c >> 6));
        Text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        Text += static_cast<char>(0xE0 | (c >> 12));
        Text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        Text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        Text += static_cast<char>(0xF0 | (c >> 18));
        Text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        Text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        Text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsControl(char32_t CodePoint) { return CodePoint < 0x20 || (CodePoint >= 0x7F && CodePoint <= 0x9F); }

}  // namespace Utf8
