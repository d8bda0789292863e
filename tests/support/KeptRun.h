// A whole run from a production window whose disc is kept for a person or a player: the
// program and output folders MakeKeptRunFolders makes under Root for Name, taken as the
// program's folder (ExePath) and the run's output folder while it lives. ExePath is put back and
// both folders go with it; a disc moved out of the output folder stays.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "core/Pubfunction.h"
#include "tests/support/TempFolder.h"

namespace testing_vcl {

class TKeptRun {
public:
    TKeptRun(const std::string& Root, const std::string& Name)
        : m_savedExePath(ExePath), m_folders(MakeKeptRunFolders(Root, Name)) {
        if (!Made()) return;
        ExePath = m_folders.Program;
        g_s_OutputFolder = m_folders.Output + "/";
    }
    ~TKeptRun() {
        ExePath = m_savedExePath;
        if (!Made()) return;
        std::error_code ignored;
        std::filesystem::remove_all(m_folders.Program, ignored);
        std::filesystem::remove_all(m_folders.Output, ignored);
    }
    TKeptRun(const TKeptRun&) = delete;
    TKeptRun& operator=(const TKeptRun&) = delete;

    // False when the shipped art was missing (a test failure already).
    bool Made() const { return !m_folders.Program.empty(); }
    const std::string& Output() const { return m_folders.Output; }

private:
    String m_savedExePath;
    TKeptRunFolders m_folders;
};

}  // namespace testing_vcl
