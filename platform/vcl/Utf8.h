// The one reader of UTF-8 text: strict, as the standard defines it. Overlong forms, surrogates
// (U+D800-U+DFFF), code points past U+10FFFF and sequences cut short are no characters; the
// caller decides what a byte that starts none becomes. Plain functions on bytes, without Qt, so
// that every layer reads UTF-8 the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Utf8 {

// One character read at a place: its code point and its length in bytes. Length 0 when no
// well-formed character starts there.
struct TLetter {
    char32_t CodePoint = 0;
    std::size_t Length = 0;
};

// The length a lead byte announces (1 to 4); 0 for a byte no character starts with (a
// continuation byte, C0, C1, F5 to FF).
std::size_t LeadLength(unsigned char Lead);

// The character at Text[At], read strictly; Length 0 when none is well-formed there or At is
// past the end.
TLetter Read(std::string_view Text, std::size_t At);

// True when the whole of Text is well-formed UTF-8.
bool IsWellFormed(std::string_view Text);

// True for a code point UTF-8 may carry: neither a surrogate nor past U+10FFFF.
bool IsCharacter(char32_t CodePoint);

// The code point's UTF-8 bytes after Text; surrogates and values past U+10FFFF append nothing.
void Append(std::string& Text, char32_t CodePoint);

// The control characters: C0 (U+0000-U+001F, tab and line ends included), DEL (U+007F) and C1
// (U+0080-U+009F, U+0085 a line break to many tools).
bool IsControl(char32_t CodePoint);

}  // namespace Utf8
