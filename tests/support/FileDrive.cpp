/*
 * Makes one file the only burner: selects drives by name, index 0, names the file in
 * STARBURN_DRIVES, and unloads the burning module so its next load reads that list.
 */
#include "tests/support/FileDrive.h"

#include <cstdlib>

#include "core/Pubfunction.h"
#include "disc/Cdvddevice.h"
#include "disc/StarBurnSdk.h"
#include "platform/win32/Windows.h"

namespace testing_vcl {

TFileDrive::TFileDrive(const std::string& Image) : m_byName(b_UseSTPI) {
    b_UseSTPI = true;
    g_i_BurnerIndex = 0;
    if (!Image.empty()) Use(Image);
    Win32_UnregisterModule("starburn.dll");
    StarBurnSdkUnload();
}

TFileDrive::~TFileDrive() {
    ::unsetenv("STARBURN_DRIVES");
    // The by-name setting goes back to what the constructor saved, and the drive list is emptied
    // so the next test finds drives afresh.
    b_UseSTPI = m_byName;
    CDevice::Devices().clear();
}

void TFileDrive::Use(const std::string& Image) { ::setenv("STARBURN_DRIVES", ("stdio:" + Image).c_str(), 1); }

}  // namespace testing_vcl
