// Reading an authored DVD folder back, as a player's reader sees it, before the run calls it a
// disc: the authoring program can exit well and still leave titles or chapters out.
#pragma once

#include "platform/vcl/System.h"

#include <functional>
#include <map>
#include <vector>

struct TAuthorProject;

struct TExpectedDisc {
    std::vector<int> TitleChapters;     // per title, in order
    std::vector<double> TitleSeconds;   // per title, its VOB's length; 0 (or none): not compared
    int i_Aspect = 1;                   // 1 4:3, 2 16:9
};

// What author.xml asks for: one title per clip with its chapters and its clip's length, all at
// the project's aspect.
TExpectedDisc ExpectedDisc(const TAuthorProject& Project);

// The length each title's VOB really has, title by title: what the encoder wrote (Written, by
// the VOB's path), else the VOB measured from its stream (Measure: seconds, or below 0 when it
// can't tell), else the length the clip states.
std::vector<double> WrittenTitleSeconds(const TAuthorProject& Project, const std::map<String, double>& Written,
                                        const std::function<double(const String&)>& Measure);

// Whether a title that plays PlayedSeconds holds a VOB of VobSeconds: within a second and a
// half, or a twentieth of the VOB when that is more. Another file authored in the clip's place
// shows here.
bool TitleLengthMatches(double PlayedSeconds, double VobSeconds);

// How an authored folder reads back against what was asked.
enum class TReadBack {
    Good,            // every title with its chapters, its length and the aspect
    LengthDiffers,   // as asked, but a title plays for another length than its VOB's
    Differs,         // titles, chapters or the aspect are not as asked
    NotADvd,         // it does not open as a DVD: a reader finds no titles in it
};

// How the folder (the one holding VIDEO_TS) reads back, with the first difference in Problem.
TReadBack ReadBackAuthoredFolder(const String& Folder, const TExpectedDisc& Expected, String* Problem = nullptr);
// True when it reads back Good.
bool ReadBackDvdFolder(const String& Folder, const TExpectedDisc& Expected, String* Problem = nullptr);

// Removes what authoring made in Folder (its VIDEO_TS and AUDIO_TS folders), then Folder itself
// when nothing else is in it; a file of anyone else's stays.
void DiscardAuthoredFolder(const String& Folder);

// ReadBackAuthoredFolder; only a folder that does not open as a DVD is discarded, so no half
// disc is left for the burning step or the person to find. A folder the authoring program
// finished stays whatever its difference: the person may still want it.
TReadBack VerifyAuthoredFolder(const String& Folder, const TExpectedDisc& Expected, String* Problem = nullptr);

// KB of every file under Folder (bytes / 1024); 0 for a missing folder.
Int64 FolderSizeKB(const String& Folder);
