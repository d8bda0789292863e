/*
 * Tests TClipInfo, the record kept for each clip, and the views it makes. SetMediaInfo turns the
 * aspect code and flag into a display size and ratio. SetPicture scales a frame to a capped
 * picture and a thumbnail, and redraws any list row, menu tile or title button that already
 * exists. SetSubtitleFile switches the subtitle icon between the shared enabled and disabled
 * bitmaps. The list helpers RemoveClipFromList and ClearClipInfo and the row control TSetupImage
 * with its skins are covered too. The fixture installs solid red and blue icon bitmaps so the
 * icon's state can be read from one pixel, and its TearDown empties the global clip list, which
 * lets tests hand clips to ClipInfo instead of deleting them.
 */
#include "model/CustomClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>

#include "core/Pubfunction.h"
#include "model/ClipRow.h"
#include "model/MenuObjects.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

using testing_vcl::SolidBitmap;
using testing_vcl::TDeathWatch;

namespace {

// Written in the TColor layout, with red in the low byte and blue in the high one, so they compare
// directly with sampled pixels.
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;

// A clip as its creators make it: file name and media information at once.
TClipInfo* MakeClip(int Width, int Height, int Code, int Flag, int Duration = 60) {
    auto* clip = new TClipInfo();
    clip->SetFileName("/videos/holiday.mpg");
    // Frame rate, bitrates, sample rate and the seventh word are fixed; only size, aspect code,
    // flag and duration vary. The caller owns the returned clip.
    clip->SetMediaInfo(Duration, 25.0f, 5000.0f, Width, Height, Code, 48000, 7, 192.0f, Flag);
    return clip;
}

class ClipInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LanguageIni, nullptr);  // the built-in message texts
        // Both bitmaps are 25 x 73, the icon's size, so IconColour's pixel (12, 36) sits near its
        // centre and reads red when enabled and blue when disabled.
        SrtEnabledBmp = SolidBitmap(25, 73, Red);
        SrtDisabledBmp = SolidBitmap(25, 73, Blue);
    }
    // This runs after every test, so clips a test pushed onto ClipInfo are deleted here along with
    // the shared bitmaps.
    void TearDown() override {
        Pubfunction::ClearClipInfo();
        Pubfunction::FreeSharedBitmaps();
    }
    static TColor IconColour(TClipInfo* Clip) {
        return Clip->SrtIcon->GetPicture()->GetBitmap()->GetCanvas()->GetPixels(12, 36);
    }
};

// ---- construction and media information ---------------------------------------------------------

TEST_F(ClipInfoTest, ConstructorTakesTheGlobalDefaultsAndMakesOnlyTheIcon) {
    // These globals are set before construction to show that the constructor reads them.
    i_FontSize = 31;
    i_SubTitleLanguageCodeIndex = 4;
    TClipInfo clip;
    EXPECT_EQ(clip.i_SubtitleFontSize, 31);
    EXPECT_EQ(clip.i_SubtitleLanguageIndex, 4);
    EXPECT_EQ(clip.s_SubtitleFontName, "Tahoma");
    EXPECT_TRUE(clip.b_SubtitleEnabled);
    EXPECT_FALSE(clip.b_StretchToDisplay);
    EXPECT_DOUBLE_EQ(clip.d_AspectRatio, 1.0);
    ASSERT_NE(clip.SrtIcon, nullptr);
    EXPECT_EQ(clip.SrtIcon->Clip, &clip);
    // With no subtitle file the icon starts on the disabled, blue bitmap, and the other views stay
    // unmade until asked for.
    EXPECT_EQ(IconColour(&clip), Blue);
    EXPECT_EQ(clip.ListRow, nullptr);
    EXPECT_EQ(clip.Picture, nullptr);
    EXPECT_EQ(clip.Thumbnail, nullptr);
    EXPECT_EQ(clip.MenuTile, nullptr);
    EXPECT_EQ(clip.TitleButton, nullptr);
    EXPECT_EQ(clip.ChapterMenu, nullptr);
}

TEST_F(ClipInfoTest, MediaInfoGivesTheDisplaySizeOfTheAspectCode) {
    struct Case {
        int w, h, code, flag;
        int displayHeight;
        bool stretch;
    };
    // With flag 0 the display height is the width divided by the code's ratio: code 2 gives 720 /
    // (4/3) = 540, code 3 gives 720 * 9 / 16 = 405, and code 4 gives 720 / 2.21 = 325.8, truncated
    // to 325. Code 0 and the codes 5, -1 and 99 keep the source ratio, so the height stays 480.
    // Flags 1 and 5 keep the source height and turn stretching off.
    const Case cases[] = {
        {720, 480, 0, 0, 480, true},  {720, 480, 1, 0, 720, true},  {720, 480, 2, 0, 540, true},
        {720, 480, 3, 0, 405, true},  {720, 480, 4, 0, 325, true},  {720, 480, 3, 1, 480, false},
        {720, 576, 2, 5, 576, false}, {720, 480, 5, 0, 480, true},  {720, 480, -1, 0, 480, true},
        {720, 480, 99, 0, 480, true}, {1920, 1080, 3, 0, 1080, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TClipInfo> clip(MakeClip(c.w, c.h, c.code, c.flag));
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " code " << c.code << " flag " << c.flag);
        EXPECT_EQ(clip->i_DisplayWidth, c.w);
        EXPECT_EQ(clip->i_DisplayHeight, c.displayHeight);
        EXPECT_EQ(clip->b_StretchToDisplay, c.stretch);
        // In each case the stored ratio equals the width over the display height.
        EXPECT_DOUBLE_EQ(clip->d_AspectRatio, static_cast<double>(c.w) / c.displayHeight);
        EXPECT_EQ(clip->i_SourceHeight, c.h);
    }
}

TEST_F(ClipInfoTest, MediaInfoStoresEveryWordAndResetsRangeLetterboxAndSubtitle) {
    std::unique_ptr<TClipInfo> clip(MakeClip(720, 480, 2, 0, 100));
    // Trim, letterbox and subtitle are changed first so the second SetMediaInfo can be seen to
    // reset them: the trim goes back to 0 through the duration, the letterbox is on again and
    // there is no subtitle file.
    clip->SetTrim(10, 20);
    clip->b_AddLetterBox = false;
    clip->SetSubtitleFile("/nowhere/x.srt");
    clip->SetMediaInfo(90, 29.97f, 6000.5f, 352, 288, 3, 44100, 12, 128.0f, 0);
    EXPECT_EQ(clip->i_Duration, 90);
    EXPECT_FLOAT_EQ(clip->f_FrameRate, 29.97f);
    EXPECT_FLOAT_EQ(clip->f_VideoBitrate, 6000.5f);
    EXPECT_EQ(clip->i_Width, 352);
    EXPECT_EQ(clip->i_Height, 288);
    EXPECT_EQ(clip->i_AspectCode, 3);
    EXPECT_EQ(clip->i_AudioSampleRate, 44100);
    EXPECT_EQ(clip->i_InfoWord7, 12);
    EXPECT_FLOAT_EQ(clip->f_AudioBitrate, 128.0f);
    EXPECT_EQ(clip->i_InfoFlag, 0);
    EXPECT_EQ(clip->i_TrimStart, 0);
    EXPECT_EQ(clip->i_TrimEnd, 90);
    EXPECT_TRUE(clip->b_AddLetterBox);
    EXPECT_EQ(clip->s_SubtitleFile, "");
}

// Zero or negative sizes from a broken file must give finite, positive ratios.
TEST_F(ClipInfoTest, ZeroSizesGiveAUsableRatioAndPictureWithoutFault) {
    struct Case {
        int w, h, code, flag;
        int displayHeight;
    };
    // Code 3 still gives 405 with no source height, and a negative width gives a negative display
    // height. In every case the ratio must stay finite and positive, and the thumbnail must stay
    // within 4..296 by 4..220 in multiples of 4.
    const Case cases[] = {
        {0, 0, 0, 0, 0}, {720, 0, 0, 0, 0}, {0, 480, 0, 0, 480}, {0, 480, 3, 0, 0},
        {720, 0, 3, 0, 405}, {0, 0, 7, 0, 0}, {-720, 480, 3, 0, -405}, {720, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " code " << c.code);
        std::unique_ptr<TClipInfo> clip(MakeClip(c.w, c.h, c.code, c.flag));
        EXPECT_EQ(clip->i_DisplayHeight, c.displayHeight);
        double r = clip->d_AspectRatio;
        EXPECT_TRUE(std::isfinite(r) && r > 0) << r;
        // A fresh frame is made on each pass, because SetPicture resizes the frame it is given.
        std::unique_ptr<TBitmap> frame(SolidBitmap(64, 48, Red));
        clip->SetPicture(frame.get());
        ASSERT_NE(clip->Picture, nullptr);
        EXPECT_GE(clip->i_ThumbWidth, 4);
        EXPECT_LE(clip->i_ThumbWidth, 296);
        EXPECT_GE(clip->i_ThumbHeight, 4);
        EXPECT_LE(clip->i_ThumbHeight, 220);
        EXPECT_EQ(clip->i_ThumbWidth % 4, 0);
        EXPECT_EQ(clip->i_ThumbHeight % 4, 0);
    }
}

// Truncation is toward zero. Infinities, NaN and values outside the int range give the fallback,
// while 2147483647.5 truncates to the largest int and is kept.
TEST(TruncOr, TruncatesTowardZeroOrFallsBack) {
    EXPECT_EQ(TruncOr(405.9, 7), 405);
    EXPECT_EQ(TruncOr(-405.9, 7), -405);
    EXPECT_EQ(TruncOr(std::numeric_limits<double>::infinity(), 7), 7);
    EXPECT_EQ(TruncOr(-std::numeric_limits<double>::infinity(), 7), 7);
    EXPECT_EQ(TruncOr(std::nan(""), 7), 7);
    EXPECT_EQ(TruncOr(3e9, 7), 7);
    EXPECT_EQ(TruncOr(-3e9, 7), 7);
    EXPECT_EQ(TruncOr(2147483647.5, 7), 2147483647);
}

TEST(AspectRatioOfCode, TableAndOutOfRangeCodes) {
    // Code 0, like codes 5 and -3 below, gives width over height: 720 / 480 = 1.5.
    EXPECT_DOUBLE_EQ(AspectRatioOfCode(0, 720, 480), 1.5);
    EXPECT_DOUBLE_EQ(AspectRatioOfCode(1, 720, 480), 1.0);
    EXPECT_DOUBLE_EQ(AspectRatioOfCode(2, 720, 480), 4.0 / 3.0);
    EXPECT_DOUBLE_EQ(AspectRatioOfCode(3, 720, 480), 16.0 / 9.0);
    EXPECT_DOUBLE_EQ(AspectRatioOfCode(4, 720, 480), 2.21);
    EXPECT_DOUBLE_EQ(AspectRatioOfCode(5, 720, 480), 1.5);
    EXPECT_DOUBLE_EQ(AspectRatioOfCode(-3, 720, 480), 1.5);
}

// ---- pictures and thumbnails --------------------------------------------------------------------

TEST_F(ClipInfoTest, PictureIsDisplaySizedCappedAndThumbnailSizedByRatio) {
    struct Case {
        int w, h, code, flag;
        int pictureW, pictureH;
        int thumbW, thumbH;
    };
    // Pictures are capped at 720 by 576 with their ratio kept, so 1920 x 1080 becomes 720 x 405,
    // and 640 x 800 becomes 576 / 800 * 640 = 460.8, truncated to 460. The thumbnail fits 296 by
    // 220, and its other side rounds up to a multiple of 4: 720 x 405 gives 296 x 166.5, which
    // becomes 168, and 720 x 540 gives 293.3 x 220, which becomes 296.
    const Case cases[] = {
        {720, 480, 3, 0, 720, 405, 296, 168},   // 16:9 stretched to its display size
        {720, 480, 2, 0, 720, 540, 296, 220},   // 4:3 rounds up to the widest thumbnail
        {1920, 1080, 0, 1, 720, 405, 296, 168}, // capped, width-limited
        {640, 800, 0, 1, 460, 576, 176, 220},   // capped, height-limited
        {296, 220, 0, 0, 296, 220, 296, 220},   // exactly the thumbnail ratio: second branch
        {500, 500, 1, 1, 500, 500, 220, 220},   // square
        {720, 576, 0, 1, 720, 576, 276, 220},   // exactly the cap: left alone
        {720, 576, 4, 0, 720, 325, 296, 136},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " code " << c.code << " flag " << c.flag);
        std::unique_ptr<TClipInfo> clip(MakeClip(c.w, c.h, c.code, c.flag));
        std::unique_ptr<TBitmap> frame(SolidBitmap(c.w, c.h, Red));
        clip->SetPicture(frame.get());
        ASSERT_NE(clip->Picture, nullptr);
        EXPECT_EQ(clip->Picture->GetWidth(), c.pictureW);
        EXPECT_EQ(clip->Picture->GetHeight(), c.pictureH);
        // The centre pixel shows that the frame's colour survived the scaling.
        EXPECT_EQ(clip->Picture->GetCanvas()->GetPixels(c.pictureW / 2, c.pictureH / 2), Red);
        int tw = -1, th = -1;
        clip->GetThumbSize(&tw, &th);
        EXPECT_EQ(tw, c.thumbW);
        EXPECT_EQ(th, c.thumbH);
        // The frame comes back at the thumbnail size, and the thumbnail is made from it.
        EXPECT_EQ(frame->GetWidth(), c.thumbW);
        EXPECT_EQ(frame->GetHeight(), c.thumbH);
        ASSERT_NE(clip->Thumbnail, nullptr);
        EXPECT_EQ(clip->Thumbnail->GetWidth(), c.thumbW);
        EXPECT_EQ(clip->Thumbnail->GetHeight(), c.thumbH);
    }
}

TEST_F(ClipInfoTest, CapScalesTheOriginalFrameNotTheDisplayPicture) {
    // 1920 x 1080 with code 1 displays 1920 x 1920: capped height-limited from that size,
    // but the pixels come from the frame itself.
    std::unique_ptr<TClipInfo> clip(MakeClip(1920, 1080, 1, 0));
    std::unique_ptr<TBitmap> frame(SolidBitmap(1920, 1080, Red));
    // The top half stays red and the bottom half turns blue; in the 576-high picture, row 100
    // falls in the top half and row 500 in the bottom.
    frame->GetCanvas()->GetBrush()->SetColor(Blue);
    frame->GetCanvas()->FillRect(Rect(0, 540, 1920, 1080));  // bottom half blue
    clip->SetPicture(frame.get());
    ASSERT_EQ(clip->Picture->GetWidth(), 576);
    ASSERT_EQ(clip->Picture->GetHeight(), 576);
    EXPECT_EQ(clip->Picture->GetCanvas()->GetPixels(288, 100), Red);
    EXPECT_EQ(clip->Picture->GetCanvas()->GetPixels(288, 500), Blue);
}

// A null frame leaves the picture and thumbnail as they were, both before and after a picture
// exists; SetMenuThumbnail with null likewise keeps the 296-wide thumbnail.
TEST_F(ClipInfoTest, NullFrameChangesNothing) {
    std::unique_ptr<TClipInfo> clip(MakeClip(720, 480, 3, 0));
    clip->SetPicture(nullptr);
    EXPECT_EQ(clip->Picture, nullptr);
    EXPECT_EQ(clip->Thumbnail, nullptr);
    std::unique_ptr<TBitmap> frame(SolidBitmap(720, 480, Red));
    clip->SetPicture(frame.get());
    TBitmap* picture = clip->Picture;
    clip->SetPicture(nullptr);
    EXPECT_EQ(clip->Picture, picture);
    EXPECT_EQ(clip->Picture->GetWidth(), 720);
    clip->SetMenuThumbnail(nullptr);
    EXPECT_EQ(clip->Thumbnail->GetWidth(), 296);
}

TEST_F(ClipInfoTest, GetThumbSizeAcceptsNullOutParameters) {
    std::unique_ptr<TClipInfo> clip(MakeClip(720, 480, 3, 0));
    std::unique_ptr<TBitmap> frame(SolidBitmap(720, 480, Red));
    clip->SetPicture(frame.get());
    int w = 0, h = 0;
    // A null pointer is skipped while the other output is still filled; the 720 x 405 picture
    // gives 296 x 168.
    clip->GetThumbSize(&w, nullptr);
    clip->GetThumbSize(nullptr, &h);
    clip->GetThumbSize(nullptr, nullptr);
    EXPECT_EQ(w, 296);
    EXPECT_EQ(h, 168);
}

TEST_F(ClipInfoTest, SetPictureRedrawsTheRowTileAndButtonItHas) {
    std::unique_ptr<TClipInfo> clip(MakeClip(720, 480, 3, 0));
    std::unique_ptr<TBitmap> frame(SolidBitmap(720, 480, Red));
    clip->SetPicture(frame.get());
    EXPECT_EQ(clip->MenuTile, nullptr);  // made only on demand
    EXPECT_EQ(clip->TitleButton, nullptr);
    clip->RefreshMenuImage();
    clip->RefreshTitleButton();
    ASSERT_NE(clip->MenuTile, nullptr);
    ASSERT_NE(clip->TitleButton, nullptr);
    EXPECT_EQ(clip->MenuTile->Clip, clip.get());
    EXPECT_EQ(clip->TitleButton->Clip, clip.get());
    // The title button is made 104 x 78.
    EXPECT_EQ(clip->TitleButton->GetWidth(), 104);
    EXPECT_EQ(clip->TitleButton->GetHeight(), 78);

    std::unique_ptr<TBitmap> blue(SolidBitmap(720, 480, Blue));
    // The new blue picture must reach the row, tile and button made earlier without any refresh
    // call.
    clip->SetPicture(blue.get());
    // 16:9 in 80 x 60, ratio kept: 80 x 45 centred at (10, 7) in the row, (5, 6) in the tile.
    EXPECT_EQ(clip->ListRow->GetCanvas()->GetPixels(10 + 40, 7 + 30), Blue);
    // Row 7 + 2 = 9 lies in the band above the 45-high picture, which stays black.
    EXPECT_EQ(clip->ListRow->GetCanvas()->GetPixels(10 + 40, 7 + 2), clBlack);
    EXPECT_EQ(clip->MenuTile->GetCanvas()->GetPixels(5 + 40, 6 + 30), Blue);
    EXPECT_EQ(clip->TitleButton->GetCanvas()->GetPixels(52, 39), Blue);
}

// Without a picture, neither refresh call makes its view.
TEST_F(ClipInfoTest, RefreshWithoutPictureMakesNoView) {
    std::unique_ptr<TClipInfo> clip(MakeClip(720, 480, 3, 0));
    clip->RefreshMenuImage();
    clip->RefreshTitleButton();
    EXPECT_EQ(clip->MenuTile, nullptr);
    EXPECT_EQ(clip->TitleButton, nullptr);
}

TEST_F(ClipInfoTest, TitleButtonKeepsItsLockRatioWhenThePictureChanges) {
    std::unique_ptr<TClipInfo> clip(MakeClip(720, 480, 3, 0));
    std::unique_ptr<TBitmap> frame(SolidBitmap(720, 480, Red));
    clip->SetPicture(frame.get());
    clip->RefreshTitleButton();
    // Locking the ratio to the picture sets the height to 65. The test then forces 104 x 78 and
    // checks that a refresh restores 65 rather than keeping the forced size.
    clip->TitleButton->SetLockRatio(clip->Picture, true);
    EXPECT_EQ(clip->TitleButton->GetHeight(), 65);
    clip->TitleButton->SetBounds(0, 0, 104, 78);
    clip->RefreshTitleButton();
    EXPECT_EQ(clip->TitleButton->GetWidth(), 104);
    EXPECT_EQ(clip->TitleButton->GetHeight(), 65);
}

// ---- the row's texts and the subtitle icon ------------------------------------------------------

TEST_F(ClipInfoTest, RowShowsNameMediaInformationAndRange) {
    // The clip goes onto ClipInfo so TearDown deletes it.
    auto* clip = new TClipInfo();
    ClipInfo.push_back(clip);
    clip->SetFileName("/home/me/videos/Summer 2024.avi");
    ASSERT_NE(clip->ListRow, nullptr);
    EXPECT_EQ(clip->ListRow->Clip, clip);
    EXPECT_EQ(clip->ListRow->GetLine(0), "Clip Name : Summer 2024.avi");
    // Bitrates print with two decimals, so 8000.456 shows as 8000.46, and the 3725-second duration
    // shows as 01:02:05 (3600 + 2 * 60 + 5).
    clip->SetMediaInfo(3725, 29.97f, 8000.456f, 720, 480, 2, 48000, 0, 192.0f, 0);
    EXPECT_EQ(clip->ListRow->GetLine(1), "Video : Size 720:480, Bitrate 8000.46, Frame Rate 29.97");
    EXPECT_EQ(clip->ListRow->GetLine(2), "Audio : Bitrate 192.00, Sample Rate 48000");
    EXPECT_EQ(clip->ListRow->GetLine(3), "Start Time : 00:00:00, End Time : 01:02:05");
    // 61 seconds shows as 00:01:01 and 3600 as 01:00:00.
    clip->SetTrim(61, 3600);
    EXPECT_EQ(clip->i_TrimStart, 61);
    EXPECT_EQ(clip->i_TrimEnd, 3600);
    EXPECT_EQ(clip->ListRow->GetLine(3), "Start Time : 00:01:01, End Time : 01:00:00");
}

// A clip without sound, or a rate the file does not tell, shows as unknown rather than as 0.
TEST_F(ClipInfoTest, RowShowsUnknownRatesAsUnknown) {
    struct Case { float VideoKbps; int SampleRate; float AudioKbps; const char* Line2; const char* Line3; };
    // A zero video bitrate, audio bitrate or sample rate prints as "-", while the frame rate keeps
    // two decimals. The seventh word is 2 only in cases that have a sample rate.
    const Case cases[] = {
        {1500.0f, 0, 0.0f, "Video : Size 320:240, Bitrate 1500.00, Frame Rate 25.00", "Audio : Bitrate -, Sample Rate -"},
        {0.0f, 44100, 0.0f, "Video : Size 320:240, Bitrate -, Frame Rate 25.00", "Audio : Bitrate -, Sample Rate 44100"},
        {800.0f, 48000, 127.64f, "Video : Size 320:240, Bitrate 800.00, Frame Rate 25.00",
         "Audio : Bitrate 127.64, Sample Rate 48000"},
    };
    for (const Case& c : cases) {
        auto* clip = new TClipInfo();
        ClipInfo.push_back(clip);
        clip->SetFileName("/v/clip.mkv");
        clip->SetMediaInfo(3, 25.0f, c.VideoKbps, 320, 240, 0, c.SampleRate, c.SampleRate > 0 ? 2 : 0, c.AudioKbps, 0);
        EXPECT_EQ(clip->ListRow->GetLine(1), c.Line2);
        EXPECT_EQ(clip->ListRow->GetLine(2), c.Line3);
    }
}

TEST_F(ClipInfoTest, SetTrimAloneMakesTheRow) {
    TClipInfo clip;
    // A trim alone makes the row, with an empty name line since no file name was set.
    clip.SetTrim(1, 2);
    ASSERT_NE(clip.ListRow, nullptr);
    EXPECT_EQ(clip.ListRow->GetLine(3), "Start Time : 00:00:01, End Time : 00:00:02");
    EXPECT_EQ(clip.ListRow->GetLine(0), "");
}

TEST_F(ClipInfoTest, SubtitleIconFollowsWhetherTheFileExists) {
    // Only a.srt is written in the temporary folder, so missing.srt never exists.
    testing_vcl::TTempFolder folder("clipsrt");
    std::string srt = folder["a.srt"];
    std::ofstream(srt) << "1\n00:00:01,000 --> 00:00:02,000\nHello\n";

    std::unique_ptr<TClipInfo> clip(MakeClip(720, 480, 3, 0));
    // The path is stored even when the file is missing; only the icon tells whether the file
    // exists.
    clip->SetSubtitleFile(folder["missing.srt"]);
    EXPECT_EQ(IconColour(clip.get()), Blue);
    EXPECT_EQ(clip->s_SubtitleFile, folder["missing.srt"]);
    clip->SetSubtitleFile(srt);
    EXPECT_EQ(IconColour(clip.get()), Red);
    EXPECT_EQ(clip->s_SubtitleFile, srt);
    // Clearing the file turns b_SubtitleEnabled back on as well as showing the disabled icon.
    clip->b_SubtitleEnabled = false;
    clip->SetSubtitleFile("");
    EXPECT_EQ(IconColour(clip.get()), Blue);
    EXPECT_TRUE(clip->b_SubtitleEnabled);
    clip->SetSubtitleFile(srt);
    clip->SetSubtitleFile(folder.Path());  // a folder is no subtitle file
    EXPECT_EQ(clip->s_SubtitleFile, folder.Path());
    EXPECT_EQ(IconColour(clip.get()), Blue);
}

// ---- the list and deletion ----------------------------------------------------------------------

TEST_F(ClipInfoTest, RemoveClipFromListFindsShiftsAndDeletes) {
    // The watch records watched components as they are destroyed, so the subtitle icon's deletion
    // shows that the clip itself was deleted.
    TDeathWatch watch;
    TClipInfo* a = MakeClip(720, 480, 3, 0);
    TClipInfo* b = MakeClip(720, 480, 3, 0);
    TClipInfo* c = MakeClip(720, 480, 3, 0);
    ClipInfo = {a, b, c};
    watch.Watch(b->SrtIcon);

    // The return value is the index the clip held: b sat at 1, and after the shift c is at 1 as
    // well.
    EXPECT_EQ(RemoveClipFromList(ClipInfo, b, true), 1);
    EXPECT_EQ(ClipInfo, (std::vector<TClipInfo*>{a, c}));
    EXPECT_EQ(watch.gone.size(), 1u);

    // With false, the clip leaves the list but is not deleted.
    EXPECT_EQ(RemoveClipFromList(ClipInfo, c, false), 1);
    EXPECT_EQ(ClipInfo, (std::vector<TClipInfo*>{a}));
    EXPECT_EQ(c->i_Width, 720);  // still alive: the caller keeps it

    // A clip no longer in the list, or null, gives -1 and leaves the list unchanged.
    EXPECT_EQ(RemoveClipFromList(ClipInfo, c, true), -1);
    EXPECT_EQ(RemoveClipFromList(ClipInfo, nullptr, true), -1);
    EXPECT_EQ(ClipInfo, (std::vector<TClipInfo*>{a}));
    EXPECT_EQ(c->i_Width, 720);
    delete c;

    EXPECT_EQ(RemoveClipFromList(ClipInfo, a, true), 0);
    EXPECT_TRUE(ClipInfo.empty());
}

TEST_F(ClipInfoTest, RemoveClipFromListTakesTheFirstOfTwoEntries) {
    TClipInfo* a = MakeClip(720, 480, 3, 0);
    TClipInfo* b = MakeClip(720, 480, 3, 0);
    std::vector<TClipInfo*> list{b, a, b};
    // Only the first of the two entries is removed, at index 0; the later b stays.
    EXPECT_EQ(RemoveClipFromList(list, b, false), 0);
    EXPECT_EQ(list, (std::vector<TClipInfo*>{a, b}));
    // Both clips are deleted here, since nothing else owns them.
    delete a;
    delete b;
}

// A clip with every view it makes: list row, subtitle icon, menu tile, title button, and a
// chapter button and label for each of the seconds.
TClipInfo* ClipWithEveryView(std::initializer_list<int> ChapterSeconds) {
    // The caller owns the returned clip; the frame is freed when the function returns.
    TClipInfo* clip = MakeClip(720, 480, 3, 0);
    std::unique_ptr<TBitmap> frame(SolidBitmap(720, 480, Red));
    clip->SetPicture(frame.get());
    clip->RefreshMenuImage();
    clip->RefreshTitleButton();
    // The chapter menu is created with the clip as its argument; the labels are made without an
    // owner and handed to it.
    clip->ChapterMenu = new TSubChapter(clip);
    for (int second : ChapterSeconds) {
        clip->ChapterMenu->AddButton(frame.get(), second);
        clip->ChapterMenu->AddLabel(new TLabel(nullptr));
    }
    return clip;
}

TEST_F(ClipInfoTest, DeletingAClipDeletesEveryView) {
    TDeathWatch watch;
    TClipInfo* clip = ClipWithEveryView({5});
    for (TComponent* view : std::initializer_list<TComponent*>{
             clip->ListRow, clip->SrtIcon, clip->MenuTile, clip->TitleButton, clip->ChapterMenu->GetButton(0),
             clip->ChapterMenu->GetLabel(0)})
        watch.Watch(view);
    // Six views are watched: row, icon, tile, button, one chapter button and one chapter label.
    ASSERT_EQ(watch.watched, 6);
    // Deleting the clip must free all six.
    delete clip;
    EXPECT_EQ(watch.gone.size(), 6u);
}

// The windows put a clip's views on their panels, and a panel frees its children: a panel freed
// before the clip leaves the clip nothing to free twice.
TEST_F(ClipInfoTest, ViewsFreedWithTheirParentFirstLeaveTheClipConsistent) {
    TDeathWatch watch;
    TClipInfo* clip = ClipWithEveryView({5, 9});
    auto* panel = new TPanel(nullptr);
    // Every view but the second chapter button and label goes on the panel.
    std::vector<TControl*> onPanel{clip->ListRow, clip->SrtIcon, clip->MenuTile, clip->TitleButton,
                                   clip->ChapterMenu->GetButton(0), clip->ChapterMenu->GetLabel(0)};
    for (TControl* view : onPanel) {
        view->SetParent(panel);
        watch.Watch(view);
    }
    // The second button and label stay off the panel, so only the clip can free them.
    TSubButtonImage* keptButton = clip->ChapterMenu->GetButton(1);
    TLabel* keptLabel = clip->ChapterMenu->GetLabel(1);
    watch.Watch(keptButton);
    watch.Watch(keptLabel);

    // Freeing the panel frees its six children, the clip's pointers to them become null, and the
    // chapter lists keep only the pair left off the panel.
    delete panel;
    EXPECT_EQ(watch.gone.size(), onPanel.size());
    EXPECT_EQ(clip->ListRow, nullptr);
    EXPECT_EQ(clip->SrtIcon, nullptr);
    EXPECT_EQ(clip->MenuTile, nullptr);
    EXPECT_EQ(clip->TitleButton, nullptr);
    ASSERT_NE(clip->ChapterMenu, nullptr);
    EXPECT_EQ(clip->ChapterMenu->Buttons, (std::vector<TSubButtonImage*>{keptButton}));
    EXPECT_EQ(clip->ChapterMenu->Labels, (std::vector<TLabel*>{keptLabel}));

    // The clip makes its views again on demand, and frees only what is left.
    clip->RefreshMenuImage();
    EXPECT_NE(clip->MenuTile, nullptr);
    delete clip;
    // The remade tile is not watched, so only the kept button and label add to the count: 6 + 2.
    EXPECT_EQ(watch.gone.size(), onPanel.size() + 2);
}

TEST_F(ClipInfoTest, ClearClipInfoDeletesEveryClipAndForgetsTheMusic) {
    TDeathWatch watch;
    // Each clip's row and icon are watched, two per clip, so three clips give the six counted
    // below.
    for (int i = 0; i < 3; ++i) {
        ClipInfo.push_back(MakeClip(720, 480, 3, 0));
        watch.Watch(ClipInfo.back()->ListRow);
        watch.Watch(ClipInfo.back()->SrtIcon);
    }
    // ClearClipInfo also clears the background music path.
    s_BackgroundMusicFile = "/music/theme.mp3";
    Pubfunction::ClearClipInfo();
    EXPECT_TRUE(ClipInfo.empty());
    EXPECT_EQ(s_BackgroundMusicFile, "");
    EXPECT_EQ(watch.gone.size(), 6u);
    Pubfunction::ClearClipInfo();  // an empty list is fine
    EXPECT_TRUE(ClipInfo.empty());
}

// ---- the row and icon controls ------------------------------------------------------------------

// A skin bitmap that is see-through (key colour) except for a band along its top.
TBitmap* SkinWithBand(int Width, int Height, TColor Band) {
    // The bitmap is filled with the key colour, with a band 4 pixels high across the top.
    TBitmap* b = SolidBitmap(Width, Height, 0x797571);
    b->GetCanvas()->GetBrush()->SetColor(Band);
    b->GetCanvas()->FillRect(Rect(0, 0, Width, 4));
    return b;
}

TEST_F(ClipInfoTest, RowIsAKeyColouredSeeThroughRowOfItsClip) {
    TClipInfo clip;
    TSetupImage row(nullptr, &clip);
    // The row is 409 x 77, transparent, filled with the key colour, and draws in Tahoma 8; line
    // indexes outside 0..3 give an empty string.
    EXPECT_EQ(row.GetWidth(), 409);
    EXPECT_EQ(row.GetHeight(), 77);
    EXPECT_TRUE(row.GetTransparent());
    EXPECT_EQ(row.Clip, &clip);
    EXPECT_EQ(row.GetCanvas()->GetPixels(200, 70), static_cast<TColor>(0x797571));
    EXPECT_EQ(row.GetCanvas()->GetFont()->GetName(), "Tahoma");
    EXPECT_EQ(row.GetCanvas()->GetFont()->GetSize(), 8);
    EXPECT_EQ(row.GetLine(-1), "");
    EXPECT_EQ(row.GetLine(4), "");
}

TEST_F(ClipInfoTest, RowSkinFollowsSelectionAndHoverAndKeepsTheThumbnailVisible) {
    // Each skin has its own band colour, so the pixel at (300, 1), inside the band, shows which
    // skin is drawn: the first for plain, the second for hover, the third for selected, and the
    // fourth for selected under the pointer.
    SetupClipUnSelectBmp = SkinWithBand(409, 77, Red);
    SetupClipUnSelectBmpOn = SkinWithBand(409, 77, Blue);
    SetupClipSelectBmp = SkinWithBand(409, 77, 0x00FF00);
    SetupClipSelectBmpOn = SkinWithBand(409, 77, 0x00FFFF);
    TSetupImage row(nullptr, nullptr);
    std::unique_ptr<TBitmap> thumb(SolidBitmap(80, 60, Blue));
    // The null second call keeps the first thumbnail, as the checks at (10, 7) below show.
    row.DrawThumbnail(thumb.get());
    row.DrawThumbnail(nullptr);
    auto band = [&] { return row.GetCanvas()->GetPixels(300, 1); };
    EXPECT_EQ(band(), Red);
    // The enter and leave messages are sent straight to the control, setting and clearing hover
    // without a real pointer.
    row.Perform(CM_MOUSEENTER);
    EXPECT_TRUE(row.b_Hover);
    EXPECT_EQ(band(), Blue);
    row.Select(true);
    EXPECT_TRUE(row.b_Selected);
    EXPECT_EQ(band(), static_cast<TColor>(0x00FFFF));
    row.Perform(CM_MOUSELEAVE);
    EXPECT_FALSE(row.b_Hover);
    EXPECT_EQ(band(), static_cast<TColor>(0x00FF00));
    // The skin's see-through parts leave the thumbnail at (10, 7) as drawn.
    EXPECT_EQ(row.GetCanvas()->GetPixels(10, 7), Blue);
    // The thumbnail covers 80 x 60 from (10, 7), so (89, 66) is its last pixel and (90, 66)
    // already shows the key colour.
    EXPECT_EQ(row.GetCanvas()->GetPixels(89, 66), Blue);
    EXPECT_EQ(row.GetCanvas()->GetPixels(90, 66), static_cast<TColor>(0x797571));
    EXPECT_FALSE(SetupClipSelectBmp->GetTransparent());  // the shared skin is left as it was
}

TEST_F(ClipInfoTest, RowLinesStayInsideTheirRectangles) {
    TSetupImage row(nullptr, nullptr);
    row.GetCanvas()->GetBrush()->SetColor(Red);
    row.GetCanvas()->FillRect(Rect(0, 0, 409, 77));
    String longText(200, 'W');
    // These are the tops of the four text lines, and y + 5 falls inside each line. Red left at x
    // 111 and 392 shows that no text spilled past its rectangle on either side.
    const int tops[4] = {12, 26, 38, 50};
    row.SetLine1(longText);
    row.SetLine2(longText);
    row.SetLine3(longText);
    row.SetLine4(longText);
    for (int y : tops) {
        SCOPED_TRACE(y);
        EXPECT_EQ(row.GetCanvas()->GetPixels(111, y + 5), Red);
        EXPECT_EQ(row.GetCanvas()->GetPixels(392, y + 5), Red);
    }
    // Rows 11 and 64, just above the first line and below the last, stay red as well.
    EXPECT_EQ(row.GetCanvas()->GetPixels(200, 11), Red);
    EXPECT_EQ(row.GetCanvas()->GetPixels(200, 64), Red);
    // The rectangle's background is the key colour, behind the text.
    int keyed = 0;
    // Key-coloured pixels in row 51 show that the rectangle is filled with the key colour wherever
    // there is no ink.
    for (int x = 112; x < 392; ++x) keyed += row.GetCanvas()->GetPixels(x, 51) == static_cast<TColor>(0x797571);
    EXPECT_GT(keyed, 0);
    // The full text is kept even though only part of it fits.
    EXPECT_EQ(row.GetLine(3), longText);
}

TEST_F(ClipInfoTest, SubtitleIconSize) {
    TClipInfo clip;
    EXPECT_EQ(clip.SrtIcon->GetWidth(), 25);
    EXPECT_EQ(clip.SrtIcon->GetHeight(), 73);
    // With no argument the icon shows the enabled bitmap; passing false still disables the control
    // itself.
    clip.SrtIcon->SetEnabled();
    EXPECT_EQ(IconColour(&clip), Red);
    clip.SrtIcon->SetEnabled(false);  // the control's own switch is still there
    EXPECT_FALSE(clip.SrtIcon->GetEnabled());
}

}  // namespace
