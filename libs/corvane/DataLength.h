// How long a file plays by its data, found by reading it at a few places, whatever its size.
//
// The length is where the picture's and the sound's data end on their mended time line (time
// stamps that start again at a join, or leap ahead, are joined up as an encode joins them). Files
// whose packets carry their times are read at their head, at samples through the file and at
// their tail; where two samples' clocks don't go on as the bytes between them do, the stretch
// between them is halved until the jump is found, and the few bytes around it are read; where
// each piece starts is kept, so a second on the mended line can be found again. A file
// with an index (MP4) is read at the last of its indexed data the file really holds. Files whose
// data carries no times (AVI, raw streams) keep the length their header states, or one estimated.
//
// Owned by the calling thread.
#pragma once

#include <string>
#include <vector>

#include "libs/corvane/JoinedPieces.h"

namespace corvane {

// The most an information call reads of a file, and the most a preview picture reads.
constexpr long long kInformationBytes = 16LL << 20;
constexpr long long kPictureBytes = 16LL << 20;
// What finding a length reads at the least, whatever its budget: the file's opening, its head,
// its tail and a sample.
constexpr long long kLeastLengthBytes = 4LL << 20;

struct DataLength {
    enum class Basis {
        Data,        // where the data ends
        Stated,      // the header's figure: the data carries no times
        Estimated,   // from the part read (a file that can't be read at its end, or too many joins)
        Unknown,     // nothing to go on
    };
    double seconds = 0;     // from the file's start
    Basis basis = Basis::Unknown;
    int joins = 0;          // clock jumps joined up
    // Where each piece starts, the first at the file's start, when jumps were found and placed
    // (recordings joined end to end); empty otherwise.
    std::vector<FilePiece> pieces;
    bool indexBeyondData = false;   // the file's index lists data the file does not hold (cut short)
    long long bytesRead = 0;
};

// The length of the file's data, reading at most budgetBytes of it. statedSec: the header's
// figure (0 or NaN: none).
DataLength FindDataLength(const std::string& path, double statedSec, long long budgetBytes);

// For the log, when the length is not simply the data's and the header's alike: the two figures
// when they differ, a header's figure taken because the data has no times, a file cut short.
// "" when there is nothing to tell.
std::string DataLengthNote(const std::string& path, const DataLength& length, double statedSec);

// For an encode's log: a file whose data carries no times (AVI, raw streams) plays as long as its
// header says, or an estimate; "" for any other file.
std::string NoTimesNote(const std::string& path);

// A file that can't be opened because it was cut short before its index (an MP4 whose index
// comes last): the reason to give instead of "unsupported"; "" for any other file.
std::string IncompleteFileReason(const std::string& path);

}  // namespace corvane
