/*
 * Runs commands through /bin/sh and builds safe shell words for them. Shell wraps Command in a
 * brace group, redirects its standard error as TCommandLog says, reads all of its standard output
 * through popen, and reports pclose's wait status. ProgramsThere and Ffprobe build their command
 * lines with Quote.
 */
#include "tests/support/Shell.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace testing_vcl {

std::string Quote(const std::string& Text) {
    std::string quoted = "'";
    for (char c : Text) {
        // "it's" becomes 'it'\''s': the quote closes, an escaped quote follows, and the quote
        // reopens.
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

std::string Shell(const std::string& Command, TCommandLog Log) {
    int ignored = 0;
    return Shell(Command, Log, ignored);
}

std::string Shell(const std::string& Command, TCommandLog Log, int& ExitStatus) {
    // Grouped, so that the log of every command of a pipe or a list goes the same way.
    const char* redirect = Log == TCommandLog::Dropped ? " 2>/dev/null" : Log == TCommandLog::Kept ? " 2>&1" : "";
    // The newline before "}" closes the group even when Command ends in a # comment, or has no
    // final ';'.
    const std::string grouped = "{ " + Command + "\n}" + redirect;
    std::string output;
    // Stays -1 when popen fails, so the caller sees that nothing ran.
    ExitStatus = -1;
    if (FILE* pipe = ::popen(grouped.c_str(), "r")) {
        char buffer[65536];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
        // This is a wait status, not a bare exit code, so "exit 3" shows as a nonzero value.
        ExitStatus = ::pclose(pipe);
    }
    return output;
}

bool ShellSucceeds(const std::string& Command) { return std::system(Command.c_str()) == 0; }

bool ProgramsThere(const std::string& Names) {
    std::string checks = "true";
    std::size_t at = 0;
    while ((at = Names.find_first_not_of(' ', at)) != std::string::npos) {
        // On the last word find gives npos, and min clamps that to the text's size.
        const std::size_t end = std::min(Names.find(' ', at), Names.size());
        // " sh  cat " gives "true && command -v 'sh' >/dev/null && command -v 'cat' >/dev/null".
        // An empty Names leaves just "true", which succeeds.
        checks += " && command -v " + Quote(Names.substr(at, end - at)) + " >/dev/null";
        at = end;
    }
    return ShellSucceeds(checks);
}

std::string Ffprobe(const std::string& Options, const std::string& File) {
    return Shell("ffprobe -v error " + Options + " " + Quote(File));
}

std::string WithoutLineEnds(std::string Text) {
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r')) Text.pop_back();
    return Text;
}

}  // namespace testing_vcl
