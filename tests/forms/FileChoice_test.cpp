// The refusals of what a person chose: NTSC and PAL VOBs that do not mix are told in one box.
#include "forms/FileChoice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/CustomClass.h"
#include "tests/support/ScriptedInteraction.h"

namespace {

// Each clip is owned by a unique_ptr in owned, while list holds the raw pointers that
// CheckVideoStandards takes; moving the unique_ptrs as owned grows leaves those pointers valid for
// as long as the ClipList lives.
struct ClipList {
    std::vector<std::unique_ptr<TClipInfo>> owned;
    std::vector<TClipInfo*> list;
    void Add(const String& File, int Lines) {
        owned.push_back(std::make_unique<TClipInfo>());
        owned.back()->s_VobFile = File;
        owned.back()->i_SourceHeight = Lines;
        list.push_back(owned.back().get());
    }
};

TEST(VideoStandards, OneStandardPassesSilently) {
    // For each standard on its own, two clips and an empty list both pass, and no box is recorded.
    for (int lines : {480, 576}) {
        ClipList clips;
        clips.Add("/v/a.vob", lines);
        clips.Add("/v/b.vob", lines);
        testing_vcl::TScriptedInteraction ask;
        testing_vcl::TInstallInteraction installed(ask);
        EXPECT_TRUE(CheckVideoStandards(clips.list));
        EXPECT_TRUE(CheckVideoStandards({}));
        EXPECT_TRUE(ask.Questions.empty());
    }
}

// Clips of 480 lines are listed as NTSC and any other height as PAL, so the 720-line clip follows
// pal.vob; each group keeps the order in which the clips were added.
TEST(VideoStandards, MixedClipsAreListedOneNamePerLine) {
    ClipList clips;
    clips.Add("/v/first ntsc.vob", 480);
    clips.Add("/v/pal.vob", 576);
    clips.Add("/v/second ntsc.vob", 480);
    clips.Add("/v/odd.vob", 720);
    testing_vcl::TScriptedInteraction ask;
    testing_vcl::TInstallInteraction installed(ask);
    EXPECT_FALSE(CheckVideoStandards(clips.list));
    ASSERT_EQ(ask.Questions.size(), 1u);
    EXPECT_EQ(ask.Questions[0].DlgType, mtInformation);
    EXPECT_EQ(ask.Questions[0].Buttons, TMsgDlgButtons{mbOK});
    EXPECT_EQ(ask.Questions[0].Text,
              "Unmatched video format clips added.\nThe following clip(s) is(are) NTSC : \n"
              "/v/first ntsc.vob\n/v/second ntsc.vob\n"
              "The following clip(s) is(are) PAL : \n"
              "/v/pal.vob\n/v/odd.vob\n");
}

}  // namespace
