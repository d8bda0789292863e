// Commands the tests run through /bin/sh: any path as one shell word, a command's output, and
// ffprobe's answers about a file.
#pragma once

#include <string>

namespace testing_vcl {

// Text as one word of /bin/sh, whatever it holds (spaces, quotes, $, backslashes, line breaks,
// bytes of any character set): in single quotes, each single quote inside written '\''.
std::string Quote(const std::string& Text);

// Where a command's log (its standard error) goes: away, into the output read back, or on to
// the test's own standard error.
enum class TCommandLog { Dropped, Kept, Shown };

// What Command prints on its standard output when /bin/sh runs it, byte for byte; with
// ExitStatus, how the shell ended too (0 when Command succeeded, -1 when it did not start).
std::string Shell(const std::string& Command, TCommandLog Log = TCommandLog::Dropped);
std::string Shell(const std::string& Command, TCommandLog Log, int& ExitStatus);
// Whether Command ran through /bin/sh and exited with 0.
bool ShellSucceeds(const std::string& Command);

// Whether every program Names lists (separated by spaces) is on the PATH.
bool ProgramsThere(const std::string& Names);

// What "ffprobe -v error <Options> <File>" prints (its log dropped).
std::string Ffprobe(const std::string& Options, const std::string& File);

// Text without the line ends at its end: a one-line answer as a value.
std::string WithoutLineEnds(std::string Text);

}  // namespace testing_vcl
