// Where a UTF-8 text may be cut: a reason or a line handed on in a fixed room ends with whole
// letters, never with the first bytes of one.
#pragma once

#include <cstddef>
#include <string_view>

namespace childprocess {

// The bytes of the letter that Lead begins (1 for a byte that begins none).
inline std::size_t Utf8LetterLength(char Lead) {
    const auto byte = static_cast<unsigned char>(Lead);
    if ((byte & 0xE0) == 0xC0) return 2;
    if ((byte & 0xF0) == 0xE0) return 3;
    if ((byte & 0xF8) == 0xF0) return 4;
    return 1;
}

// The length of the longest start of Text that is at most Limit bytes and does not end inside
// a letter. Bytes that are no UTF-8 count as letters of their own, so such a text is cut at
// Limit.
inline std::size_t Utf8CutLength(std::string_view Text, std::size_t Limit) {
    if (Text.size() <= Limit) return Text.size();
    auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    std::size_t lead = Limit;
    while (lead > 0 && Limit - lead < 3 && continuation(Text[lead])) --lead;
    // A letter begun before Limit and running past it is left out whole.
    return !continuation(Text[lead]) && lead + Utf8LetterLength(Text[lead]) > Limit ? lead : Limit;
}

}  // namespace childprocess
