/*
 * Exercises the private profile read and write functions and the profile document against INI
 * files in a scratch folder that each test sets up as the Windows directory through
 * ScopedWindowsDir. Every read goes through Get, so the reported length and the terminating zero
 * are checked in one place, and writes are checked by comparing file contents byte for byte.
 * Together the tests pin down how lookups match case, trim, unquote and cut values, which lines a
 * write may change, which inputs a write refuses, and that failed or unchanged writes leave the
 * existing file as it was.
 */
#include "platform/Profile.h"

#include "platform/ProfileDocument.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using platform::GetPrivateProfileStringA;
using platform::WritePrivateProfileStringA;
using test::FilesIn;

// Reads with a buffer one byte longer than the size passed and fills it with '#', so a byte
// written past the reported length would show; the byte at the returned length must be the
// terminating zero. With size 3 and the value "value", the read should return 2 and leave "va"
// followed by the zero.
std::string Get(const std::string& section, const std::string& key, const std::string& defaultValue = "dflt",
                uint32_t size = 300, const std::string& file = "Test.ini")
{
    std::string buffer(size + 1, '#');
    const uint32_t length = GetPrivateProfileStringA(section, key, defaultValue, buffer.data(), size, file);
    EXPECT_EQ(buffer[length], '\0');
    return buffer.substr(0, length);
}

// One lookup and its expected result; size is the buffer size handed to the read, so expected may
// be a cut value or the default.
struct ReadCase {
    const char* section;
    const char* key;
    uint32_t size;
    const char* expected;
};

TEST(Profile, ReadFollowsTheWindowsRules)
{
    test::ScopedWindowsDir dir;
    // Each line probes one rule: whitespace around key and value, matched single or double quotes,
    // an unpaired or mixed quote, a second equals sign, a duplicate key, a comment line, a CRLF
    // end, a line with no equals sign and a last line with no newline.
    dir.write("Test.ini", "; comment=ignored\n"
                          "[Other]\n"
                          "Key=other\n"
                          "[ Mirovane ]\n"
                          "Plain=value\n"
                          "  Spaced  =  \t padded value \t \n"
                          "Quoted=\"  keep inner  \"\n"
                          "Single='x'\n"
                          "Unpaired=\"abc\n"
                          "Mixed=\"abc'\n"
                          "Twice=\"\"x\"\"\n"
                          "Empty=\n"
                          "Equals=a=b\n"
                          "Dup=first\n"
                          "Dup=second\n"
                          "; Hidden=comment\n"
                          "Windows=crlf\r\n"
                          "NoValue\n"
                          "[Last]\n"
                          "Tail=no newline");
    // Section and key match in any case, only one outer pair of the same quote is removed (so
    // ""x"" keeps its inner quotes), the first of duplicate keys wins, and a key in another
    // section is not found. A cut keeps size - 1 characters: size 3 gives "va", size 1 gives "",
    // and the default is cut the same way.
    const ReadCase cases[] = {
        {"Mirovane", "Plain", 300, "value"},
        {"MIROVANE", "pLAIN", 300, "value"},
        {"Mirovane", "Spaced", 300, "padded value"},
        {"Mirovane", "Quoted", 300, "  keep inner  "},
        {"Mirovane", "Single", 300, "x"},
        {"Mirovane", "Unpaired", 300, "\"abc"},
        {"Mirovane", "Mixed", 300, "\"abc'"},
        {"Mirovane", "Twice", 300, "\"x\""},
        {"Mirovane", "Empty", 300, ""},
        {"Mirovane", "Equals", 300, "a=b"},
        {"Mirovane", "Dup", 300, "first"},
        {"Mirovane", "; Hidden", 300, "dflt"},
        {"Mirovane", "Windows", 300, "crlf"},
        {"Mirovane", "NoValue", 300, "dflt"},
        {"Mirovane", "Key", 300, "dflt"},
        {"Other", "Key", 300, "other"},
        {"Last", "Tail", 300, "no newline"},
        {"Missing", "Plain", 300, "dflt"},
        {"Mirovane", "Plain", 3, "va"},
        {"Mirovane", "Plain", 1, ""},
        {"Mirovane", "Absent", 3, "df"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get(c.section, c.key, "dflt", c.size), c.expected)
            << c.section << "/" << c.key << "/" << c.size;
    // A missing file gives the default, just like a missing key.
    EXPECT_EQ(Get("Mirovane", "Plain", "dflt", 300, "Absent.ini"), "dflt");
    // With no buffer the read reports zero characters.
    EXPECT_EQ(GetPrivateProfileStringA("Mirovane", "Plain", "dflt", nullptr, 10, "Test.ini"), 0u);
}

TEST(Profile, BareNameLivesInTheWindowsDirectory)
{
    test::ScopedWindowsDir dir;
    test::TempDir other;
    // A bare name resolves into the Windows directory; a path with a folder is used as given.
    EXPECT_EQ(platform::ProfilePath("Test.ini"), (dir / "Test.ini").string());
    EXPECT_EQ(platform::ProfilePath((other / "x.ini").string()), (other / "x.ini").string());

    // Writing to a file that doesn't exist yet creates it with the section header and the key,
    // using LF line ends.
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", "Test.ini"));
    EXPECT_EQ(dir.read("Test.ini"), "[S]\nk=v\n");
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "w", (other / "x.ini").string()));
    EXPECT_EQ(other.read("x.ini"), "[S]\nk=w\n");
}

TEST(Profile, WriteChangesOnlyItsOwnLine)
{
    test::ScopedWindowsDir dir;
    dir.write("Test.ini", "; header comment\n"
                          "[First]\n"
                          "a=1\n"
                          "\n"
                          "[Mirovane]\n"
                          "; note\n"
                          "Alpha=1\n"
                          "Beta = 2\n"
                          "\n"
                          "[Last]\n"
                          "z=9\n");
    // Existing keys match without case and are rewritten with this call's spelling, which also
    // drops the spaces around the equals sign: "Beta = 2" becomes "beta=two".
    EXPECT_TRUE(WritePrivateProfileStringA("MIROVANE", "ALPHA", "one", "Test.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("Mirovane", "beta", "two", "Test.ini"));
    // A new key goes after the section's last key, before the blank line that ends the section;
    // spaces inside the value are kept.
    EXPECT_TRUE(WritePrivateProfileStringA("Mirovane", "Gamma", " spaced ", "Test.ini"));
    // An empty value is written as "z=", not removed.
    EXPECT_TRUE(WritePrivateProfileStringA("Last", "z", "", "Test.ini"));
    // A section that doesn't exist yet is appended after a blank line.
    EXPECT_TRUE(WritePrivateProfileStringA("New", "k", "v", "Test.ini"));
    EXPECT_EQ(dir.read("Test.ini"), "; header comment\n"
                                    "[First]\n"
                                    "a=1\n"
                                    "\n"
                                    "[Mirovane]\n"
                                    "; note\n"
                                    "ALPHA=one\n"
                                    "beta=two\n"
                                    "Gamma= spaced \n"
                                    "\n"
                                    "[Last]\n"
                                    "z=\n"
                                    "\n"
                                    "[New]\n"
                                    "k=v\n");
    // No backup or temporary file is left in the folder.
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"Test.ini"});
}

TEST(Profile, WriteKeepsWindowsLineEndsAndMendsAMissingLastOne)
{
    test::ScopedWindowsDir dir;
    dir.write("Crlf.ini", "[S]\r\na=1\r\n");
    dir.write("Open.ini", "[S]\na=1");
    EXPECT_TRUE(WritePrivateProfileStringA("S", "b", "2", "Crlf.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("S", "b", "2", "Open.ini"));
    // The added line takes the file's CRLF ends; a last line without a newline gets one before the
    // new line.
    EXPECT_EQ(dir.read("Crlf.ini"), "[S]\r\na=1\r\nb=2\r\n");
    EXPECT_EQ(dir.read("Open.ini"), "[S]\na=1\nb=2\n");
}

TEST(Profile, RefusesWhatALineCannotHold)
{
    test::ScopedWindowsDir dir;
    dir.write("Test.ini", "[S]\na=1\n");
    // Each case holds something a single INI line can't carry back unchanged: a line break or zero
    // byte in the value; an equals sign, leading space, bracket or semicolon in the key; an empty
    // key or section; or a closing bracket or line break in the section name.
    const struct {
        std::string section, key, value;
    } cases[] = {
        {"S", "a", "two\nlines"}, {"S", "a", "cr\r"}, {"S", "a", std::string("zero\0byte", 9)},
        {"S", "a=b", "1"},        {"S", "", "1"},     {"S", " a", "1"},
        {"S", "[a", "1"},         {"S", ";a", "1"},   {"S]", "a", "1"},
        {"", "a", "1"},           {"S\n", "a", "1"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, "Test.ini")) << c.key << c.value;
    // Refused writes leave the file untouched.
    EXPECT_EQ(dir.read("Test.ini"), "[S]\na=1\n");
}

TEST(Profile, SurvivesMangledFiles)
{
    // Bytes from a fixed formula stand for a file that isn't text.
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 7919) % 256);
    // The inputs are empty, binary, a five-million-character value, a three-million-character line
    // before the section, an unclosed header, stray brackets and equals signs, and a zero byte
    // inside a value.
    const std::string files[] = {
        "",
        binary,
        "[S]\nk=" + std::string(5'000'000, 'x'),
        std::string(3'000'000, 'y') + "\n[S]\nk=big",
        "[S\nk=unclosed",
        "]]]\n[\n=\n==\n[S]]\n\r\r\n\n\n",
        std::string("[S]\nk=a\0b\n", 10),
    };
    for (const auto& content : files) {
        test::ScopedWindowsDir dir;
        dir.write("Test.ini", content);
        // Whatever a broken file yields, a 20-byte buffer never gives more than 19 characters.
        const std::string before = Get("S", "k", "dflt", 20);
        EXPECT_LE(before.size(), 19u);
        ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "new", "Test.ini")) << content.substr(0, 40);
        EXPECT_EQ(Get("S", "k"), "new") << content.substr(0, 40);
        // Writing another section afterwards must not disturb the value just written.
        EXPECT_TRUE(WritePrivateProfileStringA("Other", "k", "x", "Test.ini"));
        EXPECT_EQ(Get("S", "k"), "new") << content.substr(0, 40);
    }
}

TEST(Profile, WriteFollowsALinkToTheRealFile)
{
    test::ScopedWindowsDir dir;
    test::TempDir real;
    real.write("Real.ini", "[S]\na=1\n");
    chmod((real / "Real.ini").c_str(), 0600);
    // The profile in the Windows directory is a symbolic link to a file elsewhere with mode 0600.
    std::filesystem::create_symlink(real / "Real.ini", dir / "Test.ini");
    ASSERT_TRUE(WritePrivateProfileStringA("S", "a", "2", "Test.ini"));
    // After the write the link is still a link, the target holds the new value, and the target
    // keeps its permission bits.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "Test.ini"));
    EXPECT_EQ(real.read("Real.ini"), "[S]\na=2\n");
    struct stat info {};
    ASSERT_EQ(stat((real / "Real.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(ProfileDocument, ChangesTheFileOnlyWhenSaved)
{
    test::ScopedWindowsDir dir;
    dir.write("Test.ini", "[S]\na=1\n");
    auto document = platform::ProfileDocument::Load("Test.ini");
    ASSERT_TRUE(document);
    // Set matches section and key without case; on Save the key takes the spelling of this call,
    // giving "A=2".
    EXPECT_TRUE(document->Set("s", "A", "2"));
    EXPECT_TRUE(document->Set("S", "b", "3"));
    // A refused value is not stored, so Value finds nothing for that key.
    EXPECT_FALSE(document->Set("S", "c", "two\nlines"));
    EXPECT_EQ(document->Value("S", "a"), "2");
    EXPECT_EQ(document->Value("S", "c"), std::nullopt);
    // Until Save the file on disk is unchanged.
    EXPECT_EQ(dir.read("Test.ini"), "[S]\na=1\n");
    ASSERT_TRUE(document->Save());
    EXPECT_EQ(dir.read("Test.ini"), "[S]\nA=2\nb=3\n");

    // Setting what is there already writes nothing: the file stays the same file.
    struct stat before {};
    stat((dir / "Test.ini").c_str(), &before);
    auto same = platform::ProfileDocument::Load("Test.ini");
    ASSERT_TRUE(same && same->Set("S", "b", "3") && same->Save());
    struct stat after {};
    stat((dir / "Test.ini").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST(Profile, FailedWriteKeepsTheOldFileWhole)
{
    test::ScopedWindowsDir dir;
    const std::string old = "[S]\na=1\n";
    dir.write("Test.ini", old);
    // Readable by the user who tries the write; only the folder refuses it.
    chmod((dir / "Test.ini").c_str(), 0644);
    // The folder is made read-only, so no new file can be created beside the profile; the write
    // runs in a child process and must report failure.
    chmod(dir.path().c_str(), 0555);
    EXPECT_FALSE(test::InChild([] { return WritePrivateProfileStringA("S", "a", "2", "Test.ini"); }, true));
    // Write access is restored before the old content is checked.
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(dir.read("Test.ini"), old);

    // A full disk: the file size limit makes the write of a long value fail part way.
    EXPECT_FALSE(test::InChild([] {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        // The 4096-byte file size limit is below the 10000-character value, so the write has to
        // fail part way.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        return WritePrivateProfileStringA("S", "a", std::string(10000, 'v'), "Test.ini");
    }));
    EXPECT_EQ(dir.read("Test.ini"), old);
    // No partial temporary file is left beside the profile either.
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"Test.ini"});
}

} // namespace
