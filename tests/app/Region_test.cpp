/*
 * Tests Language's region lookups, which give a region index its character set, font file and
 * language code from a shipped Language.ini and a user Subtitle.ini in the folder ExePath names.
 * As the cases show, indexes below the shipped count come from Language.ini, and higher indexes
 * map onto Subtitle.ini's regions after subtracting that count. An entry missing from both files
 * gives the Defaults. Each fixture test runs in a fresh temporary folder, and the last test reads
 * the real shipped table instead.
 */
#include "core/Language.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/Pubfunction.h"
#include "platform/vcl/IniFiles.h"

namespace fs = std::filesystem;

namespace {

// Region2 names the literal "Nodef" and Region3 is missing, so two indexes below the count of four
// have no language; French has no font entry.
const char* const ShippedRegions =
    "[RegionCount]\nRegion=4\n"
    "[RegionLanguage]\nRegion0=English\nRegion1=French\nRegion2=Nodef\n"  // Region3 absent
    "[CharacterSet]\nEnglish=CP1252\nFrench=ISO-8859-15\n"
    "[RegionFontFileName]\nEnglish=/fonts/sans.ttf\n"
    "[LanguageCode]\nEnglish=EN\nFrench=FR\n";

// Its French character set and its English font "Nodef" test how user entries mix with the shipped
// regions' names.
const char* const UserRegions =
    "[RegionCount]\nRegion=1\n"
    "[RegionLanguage]\nRegion0=Klingon\n"
    "[CharacterSet]\nKlingon=UTF-8\nFrench=CP1252\n"
    "[RegionFontFileName]\nEnglish=Nodef\n"
    "[LanguageCode]\nKlingon=TL\n";

// The three lookups are compared as one value, so a failing case prints all three through the
// operator<< below.
struct Attributes {
    String charset, font, code;
    bool operator==(const Attributes&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Attributes& a) {
    return os << a.charset << " | " << a.font << " | " << a.code;
}

Attributes Lookup(int Index) {
    return {Language::GetRegionCharacterSet(Index), Language::GetRegionFontFileName(Index),
            Language::GetRegionLanguageCode(Index)};
}

// What every lookup yields when neither file has an entry for it.
const Attributes Defaults{"ISO-8859-1", "ARIAL.TTF", "EN"};

class RegionLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the template must be a writable array rather
        // than a string literal.
        char tmpl[] = "/tmp/region-XXXXXX";
        m_dir = mkdtemp(tmpl);
        // ExePath is global and steers every lookup, so it is put back in TearDown for the tests
        // that follow.
        m_saved = ExePath;
        ExePath = m_dir.string() + "/";
    }
    void TearDown() override {
        ExePath = m_saved;
        fs::remove_all(m_dir);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next lookup reads it.
    void Write(const char* Name, const char* Text) { std::ofstream(m_dir / Name) << Text; }

    fs::path m_dir;

private:
    String m_saved;
};

}  // namespace

TEST_F(RegionLookupTest, LookupsOverBothFiles) {
    Write("Language.ini", ShippedRegions);
    Write("Subtitle.ini", UserRegions);
    struct Case { int index; Attributes want; };
    // Index 3 traced: it is below the shipped count of 4 but has no entry, and 3 - 4 = -1 is no
    // user region, so it gives the defaults; index 4 gives 4 - 4 = 0, Klingon.
    for (auto c : {
             Case{0, {"CP1252", "/fonts/sans.ttf", "EN"}},  // Subtitle.ini's literal "Nodef" is no entry
             Case{1, {"CP1252", "ARIAL.TTF", "FR"}},        // Subtitle.ini's character set wins
             Case{2, Defaults},                             // a literal "Nodef" name falls through to "Other"
             Case{3, Defaults},                             // missing below the count: index -1 of Subtitle.ini
             Case{4, {"UTF-8", "ARIAL.TTF", "TL"}},         // the user's region 0
             Case{5, Defaults},                             // past both lists
             Case{-1, Defaults}, Case{INT_MIN, Defaults}, Case{INT_MAX, Defaults}})
        EXPECT_EQ(Lookup(c.index), c.want) << c.index;
}

TEST_F(RegionLookupTest, MissingFilesGiveTheDefaults) {
    // No file is written here, so the shipped count is nothing and each index falls to the
    // defaults.
    for (int index : {0, 1, 4, -1}) EXPECT_EQ(Lookup(index), Defaults) << index;
}

TEST_F(RegionLookupTest, UserRegionsAloneStartAtZero) {
    Write("Subtitle.ini", UserRegions);
    EXPECT_EQ(Lookup(0), (Attributes{"UTF-8", "ARIAL.TTF", "TL"}));
    EXPECT_EQ(Lookup(1), Defaults);
}

TEST_F(RegionLookupTest, ShippedRegionsAloneUseTheirOwnDefaults) {
    Write("Language.ini", ShippedRegions);
    EXPECT_EQ(Lookup(0), (Attributes{"CP1252", "/fonts/sans.ttf", "EN"}));
    EXPECT_EQ(Lookup(1), (Attributes{"ISO-8859-15", "ARIAL.TTF", "FR"}));
    // Index 4 lies past the shipped count and no Subtitle.ini exists.
    EXPECT_EQ(Lookup(4), Defaults);
}

TEST_F(RegionLookupTest, ARegionAddedByTheSettingsIsSeenAtOnce) {
    Write("Language.ini", ShippedRegions);
    EXPECT_EQ(Lookup(4), Defaults);
    // No reload follows these writes, so the lookups below must read the files as they stand.
    TIniFile user(ExePath + "Subtitle.ini");  // as the settings dialog adds a language
    user.WriteString("RegionLanguage", "Region0", "Esperanto");
    user.WriteInteger("RegionCount", "Region", 1);
    user.WriteString("CharacterSet", "Esperanto", "ISO-8859-3");
    user.WriteString("LanguageCode", "Esperanto", "EO");
    user.WriteString("RegionFontFileName", "English", "/fonts/other.ttf");
    EXPECT_EQ(Lookup(4), (Attributes{"ISO-8859-3", "ARIAL.TTF", "EO"}));
    // Fonts are found by language name, so a user English entry also changes shipped region 0.
    EXPECT_EQ(Language::GetRegionFontFileName(0), "/fonts/other.ttf");
}

TEST_F(RegionLookupTest, ACountIsBoundByTheEntriesTheFileHolds) {
    struct Case {
        const char* file;
        int fallback;
        int want;
    };
    const String two = "[RegionLanguage]\nRegion0=Klingon\nRegion1=Elvish\n";
    // Each case puts its count ahead of the same two entries: a count of 2147483647 is cut to 2
    // and -1 to 0, while no count or a non-number gives the fallback.
    for (const Case& c : {Case{"", 1, 1},                                          // no file: the default
                          Case{"[RegionCount]\nRegion=2147483647\n", 1, 2},
                          Case{"[RegionCount]\nRegion=-1\n", 1, 0},
                          Case{"[RegionCount]\nRegion=-2147483648\n", 0, 0},
                          Case{"[RegionCount]\nRegion=two\n", 0, 0},              // no number: the default
                          Case{"[RegionCount]\nRegion=1\n", 0, 1},
                          Case{"[RegionCount]\nRegion=2\n", 0, 2}}) {
        SCOPED_TRACE(c.file);
        Write("Subtitle.ini", (String(c.file) + two).c_str());
        TIniFile ini(ExePath + "Subtitle.ini");
        EXPECT_EQ(Language::RegionCount(ini, c.fallback), c.want);
    }
    // A shipped file's own count of four stands while it holds more entries than that.
    Write("Language.ini", ShippedRegions);
    TIniFile shipped(ExePath + "Language.ini");
    EXPECT_EQ(Language::RegionCount(shipped, 1), 4);
}

// A damaged count in the shipped file moves the user's regions to where the lists show them.
TEST_F(RegionLookupTest, UserRegionsFollowABoundedShippedCount) {
    // The count is cut to the single entry the list holds, so the user's region 0 lands at index
    // 1.
    Write("Language.ini", "[RegionCount]\nRegion=2147483647\n[RegionLanguage]\nRegion0=English\n");
    Write("Subtitle.ini", UserRegions);
    EXPECT_EQ(Lookup(1), (Attributes{"UTF-8", "ARIAL.TTF", "TL"}));
}

// The region table that comes with the program, as copied beside the test programs.
TEST(ShippedRegionLookupTest, EveryRegionIsCompleteAndItsFontIsInstalled) {
    // No fixture: ExePath is left as it is, so this reads the table copied beside the test
    // programs.
    TIniFile shipped(ExePath + "Language.ini");
    int count = shipped.ReadInteger("RegionCount", "Region", 0);
    // Eleven is the number of names required at the end.
    ASSERT_GE(count, 11);
    std::set<String> names;
    for (int i = 0; i < count; ++i) {
        String name = shipped.ReadString("RegionLanguage", "Region" + std::to_string(i), "");
        ASSERT_FALSE(name.empty()) << i;
        names.insert(name);
        for (const char* section : {"CharacterSet", "RegionFontFileName", "LanguageCode"})
            EXPECT_TRUE(shipped.ValueExists(section, name)) << name << " " << section;
        // The font path must name a file on this machine, not only an entry.
        String font = Language::GetRegionFontFileName(i);
        EXPECT_TRUE(fs::is_regular_file(font)) << name << ": " << font;
        String code = Language::GetRegionLanguageCode(i);
        EXPECT_EQ(code.size(), 2u) << name;
    }
    // Equal sizes show that no language name appears twice.
    EXPECT_EQ(names.size(), static_cast<size_t>(count));
    for (const char* must : {"English", "French", "German", "Spanish", "Italian", "Portuguese", "Dutch",
                             "Russian", "Japanese", "Chinese-S", "Korean"})
        EXPECT_TRUE(names.count(must)) << must;
}
