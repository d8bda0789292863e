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
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_vcl::TTempFolder;

// What a window would show, as the steps report it.
class TRecordingHost final : public TStepHost {
public:
    void Log(const String& Text) override { Lines.push_back(Text); }
    void ShowProgress(int Percent) override { LastPercent = Percent; }
    void ClipStarted(int DurationSec) override { Started.push_back(DurationSec); }
    void ClipFinished(int DurationSec) override { Finished.push_back(DurationSec); }
    void TimeStep(TStepTimer Timer, bool On) override {
        if (Timer == TStepTimer::Convert) Timed.push_back(On);
    }
    std::vector<String> Lines;
    int LastPercent = -1;
    std::vector<int> Started, Finished;
    std::vector<bool> Timed;
};

bool MakeClip(const std::string& Path, int Seconds) {
    const std::string cmd = "ffmpeg -v error -y -f lavfi -i testsrc2=size=320x240:rate=25:duration=" +
                            std::to_string(Seconds) + " -f lavfi -i sine=frequency=440:duration=" +
                            std::to_string(Seconds) + " -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest '" + Path + "'";
    return std::system(cmd.c_str()) == 0 && fs::exists(Path);
}

class productionPipeline : public ::testing::Test {
protected:
    void TearDown() override { Pubfunction::ClearClipInfo(); }
    TClipInfo* AddClip(const std::string& Path, int Seconds) {
        auto* clip = new TClipInfo();
        clip->s_FileName = Path;
        clip->i_Duration = Seconds;
        clip->i_TrimEnd = Seconds;
        clip->i_DisplayWidth = 320;
        clip->i_DisplayHeight = 240;
        clip->d_AspectRatio = 4.0 / 3;
        ClipInfo.push_back(clip);
        return clip;
    }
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
    if (std::system("command -v ffmpeg >/dev/null") != 0) GTEST_SKIP();
    ASSERT_TRUE(MakeClip(src["tiny.mp4"], 2));
    TClipInfo* clip = AddClip(src["tiny.mp4"], 2);
    TProductionRun run(host);
    run.Parameters = ConverterParameters();
    run.BeginRun();
    const TStepEnd end = run.ConvertClips();
    ASSERT_TRUE(end.Done()) << (host.Lines.empty() ? "" : host.Lines.back());
    EXPECT_EQ(clip->s_VobFile, out["OutputVOB_0.vob"]);
    ASSERT_TRUE(fs::exists(clip->s_VobFile));
    // A DVD picture, whatever the source's size.
    const std::string probe = "ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of default=nw=1:nk=1 '" +
                              clip->s_VobFile + "'";
    FILE* pipe = ::popen(probe.c_str(), "r");
    char size[32] = "";
    if (pipe != nullptr) {
        size[std::fread(size, 1, sizeof size - 1, pipe)] = 0;
        ::pclose(pipe);
    }
    EXPECT_EQ(std::string(size), "720\n576\n");
    const std::vector<String> lines = {"Start to convert clip to VOB file >>>", "tiny.mp4 >>>> OutputVOB_0.vob"};
    EXPECT_EQ(host.Lines, lines);
    EXPECT_EQ(host.Started, std::vector<int>{2});
    EXPECT_EQ(host.Finished, std::vector<int>{2});
    EXPECT_EQ(host.Timed, (std::vector<bool>{true, false})) << "the encode is timed only while it runs";
    EXPECT_EQ(host.LastPercent, 100);
    EXPECT_FALSE(run.IsEncoding()) << "the library is unbound once the step ends";
}

TEST_F(productionPipeline, AMissingSourceEndsTheStepWithItsReason) {
    AddClip(src["gone.mp4"], 2);
    TProductionRun run(host);
    run.Parameters = ConverterParameters();
    const TStepEnd end = run.ConvertClips();
    ASSERT_FALSE(end.Done());
    EXPECT_EQ(*end.Reason, kIdleConvertParameter);
    EXPECT_FALSE(fs::exists(out["OutputVOB_0.vob"]));
    // The reason travels with the step's end; the step itself logs no reason line.
    EXPECT_EQ(end.Failure, "'" + src["gone.mp4"] + "' can't be read: No such file or directory");
    for (const String& line : host.Lines) EXPECT_EQ(line.find("Reason: "), String::npos) << line;
}

}  // namespace
