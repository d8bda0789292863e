// VOB files become clips through the real media library; whatever is not a readable MPEG
// program stream is refused; NTSC and PAL material mixed is reported one file per line.
#include <gtest/gtest.h>

#include "model/VobClip.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/CustomClass.h"
#include "core/MediaLibrary.h"
#include "tests/support/Fifo.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Builds ffmpeg arguments for a two-second clip of one colour at 25 frames a second with a 440 Hz
// tone, encoded as MPEG-2 video and AC-3 audio at 48000 Hz in a VOB container. Size sets the frame
// size, and so the line count that the tests read as NTSC or PAL.
std::string Vob(const std::string& Colour, const std::string& Size) {
    return "-f lavfi -i color=c=" + Colour + ":s=" + Size + ":r=25:d=2 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 "
           "-c:v mpeg2video -b:v 2M -aspect 4:3 -c:a ac3 -b:a 192k -ar 48000 -f vob";
}

void WriteBytes(const std::string& Path, const std::string& Bytes) {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out << Bytes;
}

// Reads at most Count bytes and shrinks the string to what was actually read, so a shorter file
// gives a shorter result.
std::string ReadBytes(const std::string& Path, std::size_t Count) {
    std::ifstream in(Path, std::ios::binary);
    std::string bytes(Count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(Count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

struct Files : testing_vcl::TTempFolder {
    bool made = false;
    // made stays false if the temporary folder could not be made or any ffmpeg run fails; the &&
    // chain stops at the first failure, so later files are not attempted.
    Files() : TTempFolder("vob_clip_test") {
        if (Path().empty()) return;
        made = testing_vcl::Ffmpeg(Vob("red", "720x480"), (*this)["ntsc a.vob"]) &&
               testing_vcl::Ffmpeg(Vob("blue", "720x480"), (*this)["ntsc b.VOB"]) &&
               testing_vcl::Ffmpeg(Vob("white", "720x576"), (*this)["pal.vob"]) &&
               testing_vcl::Ffmpeg("-f lavfi -i color=c=red:s=320x240 -frames:v 1", (*this)["picture.png"]) &&
               testing_vcl::Ffmpeg("-f lavfi -i color=c=red:s=320x240:r=25:d=1 -c:v mpeg4 -f mp4", (*this)["movie.mp4"]) &&
               testing_vcl::Ffmpeg("-f lavfi -i sine=frequency=440:duration=1 -c:a mp2 -f mpeg", (*this)["audio only.vob"]);
        if (!made) return;
        // Real files are copied under a .vob name, so the name alone must not be enough to make a
        // clip.
        fs::copy_file((*this)["picture.png"], (*this)["picture.vob"]);
        fs::copy_file((*this)["movie.mp4"], (*this)["movie.vob"]);
        WriteBytes((*this)["empty.vob"], "");
        WriteBytes((*this)["text.vob"], "not a video at all\n");
        // The pack header of a program stream, then noise.
        std::string noise = std::string("\x00\x00\x01\xBA", 4);
        // The fixed seed gives the same noise on every run.
        std::srand(7);
        for (int i = 0; i < 64 * 1024; ++i) noise += static_cast<char>(std::rand() & 0xFF);
        WriteBytes((*this)["corrupt.vob"], noise);
        // The first 2048 bytes of a real VOB give a valid start with the rest missing.
        WriteBytes((*this)["truncated.vob"], ReadBytes((*this)["ntsc a.vob"], 2048));
    }
};

// The files are made once, on first use, and shared by every test; each test checks made first, so
// a failed setup fails the test instead of testing absent files.
const Files& TestFiles() {
    static Files files;
    return files;
}

bool NearColour(TColor Colour, int R, int G, int B) {
    // Each channel may differ by up to 16, so a decoded colour close to the source still matches;
    // TColor keeps red in the low byte and blue in the high one.
    auto close = [](int a, int e) { return std::abs(a - e) <= 16; };
    return close(Colour & 0xFF, R) && close((Colour >> 8) & 0xFF, G) && close((Colour >> 16) & 0xFF, B);
}

TEST(VobClip, AVobBecomesAClipOfItsOwnFileWithItsFirstPicture) {
    ASSERT_TRUE(TestFiles().made);
    const std::string path = TestFiles()["ntsc a.vob"];
    // The clip records the VOB as both its file name and its VOB file. Its 480 lines make it NTSC,
    // and the centre of its first picture is near red.
    std::unique_ptr<TClipInfo> clip(MakeVobClip(path, TVobPicture::FirstPicture));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->s_FileName, path);
    EXPECT_EQ(clip->s_VobFile, path);
    EXPECT_EQ(clip->s_SubtitleFile, "");
    EXPECT_EQ(clip->i_SourceHeight, 480);
    EXPECT_EQ(clip->i_Duration, 2);
    EXPECT_TRUE(IsNtscClip(clip.get()));
    ASSERT_NE(clip->Picture, nullptr);
    ASSERT_NE(clip->Thumbnail, nullptr);
    EXPECT_TRUE(NearColour(clip->Picture->GetPixelColor(clip->Picture->GetWidth() / 2, clip->Picture->GetHeight() / 2), 255, 0, 0));
}

TEST(VobClip, WithoutPictureNoneIsMade) {
    ASSERT_TRUE(TestFiles().made);
    // With TVobPicture::None no picture is made, but the media information is still read: 576
    // lines, so not NTSC.
    std::unique_ptr<TClipInfo> clip(MakeVobClip(TestFiles()["pal.vob"], TVobPicture::None));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Picture, nullptr);
    EXPECT_EQ(clip->i_SourceHeight, 576);
    EXPECT_FALSE(IsNtscClip(clip.get()));
}

TEST(VobClip, WhatIsNoReadableProgramStreamIsRefused) {
    ASSERT_TRUE(TestFiles().made);
    // Every kind of bad input, plus a path that does not exist, must give null in both picture
    // modes.
    for (const char* name : {"empty.vob", "text.vob", "corrupt.vob", "truncated.vob", "picture.vob", "movie.vob",
                             "audio only.vob", "missing.vob"}) {
        for (TVobPicture picture : {TVobPicture::None, TVobPicture::FirstPicture}) {
            std::unique_ptr<TClipInfo> clip(MakeVobClip(TestFiles()[name], picture));
            EXPECT_EQ(clip, nullptr) << name;
        }
    }
}

// A pipe named like a VOB (its bytes starting as one) and a folder so named: neither is a clip,
// and the pipe is never read, which would wait for a writer for ever.
TEST(VobClip, APipeOrAFolderIsRefusedUnread) {
    ASSERT_TRUE(TestFiles().made);
    testing_vcl::TTempFolder dir("vob_clip_pipe");
    testing_vcl::TFifo fifo(dir["pipe.vob"], testing_vcl::ProgramStreamHead());
    ASSERT_TRUE(fifo.Made());
    ASSERT_TRUE(fs::create_directory(dir["folder.vob"]));
    for (const std::string& path : {fifo.Path(), dir["folder.vob"]}) {
        EXPECT_FALSE(StartsAsProgramStream(path)) << path;
        for (TVobPicture picture : {TVobPicture::None, TVobPicture::FirstPicture}) {
            std::unique_ptr<TClipInfo> clip(MakeVobClip(path, picture));
            EXPECT_EQ(clip, nullptr) << path;
        }
    }
    // The fifo still holds everything written to it, so neither the check nor MakeVobClip read
    // from it.
    EXPECT_EQ(fifo.Unread(), fifo.Written());
}

// Has C linkage so it can be registered as the library's frame entry, and it returns -1 every
// time.
extern "C" int FrameOnly(int, int, const char*, std::uint8_t**, std::int32_t*) { return -1; }

TEST(VobClip, WithoutTheMediaLibraryNothingIsMade) {
    ASSERT_TRUE(TestFiles().made);
    // The information entry point is missing: the library counts as missing.
    Win32_RegisterModule(MediaLibraryName, {{"X_Get_Frame", reinterpret_cast<FARPROC>(&FrameOnly)}});
    std::unique_ptr<TClipInfo> clip(MakeVobClip(TestFiles()["ntsc a.vob"], TVobPicture::FirstPicture));
    // The module is unregistered straight after the call, so later tests use the real library.
    Win32_UnregisterModule(MediaLibraryName);
    EXPECT_EQ(clip, nullptr);
}

struct ClipList {
    // owned keeps the clips alive and frees them when the test ends; list holds the same pointers
    // in the form MixedStandardsText takes.
    std::vector<std::unique_ptr<TClipInfo>> owned;
    std::vector<TClipInfo*> list;
    // Fills only the VOB path and the line count.
    void Add(const String& File, int Lines) {
        owned.push_back(std::make_unique<TClipInfo>());
        owned.back()->s_VobFile = File;
        owned.back()->i_SourceHeight = Lines;
        list.push_back(owned.back().get());
    }
};

TEST(VideoStandards, APalVobAmongNtscOnesMadeFromFiles) {
    ASSERT_TRUE(TestFiles().made);
    ClipList clips;
    for (const char* name : {"ntsc a.vob", "ntsc b.VOB", "pal.vob"}) {
        // emplace_back takes ownership of the raw pointer MakeVobClip returns, even a null one,
        // which the assertion then catches.
        clips.owned.emplace_back(MakeVobClip(TestFiles()[name], TVobPicture::None));
        ASSERT_NE(clips.owned.back(), nullptr) << name;
        clips.list.push_back(clips.owned.back().get());
    }
    // Under the heading, NTSC files come first and then PAL ones, each under its own line naming
    // the standard, with one file per line in the order the clips were given.
    EXPECT_EQ(MixedStandardsText(clips.list),
              "Unmatched video format clips added.\nThe following clip(s) is(are) NTSC : \n" + TestFiles()["ntsc a.vob"] +
                  "\n" + TestFiles()["ntsc b.VOB"] + "\nThe following clip(s) is(are) PAL : \n" + TestFiles()["pal.vob"] + "\n");
}

}  // namespace
