// The starburn module on libburn: naming, a file as a drive, the DVD-Video image and writing.
#include "tests/support/DvdFolderFixture.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

using namespace starburn_test;
namespace fs = std::filesystem;

namespace {

// The out-parameters the module's calls take for a failure: message text sized to
// STARBURN_TEXT_SIZE, a status and cdb, all starting at zero so an untouched field reads as empty.
struct ErrorRecord {
    char text[STARBURN_TEXT_SIZE] = {};
    std::uint32_t status = 0;
    StarBurnCdbFailure cdb{};
};

// Collects what the module reports through RecordEvent. The mutex guards both vectors because in
// CancelEndsARunningWrite another thread reads progress while the write is still appending to it.
struct Events {
    std::mutex mutex;
    std::vector<std::uint32_t> codes;
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;   // total, written
};

// Callback given to the grabber with an Events as context: every code is appended in arrival
// order, and for STARBURN_CN_PROGRESS the two pointer arguments are read as 64-bit total and
// written byte counts and copied before returning.
void RecordEvent(std::uint32_t code, void* context, void* first, void* second) {
    auto* events = static_cast<Events*>(context);
    std::lock_guard lock(events->mutex);
    events->codes.push_back(code);
    if (code == STARBURN_CN_PROGRESS)
        events->progress.emplace_back(*static_cast<std::int64_t*>(first), *static_cast<std::int64_t*>(second));
}

// Scan callback: counts only STARBURN_CN_DEVICE_FOUND into the int that context points to; other
// codes and both payload pointers are ignored.
void CountDevice(std::uint32_t code, void* context, void*, void*) {
    if (code == STARBURN_CN_DEVICE_FOUND) ++*static_cast<int*>(context);
}

// Every helper here reports through the one err_, which the next module call overwrites, so a
// check must read err_ before making another call.
class StarBurnLibburn : public TDvdFolderSuite<StarBurnLibburn> {
public:
    static constexpr const char* kFolderPrefix = "starburn-test";

protected:

    // Opens the drive named, e.g. "stdio:" plus a path for a file drive; RecordEvent is wired in
    // only when events is given. A failed open is recorded as a test failure but still returns, so
    // callers ASSERT on the null grabber themselves.
    StarBurnGrabber* Grab(const std::string& name, Events* events = nullptr) {
        StarBurnGrabber* grabber = nullptr;
        EXPECT_EQ(sdk_.Api().StarBurn_CdvdBurnerGrabber_CreateEx(&grabber, err_.text, sizeof err_.text, &err_.status,
                                                                  &err_.cdb, events ? RecordEvent : nullptr, events,
                                                                  name.c_str(), 0),
                  STARBURN_OK)
            << err_.text;
        return grabber;
    }

    // Builds the DVD-Video image object for folder with fixed title data; result carries the
    // module's code, and the tests expect the pointer to stay null when the folder is refused.
    StarBurnDVDVideo* MakeVideo(const std::string& folder, std::uint32_t& result) {
        StarBurnDVDVideo* video = nullptr;
        result = sdk_.Api().StarBurn_DVDVideo_Create(&video, folder.c_str(), 1, err_.text, sizeof err_.text,
                                                     &err_.status, "DVD_Disc", "Tamberlo", "Plenorix", 2007, 7, 1,
                                                     0, 0, 0, 0);
        return video;
    }

    // Burns the image's tree to the grabber as one track; testWrite sets the flag that
    // TestWriteWritesNothing shows leaves the drive file empty. The code is returned unchecked for
    // the caller to compare.
    std::uint32_t Write(StarBurnGrabber* grabber, StarBurnDVDVideo* video, bool testWrite) {
        StarBurnTree* tree = nullptr;
        sdk_.Api().StarBurn_DVDVideo_GetTreeNode(video, &tree);
        return sdk_.Api().StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(
            grabber, err_.text, sizeof err_.text, &err_.status, &err_.cdb, tree, 1, testWrite ? 1 : 0, 0, 1, 5);
    }

    // Bytes of regular files in the module's work folders: the image is streamed, never stored.
    static std::uintmax_t BytesInWorkFolders() {
        std::uintmax_t bytes = 0;
        for (const auto& entry : fs::directory_iterator(work_)) {
            // Only entries whose names start with "starburn-" count: rfind at position 0 is a
            // prefix test, so a name such as "x-starburn-y" is skipped.
            if (entry.path().filename().string().rfind("starburn-", 0) != 0) continue;
            for (const auto& file : fs::recursive_directory_iterator(entry.path())) {
                // is_regular_file follows links, so links are excluded explicitly and only bytes
                // of real files are summed.
                if (file.is_regular_file() && !file.is_symlink()) bytes += file.file_size();
            }
        }
        return bytes;
    }
    // True while any "starburn-" folder remains in work_; tests call it after destroying or
    // failing to make an image, to see that the module removed its folder.
    static bool WorkFolderLeft() {
        for (const auto& entry : fs::directory_iterator(work_)) {
            if (entry.path().filename().string().rfind("starburn-", 0) == 0) return true;
        }
        return false;
    }
    // Runs any grabber operation whose only parameters are the grabber and the standard error
    // out-parameters, pointing those at err_; used for Release, Lock, TestUnitReady and Format.
    std::uint32_t Call(std::uint32_t (*op)(StarBurnGrabber*, char*, std::uint32_t, std::uint32_t*, StarBurnCdbFailure*),
                       StarBurnGrabber* grabber) {
        return op(grabber, err_.text, sizeof err_.text, &err_.status, &err_.cdb);
    }
    // Returns byte 1 of the disc information block. The query's own result is not checked, so a
    // failed query returns 0 from the zeroed buffer, the same value a blank file drive gives.
    std::uint8_t DiscStatus(StarBurnGrabber* grabber) {
        std::uint8_t disc[STARBURN_DISC_INFORMATION_SIZE] = {};
        sdk_.Api().StarBurn_CdvdBurnerGrabber_GetDiscInformation(grabber, err_.text, sizeof err_.text, &err_.status,
                                                                 &err_.cdb, disc);
        return disc[1];
    }
    // Queries track 0xFF and copies the four bytes at offset 20 in host byte order; tests compare
    // the value before and after a burn rather than against a fixed count.
    std::uint32_t FreeBlocks(StarBurnGrabber* grabber) {
        std::uint8_t track[STARBURN_TRACK_INFORMATION_SIZE] = {};
        EXPECT_EQ(sdk_.Api().StarBurn_CdvdBurnerGrabber_GetTrackInformation(grabber, err_.text, sizeof err_.text,
                                                                           &err_.status, &err_.cdb, 0xFF, track),
                  STARBURN_OK);
        std::uint32_t blocks = 0;
        std::memcpy(&blocks, track + 20, 4);
        return blocks;
    }
    // Shared by the helpers and most direct calls; the canceller thread in CancelEndsARunningWrite
    // uses its own ErrorRecord so it never writes err_ while Write is filling it.
    ErrorRecord err_;
};

TEST_F(StarBurnLibburn, ScanWithoutDrivesFindsNoneAndNamedDrivesAreMissing) {
    int found = 0;
    // found starts at 0 and only CountDevice changes it, so a zero after the scan means no device
    // notification arrived at all.
    EXPECT_EQ(sdk_.Api().StarBurn_FindDevice(5, 0, CountDevice, &found), STARBURN_OK);
    EXPECT_EQ(found, 0);
    for (int n : {0, 19}) {
        // Preset to a non-null dummy so the null check below proves the failing call wrote null
        // rather than leaving the pointer as it was.
        StarBurnGrabber* grabber = reinterpret_cast<StarBurnGrabber*>(1);
        std::string name = "CdRom" + std::to_string(n);
        EXPECT_EQ(sdk_.Api().StarBurn_CdvdBurnerGrabber_CreateEx(&grabber, err_.text, sizeof err_.text, &err_.status,
                                                                  &err_.cdb, nullptr, nullptr, name.c_str(), 1),
                  STARBURN_EXCEPTION_NO_DEVICE);
        EXPECT_EQ(grabber, nullptr);
        EXPECT_NE(err_.status, 0u);
        EXPECT_GT(std::strlen(err_.text), 0u);
    }
}

TEST_F(StarBurnLibburn, AFailingCallTellsLibburnsReason) {
    StarBurnGrabber* grabber = nullptr;
    EXPECT_EQ(sdk_.Api().StarBurn_CdvdBurnerGrabber_CreateEx(&grabber, err_.text, sizeof err_.text, &err_.status,
                                                              &err_.cdb, nullptr, nullptr,
                                                              "stdio:/nonexistent-folder/x.iso", 1),
              STARBURN_EXCEPTION_NO_DEVICE);
    // The text is libburn's own, not the module's general one.
    EXPECT_EQ(std::string(err_.text).find("no drive at"), std::string::npos) << err_.text;
    // Only the fragment "exist" is required, so the check holds across phrasings of the
    // missing-path reason.
    EXPECT_NE(std::string(err_.text).find("exist"), std::string::npos) << err_.text;
}

TEST_F(StarBurnLibburn, FailingCallsFillTheErrorRecordWithinTheBuffer) {
    StarBurnGrabber* grabber = nullptr;
    // Filled with 'x' and left unterminated: a strlen of 7 below holds only if the module cut its
    // longer message to 7 characters and put the terminator in the last byte.
    char small[8];
    std::memset(small, 'x', sizeof small);
    EXPECT_NE(sdk_.Api().StarBurn_CdvdBurnerGrabber_CreateEx(&grabber, small, sizeof small, &err_.status, &err_.cdb,
                                                              nullptr, nullptr, "stdio:/nonexistent-folder/x.iso", 1),
              STARBURN_OK);
    EXPECT_EQ(std::strlen(small), sizeof small - 1);
    EXPECT_NE(err_.status, 0u);
    EXPECT_STRNE(sdk_.Api().StarBurn_ExceptionName(STARBURN_EXCEPTION_NO_DEVICE), "unknown");
}

TEST_F(StarBurnLibburn, AFileDriveIsABlankRandomAccessDisc) {
    std::string drive = work_ + "/info.iso";
    StarBurnGrabber* grabber = Grab("stdio:" + drive);
    ASSERT_NE(grabber, nullptr);
    const auto& api = sdk_.Api();
    EXPECT_EQ(api.StarBurn_CdvdBurnerGrabber_TestUnitReady(grabber, err_.text, sizeof err_.text, &err_.status, &err_.cdb),
              STARBURN_OK);
    EXPECT_EQ(api.StarBurn_CdvdBurnerGrabber_GetInsertedDiscType(grabber), 6u);
    std::uint8_t disc[STARBURN_DISC_INFORMATION_SIZE] = {};
    EXPECT_EQ(api.StarBurn_CdvdBurnerGrabber_GetDiscInformation(grabber, err_.text, sizeof err_.text, &err_.status,
                                                                &err_.cdb, disc),
              STARBURN_OK);
    // A fresh file drive reports 0 here, the same value DiscStatus expects after Format in
    // AFileThatHoldsAnImageIsOverwrittenNotBlanked.
    EXPECT_EQ(disc[1], 0);
    std::uint8_t tao = 0, sao = 0, pq = 0, raw = 0;
    EXPECT_EQ(api.StarBurn_CdvdBurnerGrabber_ProbeSupportedWriteModes(grabber, err_.text, sizeof err_.text,
                                                                      &err_.status, &err_.cdb, &tao, &sao, &pq, &raw),
              STARBURN_OK);
    EXPECT_EQ(tao, 1);
    std::uint32_t curRead = 0, maxRead = 0, curWrite = 0, maxWrite = 0;
    // Read speed is left unset and only a write speed of 2770 is asked for; GetSpeeds must then
    // report exactly 2770 as the current write speed, with the maximum no lower.
    EXPECT_EQ(api.StarBurn_CdvdBurnerGrabber_SetSpeeds(grabber, err_.text, sizeof err_.text, &err_.status, &err_.cdb,
                                                       STARBURN_SPEED_NOT_SET, 2770),
              STARBURN_OK);
    EXPECT_EQ(api.StarBurn_CdvdBurnerGrabber_GetSpeeds(grabber, err_.text, sizeof err_.text, &err_.status, &err_.cdb,
                                                       &curRead, &maxRead, &curWrite, &maxWrite),
              STARBURN_OK);
    EXPECT_EQ(curWrite, 2770u);
    EXPECT_GE(maxWrite, curWrite);
    // Ejecting releases the drive: queries fail until it is loaded again.
    EXPECT_EQ(api.StarBurn_CdvdBurnerGrabber_Eject(grabber, err_.text, sizeof err_.text, &err_.status, &err_.cdb),
              STARBURN_OK);
    EXPECT_EQ(api.StarBurn_CdvdBurnerGrabber_TestUnitReady(grabber, err_.text, sizeof err_.text, &err_.status, &err_.cdb),
              STARBURN_EXCEPTION_NOT_READY);
    EXPECT_EQ(api.StarBurn_CdvdBurnerGrabber_Load(grabber, err_.text, sizeof err_.text, &err_.status, &err_.cdb),
              STARBURN_OK);
    EXPECT_EQ(api.StarBurn_CdvdBurnerGrabber_TestUnitReady(grabber, err_.text, sizeof err_.text, &err_.status, &err_.cdb),
              STARBURN_OK);
    // Release lets go of the drive as well; Lock takes it again.
    EXPECT_EQ(Call(api.StarBurn_CdvdBurnerGrabber_Release, grabber), STARBURN_OK);
    EXPECT_EQ(Call(api.StarBurn_CdvdBurnerGrabber_TestUnitReady, grabber), STARBURN_EXCEPTION_NOT_READY);
    EXPECT_EQ(Call(api.StarBurn_CdvdBurnerGrabber_Lock, grabber), STARBURN_OK);
    EXPECT_EQ(Call(api.StarBurn_CdvdBurnerGrabber_TestUnitReady, grabber), STARBURN_OK);
    // Destroy takes the pointer's address and sets it to null, which the next check confirms.
    api.StarBurn_CdvdBurnerGrabber_Destroy(&grabber);
    EXPECT_EQ(grabber, nullptr);
}

// A file as a drive takes every kind of DVD: the write flags the device window ticks are set,
// and its address tells it from another drive of the same kind.
TEST_F(StarBurnLibburn, AFileDriveWritesEveryKindOfDvd) {
    std::string drive = work_ + "/caps.iso";
    StarBurnGrabber* grabber = Grab("stdio:" + drive);
    ASSERT_NE(grabber, nullptr);
    // Sized for the two capability arrays; the DVD write flags checked are flags[8] and flagsEx[2]
    // to flagsEx[5], each expected to be 1.
    std::uint8_t flags[10] = {}, flagsEx[6] = {};
    sdk_.Api().StarBurn_CdvdBurnerGrabber_GetDeviceCapabilities(grabber, flags);
    sdk_.Api().StarBurn_CdvdBurnerGrabber_GetDeviceCapabilitiesEx(grabber, flagsEx);
    EXPECT_EQ(flags[8], 1) << "DVD-R";
    EXPECT_EQ(flagsEx[2], 1) << "DVD-RW";
    EXPECT_EQ(flagsEx[3], 1) << "DVD+RW";
    EXPECT_EQ(flagsEx[4], 1) << "DVD+R";
    EXPECT_EQ(flagsEx[5], 1) << "DVD+R DL";
    sdk_.Api().StarBurn_CdvdBurnerGrabber_Destroy(&grabber);
    char address[STARBURN_TEXT_SIZE] = {};
    // The address of a stdio drive is its own name back, unchanged; an empty name has no address
    // and fails as a missing device.
    EXPECT_EQ(sdk_.Api().StarBurn_GetDeviceAddressByName(("stdio:" + drive).c_str(), address), STARBURN_OK);
    EXPECT_EQ(std::string(address), "stdio:" + drive);
    EXPECT_EQ(sdk_.Api().StarBurn_GetDeviceAddressByName("", address), STARBURN_EXCEPTION_NO_DEVICE);
}

TEST_F(StarBurnLibburn, BurnWritesGenisoimagesDvdVideoImageToAFileDrive) {
    std::uint32_t result = 0;
    StarBurnDVDVideo* video = MakeVideo(dvd_, result);
    ASSERT_EQ(result, STARBURN_OK) << err_.text;
    std::int64_t bytes = 0;
    sdk_.Api().StarBurn_DVDVideo_GetSizeInUCHARs(video, &bytes);
    EXPECT_GT(bytes, 0);
    // The size must be whole 2048-byte blocks, e.g. 5000 blocks is 10240000 bytes, because the
    // volume size read back from the disc below is multiplied by 2048 and must equal it.
    EXPECT_EQ(bytes % 2048, 0);
    // Measured after the object is made but before any burn: 65536 bytes leaves room for small
    // work files, not for anything of image size.
    EXPECT_LT(BytesInWorkFolders(), 65536u) << "the image was stored before the burn";

    Events events;
    std::string drive = work_ + "/burn.iso";
    StarBurnGrabber* grabber = Grab("stdio:" + drive, &events);
    ASSERT_NE(grabber, nullptr);
    EXPECT_EQ(Write(grabber, video, false), STARBURN_OK) << err_.text;
    sdk_.Api().StarBurn_CdvdBurnerGrabber_Destroy(&grabber);
    EXPECT_LT(BytesInWorkFolders(), 65536u) << "the burn stored the image";
    sdk_.Api().StarBurn_DVDVideo_Destroy(&video);
    EXPECT_EQ(video, nullptr);
    // Checked only after Destroy, since the work folder is expected to live exactly as long as the
    // video object.
    EXPECT_FALSE(WorkFolderLeft()) << "the work folder outlived its object";

    std::vector<char> written = ReadBytes(drive);
    ASSERT_GE(static_cast<std::int64_t>(written.size()), bytes);
    std::uint32_t volumeBlocks = 0;
    // The ISO 9660 primary volume descriptor starts at byte 32768, sector 16 of 2048 bytes; its
    // volume size in blocks is read from offset 80 in host byte order, and the volume name from
    // offset 40 must be the "DVD_Disc" passed to MakeVideo.
    std::memcpy(&volumeBlocks, written.data() + 32768 + 80, 4);
    EXPECT_EQ(static_cast<std::int64_t>(volumeBlocks) * 2048, bytes) << "the whole file system reached the disc";
    EXPECT_EQ(std::string(written.data() + 32768 + 40, 8), "DVD_Disc");
    std::string text(written.begin(), written.end());
    // The whole image is searched as text; NSR02 anywhere shows UDF descriptors were written
    // alongside the ISO 9660 ones.
    EXPECT_NE(text.find("NSR02"), std::string::npos) << "no UDF descriptors";

    ASSERT_FALSE(events.progress.empty());
    // Every report must carry the full image size as total, and written must rise strictly from
    // one report to the next without passing it; the last report must equal it exactly.
    for (std::size_t i = 0; i < events.progress.size(); ++i) {
        EXPECT_EQ(events.progress[i].first, bytes);
        EXPECT_LE(events.progress[i].second, bytes);
        if (i > 0) {
            EXPECT_GT(events.progress[i].second, events.progress[i - 1].second);
        }
    }
    EXPECT_EQ(events.progress.back().second, bytes);
    // The first and last codes bracket the whole write: analysis of the target opens it and cache
    // synchronisation closes it.
    EXPECT_EQ(events.codes.front(), STARBURN_CN_TARGET_FILE_ANALYZE_BEGIN);
    EXPECT_EQ(events.codes.back(), STARBURN_CN_SYNCHRONIZE_CACHE_END);
}

TEST_F(StarBurnLibburn, TestWriteWritesNothing) {
    std::uint32_t result = 0;
    StarBurnDVDVideo* video = MakeVideo(dvd_, result);
    ASSERT_EQ(result, STARBURN_OK) << err_.text;
    std::string drive = work_ + "/simulated.iso";
    StarBurnGrabber* grabber = Grab("stdio:" + drive);
    ASSERT_NE(grabber, nullptr);
    EXPECT_EQ(Write(grabber, video, true), STARBURN_OK) << err_.text;
    sdk_.Api().StarBurn_CdvdBurnerGrabber_Destroy(&grabber);
    sdk_.Api().StarBurn_DVDVideo_Destroy(&video);
    std::error_code ec;
    // A test write may leave no drive file at all; either way its size must be 0, and the
    // error_code form of file_size keeps a failed query from throwing.
    EXPECT_EQ(fs::exists(drive) ? fs::file_size(drive, ec) : 0u, 0u);
}

TEST_F(StarBurnLibburn, FoldersWithoutAUsableVideoTsMakeNoImage) {
    std::string empty = work_ + "/empty";
    std::string broken = work_ + "/broken";
    fs::create_directories(empty);
    fs::create_directories(broken + "/VIDEO_TS");
    // Three refusals: a folder without VIDEO_TS, a VIDEO_TS holding nothing, and a path that does
    // not exist; each must give FILE_SYSTEM, a null object, a message and a status.
    for (const std::string& folder : {empty, broken, work_ + "/missing"}) {
        SCOPED_TRACE(folder);
        std::uint32_t result = 0;
        StarBurnDVDVideo* video = MakeVideo(folder, result);
        EXPECT_EQ(result, STARBURN_EXCEPTION_FILE_SYSTEM);
        EXPECT_EQ(video, nullptr);
        EXPECT_GT(std::strlen(err_.text), 0u);
        EXPECT_NE(err_.status, 0u);
    }
    // Checked once after all three refusals, so a work folder left by any of them fails the test.
    EXPECT_FALSE(WorkFolderLeft()) << "a failed image left its work folder behind";
}

// Links the DVD folder holds: one to a file of the folder is burned as that file; one that leads
// out of VIDEO_TS (a private file, a device, the folder above), loops or leads nowhere refuses
// the folder, naming the link, before anything is read through it.
TEST_F(StarBurnLibburn, LinksWithinTheFolderAreBurnedLinksLeadingOutRefuseIt) {
    const std::string within = work_ + "/links-within";
    fs::copy(dvd_, within, fs::copy_options::recursive);
    // Relative links inside VIDEO_TS: COPY.BUP names a sibling and MENU.IFO climbs from EXTRA back
    // into VIDEO_TS, so both stay within the folder and must be accepted.
    fs::create_symlink("VIDEO_TS.BUP", within + "/VIDEO_TS/COPY.BUP");
    fs::create_directories(within + "/VIDEO_TS/EXTRA");
    fs::create_symlink("../VIDEO_TS.IFO", within + "/VIDEO_TS/EXTRA/MENU.IFO");
    std::uint32_t result = 0;
    StarBurnDVDVideo* video = MakeVideo(within, result);
    ASSERT_EQ(result, STARBURN_OK) << err_.text;
    const std::string drive = work_ + "/links-within.iso";
    StarBurnGrabber* grabber = Grab("stdio:" + drive);
    ASSERT_NE(grabber, nullptr);
    EXPECT_EQ(Write(grabber, video, false), STARBURN_OK) << err_.text;
    sdk_.Api().StarBurn_CdvdBurnerGrabber_Destroy(&grabber);
    sdk_.Api().StarBurn_DVDVideo_Destroy(&video);
    const std::vector<char> image = ReadBytes(drive);
    // The link's own name must be on the disc, found by searching the raw image as text.
    EXPECT_NE(std::string(image.begin(), image.end()).find("COPY.BUP"), std::string::npos) << "the linked copy is on the disc";

    const std::string secret = "PRIVATE-BYTES-OF-ANOTHER-FILE";
    std::ofstream(work_ + "/private.txt") << secret;
    struct OutCase {
        const char* name;   // the link, inside VIDEO_TS
        std::string target;
        const char* why;
    };
    // Each case gets a fresh copy with one bad link: a private file, a device, the parent folder,
    // VIDEO_TS itself as a loop, and a dangling name; the message must name it as VIDEO_TS/ plus
    // the link's name, with the reason.
    const OutCase cases[] = {
        {"NOTES.TXT", work_ + "/private.txt", "outside the VIDEO_TS folder"},
        {"ZERO.VOB", "/dev/zero", "outside the VIDEO_TS folder"},
        {"UP", "..", "outside the VIDEO_TS folder"},
        {"LOOP", ".", "a folder that holds it"},
        {"GONE.VOB", "NOWHERE.VOB", "leads nowhere"},
    };
    for (const OutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = work_ + "/links-out-" + c.name;
        fs::copy(dvd_, folder, fs::copy_options::recursive);
        fs::create_symlink(c.target, folder + "/VIDEO_TS/" + c.name);
        StarBurnDVDVideo* refused = MakeVideo(folder, result);
        EXPECT_EQ(result, STARBURN_EXCEPTION_FILE_SYSTEM);
        EXPECT_EQ(refused, nullptr);
        const std::string text = err_.text;
        EXPECT_NE(text.find(std::string("VIDEO_TS/") + c.name), std::string::npos) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        EXPECT_NE(text.find("not burned"), std::string::npos) << text;
        RemoveAll(folder);
    }
    EXPECT_FALSE(WorkFolderLeft()) << "a refused folder left its work folder behind";
}

// genisoimage that promises more than it streams, and exits 0.
TEST_F(StarBurnLibburn, AShortImageIsRefusedNotPadded) {
    std::string bin = work_ + "/shortbin";
    fs::create_directories(bin);
    {
        std::ofstream script(bin + "/genisoimage");
        // Answers -print-size with 100 and exits, otherwise streams 4096 zero bytes and still
        // exits 0, so only a comparison of bytes received against the size promised can catch it;
        // the message must name the 4096.
        script << "#!/bin/sh\n"
                  "for a in \"$@\"; do [ \"$a\" = -print-size ] && { echo 100; exit 0; }; done\n"
                  "head -c 4096 /dev/zero; exit 0\n";
    }
    fs::permissions(bin + "/genisoimage", fs::perms::owner_all);
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Put first in PATH so the module runs the script instead of the real genisoimage; PATH is put
    // back right after the write.
    setenv("PATH", (bin + ":" + path).c_str(), 1);
    std::uint32_t result = 0;
    StarBurnDVDVideo* video = MakeVideo(dvd_, result);
    ASSERT_EQ(result, STARBURN_OK) << err_.text;
    StarBurnGrabber* grabber = Grab("stdio:" + work_ + "/short.iso");
    ASSERT_NE(grabber, nullptr);
    EXPECT_EQ(Write(grabber, video, false), STARBURN_EXCEPTION_FILE_SYSTEM);
    setenv("PATH", path.c_str(), 1);
    EXPECT_NE(std::string(err_.text).find("4096"), std::string::npos) << err_.text;
    sdk_.Api().StarBurn_CdvdBurnerGrabber_Destroy(&grabber);
    sdk_.Api().StarBurn_DVDVideo_Destroy(&video);
}

// A file that holds a file system is written over: its whole capacity is free, blanking is
// refused as libburn refuses it, and the overwrite that erases it leaves a blank disc.
TEST_F(StarBurnLibburn, AFileThatHoldsAnImageIsOverwrittenNotBlanked) {
    const auto& api = sdk_.Api();
    std::string drive = work_ + "/used.iso";
    std::uint32_t result = 0;
    StarBurnDVDVideo* video = MakeVideo(dvd_, result);
    ASSERT_EQ(result, STARBURN_OK) << err_.text;
    StarBurnGrabber* grabber = Grab("stdio:" + drive);
    ASSERT_NE(grabber, nullptr);
    // Free blocks of the new, empty file drive, kept to show a drive that already holds a file
    // system reports the same count.
    const std::uint32_t freshBlocks = FreeBlocks(grabber);
    ASSERT_EQ(Write(grabber, video, false), STARBURN_OK) << err_.text;
    api.StarBurn_CdvdBurnerGrabber_Destroy(&grabber);

    grabber = Grab("stdio:" + drive);
    ASSERT_NE(grabber, nullptr);
    EXPECT_EQ(DiscStatus(grabber), 2) << "it holds a file system";
    EXPECT_EQ(FreeBlocks(grabber), freshBlocks) << "an overwritable disc is free as a whole";
    // Blanking is refused as unsupported while Format succeeds and brings the status back to 0;
    // the same video object is then written a second time onto the formatted drive.
    EXPECT_EQ(api.StarBurn_CdvdBurnerGrabber_Blank(grabber, err_.text, sizeof err_.text, &err_.status, &err_.cdb, 1),
              STARBURN_EXCEPTION_UNSUPPORTED);
    EXPECT_EQ(Call(api.StarBurn_CdvdBurnerGrabber_Format, grabber), STARBURN_OK) << err_.text;
    EXPECT_EQ(DiscStatus(grabber), 0);
    EXPECT_EQ(Write(grabber, video, false), STARBURN_OK) << err_.text;
    EXPECT_EQ(DiscStatus(grabber), 2);
    api.StarBurn_CdvdBurnerGrabber_Destroy(&grabber);
    api.StarBurn_DVDVideo_Destroy(&video);
}

// genisoimage stand-ins first in PATH for the life of the object: what it does when asked for
// the image's size, and what it does when asked for the image.
class StandInGenisoimage {
public:
    // Writes a shell script that runs sizing and exits 0 when any argument is -print-size, and
    // otherwise runs streaming; its folder is put first in PATH so the module finds this script
    // before any other genisoimage.
    StandInGenisoimage(const std::string& work, const std::string& sizing, const std::string& streaming)
        : saved_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        std::string bin = MakeTempFolder(work + "/bin");
        folder_ = bin;
        std::ofstream script(bin + "/genisoimage");
        script << "#!/bin/sh\n"
                  "for a in \"$@\"; do [ \"$a\" = -print-size ] && { " << sizing << "\n exit 0; }; done\n"
               << streaming << "\n";
        script.close();
        fs::permissions(bin + "/genisoimage", fs::perms::owner_all);
        setenv("PATH", (bin + ":" + saved_).c_str(), 1);
    }
    // Puts back the PATH seen at construction and removes the script folder, so any PATH change
    // made in between is also undone.
    ~StandInGenisoimage() {
        setenv("PATH", saved_.c_str(), 1);
        RemoveAll(folder_);
    }
    // Not copyable: two copies would each restore PATH and each remove the same folder.
    StandInGenisoimage(const StandInGenisoimage&) = delete;
    StandInGenisoimage& operator=(const StandInGenisoimage&) = delete;

private:
    std::string saved_, folder_;
};

// The module's time limits, short for a test and back to the defaults after it.
class ShortLimits {
public:
    // Looks up starburn_set_time_limits in the loaded module and, when found, sets stallMs and 300
    // as the two limits; Set() tells whether the lookup succeeded.
    explicit ShortLimits(int stallMs) : module_(LoadLibraryA("starburn.dll")) {
        set_ = reinterpret_cast<starburn_set_time_limits_t*>(GetProcAddress(module_, "starburn_set_time_limits"));
        if (set_) set_(stallMs, 300);
    }
    ~ShortLimits() {
        // Limits are restored before FreeLibrary, so set_ is never called after the module handle
        // is released.
        if (set_) set_(0, 0);
        if (module_) FreeLibrary(module_);
    }
    ShortLimits(const ShortLimits&) = delete;
    ShortLimits& operator=(const ShortLimits&) = delete;
    bool Set() const { return set_ != nullptr; }

private:
    HMODULE module_;
    starburn_set_time_limits_t* set_ = nullptr;
};

// sizing and streaming are script bodies for StandInGenisoimage; whileSizing chooses whether the
// failure is expected from MakeVideo or from the later Write.
struct StallCase {
    const char* name;
    const char* sizing;
    const char* streaming;
    bool whileSizing;   // the image cannot even be made
};

// A source folder on a stalled mount: genisoimage hangs in the kernel, says nothing and streams
// nothing. It is ended within its limits and the call fails saying why.
TEST_F(StarBurnLibburn, GenisoimageThatMakesNoProgressIsEnded) {
    // Each stage is tried with a plain hang and with a process that ignores SIGTERM;
    // StreamingHangsHalfWay first sends 65536 bytes, so the stall must still be noticed after some
    // progress.
    const StallCase cases[] = {
        {"SizingHangs", "sleep 600", "", true},
        {"SizingIgnoresTerm", "trap '' TERM; while :; do sleep 0.1; done", "", true},
        {"StreamingHangsAtOnce", "echo 5000", "sleep 600", false},
        {"StreamingHangsHalfWay", "echo 5000", "head -c 65536 /dev/zero; sleep 600", false},
        {"StreamingIgnoresTerm", "echo 5000", "trap '' TERM; head -c 4096 /dev/zero; while :; do sleep 0.1; done", false},
    };
    for (const StallCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShortLimits limits(400);
        ASSERT_TRUE(limits.Set());
        StandInGenisoimage standIn(work_, c.sizing, c.streaming);
        const auto began = std::chrono::steady_clock::now();
        std::uint32_t result = 0;
        StarBurnDVDVideo* video = MakeVideo(dvd_, result);
        if (c.whileSizing) {
            EXPECT_EQ(result, STARBURN_EXCEPTION_FILE_SYSTEM);
            EXPECT_EQ(video, nullptr);
        } else {
            ASSERT_EQ(result, STARBURN_OK) << err_.text;
            StarBurnGrabber* grabber = Grab("stdio:" + work_ + "/stalled.iso");
            ASSERT_NE(grabber, nullptr);
            EXPECT_EQ(Write(grabber, video, false), STARBURN_EXCEPTION_FILE_SYSTEM);
            sdk_.Api().StarBurn_CdvdBurnerGrabber_Destroy(&grabber);
            sdk_.Api().StarBurn_DVDVideo_Destroy(&video);
        }
        // 20 seconds against a 400 ms limit and scripts that would run 600 s or forever: passing
        // shows the process was ended, not waited out.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20)) << "not ended";
        EXPECT_NE(std::string(err_.text).find("no progress"), std::string::npos) << err_.text;
    }
}

// A FIFO in the source folder (nobody writes to it) does not hold the burn: the image is made
// without it, within the limits.
TEST_F(StarBurnLibburn, AFifoInTheSourceFolderDoesNotHoldTheBurn) {
    ShortLimits limits(5000);
    ASSERT_TRUE(limits.Set());
    const std::string folder = work_ + "/with-fifo";
    fs::copy(dvd_, folder, fs::copy_options::recursive);
    // A FIFO nobody writes to: opening it for reading blocks until a writer appears, so a write
    // that succeeds within a 5000 ms stall limit shows it was not read.
    ASSERT_EQ(mkfifo((folder + "/VIDEO_TS/EXTRA.BIN").c_str(), 0600), 0);
    std::uint32_t result = 0;
    StarBurnDVDVideo* video = MakeVideo(folder, result);
    ASSERT_EQ(result, STARBURN_OK) << err_.text;
    StarBurnGrabber* grabber = Grab("stdio:" + work_ + "/fifo.iso");
    ASSERT_NE(grabber, nullptr);
    EXPECT_EQ(Write(grabber, video, false), STARBURN_OK) << err_.text;
    sdk_.Api().StarBurn_CdvdBurnerGrabber_Destroy(&grabber);
    sdk_.Api().StarBurn_DVDVideo_Destroy(&video);
}

// A drive that pauses (here a pipe whose reader stops taking bytes for longer than the stall
// limit) while genisoimage has its bytes ready is not blamed on genisoimage: the stall clock
// runs only while the drive's side waits for the image.
TEST_F(StarBurnLibburn, ADrivePausingLongerThanTheStallLimitIsNotGenisoimagesStall) {
    ShortLimits limits(400);
    ASSERT_TRUE(limits.Set());
    constexpr long long kImageBlocks = 8192;   // 16 MiB, four times libburn's own buffer
    StandInGenisoimage standIn(work_, "echo " + std::to_string(kImageBlocks),
                               "exec head -c " + std::to_string(kImageBlocks * 2048) + " /dev/zero");
    const std::string pipe = work_ + "/pausing-drive";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The drive's far end: takes 2 MiB, pauses three stall limits, then takes the rest.
    std::atomic<long long> taken{0};
    std::thread reader([&] {
        // Opening a FIFO for reading blocks until the module opens it for writing; a read of 0
        // bytes or an error ends the loop.
        int fd = open(pipe.c_str(), O_RDONLY);
        if (fd < 0) return;
        std::vector<char> buffer(65536);
        bool paused = false;
        for (;;) {
            if (!paused && taken.load() >= 2 * 1024 * 1024) {
                paused = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            }
            ssize_t n = read(fd, buffer.data(), buffer.size());
            if (n <= 0) break;
            taken += n;
        }
        close(fd);
    });
    std::uint32_t result = 0;
    StarBurnDVDVideo* video = MakeVideo(dvd_, result);
    ASSERT_EQ(result, STARBURN_OK) << err_.text;
    StarBurnGrabber* grabber = Grab("stdio:" + pipe);
    std::uint32_t written = STARBURN_EXCEPTION_GENERIC;
    if (grabber != nullptr) {
        written = Write(grabber, video, false);
        sdk_.Api().StarBurn_CdvdBurnerGrabber_Destroy(&grabber);
    }
    sdk_.Api().StarBurn_DVDVideo_Destroy(&video);
    // Whatever became of the grab, the reader is let go.
    if (int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) close(fd);
    // Joined only after the write end has been opened and closed, so the reader sees end of file
    // even when the grab failed and its open never found a writer.
    reader.join();
    EXPECT_EQ(std::string(err_.text).find("no progress"), std::string::npos) << err_.text;
    EXPECT_EQ(written, STARBURN_OK) << err_.text;
    // The reader must have taken at least the whole image, 16777216 bytes, for the pause to count
    // as survived.
    EXPECT_GE(taken.load(), kImageBlocks * 2048);
}

// Slow is not stalled: a writer that keeps streaming past the limit is left to finish.
TEST_F(StarBurnLibburn, ASlowWriterThatKeepsStreamingIsNotEnded) {
    ShortLimits limits(400);
    ASSERT_TRUE(limits.Set());
    // Eight chunks of 16384 bytes 0.1 s apart: 131072 bytes, matching the promised 64 × 2048, over
    // about 0.8 s, twice the 400 ms limit, while no single gap reaches the limit.
    StandInGenisoimage standIn(work_, "echo 64",
                               "for i in 1 2 3 4 5 6 7 8; do head -c 16384 /dev/zero; sleep 0.1; done");
    std::uint32_t result = 0;
    StarBurnDVDVideo* video = MakeVideo(dvd_, result);
    ASSERT_EQ(result, STARBURN_OK) << err_.text;
    StarBurnGrabber* grabber = Grab("stdio:" + work_ + "/slow.iso");
    ASSERT_NE(grabber, nullptr);
    EXPECT_EQ(Write(grabber, video, false), STARBURN_OK) << err_.text;
    sdk_.Api().StarBurn_CdvdBurnerGrabber_Destroy(&grabber);
    sdk_.Api().StarBurn_DVDVideo_Destroy(&video);
}

// A drive that fails while genisoimage still streams (a file drive that cannot take the bytes):
// the drive's reason is told, not genisoimage's broken pipe.
TEST_F(StarBurnLibburn, ADriveThatFailsMidWriteIsBlamedNotGenisoimage) {
    // As genisoimage does, the stand-in dies of the broken pipe itself.
    StandInGenisoimage standIn(work_, "echo 20000", "exec head -c 40960000 /dev/zero");
    std::uint32_t result = 0;
    StarBurnDVDVideo* video = MakeVideo(dvd_, result);
    ASSERT_EQ(result, STARBURN_OK) << err_.text;
    StarBurnGrabber* grabber = Grab("stdio:/dev/full");
    ASSERT_NE(grabber, nullptr);
    EXPECT_EQ(Write(grabber, video, false), STARBURN_EXCEPTION_WRITE) << err_.text;
    EXPECT_EQ(std::string(err_.text).find("genisoimage"), std::string::npos) << err_.text;
    EXPECT_GT(std::strlen(err_.text), 0u);
    EXPECT_EQ(err_.status, STARBURN_STATUS_WRITE_FAULT);
    sdk_.Api().StarBurn_CdvdBurnerGrabber_Destroy(&grabber);
    sdk_.Api().StarBurn_DVDVideo_Destroy(&video);
}

// genisoimage that fails first is still the one blamed, whatever the drive made of it.
TEST_F(StarBurnLibburn, AWriterThatFailsFirstIsBlamed) {
    StandInGenisoimage standIn(work_, "echo 5000", "head -c 65536 /dev/zero; echo 'cannot read VTS_01_1.VOB' >&2; exit 1");
    std::uint32_t result = 0;
    StarBurnDVDVideo* video = MakeVideo(dvd_, result);
    ASSERT_EQ(result, STARBURN_OK) << err_.text;
    StarBurnGrabber* grabber = Grab("stdio:" + work_ + "/failing-writer.iso");
    ASSERT_NE(grabber, nullptr);
    EXPECT_EQ(Write(grabber, video, false), STARBURN_EXCEPTION_FILE_SYSTEM);
    EXPECT_NE(std::string(err_.text).find("cannot read VTS_01_1.VOB"), std::string::npos) << err_.text;
    sdk_.Api().StarBurn_CdvdBurnerGrabber_Destroy(&grabber);
    sdk_.Api().StarBurn_DVDVideo_Destroy(&video);
}

// Cancel from another thread ends a running write and its writer; the write fails as cancelled.
TEST_F(StarBurnLibburn, CancelEndsARunningWrite) {
    // Streams 65536 bytes every 20 ms without end, so only the cancel can finish the write.
    StandInGenisoimage standIn(work_, "echo 20000", "while :; do head -c 65536 /dev/zero; sleep 0.02; done");
    std::uint32_t result = 0;
    StarBurnDVDVideo* video = MakeVideo(dvd_, result);
    ASSERT_EQ(result, STARBURN_OK) << err_.text;
    Events events;
    StarBurnGrabber* grabber = Grab("stdio:" + work_ + "/cancelled.iso", &events);
    ASSERT_NE(grabber, nullptr);
    // The cancel comes once the write reports progress, or after a minute without any, and not
    // at all once the write has ended on its own.
    std::atomic<bool> writeEnded{false};
    // Reads progress only under events.mutex, since RecordEvent appends from the writing side at
    // the same time; the cancel uses its own ErrorRecord so err_ stays with Write.
    std::thread canceller([&] {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (;;) {
            if (writeEnded.load()) return;
            {
                std::lock_guard lock(events.mutex);
                if (!events.progress.empty()) break;
            }
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "no progress reported";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ErrorRecord record;
        EXPECT_EQ(sdk_.Api().StarBurn_CdvdBurnerGrabber_Cancel(grabber, record.text, sizeof record.text, &record.status,
                                                                &record.cdb),
                  STARBURN_OK);
    });
    EXPECT_EQ(Write(grabber, video, false), STARBURN_EXCEPTION_WRITE);
    // Set before join so a canceller still waiting for progress returns without cancelling a write
    // that has already ended.
    writeEnded = true;
    canceller.join();
    EXPECT_EQ(err_.status, STARBURN_STATUS_CANCELLED) << err_.text;
    sdk_.Api().StarBurn_CdvdBurnerGrabber_Destroy(&grabber);
    sdk_.Api().StarBurn_DVDVideo_Destroy(&video);
}

}  // namespace
