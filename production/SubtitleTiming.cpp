/*
 * Reads an SRT subtitle file, moves its times to fit a trimmed clip, and writes the result as a
 * new SRT file. WriteShiftedSubtitles drives the whole path: it reads the bytes, detects their
 * encoding and decodes them, then ParseSrt makes entries, ShiftSubtitles moves them onto the
 * clip's time line, TidySubtitles merges them into a non-overlapping list, and SrtText turns them
 * back into text for WriteTextFile. Times stay in milliseconds throughout, and each step returns a
 * new list instead of changing its input.
 */
#include "production/SubtitleTiming.h"

#include "core/Pubfunction.h"
#include "production/SubtitleMux.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

const String kByteOrderMark = "\xEF\xBB\xBF";
// Lines an entry keeps when overlapping ones join it.
constexpr std::size_t kMostLines = 6;

// Splits on line feeds and drops one trailing carriage return per line, so "a\r\nb" gives "a" and
// "b". A text ending in a line feed yields a final empty line, and an empty text yields one empty
// line.
std::vector<String> SplitLines(const String& text) {
    std::vector<String> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == String::npos) end = text.size();
        String line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool IsBlank(const String& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipSpaces(const String& text, std::size_t& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
}

// Digits at `at` as a number; false without any digit (or with more than Most).
bool ReadNumber(const String& text, std::size_t& at, long long& value, std::size_t Most, std::size_t& count) {
    value = 0;
    count = 0;
    // Most bounds the digits read, so "123" with Most 2 reads 12 and leaves `at` on the 3; count
    // tells the caller how many digits were taken.
    while (at < text.size() && IsDigit(text[at]) && count < Most) {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++count;
    }
    return count > 0;
}

// "H:MM:SS,mmm" (or with "." or without the milliseconds) at `at`.
bool ReadTime(const String& text, std::size_t& at, long long& ms) {
    long long hours, minutes, seconds, fraction = 0;
    std::size_t count = 0;
    SkipSpaces(text, at);
    // Hours take up to six digits and have no upper bound; minutes and seconds take at most two
    // digits each and must be 59 or less.
    if (!ReadNumber(text, at, hours, 6, count) || at >= text.size() || text[at++] != ':') return false;
    if (!ReadNumber(text, at, minutes, 2, count) || minutes > 59 || at >= text.size() || text[at++] != ':') return false;
    if (!ReadNumber(text, at, seconds, 2, count) || seconds > 59) return false;
    if (at < text.size() && (text[at] == ',' || text[at] == '.')) {
        ++at;
        // Fewer than three digits are scaled up: ",5" reads 5 with count 1 and becomes 500 ms, and
        // ",05" becomes 50 ms.
        if (!ReadNumber(text, at, fraction, 3, count)) return false;
        while (count++ < 3) fraction *= 10;
        while (at < text.size() && IsDigit(text[at])) ++at;   // finer than a millisecond
    }
    // For "1:02:03,004": (1*60+2)*60+3 = 3723 s, times 1000 plus 4, gives 3723004 ms.
    ms = ((hours * 60 + minutes) * 60 + seconds) * 1000 + fraction;
    return true;
}

bool ReadTimeLine(const String& line, long long& startMs, long long& endMs) {
    std::size_t arrow = line.find("-->");
    if (arrow == String::npos) return false;
    std::size_t at = 0;
    if (!ReadTime(line, at, startMs)) return false;
    SkipSpaces(line, at);
    // Only blanks may stand between the start time and the arrow; anything after the end time is
    // ignored.
    if (at != arrow) return false;
    at = arrow + 3;
    return ReadTime(line, at, endMs);
}

// One block of lines between blank lines: an optional number, the time line, the text.
bool ReadBlock(const std::vector<String>& block, TSubtitleEntry& entry) {
    // The time line must be the first or second line, so the number line is optional; a block
    // whose first two lines hold no time line is dropped.
    for (std::size_t i = 0; i < block.size() && i < 2; ++i) {
        if (!ReadTimeLine(block[i], entry.i_StartMs, entry.i_EndMs)) continue;
        // An entry that ends at or before its start rejects the whole block; the second line is
        // not tried.
        if (entry.i_EndMs <= entry.i_StartMs) return false;
        entry.Lines.assign(block.begin() + static_cast<std::ptrdiff_t>(i) + 1, block.end());
        return true;
    }
    return false;
}

// Only a regular file: a pipe would hold the run waiting for a writer.
bool ReadFile(const String& path, String& text) {
    if (!Pubfunction::IsRegularFile(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

std::vector<TSubtitleEntry> ParseSrt(const String& Text) {
    // The mark is stripped here too, so text passed straight to ParseSrt parses the same with or
    // without it.
    String text = Text.rfind(kByteOrderMark, 0) == 0 ? Text.substr(kByteOrderMark.size()) : Text;
    std::vector<TSubtitleEntry> entries;
    std::vector<String> block;
    auto finish = [&] {
        TSubtitleEntry entry;
        if (!block.empty() && ReadBlock(block, entry)) entries.push_back(entry);
        block.clear();
    };
    for (const String& line : SplitLines(text)) {
        if (IsBlank(line))
            finish();
        else
            block.push_back(line);
    }
    finish();
    return entries;
}

std::vector<TSubtitleEntry> ShiftSubtitles(const std::vector<TSubtitleEntry>& Entries, int TrimStartSec,
                                           long long LengthMs) {
    const long long shiftMs = static_cast<long long>(TrimStartSec) * 1000;
    std::vector<TSubtitleEntry> shifted;
    for (TSubtitleEntry entry : Entries) {
        entry.i_StartMs -= shiftMs;
        entry.i_EndMs -= shiftMs;
        // With TrimStartSec 10, an entry at 8000–12000 becomes -2000–2000 and is clipped to
        // 0–2000. An entry ending at or before the cut, or starting at or after LengthMs, is
        // dropped.
        if (entry.i_EndMs <= 0 || entry.i_StartMs >= LengthMs) continue;
        entry.i_StartMs = std::max(entry.i_StartMs, 0LL);
        entry.i_EndMs = std::min(entry.i_EndMs, LengthMs);
        shifted.push_back(entry);
    }
    return shifted;
}

namespace {

void JoinLines(TSubtitleEntry& Into, const TSubtitleEntry& From) {
    for (const String& line : From.Lines) {
        if (Into.Lines.size() >= kMostLines) return;
        if (std::find(Into.Lines.begin(), Into.Lines.end(), line) == Into.Lines.end()) Into.Lines.push_back(line);
    }
}

}  // namespace

std::vector<TSubtitleEntry> TidySubtitles(std::vector<TSubtitleEntry> Entries, long long FrameMs) {
    // A stable sort by start keeps equal starts in file order. Each kept entry then starts no
    // earlier than the last one ends, so comparing with the last kept entry alone catches every
    // overlap.
    std::stable_sort(Entries.begin(), Entries.end(),
                     [](const TSubtitleEntry& a, const TSubtitleEntry& b) { return a.i_StartMs < b.i_StartMs; });
    std::vector<TSubtitleEntry> tidy;
    for (TSubtitleEntry& entry : Entries) {
        // Entries shorter than one frame are dropped before merging, so they never stretch another
        // entry.
        if (entry.i_EndMs - entry.i_StartMs < FrameMs) continue;
        // Overlapping entries merge: 1000–3000 and 2000–4000 become one entry at 1000–4000 with
        // the second's new lines added, up to kMostLines. Entries that only touch stay apart.
        if (!tidy.empty() && entry.i_StartMs < tidy.back().i_EndMs) {
            tidy.back().i_EndMs = std::max(tidy.back().i_EndMs, entry.i_EndMs);
            JoinLines(tidy.back(), entry);
            continue;
        }
        tidy.push_back(std::move(entry));
    }
    return tidy;
}

String SrtTime(long long Ms) {
    // Negative times print as zero. 3723004 gives "01:02:03,004", and hours beyond 99 simply take
    // more digits.
    if (Ms < 0) Ms = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld,%03lld", Ms / 3600000, Ms / 60000 % 60, Ms / 1000 % 60,
                  Ms % 1000);
    return text;
}

String SrtText(const std::vector<TSubtitleEntry>& Entries) {
    String text;
    int number = 1;
    for (const TSubtitleEntry& entry : Entries) {
        text += std::to_string(number++) + "\r\n";
        text += SrtTime(entry.i_StartMs) + " --> " + SrtTime(entry.i_EndMs) + "\r\n";
        for (const String& line : entry.Lines) text += line + "\r\n";
        text += "\r\n";
    }
    return text;
}

TSubtitleCopy WriteShiftedSubtitles(const String& Source, const String& Target, int TrimStartSec, long long LengthMs,
                                    long long FrameMs) {
    TSubtitleCopy copy;
    String bytes;
    // Each early return leaves copy's Result as constructed; only a list emptied by shifting and
    // tidying is marked NoneLeft.
    if (!ReadFile(Source, bytes)) return copy;
    copy.Encoding = DetectSubtitleEncoding(bytes);
    String text;
    if (!SubtitleTextOf(bytes, copy.Encoding, text)) return copy;
    // The raw bytes are not needed once decoded; clearing them and asking to shrink lets a large
    // file's memory go before parsing.
    bytes.clear();
    bytes.shrink_to_fit();
    std::vector<TSubtitleEntry> entries = ParseSrt(text);
    if (entries.empty()) return copy;
    std::vector<TSubtitleEntry> shifted = TidySubtitles(ShiftSubtitles(entries, TrimStartSec, LengthMs), FrameMs);
    if (shifted.empty()) {
        copy.Result = TSubtitleShift::NoneLeft;
        return copy;
    }
    // Text is kept in copy even when the write fails; Result becomes Shifted only after
    // WriteTextFile succeeds.
    copy.Text = SrtText(shifted);
    if (WriteTextFile(Target, copy.Text)) copy.Result = TSubtitleShift::Shifted;
    return copy;
}
