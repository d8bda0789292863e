// The authoring library against stand-in programs put first in PATH, for the rules the real
// programs show only by accident: death by a signal, no output, an error with exit code 0,
// input left unread, programs missing, descriptors kept from the child, the megabytes of a
// run that goes through menus, titles, the fixing pass and the video manager, and one call
// of a kind at a time.
#include "tests/support/DozezedavFixture.h"
#include "tests/support/Shell.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace dozezedav_test;

// The authoring stand-ins find the folder they are to make in the project they are given.
const std::string kDestOfProject = "dest=$(sed -n 's/.*<dvdauthor dest=\"\\([^\"]*\\)\".*/\\1/p' \"$2\")\n";
const std::string kMakeDisc = kDestOfProject + "mkdir -p \"$dest/VIDEO_TS\" && echo ifo > \"$dest/VIDEO_TS/VIDEO_TS.IFO\"\n";

// Each test gets a fresh temporary folder. The Names() snapshots taken inside it show every file a
// call creates or leaves behind.
class dozezedavPrograms : public ::testing::Test {
protected:
    // An ASSERT in SetUp ends the test before its body, so no test runs against an unloaded
    // library.
    void SetUp() override { ASSERT_TRUE(module_.Bound()); }

    // Every path a test uses lies inside work_. This keeps leftovers visible to the before/after
    // comparison of Names().
    std::string Place(const std::string& name) const { return work_[name]; }
    // The PAL clip is copied over the same name on every call, so each call in a test starts from
    // an unchanged clip even after an earlier call has written over it.
    std::string Input() {
        std::string in = Place("clip.vob");
        fs::copy_file(Media::Get().Path("pal"), in, fs::copy_options::overwrite_existing);
        return in;
    }
    // The project has a single subtitle, shown from 0.5 s to 2 s. The .srt is written before the
    // XML that names it, and the final true selects a PAL project.
    std::string MuxProject() {
        WriteText(Place("words.srt"), Srt({{"00:00:00,500 --> 00:00:02,000", "Hello"}}));
        WriteText(Place("subtitle.xml"), SubtitleXml(Place("words.srt"), "ARIAL.TTF", true));
        return Place("subtitle.xml");
    }
    // The disc goes to DISC in the work folder, which the failure tests expect never to find
    // afterwards. Input() copies the clip again here.
    std::string AuthorProject() {
        WriteText(Place("author.xml"), AuthorXml(Place("DISC"), {{Input()}}));
        return Place("author.xml");
    }

    Module module_;
    ProgramPath programs_;
    testing_vcl::TTempFolder work_{"dozezedav_programs"};
};

struct StandIn {
    const char* name;
    const char* script;   // the stand-in's body
    int expected;
};

// Printing only the name keeps gtest's listing readable instead of dumping the script.
void PrintTo(const StandIn& c, std::ostream* os) { *os << c.name; }

class dozezedavSpumuxStandIns : public dozezedavPrograms, public ::testing::WithParamInterface<StandIn> {};

// The snapshot is taken after every input file exists, so any difference afterwards is a file the
// call itself left, such as a partial output or a temporary.
TEST_P(dozezedavSpumuxStandIns, FailWithoutOutput) {
    const StandIn& c = GetParam();
    programs_.Add("spumux", c.script);
    std::string xml = MuxProject();
    std::string in = Input();
    std::string out = Place("clip_srt.vob");
    std::set<std::string> before = Names(work_.Path());
    EXPECT_EQ(module_.mux(xml.c_str(), in.c_str(), out.c_str()), c.expected) << c.name;
    EXPECT_FALSE(fs::exists(out)) << c.name;
    EXPECT_EQ(Names(work_.Path()), before) << c.name;
}

// Each case breaks a different rule. ExitCode exits 3. Killed has already written to its output
// when it is killed. ErrorLineExitZero and NothingAdded exit 0 with bad news only on stderr.
// NoOutput and InputLeftUnread report success but write nothing or only the first 2048 bytes.
// WrongFormatWarning reports a format clash. The lambda turns each case name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, dozezedavSpumuxStandIns,
    ::testing::Values(
        StandIn{"ExitCode", "cat > /dev/null; cat /dev/null; exit 3", DOZEZEDAV_PROGRAM_FAILED},
        StandIn{"Killed", "head -c 100000 > /dev/null; printf 'partial'; kill -KILL $$", DOZEZEDAV_PROGRAM_KILLED},
        StandIn{"ErrorLineExitZero",
                 "cat; echo 'ERR:  something went wrong' >&2; echo 'INFO: 1 subtitles added, 0 subtitles skipped' >&2",
                 DOZEZEDAV_PROGRAM_ERROR},
        StandIn{"NothingAdded",
                 "cat; echo 'INFO: Read 1 subtitles' >&2; echo 'INFO: 0 subtitles added, 0 subtitles skipped' >&2",
                 DOZEZEDAV_NOTHING_ADDED},
        StandIn{"NoOutput", "cat > /dev/null; echo 'INFO: 1 subtitles added, 0 subtitles skipped' >&2",
                 DOZEZEDAV_NO_OUTPUT},
        StandIn{"InputLeftUnread",
                 "head -c 2048; echo 'INFO: 1 subtitles added, 0 subtitles skipped' >&2; exit 0", DOZEZEDAV_NO_OUTPUT},
        StandIn{"WrongFormatWarning",
                 "cat; echo 'WARN: attempt to update tv format from ntsc to pal; skipping' >&2;"
                 "echo 'INFO: 1 subtitles added' >&2",
                 DOZEZEDAV_WRONG_FORMAT}),
    [](const auto& info) { return std::string(info.param.name); });

class dozezedavAuthorStandIns : public dozezedavPrograms, public ::testing::WithParamInterface<StandIn> {};

TEST_P(dozezedavAuthorStandIns, FailWithoutFolder) {
    const StandIn& c = GetParam();
    programs_.Add("dvdauthor", kMakeDisc + c.script);
    std::string xml = AuthorProject();
    std::set<std::string> before = Names(work_.Path());
    EXPECT_EQ(module_.author(xml.c_str()), c.expected) << c.name;
    EXPECT_FALSE(fs::exists(Place("DISC"))) << c.name;
    EXPECT_EQ(Names(work_.Path()), before) << c.name;
}

// ErrorOnStandardOutput shows that an ERR line counts on stdout as well as on stderr. NoOutput
// leaves an empty dest folder, and that folder must be gone afterwards as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, dozezedavAuthorStandIns,
    ::testing::Values(StandIn{"ExitCode", "exit 1", DOZEZEDAV_PROGRAM_FAILED},
                      StandIn{"Killed", "kill -SEGV $$", DOZEZEDAV_PROGRAM_KILLED},
                      StandIn{"ErrorLineExitZero", "echo 'ERR:  no video format specified for VMGM' >&2",
                               DOZEZEDAV_PROGRAM_ERROR},
                      StandIn{"ErrorOnStandardOutput", "echo 'ERR:  said on the other channel'",
                               DOZEZEDAV_PROGRAM_ERROR},
                      StandIn{"NoOutput", "rm -r \"$dest/VIDEO_TS\"", DOZEZEDAV_NO_OUTPUT}),
    [](const auto& info) { return std::string(info.param.name); });

// Reasons are kept per program and trimmed of surrounding blanks. When the program printed no ERR
// line, the reason is the result's errorText. Either way it is prefixed with the program's name.
TEST_F(dozezedavPrograms, TheReasonOfAFailureIsKeptForTheCaller) {
    programs_.Add("spumux", "cat; echo '  ERR:  Error 84 -- Invalid or incomplete multibyte or wide character  ' >&2");
    std::string xml = MuxProject();
    std::string in = Input();
    EXPECT_EQ(module_.mux(xml.c_str(), in.c_str(), Place("clip_srt.vob").c_str()), DOZEZEDAV_PROGRAM_ERROR);
    EXPECT_EQ(module_.LastFailure(DOZEZEDAV_SPUMUX),
              "spumux: ERR:  Error 84 -- Invalid or incomplete multibyte or wide character");
    programs_.Add("dvdauthor", "exit 2");
    std::string project = AuthorProject();
    EXPECT_EQ(module_.author(project.c_str()), DOZEZEDAV_PROGRAM_FAILED);
    EXPECT_EQ(module_.LastFailure(DOZEZEDAV_AUTHOR), std::string("dvdauthor: ") + module_.errorText(DOZEZEDAV_PROGRAM_FAILED));
    // An 8-byte buffer holds 7 characters plus the terminator, so the copy is cut to "dvdauth".
    // The call still returns the stored result code.
    char small[8];
    EXPECT_EQ(module_.lastFailure(DOZEZEDAV_AUTHOR, small, sizeof small), DOZEZEDAV_PROGRAM_FAILED);
    EXPECT_STREQ(small, "dvdauth");
    // A later successful call clears the reason stored for spumux.
    programs_.Add("spumux", "cat; echo 'INFO: 1 subtitles added' >&2");
    EXPECT_EQ(module_.mux(xml.c_str(), in.c_str(), Place("clip_srt.vob").c_str()), DOZEZEDAV_OK);
    EXPECT_EQ(module_.LastFailure(DOZEZEDAV_SPUMUX), "") << "a success leaves no reason behind";
}

// A long reason in accented letters is shortened, and copied into a small room, at a letter's
// start: the log shows no broken letter.
TEST_F(dozezedavPrograms, AShortenedReasonEndsWithAWholeLetter) {
    // The accent is 200 two-byte letters, 400 bytes in all. The stored reason is shortened and
    // ends with "...".
    std::string accents;
    for (int i = 0; i < 200; ++i) accents += "\xC3\xA9";
    programs_.Add("dvdauthor", "echo 'ERR:  " + accents + "' >&2; exit 1");
    std::string project = AuthorProject();
    EXPECT_EQ(module_.author(project.c_str()), DOZEZEDAV_PROGRAM_FAILED);
    const std::string prefix = "dvdauthor: ERR:  ";
    const std::string reason = module_.LastFailure(DOZEZEDAV_AUTHOR);
    // This guarantees that the substr arithmetic below cannot underflow on a reason that is too
    // short.
    ASSERT_GT(reason.size(), prefix.size() + 3);
    EXPECT_EQ(reason.substr(0, prefix.size()), prefix);
    const std::string letters = reason.substr(prefix.size(), reason.size() - prefix.size() - 3);
    EXPECT_EQ(letters.size() % 2, 0u) << "a letter was cut in two";
    EXPECT_EQ(letters, accents.substr(0, letters.size()));
    EXPECT_EQ(reason.substr(reason.size() - 3), "...");
    // The 20-byte room leaves 19 bytes for text. The 17-byte prefix plus one 2-byte letter fills
    // it exactly. A 19-byte room would have had to drop that letter rather than keep half of it.
    char room[20];
    module_.lastFailure(DOZEZEDAV_AUTHOR, room, sizeof room);
    EXPECT_EQ(std::string(room), prefix + "\xC3\xA9");
}

// Programs that stop making progress: each is ended (SIGTERM, then SIGKILL after the grace
// time) within its limits, its call fails with nothing left behind, and the reason says so.
class dozezedavHangingPrograms : public dozezedavPrograms, public ::testing::WithParamInterface<StandIn> {
protected:
    // The base SetUp runs first so the Bound() check still applies. It is followed by a short
    // progress limit and a grace time.
    void SetUp() override {
        dozezedavPrograms::SetUp();
        module_.timeLimits(400, 300);
    }
    // The limits are cleared here so that later tests run without them.
    void TearDown() override { module_.timeLimits(0, 0); }
};

TEST_P(dozezedavHangingPrograms, AreEndedAndFail) {
    const StandIn& c = GetParam();
    // rfind with position 0 tests whether the name starts with "Spumux". That prefix picks the
    // program and the call.
    const bool mux = std::string(c.name).rfind("Spumux", 0) == 0;
    programs_.Add(mux ? "spumux" : "dvdauthor", c.script);
    std::string xml = mux ? MuxProject() : AuthorProject();
    std::string in = Input();
    std::string out = Place("clip_srt.vob");
    std::set<std::string> before = Names(work_.Path());
    const auto started = std::chrono::steady_clock::now();
    // Only one program is replaced, so the other call is never made. Both output checks below
    // still hold for either kind of case.
    const int result = mux ? module_.mux(xml.c_str(), in.c_str(), out.c_str()) : module_.author(xml.c_str());
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(result, c.expected) << c.name;
    // Every script would otherwise sleep for 600 s. Ending within 8 s shows that the limit and
    // grace time were applied.
    EXPECT_LT(took, std::chrono::seconds(8)) << c.name;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(Place("DISC")));
    EXPECT_EQ(Names(work_.Path()), before) << c.name;
    // Only stalled results must name the lack of progress. The talking case fails by its own exit
    // code instead.
    if (c.expected == DOZEZEDAV_STALLED) {
        EXPECT_NE(module_.LastFailure(mux ? DOZEZEDAV_SPUMUX : DOZEZEDAV_AUTHOR).find("no progress"), std::string::npos);
    }
}

// ReadsNothing never takes its input, HangsAfterItsInput goes silent after reading it, and
// IgnoresTerm needs the SIGKILL after the grace time. ClosesItsEndsAndLivesOn gives the library
// end-of-file on its pipes while the process still runs. SlowButTalking prints for about 1.2 s,
// longer than the limit, then exits 4. It must fail by that code and not as stalled.
INSTANTIATE_TEST_SUITE_P(
    Cases, dozezedavHangingPrograms,
    ::testing::Values(StandIn{"SpumuxReadsNothing", "sleep 600", DOZEZEDAV_STALLED},
                      StandIn{"SpumuxHangsAfterItsInput", "cat > /dev/null; sleep 600", DOZEZEDAV_STALLED},
                      StandIn{"SpumuxIgnoresTerm", "trap '' TERM; cat > /dev/null; while :; do sleep 0.1; done",
                               DOZEZEDAV_STALLED},
                      StandIn{"SpumuxClosesItsEndsAndLivesOn", "cat > /dev/null; exec > /dev/null 2>&1; sleep 600",
                               DOZEZEDAV_STALLED},
                      StandIn{"AuthorHangs", "sleep 600", DOZEZEDAV_STALLED},
                      StandIn{"AuthorIgnoresTerm", "trap '' TERM; while :; do sleep 0.1; done", DOZEZEDAV_STALLED},
                      // Talking is progress: a run longer than the limit that keeps saying so goes on.
                      StandIn{"SpumuxSlowButTalking",
                               "cat; for i in 1 2 3 4 5 6 7 8 9 10 11 12; do echo 'INFO: working' >&2; sleep 0.1; done;"
                               "echo 'INFO: 1 subtitles added' >&2; exit 4",
                               DOZEZEDAV_PROGRAM_FAILED}),
    [](const auto& info) { return std::string(info.param.name); });

// A stop asked for from another thread while the program runs ends it (SIGTERM, then SIGKILL
// for one that ignores it) long before any time limit; the call fails and leaves nothing behind.
class dozezedavStoppedPrograms : public dozezedavPrograms, public ::testing::WithParamInterface<StandIn> {
protected:
    // The progress limit is so large that only the stop request can end these runs within the 8 s
    // bound.
    void SetUp() override {
        dozezedavPrograms::SetUp();
        module_.timeLimits(600000, 300);
    }
    void TearDown() override { module_.timeLimits(0, 0); }
};

TEST_P(dozezedavStoppedPrograms, EndAtOnceAndLeaveNothing) {
    const StandIn& c = GetParam();
    const bool mux = std::string(c.name).rfind("Spumux", 0) == 0;
    const std::string started = Place("started");
    programs_.Add(mux ? "spumux" : "dvdauthor", (mux ? "" : kMakeDisc) + "touch " + testing_vcl::Quote(started) + "; " + c.script);
    std::string xml = mux ? MuxProject() : AuthorProject();
    std::string in = Input();
    std::string out = Place("clip_srt.vob");
    std::set<std::string> before = Names(work_.Path());
    std::thread stopper([&] {
        while (!fs::exists(started)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        module_.stop(mux ? DOZEZEDAV_SPUMUX : DOZEZEDAV_AUTHOR);
    });
    const auto began = std::chrono::steady_clock::now();
    const int result = mux ? module_.mux(xml.c_str(), in.c_str(), out.c_str()) : module_.author(xml.c_str());
    const auto took = std::chrono::steady_clock::now() - began;
    // The join comes before the checks, so the stop request has returned before anything is
    // compared.
    stopper.join();
    // The marker was made after the snapshot, so it is removed here to keep the comparison to
    // files the call left.
    fs::remove(started);
    EXPECT_EQ(result, DOZEZEDAV_STOPPED) << c.name;
    EXPECT_LT(took, std::chrono::seconds(8)) << c.name;
    EXPECT_FALSE(fs::exists(out)) << "no half-muxed VOB";
    EXPECT_FALSE(fs::exists(Place("DISC"))) << "no half-authored folder";
    EXPECT_EQ(Names(work_.Path()), before) << c.name;
    EXPECT_NE(module_.LastFailure(mux ? DOZEZEDAV_SPUMUX : DOZEZEDAV_AUTHOR).find("stopped"), std::string::npos);
}

// MidInput is stopped while the library may still be feeding it input. Talking and AuthorHalfWay
// keep producing output, so the stop is not waiting on a silence. IgnoresTerm needs the SIGKILL.
INSTANTIATE_TEST_SUITE_P(
    Cases, dozezedavStoppedPrograms,
    ::testing::Values(StandIn{"SpumuxMidInput", "head -c 1000 > /dev/null; sleep 600", DOZEZEDAV_STOPPED},
                      StandIn{"SpumuxTalking", "cat > /dev/null; while :; do echo 'INFO: working' >&2; sleep 0.05; done",
                               DOZEZEDAV_STOPPED},
                      StandIn{"SpumuxIgnoresTerm", "trap '' TERM; cat > /dev/null; while :; do sleep 0.1; done",
                               DOZEZEDAV_STOPPED},
                      StandIn{"AuthorHalfWay", "while :; do echo 'STAT: VOBU 3 at 2MB, 1 PGCs' >&2; sleep 0.05; done",
                               DOZEZEDAV_STOPPED}),
    [](const auto& info) { return std::string(info.param.name); });

// A stop asked for when nothing runs is not kept for the next call.
TEST_F(dozezedavPrograms, AStopBetweenCallsStopsNothing) {
    // The stops are asked for before any call exists. Both calls below must still succeed.
    module_.stop(DOZEZEDAV_SPUMUX);
    module_.stop(DOZEZEDAV_AUTHOR);
    programs_.Add("spumux", "cat; echo 'INFO: 1 subtitles added' >&2");
    std::string xml = MuxProject();
    std::string in = Input();
    EXPECT_EQ(module_.mux(xml.c_str(), in.c_str(), Place("clip_srt.vob").c_str()), DOZEZEDAV_OK);
    // kMakeDisc alone makes the folder and exits 0, which the library accepts as a disc.
    programs_.Add("dvdauthor", kMakeDisc);
    EXPECT_EQ(module_.author(AuthorProject().c_str()), DOZEZEDAV_OK);
}

TEST_F(dozezedavPrograms, MissingProgramsFailAtOnce) {
    std::string xml = MuxProject();
    std::string in = Input();
    std::string out = Place("clip_srt.vob");
    std::string project = AuthorProject();
    // The projects and the input are written first, then the program folders are narrowed so
    // neither program can be found.
    programs_.OnlyThisFolder();
    EXPECT_EQ(module_.mux(xml.c_str(), in.c_str(), out.c_str()), DOZEZEDAV_NO_PROGRAM);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(module_.author(project.c_str()), DOZEZEDAV_NO_PROGRAM);
    EXPECT_FALSE(fs::exists(Place("DISC")));
}

// A descriptor this process opened without close-on-exec never reaches the child, and the
// child's standard channels are the module's own.
TEST_F(dozezedavPrograms, ChildrenGetNoDescriptorOfOurs) {
    // Descriptor 123 is made with dup2, which leaves close-on-exec off on the new descriptor. The
    // child can therefore only lose it if the library closes it.
    constexpr int kOurs = 123;
    int opened = open("/dev/null", O_RDONLY);
    ASSERT_GE(opened, 0);
    ASSERT_EQ(dup2(opened, kOurs), kOurs);
    close(opened);
    std::string report = Place("descriptors.txt");
    // The shell lists its own /proc descriptor entries, one per line, before copying its input to
    // its output.
    programs_.Add("spumux", "ls /proc/$$/fd > '" + report + "'; cat; echo 'INFO: 1 subtitles added' >&2");
    std::string xml = MuxProject();
    std::string in = Input();
    std::string out = Place("clip_srt.vob");
    EXPECT_EQ(module_.mux(xml.c_str(), in.c_str(), out.c_str()), DOZEZEDAV_OK);
    close(kOurs);
    // The leading line feed lets an entry on the report's first line match "\n123\n" too.
    std::string listed = "\n" + ReadText(report);
    EXPECT_EQ(listed.find("\n123\n"), std::string::npos) << listed;
    EXPECT_EQ(ReadText(out), ReadText(in)) << "the stand-in copied its input to its output";
}

// dvdauthor's messages as it gives them (CR between progress updates): the title-set menu,
// the titles, their fixing pass, then the video manager's menu. Only the titles count.
TEST_F(dozezedavPrograms, MegabytesFollowTheTitlesOnly) {
    // The blank, "&" and quotes in this title's name must pass through the "Processing" line
    // unchanged for the library to recognise the title.
    std::string one = Place("title one & 'x'.vob");
    std::string two = Place("title two.vob");
    fs::copy_file(Media::Get().Path("pal"), one);
    fs::copy_file(Media::Get().Path("pal"), two);
    std::string menu = Place("Title.vob");
    fs::copy_file(Media::Get().Path("menu"), menu);
    std::string vmgm = Place("root.vob");
    fs::copy_file(Media::Get().Path("menu"), vmgm);
    // In this log, the title-set menu reaches 30 MB, the titles 7 and then 12 MB, the fixing pass
    // shows 9 MB, and the video manager's menu 40 MB. Counting only the titles gives a rising
    // sequence that ends at 12. Any other source would show a fall or a larger last value.
    std::string log = "STAT: Picking VTS 01\n\nSTAT: Processing " + menu + "...\n" +
                      "STAT: VOBU 10 at 20MB, 1 PGCs\rSTAT: VOBU 20 at 30MB, 1 PGCs\n" +
                      "INFO: Generating VTSM with the following video attributes:\n" +
                      "STAT: Processing " + one + "...\n" + "STAT: VOBU 3 at 2MB, 1 PGCs\rSTAT: VOBU 9 at 7MB, 1 PGCs\r" +
                      "STAT: Processing " + two + "...\n" + "STAT: VOBU 14 at 11MB, 2 PGCs\rSTAT: VOBU 20 at 12MB, 2 PGCs\n" +
                      "INFO: Generating VTS with the following video attributes:\n" +
                      "STAT: fixing VOBU at 9MB (17/20, 80%)\rSTAT: fixed 20 VOBUs\n" +
                      "INFO: dvdauthor creating table of contents\nINFO: Creating menu for TOC\n" +
                      "STAT: Processing " + vmgm + "...\n" + "STAT: VOBU 10 at 40MB, 1 PGCs\n";
    std::string logFile = Place("messages.txt");
    WriteText(logFile, log);
    programs_.Add("dvdauthor", kMakeDisc + "cat " + testing_vcl::Quote(logFile) + " >&2");
    WriteText(Place("author.xml"), AuthorXml(Place("DISC"), {{one}, {two}}, "pal", vmgm, menu));
    // The watch samples the megabyte counter from another thread while author() runs.
    CounterWatch watch(module_.megabytes());
    ASSERT_EQ(module_.author(Place("author.xml").c_str()), DOZEZEDAV_OK);
    const std::vector<int>& seen = watch.Values();
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 12);
}

// The program's worker runs one mux at a time; a second call while one runs is refused and
// leaves the running call's progress alone.
TEST_F(dozezedavPrograms, OneMuxAtATime) {
    std::string go = Place("go");
    std::string started = Place("started");
    programs_.Add("spumux", "touch " + testing_vcl::Quote(started) + "; cat; while [ ! -e " + testing_vcl::Quote(go) +
                                " ]; do sleep 0.02; done; echo 'INFO: 1 subtitles added' >&2");
    std::string xml = MuxProject();
    std::string in = Input();
    std::string out = Place("clip_srt.vob");
    // -1 marks that the first call has not returned yet. The wait loop below also ends if it
    // returns early.
    std::atomic<int> first{-1};
    std::thread running([&] { first = module_.mux(xml.c_str(), in.c_str(), out.c_str()); });
    // All input handed over: the stand-in now waits for the word to go on.
    // The counter still holds an earlier call's 100 until the first call resets it, which it
    // has done once its program runs.
    while ((!fs::exists(started) || std::atomic_ref<int>(*module_.percent()).load() < 100) && first.load() == -1)
        std::this_thread::yield();
    // The thread is joined before FAIL returns from the test, since destroying a joinable
    // std::thread would terminate the process.
    if (first.load() != -1) {
        running.join();
        FAIL() << "the first mux ended early: " << first.load();
    }
    // The refused call must neither touch the running call's percent nor create its own output.
    EXPECT_EQ(module_.mux(xml.c_str(), in.c_str(), Place("second.vob").c_str()), DOZEZEDAV_BUSY);
    EXPECT_EQ(std::atomic_ref<int>(*module_.percent()).load(), 100);
    WriteText(go, "");
    running.join();
    EXPECT_EQ(first.load(), DOZEZEDAV_OK);
    EXPECT_FALSE(fs::exists(Place("second.vob")));
}

}  // namespace
