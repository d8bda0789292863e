// The burner lists: names with addresses where drives share a model, and the chosen drive found
// again by its address; on the real burner module with files used as drives.
#include "production/DriveList.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/Pubfunction.h"
#include "disc/Cdvddevice.h"
#include "disc/StarBurnSdk.h"
#include "disc/Starburn_control.h"
#include "platform/win32/Windows.h"
#include "tests/support/TempFolder.h"

namespace {

using Names = std::vector<String>;

TEST(productionDriveListNames, AddressesOnlyWhereNamesRepeat) {
    const struct {
        const char* name;
        std::vector<TDriveEntry> drives;
        Names listed;
    } cases[] = {
        {"none", {}, {}},
        {"one", {{"BD BH16 1.0", "/dev/sr0"}}, {"BD BH16 1.0"}},
        {"two models", {{"BD BH16 1.0", "/dev/sr0"}, {"DVD GT80 2.0", "/dev/sr1"}}, {"BD BH16 1.0", "DVD GT80 2.0"}},
        {"one model twice",
         {{"BD BH16 1.0", "/dev/sr0"}, {"DVD GT80 2.0", "/dev/sr1"}, {"BD BH16 1.0", "/dev/sr2"}},
         {"BD BH16 1.0  (/dev/sr0)", "DVD GT80 2.0", "BD BH16 1.0  (/dev/sr2)"}},
        {"an address unknown", {{"BD BH16 1.0", ""}, {"BD BH16 1.0", "/dev/sr2"}}, {"BD BH16 1.0", "BD BH16 1.0  (/dev/sr2)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(DriveListNames(c.drives), c.listed) << c.name;
}

TEST(productionDriveAt, FindsTheAddressElseTheFallback) {
    const std::vector<TDriveEntry> drives{{"A", "/dev/sr0"}, {"A", "/dev/sr1"}};
    EXPECT_EQ(DriveAt(drives, "/dev/sr1", 0), 1);
    EXPECT_EQ(DriveAt(drives, "/dev/sr9", 0), 0);
    EXPECT_EQ(DriveAt(drives, "", -1), -1);
    EXPECT_EQ(DriveAt({}, "/dev/sr0", 3), 3);
}

// Two files used as drives are one model to libburn: each is listed with its address, and the
// drive chosen is found again by its address when a rescan lists the drives the other way round.
// An index set without a choice (as the settings do) is taken as it is.
TEST(productionDriveListLibburn, TwoFilesAsDrivesAreToldApartAndTheChoiceFollowsItsAddress) {
    testing_vcl::TTempFolder folder("drivelist-libburn");
    ASSERT_FALSE(folder.Path().empty());
    const std::string a = "stdio:" + folder.Path() + "/a.iso";
    const std::string b = "stdio:" + folder.Path() + "/b.iso";
    setenv("STARBURN_DRIVES", (a + ";" + b).c_str(), 1);
    Win32_UnregisterModule("starburn.dll");
    StarBurnSdkUnload();
    InitBurner(nullptr);
    ASSERT_TRUE(FindDevices(true, true));
    const std::vector<TDriveEntry> drives = ScannedDrives();
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].Name, drives[1].Name) << "one model";
    EXPECT_EQ(DriveListNames(drives), (Names{drives[0].Name + "  (" + a + ")", drives[1].Name + "  (" + b + ")"}));

    ChooseBurner(1);
    EXPECT_EQ(g_i_BurnerIndex, 1);
    setenv("STARBURN_DRIVES", (b + ";" + a).c_str(), 1);
    ASSERT_TRUE(FindDevices(true, true));
    EXPECT_EQ(ChosenBurner(), 0) << "the second file, now listed first";
    g_i_BurnerIndex = 5;
    EXPECT_EQ(ChosenBurner(), 5);

    g_i_BurnerIndex = 0;
    UninitBurner();
    unsetenv("STARBURN_DRIVES");
    CDevice::Devices().clear();
}

}  // namespace
