// What the designer shows is what the disc shows: a title menu laid out in the designer at 16:9
// (and at 4:3), rendered, encoded to its menu VOB by the real media library and decoded at the
// disc's display aspect, shows its button picture in the shape and size the designer's preview
// gives it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "model/CustomClass.h"
#include "core/Pubfunction.h"
#include "libs/corvane/CorvaneDLL.h"
#include "menu/SetupMenu_Window.h"
#include "platform/vcl/PngWriter.h"
#include "production/MenuEncode.h"
#include "production/MenuPictures.h"
#include "production/RunParameters.h"
#include "tests/support/Shell.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

namespace {

namespace fs = std::filesystem;

// Handed to the designer as ExePath, so the program's pictures are looked up in the built dist
// tree.
const fs::path kDist = fs::path(TEST_PEER_DIR) / ".." / ".." / "dist";
// The designer and disc pictures are written here as PNG files for a person to compare; the folder
// outlives the test.
const fs::path kRenders = fs::path(TEST_PEER_DIR) / ".." / ".." / "renders" / "menu_aspect";

// The bounding box of the clearly red pixels of a picture.
TRect RedBox(TBitmap& Picture) {
    // The box starts inverted (Left and Top at the picture size, Right and Bottom at -1), so the
    // first red pixel sets all four sides; with no red pixel it stays inverted, its width and
    // height are negative, and the callers' "> 20" checks fail.
    TRect box(Picture.GetWidth(), Picture.GetHeight(), -1, -1);
    for (int y = 0; y < Picture.GetHeight(); ++y)
        for (int x = 0; x < Picture.GetWidth(); ++x) {
            const COLORREF c = Picture.GetPixelColor(x, y);
            // COLORREF keeps red in the low byte, green in the next and blue in the third.
            const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
            // A pixel counts only if red is at least 150 and green and blue at most 90, leaving
            // room for colour drift from encoding and scaling.
            if (r < 150 || g > 90 || b > 90) continue;
            box.Left = std::min(box.Left, x);
            box.Top = std::min(box.Top, y);
            // Right and Bottom are exclusive: a single red pixel at (5,7) gives the box 5,7,6,8,
            // one pixel wide and high.
            box.Right = std::max(box.Right, x + 1);
            box.Bottom = std::max(box.Bottom, y + 1);
        }
    return box;
}

// Zero is returned for an empty or inverted box instead of dividing by a height of zero or less.
double Ratio(const TRect& R) { return R.Height() > 0 ? static_cast<double>(R.Width()) / R.Height() : 0.0; }

// The parameter is the aspect code: 2 selects 16:9 and any other value 4:3 in the test body.
class MenuAspect : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // RTLD_LOCAL keeps the module's symbols out of the global namespace; only X_SetPar_BMP2VOB
        // is looked up, and a missing module or symbol ends SetUp here.
        media = dlopen((String(TEST_PEER_DIR) + "/CorvaneDLL.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        encode = media ? reinterpret_cast<X_SetPar_BMP2VOB_fn>(dlsym(media, "X_SetPar_BMP2VOB")) : nullptr;
        ASSERT_NE(encode, nullptr) << "the media module beside the test program";
        // ExePath is a global the designer and menu pictures read; TearDown puts the saved value
        // back so later tests see the old folder.
        savedExePath = ExePath;
        ExePath = kDist.string() + "/";
        // These globals are reset so the layout does not depend on what an earlier test left in
        // them.
        i_CreateMenuSafeDistance = 10;
        s_BackgroundSrcFile.clear();
        designer = new TSetupMenuWindow(nullptr);
        // The designer is also published through the global SetupMenuWindow; TearDown clears that
        // pointer right after deleting the designer so nothing keeps a dangling pointer.
        SetupMenuWindow = designer;
        // A 4:3 clip whose picture is red from edge to edge.
        auto* clip = new TClipInfo();
        clip->SetFileName("/v/red.mpg");
        clip->SetMediaInfo(60, 25.0f, 5000.0f, 720, 576, 2, 48000, 0, 192.0f, 0);
        std::unique_ptr<TBitmap> frame(testing_vcl::SolidBitmap(720, 576, clRed));
        clip->SetPicture(frame.get());
        // The clip joins the global ClipInfo list; TearDown's ClearClipInfo empties that list
        // again.
        ClipInfo.push_back(clip);
        designer->CreateClipItem(clip);
        designer->ArrangeClipItems();
    }
    // TearDown undoes SetUp in reverse: designer first, then the global clip, label and bitmap
    // state, then ExePath, and the media module last.
    void TearDown() override {
        delete designer;
        SetupMenuWindow = nullptr;
        Pubfunction::ClearClipInfo();
        Pubfunction::ClearTitleMenuLabel();
        Pubfunction::FreeSharedBitmaps();
        s_BackgroundSrcFile.clear();
        ExePath = savedExePath;
        if (media) dlclose(media);
    }

    void* media = nullptr;
    X_SetPar_BMP2VOB_fn encode = nullptr;
    TSetupMenuWindow* designer = nullptr;
    String savedExePath;
};

// The designer's preview and the disc's decoded title menu must show the red button picture with
// the same shape and the same share of the frame.
TEST_P(MenuAspect, TheMenuVobShowsTheButtonPictureAsTheDesignerDoes) {
    const int aspect = GetParam();
    if (aspect == 2) designer->SetAspect16x9(); else designer->SetAspect4x3();
    designer->FormShow(designer);
    // The create-menu timer handler is called directly so the menu is built now, not when the
    // timer would fire; the TitleButton check confirms it was.
    designer->Timer_CreateMenuTimer(designer);
    designer->Show();
    testing_vcl::RunFor(50);
    ASSERT_NE(ClipInfo[0]->TitleButton, nullptr);

    // The designer's preview, as the person sees it.
    TBitmap preview;
    testing_vcl::Snapshot(designer->Panel_MenuPreview, &preview);
    const TRect shown = RedBox(preview);
    // More than 20 pixels on each side, so the box is the button picture and not a few stray red
    // pixels.
    ASSERT_GT(shown.Width(), 20);
    ASSERT_GT(shown.Height(), 20);

    // The disc's title menu, NTSC, through the real encode, decoded at its display aspect.
    testing_vcl::TTempFolder dir("menu_aspect");
    TMenuPictures pictures;
    // The menu picture reads its resources from the same dist folder the designer used.
    pictures.s_ProgramFolder = ExePath;
    // The frame is NTSC at the chosen aspect even though the clip is 720x576, so the comparison
    // also covers the change of frame height.
    pictures.Frame = MenuFrameFor(aspect, NtscStandard);
    std::unique_ptr<TBitmap> menu(pictures.DrawTitleMenuImage());
    menu->SaveToFile(dir["Title.bmp"]);
    const TStandardParameters standard = StandardParameters(NtscStandard);
    // The standard's frame size is given both as the menu frame size and as the frame size.
    const TMenuVobArguments a = MenuVobArguments({NtscStandard, dir["Title.bmp"], dir["Title.vob"], "", 5, standard.s_FrameSize,
                                                  standard.s_FrameSize, AspectParameters(aspect).s_MenuAspect});
    // The encoder reports success with 0; it is given no window handle.
    ASSERT_EQ(encode(nullptr, a.i_VideoStandard, a.s_MenuBmp.c_str(), a.s_Length.c_str(), a.s_MenuFrameSize.c_str(),
                     a.s_FrameSize.c_str(), a.s_MenuAspect.c_str(), a.s_MenuVob.c_str(), a.i_WithMusic, a.s_MenuMusic.c_str()),
              0);
    // The first frame is decoded and its width scaled by the sample aspect ratio, rounded down to
    // an even number, to give square pixels: 720 wide at 32:27 gives 853.33, so trunc(426.67)*2 =
    // 852, height unchanged.
    ASSERT_TRUE(testing_vcl::Ffmpeg("-i " + testing_vcl::Quote(dir["Title.vob"]) +
                                        " -frames:v 1 -vf \"scale=trunc(iw*sar/2)*2:ih\" -pix_fmt bgr24",
                                    dir["shown.bmp"]));
    TBitmap disc;
    disc.LoadFromFile(dir["shown.bmp"]);
    fs::create_directories(kRenders);
    // The file names carry the aspect code so the two parameter runs do not overwrite each other.
    SaveBitmapToPng(preview, (kRenders / ("designer_" + std::to_string(aspect) + ".png")).string());
    SaveBitmapToPng(disc, (kRenders / ("disc_" + std::to_string(aspect) + ".png")).string());
    const TRect onDisc = RedBox(disc);
    ASSERT_GT(onDisc.Width(), 20);

    // The same shape, and the same share of the picture's width and height.
    EXPECT_NEAR(Ratio(onDisc), Ratio(shown), 0.05 * Ratio(shown)) << "designer " << shown.Width() << "x" << shown.Height()
                                                                   << ", disc " << onDisc.Width() << "x" << onDisc.Height();
    // Width and height are compared as shares of their own picture, within 0.01: 0.300 of the
    // preview against 0.305 of the disc passes, 0.320 does not.
    EXPECT_NEAR(static_cast<double>(onDisc.Width()) / disc.GetWidth(), static_cast<double>(shown.Width()) / preview.GetWidth(), 0.01);
    EXPECT_NEAR(static_cast<double>(onDisc.Height()) / disc.GetHeight(), static_cast<double>(shown.Height()) / preview.GetHeight(),
                0.01);
}

// Codes 2 and 1 run the test at 16:9 and at 4:3; the lambda gives each run a readable name.
INSTANTIATE_TEST_SUITE_P(BothAspects, MenuAspect, ::testing::Values(2, 1), [](const auto& Info) {
    return Info.param == 2 ? std::string("Wide16x9") : std::string("Standard4x3");
});

}  // namespace
