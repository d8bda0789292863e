// Paths as the tests hand them to the shell: each text comes back from /bin/sh whole and
// unchanged, as printf's one argument and as the name of a file the shell makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Shell.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_vcl::Quote;
using testing_vcl::Shell;
using testing_vcl::TCommandLog;

// Each text holds something /bin/sh would treat specially: quotes, expansions, globs, a leading
// dash, line breaks or bytes that are not UTF-8. None has a '/' or a NUL byte, so each is a valid
// single file name.
const std::vector<std::string> kNames = {
    "plain",
    "with two  spaces",
    "it's",
    "'",
    "''",
    "'starts and ends'",
    "a'b'c",
    "\"double\" quotes",
    "$HOME",
    "${PATH}x",
    "$(echo replaced)",
    "`echo replaced`",
    "back\\slash",
    "ends with \\",
    "\\'",
    "line\nbreak",
    "\n",
    "tab\there",
    "caf\xe9 in Latin-1",
    "\xff\xfe\x80",
    "*",
    "?[a-z]",
    "~",
    "-n",
    "a;b&c|d>e<f",
    "!#%^()",
};

TEST(supportShell, QuotedTextReachesACommandAsOneWordUnchanged) {
    for (const std::string& name : kNames) {
        SCOPED_TRACE(name);
        // The angle brackets make lost leading or trailing spaces and line breaks show in the
        // comparison.
        EXPECT_EQ(Shell("printf '<%s>' " + Quote(name)), "<" + name + ">");
        // A second word that ends in a quote mark checks the ending '\'' case. It also checks that
        // two quoted words stay two arguments.
        EXPECT_EQ(Shell("printf '<%s>' " + Quote(name) + " " + Quote(name + "'")), "<" + name + "><" + name + "'>");
    }
    // The empty text must still be one word, two quote marks, and not disappear.
    EXPECT_EQ(Shell("printf '<%s>' " + Quote("")), "<>");
}

TEST(supportShell, AFileTheShellMakesUnderAQuotedPathHasThatName) {
    testing_vcl::TTempFolder folder("shell quote");
    ASSERT_FALSE(folder.Path().empty());
    for (const std::string& name : kNames) {
        SCOPED_TRACE(name);
        const std::string path = folder[name];
        // The shell's redirection makes the file, so the name as the shell read it becomes the
        // file's name.
        ASSERT_TRUE(testing_vcl::ShellSucceeds("printf x > " + Quote(path)));
        std::vector<std::string> made;
        for (const auto& entry : fs::directory_iterator(folder.Path())) made.push_back(entry.path().filename().string());
        // Exactly one entry, with exactly that name, shows the shell neither split the name nor
        // expanded a glob.
        EXPECT_EQ(made, std::vector<std::string>{name});
        EXPECT_EQ(testing_vcl::ReadText(path), "x");
        // The file is removed so that the next name's listing sees only its own file.
        fs::remove(path);
    }
}

TEST(supportShell, TheLogGoesWhereItIsAsked) {
    struct LogCase {
        TCommandLog log;
        const char* output;
    };
    // Dropped loses both log lines. Kept reads them back into the output along with "out".
    const LogCase cases[] = {{TCommandLog::Dropped, "out\n"}, {TCommandLog::Kept, "out\nlog\nend\n"}};
    for (const LogCase& c : cases) {
        // The log of every command of a pipe, not only of the last.
        EXPECT_EQ(Shell("echo out; echo log >&2 | cat; echo end >&2", c.log), c.output);
    }
}

TEST(supportShell, TheExitStatusSaysWhetherTheCommandSucceeded) {
    // The status starts at -1, so a 0 afterwards shows that Shell set it.
    int status = -1;
    EXPECT_EQ(Shell("echo done", TCommandLog::Dropped, status), "done\n");
    EXPECT_EQ(status, 0);
    Shell("echo failed >&2; exit 3", TCommandLog::Dropped, status);
    EXPECT_NE(status, 0);
}

TEST(supportShell, ProgramsThereNeedsEveryProgramNamed) {
    EXPECT_TRUE(testing_vcl::ProgramsThere("sh"));
    EXPECT_TRUE(testing_vcl::ProgramsThere(" sh  cat "));
    EXPECT_FALSE(testing_vcl::ProgramsThere("sh no-such-program-here"));
    // Quote keeps the quote marks as part of the name, so the shell looks for a program literally
    // named 'sh' and finds none.
    EXPECT_FALSE(testing_vcl::ProgramsThere("'sh'"));
}

}  // namespace
