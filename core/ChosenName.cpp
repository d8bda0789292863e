/*
 * Checks and shows chosen names through one shared walk, so that what IsUsable refuses is exactly
 * what Readable escapes. Walk decodes each UTF-8 letter with Utf8::Read and passes it on whole, or
 * passes its bytes on as refused when it is malformed or a control character; Unusable filters a
 * list with IsUsable.
 */
#include "core/ChosenName.h"

#include <cstdio>

#include "platform/vcl/Utf8.h"

namespace ChosenName {
namespace {

// Walks Name: each well-formed letter to Letter; each byte that starts none, and each byte of a
// control character, to Refused.
template <typename OnLetter, typename OnRefused>
void Walk(const std::string& Name, OnLetter&& Letter, OnRefused&& Refused) {
    for (std::size_t i = 0; i < Name.size();) {
        const Utf8::TLetter letter = Utf8::Read(Name, i);
        // A zero length means no well-formed letter starts at i. Only that one byte is refused,
        // and the walk goes on at the next byte, so one stray byte does not swallow the letters
        // after it.
        if (letter.Length == 0) {
            Refused(static_cast<unsigned char>(Name[i]));
            ++i;
            continue;
        }
        if (Utf8::IsControl(letter.CodePoint)) {
            for (std::size_t k = 0; k < letter.Length; ++k) Refused(static_cast<unsigned char>(Name[i + k]));
        } else {
            Letter(Name.substr(i, letter.Length));
        }
        i += letter.Length;
    }
}

}  // namespace

bool IsUsable(const std::string& Name) {
    bool usable = true;
    // An empty name has no bytes to refuse, so it counts as usable.
    Walk(Name, [](const std::string&) {}, [&usable](unsigned char) { usable = false; });
    return usable;
}

std::string Readable(const std::string& Name) {
    std::string shown;
    Walk(Name, [&shown](const std::string& letter) { shown += letter; },
         [&shown](unsigned char byte) {
             char hex[5];
             // A tab byte becomes the four characters \x09; the five-byte buffer holds those four
             // and the terminator.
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
