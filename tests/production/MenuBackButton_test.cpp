// The back button beside the automatic layout of a menu's buttons, on the designer's preview and
// as the highlight areas the disc's button mux gets: it never covers a button and stays inside
// the safe frame.
#include <gtest/gtest.h>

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
TLaidOut LayOut(int Count, int PreviewHeight, int SafeDistance) {
    TLaidOut out;
    out.Buttons.assign(static_cast<size_t>(Count), TBounds{0, 0, kButtonWidth, kButtonHeight});
    MenuLayout::LayOutGrid(out.Buttons, kBackWidth, kBackHeight, PreviewHeight, SafeDistance);
    const TPoint corner = MenuLayout::ClampPlacement(0, 1000, kBackWidth, kBackHeight, PreviewHeight, SafeDistance);
    out.Back = MenuLayout::FreeBackPlace(corner, kBackWidth, kBackHeight, out.Buttons, PreviewHeight, SafeDistance)
                   .value_or(corner);
    return out;
}

TEST(MenuBackButton, NeverCoversAButtonOnThePreviewNorOnTheDisc) {
    struct TAspect { TMenuAspect aspect; int code; const char* name; };
    const TAspect aspects[] = {{TMenuAspect::Standard4x3, 1, "4:3"}, {TMenuAspect::Wide16x9, 2, "16:9"}};
    const int d = 10;
    for (const TAspect& a : aspects) {
        for (int standard : {1, 2}) {
            const TMenuFrame frame = MenuFrameFor(a.code, standard);
            const int height = MenuLayout::PreviewHeight(a.aspect);
            for (int count = 1; count <= 12; ++count) {
                const TLaidOut menu = LayOut(count, height, d);
                const TBounds back{menu.Back.x, menu.Back.y, kBackWidth, kBackHeight};
                const std::string where = std::string(a.name) + (standard == 1 ? " NTSC " : " PAL ") +
                                          std::to_string(count) + " buttons";
                EXPECT_GE(back.Left, d) << where;
                EXPECT_GE(back.Top, d) << where;
                EXPECT_LE(back.Left + back.Width, MenuLayout::PreviewWidth - d) << where;
                EXPECT_LE(back.Top + back.Height, height - d) << where;
                const TRect discBack = EvenButtonRows(BackButtonRect(back.Left, back.Top, kBackWidth, kBackHeight, frame));
                for (size_t i = 0; i < menu.Buttons.size(); ++i) {
                    const TBounds& b = menu.Buttons[i];
                    EXPECT_FALSE(MenuLayout::Overlaps(back, b)) << where << ": over button " << i + 1;
                    EXPECT_GE(b.Left, d) << where;
                    EXPECT_GE(b.Top, d) << where;
                    EXPECT_LE(b.Top + b.Height, height - d) << where;
                    const TRect discButton = EvenButtonRows(GetButtonFrameRect(Rect(b), frame));
                    EXPECT_FALSE(Share(discBack, discButton)) << where << ": highlight over button " << i + 1;
                    for (size_t j = 0; j < i; ++j)
                        EXPECT_FALSE(MenuLayout::Overlaps(b, menu.Buttons[j])) << where << ": buttons " << j + 1 << ", " << i + 1;
                }
            }
        }
    }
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
