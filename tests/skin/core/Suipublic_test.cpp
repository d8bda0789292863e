/*
 * Checks the skinning library's public helpers: bitmap rotation, frame slicing, piece-wise
 * stretching, tiling, key-colour regions, drawing the parent behind a control, borders, geometry,
 * style propagation by property name, the User32 bindings and the dotted focus frame. Most bitmap
 * tests start from Coded, whose pixels each carry their own coordinates, so an expectation can
 * name exactly which source pixel must land at each destination. Filled backgrounds are white, a
 * colour Coded never produces, so any pixel the code under test leaves unpainted shows up. Several
 * tests depend on shared global state: Application must have no main form, and the User32 tests
 * reset and re-register the library's system bindings.
 */
#include "skin/core/Suipublic.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "skin/core/SUIMgr.h"

namespace {

// A colour that names its pixel: red = x, green = y, blue = 0x40 (never clFuchsia or white).
TColor At(int x, int y) { return static_cast<TColor>(RGB(x, y, 0x40)); }

// Pixel (x, y) gets At(x, y), so after any transform a read-back pixel tells which source pixel
// was copied there.
std::unique_ptr<TBitmap> Coded(int w, int h) {
    auto b = std::make_unique<TBitmap>(w, h, pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->GetCanvas()->SetPixels(x, y, At(x, y));
    return b;
}

// One solid colour; the tests use white so untouched pixels stay distinguishable from Coded ones.
std::unique_ptr<TBitmap> Filled(int w, int h, TColor c) {
    auto b = std::make_unique<TBitmap>(w, h, pf24bit);
    b->GetCanvas()->GetBrush()->SetColor(c);
    b->GetCanvas()->FillRect(Rect(0, 0, w, h));
    return b;
}

// Reads back as TColor so results compare directly with At and the cl* constants.
TColor Pixel(const TBitmap& b, int x, int y) { return static_cast<TColor>(b.GetPixelColor(x, y)); }

// Two distinct colours for the two-pixel rotation cases below.
constexpr TColor A = clRed, B = clBlue;

// ---- rotations ----

TEST(SuipublicRotation, TwoPixelCasesFromTheDesign) {
    // Each row turns the same 2 x 1 bitmap, A on the left and B on the right; the expected size
    // and the order of the two pixels show the direction of the turn.
    struct Case {
        void (*rotate)(TBitmap*);
        int w, h;
        TColor first, second;  // top-left, then the next pixel along the longer side
    } cases[] = {
        {RoundPicture, 1, 2, B, A},
        {RoundPicture3, 1, 2, A, B},
        {RoundPicture2, 2, 1, B, A},
    };
    for (const Case& c : cases) {
        // A fresh bitmap per case, since each rotation changes it in place.
        TBitmap b(2, 1, pf24bit);
        b.GetCanvas()->SetPixels(0, 0, A);
        b.GetCanvas()->SetPixels(1, 0, B);
        c.rotate(&b);
        ASSERT_EQ(b.GetWidth(), c.w);
        ASSERT_EQ(b.GetHeight(), c.h);
        EXPECT_EQ(Pixel(b, 0, 0), c.first);
        // (w - 1, h - 1) is the far pixel for both a 1 x 2 and a 2 x 1 result.
        EXPECT_EQ(Pixel(b, c.w - 1, c.h - 1), c.second);
    }
}

TEST(SuipublicRotation, EveryPixelMovesWhereTheTurnPutsIt) {
    const int W = 3, H = 2;
    auto b = Coded(W, H);
    // RoundPicture sends (x, y) to (y, W - 1 - x), a quarter turn counter-clockwise on screen:
    // with W = 3 the top-right source pixel (2, 0) lands at (0, 0).
    RoundPicture(b.get());
    ASSERT_EQ(b->GetWidth(), H);
    ASSERT_EQ(b->GetHeight(), W);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) EXPECT_EQ(Pixel(*b, y, W - 1 - x), At(x, y));

    b = Coded(W, H);
    // RoundPicture3 sends (x, y) to (H - 1 - y, x), the opposite quarter turn: source (0, 0) lands
    // at (1, 0). The index range also requires the 2 x 3 size.
    RoundPicture3(b.get());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) EXPECT_EQ(Pixel(*b, H - 1 - y, x), At(x, y));

    b = Coded(W, H);
    // RoundPicture2 is a half turn that keeps the size: source (0, 0) lands at (2, 1).
    RoundPicture2(b.get());
    ASSERT_EQ(b->GetWidth(), W);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) EXPECT_EQ(Pixel(*b, W - 1 - x, H - 1 - y), At(x, y));
}

TEST(SuipublicRotation, KeepsTheBitmapsTransparency) {
    auto b = Coded(2, 3);
    b->SetTransparent(true);
    b->SetTransparentColor(clFuchsia);
    // The rotated bitmap must still report the flag and key colour set before the turn.
    RoundPicture(b.get());
    EXPECT_TRUE(b->GetTransparent());
    EXPECT_EQ(b->GetTransparentColor(), clFuchsia);
}

// ---- SpitBitmap ----

TEST(SuipublicSpitBitmap, MiddleFrameOfThree) {
    auto src = Coded(54, 21);
    TBitmap target;
    // Count 3 splits 54 columns into frames 18 wide; index 2 selects columns 18 to 35, so indices
    // count from 1.
    SpitBitmap(src.get(), &target, 3, 2);
    ASSERT_EQ(target.GetWidth(), 18);
    ASSERT_EQ(target.GetHeight(), 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 18; ++x) ASSERT_EQ(Pixel(target, x, y), At(18 + x, y)) << x << "," << y;
}

TEST(SuipublicSpitBitmap, SourceMayBeTheTarget) {
    auto b = Coded(12, 2);
    // 12 columns in 4 frames of 3; index 4 is the last frame, columns 9 to 11, read correctly even
    // though the target is the source being read.
    SpitBitmap(b.get(), b.get(), 4, 4);
    ASSERT_EQ(b->GetWidth(), 3);
    EXPECT_EQ(Pixel(*b, 0, 1), At(9, 1));
    EXPECT_EQ(Pixel(*b, 2, 0), At(11, 0));
}

TEST(SuipublicSpitBitmap, BadCountOrIndexEmptiesTheTarget) {
    auto src = Coded(6, 2);
    // A count of 0 or less, index 0, or an index past the count each leave the target empty, even
    // though it starts with content.
    for (auto [count, index] : {std::pair{0, 1}, {3, 0}, {3, 4}, {-1, 1}}) {
        auto target = Coded(4, 4);
        SpitBitmap(src.get(), target.get(), count, index);
        EXPECT_TRUE(target->GetEmpty()) << count << "/" << index;
    }
}

// ---- SpitDraw ----

TEST(SuipublicSpitDraw, SameSizeKeepsCornersAndFillsTheSeams) {
    // At 74 x 21 the corners are 37 and 36 columns wide and 10 and 9 rows high, leaving a
    // one-column seam at 37 and two middle rows, 10 and 11, for the edge pieces.
    auto src = Coded(74, 21);
    auto out = Filled(74, 21, clWhite);
    SpitDraw(src.get(), out->GetCanvas(), Rect(0, 0, 74, 21), false);
    // Compares destination (dx, dy) with the source pixel expected there and reports the
    // destination coordinates on failure.
    auto same = [&](int dx, int dy, int sx, int sy) { EXPECT_EQ(Pixel(*out, dx, dy), At(sx, sy)) << dx << "," << dy; };
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 37; ++x) same(x, y, x, y);       // top-left 37 x 10
    for (int y = 12; y < 21; ++y)
        for (int x = 0; x < 36; ++x) same(x, y, x, y);       // bottom-left 37 x 9, source rows from 12
    for (int y = 0; y < 10; ++y)
        for (int x = 38; x < 74; ++x) same(x, y, x, y);      // top-right 36 x 10, source columns from 38
    for (int y = 12; y < 21; ++y)
        for (int x = 38; x < 74; ++x) same(x, y, x, y);      // bottom-right 36 x 9
    for (int x = 0; x < 37; ++x) same(x, 10, x, 10);  // the left edge: rows 10 and 11 from source row 10
    for (int x = 0; x < 36; ++x) same(x, 11, x, 10);
    // The bottom edge, drawn last, starts one column and one row early (at 36, 11) and
    // stretches source column 37 over columns 36 and 37.
    for (int y = 11; y < 21; ++y) {
        same(36, y, 37, y);
        same(37, y, 37, y);
    }
    for (int y = 0; y < 10; ++y) same(37, y, 37, y);  // the top edge: column 37 from source column 37
    // The pieces together must cover the whole rectangle: no white pixel may remain.
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 74; ++x) ASSERT_NE(Pixel(*out, x, y), clWhite) << x << "," << y;
}

TEST(SuipublicSpitDraw, EvenHeightSourceStillDrawsEveryPiece) {
    // With 10 x 20 the halves are 5 and 10, leaving a single middle row, which must still be
    // drawn.
    auto src = Coded(10, 20);
    auto out = Filled(10, 20, clWhite);
    SpitDraw(src.get(), out->GetCanvas(), Rect(0, 0, 10, 20), false);
    // The left edge's one row (column 4 is covered by the bottom edge, drawn last).
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(*out, x, 10), At(x, 10)) << x;
    EXPECT_EQ(Pixel(*out, 5, 10), At(5, 10)) << "the bottom edge starts at source row 10";
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_NE(Pixel(*out, x, y), clWhite) << x << "," << y;
}

TEST(SuipublicSpitDraw, StretchesToALargerRectangle) {
    auto src = Coded(8, 8);
    auto out = Filled(30, 16, clWhite);
    // The target is wider and taller than the source, so the edge and middle pieces are stretched
    // while the corner pixels stay at the corners.
    SpitDraw(src.get(), out->GetCanvas(), Rect(0, 0, 30, 16), false);
    EXPECT_EQ(Pixel(*out, 0, 0), At(0, 0));
    EXPECT_EQ(Pixel(*out, 29, 0), At(7, 0));
    EXPECT_EQ(Pixel(*out, 0, 15), At(0, 7));
    EXPECT_EQ(Pixel(*out, 29, 15), At(7, 7));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_NE(Pixel(*out, x, y), clWhite) << x << "," << y;
}

TEST(SuipublicSpitDraw, TransparentFlagMasksFuchsiaCorners) {
    for (bool transparent : {false, true}) {
        // Fuchsia is the key colour here; with the flag off, the corners copy it like any other
        // colour.
        auto src = Filled(8, 8, clFuchsia);
        auto out = Filled(8, 8, clWhite);
        SpitDraw(src.get(), out->GetCanvas(), Rect(0, 0, 8, 8), transparent);
        EXPECT_EQ(Pixel(*out, 0, 0), transparent ? clWhite : clFuchsia);
        EXPECT_EQ(Pixel(*out, 7, 7), transparent ? clWhite : clFuchsia);
        EXPECT_EQ(Pixel(*out, 4, 0), clWhite) << "edges are always masked";
    }
}

// ---- SpitDrawHorizontal and TileDraw ----

TEST(SuipublicSpitDrawHorizontal, ThreeSlices) {
    // Three 3-column slices: red, lime and blue.
    TBitmap src(9, 2, pf24bit);
    TCanvas* c = src.GetCanvas();
    c->GetBrush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 3, 2));
    c->GetBrush()->SetColor(clLime);
    c->FillRect(Rect(3, 0, 6, 2));
    c->GetBrush()->SetColor(clBlue);
    c->FillRect(Rect(6, 0, 9, 2));
    c->SetPixels(0, 0, clYellow);  // the key colour with mask-from-top and corner colour
    auto out = Filled(14, 2, clWhite);
    // The rectangle is 12 wide from column 1: the left slice takes columns 1 to 3, the right one
    // 10 to 12, and the middle slice is stretched from 3 columns to 6, columns 4 to 9.
    SpitDrawHorizontal(&src, out->GetCanvas(), Rect(1, 0, 13, 2), true, true);
    EXPECT_EQ(Pixel(*out, 0, 0), clWhite);
    EXPECT_EQ(Pixel(*out, 1, 0), clWhite) << "the key pixel is see-through";
    // Only the key pixel is masked; the rest of the left slice, including row 1 below it, stays
    // red.
    EXPECT_EQ(Pixel(*out, 1, 1), clRed);
    EXPECT_EQ(Pixel(*out, 3, 1), clRed);
    for (int x = 4; x < 10; ++x) EXPECT_EQ(Pixel(*out, x, 1), clLime) << x;
    for (int x = 10; x < 13; ++x) EXPECT_EQ(Pixel(*out, x, 1), clBlue) << x;
    // Columns outside the rectangle, 0 and 13, are left as they were.
    EXPECT_EQ(Pixel(*out, 13, 1), clWhite);
}

TEST(SuipublicTileDraw, TilesFromTheOriginPastTheRectangle) {
    TPicture pic;
    auto tile = Coded(2, 2);
    pic.SetBitmap(tile.get());
    auto out = Filled(9, 9, clWhite);
    TileDraw(out->GetCanvas(), &pic, Rect(0, 0, 5, 3));
    // (4, 2) is where a tile starts, so it shows the tile's top-left pixel.
    EXPECT_EQ(Pixel(*out, 4, 2), At(0, 0));
    // (5, 3) lies outside the 5 x 3 rectangle yet holds tile content: tiles are not clipped to it.
    EXPECT_EQ(Pixel(*out, 5, 3), At(1, 1));
    // Tiles start while x < w + width: x = 0..6 step 2, y = 0..4 step 2.
    EXPECT_EQ(Pixel(*out, 7, 5), At(1, 1));
    EXPECT_EQ(Pixel(*out, 8, 0), clWhite);
    EXPECT_EQ(Pixel(*out, 0, 6), clWhite);

    // A picture with no bitmap draws nothing.
    TPicture empty;
    auto untouched = Filled(3, 3, clWhite);
    TileDraw(untouched->GetCanvas(), &empty, Rect(0, 0, 3, 3));
    EXPECT_EQ(Pixel(*untouched, 1, 1), clWhite);
}

// ---- regions ----

TEST(SuipublicRegion, RunsOfOpaquePixels) {
    // One row of pixels and, for each, whether the region should contain it: every pixel not of
    // the key colour.
    struct Case {
        std::vector<TColor> row;
        std::vector<bool> inside;
    } cases[] = {
        {{clRed, clFuchsia, clRed}, {true, false, true}},
        {{clRed, clRed, clRed}, {true, true, true}},
        {{clFuchsia, clFuchsia, clFuchsia}, {false, false, false}},
        {{clFuchsia, clRed, clRed}, {false, true, true}},
    };
    for (const Case& c : cases) {
        TBitmap b(int(c.row.size()), 1, pf24bit);
        for (size_t x = 0; x < c.row.size(); ++x) b.GetCanvas()->SetPixels(int(x), 0, c.row[x]);
        // The returned region belongs to the caller, who deletes it below.
        HRGN r = CreateBitmapRegion(&b, clFuchsia);
        for (size_t x = 0; x < c.inside.size(); ++x) EXPECT_EQ(PtInRegion(r, int(x), 0) != 0, c.inside[x]) << x;
        // The region reaches neither past the last column nor below the single row.
        EXPECT_FALSE(PtInRegion(r, int(c.row.size()), 0));
        EXPECT_FALSE(PtInRegion(r, 0, 1));
        DeleteObject(r);
    }
    TBitmap empty;
    // An empty bitmap gives a region that contains nothing but can still be deleted.
    HRGN r = CreateBitmapRegion(&empty, clFuchsia);
    EXPECT_FALSE(PtInRegion(r, 0, 0));
    DeleteObject(r);
}

TEST(SuipublicRegion, SetBitmapWindowOnAFormAndOnAnotherWindow) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 20, 20);
    auto pic = Filled(20, 20, clRed);
    // Only checked for not throwing, on a top-level form and on a child window.
    EXPECT_NO_THROW(SetBitmapWindow(form.GetHandle(), pic.get(), clFuchsia));
    TWinControl inner(&form);
    inner.SetParent(&form);
    EXPECT_NO_THROW(SetBitmapWindow(inner.GetHandle(), pic.get(), clFuchsia));
}

// ---- DoTrans ----

class TPatternPanel : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    // A blue square from (10, 10) to (20, 20) over the panel's red background.
    void Paint() override {
        GetCanvas()->GetBrush()->SetColor(clBlue);
        GetCanvas()->FillRect(Rect(10, 10, 20, 20));
    }
};

TEST(SuipublicDoTrans, ShowsTheParentsPixelsBehindTheControl) {
    TForm form(nullptr);
    // The form is passed as owner; the test never deletes these controls itself.
    auto* panel = new TPatternPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 40, 40);
    panel->SetColor(clRed);
    auto* child = new TWinControl(&form);
    child->SetParent(panel);
    // The child covers parent pixels (8, 8) to (17, 17), so canvas pixel (n, n) should show parent
    // pixel (8 + n, 8 + n).
    child->SetBounds(8, 8, 10, 10);

    auto out = Filled(10, 10, clWhite);
    DoTrans(out->GetCanvas(), child);
    EXPECT_EQ(Pixel(*out, 0, 0), clRed);    // parent (8, 8): background
    EXPECT_EQ(Pixel(*out, 1, 1), clRed);
    EXPECT_EQ(Pixel(*out, 2, 2), clBlue);   // parent (10, 10): its painting
    EXPECT_EQ(Pixel(*out, 9, 9), clBlue);
    EXPECT_EQ(out->GetCanvas()->GetOrigin(), (TPoint{0, 0})) << "the canvas is restored";

    // A control with no parent leaves the canvas untouched.
    TWinControl orphan(nullptr);
    auto untouched = Filled(4, 4, clWhite);
    DoTrans(untouched->GetCanvas(), &orphan);
    EXPECT_EQ(Pixel(*untouched, 1, 1), clWhite);
}

// ---- border ----

TEST(SuipublicBorder, OuterAndInnerFrames) {
    TWinControl c(nullptr);
    c.SetBounds(0, 0, 6, 5);
    for (bool inner : {false, true}) {
        auto out = Filled(6, 5, clWhite);
        // The first colour frames the control's outer edge; the second, drawn one pixel in,
        // appears only when the last argument is true.
        DrawControlBorder(&c, out->GetCanvas(), clRed, clBlue, inner);
        EXPECT_EQ(Pixel(*out, 0, 0), clRed);
        EXPECT_EQ(Pixel(*out, 5, 4), clRed);
        EXPECT_EQ(Pixel(*out, 1, 1), inner ? clBlue : clWhite);
        EXPECT_EQ(Pixel(*out, 4, 3), inner ? clBlue : clWhite);
        // The interior is never painted.
        EXPECT_EQ(Pixel(*out, 2, 2), clWhite);
    }
    auto out = Filled(6, 5, clWhite);
    DrawControlBorder(&c, out->GetCanvas(), clBtnShadow, clBtnFace, true);
    // A system colour is resolved through ColorToRGB before it reaches the canvas.
    EXPECT_EQ(static_cast<COLORREF>(Pixel(*out, 0, 0)), ColorToRGB(clBtnShadow));
}

// ---- geometry ----

TEST(SuipublicGeometry, InRectIncludesAllFourSides) {
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{10, 10, true}, {0, 0, true}, {5, 10, true}, {11, 5, false}, {-1, 5, false}, {5, 11, false}};
    for (const Case& c : cases) {
        // Both overloads treat the right and bottom sides as inside: (10, 10) is in Rect(0, 0, 10,
        // 10), while 11 or -1 is out.
        EXPECT_EQ(InRect(c.x, c.y, Rect(0, 0, 10, 10)), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(InRect(Point(c.x, c.y), Rect(0, 0, 10, 10)), c.inside);
    }
}

TEST(SuipublicGeometry, PlaceControl) {
    TWinControl c(nullptr);
    c.SetBounds(1, 2, 3, 4);
    // A point moves the control and keeps its 3 x 4 size, giving Rect(7, 8, 10, 12).
    PlaceControl(&c, Point(7, 8));
    EXPECT_EQ(c.GetBoundsRect(), Rect(7, 8, 10, 12));
    PlaceControl(&c, Rect(10, 20, 110, 70));
    EXPECT_EQ(c.GetBoundsRect(), Rect(10, 20, 110, 70));
    // A null pointer converts to an empty string.
    EXPECT_EQ(PCharToStr(nullptr), "");
    EXPECT_EQ(PCharToStr("abc"), "abc");
    EXPECT_FALSE(GetWorkAreaRect().IsEmpty());
}

// With a main form the work area is that of the monitor nearest to it (here the only one).
TEST(SuipublicGeometry, WorkAreaOfTheMainFormsMonitor) {
    // Depends on starting with no main form; the test deletes the one it creates and checks that
    // Application forgets it.
    ASSERT_EQ(Application->GetMainForm(), nullptr);
    EXPECT_EQ(GetWorkAreaRect(), Screen->GetWorkAreaRect());
    TForm* main = nullptr;
    Application->CreateForm(main);
    ASSERT_EQ(Application->GetMainForm(), main);
    // The form is moved far off to the left; GetWorkAreaRect must follow Screen's monitor nearest
    // to its bounds.
    main->SetBounds(-3000, 40, 300, 200);
    EXPECT_EQ(GetWorkAreaRect(), Screen->WorkAreaNearest(main->GetBoundsRect()));
    EXPECT_FALSE(GetWorkAreaRect().IsEmpty());
    delete main;
    EXPECT_EQ(Application->GetMainForm(), nullptr);
}

// ---- style pair by name ----

class TStyledControl : public TWinControl, public IsuiStyled {
public:
    using TWinControl::TWinControl;
    // Implements the style pair; each setter records a letter in order so a test can see which
    // setters ran and in what sequence.
    TsuiUIStyle GetUIStyle() const override { return m_look; }
    void SetUIStyle(TsuiUIStyle v) override {
        m_look = v;
        order += "S";
    }
    TsuiFileTheme* GetFileTheme() const override { return m_theme; }
    void SetFileTheme(TsuiFileTheme* t) override {
        m_theme = t;
        order += "F";
    }
    String order;

private:
    // DeepBlue by default, so a control the style never reached is told apart from one set to
    // MacOS.
    TsuiUIStyle m_look = DeepBlue;
    TsuiFileTheme* m_theme = nullptr;
};

TEST(SuipublicStyle, PropertyTestsByName) {
    TStyledControl styled(nullptr);
    TWinControl plain(nullptr);
    // The lookup ignores case ("filetheme") and answers only for names the component publishes.
    EXPECT_TRUE(IsHasProperty(&styled, "UIStyle"));
    EXPECT_TRUE(IsHasProperty(&styled, "filetheme"));
    EXPECT_FALSE(IsHasProperty(&styled, "Nothing"));
    EXPECT_FALSE(IsHasProperty(&plain, "UIStyle"));
    // A null component has no properties.
    EXPECT_FALSE(IsHasProperty(nullptr, "UIStyle"));
}

// Every component that publishes the style pair answers for both names, and only for them.
TEST(SuipublicStyle, TheStylePairOfEveryComponentThatPublishesIt) {
    TForm form(nullptr);
    TsuiThemeManager manager(&form);
    TsuiFileTheme theme(&form);
    TStyledControl styled(nullptr);
    const struct {
        TComponent* component;
        bool publishes;
    } cases[] = {{&manager, true}, {&styled, true}, {&theme, false}, {&form, false}};
    for (const auto& c : cases) {
        for (const char* name : {"UIStyle", "FileTheme", "uistyle"})
            EXPECT_EQ(IsHasProperty(c.component, name), c.publishes) << c.component->ClassName() << " " << name;
        // A near-miss name is never matched.
        EXPECT_FALSE(IsHasProperty(c.component, "ThemeFile"));
    }
}

TEST(SuipublicStyle, ContainerApplyReachesDirectChildrenOnly) {
    TForm form(nullptr);
    auto* container = new TWinControl(&form);
    container->SetParent(&form);
    auto* child = new TStyledControl(&form);
    child->SetParent(container);
    auto* box = new TWinControl(&form);
    box->SetParent(container);
    auto* grandchild = new TStyledControl(&form);
    grandchild->SetParent(box);

    // A null theme is still passed on: the child's FileTheme setter runs before its UIStyle
    // setter.
    ContainerApplyUIStyle(container, MacOS, nullptr);
    EXPECT_EQ(child->GetUIStyle(), MacOS);
    EXPECT_EQ(child->order, "FS") << "the theme first, then the look";
    // The grandchild sits under box, not directly under the container, so it is not reached.
    EXPECT_EQ(grandchild->GetUIStyle(), DeepBlue);
    EXPECT_EQ(grandchild->order, "");
}

// ---- "User32.dll" ----

class TBarOwner : public TWinControl, public IsuiScrollBarInfoSource, public IsuiComboBoxInfoSource {
public:
    using TWinControl::TWinControl;
    // Answers only for the vertical bar; 17 is a marker the test reads back.
    bool GetSystemScrollBarInfo(LONG ObjectId, SCROLLBARINFO& Info) override {
        if (ObjectId != OBJID_VSCROLL) return false;
        Info.xyThumbTop = 17;
        return true;
    }
    bool GetSystemComboBoxInfo(COMBOBOXINFO& Info) override {
        // A marker rectangle the test reads back.
        Info.rcButton = Rect(1, 2, 3, 4);
        return true;
    }
};

TEST(SuipublicUser32, AnswersFromOurControls) {
    TForm form(nullptr);
    auto* owner = new TBarOwner(&form);
    owner->SetParent(&form);
    auto* plain = new TWinControl(&form);
    plain->SetParent(&form);

    SCROLLBARINFO sbi;
    // The call reaches the control behind the handle, which answers through its interface.
    EXPECT_TRUE(SUIGetScrollBarInfo(owner->GetHandle(), OBJID_VSCROLL, &sbi));
    EXPECT_EQ(sbi.xyThumbTop, 17);
    EXPECT_FALSE(SUIGetScrollBarInfo(owner->GetHandle(), OBJID_HSCROLL, &sbi));
    EXPECT_FALSE(SUIGetScrollBarInfo(plain->GetHandle(), OBJID_VSCROLL, &sbi)) << "no scroll-bar state yet";
    // A null output buffer fails even for a control that would answer.
    EXPECT_FALSE(SUIGetScrollBarInfo(owner->GetHandle(), OBJID_VSCROLL, nullptr));

    COMBOBOXINFO cbi;
    EXPECT_TRUE(SUIGetComboBoxInfo(owner->GetHandle(), &cbi));
    EXPECT_EQ(cbi.rcButton, Rect(1, 2, 3, 4));
    EXPECT_FALSE(SUIGetComboBoxInfo(plain->GetHandle(), &cbi));
}

TEST(SuipublicUser32, AnimateWindowShowsAndHides) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 50, 40);
    HWND h = form.GetHandle();
    // A form with a handle but never shown starts hidden.
    EXPECT_FALSE(form.GetVisible());
    // Each call returns true only when it changes the visibility, so hiding a hidden window or
    // showing a shown one returns false.
    EXPECT_FALSE(SUIAnimateWindow(h, 100, AW_SLIDE | AW_HIDE | AW_VER_POSITIVE)) << "already hidden";
    EXPECT_TRUE(SUIAnimateWindow(h, 100, AW_SLIDE | AW_VER_NEGATIVE));
    EXPECT_TRUE(form.GetVisible());
    EXPECT_FALSE(SUIAnimateWindow(h, 100, AW_SLIDE | AW_VER_NEGATIVE)) << "already shown";
    EXPECT_TRUE(SUIAnimateWindow(h, 100, AW_SLIDE | AW_HIDE | AW_VER_POSITIVE));
    EXPECT_FALSE(form.GetVisible());
    // A null window fails.
    EXPECT_FALSE(SUIAnimateWindow(nullptr, 100, 0));
}

// Reports success without touching its output; registered below as User32's GetComboBoxInfo.
BOOL StandInComboInfo(HWND, COMBOBOXINFO*) { return TRUE; }

TEST(SuipublicUser32, AMissingFunctionMakesBothInfoBindingsUnavailable) {
    SUIResetSystemBindings();
    // The module exports only GetComboBoxInfo, so the scroll-bar and animation functions cannot be
    // found.
    Win32_RegisterModule("User32.dll", {{"GetComboBoxInfo", reinterpret_cast<FARPROC>(&StandInComboInfo)}});
    COMBOBOXINFO cbi;
    SCROLLBARINFO sbi;
    // Once the scroll-bar binding fails, the other two calls fail as well.
    EXPECT_FALSE(SUIGetScrollBarInfo(nullptr, OBJID_VSCROLL, &sbi));
    EXPECT_FALSE(SUIGetComboBoxInfo(nullptr, &cbi)) << "the flag is shared";
    EXPECT_FALSE(SUIAnimateWindow(nullptr, 0, 0));

    SUIResetSystemBindings();
    // After the reset the failure is forgotten, and the combo-box call returns the registered
    // function's TRUE.
    EXPECT_TRUE(SUIGetComboBoxInfo(nullptr, &cbi)) << "bound afresh after a reset";

    // Re-registers the library's own User32 module so later tests see its real answers.
    SUIRegisterUser32Module();
    SUIResetSystemBindings();
    EXPECT_FALSE(SUIGetComboBoxInfo(nullptr, &cbi)) << "our own answer again: no window";
}

TEST(SuipublicUser32, IsWinXPAnswersAsAnNTSystem) { EXPECT_TRUE(IsWinXP()); }

TEST(SuipublicFocus, WithoutMainFormTheFormsOwnActiveCounts) {
    ASSERT_EQ(Application->GetMainForm(), nullptr);
    TForm form(nullptr);
    // With no main form, the result equals the form's own Active state.
    EXPECT_EQ(FormHasFocus(&form), form.Active());
    EXPECT_FALSE(FormHasFocus(nullptr));
}

}  // namespace

// The focus frame's dots stand out from what they are drawn over.
TEST(SuipublicFocus, DotsContrastWithWhatTheyCover) {
    // Light colours get black dots and dark ones white.
    const std::pair<TColor, TColor> cases[] = {
        {clWhite, clBlack}, {clBlack, clWhite}, {0xF0F0F0, clBlack}, {clWindow, clBlack},
        {0x6B2408 /* navy */, clWhite}, {clYellow, clBlack}, {clBlue, clWhite}, {clLime, clBlack},
    };
    // Prints the colour in hex on failure.
    for (const auto& [under, dot] : cases) EXPECT_EQ(SUIFocusDotColor(under), dot) << std::hex << under;
}

// A dotted frame along the inside of the rectangle, every other pixel, nothing inside it.
TEST(SuipublicFocus, TheFrameIsDottedAlongTheInsideOfItsRectangle) {
    TBitmap b(8, 6, pf24bit);
    b.GetCanvas()->GetBrush()->SetColor(clWhite);
    b.GetCanvas()->FillRect(Rect(0, 0, 8, 6));
    // Over white the dots are black, as the previous test requires.
    SUIDrawFocusFrame(b.GetCanvas(), Rect(1, 1, 7, 5), clWhite);
    // Dots alternate along the rectangle's inner perimeter walked as one loop, so the parity
    // carries round corners: (6, 1) is a gap and (6, 2) a dot.
    const char* const want[] = {
        "........",
        ".#.#.#..",
        "......#.",
        ".#......",
        "..#.#.#.",
        "........",
    };
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(b.GetCanvas()->GetPixels(x, y) == clBlack, want[y][x] == '#') << x << "," << y;
}
