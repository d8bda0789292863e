// How long an authored title may play against its clip before it counts as another file.
#include "production/AuthoredDisc.h"

#include <gtest/gtest.h>

#include "production/AuthorXml.h"

namespace {

struct LengthCase {
    const char* name;
    double played;
    int clip;
    bool matches;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class productionTitleLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(productionTitleLength, MatchesItsClipWithinTheSlack) {
    EXPECT_EQ(TitleLengthMatches(GetParam().played, GetParam().clip), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, productionTitleLength,
    ::testing::Values(LengthCase{"Exact", 2.0, 2, true},
                      LengthCase{"RoundedUp", 2.56, 3, true},
                      LengthCase{"RoundedDown", 3.48, 3, true},
                      LengthCase{"ShortClipWithinSlack", 3.5, 2, true},
                      LengthCase{"ShortClipPastSlack", 3.6, 2, false},
                      LengthCase{"AnotherFileLonger", 6.0, 2, false},
                      LengthCase{"AnotherFileShorter", 2.0, 6, false},
                      LengthCase{"HourLongWithinShare", 3770.0, 3600, true},
                      LengthCase{"HourLongPastShare", 3790.0, 3600, false},
                      LengthCase{"NothingPlayed", 0.0, 4, false},
                      LengthCase{"UnreadableTime", -1.0, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each title is checked against what was really written: the encoder's length of a VOB it made,
// else the VOB's stream measured, and only when neither tells, the length the clip states.
TEST(productionWrittenTitleSeconds, WhatWasWrittenBeforeWhatTheClipStates) {
    TAuthorProject project;
    for (const char* vob : {"/o/OutputVOB_0.vob", "/u/mine.vob", "/u/unreadable.vob", "/o/OutputVOB_3.vob"}) {
        TAuthorClip clip;
        clip.s_VobFile = vob;
        clip.i_LengthSec = 95349;
        project.Clips.push_back(clip);
    }
    const std::map<String, double> written = {{"/o/OutputVOB_0.vob", 20.02}, {"/o/OutputVOB_3.vob", 0.0}};
    std::vector<String> measured;
    const auto measure = [&](const String& vob) {
        measured.push_back(vob);
        return vob == "/u/mine.vob" ? 4.0 : vob == "/o/OutputVOB_3.vob" ? 7.0 : -1.0;
    };
    EXPECT_EQ(WrittenTitleSeconds(project, written, measure), (std::vector<double>{20.02, 4.0, 95349, 7.0}));
    EXPECT_EQ(measured, (std::vector<String>{"/u/mine.vob", "/u/unreadable.vob", "/o/OutputVOB_3.vob"}))
        << "a VOB the encoder reported is not measured again";
}

}  // namespace
