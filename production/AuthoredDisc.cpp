/*
 * Checks an authored DVD folder against what the project asked for, reading it with libdvdread.
 * ExpectedDisc derives per-title chapter counts, lengths and the aspect, using the same
 * TitleChapters that wrote author.xml. ReadBackAuthoredFolder compares the title count, then for
 * each title its chapter count, its title set's display aspect and the playing time of its first
 * chapter's program chain. VerifyAuthoredFolder removes a folder that does not open as a DVD. The
 * unique_ptr deleters close the reader and the IFO handles on every return.
 */
#include "production/AuthoredDisc.h"

#include "production/AuthorXml.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr int kWideAspectCode = 3;  // the video attributes' display aspect for 16:9

struct DvdCloser {
    void operator()(dvd_reader_t* Dvd) const { DVDClose(Dvd); }
};
struct IfoCloser {
    void operator()(ifo_handle_t* Ifo) const { ifoClose(Ifo); }
};
using TDvd = std::unique_ptr<dvd_reader_t, DvdCloser>;
using TIfo = std::unique_ptr<ifo_handle_t, IfoCloser>;

constexpr double kLengthSlackSec = 1.5;
constexpr double kLengthSlackShare = 0.05;

// Two decimal digits packed one per nibble; for example, 0x59 gives 59.
int FromBcd(uint8_t Value) { return (Value >> 4) * 10 + (Value & 0x0F); }

// A program chain's playing time; its frame count is at 25 or at 29.97 a second.
double PlayingSeconds(const dvd_time_t& Time) {
    // The top two bits of frame_u select the rate (1 gives 25, anything else 29.97), and the low
    // six bits hold the BCD frame count. For example, 01:02:03 with frame_u 0x52 gives 3723 +
    // 12/25 = 3723.48 s.
    const double fps = (Time.frame_u >> 6) == 1 ? 25.0 : 30000.0 / 1001.0;
    return FromBcd(Time.hour) * 3600.0 + FromBcd(Time.minute) * 60.0 + FromBcd(Time.second) +
           FromBcd(Time.frame_u & 0x3F) / fps;
}

// The playing time of a title set's title VtsTitle (from 1): the program chain of its first
// chapter; negative when the title set does not say.
double TitlePlayingSeconds(const ifo_handle_t& Vts, int VtsTitle) {
    const vts_ptt_srpt_t* parts = Vts.vts_ptt_srpt;
    const pgcit_t* chains = Vts.vts_pgcit;
    // Title and chain numbers are 1-based, hence the bounds against the tables' counts and the - 1
    // on each index.
    if (parts == nullptr || chains == nullptr || VtsTitle < 1 || VtsTitle > parts->nr_of_srpts) return -1;
    const ttu_t& title = parts->title[VtsTitle - 1];
    if (title.nr_of_ptts < 1 || title.ptt == nullptr) return -1;
    const int chain = title.ptt[0].pgcn;
    if (chain < 1 || chain > chains->nr_of_pgci_srp || chains->pgci_srp[chain - 1].pgc == nullptr) return -1;
    return PlayingSeconds(chains->pgci_srp[chain - 1].pgc->playback_time);
}

String SecondsText(double Seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", Seconds);
    return text;
}

}  // namespace

TExpectedDisc ExpectedDisc(const TAuthorProject& Project) {
    TExpectedDisc expected;
    // Any aspect other than 2 is expected as 4:3, as WriteVideo writes it.
    expected.i_Aspect = Project.i_Aspect == 2 ? 2 : 1;
    for (const TAuthorClip& clip : Project.Clips) {
        expected.TitleChapters.push_back(
            clip.b_ChapterMenu ? TitleChapters(clip.ChapterTimes, clip.i_TrimStart, clip.i_LengthSec).i_ChapterCount : 1);
        expected.TitleSeconds.push_back(clip.i_LengthSec);
    }
    return expected;
}

std::vector<double> WrittenTitleSeconds(const TAuthorProject& Project, const std::map<String, double>& Written,
                                        const std::function<double(const String&)>& Measure) {
    std::vector<double> seconds;
    for (const TAuthorClip& clip : Project.Clips) {
        const auto written = Written.find(clip.s_VobFile);
        if (written != Written.end() && written->second > 0) {
            seconds.push_back(written->second);
            continue;
        }
        // An empty Measure counts as unable to tell, and a measured value of 0 or below falls back
        // to the clip's stated length.
        const double measured = Measure ? Measure(clip.s_VobFile) : -1.0;
        seconds.push_back(measured > 0 ? measured : clip.i_LengthSec);
    }
    return seconds;
}

bool TitleLengthMatches(double PlayedSeconds, double VobSeconds) {
    // A 100 s VOB allows 5 s either way, while a 20 s VOB gets the floor of 1.5 s. The -1 from
    // TitlePlayingSeconds fails for any VOB longer than half a second.
    const double slack = std::max(kLengthSlackSec, VobSeconds * kLengthSlackShare);
    return std::abs(PlayedSeconds - VobSeconds) <= slack;
}

TReadBack ReadBackAuthoredFolder(const String& Folder, const TExpectedDisc& Expected, String* Problem) {
    // Stores the text only when the caller passed Problem, and returns How so each check fails in
    // one statement.
    auto fail = [Problem](TReadBack How, const String& Text) {
        if (Problem != nullptr) *Problem = Text;
        return How;
    };
    TDvd dvd(DVDOpen(Folder.c_str()));
    if (!dvd) return fail(TReadBack::NotADvd, "the folder does not open as a DVD");
    TIfo vmg(ifoOpen(dvd.get(), 0));
    if (!vmg || vmg->tt_srpt == nullptr) return fail(TReadBack::NotADvd, "VIDEO_TS.IFO does not read");
    const tt_srpt_t* titles = vmg->tt_srpt;
    if (titles->nr_of_srpts != Expected.TitleChapters.size()) {
        return fail(TReadBack::Differs, "titles: " + std::to_string(titles->nr_of_srpts) + ", expected " +
                                            std::to_string(Expected.TitleChapters.size()));
    }
    String lengthProblem;
    for (size_t i = 0; i < Expected.TitleChapters.size(); ++i) {
        const title_info_t& title = titles->title[i];
        // Each title's own title set is opened, and its handle closes at the end of the iteration.
        TIfo vts(ifoOpen(dvd.get(), title.title_set_nr));
        if (!vts || vts->vtsi_mat == nullptr) {
            return fail(TReadBack::NotADvd, "title set " + std::to_string(title.title_set_nr) + " does not read");
        }
        if (title.nr_of_ptts != Expected.TitleChapters[i]) {
            return fail(TReadBack::Differs, "title " + std::to_string(i + 1) + " chapters: " + std::to_string(title.nr_of_ptts) +
                                                ", expected " + std::to_string(Expected.TitleChapters[i]));
        }
        const int aspect = vts->vtsi_mat->vts_video_attr.display_aspect_ratio == kWideAspectCode ? 2 : 1;
        if (aspect != Expected.i_Aspect) {
            return fail(TReadBack::Differs, "title " + std::to_string(i + 1) + " aspect " + (aspect == 2 ? "16:9" : "4:3"));
        }
        const double vobSeconds = i < Expected.TitleSeconds.size() ? Expected.TitleSeconds[i] : 0.0;
        // The structural checks go on for every title, but only the first length mismatch is kept.
        // It is reported after all titles pass, so a later Differs or NotADvd wins over it. A
        // title without a positive expected length is not timed.
        if (vobSeconds <= 0 || !lengthProblem.empty()) continue;
        const double played = TitlePlayingSeconds(*vts, title.vts_ttn);
        if (!TitleLengthMatches(played, vobSeconds)) {
            lengthProblem = "title " + std::to_string(i + 1) + " plays " + SecondsText(played) + ", its VOB " +
                            SecondsText(vobSeconds);
        }
    }
    if (!lengthProblem.empty()) return fail(TReadBack::LengthDiffers, lengthProblem);
    return TReadBack::Good;
}

bool ReadBackDvdFolder(const String& Folder, const TExpectedDisc& Expected, String* Problem) {
    return ReadBackAuthoredFolder(Folder, Expected, Problem) == TReadBack::Good;
}

void DiscardAuthoredFolder(const String& Folder) {
    namespace fs = std::filesystem;
    if (Folder.empty()) return;
    std::error_code ec;
    // symlink_status keeps a link named VIDEO_TS or AUDIO_TS from being followed elsewhere; any
    // errors go to ec and are ignored.
    for (const char* made : {"VIDEO_TS", "AUDIO_TS"}) {
        const fs::path part = fs::path(Folder) / made;
        if (fs::is_directory(fs::symlink_status(part, ec))) fs::remove_all(part, ec);
    }
    // The folder itself is removed only when empty, so anything else in it stays.
    if (fs::is_directory(fs::symlink_status(Folder, ec)) && fs::is_empty(Folder, ec)) fs::remove(Folder, ec);
}

TReadBack VerifyAuthoredFolder(const String& Folder, const TExpectedDisc& Expected, String* Problem) {
    const TReadBack readBack = ReadBackAuthoredFolder(Folder, Expected, Problem);
    if (readBack == TReadBack::NotADvd) DiscardAuthoredFolder(Folder);
    return readBack;
}

Int64 FolderSizeKB(const String& Folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::uintmax_t bytes = 0;
    // Iteration stops at the first error and returns what was summed so far; a missing folder sums
    // to 0.
    for (auto it = fs::recursive_directory_iterator(Folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::error_code e2;
        if (it->is_regular_file(e2)) bytes += it->file_size(e2);
    }
    // Rounds down: 1500 bytes give 1 KB.
    return static_cast<Int64>(bytes / 1024);
}
