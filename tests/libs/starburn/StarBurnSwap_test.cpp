// What is burned is what was checked: a file of the DVD folder swapped for a link to a private
// file between the check (the image sized) and the image (streamed to the disc) never puts the
// private bytes on the disc, whoever swaps it. The burns are real, onto a file as a drive.
#include "tests/support/DvdFolderFixture.h"
#include "tests/support/OrdinaryUser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace starburn_test;
namespace fs = std::filesystem;

namespace {

const std::string kSecret = "PRIVATE-BYTES-NOBODY-ELSE-MAY-READ";

class StarBurnSwap : public TDvdFolderSuite<StarBurnSwap> {
public:
    static constexpr const char* kFolderPrefix = "starburn-swap";

protected:

    // Checks Folder (the image sized), lets Between happen, then streams the image onto a file
    // drive; the burn's result, with the drive's bytes in Disc.
    std::uint32_t CheckSwapAndBurn(const std::string& folder, const std::function<void()>& between,
                                   std::vector<char>& disc) {
        StarBurnDVDVideo* video = nullptr;
        std::uint32_t result = sdk_.Api().StarBurn_DVDVideo_Create(&video, folder.c_str(), 1, text_, sizeof text_,
                                                                   &status_, "DVD_Disc", "Tamberlo", "Plenorix", 2007,
                                                                   7, 1, 0, 0, 0, 0);
        EXPECT_EQ(result, STARBURN_OK) << text_;
        if (result != STARBURN_OK) return result;
        between();
        const std::string drive = folder + ".iso";
        StarBurnGrabber* grabber = nullptr;
        EXPECT_EQ(sdk_.Api().StarBurn_CdvdBurnerGrabber_CreateEx(&grabber, text_, sizeof text_, &status_, &cdb_,
                                                                  nullptr, nullptr, ("stdio:" + drive).c_str(), 0),
                  STARBURN_OK);
        StarBurnTree* tree = nullptr;
        sdk_.Api().StarBurn_DVDVideo_GetTreeNode(video, &tree);
        result = sdk_.Api().StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(grabber, text_, sizeof text_, &status_,
                                                                          &cdb_, tree, 1, 0, 0, 1, 5);
        sdk_.Api().StarBurn_CdvdBurnerGrabber_Destroy(&grabber);
        sdk_.Api().StarBurn_DVDVideo_Destroy(&video);
        disc = ReadBytes(drive);
        return result;
    }

    static bool Holds(const std::vector<char>& bytes, const std::string& text) {
        return std::string(bytes.begin(), bytes.end()).find(text) != std::string::npos;
    }

    char text_[STARBURN_TEXT_SIZE] = {};
    std::uint32_t status_ = 0;
    StarBurnCdbFailure cdb_{};
};

// The swap: the title's VOB replaced by a link to the private file.
bool Swap(const std::string& video, const std::string& secret) {
    const std::string vob = video + "/VTS_01_1.VOB";
    return ::unlink(vob.c_str()) == 0 && ::symlink(secret.c_str(), vob.c_str()) == 0;
}

TEST_F(StarBurnSwap, AFileSwappedForALinkBetweenCheckAndImageNeverReachesTheDisc) {
    // The private file: this user's alone, large enough to fill the VOB's place.
    const std::string secret = work_ + "/private.bin";
    {
        std::ofstream out(secret, std::ios::binary);
        for (int i = 0; i < 20000; ++i) out << kSecret;
    }
    ::chmod(secret.c_str(), 0600);
    ::chmod(work_.c_str(), 0755);   // others may come this far, as into a home folder

    struct Case {
        const char* Name;
        // What happens to the checked folder before the image streams; true when the swap was done.
        std::function<bool(const std::string& Video)> Between;
        bool Swapped;
        bool Burnt;
        const char* Why;   // in the refusal's words
    };
    const std::vector<Case> cases = {
        // The folder is the user's alone: another user cannot swap anything, the disc is burned
        // with the checked VOB.
        {"another user tries, in a folder of the user's alone",
         [&secret](const std::string& v) {
             testing_vcl::TAsOrdinaryUser nobody;
             EXPECT_TRUE(nobody.Ok());
             return Swap(v, secret);
         },
         false, true, ""},
        // The folder opened to others after the check: the image is not made from it.
        {"another user swaps, in a folder opened to others after the check",
         [&secret](const std::string& v) {
             ::chmod(v.c_str(), 0777);
             testing_vcl::TAsOrdinaryUser nobody;
             EXPECT_TRUE(nobody.Ok());
             return Swap(v, secret);
         },
         true, false, "another user can change"},
        // Whoever swaps it, a link that appeared after the check is refused as at the check.
        {"the file swapped by the user's own hand", [&secret](const std::string& v) { return Swap(v, secret); },
         true, false, "outside the VIDEO_TS folder"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string folder = work_ + "/swap-" + std::to_string(n++);
        fs::copy(dvd_, folder, fs::copy_options::recursive);
        ::chmod(folder.c_str(), 0755);
        ::chmod((folder + "/VIDEO_TS").c_str(), 0755);
        const std::vector<char> vob = ReadBytes(folder + "/VIDEO_TS/VTS_01_1.VOB");
        std::vector<char> disc;
        bool swapped = false;
        const std::uint32_t result =
            CheckSwapAndBurn(folder, [&] { swapped = c.Between(folder + "/VIDEO_TS"); }, disc);
        EXPECT_EQ(swapped, c.Swapped);
        EXPECT_FALSE(Holds(disc, kSecret)) << "the private file reached the disc";
        if (c.Burnt) {
            EXPECT_EQ(result, STARBURN_OK) << text_;
            EXPECT_TRUE(Holds(disc, std::string(vob.begin() + 2048, vob.begin() + 4096))) << "the checked VOB was burned";
        } else {
            EXPECT_EQ(result, STARBURN_EXCEPTION_FILE_SYSTEM);
            EXPECT_NE(std::string(text_).find(c.Why), std::string::npos) << text_;
            EXPECT_NE(std::string(text_).find("not burned"), std::string::npos) << text_;
        }
    }
}

// A folder another user can change is refused when it is checked, naming the folder they can
// change: the VIDEO_TS folder, a folder inside it, or a folder above it that is not sticky.
TEST_F(StarBurnSwap, AFolderAnotherUserCanChangeIsRefusedNamingIt) {
    struct Case {
        const char* Name;
        std::function<std::string(const std::string& Folder)> Open;   // returns the folder named
        bool Refused;
    };
    const std::vector<Case> cases = {
        {"VIDEO_TS writable by others",
         [](const std::string& f) {
             ::chmod((f + "/VIDEO_TS").c_str(), 0757);
             return f + "/VIDEO_TS";
         },
         true},
        {"VIDEO_TS writable by its group",
         [](const std::string& f) {
             ::chmod((f + "/VIDEO_TS").c_str(), 0775);
             return f + "/VIDEO_TS";
         },
         true},
        {"VIDEO_TS owned by another user",
         [](const std::string& f) {
             EXPECT_EQ(::chown((f + "/VIDEO_TS").c_str(), 65534, 65534), 0);
             return f + "/VIDEO_TS";
         },
         true},
        {"a folder inside writable by others",
         [](const std::string& f) {
             fs::create_directory(f + "/VIDEO_TS/EXTRA");
             ::chmod((f + "/VIDEO_TS/EXTRA").c_str(), 0777);
             return f + "/VIDEO_TS/EXTRA";
         },
         true},
        {"the folder above writable by others",
         [](const std::string& f) {
             ::chmod(f.c_str(), 0777);
             return f;
         },
         true},
        {"the folder above sticky and open to all, as /tmp",
         [](const std::string& f) {
             ::chmod(f.c_str(), 01777);
             return std::string();
         },
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string folder = work_ + "/open-" + std::to_string(n++);
        fs::copy(dvd_, folder, fs::copy_options::recursive);
        ::chmod(folder.c_str(), 0755);
        ::chmod((folder + "/VIDEO_TS").c_str(), 0755);
        const std::string named = c.Open(folder);
        StarBurnDVDVideo* video = nullptr;
        const std::uint32_t result = sdk_.Api().StarBurn_DVDVideo_Create(
            &video, folder.c_str(), 1, text_, sizeof text_, &status_, "DVD_Disc", "Tamberlo", "Plenorix", 2007, 7, 1,
            0, 0, 0, 0);
        if (video) sdk_.Api().StarBurn_DVDVideo_Destroy(&video);
        if (c.Refused) {
            EXPECT_EQ(result, STARBURN_EXCEPTION_FILE_SYSTEM);
            EXPECT_NE(std::string(text_).find("another user can change '" + named + "'"), std::string::npos) << text_;
        } else {
            EXPECT_EQ(result, STARBURN_OK) << text_;
        }
    }
}

}  // namespace
