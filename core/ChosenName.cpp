#include "core/ChosenName.h"

#include <cstdio>

namespace ChosenName {
namespace {

// The length of the well-formed UTF-8 sequence at Text[At], 0 when none starts there
// (overlong forms, surrogates and code points past U+10FFFF are not well-formed).
std::size_t SequenceLength(const std::string& Text, std::size_t At) {
    const auto byte = [&Text](std::size_t i) { return static_cast<unsigned char>(Text[i]); };
    const unsigned char lead = byte(At);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;   // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (At + length > Text.size()) return 0;
    if (byte(At + 1) < low || byte(At + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(At + i) < 0x80 || byte(At + i) > 0xBF) return 0;
    return length;
}

bool IsRefusedControl(unsigned char Byte) {
    return (Byte < 0x20 && Byte != '\t' && Byte != '\n' && Byte != '\r') || Byte == 0x7F;
}

// Walks Name: each well-formed letter to Letter, each refused byte to Refused.
template <typename OnLetter, typename OnRefused>
void Walk(const std::string& Name, OnLetter&& Letter, OnRefused&& Refused) {
    for (std::size_t i = 0; i < Name.size();) {
        const std::size_t length = SequenceLength(Name, i);
        if (length == 0 || (length == 1 && IsRefusedControl(static_cast<unsigned char>(Name[i])))) {
            Refused(static_cast<unsigned char>(Name[i]));
            ++i;
            continue;
        }
        Letter(Name.substr(i, length));
        i += length;
    }
}

}  // namespace

bool IsUsable(const std::string& Name) {
    bool usable = true;
    Walk(Name, [](const std::string&) {}, [&usable](unsigned char) { usable = false; });
    return usable;
}

std::string Readable(const std::string& Name) {
    std::string shown;
    Walk(Name, [&shown](const std::string& letter) { shown += letter; },
         [&shown](unsigned char byte) {
             char hex[5];
             std::snprintf(hex, sizeof hex, "\\x%02X", byte);
             shown += hex;
         });
    return shown;
}

std::vector<std::string> Unusable(const std::vector<std::string>& Names) {
    std::vector<std::string> refused;
    for (const std::string& name : Names)
        if (!IsUsable(name)) refused.push_back(name);
    return refused;
}

}  // namespace ChosenName
