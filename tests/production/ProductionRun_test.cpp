// The production pipeline driven without a window: a host that records what the steps report.
#include "production/ProductionRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Pubfunction.h"
#include "model/CustomClass.h"
#include "tests/support/ClipRecords.h"
#include "tests/support/Shell.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_vcl::TTempFolder;

// What a window would show, as the steps report it.
class TRecordingHost final : public TStepHost {
public:
    // Log keeps every line in the order the steps report it, so a test can compare the whole log
    // against an expected list.
    void Log(const String& Text) override { Lines.push_back(Text); }
    // Only the latest percent is kept; the converter test expects 100 once its step has ended.
    void ShowProgress(int Percent) override { LastPercent = Percent; }
    void ClipStarted(int DurationSec) override { Started.push_back(DurationSec); }
    void ClipFinished(int DurationSec) override { Finished.push_back(DurationSec); }
    // Only the Convert timer is recorded, so a converter run should leave exactly one switch-on
    // followed by one switch-off, whatever other timers the steps touch.
    void TimeStep(TStepTimer Timer, bool On) override {
        if (Timer == TStepTimer::Convert) Timed.push_back(On);
    }
    std::vector<String> Lines;
    // -1 means no progress was ever reported, which no real percent can be.
    int LastPercent = -1;
    std::vector<int> Started, Finished;
    std::vector<bool> Timed;
};

// TearDown empties the global clip list that AddClip fills, so clips from one test never reach the
// next.
class productionPipeline : public ::testing::Test {
protected:
    void TearDown() override { Pubfunction::ClearClipInfo(); }
    // Every clip added here has a 320x240 source at 4:3. The pointer returned stays held by the
    // global clip list.
    TClipInfo* AddClip(const std::string& Path, int Seconds) { return testing_vcl::AddClip(Path, Seconds, 320, 240, 4.0 / 3); }
    // PAL, 4:3 converter settings writing into the test's out folder. The trailing slash is needed
    // because output names are joined straight onto it, giving out/OutputVOB_0.vob.
    TRunParameters ConverterParameters() const {
        TRunSettings settings;
        settings.Mode = TProductionMode::Convert;
        settings.i_VideoStandard = PalStandard;
        settings.i_Aspect = Aspect4x3;
        settings.s_OutputFolder = out.Path() + "/";
        return RunParametersFor(settings, ClipInfo);
    }
    TTempFolder src{"pipeline src"};
    TTempFolder out{"pipeline out"};
    TRecordingHost host;
};

TEST_F(productionPipeline, AConverterRunOfATinyClipWithoutAWindow) {
    // The test makes and probes real media, so it is skipped unless ffmpeg programs are found.
    if (!testing_vcl::ProgramsThere("ffmpeg")) GTEST_SKIP();
    ASSERT_TRUE(testing_vcl::MakeClipFile(src["tiny.mp4"], 2));
    TClipInfo* clip = AddClip(src["tiny.mp4"], 2);
    TProductionRun run(host);
    run.Parameters = ConverterParameters();
    // BeginRun is called before the step here, while the missing-source test calls ConvertClips
    // alone.
    run.BeginRun();
    const TStepEnd end = run.ConvertClips();
    // When the step fails, its last logged line is printed to show why.
    ASSERT_TRUE(end.Done()) << (host.Lines.empty() ? "" : host.Lines.back());
    EXPECT_EQ(clip->s_VobFile, out["OutputVOB_0.vob"]);
    ASSERT_TRUE(fs::exists(clip->s_VobFile));
    // A DVD picture, whatever the source's size.
    EXPECT_EQ(testing_vcl::Ffprobe("-select_streams v:0 -show_entries stream=width,height -of default=nw=1:nk=1", clip->s_VobFile),
              "720\n576\n");
    const std::vector<String> lines = {"Start to convert clip to VOB file >>>", "tiny.mp4 >>>> OutputVOB_0.vob"};
    EXPECT_EQ(host.Lines, lines);
    EXPECT_EQ(host.Started, std::vector<int>{2});
    EXPECT_EQ(host.Finished, std::vector<int>{2});
    EXPECT_EQ(host.Timed, (std::vector<bool>{true, false})) << "the encode is timed only while it runs";
    EXPECT_EQ(host.LastPercent, 100);
    EXPECT_FALSE(run.IsEncoding()) << "the library is unbound once the step ends";
}

TEST_F(productionPipeline, AMissingSourceEndsTheStepWithItsReason) {
    // The clip is listed but its file is never written, so the source cannot be read.
    AddClip(src["gone.mp4"], 2);
    TProductionRun run(host);
    run.Parameters = ConverterParameters();
    const TStepEnd end = run.ConvertClips();
    ASSERT_FALSE(end.Done());
    // A source that can't be read is classed as a convert-parameter fault rather than a failed
    // encode.
    EXPECT_EQ(*end.Reason, kIdleConvertParameter);
    EXPECT_FALSE(fs::exists(out["OutputVOB_0.vob"]));
    // The reason travels with the step's end; the step itself logs no reason line.
    EXPECT_EQ(end.Failure, "'" + src["gone.mp4"] + "' can't be read: No such file or directory");
    for (const String& line : host.Lines) EXPECT_EQ(line.find("Reason: "), String::npos) << line;
}

}  // namespace
