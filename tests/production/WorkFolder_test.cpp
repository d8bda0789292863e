// The work folder is the user's alone, and every work file is made new: another local user who
// owns the usual folder, may write in it, or plants a link where a work file goes, reaches none
// of the user's files.
#include "production/ClipConversion.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/Pubfunction.h"
#include "platform/vcl/Graphics.h"
#include "production/MenuPictures.h"
#include "production/MenuXml.h"
#include "production/NewFile.h"
#include "production/SubtitleMux.h"
#include "production/SubtitleTiming.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An environment variable set for one test and put back after it.
class EnvScope {
public:
    EnvScope(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~EnvScope() {
        if (had_) setenv(name_, saved_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

}  // namespace

// Run by root, the test acts as "nobody" and the usual places are root's; run by anyone else,
// they are open to every user's writes. Either way they are passed over for a private folder of
// the program's own, which the run's log names.
TEST(WorkFolder, APlaceAnotherUserOwnsOrMayWriteInIsPassedOver) {
    testing_vcl::TTempFolder program("workfolder_prog"), cache("workfolder_cache"), tmp("workfolder_tmp");
    const bool root = ::geteuid() == 0;
    for (const std::string& made : {program["Temp"], cache["QuelloxDOZEzedav"], cache["QuelloxDOZEzedav/Temp"]}) {
        ASSERT_TRUE(fs::create_directory(made)) << made;
        ASSERT_EQ(::chmod(made.c_str(), root ? 0755 : 0777), 0) << made;
    }
    // A link planted where a work file goes, aimed at a file of the user's.
    std::ofstream(tmp["victim.txt"]) << "the user's own";
    fs::create_symlink(tmp["victim.txt"], program["Temp/subtitle.srt"]);
    for (const std::string& open : {program.Path(), cache.Path(), tmp.Path()}) ::chmod(open.c_str(), 0777);
    ::chmod(tmp["victim.txt"].c_str(), 0666);
    EnvScope cacheHome("XDG_CACHE_HOME", cache.Path());
    EnvScope tmpDir("TMPDIR", tmp.Path());

    testing_vcl::TAsOrdinaryUser user;
    ASSERT_TRUE(user.Ok());
    const String chosen = ChooseWorkFolder(program.Path() + "/");
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(chosen.rfind(tmp.Path() + "/QuelloxDOZEzedav-", 0), 0u) << chosen;
    struct stat st {};
    ASSERT_EQ(::lstat(ExcludeTrailingPathDelimiter(chosen).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_TRUE(Pubfunction::IsPrivateFolder(chosen));
    EXPECT_EQ(WorkFolderNote(program.Path() + "/", chosen),
              "The work folder is not yours alone (another user owns it or may write in it), the work files go to: " +
                  chosen);
    ASSERT_TRUE(WriteTextFile(chosen + "subtitle.srt", "1\n00:00:01,000 --> 00:00:02,000\nHello\n"));
    EXPECT_EQ(ReadAll(tmp["victim.txt"]), "the user's own");
    // The usual place, once it is the user's alone again, serves without a note.
    if (!root) {
        ASSERT_EQ(::chmod(program["Temp"].c_str(), 0700), 0);
        EXPECT_EQ(ChooseWorkFolder(program.Path() + "/"), program.Path() + "/Temp/");
        EXPECT_EQ(WorkFolderNote(program.Path() + "/", program.Path() + "/Temp/"), "");
    }
    fs::remove_all(chosen.c_str());
}

// Each writer of a work file, given a name where a link to the user's file was planted: the
// link is replaced by the new file and the user's file keeps its bytes.
TEST(WorkFolder, WorkFilesReplaceAPlantedLinkNeverWriteThroughIt) {
    testing_vcl::TTempFolder work("workfiles");
    std::ofstream(work["source.srt"]) << "1\n00:00:01,000 --> 00:00:02,000\nHello\n";
    const std::vector<std::pair<const char*, std::function<bool(const String&)>>> writers = {
        {"text", [](const String& path) { return WriteTextFile(path, "text"); }},
        {"subtitle xml", [](const String& path) { return WriteSubtitleXml(path, TSubtitleXmlValues{"s.srt"}); }},
        {"menu xml", [](const String& path) { return WriteMenuXml(path, TMenuXmlValues{"on.png", "down.png"}); }},
        {"shifted subtitles",
         [&work](const String& path) {
             return WriteShiftedSubtitles(work["source.srt"], path, 0, 10000, 40).Result == TSubtitleShift::Shifted;
         }},
        {"new file", [](const String& path) { return WriteNewFile(path, "bytes"); }},
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        const std::string victim = work[std::string("victim ") + name];
        const std::string planted = work[std::string("planted ") + name];
        std::ofstream(victim) << "the user's own";
        fs::create_symlink(victim, planted);
        EXPECT_TRUE(write(planted));
        EXPECT_EQ(ReadAll(victim), "the user's own");
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(planted)));
        EXPECT_FALSE(ReadAll(planted).empty());
    }
    // Nothing but the named files is left: no half-written file under another name.
    for (const auto& entry : fs::directory_iterator(work.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
}

TEST(WorkFolder, AFileThatCannotBeWrittenLeavesNothing) {
    testing_vcl::TTempFolder work("workfiles_fail");
    const std::string into = work["missing folder/author.xml"];
    EXPECT_FALSE(WriteNewFile(into, "x"));
    EXPECT_FALSE(fs::exists(into));
}

// A work folder is closed to others when it is the user's own and nobody else may write in it;
// otherwise it is passed over for the private folder of the program's own. Run by root, the
// test acts as "nobody", so a folder root made is another user's.
TEST(WorkFolder, TheUsersOwnFolderThatOthersMayReadIsClosedToThem) {
    struct TCase {
        const char* name;
        mode_t mode;
        bool othersFolder;   // made before acting as the ordinary user
        bool used;
    };
    const TCase cases[] = {
        {"own, readable by all", 0755, false, true},
        {"own, group may enter", 0710, false, true},
        {"own, group may write", 0775, false, false},
        {"another user's, readable by all", 0755, true, false},
    };
    const bool root = ::geteuid() == 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.othersFolder && !root) continue;   // only root can make a folder another user owns
        testing_vcl::TTempFolder program("workfolder_own"), cache("workfolder_owncache"), tmp("workfolder_owntmp");
        for (const std::string& open : {program.Path(), cache.Path(), tmp.Path()}) ::chmod(open.c_str(), 0777);
        // The cache's place is taken by a file, so only the folder beside the program is tried.
        std::ofstream(cache["QuelloxDOZEzedav"]) << "not a folder";
        EnvScope cacheHome("XDG_CACHE_HOME", cache.Path());
        EnvScope tmpDir("TMPDIR", tmp.Path());
        const auto makeTemp = [&] {
            ASSERT_TRUE(fs::create_directory(program["Temp"]));
            ASSERT_EQ(::chmod(program["Temp"].c_str(), c.mode), 0);
        };
        if (c.othersFolder) makeTemp();
        testing_vcl::TAsOrdinaryUser user;
        ASSERT_TRUE(user.Ok());
        if (!c.othersFolder) makeTemp();

        const String chosen = ChooseWorkFolder(program.Path() + "/");
        struct stat st {};
        ASSERT_EQ(::lstat(program["Temp"].c_str(), &st), 0);
        if (c.used) {
            EXPECT_EQ(chosen, program.Path() + "/Temp/");
            EXPECT_EQ(st.st_mode & 07777, 0700u);
            EXPECT_EQ(WorkFolderNote(program.Path() + "/", chosen), "");
        } else {
            EXPECT_EQ(chosen.rfind(tmp.Path() + "/QuelloxDOZEzedav-", 0), 0u) << chosen;
            EXPECT_EQ(st.st_mode & 07777, c.mode) << "a folder not taken over keeps its mode";
            EXPECT_NE(WorkFolderNote(program.Path() + "/", chosen), "");
            fs::remove_all(chosen.c_str());
        }
    }
}

// Whatever the umask lets others have, the program's own writers of work files give it to
// nobody but the user.
TEST(WorkFolder, WorkFilesAreTheUsersAloneWhateverTheUmask) {
    testing_vcl::TTempFolder work("workfiles_mode");
    std::ofstream(work["source.srt"]) << "1\n00:00:01,000 --> 00:00:02,000\nHello\n";
    const std::vector<std::pair<const char*, std::function<bool(const String&)>>> writers = {
        {"text", [](const String& path) { return WriteTextFile(path, "text"); }},
        {"menu xml", [](const String& path) { return WriteMenuXml(path, TMenuXmlValues{"on.png", "down.png"}); }},
        {"shifted subtitles",
         [&work](const String& path) {
             return WriteShiftedSubtitles(work["source.srt"], path, 0, 10000, 40).Result == TSubtitleShift::Shifted;
         }},
        {"mask picture", [](const String& path) {
             auto* picture = new TBitmap();
             picture->SetSize(8, 8);
             return WriteMaskPng(picture, path);
         }},
    };
    for (mode_t umask : {mode_t{022}, mode_t{0}}) {
        const mode_t saved = ::umask(umask);
        for (const auto& [name, write] : writers) {
            SCOPED_TRACE(std::string(name) + " under umask " + std::to_string(umask));
            const std::string path = work[std::string(name) + std::to_string(umask)];
            ASSERT_TRUE(write(path));
            struct stat st {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u);
        }
        ::umask(saved);
    }
}
