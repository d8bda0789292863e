/*
 * Computes the menu designer's preview geometry: the clamps that keep buttons and the back button
 * inside the safe frame, the hit zones and resizing of a dragged button, the automatic grid layout
 * with its fallbacks, the scroll offsets of the tile strip and background list, and the automatic
 * chapter times. Every function is pure, takes sizes as arguments and shares only constants.
 * LayOutGrid drives the layout: PlaceOnGrid, then RowTops, then PlaceFittedGrid, each later step
 * tried only when LayoutFits rejects the result before it. FreeBackPlace is both the back button's
 * placement and the last test LayoutFits makes.
 */
#include "core/MenuLayout.h"

#include <algorithm>

#include "core/Pubfunction.h"

namespace MenuLayout {

using Pubfunction::ClampRange;

int PreviewHeight(TMenuAspect Aspect) {
    return Aspect == TMenuAspect::Standard4x3 ? PreviewHeight4x3 : PreviewHeight16x9;
}

int PreviewTop(TMenuAspect Aspect) { return PreviewCentreY - PreviewHeight(Aspect) / 2; }

int ClampIntoSafeFrame(int Position, int Size, int Side, int SafeDistance) {
    // Keeps the whole box, not just its corner, at least SafeDistance from both ends of Side.
    return ClampRange(Position, SafeDistance, Side - Size - SafeDistance);
}

TPoint ClampPlacement(int Left, int Top, int Width, int Height, int PreviewHeight, int SafeDistance) {
    return {ClampIntoSafeFrame(Left, Width, PreviewWidth, SafeDistance),
            ClampIntoSafeFrame(Top, Height, PreviewHeight, SafeDistance)};
}

TRect SafeFrameRect(int BoxWidth, int BoxHeight, int SafeDistance) {
    // A safe distance below 1 means no frame to draw, so an empty rect is returned.
    if (SafeDistance < 1) return {};
    return {SafeDistance, SafeDistance, BoxWidth - SafeDistance, BoxHeight - SafeDistance};
}

namespace {

// 0 near edge, 1 body, 2 far edge.
int Band(int At, int Size) {
    // Bands are 8 pixels wide; for Size 100, At 5 is band 0, 50 is band 1 and 93 is band 2, since
    // 93 > 100 - 8.
    if (At < 8) return 0;
    return At <= Size - 8 ? 1 : 2;
}

}  // namespace

int HitTestButton(int Width, int Height, int X, int Y) {
    static const int zones[3][3] = {
        // y: top band, body, bottom band
        {ZoneTopLeft, ZoneLeft, ZoneBottomLeft},       // x: left band
        {ZoneTop, ZoneMove, ZoneBottom},               // x: body
        {ZoneTopRight, ZoneRight, ZoneBottomRight},    // x: right band
    };
    // The first index is the x band and the second the y band, matching the table's rows and
    // columns.
    return zones[Band(X, Width)][Band(Y, Height)];
}

TCursor ZoneCursor(int Zone) {
    switch (Zone) {
    case ZoneMove: return crHandPoint;
    case ZoneLeft:
    case ZoneRight: return crSizeWE;
    case ZoneTop:
    case ZoneBottom: return crSizeNS;
    case ZoneTopLeft:
    case ZoneBottomRight: return crSizeNWSE;
    case ZoneBottomLeft:
    case ZoneTopRight: return crSizeNESW;
    default: return crDefault;
    }
}

TBounds DragButton(int Zone, const TBounds& Start, const TBounds& Current, int dx, int dy, int PreviewHeight,
                   int SafeDistance) {
    // Zones numbered outside the range from ZoneMove to ZoneBottomRight leave the box as it is.
    if (Zone < ZoneMove || Zone > ZoneBottomRight) return Current;
    const bool left = Zone == ZoneLeft || Zone == ZoneTopLeft || Zone == ZoneBottomLeft;
    const bool right = Zone == ZoneRight || Zone == ZoneTopRight || Zone == ZoneBottomRight;
    const bool top = Zone == ZoneTop || Zone == ZoneTopLeft || Zone == ZoneTopRight;
    const bool bottom = Zone == ZoneBottom || Zone == ZoneBottomLeft || Zone == ZoneBottomRight;

    TBounds result = Current;
    // Sizes start from Start, not Current, so each mouse step applies the whole offset since the
    // drag began instead of piling up step by step.
    result.Width = Start.Width;
    result.Height = Start.Height;
    if (left) result.Width = ClampRange(Start.Width - dx, MinButtonWidth, MaxButtonWidth);
    if (right) result.Width = ClampRange(Start.Width + dx, MinButtonWidth, MaxButtonWidth);
    if (top) result.Height = ClampRange(Start.Height - dy, MinButtonHeight, MaxButtonHeight);
    if (bottom) result.Height = ClampRange(Start.Height + dy, MinButtonHeight, MaxButtonHeight);

    // Which Left and Top the zone aims at before the safe-frame clamp for the new size.
    int wantedLeft = Current.Left;
    int wantedTop = Current.Top;
    if (Zone == ZoneMove) {
        wantedLeft = Start.Left + dx;
        wantedTop = Start.Top + dy;
    }
    // A left-edge drag moves Left by exactly what the width gained, keeping the right edge fixed:
    // Start Left 100, Width 80, dx -20 gives Width 100 and Left 80, right edge still 180. At the
    // width limit, Left stops moving too.
    if (left) wantedLeft = Start.Left - (result.Width - Start.Width);
    if (top) wantedTop = Start.Top - (result.Height - Start.Height);
    const bool moveX = Zone == ZoneMove || left || right;
    const bool moveY = Zone == ZoneMove || top || bottom;
    // Right- and bottom-only drags still re-clamp Left or Top, so a box grown past the frame's far
    // side is pushed back inside.
    if (moveX) result.Left = ClampIntoSafeFrame(wantedLeft, result.Width, PreviewWidth, SafeDistance);
    if (moveY) result.Top = ClampIntoSafeFrame(wantedTop, result.Height, PreviewHeight, SafeDistance);
    return result;
}

namespace {

constexpr int kGridLefts[4] = {20, 140, 260, 380};
constexpr int kGridTops[3] = {15, 105, 195};
constexpr int kGridColumns = 4;
constexpr int kBackGap = 2;  // between drawn-together rows, and above the back button's band

// The grid's row tops with the rows drawn together, each no lower than its usual place, so that
// the last row ends a gap above a band of BandHeight at the safe frame's bottom; the usual tops
// when the rows would then touch.
std::vector<int> RowTops(int Rows, int RowHeight, int BandHeight, int PreviewHeight, int SafeDistance) {
    std::vector<int> tops(kGridTops, kGridTops + 3);
    if (Rows < 2 || BandHeight <= 0) return tops;
    // For example PreviewHeight 288, SafeDistance 10, BandHeight 40, 3 rows of 60: lowestEnd 236,
    // step 83, tops 10, 93 and 176, so the last row ends at 236.
    const int lowestEnd = PreviewHeight - SafeDistance - BandHeight - kBackGap;
    const int step = (lowestEnd - SafeDistance - RowHeight) / (Rows - 1);
    if (step < RowHeight + kBackGap) return tops;
    // All three tops are set even for two rows; the third is simply unused.
    for (int r = 0; r < 3; ++r) tops[static_cast<size_t>(r)] = std::min(kGridTops[r], SafeDistance + r * step);
    return tops;
}

void PlaceOnGrid(std::vector<TBounds>& Boxes, const std::vector<int>& Tops, int PreviewHeight, int SafeDistance) {
    for (size_t i = 0; i < Boxes.size(); ++i) {
        // Boxes past the twelfth all share the last slot.
        const int k = ClampRange(static_cast<int>(i), 0, 11);
        const TPoint p = ClampPlacement(kGridLefts[k % kGridColumns], Tops[static_cast<size_t>(k / kGridColumns)],
                                        Boxes[i].Width, Boxes[i].Height, PreviewHeight, SafeDistance);
        Boxes[i].Left = p.x;
        Boxes[i].Top = p.y;
    }
}

bool CoversNone(const TBounds& Back, const std::vector<TBounds>& Buttons) {
    return std::none_of(Buttons.begin(), Buttons.end(), [&](const TBounds& b) { return Overlaps(Back, b); });
}

// The back button's usual place: the bottom-left corner of the safe frame.
TPoint BackCorner(int BackWidth, int BackHeight, int PreviewHeight, int SafeDistance) {
    return ClampPlacement(0, 1000, BackWidth, BackHeight, PreviewHeight, SafeDistance);
}

// Between buttons of the fitted grid, and between it and the back button.
constexpr int kFitGap = 6;

// The largest scale (at most 1) at which Count objects of Size with gaps between them fit Room.
double FitScale(int Count, int Size, int Room) {
    if (Count < 1 || Size < 1) return 1.0;
    // Room is first reduced by the gaps: 4 objects of 100 in 380 give (380 - 18) / 400, about
    // 0.905.
    return std::min(1.0, static_cast<double>(Room - (Count - 1) * kFitGap) / (static_cast<double>(Count) * Size));
}

// Count places from Low spread evenly so that the last object of Size ends at High.
int SpreadPlace(int Index, int Count, int Size, int Low, int High) {
    if (Count < 2) return Low;
    // With Low 10, High 300, Size 60 and Count 3 the places are 10, 125 and 240, so the last ends
    // at 300.
    return Low + Index * std::max(High - Low - Size, 0) / (Count - 1);
}

struct TFittedGrid {
    double Scale = 1.0;
    bool BackBelow = true;  // the back button's band below the rows, else a column right of them
};

// The grid that fills the safe frame with its buttons made smaller by one scale: with a band for
// the back button below the rows, or a column for it right of them, whichever keeps the buttons
// no smaller than the designer lets a person make them; the larger buttons when neither does.
TFittedGrid ChooseFittedGrid(int Columns, int Rows, int Width, int Height, int BackWidth, int BackHeight,
                             int PreviewHeight, int SafeDistance) {
    const int roomX = PreviewWidth - 2 * SafeDistance;
    const int roomY = PreviewHeight - 2 * SafeDistance;
    const double below = std::min(FitScale(Columns, Width, roomX), FitScale(Rows, Height, roomY - BackHeight - kFitGap));
    const double beside = std::min(FitScale(Columns, Width, roomX - BackWidth - kFitGap), FitScale(Rows, Height, roomY));
    const bool belowKeepsSize =
        below >= 1.0 || (static_cast<int>(Width * below) >= MinButtonWidth && static_cast<int>(Height * below) >= MinButtonHeight);
    // The band below wins whenever its buttons stay at least the minimum size, even if the column
    // beside would scale less.
    if (belowKeepsSize || below >= beside) return {below, true};
    return {beside, false};
}

void PlaceFittedGrid(std::vector<TBounds>& Boxes, int BackWidth, int BackHeight, int PreviewHeight, int SafeDistance) {
    const int count = std::min(static_cast<int>(Boxes.size()), 12);
    const int columns = std::min(count, kGridColumns);
    const int rows = (count + kGridColumns - 1) / kGridColumns;
    int width = 0, height = 0;
    for (const TBounds& b : Boxes) {
        width = std::max(width, b.Width);
        height = std::max(height, b.Height);
    }
    const TFittedGrid grid =
        ChooseFittedGrid(columns, rows, width, height, BackWidth, BackHeight, PreviewHeight, SafeDistance);
    const int d = SafeDistance;
    // Cells are sized from the largest box, so every box fits its cell after scaling.
    const int cellWidth = static_cast<int>(width * grid.Scale);
    const int cellHeight = static_cast<int>(height * grid.Scale);
    // The area the boxes spread over leaves out the back button's column or band, plus its gap.
    const int right = PreviewWidth - d - (grid.BackBelow ? 0 : BackWidth + kFitGap);
    const int bottom = PreviewHeight - d - (grid.BackBelow ? BackHeight + kFitGap : 0);
    for (size_t i = 0; i < Boxes.size(); ++i) {
        const int k = ClampRange(static_cast<int>(i), 0, 11);
        TBounds& b = Boxes[i];
        // A box already smaller than the cell is made no smaller.
        const double scale = std::min({1.0, static_cast<double>(cellWidth) / std::max(b.Width, 1),
                                       static_cast<double>(cellHeight) / std::max(b.Height, 1)});
        b.Width = std::max(static_cast<int>(b.Width * scale), 1);
        b.Height = std::max(static_cast<int>(b.Height * scale), 1);
        b.Left = SpreadPlace(k % kGridColumns, columns, cellWidth, d, right);
        b.Top = SpreadPlace(k / kGridColumns, rows, cellHeight, d, bottom);
    }
}

}  // namespace

bool LayoutFits(const std::vector<TBounds>& Boxes, int BackWidth, int BackHeight, int PreviewHeight, int SafeDistance) {
    const int d = SafeDistance;
    for (size_t i = 0; i < Boxes.size(); ++i) {
        const TBounds& b = Boxes[i];
        // Boxes must lie wholly inside the safe frame and no two may overlap; the back button must
        // then still find a free place.
        if (b.Left < d || b.Top < d || b.Left + b.Width > PreviewWidth - d || b.Top + b.Height > PreviewHeight - d)
            return false;
        for (size_t j = 0; j < i; ++j)
            if (Overlaps(b, Boxes[j])) return false;
    }
    return FreeBackPlace(BackCorner(BackWidth, BackHeight, PreviewHeight, d), BackWidth, BackHeight, Boxes,
                         PreviewHeight, d)
        .has_value();
}

TPoint GridPosition(int K, int Width, int Height, int PreviewHeight, int SafeDistance) {
    int k = ClampRange(K, 0, 11);
    return ClampPlacement(kGridLefts[k % kGridColumns], kGridTops[k / kGridColumns], Width, Height, PreviewHeight,
                          SafeDistance);
}

bool Overlaps(const TBounds& A, const TBounds& B) {
    // Edges that only touch do not overlap: a box at Left 0, Width 10 and one at Left 10 give 10 <
    // 10, false.
    return A.Left < B.Left + B.Width && B.Left < A.Left + A.Width && A.Top < B.Top + B.Height &&
           B.Top < A.Top + A.Height;
}

void LayOutGrid(std::vector<TBounds>& Boxes, int BackWidth, int BackHeight, int PreviewHeight, int SafeDistance) {
    if (Boxes.empty()) return;
    PlaceOnGrid(Boxes, std::vector<int>(kGridTops, kGridTops + 3), PreviewHeight, SafeDistance);
    if (LayoutFits(Boxes, BackWidth, BackHeight, PreviewHeight, SafeDistance)) return;
    const int rows = (std::min(static_cast<int>(Boxes.size()), 12) + kGridColumns - 1) / kGridColumns;
    int rowHeight = 0;
    for (const TBounds& b : Boxes) rowHeight = std::max(rowHeight, b.Height);
    PlaceOnGrid(Boxes, RowTops(rows, rowHeight, BackHeight, PreviewHeight, SafeDistance), PreviewHeight, SafeDistance);
    if (LayoutFits(Boxes, BackWidth, BackHeight, PreviewHeight, SafeDistance)) return;
    // The fitted grid is the last resort and is not checked again.
    PlaceFittedGrid(Boxes, BackWidth, BackHeight, PreviewHeight, SafeDistance);
}

std::optional<TPoint> FreeBackPlace(TPoint Wanted, int BackWidth, int BackHeight, const std::vector<TBounds>& Buttons,
                                    int PreviewHeight, int SafeDistance) {
    const int d = SafeDistance;
    // Clamping the full preview width yields the largest Left the back button may take; likewise
    // highY for Top.
    const int lowX = d, highX = ClampIntoSafeFrame(PreviewWidth, BackWidth, PreviewWidth, d);
    const int lowY = d, highY = ClampIntoSafeFrame(PreviewHeight, BackHeight, PreviewHeight, d);
    const auto free = [&](int x, int y) { return CoversNone(TBounds{x, y, BackWidth, BackHeight}, Buttons); };
    const TPoint wanted = ClampPlacement(Wanted.x, Wanted.y, BackWidth, BackHeight, PreviewHeight, d);
    // The wanted place comes first, then the safe frame's corners: bottom-left, bottom-right,
    // top-right, top-left.
    const TPoint candidates[] = {wanted, {lowX, highY}, {highX, highY}, {highX, lowY}, {lowX, lowY}};
    for (const TPoint& p : candidates)
        if (free(p.x, p.y)) return p;
    // Failing those, every position is tried pixel by pixel from the lowest row up, left to right
    // in each row.
    for (int y = highY; y >= lowY; --y)
        for (int x = lowX; x <= highX; ++x)
            if (free(x, y)) return TPoint{x, y};
    return std::nullopt;
}

int ClampStripThumb(int Left) { return ClampRange(Left, 0, StripThumbTravel); }

int StripLeft(int ThumbLeft, int Count) {
    if (Count <= StripVisibleTiles) return 0;
    // The integer division snaps the strip to whole tiles: with 6 tiles hidden and the thumb at
    // half its travel it shifts exactly 3 tile steps left, and the last tile shows only at full
    // travel.
    return -TileStep * (ClampStripThumb(ThumbLeft) * (Count - StripVisibleTiles) / StripThumbTravel);
}

int BackgroundEntryTop(int Index) { return Index * BackgroundStep + 12; }

int ClampBackgroundThumb(int Top) { return ClampRange(Top, 0, BackgroundThumbTravel); }

int BackgroundListTop(int ThumbTop, int Count) {
    if (Count <= BackgroundVisible) return 0;
    // Scrolls in whole entries the same way as StripLeft.
    return -BackgroundStep * (ClampBackgroundThumb(ThumbTop) * (Count - BackgroundVisible) / BackgroundThumbTravel);
}

int ShiftBackY(int BackY, TMenuAspect From, TMenuAspect To, int BackHeight, int SafeDistance) {
    int y = BackY;
    // Switching to 4:3 moves the back button down by AspectShift, switching away moves it up; then
    // it is clamped into the new preview height.
    if (From != To) y += To == TMenuAspect::Standard4x3 ? AspectShift : -AspectShift;
    return ClampIntoSafeFrame(y, BackHeight, PreviewHeight(To), SafeDistance);
}

int ClampBackX(int BackX, int BackWidth, int SafeDistance) {
    return ClampIntoSafeFrame(BackX, BackWidth, PreviewWidth, SafeDistance);
}

int ChapterCount(int Wish, int TrimStart, int TrimEnd) {
    // The difference is taken in 64 bits so far-apart trims cannot wrap.
    const Int64 span = Int64{TrimEnd} - TrimStart;
    if (span < 5) return 1;
    // A wish below 1 falls back to two chapters; spans under 5 get a single chapter whatever was
    // wished.
    return Wish < 1 ? 2 : Wish;
}

std::vector<int> AutomaticChapterTimes(int TrimStart, int TrimEnd, int Count) {
    std::vector<int> times;
    if (Count < 1) return times;
    // 64 bits: a long span times the count must not wrap.
    const Int64 span = Int64{TrimEnd} - TrimStart;
    // Trim 0 to 100 with Count 4 gives 0, 25, 50 and 75: the first chapter sits at TrimStart and
    // TrimEnd is never reached.
    for (int i = 0; i < Count; ++i) times.push_back(static_cast<int>(TrimStart + span * i / Count));
    return times;
}

// A trim start of 0 or less starts the grab run at second 1.
int GrabRunStart(int TrimStart) { return std::max(TrimStart, 1); }

}  // namespace MenuLayout
