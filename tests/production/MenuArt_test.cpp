// The menu artwork the build makes beside the program: the two cursor pictures share one shape
// and hold only the mask key and their mask's frame colour; the root-menu templates are menus.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/vcl/Graphics.h"
#include "production/MenuPictures.h"
#include "tests/support/DozezedavFixture.h"
#include "tests/support/Shell.h"

namespace {

const std::string kRes = std::string(TEST_PEER_DIR) + "/../../dist/RES/";

// Every pixel of each cursor must be either the mask key or that cursor's own frame colour, and a
// pixel is key in one cursor exactly when it is key in the other, so both pictures share one
// shape; shape counts the non-key pixels.
TEST(productionMenuArtTest, CursorsAreOneShapeInTwoColours) {
    TBitmap on, down;
    on.LoadFromFile(kRes + "MouseOn.bmp");
    down.LoadFromFile(kRes + "MouseDown.bmp");
    ASSERT_FALSE(on.GetEmpty());
    // Equal sizes let one pair of loops index both pictures; only the first is checked for
    // emptiness, since the second then has the same nonzero size.
    ASSERT_EQ(on.GetWidth(), down.GetWidth());
    ASSERT_EQ(on.GetHeight(), down.GetHeight());
    int shape = 0;
    for (int y = 0; y < on.GetHeight(); ++y) {
        for (int x = 0; x < on.GetWidth(); ++x) {
            const COLORREF a = on.GetPixelColor(x, y);
            const COLORREF b = down.GetPixelColor(x, y);
            ASSERT_TRUE(a == static_cast<COLORREF>(MaskKeyColour) || a == static_cast<COLORREF>(HighlightFrameColour))
                << x << "," << y;
            ASSERT_TRUE(b == static_cast<COLORREF>(MaskKeyColour) || b == static_cast<COLORREF>(SelectFrameColour))
                << x << "," << y;
            // Comparing the two "is key" results, not the colours, lets the frame colours differ
            // while the outline must match.
            ASSERT_EQ(a == static_cast<COLORREF>(MaskKeyColour), b == static_cast<COLORREF>(MaskKeyColour)) << x << "," << y;
            shape += a != static_cast<COLORREF>(MaskKeyColour);
        }
    }
    // At least eleven frame pixels and fewer than all of them: for a 32 by 32 picture, shape must
    // lie in 11..1023, so neither a blank picture nor a solid block passes.
    EXPECT_GT(shape, 10);
    EXPECT_LT(shape, on.GetWidth() * on.GetHeight());
}

TEST(productionMenuArtTest, RootMenuTemplatesAreStillMenusWithButtons) {
    struct {
        const char* name;
        const char* height;
        const char* aspect;
    } cases[] = {{"MainSubN.vob", "480", "4:3"}, {"MainSubP.vob", "576", "4:3"},
                 {"MainSubNW.vob", "480", "16:9"}, {"MainSubPW.vob", "576", "16:9"}};
    // SCOPED_TRACE names the template in every failure inside this iteration, because the loop
    // runs four files through the same assertions.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = kRes + c.name;
        ASSERT_TRUE(std::filesystem::exists(path));
        const std::vector<std::string> codecs = dozezedav_test::StreamCodecs(path);
        // A template must carry an MPEG-2 video stream and a DVD subtitle stream; a file missing
        // either fails here even when it exists.
        EXPECT_NE(std::find(codecs.begin(), codecs.end(), "mpeg2video"), codecs.end());
        EXPECT_NE(std::find(codecs.begin(), codecs.end(), "dvd_subtitle"), codecs.end());
        const std::string video =
            testing_vcl::Ffprobe("-select_streams v -show_entries stream=height,display_aspect_ratio -of csv=p=0", path);
        // rfind at position 0 is a prefix test, so the output must begin with, for example,
        // "480,4:3,"; the comma after the aspect stops "4:3" from matching a longer value.
        EXPECT_EQ(video.rfind(std::string(c.height) + "," + c.aspect + ",", 0), 0u) << video;
    }
}

}  // namespace
