/*
 * Filesystem fixtures for tests. TTempFolder makes a unique folder with mkdtemp and removes it
 * whole. TScratchHome and TPrivateProgramFolder each own one. TScratchHome changes environment
 * variables and the current directory, which belong to the whole process, so every thread sees
 * them while it lives. MakeKeptRunFolders copies the shipped art into fresh folders.
 */
#include "tests/support/TempFolder.h"

#include "tests/support/Shell.h"

#include <fstream>
#include <iterator>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

namespace testing_vcl {

TTempFolder::TTempFolder(const std::string& Prefix) {
    // Prefix "shell quote" gives a folder such as /tmp/shell quote_a1B2c3, where mkdtemp replaces
    // the six X's.
    std::string pattern = "/tmp/" + Prefix + "_XXXXXX";
    // mkdtemp writes the name in place, so it needs a mutable, NUL-ended buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // On failure m_path stays empty, which is what callers test with Path().empty().
    if (mkdtemp(buffer.data()) != nullptr) m_path = buffer.data();
}

TTempFolder::~TTempFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing.
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

TScratchHome::TScratchHome() {
    std::filesystem::create_directories(Home());
    std::filesystem::create_directories(Cwd());
    for (const char* name : {"HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        // Keeping unset apart from empty lets the destructor unset a variable rather than set it
        // to "".
        m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("HOME", Home().c_str(), 1);
    ::unsetenv("XDG_CACHE_HOME");
    ::unsetenv("XDG_RUNTIME_DIR");
    // Saved only now, since the current directory changes on the next line.
    m_savedCwd = std::filesystem::current_path().string();
    std::filesystem::current_path(Cwd());
}

TScratchHome::~TScratchHome() {
    std::error_code ignored;
    // Errors are ignored, so a saved folder that has since gone does not throw out of the
    // destructor.
    std::filesystem::current_path(m_savedCwd, ignored);
    for (const auto& [name, value] : m_saved) {
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
}

std::vector<std::string> TScratchHome::CwdEntries() const {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code form turns a missing or unreadable folder into an empty list instead of
    // throwing.
    for (auto it = std::filesystem::directory_iterator(Cwd(), ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        names.push_back(it->path().filename().string());
    // Sorted, since directory order is unspecified and tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

TPrivateProgramFolder::TPrivateProgramFolder() {
    const std::filesystem::path dist = std::filesystem::path(TEST_PEER_DIR) / ".." / ".." / "dist";
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dist, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        // Temp is skipped, so each private folder's "Temp/" is its own real folder.
        if (it->path().filename() == "Temp") continue;
        std::error_code linked;
        // Links point at canonical, absolute targets. A failed link is ignored and the other
        // entries are still linked.
        std::filesystem::create_symlink(std::filesystem::canonical(it->path()), m_root[it->path().filename().string()],
                                        linked);
    }
}

bool Ffmpeg(const std::string& Arguments, const std::string& Out) {
    // Success needs both a zero exit and the output file on disk.
    return ShellSucceeds("ffmpeg -nostdin -hide_banner -loglevel error -y " + Arguments + " " + Quote(Out)) &&
           std::filesystem::exists(Out);
}

void WriteText(const std::string& Path, const std::string& Text) { std::ofstream(Path, std::ios::binary) << Text; }

std::string ReadText(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TKeptRunFolders MakeKeptRunFolders(const std::string& Root, const std::string& Name) {
    namespace fs = std::filesystem;
    const fs::path dist = fs::path(TEST_PEER_DIR) / ".." / "..";
    // Root "/r" and Name "a" give "/r/.program a/" and "/r/.output a". Program's trailing '/' lets
    // "RES" be appended directly.
    TKeptRunFolders folders{Root + "/.program " + Name + "/", Root + "/.output " + Name};
    std::error_code ec;
    // Leftovers from an earlier run are removed first, because copy_file fails on an existing
    // target.
    fs::remove_all(folders.Program, ec);
    fs::create_directories(folders.Program + "RES");
    for (const char* art : {"MouseOn.bmp", "MouseDown.bmp", "BackBmp.bmp", "BackPng.bmp", "MainSubP.vob", "MainSubN.vob",
                            "MainSubPW.vob", "MainSubNW.vob"}) {
        if (!fs::exists(dist / "dist/RES" / art)) {
            ADD_FAILURE() << art << " is made by the build";
            // Empty folders are what TKeptRun::Made() reads as false.
            return {};
        }
        fs::copy_file(dist / "dist/RES" / art, folders.Program + "RES/" + art);
    }
    // Language.ini comes from the test folder, not from the built program folder.
    fs::copy_file(fs::path(TEST_PEER_DIR) / "Language.ini", folders.Program + "Language.ini");
    fs::remove_all(folders.Output, ec);
    fs::create_directories(folders.Output);
    return folders;
}

}  // namespace testing_vcl
