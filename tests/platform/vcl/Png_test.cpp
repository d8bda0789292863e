// The PNG writer, checked by reading the files back with libpng.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/vcl/PngWriter.h"

namespace {

// Image header fields and the pixels as 3 bytes per pixel, row after row.
struct PngRead {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    std::vector<Byte> rgb;
};

// Reads each row straight into a width × 3 slice, so the contents only make sense for 8-bit RGB,
// which the tests check through bitDepth and colorType.
bool ReadPng(const String& path, PngRead& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers passed, libpng jumps back here on a read error, and the file and
    // structs are released before answering false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    out.bitDepth = png_get_bit_depth(png, info);
    out.colorType = png_get_color_type(png, info);
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    for (png_uint_32 y = 0; y < out.height; ++y) png_read_row(png, out.rgb.data() + y * out.width * 3, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

class PngFiles : public ::testing::Test {
protected:
    // Each test gets its own new folder, so a file count and planted links see nothing from other
    // tests.
    void SetUp() override {
        char tmpl[] = "/tmp/pngtestXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
    }
    String dir;
};

TEST_F(PngFiles, WritesRgb8WithExactPixels) {
    TBitmap b(7, 5, pf24bit);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) b.GetCanvas()->SetPixels(x, y, static_cast<TColor>(RGB(x * 30, y * 50, 255 - x - y)));
    SaveBitmapToPng(b, dir + "/a.png");
    PngRead r;
    ASSERT_TRUE(ReadPng(dir + "/a.png", r));
    EXPECT_EQ(r.width, 7u);
    EXPECT_EQ(r.height, 5u);
    EXPECT_EQ(r.bitDepth, 8);
    EXPECT_EQ(r.colorType, PNG_COLOR_TYPE_RGB);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            // Pixel (x,y) starts at (y × 7 + x) × 3, so (2,1) starts at byte 27.
            const Byte* p = &r.rgb[static_cast<size_t>((y * 7 + x) * 3)];
            EXPECT_EQ(RGB(p[0], p[1], p[2]), RGB(x * 30, y * 50, 255 - x - y)) << x << "," << y;
        }
    // Only a.png may remain, so any work file used while saving must be gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no work file is left";
}

// A link planted where the work file used to be, or at the picture's own name, is never written
// through: the file it points at keeps its bytes, and the picture takes the name.
TEST_F(PngFiles, APlantedLinkIsNeverWrittenThrough) {
    const String victim = dir + "/victim";
    { std::ofstream(victim) << "keep me"; }
    // The work file's name, a.png.part, is taken in advance by a link to the victim.
    ASSERT_EQ(symlink(victim.c_str(), (dir + "/a.png.part").c_str()), 0);
    TBitmap b(4, 3, pf24bit);
    SaveBitmapToPng(b, dir + "/a.png");
    ASSERT_EQ(symlink(victim.c_str(), (dir + "/b.png").c_str()), 0);
    SaveBitmapToPng(b, dir + "/b.png");
    std::ifstream in(victim);
    // Both saves are checked at once: neither may change the victim's bytes.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    PngRead r;
    EXPECT_TRUE(ReadPng(dir + "/a.png", r));
    EXPECT_FALSE(std::filesystem::is_symlink(std::string(dir + "/b.png")));
    EXPECT_TRUE(ReadPng(dir + "/b.png", r));
}

TEST_F(PngFiles, OtherFormatsAreWrittenAsTheirColours) {
    TBitmap src(3, 2, pf24bit);
    src.GetCanvas()->SetPixels(0, 0, clRed);
    src.GetCanvas()->SetPixels(2, 1, clBlue);
    TBitmap b;
    b.Assign(&src);
    // The saved picture is no longer 24-bit, yet the file is still RGB with the original colours.
    b.SetPixelFormat(pf8bit);
    SaveBitmapToPng(b, dir + "/b.png");
    PngRead r;
    ASSERT_TRUE(ReadPng(dir + "/b.png", r));
    EXPECT_EQ(r.colorType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(RGB(r.rgb[0], r.rgb[1], r.rgb[2]), static_cast<COLORREF>(clRed));
    // Byte 15 is pixel (2,1): (1 × 3 + 2) × 3.
    EXPECT_EQ(RGB(r.rgb[15], r.rgb[16], r.rgb[17]), static_cast<COLORREF>(clBlue));
}

TEST_F(PngFiles, FailuresRaiseOrAnswerFalseAndLeaveNoFile) {
    TBitmap empty;
    // A bitmap with no size raises before any file is made.
    EXPECT_THROW(SaveBitmapToPng(empty, dir + "/a.png"), EInvalidGraphic);
    EXPECT_FALSE(FileExists(dir + "/a.png"));
    TBitmap b(2, 2, pf24bit);
    String missing = dir + "/no/such/folder/a.png";
    EXPECT_THROW(SaveBitmapToPng(b, missing), EFCreateError);
    String err;
    // The Try form answers false and fills the message instead of raising.
    EXPECT_FALSE(TrySaveBitmapToPng(b, missing, &err));
    EXPECT_FALSE(err.empty());
    // The message pointer may be left out.
    EXPECT_TRUE(TrySaveBitmapToPng(b, dir + "/a.png"));
    EXPECT_TRUE(FileExists(dir + "/a.png"));
}

}  // namespace
