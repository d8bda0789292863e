// The burner device on the real module: no drive on this machine, and files as drives.
#include "disc/Cdvddevice.h"
#include "disc/Log.h"
#include "disc/StarBurnSdk.h"
#include "tests/support/DvdFolderFixture.h"
#include "tests/support/Shell.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <mutex>

using namespace starburn_test;
namespace fs = std::filesystem;

namespace {

// Fixture for CDevice on the real burning module. The suite shares one work folder and one
// DVD-Video folder. Each test starts from a freshly loaded module, no STARBURN_DRIVES, and log
// sinks that collect the trace and status lines.
class CDeviceLibburn : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        work_ = MakeTempFolder("cdevice-libburn");
        // Anything that takes TMPDIR for its temporary files writes under the work folder, which
        // TearDownTestSuite removes.
        setenv("TMPDIR", work_.c_str(), 1);
        // An empty result means the tools failed. SetUp checks it, so each test reports that
        // failure rather than the suite setup.
        dvd_ = MakeDvdFolder(work_);
    }
    static void TearDownTestSuite() { RemoveAll(work_); }

    void SetUp() override {
        // Unregistering and then unloading makes the StarBurnSdk() call below load the module
        // again for this test.
        Win32_UnregisterModule("starburn.dll");
        StarBurnSdkUnload();
        // Only tests that set STARBURN_DRIVES themselves see file drives. The no-drive scan
        // depends on it being unset here.
        unsetenv("STARBURN_DRIVES");
        ASSERT_NE(StarBurnSdk(), nullptr);
        ASSERT_FALSE(dvd_.empty()) << "ffmpeg or dvdauthor failed";
        // The sinks capture this, so TearDown removes them before the fixture goes away.
        AddLogImp({[this](int, const char* text) { Record(trace_, text); }, LOG_CHANNEL_TRACE});
        AddLogImp({[this](int, const char* text) { Record(status_, text); }, LOG_CHANNEL_STATUS});
    }

    void TearDown() override {
        // Emptying the shared device list keeps devices from one test out of the next. The first
        // test expects it empty.
        CDevice::Devices().clear();
        RemoveLogImps();
        unsetenv("STARBURN_DRIVES");
    }

    void Record(std::vector<std::string>& into, const char* text) {
        // Record and Logged both take mutex_, so appends and searches of the line lists never
        // overlap.
        std::lock_guard lock(mutex_);
        into.push_back(text);
    }

    bool Logged(const std::vector<std::string>& lines, const std::string& line) {
        std::lock_guard lock(mutex_);
        // Matches a whole line exactly, including any trailing space or "\r\n" the module writes.
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // genisoimage's own idea of the image size, in bytes.
    static long long PrintedSize(const std::string& dvd) {
        std::string root = work_ + "/sizeroot";
        fs::create_directories(root);
        std::error_code ec;
        // The error_code form keeps the second call, which finds the link already there, from
        // throwing.
        fs::create_directory_symlink(fs::absolute(dvd + "/VIDEO_TS"), root + "/VIDEO_TS", ec);
        const std::string printed = testing_vcl::Shell(
            "genisoimage -quiet -input-charset utf-8 -dvd-video -follow-links -print-size " + testing_vcl::Quote(root));
        // genisoimage prints sectors of 2048 bytes. Output that does not start with a number gives
        // 0.
        return std::atoll(printed.c_str()) * 2048;
    }

    // Static, so every test of the suite sees the folders made once in SetUpTestSuite.
    static inline std::string work_, dvd_;
    std::mutex mutex_;
    std::vector<std::string> trace_, status_;
};

TEST_F(CDeviceLibburn, ScanningFindsNoDriveOnAMachineWithoutOne) {
    CDevice::FindSPTIDevices();
    EXPECT_TRUE(CDevice::Devices().empty());
    // The expected text keeps the module's trailing space and CRLF.
    EXPECT_TRUE(Logged(trace_, "CDevice::FindSPTIDevices(): found 0 devices \r\n"));
    CDevice::FindASPIDevices();
    EXPECT_TRUE(CDevice::Devices().empty());
    EXPECT_TRUE(Logged(trace_, "CDevice::FindASPIDevices(): found 0 devices \r\n"));
}

TEST_F(CDeviceLibburn, ANamedFileDriveIsFoundAndReadsAsABlankDvdRam) {
    std::string drive = work_ + "/named.iso";
    // The "stdio:" prefix names a file as a drive. The file does not have to exist before the
    // scan.
    setenv("STARBURN_DRIVES", ("stdio:" + drive).c_str(), 1);
    CDevice::FindSPTIDevices();
    ASSERT_EQ(CDevice::Devices().size(), 1u);
    EXPECT_TRUE(Logged(trace_, "Found device: <CdRom0>\n"));
    CDevice& device = *CDevice::Devices()[0];
    EXPECT_TRUE(device.RefreshDeviceInfo());
    EXPECT_TRUE(device.RefreshMediaInfo());
    // A file drive reports media type 6, which the facade names DVD-RAM.
    EXPECT_EQ(device.GetMediaType(), 6u);
    EXPECT_TRUE(device.IsDiscBlank());
    EXPECT_EQ(device.GetUsedSize(), 0);
    EXPECT_GT(device.GetFreeSize(), 0);
    TSpeeds speeds;
    device.CopyWriteSpeeds(speeds);
    EXPECT_EQ(speeds.size(), 10u) << "a file takes every DVD speed";
}

TEST_F(CDeviceLibburn, BurnsTheDvdFolderToAFileDrive) {
    std::string drive = work_ + "/burned.iso";
    CDevice device(("stdio:" + drive).c_str());
    ASSERT_TRUE(device.RefreshDeviceInfo());
    ASSERT_TRUE(device.RefreshMediaInfo());
    TBurnParams params;
    // 2770 KBps is the 2x step of the DVD speed table, which is also what the label says.
    params.KBps = 2770;
    params.Label = "2.0x";
    ASSERT_TRUE(device.BurnDVDVideo(params, dvd_.c_str()));
    EXPECT_EQ(device.GetProgress(), 100);
    EXPECT_TRUE(Logged(status_, "Burning Complete!"));
    ASSERT_TRUE(device.RefreshMediaInfo());
    EXPECT_STREQ(device.GetVolumeLabel(), "DVD_Disc");
    EXPECT_FALSE(device.IsDiscBlank());
    // Used size equal to genisoimage's count means the image holds the file system and nothing
    // more.
    EXPECT_EQ(device.GetUsedSize(), static_cast<double>(PrintedSize(dvd_)));
    std::vector<char> image = ReadBytes(drive);
    EXPECT_EQ(static_cast<long long>(image.size()), PrintedSize(dvd_));
    ASSERT_GT(image.size(), 32768u + 48);
    // The ISO 9660 primary volume descriptor sits at sector 16 (16 × 2048 = 32768). Its volume
    // identifier starts at byte 40.
    EXPECT_EQ(std::string(image.data() + 32768 + 40, 8), "DVD_Disc");
    std::string bytes(image.begin(), image.end());
    // "NSR02" is a UDF descriptor identifier, present because of -dvd-video.
    EXPECT_NE(bytes.find("NSR02"), std::string::npos);
    // Every file of the folder is on the disc as it is, from a block boundary.
    for (const auto& entry : fs::directory_iterator(dvd_ + "/VIDEO_TS")) {
        std::vector<char> file = ReadBytes(entry.path());
        // find returns the first match. The alignment check holds because each file's bytes first
        // occur at its own extent.
        std::size_t at = bytes.find(std::string(file.begin(), file.end()));
        EXPECT_NE(at, std::string::npos) << entry.path();
        EXPECT_EQ(at % 2048, 0u) << entry.path();
    }
}

TEST_F(CDeviceLibburn, ATestBurnWritesNothing) {
    std::string drive = work_ + "/tested.iso";
    CDevice device(("stdio:" + drive).c_str());
    TBurnParams params;
    // TestWrite asks for a simulated burn. SendOPC 0 skips the power calibration.
    params.TestWrite = 1;
    params.SendOPC = 0;
    ASSERT_TRUE(device.BurnDVDVideo(params, dvd_.c_str()));
    EXPECT_TRUE(Logged(status_, "Burning Complete!"));
    std::error_code ec;
    // A missing file and an empty file both count as nothing written. The error_code form never
    // throws.
    EXPECT_EQ(fs::exists(drive) ? fs::file_size(drive, ec) : 0u, 0u);
}

TEST_F(CDeviceLibburn, AFolderWithoutVideoTsIsRefused) {
    std::string drive = work_ + "/refused.iso";
    std::string folder = work_ + "/not-a-dvd";
    fs::create_directories(folder + "/VIDEO_TS");   // present but empty: genisoimage fails
    CDevice device(("stdio:" + drive).c_str());
    TBurnParams params;
    EXPECT_FALSE(device.BurnDVDVideo(params, folder.c_str()));
    EXPECT_TRUE(Logged(status_, "Creating DVD-Video file system failed!"));
    // A folder that does not exist is refused too, and the drive file stays empty.
    EXPECT_FALSE(device.BurnDVDVideo(params, (work_ + "/nowhere").c_str()));
    std::error_code ec;
    EXPECT_EQ(fs::exists(drive) ? fs::file_size(drive, ec) : 0u, 0u);
}

}  // namespace
