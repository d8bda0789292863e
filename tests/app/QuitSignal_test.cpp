// The real program asked to end by the desktop (SIGTERM at shutdown, SIGHUP at logout): it ends
// as its close button ends it, with exit status 0 and Option.ini written.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ProgramProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDist = fs::path(TEST_PEER_DIR) / ".." / ".." / "dist";

// A program folder of the test's own: the program copied (its folder is where it runs from),
// everything else beside it linked, and an Option.ini of the test's.
bool MakeProgramFolder(const std::string& Folder, const std::string& OptionIni) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kDist, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == "Option.ini") continue;
        const fs::path place = fs::path(Folder) / name;
        if (name == "QuelloxDOZEzedav") fs::copy_file(entry.path(), place, ec);
        else fs::create_symlink(fs::canonical(entry.path()), place, ec);
        if (ec) return false;
    }
    testing_vcl::WriteText(Folder + "/Option.ini", OptionIni);
    return !ec;
}

class QuitSignal : public ::testing::TestWithParam<int> {};

TEST_P(QuitSignal, TheProgramEndsAsItsCloseButtonEndsItAndSavesItsSettings) {
    const int signal = GetParam();
    ASSERT_TRUE(fs::exists(kDist / "QuelloxDOZEzedav"));
    testing_vcl::TTempFolder program("quitsignal-program"), runtime("quitsignal-run"), home("quitsignal-home");
    ::chmod(runtime.Path().c_str(), 0700);
    // Saved settings carry every key the program writes; this file holds two of them.
    ASSERT_TRUE(MakeProgramFolder(program.Path(), "[Option]\nUseDefault=0\nDVDMenuDuration=17\n"));
    testing_vcl::TProgramEnvironment env(runtime.Path(), home.Path());

    const pid_t pid = testing_vcl::StartProgram(program["QuelloxDOZEzedav"], env);
    ASSERT_GT(pid, 0);
    // Up once its message loop hears the desktop.
    const bool up = testing_vcl::RunUntil(
        [&] { return testing_vcl::CatchesSignal(pid, signal) || !testing_vcl::StillRunning(pid); }, 30000);
    ASSERT_TRUE(up && testing_vcl::StillRunning(pid)) << "the program did not come up";
    ASSERT_EQ(::kill(pid, signal), 0);

    const int status = testing_vcl::WaitForEnd(pid, 20000);
    if (status == -1) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        FAIL() << "the program did not end";
    }
    EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    if (WIFEXITED(status)) EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string ini = testing_vcl::ReadText(program["Option.ini"]);
    EXPECT_NE(ini.find("DVDMenuDuration=17"), std::string::npos) << ini;
    EXPECT_NE(ini.find("OutputQuality="), std::string::npos) << "the settings were written: " << ini;
}

INSTANTIATE_TEST_SUITE_P(DesktopRequests, QuitSignal, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGHUP");
                         });

}  // namespace
