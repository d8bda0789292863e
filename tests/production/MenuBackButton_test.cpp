// The back button beside the automatic layout of a menu's buttons, on the designer's preview and
// as the highlight areas the disc's button mux gets: it never covers a button and stays inside
// the safe frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/MenuLayout.h"
#include "production/MenuPictures.h"
#include "production/MenuXml.h"

namespace {

using MenuLayout::TBounds;
using MenuLayout::TMenuAspect;

constexpr int kButtonWidth = 104;   // a new title button
constexpr int kButtonHeight = 78;
constexpr int kBackWidth = 72;      // RES/BackBmp.bmp
constexpr int kBackHeight = 32;

TRect Rect(const TBounds& b) { return TRect(b.Left, b.Top, b.Left + b.Width, b.Top + b.Height); }

// As spumux reads them: corners included.
bool Share(const TRect& a, const TRect& b) {
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

struct TLaidOut {
    std::vector<TBounds> Buttons;
    TPoint Back;
};

// What the designer does for a new menu: the automatic layout, then the back button taken from
// the bottom-left corner of the safe frame to a place that covers no button.
TLaidOut LayOut(int Count, int PreviewHeight, int SafeDistance, int ButtonWidth = kButtonWidth,
                int ButtonHeight = kButtonHeight) {
    TLaidOut out;
    out.Buttons.assign(static_cast<size_t>(Count), TBounds{0, 0, ButtonWidth, ButtonHeight});
    MenuLayout::LayOutGrid(out.Buttons, kBackWidth, kBackHeight, PreviewHeight, SafeDistance);
    const TPoint corner = MenuLayout::ClampPlacement(0, 1000, kBackWidth, kBackHeight, PreviewHeight, SafeDistance);
    out.Back = MenuLayout::FreeBackPlace(corner, kBackWidth, kBackHeight, out.Buttons, PreviewHeight, SafeDistance)
                   .value_or(corner);
    return out;
}

// The safe frame in frame pixels, its top and bottom on the even rows spumux keeps.
TRect DiscSafeFrame(int SafeDistance, int PreviewHeight, const TMenuFrame& Frame) {
    TRect r(ScaleToFrame(SafeDistance), ScaleRow(ScaleToFrame(SafeDistance), Frame),
            ScaleToFrame(MenuLayout::PreviewWidth - SafeDistance),
            ScaleRow(ScaleToFrame(PreviewHeight - SafeDistance), Frame));
    return EvenButtonRows(r);
}

bool Inside(const TRect& Inner, const TRect& Outer) {
    return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right && Inner.Bottom <= Outer.Bottom;
}

// Every safe distance the options dialog allows, both aspects and standards, one to twelve title
// buttons (104 x 78) or chapter buttons (80 x 60): no button over another or under the back
// button, on the preview and in the highlights the disc gets, and all inside the safe frame.
TEST(MenuBackButton, NeverCoversAButtonOnThePreviewNorOnTheDisc) {
    struct TAspect { TMenuAspect aspect; int code; const char* name; };
    const TAspect aspects[] = {{TMenuAspect::Standard4x3, 1, "4:3"}, {TMenuAspect::Wide16x9, 2, "16:9"}};
    struct TKind { int width, height; const char* name; };
    const TKind kinds[] = {{kButtonWidth, kButtonHeight, " title buttons"}, {80, 60, " chapter buttons"}};
    for (int d = 0; d <= 50; ++d) {
        for (const TAspect& a : aspects) {
            for (int standard : {1, 2}) {
                const TMenuFrame frame = MenuFrameFor(a.code, standard);
                const int height = MenuLayout::PreviewHeight(a.aspect);
                const TRect discSafe = DiscSafeFrame(d, height, frame);
                for (const TKind& kind : kinds) {
                    for (int count = 1; count <= 12; ++count) {
                        const TLaidOut menu = LayOut(count, height, d, kind.width, kind.height);
                        const TBounds back{menu.Back.x, menu.Back.y, kBackWidth, kBackHeight};
                        const std::string where = "d " + std::to_string(d) + " " + a.name +
                                                  (standard == 1 ? " NTSC " : " PAL ") + std::to_string(count) + kind.name;
                        ASSERT_TRUE(MenuLayout::LayoutFits(menu.Buttons, kBackWidth, kBackHeight, height, d)) << where;
                        ASSERT_GE(back.Left, d) << where;
                        ASSERT_GE(back.Top, d) << where;
                        ASSERT_LE(back.Left + back.Width, MenuLayout::PreviewWidth - d) << where;
                        ASSERT_LE(back.Top + back.Height, height - d) << where;
                        const TRect discBack =
                            EvenButtonRows(BackButtonRect(back.Left, back.Top, kBackWidth, kBackHeight, frame));
                        ASSERT_TRUE(Inside(discBack, discSafe)) << where << ": the back highlight";
                        for (size_t i = 0; i < menu.Buttons.size(); ++i) {
                            const TBounds& b = menu.Buttons[i];
                            ASSERT_FALSE(MenuLayout::Overlaps(back, b)) << where << ": over button " << i + 1;
                            ASSERT_GE(b.Left, d) << where;
                            ASSERT_GE(b.Top, d) << where;
                            ASSERT_LE(b.Left + b.Width, MenuLayout::PreviewWidth - d) << where;
                            ASSERT_LE(b.Top + b.Height, height - d) << where;
                            // Still a button a person can see and pick.
                            ASSERT_GE(b.Width, kind.width / 2) << where;
                            ASSERT_GE(b.Height, kind.height / 2) << where;
                            const TRect discButton = EvenButtonRows(GetButtonFrameRect(Rect(b), frame));
                            ASSERT_TRUE(Inside(discButton, discSafe)) << where << ": highlight " << i + 1;
                            ASSERT_FALSE(Share(discBack, discButton)) << where << ": highlight over button " << i + 1;
                            for (size_t j = 0; j < i; ++j) {
                                ASSERT_FALSE(MenuLayout::Overlaps(b, menu.Buttons[j]))
                                    << where << ": buttons " << j + 1 << ", " << i + 1;
                                ASSERT_FALSE(Share(discButton, EvenButtonRows(GetButtonFrameRect(Rect(menu.Buttons[j]), frame))))
                                    << where << ": highlights " << j + 1 << ", " << i + 1;
                            }
                        }
                    }
                }
            }
        }
    }
}

// Where the usual places fit, they stay: the title grid of a 4:3 menu up to a safe distance of
// 15, and of a 16:9 menu of eight buttons, keep the grid's places and sizes.
TEST(MenuBackButton, KeepsTheUsualGridWhereItFits) {
    for (int d : {0, 10, 15}) {
        const TLaidOut standard = LayOut(12, MenuLayout::PreviewHeight4x3, d);
        const TLaidOut wide = LayOut(8, MenuLayout::PreviewHeight16x9, d);
        for (int k = 0; k < 12; ++k) {
            const TBounds expected{std::max(20 + 120 * (k % 4), d), std::max(15 + 90 * (k / 4), d), kButtonWidth, kButtonHeight};
            EXPECT_EQ(standard.Buttons[static_cast<size_t>(k)], expected) << "4:3 d " << d << " button " << k + 1;
            if (k < 8) EXPECT_EQ(wide.Buttons[static_cast<size_t>(k)], expected) << "16:9 d " << d << " button " << k + 1;
        }
    }
}

// A wide safe frame on a wide menu: the twelve title buttons grow smaller and fill the safe frame
// with the back button's band below them; chapter buttons, already the smallest a person can
// make them, keep their size and leave the back button a column on the right.
TEST(MenuBackButton, AWideSafeFrameMakesTheGridSmaller) {
    const TLaidOut titles = LayOut(12, MenuLayout::PreviewHeight16x9, 20);
    EXPECT_LT(titles.Buttons[0].Width, kButtonWidth);
    EXPECT_EQ(titles.Buttons[0].Left, 20);
    EXPECT_EQ(titles.Buttons[0].Top, 20);
    EXPECT_EQ(titles.Back, (TPoint{20, 292 - 20 - kBackHeight}));
    const TLaidOut chapters = LayOut(12, MenuLayout::PreviewHeight16x9, 50, 80, 60);
    EXPECT_EQ(chapters.Buttons[11].Width, 80);
    EXPECT_EQ(chapters.Buttons[11].Height, 60);
    EXPECT_EQ(chapters.Back, (TPoint{518 - 50 - kBackWidth, 292 - 50 - kBackHeight}));
}

// Nine or more buttons on a wide menu: the layout the designer always had, with the back button
// in the free corner; all twelve: the rows drawn together above it.
TEST(MenuBackButton, TakesTheFreeCornerOrTheBandBelowTheRows) {
    struct Case { int count; TPoint back; int thirdRowTop; };
    const Case cases[] = {
        {8, {10, 250}, 0},     // the usual corner: nothing there
        {9, {436, 250}, 195},  // the ninth button takes the bottom-left: the bottom-right is free
        {11, {436, 250}, 195},
        {12, {10, 250}, 170},  // no free corner: the rows move up and leave the band below them
    };
    for (const Case& c : cases) {
        const TLaidOut menu = LayOut(c.count, MenuLayout::PreviewHeight16x9, 10);
        EXPECT_EQ(menu.Back, c.back) << c.count;
        if (c.thirdRowTop > 0) EXPECT_EQ(menu.Buttons[8].Top, c.thirdRowTop) << c.count;
        EXPECT_EQ(menu.Buttons[0].Left, 20) << c.count;
    }
    // On a 4:3 menu the rows keep their places: the band below them is free already.
    const TLaidOut standard = LayOut(12, MenuLayout::PreviewHeight4x3, 10);
    EXPECT_EQ(standard.Buttons[8].Top, 195);
    EXPECT_EQ(standard.Back, (TPoint{10, 346}));
}

TEST(MenuBackButton, WantedPlaceThatCoversNothingStays) {
    const std::vector<TBounds> buttons{{20, 15, 104, 78}};
    EXPECT_EQ(MenuLayout::FreeBackPlace({300, 100}, kBackWidth, kBackHeight, buttons, 292, 10), (TPoint{300, 100}));
    // Every place covered: nothing to offer.
    const std::vector<TBounds> wall{{0, 0, 518, 292}};
    EXPECT_FALSE(MenuLayout::FreeBackPlace({10, 250}, kBackWidth, kBackHeight, wall, 292, 10).has_value());
}

}  // namespace
