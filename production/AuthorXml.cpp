/*
 * Builds the authoring library's author.xml text from a TAuthorProject, and fills that project
 * from the clip model and the settings. Text() writes the root element, then WriteVmgmXml,
 * WriteTitlesetMenusXml and WriteTitlesXml in that fixed order. The first two set b_VmgmWritten
 * and b_TitlesetMenusWritten, and WriteTitleBlock reads these flags to choose where the last title
 * jumps. TitleChapters turns chapter-button times into chapter starts and button targets. It feeds
 * both the chapter lists of the titles and the buttons of the chapter menus. FitChaptersToWritten
 * may shorten clip lengths before the text is built.
 */
#include "production/AuthorXml.h"

#include "model/CustomClass.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "model/MenuObjects.h"
#include "production/ClipConversion.h"
#include "production/SubtitleMux.h"
#include "production/VolumeName.h"
#include "production/XmlText.h"
#include "platform/vcl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

// Every line, the last one included, gets CR LF when Text() joins them.
const char* const kEnd = "\r\n";

String Blanks(int Count, const String& Text) { return String(static_cast<size_t>(Count), ' ') + Text; }

// Every project string placed in an attribute (paths, language codes) goes through XmlEscape, so a
// quote or ampersand in a file name cannot end the attribute early.
String Attr(const String& Value) { return XmlEscape(Value); }

// Chapter starts are whole seconds, so the hundredths after SecondsToHMS's text are always .00.
String ChapterTimeText(int Seconds) { return Pubfunction::SecondsToHMS(Seconds) + ".00"; }

}  // namespace

// Shifts each button time by TrimStart and keeps only those inside [0, LengthSec). A button's
// chapter is the number of distinct starts at or before its time. For example, times 30, 90 and
// 200 with TrimStart 20 and LengthSec 100 give t = 10, 70 and 180. That makes Times {10, 70},
// starts {0, 10, 70}, ButtonChapters {2, 3, 1} and i_ChapterCount 3.
TTitleChapters TitleChapters(const std::vector<int>& ButtonTimes, int TrimStart, int LengthSec) {
    TTitleChapters chapters;
    // Seeded with 0 because the first chapter always begins at the VOB's start.
    std::set<int> starts{0};
    for (int time : ButtonTimes) {
        const int t = time - TrimStart;
        if (t < 0 || t >= LengthSec) continue;
        // Times keeps duplicates and button order; only the set merges equal values, so a button
        // at t = 0 adds nothing to the chapter count.
        chapters.Times.push_back(t);
        starts.insert(t);
    }
    for (int time : ButtonTimes) {
        const int t = time - TrimStart;
        if (t < 0 || t >= LengthSec) {
            chapters.ButtonChapters.push_back(1);
            continue;
        }
        // upper_bound finds the first start after t, so the distance counts the starts at or
        // before t, which is the 1-based chapter holding t.
        chapters.ButtonChapters.push_back(static_cast<int>(std::distance(starts.begin(), starts.upper_bound(t))));
    }
    chapters.i_ChapterCount = static_cast<int>(starts.size());
    return chapters;
}

// ---- TAuthorXml --------------------------------------------------------------------------------

void TAuthorXml::WriteVideo(std::vector<String>& Lines) const {
    // Any standard other than 1 is written as PAL, and any aspect other than 2 as 4:3.
    const bool pal = m_project.i_VideoStandard != 1;
    const bool wide = m_project.i_Aspect == 2;
    Lines.push_back(Blanks(9, String("<video format=\"") + (pal ? "pal" : "ntsc") + "\" aspect=" +
                                  (wide ? "\"16:9\"" : "\"4:3\"")));
    Lines.push_back(Blanks(16, String("resolution=") + (pal ? "\"720x576\"" : "\"720x480\"")));
    Lines.push_back(Blanks(16, wide ? "widescreen=\"nopanscan\" />" : "/>"));
}

// Shared by the root menu and the titles, so both declare the same video and the AC-3 audio in the
// menu language.
void TAuthorXml::WriteVideoAudio(std::vector<String>& Lines) const {
    const String lang = Attr(m_project.s_MenuLang);
    WriteVideo(Lines);
    Lines.push_back(Blanks(9, "<audio format=\"ac3\""));
    Lines.push_back(Blanks(16, "quant=\"16bps\" dolby=\"surround\""));
    Lines.push_back(Blanks(16, "samplerate=\"48khz\" lang=\"" + lang + "\"/>"));
}

// Clears b_VmgmWritten first, so the flag reflects only this call. Without a root menu VOB it
// writes an empty vmgm element and leaves the flag false. The title menu then offers no back
// button, and the last title does not call the root menu.
void TAuthorXml::WriteVmgmXml(std::vector<String>& Lines) {
    b_VmgmWritten = false;
    if (!m_project.b_RootMenuVob) {
        Lines.push_back(Blanks(2, "<vmgm>"));
        Lines.push_back(Blanks(2, "</vmgm>"));
        return;
    }
    const String lang = Attr(m_project.s_MenuLang);
    Lines.push_back(Blanks(2, "<vmgm>"));
    Lines.push_back(Blanks(6, "<menus lang=\"" + lang + "\">"));
    WriteVideoAudio(Lines);
    Lines.push_back(Blanks(9, "<subpicture lang=\"" + lang + "\"/>"));
    Lines.push_back(Blanks(9, "<pgc entry=\"title\">"));
    Lines.push_back(Blanks(9, "<pre> button = 1024; </pre>"));
    Lines.push_back(Blanks(8, "<vob file=\"" + Attr(m_project.s_RootMenuTemplate) + "\" pause=\"10\"/>"));
    // With a title menu, the root menu's post command and its second button lead there; without
    // one, every path out of the root menu starts title 1.
    if (m_project.b_TitleMenuVob) {
        Lines.push_back(Blanks(10, "<post> jump titleset 1 menu ; </post>"));
        Lines.push_back(Blanks(8, "<button> jump title 1 ;</button>"));
        Lines.push_back(Blanks(8, "<button> jump titleset 1 menu ;</button>"));
    } else {
        Lines.push_back(Blanks(10, "<post> jump title 1 ; </post>"));
        Lines.push_back(Blanks(8, "<button> jump title 1 ;</button>"));
        Lines.push_back(Blanks(8, "<button> jump title 1 ;</button>"));
    }
    Lines.push_back(Blanks(9, "</pgc>"));
    Lines.push_back(Blanks(6, "</menus>"));
    Lines.push_back(Blanks(2, "</vmgm>"));
    b_VmgmWritten = true;
}

// Writes one chapter-menu pgc for the title ClipIndex + 1. Block is this menu's position among the
// chapter menus written, and the root pgc comes first, so this pgc is menu Block + 2. With music,
// the post command therefore replays this same menu after its pause.
void TAuthorXml::WriteChapterMenuBlock(std::vector<String>& Lines, const TAuthorClip& Clip, int ClipIndex,
                                       int Block) const {
    const TTitleChapters chapters = TitleChapters(Clip.ChapterTimes, Clip.i_TrimStart, Clip.i_LengthSec);
    const String vob = Attr(Clip.s_ChapterMenuVob);
    Lines.push_back(Blanks(9, "<pgc>"));
    Lines.push_back(Blanks(9, m_project.b_BackButton ? "<pre> button = 2048; </pre>" : "<pre> button = 1024; </pre>"));
    if (Clip.b_ChapterMusic) {
        Lines.push_back(Blanks(8, "<vob file=\"" + vob + "\" pause=\"2\"/>"));
        Lines.push_back(Blanks(8, "<post> jump menu " + std::to_string(Block + 2) + "; </post>"));
    } else {
        Lines.push_back(Blanks(8, "<vob file=\"" + vob + "\" pause=\"inf\"/>"));
    }
    // The back button is written before the chapter buttons and returns to menu 1, the title
    // menu's root pgc.
    if (m_project.b_BackButton) Lines.push_back(Blanks(10, "<button> jump menu 1 ; </button>"));
    // One button per chapter button, in order, including buttons whose time fell outside the
    // title: TitleChapters sends those to chapter 1.
    for (int chapter : chapters.ButtonChapters) {
        Lines.push_back(Blanks(8, "<button> jump title " + std::to_string(ClipIndex + 1) + " chapter " +
                                      std::to_string(chapter) + " ; </button>"));
    }
    Lines.push_back(Blanks(9, "</pgc>"));
}

// Writes nothing and leaves the flag false when there is no title menu VOB; Text() still writes
// the titleset around the titles. It must run after WriteVmgmXml, because the back button to the
// root menu is offered only when that menu was written.
void TAuthorXml::WriteTitlesetMenusXml(std::vector<String>& Lines) {
    b_TitlesetMenusWritten = false;
    if (!m_project.b_TitleMenuVob) return;
    const String lang = Attr(m_project.s_MenuLang);
    const String vob = Attr(m_project.s_TitleMenuVob);
    const bool back = b_VmgmWritten && m_project.b_BackButton;
    Lines.push_back(Blanks(6, "<menus lang=\"" + lang + "\">"));
    // A wide menu left to the authoring program's defaults gets three button groups (wide,
    // letterbox, pan-scan) of at most 12 buttons each, which loses the thirteenth; without
    // pan-scan it gets two groups of 18.
    if (m_project.i_Aspect == 2) WriteVideo(Lines);
    Lines.push_back(Blanks(9, "<subpicture lang=\"" + lang + "\"/>"));
    Lines.push_back(Blanks(9, "<pgc entry=\"root\">"));
    Lines.push_back(Blanks(9, back ? "<pre> button = 2048; </pre>" : "<pre> button = 1024; </pre>"));
    // With music, the menu pauses 2 and then restarts itself through jump menu 1; without music,
    // the still waits indefinitely.
    if (m_project.b_TitleMusic) {
        Lines.push_back(Blanks(8, "<vob file=\"" + vob + "\" pause=\"2\"/>"));
        Lines.push_back(Blanks(10, "<post> jump menu 1; </post>"));
    } else {
        Lines.push_back(Blanks(8, "<vob file=\"" + vob + "\" pause=\"inf\"/>"));
    }
    if (back) Lines.push_back(Blanks(10, "<button> jump vmgm menu ; </button>"));
    // Numbers the chapter-menu buttons from 2 in clip order, after the root pgc at menu 1; a clip
    // whose b_TitleButton is false gets no button at all.
    int menu = 0;
    for (size_t i = 0; i < m_project.Clips.size(); ++i) {
        const TAuthorClip& clip = m_project.Clips[i];
        if (!clip.b_TitleButton) continue;
        if (clip.b_ChapterMenu) {
            Lines.push_back(Blanks(8, "<button> jump menu " + std::to_string(menu + 2) + "; </button>"));
            ++menu;
        } else {
            // A clip without a chapter menu jumps straight to its title; titles are numbered from
            // 1 in clip order.
            Lines.push_back(Blanks(8, "<button> jump title " + std::to_string(i + 1) + "; </button>"));
        }
    }
    Lines.push_back(Blanks(9, "</pgc>"));
    int block = 0;
    for (size_t i = 0; i < m_project.Clips.size(); ++i) {
        const TAuthorClip& clip = m_project.Clips[i];
        // A chapter-menu pgc is written only when its Chapter_N.vob exists, and Block counts only
        // the menus actually written.
        if (!clip.b_ChapterMenu || !clip.b_ChapterMenuVob) continue;
        WriteChapterMenuBlock(Lines, clip, static_cast<int>(i), block++);
    }
    Lines.push_back(Blanks(6, "</menus>"));
    b_TitlesetMenusWritten = true;
}

// Writes the pgc of title ClipIndex + 1. With a chapter menu, the chapters attribute lists 0 and
// then each kept chapter time; for example, Times {10, 70} gives 0 followed by the ChapterTimeText
// of 10 and of 70. Without a chapter menu the title has one chapter at its start, which is the
// count ExpectedDisc expects.
void TAuthorXml::WriteTitleBlock(std::vector<String>& Lines, const TAuthorClip& Clip, int ClipIndex) const {
    const String vob = Attr(Clip.s_VobFile);
    Lines.push_back(Blanks(8, "<pgc>"));
    if (Clip.b_Subtitle) Lines.push_back(Blanks(10, "<pre> subtitle=64; </pre>"));
    if (Clip.b_ChapterMenu) {
        String list = "0";
        for (int t : TitleChapters(Clip.ChapterTimes, Clip.i_TrimStart, Clip.i_LengthSec).Times) {
            list += ", " + ChapterTimeText(t);
        }
        Lines.push_back(Blanks(10, "<vob file=\"" + vob + "\" chapters=\"" + list + "\" />"));
    } else {
        Lines.push_back(Blanks(10, "<vob file=\"" + vob + "\" chapters=\"00:00:00.00\" />"));
    }
    // Titles play one after another. Only the last one picks its end from the flags: the root menu
    // first, then the title menu, else back to title 1. This is why the menu writers must run
    // before this.
    const bool last = static_cast<size_t>(ClipIndex) + 1 == m_project.Clips.size();
    if (!last) {
        Lines.push_back(Blanks(10, "<post>jump title " + std::to_string(ClipIndex + 2) + " ;</post>"));
    } else if (b_VmgmWritten) {
        Lines.push_back(Blanks(10, "<post>call vmgm menu;</post>"));
    } else if (b_TitlesetMenusWritten) {
        Lines.push_back(Blanks(8, "<post>call menu;</post>"));
    } else {
        Lines.push_back(Blanks(10, "<post>jump title 1;</post>"));
    }
    Lines.push_back(Blanks(8, "</pgc>"));
}

void TAuthorXml::WriteTitlesXml(std::vector<String>& Lines) {
    // The titles declare the same video and audio as the menus.
    WriteVideoAudio(Lines);
    // A sub-picture stream is declared only when a title's VOB carries one: the stream's
    // language is then the first such clip's.
    for (const TAuthorClip& clip : m_project.Clips) {
        if (!clip.b_Subtitle) continue;
        Lines.push_back(Blanks(10, "<subpicture lang=\"" + Attr(clip.s_SubtitleLang) + "\"/>"));
        break;
    }
    for (size_t i = 0; i < m_project.Clips.size(); ++i) WriteTitleBlock(Lines, m_project.Clips[i], static_cast<int>(i));
}

// The order matters: the vmgm and titleset-menu writers set the flags the titles read. The
// titleset element is written even when it holds no menus.
String TAuthorXml::Text() {
    std::vector<String> lines;
    lines.push_back("<dozezedav dest=\"" + Attr(m_project.s_Dest) + "\">");
    WriteVmgmXml(lines);
    lines.push_back(Blanks(2, "<titleset>"));
    WriteTitlesetMenusXml(lines);
    lines.push_back(Blanks(6, "<titles>"));
    WriteTitlesXml(lines);
    lines.push_back(Blanks(6, "</titles>"));
    lines.push_back(Blanks(2, "</titleset>"));
    lines.push_back("</dozezedav>");
    String text;
    for (const String& line : lines) text += line + kEnd;
    return text;
}

bool TAuthorXml::WriteAuthorXml(const String& Path) { return WriteTextFile(Path, Text()); }

// ---- choices around the project ----------------------------------------------------------------

String ChooseDvdFolder(const String& OutputFolder, const String& VolumeName) {
    const String base = IncludeTrailingPathDelimiter(OutputFolder) + SanitizeVolumeName(VolumeName);
    // A name counts as taken when anything exists there, directory or file. For example, when
    // Out/MyDisc and Out/MyDisc_1 both exist, the result is Out/MyDisc_2. The loop has no bound
    // and ends at the first free name.
    auto taken = [](const String& Path) { return DirectoryExists(Path) || FileExists(Path); };
    if (!taken(base)) return base;
    for (int k = 1;; ++k) {
        const String candidate = base + "_" + std::to_string(k);
        if (!taken(candidate)) return candidate;
    }
}

String RootMenuTemplate(const String& ProgramFolder, int Aspect, int VideoStandard) {
    // Only aspects 1 and 2 and standards 1 and 2 have a template. For example, aspect 2 with
    // standard 2 gives RES/MainSubPW.vob under ProgramFolder, and aspect 1 with standard 1 gives
    // RES/MainSubN.vob.
    if ((Aspect != 1 && Aspect != 2) || (VideoStandard != 1 && VideoStandard != 2)) return "";
    const String name = String("MainSub") + (VideoStandard == 1 ? "N" : "P") + (Aspect == 2 ? "W" : "") + ".vob";
    return ProgramFolder + "RES/" + name;
}

bool HasTitleMenuVob(bool TitleMenu, const String& TempFolder) {
    return TitleMenu && FileExists(TempFolder + "Title.vob");
}

bool HasRootMenuVob(bool TitleMenu, bool RootMenu, const String& ProgramFolder, int Aspect, int VideoStandard) {
    // A root menu is offered only together with a title menu, and only when its template file
    // exists.
    if (!TitleMenu || !RootMenu) return false;
    const String file = RootMenuTemplate(ProgramFolder, Aspect, VideoStandard);
    return !file.empty() && FileExists(file);
}

int ClipVobSeconds(const TClipInfo& Clip) {
    return ClipSpan(Clip.i_TrimStart, Clip.i_TrimEnd, Clip.i_Duration).i_ClipDuration;
}

Int64 TotalVobMB(const std::vector<TClipInfo*>& Clips) {
    Int64 total = 0;
    for (const TClipInfo* clip : Clips) {
        // Null entries are skipped, and a negative size from GetFileSizeMB counts as 0.
        if (clip != nullptr) total += std::max<Int64>(Pubfunction::GetFileSizeMB(clip->s_VobFile), 0);
    }
    return total;
}

int AuthorPercent(Int64 Mb, Int64 TotalMb) {
    // A total below 1 is taken as 1, so nothing is divided by zero, and the result is clamped to
    // 0..1000. For example, 450 of 500 MB gives 90, while 20 MB against a total of 0 gives 1000
    // rather than 2000.
    if (TotalMb < 1) TotalMb = 1;
    return static_cast<int>(std::clamp<Int64>(Mb * 100 / TotalMb, 0, 1000));
}

int TAuthorProgress::Show(Int64 Mb, bool& FixStarts) {
    // Stores the raised total, so later calls see it as well.
    if (i_TotalVobMB < 1) i_TotalVobMB = 1;
    const int percent = AuthorPercent(Mb, i_TotalVobMB);
    // b_FixLogged latches, so only the first call at 96 % or more sets the out flag; later calls
    // get false even at higher percents.
    FixStarts = percent >= 96 && !b_FixLogged;
    if (FixStarts) b_FixLogged = true;
    return percent;
}

// Take a clip of 100 s whose VOB was written as 87.3 s. ceil gives 88, the clip's length becomes
// 88, and any chapter time (less the trim start) from 88 to 99 is listed as dropped. Times at or
// past 100 were already outside the title and are not listed.
std::vector<String> FitChaptersToWritten(TAuthorProject& Project, const std::map<String, double>& Written) {
    std::vector<String> lines;
    for (TAuthorClip& clip : Project.Clips) {
        const auto written = Written.find(clip.s_VobFile);
        // A missing, zero, negative or NaN written length leaves the clip unchanged, since NaN
        // also fails the > 0 test.
        if (written == Written.end() || !(written->second > 0)) continue;
        const int length = static_cast<int>(std::min<double>(std::ceil(written->second), clip.i_LengthSec));
        // A VOB written at or beyond the planned length is left alone, so lengths only ever shrink
        // here.
        if (length >= clip.i_LengthSec) continue;
        String dropped;
        for (int time : clip.ChapterTimes) {
            const int t = time - clip.i_TrimStart;
            if (t < length || t >= clip.i_LengthSec) continue;
            dropped += (dropped.empty() ? "" : ", ") + Pubfunction::SecondsToHMS(t);
        }
        // Shortened even without a chapter menu, so ExpectedDisc's title length and TitleChapters'
        // range follow the written length. Only the log line depends on having a chapter menu.
        clip.i_LengthSec = length;
        if (!clip.b_ChapterMenu || dropped.empty()) continue;
        char seconds[32];
        // The written length is shown with two decimals, unrounded, next to the dropped times.
        std::snprintf(seconds, sizeof seconds, "%.2f", written->second);
        lines.push_back("The chapter points at " + dropped + " of '" + ExtractFileName(clip.s_VobFile) +
                        "' are past its end (" + seconds + " s, where the source's data ends) and are left out");
    }
    return lines;
}

// Reads the global ClipInfo, s_BackgroundMusicFile and i_MenuLanguageCodeIndex as well as
// Settings. It checks the disk for each menu VOB and music file, so a menu VOB is referred to only
// when it exists.
TAuthorProject AuthorProjectFromClips(const TAuthorSettings& Settings) {
    TAuthorProject p;
    p.s_Dest = Settings.s_Dest;
    p.s_MenuLang = Language::GetRegionLanguageCode(i_MenuLanguageCodeIndex);
    p.i_VideoStandard = Settings.i_VideoStandard;
    p.i_Aspect = Settings.i_Aspect;
    p.b_RootMenuVob = HasRootMenuVob(Settings.b_TitleMenu, Settings.b_RootMenu, Settings.s_ProgramFolder,
                                     Settings.i_Aspect, Settings.i_VideoStandard);
    // The template path is stored even when b_RootMenuVob is false; WriteVmgmXml uses it only when
    // the flag is set.
    p.s_RootMenuTemplate = RootMenuTemplate(Settings.s_ProgramFolder, Settings.i_Aspect, Settings.i_VideoStandard);
    p.b_TitleMenuVob = HasTitleMenuVob(Settings.b_TitleMenu, Settings.s_TempFolder);
    p.s_TitleMenuVob = Settings.s_TempFolder + "Title.vob";
    p.b_TitleMusic = !s_BackgroundMusicFile.empty() && FileExists(s_BackgroundMusicFile);
    p.b_BackButton = Settings.b_BackButton;
    for (size_t i = 0; i < ClipInfo.size(); ++i) {
        const TClipInfo& clip = *ClipInfo[i];
        TAuthorClip c;
        c.s_VobFile = clip.s_VobFile;
        c.i_TrimStart = clip.i_TrimStart;
        c.i_LengthSec = ClipVobSeconds(clip);
        c.b_TitleButton = clip.TitleButton != nullptr;
        c.b_ChapterMenu = clip.ChapterMenu != nullptr;
        // Named by the clip's 0-based index: the third clip's menu is Chapter_2.vob in the temp
        // folder.
        c.s_ChapterMenuVob = Settings.s_TempFolder + "Chapter_" + std::to_string(i) + ".vob";
        c.b_ChapterMenuVob = c.b_ChapterMenu && FileExists(c.s_ChapterMenuVob);
        if (clip.ChapterMenu != nullptr) {
            const String& music = clip.ChapterMenu->s_BackgroundMusicFile;
            c.b_ChapterMusic = !music.empty() && FileExists(music);
            // GetButton is read from index 0 until it returns null. The times keep the buttons'
            // order, which becomes the order of the chapter buttons in WriteChapterMenuBlock.
            for (int j = 0; const TSubButtonImage* button = clip.ChapterMenu->GetButton(j); ++j) {
                c.ChapterTimes.push_back(button->i_ChapterTime);
            }
        }
        // A clip is subtitled only when its exact VOB path appears in SubtitledVobs.
        c.b_Subtitle = std::find(Settings.SubtitledVobs.begin(), Settings.SubtitledVobs.end(), clip.s_VobFile) !=
                       Settings.SubtitledVobs.end();
        c.s_SubtitleLang = Language::GetRegionLanguageCode(clip.i_SubtitleLanguageIndex);
        p.Clips.push_back(c);
    }
    return p;
}
