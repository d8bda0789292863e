// Values put into the XML files for spumux and the authoring library: a reader gets back the
// very name, whatever it holds.
#include "production/XmlText.h"

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
    const char* name;
    String value;
    String written;
};

// Prints only the case name, so tabs and line breaks in the value stay out of the test name.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class productionXmlEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(productionXmlEscape, WritesWhatAReaderTurnsBackIntoTheValue) {
    EXPECT_EQ(XmlEscape(GetParam().value), GetParam().written);
}

// Tab, line feed and carriage return become numeric references, because an XML reader turns a
// literal one in an attribute value into a space. The quote is escaped, so the value can sit in a
// double-quoted attribute. The apostrophe, a leading dash and UTF-8 bytes pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, productionXmlEscape,
    ::testing::Values(EscapeCase{"Plain", "/home/a/film.vob", "/home/a/film.vob"},
                      EscapeCase{"Tab", "film\tone.vob", "film&#9;one.vob"},
                      EscapeCase{"LineFeed", "film\none.vob", "film&#10;one.vob"},
                      EscapeCase{"CarriageReturn", "film\rone.vob", "film&#13;one.vob"},
                      EscapeCase{"Quote", "say \"cheese\".vob", "say &quot;cheese&quot;.vob"},
                      EscapeCase{"AmpersandAndAngles", "a & b <c>.vob", "a &amp; b &lt;c&gt;.vob"},
                      EscapeCase{"LeadingDashAndApostrophe", "-it's.vob", "-it's.vob"},
                      EscapeCase{"Accent", "caf\xC3\xA9.vob", "caf\xC3\xA9.vob"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
