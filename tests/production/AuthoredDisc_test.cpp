// How long an authored title may play against its clip before it counts as another file.
#include "production/AuthoredDisc.h"

#include <gtest/gtest.h>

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

}  // namespace
