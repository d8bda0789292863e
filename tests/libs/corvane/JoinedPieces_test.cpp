// The place of a second in a file joined end to end: the piece that holds it on the mended line,
// the time on that piece's own clock, and the byte to read from.
#include "libs/corvane/JoinedPieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using corvane::FilePiece;
using corvane::PiecePlace;
using corvane::PlaceOnPieces;

constexpr double kAll = std::numeric_limits<double>::infinity();

// Three 20-second pieces of 1,000,000 bytes each: the clock starts at 1.4 s in the first two and
// leaps to 201.4 s in the third; the line ends at 60 s.
const std::vector<FilePiece> kPieces{{0, 0.0, 1.4}, {1000000, 20.0, 1.4}, {2000000, 40.0, 201.4}};
constexpr double kLineEnd = 60.0;
constexpr long long kFileBytes = 3000000;

TEST(JoinedPiecesTest, ASecondIsFoundInThePieceThatHoldsItOnItsOwnClock) {
    const struct {
        double lineSec;
        double backSec;
        std::size_t piece;
        double ownSec;
        long long seekByte;
        long long endByte;
        bool atPieceStart;
    } cases[] = {
        {0.0, 0.0, 0, 1.4, 0, 1000000, true},             // the file's start
        {10.0, 0.0, 0, 11.4, 500000, 1000000, false},     // half way through the first piece
        {10.0, 4.0, 0, 11.4, 300000, 1000000, false},     // four seconds earlier
        {10.0, kAll, 0, 11.4, 0, 1000000, true},          // from the piece's start
        {19.9, 0.0, 0, 21.3, 995000, 1000000, false},     // just before the first join
        {20.0, 0.0, 1, 1.4, 1000000, 2000000, true},      // the second piece's first picture
        {25.0, 1.0, 1, 6.4, 1200000, 2000000, false},     // the same own time as 5 s in the first
        {25.0, 15.0, 1, 6.4, 1000000, 2000000, true},     // going back stops at the piece's start
        {45.0, 0.0, 2, 206.4, 2250000, -1, false},        // the piece whose clock leapt
        {60.0, 0.0, 2, 221.4, 3000000, -1, false},        // the line's end
        {-3.0, 0.0, 0, 1.4, 0, 1000000, true},            // before the start: the start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("second " + std::to_string(c.lineSec) + " back " + std::to_string(c.backSec));
        const PiecePlace place = PlaceOnPieces(kPieces, c.lineSec, c.backSec, kLineEnd, kFileBytes);
        EXPECT_EQ(place.piece, c.piece);
        EXPECT_NEAR(place.ownSec, c.ownSec, 1e-9);
        EXPECT_EQ(place.seekByte, c.seekByte);
        EXPECT_EQ(place.endByte, c.endByte);
        EXPECT_EQ(place.atPieceStart, c.atPieceStart);
    }
}

TEST(JoinedPiecesTest, DegeneratePiecesAndFiguresReadFromAPieceStart) {
    // No pieces: the file's start.
    const PiecePlace none = PlaceOnPieces({}, 12.0, 0.0, 30.0, 1000);
    EXPECT_EQ(none.seekByte, 0);
    EXPECT_TRUE(none.atPieceStart);
    // A piece with no time or no bytes, and a second that is no number.
    const std::vector<FilePiece> flat{{0, 0.0, 0.0}, {500, 0.0, 7.0}, {500, 10.0, 3.0}};
    const PiecePlace empty = PlaceOnPieces(flat, 5.0, 0.0, 20.0, 1000);
    EXPECT_EQ(empty.piece, 1u);
    EXPECT_EQ(empty.seekByte, 500);
    EXPECT_TRUE(empty.atPieceStart);
    const PiecePlace nan = PlaceOnPieces(kPieces, std::nan(""), 0.0, kLineEnd, kFileBytes);
    EXPECT_EQ(nan.piece, 0u);
    EXPECT_EQ(nan.seekByte, 0);
}

}  // namespace
