// Where a second of a file joined end to end lies. Recordings joined with cat have a clock that
// starts again (or leaps) at each join, so one time stamp names a place in more than one piece:
// a second on the file's mended time line (the one an encode reads on) is found as a piece, a
// time on that piece's own clock, and a byte in it to read from.
//
// Pure arithmetic on the pieces the length search found.
#pragma once

#include <cstddef>
#include <vector>

namespace corvane {

// Where one piece of a joined file starts.
struct FilePiece {
    long long byte = 0;    // the file's byte its first picture packet starts at
    double lineSec = 0;    // its first picture's place on the mended line, from the file's start
    double ownSec = 0;     // its first picture's own time stamp, in seconds
};

// Where to read for a second on the mended line.
struct PiecePlace {
    std::size_t piece = 0;
    double ownSec = 0;          // the second on the piece's own clock
    long long seekByte = 0;     // where to start reading: backSec before the second, within the piece
    long long endByte = -1;     // where the piece ends (the next one's first byte); -1: the file's end
    bool atPieceStart = false;  // seekByte is the piece's first byte: there is no reading earlier
};

// The place of lineSec in pieces (in file order, the first at the file's start), reading from
// backSec before it; each piece's bytes are taken to run evenly over its time. lineEndSec: where
// the line ends; fileBytes: the file's size. No pieces: the file's start.
PiecePlace PlaceOnPieces(const std::vector<FilePiece>& pieces, double lineSec, double backSec, double lineEndSec,
                         long long fileBytes);

}  // namespace corvane
