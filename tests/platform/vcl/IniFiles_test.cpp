/*
 * Checks the two INI file classes on real files in a fresh temporary folder. TIniFile reads a file
 * as profile-style text and writes through to it on each call, keeping comments, odd lines, order,
 * CRLF, BOM, permissions and symbolic links. It picks up other writers' changes, and bad input
 * raises EIniFileException naming the file. TMemIniFile keeps writes in memory until UpdateFile,
 * and a save it cannot make safely leaves the file as it was. A cost test compares the bytes that
 * the thread's read and write calls moved, taken from /proc/thread-self/io, with the size of the
 * file.
 */
#include "platform/vcl/IniFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/vcl/SysUtils.h"
#include "tests/support/OrdinaryUser.h"

namespace {

class TempDir {
public:
    // mkdtemp fills in the XXXXXX of the buffer in place, and the result is copied into m_path
    // before the buffer goes out of scope.
    TempDir() {
        char tmpl[] = "/tmp/inifiles_test_XXXXXX";
        m_path = mkdtemp(tmpl);
    }
    // remove_all deletes the folder with everything in it, so each test starts empty, and
    // Entries() can show that no stray file was left.
    ~TempDir() { std::filesystem::remove_all(m_path); }
    // Joins a name onto the folder path, as in `d / "a.ini"`.
    String operator/(const String& name) const { return m_path + "/" + name; }
    const String& Path() const { return m_path; }
    std::vector<String> Entries() const {
        std::vector<String> v;
        // Only file names are collected, in directory order. The tests compare this list only when
        // it holds at most one name, so the order does not matter.
        for (auto& e : std::filesystem::directory_iterator(m_path)) v.push_back(e.path().filename().string());
        return v;
    }

private:
    String m_path;
};

// Binary mode writes the bytes as given, with CR and BOM kept. The temporary stream is flushed and
// closed at the end of the statement.
void WriteText(const String& path, const String& text) { std::ofstream(path, std::ios::binary) << text; }

String ReadText(const String& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

using V = std::vector<String>;

V Items(const TStrings& s) {
    V v;
    for (int i = 0; i < s.Count(); ++i) v.push_back(s[i]);
    return v;
}

// Besides the cases below, this sample holds a second spelling of UseSPTI in the first section and
// a second "[option]" section. Reads ignore both.
const char kSample[] =
    "; settings written by hand\n"
    "\n"
    "[Option]\n"
    "OutputFolder = /home/me/dvd \n"
    "UseSPTI=1\n"
    "; a comment inside\n"
    "Quoted=\"  padded  \"\n"
    "Single='x'\n"
    "Half=\"open\n"
    "Number=abc\n"
    "Hex=0x1F\n"
    "Dollar=$10\n"
    "Float=2.5\n"
    "Empty=\n"
    "useSPTI=0\n"
    "not a key line\n"
    "\n"
    "  [ Text ]  \n"
    "0=Video : Size \n"
    "[option]\n"
    "Late=1\n"
    "UseSPTI=5\n";

// ------------------------------------------------------------------------ reading

TEST(IniFileRead, ProfileRules) {
    TempDir d;
    WriteText(d / "a.ini", kSample);
    TIniFile ini(d / "a.ini");
    struct Case {
        const char* section;
        const char* key;
        const char* want;
    } cases[] = {
        {"Option", "OutputFolder", "/home/me/dvd"},  // blanks around '=' and the value dropped
        {"OPTION", "usespti", "1"},                 // no case; the first duplicate key wins
        {"Option", "Quoted", "  padded  "},         // one pair of quotes off, blanks inside kept
        {"Option", "Single", "x"},
        {"Option", "Half", "\"open"},               // an unmatched quote stays
        {"Option", "Empty", ""},                    // present and empty: not the default
        {"Text", "0", "Video : Size"},              // blanks around section names dropped
        {"Option", "Late", "dflt"},                 // only the first [Option] section answers
        {"Option", "not a key line", "dflt"},
        {"Option", "; a comment inside", "dflt"},
        {"Missing", "x", "dflt"},
    };
    // A key or section that is not found yields the default that was passed, "dflt".
    for (const Case& c : cases) EXPECT_EQ(ini.ReadString(c.section, c.key, "dflt"), c.want) << c.section << "/" << c.key;
}

TEST(IniFileRead, NumbersAndBooleans) {
    TempDir d;
    WriteText(d / "a.ini", kSample);
    TIniFile ini(d / "a.ini");
    // The first of the duplicate UseSPTI lines gives 1.
    EXPECT_EQ(ini.ReadInteger("Option", "UseSPTI", 7), 1);
    EXPECT_EQ(ini.ReadInteger("Option", "Number", 7), 7) << "no number: the default";
    EXPECT_EQ(ini.ReadInteger("Option", "Empty", 7), 7);
    // "0x1F" is read as 31 and "$10" as 16: both hex prefixes are accepted.
    EXPECT_EQ(ini.ReadInteger("Option", "Hex", 7), 31);
    EXPECT_EQ(ini.ReadInteger("Option", "Dollar", 7), 16);
    EXPECT_EQ(ini.ReadInteger("Option", "Missing", -3), -3);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Option", "Float", 0), 2.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Option", "Number", 1.25), 1.25);
    EXPECT_TRUE(ini.ReadBool("Option", "UseSPTI", false));
    // A nonzero number, 31 here, reads as true. Text that is not a number gives the default.
    EXPECT_TRUE(ini.ReadBool("Option", "Hex", false));
    EXPECT_TRUE(ini.ReadBool("Option", "Missing", true));
    EXPECT_FALSE(ini.ReadBool("Option", "Missing", false));
    EXPECT_TRUE(ini.ReadBool("Option", "Number", true)) << "no number: the default";
}

TEST(IniFileRead, SectionsAndKeys) {
    TempDir d;
    WriteText(d / "a.ini", kSample + String("[EmptyOne]\n"));
    TIniFile ini(d / "a.ini");
    TStringList s;
    // The stale entry shows that ReadSections clears the list before it fills it.
    s.Add("stale");
    ini.ReadSections(&s);
    // Each section name is listed once, in file order and in its first spelling, so the later
    // "[option]" is not listed again.
    EXPECT_EQ(Items(s), (V{"Option", "Text", "EmptyOne"}));
    // Only the first section of the name is listed, without the duplicate key, comments or lines
    // that hold no key.
    ini.ReadSection("option", &s);
    EXPECT_EQ(Items(s), (V{"OutputFolder", "UseSPTI", "Quoted", "Single", "Half", "Number", "Hex", "Dollar",
                           "Float", "Empty"}));
    // ReadSectionValues gives whole key=value lines, trimmed as reads trim them.
    ini.ReadSectionValues("Text", &s);
    EXPECT_EQ(Items(s), (V{"0=Video : Size"}));
    ini.ReadSection("Missing", &s);
    EXPECT_EQ(s.Count(), 0);

    EXPECT_TRUE(ini.SectionExists("TEXT"));
    EXPECT_FALSE(ini.SectionExists("EmptyOne")) << "a section needs a key to exist";
    // SectionPresent needs only the header line, while SectionExists also needs a key.
    EXPECT_TRUE(ini.SectionPresent("EmptyOne"));
    EXPECT_FALSE(ini.SectionExists("Missing"));
    EXPECT_TRUE(ini.ValueExists("option", "EMPTY"));
    EXPECT_FALSE(ini.ValueExists("Option", "Late"));
    EXPECT_EQ(ini.FileName(), d / "a.ini");
}

TEST(IniFileRead, AcceptsCrlfAndBom) {
    TempDir d;
    // The BOM and the CR of each line are dropped before lines are parsed.
    WriteText(d / "a.ini", "\xEF\xBB\xBF[S]\r\nk=v\r\nn=2\r\n");
    TIniFile ini(d / "a.ini");
    EXPECT_EQ(ini.ReadString("S", "k", ""), "v");
    EXPECT_EQ(ini.ReadInteger("S", "n", 0), 2);
}

TEST(IniFileRead, MissingOrUnreadableFilesReadAsEmpty) {
    TempDir d;
    // A folder in place of the file cannot be read, even by root.
    for (const String& name : {d / "missing.ini", d.Path(), d / "no/dir/x.ini", String()}) {
        SCOPED_TRACE(name);
        TIniFile ini(name);
        TStringList s;
        EXPECT_NO_THROW({
            EXPECT_EQ(ini.ReadString("S", "k", "dflt"), "dflt");
            EXPECT_EQ(ini.ReadInteger("S", "k", 4), 4);
            EXPECT_TRUE(ini.ReadBool("S", "k", true));
            ini.ReadSections(&s);
            EXPECT_FALSE(ini.SectionExists("S"));
        });
        EXPECT_EQ(s.Count(), 0);
    }
}

TEST(IniFileRead, SeesChangesMadeByOthers) {
    TempDir d;
    WriteText(d / "a.ini", "[S]\nk=1\n");
    TIniFile reader(d / "a.ini");
    TIniFile writer(d / "a.ini");
    EXPECT_EQ(reader.ReadString("S", "k", ""), "1");
    // Neither the file's size nor its time needs to change, yet the reader must still see the new
    // value.
    writer.WriteString("S", "k", "2");  // same size, within the same clock tick
    EXPECT_EQ(reader.ReadString("S", "k", ""), "2");
    WriteText(d / "a.ini", "[S]\nk=3\n");  // rewritten in place by someone else
    EXPECT_EQ(reader.ReadString("S", "k", ""), "3");
    std::filesystem::remove(d / "a.ini");
    EXPECT_EQ(reader.ReadString("S", "k", "gone"), "gone");
}

TEST(IniFileRead, ManySectionsKeepFileOrderAndFirstSpellings) {
    TempDir d;
    String text;
    // 5000 sections, then a later "[REGION7]" whose keys reads never see.
    for (int i = 0; i < 5000; ++i) text += "[Region" + IntToStr(i) + "]\nCode=" + IntToStr(i) + "\n";
    text += "[REGION7]\nCode=late\nExtra=1\n";
    WriteText(d / "big.ini", text);
    TIniFile ini(d / "big.ini");
    TStringList sections;
    ini.ReadSections(&sections);
    ASSERT_EQ(sections.Count(), 5000);
    EXPECT_EQ(sections[0], "Region0");
    EXPECT_EQ(sections[7], "Region7");
    EXPECT_EQ(sections[4999], "Region4999");
    // Reads of every section answer from the first of each name.
    for (int i = 0; i < 5000; i += 499) EXPECT_EQ(ini.ReadInteger("region" + IntToStr(i), "code", -1), i);
    EXPECT_EQ(ini.ReadString("Region7", "Code", ""), "7");
    // Extra exists only in the later REGION7 section, so the default comes back.
    EXPECT_EQ(ini.ReadString("Region7", "Extra", "none"), "none");
    EXPECT_TRUE(ini.SectionPresent("REGION4999"));
    EXPECT_FALSE(ini.SectionPresent("Region5000"));
    // A write through another object is seen by the next read of this one.
    TIniFile other(d / "big.ini");
    other.WriteString("Region4999", "Code", "changed");
    EXPECT_EQ(ini.ReadString("Region4999", "Code", ""), "changed");
    other.WriteString("New", "Key", "v");
    ini.ReadSections(&sections);
    EXPECT_EQ(sections.Count(), 5001);
    EXPECT_EQ(sections[5000], "New");
}

// ------------------------------------------------------------------------ writing

TEST(IniFileWrite, ChangesOnlyItsOwnLine) {
    TempDir d;
    WriteText(d / "a.ini", kSample);
    TIniFile ini(d / "a.ini");
    // Section and key are spelled differently from the file. The file's own line is changed, and
    // it keeps its spelling "UseSPTI".
    ini.WriteString("option", "USESPTI", "0");
    String want = kSample;
    // 9 is the length of "UseSPTI=1"; only that one line of the sample differs.
    want.replace(want.find("UseSPTI=1"), 9, "UseSPTI=0");
    EXPECT_EQ(ReadText(d / "a.ini"), want) << "comments, blanks, odd lines, order and other sections kept";
    EXPECT_EQ(ini.ReadInteger("Option", "UseSPTI", -1), 0);
}

TEST(IniFileWrite, AddsKeysAndSections) {
    TempDir d;
    WriteText(d / "a.ini", "; top\n[A]\nx=1\n\n; about B\n[B]\ny=2\n");
    TIniFile ini(d / "a.ini");
    ini.WriteString("A", "z", "3");
    ini.WriteInteger("C", "n", -5);
    ini.WriteString("B", "y", "two");
    // z goes after x=1, ahead of the blank line and the comment that belong to B. C is added at
    // the end after a blank line.
    EXPECT_EQ(ReadText(d / "a.ini"), "; top\n[A]\nx=1\nz=3\n\n; about B\n[B]\ny=two\n\n[C]\nn=-5\n")
        << "a new key goes after the section's last key; a new section at the end";
}

TEST(IniFileWrite, CreatesTheFile) {
    TempDir d;
    {
        TIniFile ini(d / "new.ini");
        ini.WriteBool("Option", "DeleteTempFiles", true);
        ini.WriteBool("Option", "VideoFormat", false);
        ini.WriteInteger("Option", "DVD5Size", 4403200);
        ini.WriteFloat("Option", "Ratio", 1.5);
    }
    // Booleans are written as 1 and 0. Writes to one section from a missing file make a single new
    // section, with keys in the order written.
    EXPECT_EQ(ReadText(d / "new.ini"), "[Option]\nDeleteTempFiles=1\nVideoFormat=0\nDVD5Size=4403200\nRatio=1.5\n");
    TIniFile again(d / "new.ini");
    EXPECT_TRUE(again.ReadBool("Option", "DeleteTempFiles", false));
    EXPECT_FALSE(again.ReadBool("Option", "VideoFormat", true));
    EXPECT_DOUBLE_EQ(again.ReadFloat("Option", "Ratio", 0), 1.5);
    EXPECT_EQ(d.Entries(), (V{"new.ini"})) << "no temporary file left behind";
}

TEST(IniFileWrite, ValuesReadBackAsWritten) {
    TempDir d;
    TIniFile ini(d / "a.ini");
    // Each value must read back the same through this object and through a fresh one. That holds
    // even for values that reading would otherwise trim, strip of quotes or split at '=' or ';'.
    for (const String& v : {String("plain"), String(" Video : Size "), String("\"quoted\""), String("'q'"),
                            String(""), String("a=b;c"), String("\"")}) {
        ini.WriteString("S", "k", v);
        EXPECT_EQ(ini.ReadString("S", "k", "dflt"), v);
        EXPECT_EQ(TIniFile(d / "a.ini").ReadString("S", "k", "dflt"), v);
    }
}

TEST(IniFileWrite, KeepsCrlfBomAndPermissions) {
    TempDir d;
    WriteText(d / "a.ini", "\xEF\xBB\xBF[S]\r\nk=v\r\n");
    // 0640 must still be the file's mode after it has been rewritten.
    chmod((d / "a.ini").c_str(), 0640);
    TIniFile ini(d / "a.ini");
    ini.WriteString("S", "k", "w");
    ini.WriteString("S", "m", "x");
    // The new key m gets a CRLF ending like the file's other lines, and the BOM stays.
    EXPECT_EQ(ReadText(d / "a.ini"), "\xEF\xBB\xBF[S]\r\nk=w\r\nm=x\r\n");
    struct stat st;
    ASSERT_EQ(stat((d / "a.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(IniFileWrite, WritesThroughASymbolicLink) {
    TempDir d;
    WriteText(d / "real.ini", "[S]\nk=1\n");
    std::filesystem::create_symlink(d / "real.ini", d / "link.ini");
    // The write changes the link's target, and the link itself is still a link afterwards.
    TIniFile(d / "link.ini").WriteString("S", "k", "2");
    EXPECT_TRUE(std::filesystem::is_symlink(d / "link.ini"));
    EXPECT_EQ(ReadText(d / "real.ini"), "[S]\nk=2\n");
}

TEST(IniFileWrite, EraseSectionAndDeleteKey) {
    TempDir d;
    WriteText(d / "a.ini", "[A]\nx=1\nX=2\ny=3\n[B]\nz=1\n[a]\nx=9\n");
    TIniFile ini(d / "a.ini");
    ini.DeleteKey("a", "x");
    // DeleteKey removes both x and X from the first [A] and leaves x=9 in the later "[a]".
    EXPECT_EQ(ReadText(d / "a.ini"), "[A]\ny=3\n[B]\nz=1\n[a]\nx=9\n");
    EXPECT_FALSE(ini.ValueExists("A", "x"));
    // EraseSection removes every section of the name, the later "[a]" included.
    ini.EraseSection("A");
    EXPECT_EQ(ReadText(d / "a.ini"), "[B]\nz=1\n") << "every section of the name goes";
    struct stat before, after;
    stat((d / "a.ini").c_str(), &before);
    ini.DeleteKey("B", "missing");
    ini.EraseSection("Missing");
    stat((d / "a.ini").c_str(), &after);
    // An unchanged inode shows that the file was not replaced when there was nothing to delete.
    EXPECT_EQ(before.st_ino, after.st_ino) << "nothing to change: the file is not rewritten";
    TIniFile(d / "none.ini").EraseSection("X");
    // Erasing from a file that does not exist does not create it.
    EXPECT_FALSE(FileExists(d / "none.ini"));
}

TEST(IniFileWrite, FailuresRaiseNamingTheFile) {
    TempDir d;
    struct Case {
        String file;
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {d / "no/such/dir/a.ini", "S", "k", "v"},  // folder missing
        {d.Path(), "S", "k", "v"},                  // a folder in the way
        {d / "ok.ini", "S", "k", "two\nlines"},
        {d / "ok.ini", "S", "a=b", "v"},
        {d / "ok.ini", "S", "", "v"},
        {d / "ok.ini", "S]", "k", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.key);
        try {
            TIniFile(c.file).WriteString(c.section, c.key, c.value);
            ADD_FAILURE() << "written";
        } catch (const EIniFileException& e) {
            EXPECT_NE(e.Message().find("\"" + c.file + "\""), String::npos) << e.Message();
        }
    }
    // None of the failed writes may leave a file behind, whether new or temporary.
    EXPECT_EQ(d.Entries(), V{}) << "nothing created, no temporary file left";
}

// ------------------------------------------------------------------------ the work a file costs

// A file with one section of Keys keys.
String BigSection(int Keys) {
    // For example, Keys = 2 gives "[Head]\nA=1\n[Big]\nK0=0\nK1=1\n[Tail]\nZ=9\n", so the big
    // section sits between two others.
    String text = "[Head]\nA=1\n[Big]\n";
    for (int i = 0; i < Keys; ++i) text += "K" + IntToStr(i) + "=" + IntToStr(i) + "\n";
    return text + "[Tail]\nZ=9\n";
}

// The bytes this thread has moved through read and write calls, as the kernel counts them.
struct TThreadIo {
    unsigned long long read = 0, written = 0;
};

// The file holds "name: value" lines. Only the rchar and wchar lines are kept, and any other pair
// is read and ignored.
TThreadIo ThreadIo() {
    std::ifstream f("/proc/thread-self/io");
    TThreadIo io;
    std::string name;
    unsigned long long value = 0;
    while (f >> name >> value) {
        if (name == "rchar:") io.read = value;
        if (name == "wchar:") io.written = value;
    }
    return io;
}

// The work a file costs, measured from outside as the bytes read and written. Once a file has
// settled, reading every key of a big section reads the file about once, however many keys
// there are; a write reads and writes it about once. A file read again for each lookup would
// cost Keys times the file.
TEST(IniFileWork, ReadsAndWritesCostAboutOnePassOverTheFile) {
    TempDir d;
    const int sizes[] = {1000, 5000};
    for (int keys : sizes) WriteText(d / ("big" + IntToStr(keys) + ".ini"), BigSection(keys));
    // Past the seconds in which a just-changed file is read again on every call.
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    for (int keys : sizes) {
        SCOPED_TRACE(keys);
        const String path = d / ("big" + IntToStr(keys) + ".ini");
        const unsigned long long bytes = std::filesystem::file_size(path);
        TIniFile ini(path);
        // Counting starts after the object is built, so only the reads that follow are measured.
        TThreadIo start = ThreadIo();
        for (int i = 0; i < keys; i += 1) ASSERT_EQ(ini.ReadInteger("Big", "K" + IntToStr(i), -1), i);
        EXPECT_EQ(ini.ReadString("Tail", "Z", ""), "9");
        TStringList names;
        ini.ReadSection("Big", &names);
        EXPECT_EQ(names.Count(), keys);
        // Reading every key of Big, one Tail key and the key list must move at most twice the
        // file's size, whatever the key count.
        EXPECT_LE(ThreadIo().read - start.read, 2 * bytes);

        start = ThreadIo();
        ini.WriteString("Big", "K" + IntToStr(keys - 1), "changed");
        ini.WriteString("Big", "New", "added");
        const TThreadIo end = ThreadIo();
        // There are two writes, so each bound allows at most two file sizes per write. The lower
        // bound requires that every write saved the whole file.
        EXPECT_LE(end.read - start.read, 2 * 2 * bytes);
        EXPECT_LE(end.written - start.written, 2 * 2 * bytes);
        EXPECT_GE(end.written - start.written, 2 * bytes) << "each write saved the whole file";
        EXPECT_EQ(ini.ReadString("Big", "New", ""), "added");
        EXPECT_EQ(ini.ReadString("Big", "K" + IntToStr(keys - 1), ""), "changed");
    }
}

// ------------------------------------------------------------------------ the file in memory

TEST(MemIniFile, WritesReachTheFileAllTogetherOrNotAtAll) {
    TempDir d;
    const String path = d / "opt.ini";
    const String before = "; kept\n[Option]\nA=1\nB=2\n";
    WriteText(path, before);
    {
        TMemIniFile ini(path);
        ini.WriteString("Option", "A", "10");
        ini.WriteString("Option", "C", "3");
        ini.WriteString("Other", "X", "y");
        EXPECT_EQ(ini.ReadString("Option", "C", ""), "3");  // reads answer from memory
        // The writes above are in memory only; the file still holds its first text.
        EXPECT_EQ(ReadText(path), before) << "nothing is saved before UpdateFile";
        ini.UpdateFile();
    }
    // A is changed in place, C goes after B, and Other is added at the end after a blank line; the
    // comment stays.
    EXPECT_EQ(ReadText(path), "; kept\n[Option]\nA=10\nB=2\nC=3\n\n[Other]\nX=y\n");
    EXPECT_EQ(TIniFile(path).ReadString("Other", "X", ""), "y");

    // A value that cannot be written raises before anything changes; what was written before
    // it is saved only when the caller goes on to UpdateFile, which a failed save skips.
    const String saved = ReadText(path);
    {
        TMemIniFile ini(path);
        ini.WriteString("Option", "A", "20");
        // The bad value throws and is not stored. The block then ends without UpdateFile, so the
        // earlier A=20 is never saved either.
        EXPECT_THROW(ini.WriteString("Option", "Folder", "two\nlines"), EIniFileException);
        EXPECT_EQ(ini.ReadString("Option", "Folder", "none"), "none");
    }
    EXPECT_EQ(ReadText(path), saved);
    // Only the original file is in the folder.
    EXPECT_EQ(d.Entries(), V{"opt.ini"});
}

// A file that is there but cannot be read is no empty file: saving the few keys written to
// memory over it would lose all the others.
TEST(MemIniFile, AFileThatCannotBeReadIsReportedAndLeftAlone) {
    TempDir d;
    const String before = "[Option]\nOutputFolder=/srv/dvd\nDVDType=0\nUILanguage=Deutsch\n";
    const String path = d / "Option.ini";
    WriteText(path, before);
    // The file is made unreadable and the block runs as an ordinary user, for whom that unreadable
    // file is shut.
    testing_vcl::MakeUnreadableInOpenFolder(path.c_str());
    {
        testing_vcl::TAsOrdinaryUser user;
        ASSERT_TRUE(user.Ok());
        TMemIniFile ini(path);
        // The file cannot be read, so reads give defaults, while UpdateFile must refuse to save
        // over it.
        EXPECT_EQ(ini.ReadString("Option", "OutputFolder", "none"), "none");
        ini.WriteInteger("Option", "FontSize", 20);
        try {
            ini.UpdateFile();
            ADD_FAILURE() << "saved over a file it could not read";
        } catch (const EIniFileException& e) {
            EXPECT_NE(e.Message().find("\"" + path + "\""), String::npos) << e.Message();
            EXPECT_NE(e.Message().find("read"), String::npos) << e.Message();
        }
    }
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(ReadText(path), before);
    EXPECT_EQ(d.Entries(), V{"Option.ini"}) << "no temporary file left";
}

// Neither a folder nor a FIFO in the file's place is read as an empty file (nor waited on).
TEST(MemIniFile, AFolderOrFifoInPlaceOfTheFileIsNotSavedOver) {
    TempDir d;
    std::filesystem::create_directory(d / "folder.ini");
    ASSERT_EQ(::mkfifo((d / "fifo.ini").c_str(), 0644), 0);
    for (const String& path : {d / "folder.ini", d / "fifo.ini"}) {
        SCOPED_TRACE(path);
        TMemIniFile ini(path);
        ini.WriteString("S", "k", "v");
        // Neither a folder nor a FIFO is taken as an empty file to save over, and both are still
        // there afterwards.
        EXPECT_THROW(ini.UpdateFile(), EIniFileException);
    }
    EXPECT_TRUE(std::filesystem::is_directory(d / "folder.ini"));
    EXPECT_TRUE(std::filesystem::is_fifo(d / "fifo.ini"));
    // The profile-style file refuses a write over a FIFO rather than waiting on it.
    TIniFile fifo(d / "fifo.ini");
    EXPECT_EQ(fifo.ReadString("S", "k", "dflt"), "dflt");
    // The profile-style class reads a FIFO as empty but refuses to write to it.
    EXPECT_THROW(fifo.WriteString("S", "k", "v"), EIniFileException);
    EXPECT_TRUE(std::filesystem::is_fifo(d / "fifo.ini"));
}

TEST(MemIniFile, AFailedSaveLeavesTheFileAsItWas) {
    TempDir d;
    TMemIniFile missing(d / "no/such/dir/a.ini");
    missing.WriteString("S", "k", "v");
    // The folder the file would go in does not exist, so the save throws.
    EXPECT_THROW(missing.UpdateFile(), EIniFileException);
    TMemIniFile folder(d.Path());
    folder.WriteString("S", "k", "v");
    try {
        folder.UpdateFile();
        ADD_FAILURE() << "saved over a folder";
    } catch (const EIniFileException& e) {
        EXPECT_NE(e.Message().find("\"" + d.Path() + "\""), String::npos) << e.Message();
    }
    EXPECT_EQ(d.Entries(), V{}) << "no temporary file left";
    // A new file is made by the first save, and the keys of a section keep their order.
    TMemIniFile fresh(d / "new.ini");
    // b is written, then a, then b is deleted and c written, so the saved section holds a and c in
    // the order they were first written.
    fresh.WriteString("S", "b", "2");
    fresh.WriteString("S", "a", "1");
    fresh.DeleteKey("S", "b");
    fresh.WriteString("S", "c", "3");
    fresh.UpdateFile();
    EXPECT_EQ(ReadText(d / "new.ini"), "[S]\na=1\nc=3\n");
}

}  // namespace
