/*
 * Finds which piece holds a second on the mended line, the time on that piece's clock and a byte
 * to read from, taking each piece's bytes as spread evenly over its time.
 */
#include "libs/corvane/JoinedPieces.h"

#include <algorithm>
#include <cmath>

namespace corvane {

PiecePlace PlaceOnPieces(const std::vector<FilePiece>& pieces, double lineSec, double backSec, double lineEndSec,
                         long long fileBytes) {
    PiecePlace place;
    if (pieces.empty()) {
        place.atPieceStart = true;
        return place;
    }
    // A second that is not a number counts as the line's start.
    if (!std::isfinite(lineSec)) lineSec = 0;
    // The last piece that starts at or before the second; before the first, the first.
    std::size_t index = 0;
    while (index + 1 < pieces.size() && pieces[index + 1].lineSec <= lineSec) ++index;
    const FilePiece& piece = pieces[index];
    const bool last = index + 1 == pieces.size();
    const double endSec = last ? lineEndSec : pieces[index + 1].lineSec;
    const long long endByte = last ? fileBytes : pieces[index + 1].byte;
    const double intoSec = std::max(0.0, lineSec - piece.lineSec);
    place.piece = index;
    place.ownSec = piece.ownSec + intoSec;
    place.endByte = last ? -1 : endByte;
    const double spanSec = endSec - piece.lineSec;
    const long long spanBytes = endByte - piece.byte;
    // How far into the piece reading begins; an unbounded backSec gives 0, the piece's start.
    // Example: a piece at 10 s and byte 1000, the next at 20 s and byte 3000, lineSec 15 and
    // backSec 1 give 4 s of 10, so byte 1800.
    const double fromSec = intoSec - (std::isfinite(backSec) ? std::max(0.0, backSec) : intoSec);
    if (!(spanSec > 0) || spanBytes <= 0 || !(fromSec > 0)) {
        place.seekByte = piece.byte;
        place.atPieceStart = true;
        return place;
    }
    const double share = std::min(1.0, fromSec / spanSec);
    place.seekByte = piece.byte + std::llround(share * static_cast<double>(spanBytes));
    place.atPieceStart = place.seekByte <= piece.byte;
    return place;
}

}  // namespace corvane
