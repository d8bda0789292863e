/*
 * Draws shapes and text with Qt into transparent ARGB images and turns each image into a
 * one-byte-per-pixel coverage mask, where 1 means the pixel's alpha is at least 128; it also
 * measures text the same way, so callers get GDI-style geometry from the toolkit. Shape masks go
 * through MaskShape, which shifts the painter by the origin minus the area's corner and paints
 * without antialiasing. Text first goes through LayoutFor, which turns DT_ format bits into Qt
 * alignment and text flags and elides lines. BlockLines then splits the block into the lines that
 * are drawn. Measuring and masking both use a line height of the font height plus AccentRoom, so
 * measured bounds and painted pixels agree.
 */
#include "platform/vcl/QtCanvasText.h"

#include <algorithm>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

#include "platform/vcl/QtGraphics.h"

namespace {

// Sized to the area and cleared to transparent, so Coverage sees only what the painter puts down
// afterwards.
QImage BlankImage(const TRect& area) {
    QImage img(area.Width(), area.Height(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Row-major mask with index y * width + x; the size is computed in size_t, so a large area cannot
// overflow int. The threshold splits antialiased edges: alpha 127 gives 0 and alpha 128 gives 1.
std::vector<Byte> Coverage(const QImage& img) {
    std::vector<Byte> bits(static_cast<size_t>(img.width()) * static_cast<size_t>(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            bits[static_cast<size_t>(y) * img.width() + x] = qAlpha(row[x]) >= 128 ? 1 : 0;
    }
    return bits;
}

// Every style without its own case, solid included, falls back to a solid line.
Qt::PenStyle QtPenStyle(TPenStyle s) {
    switch (s) {
        case psDash: return Qt::DashLine;
        case psDot: return Qt::DotLine;
        case psDashDot: return Qt::DashDotLine;
        case psDashDotDot: return Qt::DashDotDotLine;
        case psClear: return Qt::NoPen;
        default: return Qt::SolidLine;
    }
}

// Only the alpha channel is read back by Coverage, so any opaque colour would serve as the mark.
const QColor Covered(255, 255, 255);

// Angle of (x, y) seen from the centre, counter-clockwise from 3 o'clock, in degrees.
double RayAngle(double cx, double cy, int x, int y) {
    // y is negated because screen y grows downwards. Example: centre (0,0) and point (0,-10),
    // which is above the centre, give atan2(10, 0), which is 90 degrees.
    return std::atan2(-(y - cy), x - cx) * 180.0 / M_PI;
}

// Qt's integer-rect drawing reaches one pixel past width and height, so the box is shrunk by one
// to keep the shape inside Left..Right-1 and Top..Bottom-1. For arcs, chords and pies, Extra holds
// two points whose rays from the box centre give the start and end angles.
void PaintShape(QPainter& p, const TMaskShapeGeometry& s) {
    const TRect& box = s.Box;
    QRect qbox(box.Left, box.Top, box.Width() - 1, box.Height() - 1);
    QPolygon poly;
    for (int i = 0; i < s.Count; ++i) poly << QPoint(s.Points[i].x, s.Points[i].y);
    int start16 = 0;
    int span16 = 360 * 16;
    if (s.Kind == TMaskShape::Arc || s.Kind == TMaskShape::Chord || s.Kind == TMaskShape::Pie) {
        double cx = (box.Left + box.Right) / 2.0;
        double cy = (box.Top + box.Bottom) / 2.0;
        double a1 = RayAngle(cx, cy, s.Extra[0], s.Extra[1]);
        double a2 = RayAngle(cx, cy, s.Extra[2], s.Extra[3]);
        // The span runs counter-clockwise from a1 to a2, and the +720 keeps fmod's argument
        // positive. Example: a1 350 and a2 10 give fmod(380, 360), which is 20 degrees. Identical
        // rays give 0, which is taken as a full turn.
        double span = std::fmod(a2 - a1 + 720.0, 360.0);
        if (span == 0) span = 360;
        // Qt takes arc angles in sixteenths of a degree, so 90 degrees becomes 1440.
        start16 = static_cast<int>(std::lround(a1 * 16));
        span16 = static_cast<int>(std::lround(span * 16));
    }
    switch (s.Kind) {
        case TMaskShape::Ellipse: p.drawEllipse(qbox); break;
        // Extra[0] and Extra[1] are the corner ellipse's width and height; halving them gives the
        // radii Qt expects.
        case TMaskShape::RoundRect: p.drawRoundedRect(qbox, s.Extra[0] / 2.0, s.Extra[1] / 2.0, Qt::AbsoluteSize); break;
        case TMaskShape::Arc: p.drawArc(qbox, start16, span16); break;
        case TMaskShape::Chord: p.drawChord(qbox, start16, span16); break;
        case TMaskShape::Pie: p.drawPie(qbox, start16, span16); break;
        // The even-odd rule leaves self-overlapping parts of the polygon unfilled.
        case TMaskShape::Polygon: p.drawPolygon(poly, Qt::OddEvenFill); break;
        case TMaskShape::Polyline: p.drawPolyline(poly); break;
    }
}

// A shape coordinate x lands on pixel column x + Origin.x - Area.Left. Example: Origin.x 10 and
// Area.Left 5 put shape x 0 at column 5. Antialiasing is off, so every pixel is either fully
// covered or empty before thresholding.
std::vector<Byte> MaskShape(const TMaskShapeGeometry& Shape, const TRect& Area, TPoint Origin, const QPen& Pen,
                            const QBrush& Brush) {
    QImage img = BlankImage(Area);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(Origin.x - Area.Left, Origin.y - Area.Top);
    p.setPen(Pen);
    p.setBrush(Brush);
    PaintShape(p, Shape);
    // The painter must finish before the image is read, or Coverage could miss strokes still
    // pending.
    p.end();
    return Coverage(img);
}

// The String's bytes are read as UTF-8; its size is narrowed to int for the Qt call.
QString ToQ(const String& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// Drops the '&' prefixes ("&&" stays one '&').
QString StripPrefixes(const QString& s) {
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') out += '&';
            ++i;
            if (i < s.size() && s[i] != '&') out += s[i];
            continue;
        }
        out += s[i];
    }
    return out;
}

// The text after line-ending normalisation and eliding, with the Qt alignment and text flags it is
// measured and drawn with.
struct TextLayout {
    QString text;
    int flags = 0;
};

// width is the target width used for eliding; negative values are clamped to 0. Horizontal
// alignment prefers DT_CENTER over DT_RIGHT, and left is the default.
TextLayout LayoutFor(const String& Text, UINT Format, const QFontMetrics& fm, int width) {
    TextLayout l;
    l.text = ToQ(Text);
    bool single = (Format & DT_SINGLELINE) != 0;
    if (!single) {
        // "\r\n" is replaced before lone '\r'; the other order would turn each CRLF into two line
        // breaks. Single-line text keeps its carriage returns.
        l.text.replace("\r\n", "\n");
        l.text.replace('\r', '\n');
    }
    int flags = 0;
    if (Format & DT_CENTER) flags |= Qt::AlignHCenter;
    else if (Format & DT_RIGHT) flags |= Qt::AlignRight;
    else flags |= Qt::AlignLeft;
    // As GDI, vertical placement applies to single lines only.
    if (single && (Format & DT_VCENTER)) flags |= Qt::AlignVCenter;
    else if (single && (Format & DT_BOTTOM)) flags |= Qt::AlignBottom;
    else flags |= Qt::AlignTop;
    // DT_WORDBREAK has effect only on multi-line text.
    if (single) flags |= Qt::TextSingleLine;
    else if (Format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    if (Format & DT_EXPANDTABS) flags |= Qt::TextExpandTabs;
    bool prefixes = (Format & DT_NOPREFIX) == 0;
    // Eliding is skipped when the text wraps, since wrapped lines are not cut to the width.
    bool ellipsis = (Format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0 &&
                    !(flags & Qt::TextWordWrap);
    if (ellipsis) {
        // Prefix marks are removed before eliding, so elidedText measures only the glyphs that
        // show. Prefix handling is then switched off, so a remaining '&' is drawn literally
        // instead of becoming a mnemonic.
        if (prefixes) l.text = StripPrefixes(l.text);
        prefixes = false;
        // DT_PATH_ELLIPSIS cuts in the middle; the word and end ellipsis modes both cut at the
        // right. Each line is elided on its own.
        Qt::TextElideMode mode = (Format & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight;
        QStringList lines = l.text.split('\n');
        for (QString& line : lines) line = fm.elidedText(line, mode, std::max(0, width));
        l.text = lines.join('\n');
    }
    // With DT_NOPREFIX, or after eliding, neither mnemonic flag is set, and Qt then draws '&' as
    // an ordinary character.
    if (prefixes) flags |= (Format & DT_HIDEPREFIX) ? Qt::TextHideMnemonic : Qt::TextShowMnemonic;
    l.flags = flags;
    return l;
}

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// GDI's fonts hold the accents of capitals inside their ascent (the internal leading); the
// stand-in fonts let them rise a pixel or two above it, where a label's own top edge cut them
// off ("Änderung" read "Anderung"). Every line box gets that much more room above.
int AccentRoom(const QFontMetrics& fm) {
    static const QString capitals = QString::fromUtf8("\xC3\x80\xC3\x81\xC3\x82\xC3\x83\xC3\x84\xC3\x85\xC3\x89\xC3\x8A"
                                                      "\xC3\x8E\xC3\x94\xC3\x96\xC3\x9B\xC3\x9C\xC3\x9D");
    return std::max(0, -fm.tightBoundingRect(capitals).top() - fm.ascent());
}

// How far a block's glyphs move down inside its taller box: all the room for text at the top,
// half of it for text centred, none for text at the bottom (the box grows upwards instead).
int AccentShift(int Flags, int Room) {
    // Room - Room / 2 rounds the centred shift up: a room of 3 moves centred text down 2.
    if (Flags & Qt::AlignBottom) return 0;
    if (Flags & Qt::AlignVCenter) return Room - Room / 2;
    return Room;
}

// The text as it shows (prefix marks taken out when the flags handle them) with, for each shown
// character, where its piece of the original text starts (at its '&' when it has one).
struct TShownText {
    QString shown;
    std::vector<int> from;
};

// Trace with prefixes: "a&bc" gives shown "abc" and from {0,1,3}; the 'b' points at its '&'. "&&"
// shows one '&' that starts at the first mark. A trailing lone '&' adds nothing.
TShownText ShownText(const QString& Text, bool Prefixes) {
    TShownText t;
    for (int i = 0; i < Text.size(); ++i) {
        const int start = i;
        if (Prefixes && Text[i] == '&') {
            if (++i >= Text.size()) break;
        }
        t.shown += Text[i];
        t.from.push_back(start);
    }
    return t;
}

// The lines of a block as the toolkit breaks them, each as a piece of the original text (prefix
// marks kept), so that each can be drawn on its own line.
QStringList BlockLines(const TextLayout& l, const QFont& font, int Width) {
    // Prefix handling is read back from the mnemonic flags, which LayoutFor clears when it elides.
    // Text that does not wrap keeps one line per paragraph.
    const bool prefixes = (l.flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic)) != 0;
    QStringList lines;
    for (const QString& paragraph : l.text.split('\n')) {
        if (!(l.flags & Qt::TextWordWrap)) {
            lines << paragraph;
            continue;
        }
        const TShownText t = ShownText(paragraph, prefixes);
        // Wrapping is worked out on the shown text, since prefix marks take no width. The line
        // width is at least 1, so a zero or negative rect width still yields lines.
        QTextLayout layout(t.shown, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        std::vector<std::pair<int, int>> spans;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1, Width));
            spans.emplace_back(line.textStart(), line.textLength());
        }
        layout.endLayout();
        // An empty paragraph still counts as one blank line.
        if (spans.empty()) lines << QString();
        for (const auto& [start, length] : spans) {
            // Shown offsets map back to the original through from, and the end of the text maps to
            // the paragraph's size. Example: "a&b c" shows "ab c" with from {0,1,3,4}. The span
            // (0,3) ends at from[3], which is 4, giving "a&b ", which becomes "a&b" once the
            // trailing space is chopped.
            const int from = start < static_cast<int>(t.from.size()) ? t.from[static_cast<size_t>(start)] : paragraph.size();
            const int end = start + length < static_cast<int>(t.from.size()) ? t.from[static_cast<size_t>(start + length)]
                                                                              : paragraph.size();
            QString piece = paragraph.mid(from, end - from);
            while (piece.endsWith(' ')) piece.chop(1);
            lines << piece;
        }
    }
    return lines;
}

// The flags one line of a block is drawn with: its horizontal alignment and prefix handling.
int LineFlags(int Flags) {
    // Each line is already broken, so wrapping and vertical placement are dropped, and the line is
    // pinned to the top of its own line box.
    return (Flags & ~(Qt::AlignVertical_Mask | Qt::TextWordWrap)) | Qt::AlignTop | Qt::TextSingleLine;
}

}  // namespace

// ---- shapes -----------------------------------------------------------------------------------

std::vector<Byte> MaskShapeFill(const TMaskShapeGeometry& Shape, const TRect& Area, TPoint Origin, bool WithOutline) {
    // With an outline, a cosmetic one-pixel pen (width 0) traces the edge in the same mark colour
    // as the fill.
    return MaskShape(Shape, Area, Origin, WithOutline ? QPen(Covered, 0) : QPen(Qt::NoPen), QBrush(Covered));
}

std::vector<Byte> MaskShapeOutline(const TMaskShapeGeometry& Shape, const TRect& Area, TPoint Origin, int PenWidth,
                                   TPenStyle PenStyle) {
    // Widths of 1 or less become Qt's cosmetic one-pixel pen. Wider pens get round caps and joins.
    QPen pen(Covered, PenWidth <= 1 ? 0 : PenWidth, QtPenStyle(PenStyle), Qt::RoundCap, Qt::RoundJoin);
    return MaskShape(Shape, Area, Origin, pen, Qt::NoBrush);
}

// ---- text -------------------------------------------------------------------------------------

TTextLineMetrics MeasureTextLine(const TFont& Font, const String& Text) {
    // The height includes AccentRoom, matching MaskTextLine, which lowers the baseline by the same
    // amount.
    QFontMetrics fm(FontToQFont(Font));
    return {fm.horizontalAdvance(ToQ(Text)), fm.height() + AccentRoom(fm)};
}

std::vector<Byte> MaskTextLine(const TFont& Font, const String& Text, const TRect& Area, TPoint TopLeft) {
    QFont font = FontToQFont(Font);
    QFontMetrics fm(font);
    QImage img = BlankImage(Area);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Covered);
    // The baseline sits room + ascent below TopLeft, and both points are made relative to the
    // area's corner.
    p.drawText(QPoint(TopLeft.x - Area.Left, TopLeft.y - Area.Top + AccentRoom(fm) + fm.ascent()), ToQ(Text));
    p.end();
    return Coverage(img);
}

// Returns {0,0} when the laid-out text is empty. The height comes from the line count, not from
// Qt's bounding box. Example: 3 lines, font height 15 and room 2 give 3 * 17 = 51.
TSize MeasureTextBlock(const TFont& Font, const String& Text, UINT Format, const TRect& Rect) {
    QFontMetrics fm(FontToQFont(Font));
    TextLayout l = LayoutFor(Text, Format, fm, Rect.Width());
    if (l.text.isEmpty()) return {0, 0};
    bool wrap = (l.flags & Qt::TextWordWrap) != 0;
    // Only the size matters here, so alignment is reset to top-left. The 1 << 20 limit leaves
    // height, and width when not wrapping, in effect unbounded.
    int flags = (l.flags & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)) | Qt::AlignLeft | Qt::AlignTop;
    QRect limit(0, 0, wrap ? std::max(1, Rect.Width()) : 1 << 20, 1 << 20);
    QRect br = fm.boundingRect(limit, flags, l.text);
    const QStringList lines = BlockLines(l, FontToQFont(Font), Rect.Width());
    // Each line holds the room for accents, as each line of GDI's fonts does.
    return {br.width(), static_cast<int>(lines.size()) * (fm.height() + AccentRoom(fm))};
}

// Bounds is reset, and false is returned for empty laid-out text; otherwise Bounds is filled and
// true is returned.
bool TextBlockBounds(const TFont& Font, const String& Text, UINT Format, const TRect& Rect, TRect& Bounds) {
    QFontMetrics fm(FontToQFont(Font));
    TextLayout l = LayoutFor(Text, Format, fm, Rect.Width());
    Bounds = TRect{};
    if (l.text.isEmpty()) return false;
    QRect b = fm.boundingRect(ToQRect(Rect), l.flags, l.text);
    const int room = AccentRoom(fm);
    const QStringList lines = BlockLines(l, FontToQFont(Font), Rect.Width());
    // Several lines are drawn from Rect.Top one by one whatever the vertical flags say, so the
    // bounds start there and grow by one line box per line.
    if (lines.size() > 1) {
        Bounds = TRect{b.left(), Rect.Top, b.left() + b.width(), Rect.Top + static_cast<int>(lines.size()) * (fm.height() + room)};
        return true;
    }
    // The room is added above unless AccentShift moves the glyphs down into it. Top-aligned text
    // (shift equal to room) keeps b.top(); bottom-aligned text (shift 0) starts room pixels
    // higher, because the box grows upwards.
    const int top = b.top() - (room - AccentShift(l.flags, room));
    Bounds = TRect{b.left(), top, b.left() + b.width(), top + b.height() + room};
    return true;
}

// Rect and Area share one coordinate space; drawing is shifted by the area's corner so that Rect
// lands in the right place in the image.
std::vector<Byte> MaskTextBlock(const TFont& Font, const String& Text, UINT Format, const TRect& Rect,
                                const TRect& Area) {
    QFont font = FontToQFont(Font);
    QFontMetrics fm(font);
    TextLayout l = LayoutFor(Text, Format, fm, Rect.Width());
    QImage img = BlankImage(Area);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Covered);
    const int room = AccentRoom(fm);
    const QStringList lines = BlockLines(l, font, Rect.Width());
    if (lines.size() > 1) {
        // Line by line, each a line box with its room above, as the block was measured.
        const QRect box = ToQRect(Rect).translated(-Area.Left, -Area.Top);
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(QRect(box.left(), box.top() + i * (fm.height() + room) + room, box.width(), fm.height()),
                       LineFlags(l.flags), lines[i]);
    } else {
        // A single line is drawn with the block's own flags, shifted down by AccentShift to match
        // TextBlockBounds.
        p.drawText(ToQRect(Rect).translated(-Area.Left, -Area.Top + AccentShift(l.flags, room)), l.flags, l.text);
    }
    p.end();
    return Coverage(img);
}
