// The compile-mode window: its layout, its own quality list, and the parameters its run takes
// from the clips rather than from its hidden boxes.
#include "productionwindows/Compiler_Window.h"

#include <gtest/gtest.h>

#include "core/Pubfunction.h"
#include "model/CustomClass.h"
#include "tests/support/StepsJob.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_vcl::TTempFolder;

TEST(productionCompilerWindow, ItsModeLayoutAndSettings) {
    TTempFolder out("compiler out"), program("compiler program");
    const String savedExePath = ExePath;
    ExePath = program.Path() + "/";
    g_s_OutputFolder = out.Path() + "/";
    g_i_OutputQuality = 2;
    b_VideoForamt = true;
    auto* clip = new TClipInfo();
    clip->i_SourceHeight = 576;
    clip->i_AspectCode = 3;
    ClipInfo.push_back(clip);
    {
        TCompilerWindow window(nullptr);
        window.SetCompileMode();
        EXPECT_EQ(window.Mode(), TProductionMode::Compile);
        EXPECT_FALSE(window.suiGroupBox_Output->GetVisible());
        EXPECT_TRUE(window.suiGroupBox_Burner->GetVisible());
        EXPECT_TRUE(window.suiEdit_OutputFolder->GetVisible());
        EXPECT_EQ(window.suiEdit_OutputFolder->GetParent(), &window);
        EXPECT_EQ(window.Label2->GetCaption(), "Authoring Process :");
        EXPECT_EQ(window.GetClientHeight(), 402);
        EXPECT_NE(window.suiImageButton_Device, nullptr);
        window.InitControls();
        EXPECT_EQ(window.suiComboBox_OutputQuality->GetItemIndex(), 0) << "its own list, not the setting";
        window.suiComboBox_OutputQuality->SetItemIndex(1);
        // The hidden NTSC box says NTSC; the clips are PAL, and the aspect follows the first clip.
        window.i_Aspect = 0;
        window.UseJob(StepsJob(window.StepHost(), TProductionMode::Compile, {}));
        window.RunJob();
        const TRunParameters& run = window.Job().Parameters();
        EXPECT_EQ(run.i_VideoStandard, 2);
        EXPECT_EQ(run.s_FrameSize, "720:576");
        EXPECT_EQ(run.i_Aspect, 2);
        EXPECT_EQ(run.s_MenuAspect, "16/9");
        EXPECT_EQ(g_i_OutputQuality, 2);
    }
    b_VideoForamt = false;
    g_i_OutputQuality = 0;
    Pubfunction::ClearClipInfo();
    ExePath = savedExePath;
}

}  // namespace
