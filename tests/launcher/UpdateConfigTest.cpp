/*
 * Feeds the launcher's update documents to their readers as strings and checks what is kept, what
 * is dropped and what is refused, along with the helpers for digests, numbers, paths and board
 * text. The parsers fill a result object and return false on failure, some with an error text as
 * well. DeleteDiscardedFiles works on real temporary folders instead and is judged by which files
 * survive. Two later tests send the same kind of forbidden document through all five XML readers,
 * so a new reader belongs in them too.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "LauncherTestSupport.h"
#include "launcher/UpdateConfig.h"
#include "platform/Report.h"

namespace {

using launcher_test::Md5Hex;
using orvotest::TempFolder;

// The suffix given to ParseConfiguration is put in front of the element names Server and Board, so
// one document serves both "" and "Internal". Each group holds entries the other must not pick up,
// and the Internal group also holds one server and one board that have to be dropped.
const char* kConfig = R"(<?xml version="1.0"?>
<UpdateConfiguration>
  <Server Host="plain.test" Path="/up/"/>
  <InternalServer Protocol="FTP" Host="ftp.test" Path="/int/" Port="2121"/>
  <InternalServer Protocol="Http" Host="web.test" Path="/w/" Port="8080"/>
  <InternalServer Protocol="ftp" Host="noport.test" Path="/"/>
  <Detect NetworkIP="10.0.0.1" NetworkPort="1"/>
  <Detect NetworkIP="127.0.0.1" NetworkPort="4000"/>
  <Download Url="http://full.test/client"/>
  <InternalBoard Host="board.test" RemotePath="/b/" LocalPath="board/" File="index.xml" Port="81"/>
  <InternalBoard Host="evil.test" RemotePath="/b/" LocalPath="../outside/" File="index.xml" Port="81"/>
  <Board Host="other.test" RemotePath="/b/" LocalPath="b2/" File="i.xml" Port="82"/>
</UpdateConfiguration>)";

TEST(UpdateConfigTest, ServerElementsFollowTheSuffix) {
    CUpdateConfig plain, internal;
    std::string error;
    ASSERT_TRUE(ParseConfiguration(kConfig, "", plain, error));
    ASSERT_EQ(plain.m_vecServers.size(), 1u);
    EXPECT_EQ(plain.m_vecServers[0].m_strHost, "plain.test");
    EXPECT_EQ(plain.m_vecServers[0].m_nService, SERVICE_HTTP);
    // With neither Protocol nor Port the server is HTTP on port 80. Once a Protocol is given, the
    // port must be given as well, as noport.test shows in the second half.
    EXPECT_EQ(plain.m_vecServers[0].m_nPort, 80);
    ASSERT_EQ(plain.m_vecBoards.size(), 1u);
    EXPECT_EQ(plain.m_vecBoards[0].m_strHost, "other.test");

    ASSERT_TRUE(ParseConfiguration(kConfig, "Internal", internal, error));
    // The server with a Protocol but no Port is left out.
    ASSERT_EQ(internal.m_vecServers.size(), 2u);
    // Servers keep the order of the document, and the protocol name is matched without regard to
    // case: "FTP" and "Http" are both understood.
    EXPECT_EQ(internal.m_vecServers[0].m_nService, SERVICE_FTP);
    EXPECT_EQ(internal.m_vecServers[0].m_nPort, 2121);
    EXPECT_EQ(internal.m_vecServers[0].m_strPath, "/int/");
    EXPECT_EQ(internal.m_vecServers[1].m_nService, SERVICE_HTTP);
    EXPECT_EQ(internal.m_vecServers[1].m_nPort, 8080);
    EXPECT_TRUE(internal.m_bHasDetect);
    EXPECT_EQ(internal.m_strProbeAddress, "127.0.0.1");  // the last Detect wins
    EXPECT_EQ(internal.m_nProbePort, 4000);
    EXPECT_EQ(internal.m_strDownloadUrl, "http://full.test/client");
    // The board whose local folder would leave the installation is left out.
    ASSERT_EQ(internal.m_vecBoards.size(), 1u);
    EXPECT_EQ(internal.m_vecBoards[0].m_strLocalPath, "board/");
    EXPECT_EQ(internal.m_vecBoards[0].m_nPort, 81);
}

// A port that is not one is never wrapped into another (99999 would be 34463) nor read as the
// digits in front of the rest ("65535x", " 80"): the server, the board or the probe that names
// it is left out, and the launcher says so.
TEST(UpdateConfigTest, PortsOutsideTheirRangeAreLeftOutAndReported) {
    // Of the eight servers, only the last has a port between 1 and 65535 written in plain digits.
    // Common number parsers such as strtol would accept "+80" and " 80".
    const char* config = R"(<UpdateConfiguration>
  <Server Protocol="http" Host="wrapped.test" Path="/" Port="99999"/>
  <Server Protocol="http" Host="zero.test" Path="/" Port="0"/>
  <Server Protocol="http" Host="negative.test" Path="/" Port="-80"/>
  <Server Protocol="http" Host="junk.test" Path="/" Port="65535x"/>
  <Server Protocol="http" Host="blank.test" Path="/" Port=" 80"/>
  <Server Protocol="http" Host="sign.test" Path="/" Port="+80"/>
  <Server Protocol="http" Host="empty.test" Path="/" Port=""/>
  <Server Protocol="http" Host="last.test" Path="/" Port="65535"/>
  <Detect NetworkIP="127.0.0.1" NetworkPort="70000"/>
  <Board Host="board.test" RemotePath="/b/" LocalPath="b/" File="i.xml" Port="65536"/>
</UpdateConfiguration>)";
    platform::ReportCapture reports;
    CUpdateConfig parsed;
    std::string error;
    // A bad port costs only the entry that names it; the parse as a whole succeeds.
    ASSERT_TRUE(ParseConfiguration(config, "", parsed, error)) << error;
    ASSERT_EQ(parsed.m_vecServers.size(), 1u);
    EXPECT_EQ(parsed.m_vecServers[0].m_strHost, "last.test");
    EXPECT_EQ(parsed.m_vecServers[0].m_nPort, 65535);
    EXPECT_EQ(parsed.m_nProbePort, 0);
    EXPECT_TRUE(parsed.m_vecBoards.empty());
    const std::string told = reports.DebugOutputText();
    for (const char* piece :
         {"the server wrapped.test has the port \"99999\"", "the server zero.test",
          "the server negative.test", "the server junk.test has the port \"65535x\"",
          "the server blank.test has the port \" 80\"", "the server sign.test", "the server empty.test",
          "the network probe has the port \"70000\"", "the board board.test has the port \"65536\""})
        EXPECT_NE(told.find(piece), std::string::npos) << piece << "\n" << told;
}

TEST(UpdateConfigTest, MalformedConfigurationsAreErrors) {
    // In order: nothing at all, a root never closed, a different root with a Server inside, bytes
    // that are no XML, and an external entity whose content would have to be read from a local
    // file.
    const char* cases[] = {"", "<UpdateConfiguration>", "<Other><Server Host='a'/></Other>",
                           "\x01\x02garbage",
                           "<!DOCTYPE x [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><UpdateConfiguration>&e;"};
    for (const char* text : cases) {
        CUpdateConfig config;
        std::string error;
        EXPECT_FALSE(ParseConfiguration(text, "", config, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(UpdateConfigTest, DigestsAndNumbers) {
    uint8_t lower[16], upper[16];
    // Each pair of hex digits makes one byte, from left to right, so the "ff" in second place is
    // byte 1 and the final "3c" is byte 15.
    ASSERT_TRUE(ParseHexDigest("00ff10a0b1c2d3e4f5968778695a4b3c", lower));
    ASSERT_TRUE(ParseHexDigest("00FF10A0B1C2D3E4F5968778695A4B3C", upper));
    EXPECT_EQ(std::memcmp(lower, upper, 16), 0);
    EXPECT_EQ(lower[0], 0x00);
    EXPECT_EQ(lower[1], 0xFF);
    EXPECT_EQ(lower[15], 0x3C);
    uint8_t untouched[16] = {7};
    EXPECT_FALSE(ParseHexDigest("00ff", untouched));
    EXPECT_FALSE(ParseHexDigest("zzff10a0b1c2d3e4f5968778695a4b3c", untouched));
    EXPECT_EQ(untouched[0], 7);

    // Numbers are read whole: digits only, none in front or behind, at most the bound.
    struct Number {
        const char* text;
        uint64_t max;
        bool read;
        uint64_t value;
    };
    // The bound itself is accepted and one more is not: 4294967295 passes and 4294967296 fails
    // under the same bound. 18446744073709551616 is 2 to the power 64, which would wrap round to 0
    // in a uint64_t and slip under any bound if the overflow went unnoticed.
    const Number numbers[] = {
        {"0", 10, true, 0},
        {"42", 100, true, 42},
        {"007", 10, true, 7},
        {"4294967295", 0xFFFFFFFFu, true, 0xFFFFFFFFu},
        {"4294967296", 0xFFFFFFFFu, false, 0},
        {"65536", 65535, false, 0},
        {"18446744073709551616", ~uint64_t(0), false, 0},
        {"12ab", 100, false, 0},
        {"  +42", 100, false, 0},
        {"+42", 100, false, 0},
        {"-3", 100, false, 0},
        {"", 100, false, 0},
        {"x1", 100, false, 0},
        {"80 ", 100, false, 0},
        {"1e3", 10000, false, 0},
        {"0x10", 100, false, 0},
    };
    for (const Number& n : numbers) {
        // 99 is not the value of any row, so it shows that a refused text leaves the caller's
        // variable alone.
        uint64_t value = 99;
        EXPECT_EQ(ParseWholeNumber(n.text, n.max, value), n.read) << n.text;
        EXPECT_EQ(value, n.read ? n.value : 99) << n.text;
    }
}

TEST(UpdateConfigTest, RelativePathsAreKeptInsideTheInstallation) {
    // Backslashes become slashes. Two dots count only as a whole component, so "x..y" is an
    // ordinary name.
    const std::pair<const char*, const char*> good[] = {
        {"data/a.txt", "data/a.txt"}, {"data\\sub\\b.bin", "data/sub/b.bin"}, {"x..y/z", "x..y/z"}};
    for (const auto& [in, out] : good) {
        std::string safe;
        EXPECT_TRUE(NormaliseRelativePath(in, safe)) << in;
        EXPECT_EQ(safe, out);
    }
    // Some of these would stay inside the installation ("a//b", "./a", "a/") and are refused all
    // the same: apart from the backslashes, a path is not repaired. "c:game.bin" has no slash but
    // still names a drive.
    const char* bad[] = {"",      "/etc/passwd", "\\\\server\\share", "C:/game.bin", "c:game.bin",
                         "../up", "a/../../b",   "a\\..\\b",          "a//b",        "./a",
                         "a/",    "a/\x01"};
    for (const char* in : bad) {
        std::string safe = "unchanged";
        EXPECT_FALSE(NormaliseRelativePath(in, safe)) << in;
        EXPECT_EQ(safe, "unchanged");
    }
}

TEST(UpdateConfigTest, FileListWithPacksAndLooseFiles) {
    const std::string md5 = Md5Hex("x");
    const std::string list =
        "<List Version='1.2.3'>"
        "<Update Path='launch' Md5='" +
        md5 +
        "' Size='10'/>"
        "<Update Path='ignored' Md5='" +
        md5 +
        "' Size='1'/>"
        "<File Path='data\\readme.txt' Md5='" +
        Md5Hex("x", true) +
        "' Size='12'/>"
        "<Pack Name='data/gui'><File Path='data/gui/a.png' Md5='" +
        md5 +
        "' Size='3'/></Pack>"
        "<File Path='data/gui/loose.png' Md5='" +
        md5 +
        "' Size='4'/>"
        "<Other/></List>";
    CFileList parsed;
    std::string error;
    ASSERT_TRUE(ParseFileList(list, parsed, error)) << error;
    EXPECT_TRUE(parsed.m_bHasVersion);
    EXPECT_EQ(parsed.m_strVersion, "1.2.3");
    ASSERT_TRUE(parsed.m_bHasUpdate);
    // The first Update counts and the second is passed over, the opposite of Detect in the
    // configuration, where the last one wins.
    EXPECT_EQ(parsed.m_Update.m_strPath, "launch");
    // Loose files and packs share one list in document order; Update and the unknown Other do not
    // appear in it.
    ASSERT_EQ(parsed.m_vecChildren.size(), 3u);
    EXPECT_FALSE(parsed.m_vecChildren[0].m_bPack);
    EXPECT_EQ(parsed.m_vecChildren[0].m_File.m_strPath, "data/readme.txt");
    EXPECT_EQ(parsed.m_vecChildren[0].m_File.m_nSize, 12u);
    EXPECT_TRUE(parsed.m_vecChildren[1].m_bPack);
    EXPECT_EQ(parsed.m_vecChildren[1].m_Pack.m_strName, "data/gui");
    ASSERT_EQ(parsed.m_vecChildren[1].m_Pack.m_vecFiles.size(), 1u);
    EXPECT_FALSE(parsed.m_vecChildren[2].m_bPack);  // in a pack's folder but listed outside it
}

// One bad entry makes the whole list fail, where the configuration merely drops a server with a
// bad port.
TEST(UpdateConfigTest, BadFileListsAreRefusedWhole) {
    const std::string md5 = Md5Hex("x");
    // Files in a pack must lie below the pack's folder: "q/a" is outside "p", and "p/../../a"
    // begins with "p/" but climbs out again. The size 99999999999 is all digits and fails for its
    // amount.
    const std::string bad[] = {
        "<List><File Path='a' Md5='" + md5 + "'/></List>",
        "<List><File Md5='" + md5 + "' Size='1'/></List>",
        "<List><File Path='a' Md5='1234' Size='1'/></List>",
        "<List><File Path='a' Md5='" + md5 + "' Size='-1'/></List>",
        "<List><File Path='a' Md5='" + md5 + "' Size='99999999999'/></List>",
        "<List><File Path='a' Md5='" + md5 + "' Size='12ab'/></List>",
        "<List><File Path='a' Md5='" + md5 + "' Size=' 12'/></List>",
        "<List><File Path='a' Md5='" + md5 + "' Size=''/></List>",
        "<List><File Path='../evil' Md5='" + md5 + "' Size='1'/></List>",
        "<List><File Path='/etc/evil' Md5='" + md5 + "' Size='1'/></List>",
        "<List><Update Path='D:\\evil' Md5='" + md5 + "' Size='1'/></List>",
        "<List><Pack Name='../p'/></List>",
        "<List><Pack Name='p'><File Path='q/a' Md5='" + md5 + "' Size='1'/></Pack></List>",
        "<List><Pack Name='p'><File Path='p/../../a' Md5='" + md5 + "' Size='1'/></Pack></List>",
        "<List><File",
    };
    for (const std::string& text : bad) {
        CFileList parsed;
        std::string error;
        EXPECT_FALSE(ParseFileList(text, parsed, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(UpdateConfigTest, BoardIndex) {
    CBoardIndex index;
    // A Data element without a context is skipped, so three elements give two files and no
    // failure.
    ASSERT_TRUE(ParseBoardIndex(
        "<Board ver='7'><Data context='a.html'/><Data/><Data context='b.jpg'/></Board>", index));
    EXPECT_TRUE(index.m_bHasVersion);
    EXPECT_EQ(index.m_strVersion, "7");
    EXPECT_EQ(index.m_vecFiles, (std::vector<std::string>{"a.html", "b.jpg"}));
    CBoardIndex broken;
    EXPECT_FALSE(ParseBoardIndex("<Board", broken));
}

TEST(UpdateConfigTest, DiscardedFilesStayInsideTheInstallation) {
    // The discarded list reaches for this folder in two ways: by "../" and its folder name, which
    // relies on both temporary folders having the same parent, and by its absolute path. Either
    // would delete keep.txt if it were followed.
    TempFolder outside;
    outside.Write("keep.txt", "keep");
    TempFolder root;
    root.Write("old/a.txt", "a");
    root.Write("old/sub/b.txt", "b");
    root.Write("gone.bin", "g");
    root.Write("stay.bin", "s");
    root.Write("discarded.xml", "<D><File Path='old/'/><File Path='gone.bin'/><File Path='../" +
                                    std::filesystem::path(outside.Path()).filename().string() +
                                    "/keep.txt'/><File Path='" + outside.Path() +
                                    "/keep.txt'/><File Path='.'/>"
                                    "<File Path='missing'/></D>");
    // Works from the discarded.xml in the root it is given. A folder goes with all it holds, a
    // trailing slash is accepted, "." must not remove the installation itself, and an entry that
    // is already missing is no obstacle.
    DeleteDiscardedFiles(root.Path());
    EXPECT_FALSE(root.Exists("old"));
    EXPECT_FALSE(root.Exists("gone.bin"));
    EXPECT_TRUE(root.Exists("stay.bin"));
    EXPECT_TRUE(outside.Exists("keep.txt"));

    root.Write("discarded.xml", "<D><File Path='stay.bin'");  // malformed: nothing happens
    DeleteDiscardedFiles(root.Path());
    EXPECT_TRUE(root.Exists("stay.bin"));

    // Links are never followed: one on the way keeps what lies behind it, one named goes itself,
    // and a folder that goes loses the links inside it, not their targets.
    outside.Write("dir/a.txt", "a");
    // The first call removed "old", so writing this file also brings the folder back; the symlink
    // into it below needs it to exist.
    root.Write("old/inner.txt", "i");
    ASSERT_EQ(::symlink((outside / "dir").c_str(), (root / "linked").c_str()), 0);
    ASSERT_EQ(::symlink((outside / "dir").c_str(), (root / "named").c_str()), 0);
    ASSERT_EQ(::symlink((outside / "keep.txt").c_str(), (root / "old/link").c_str()), 0);
    root.Write("discarded.xml", "<D><File Path='linked/a.txt'/><File Path='named'/><File Path='old'/></D>");
    DeleteDiscardedFiles(root.Path());
    EXPECT_EQ(outside.Read("dir/a.txt"), "a");
    EXPECT_EQ(outside.Read("keep.txt"), "keep");
    // is_symlink looks at the entry itself and not at its target, which still exists, so it shows
    // whether the link was removed.
    EXPECT_FALSE(std::filesystem::is_symlink(root / "named"));
    EXPECT_TRUE(std::filesystem::is_symlink(root / "linked"));
    EXPECT_FALSE(root.Exists("old"));
}

// Every document the launcher reads may come from a server: one that declares a document type
// (where entities are declared) is refused by every reader, before any entity is expanded.
TEST(UpdateConfigTest, DocumentsWithDeclarationsAreRefusedByEveryReader) {
    const std::string md5 = Md5Hex("x");
    std::string laughs = "<!ENTITY l0 'laugh'>";
    // Each level refers ten times to the one before, so "&l5;" would grow to 100000 times "laugh",
    // or 500000 characters, if it were expanded.
    for (int i = 1; i < 6; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " '";
        for (int j = 0; j < 10; ++j) laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "'>";
    }
    // A bare declaration without entities is refused too, and the last prologue shows that a byte
    // order mark, an XML declaration and a comment in front do not hide it.
    const std::string prologues[] = {
        "<!DOCTYPE Root [<!ENTITY v '7'>]>",
        "<!DOCTYPE Root [" + laughs + "]>",
        "<!DOCTYPE Root SYSTEM 'root.dtd'>",
        "<!DOCTYPE Root>",
        "\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- news -->\n<!DOCTYPE Root [<!ENTITY v '7'>]>",
    };
    for (const std::string& prologue : prologues) {
        SCOPED_TRACE(prologue);
        // Attributes refer to the declared entities where there are any.
        const std::string version = prologue.find("l5") != std::string::npos    ? "&l5;"
                                    : prologue.find("'7'") != std::string::npos ? "&v;"
                                                                                : "1";
        CFileList list;
        std::string error;
        EXPECT_FALSE(ParseFileList(
            prologue + "<List Version='" + version + "'><File Path='a' Md5='" + md5 + "' Size='1'/></List>",
            list, error));
        // Checks the cause as well: a failure over an unknown entity or a root name that does not
        // match would not pass here.
        EXPECT_NE(error.find("document type"), std::string::npos) << error;
        CUpdateConfig config;
        EXPECT_FALSE(ParseConfiguration(prologue + "<UpdateConfiguration><Server Host='h' Path='/'/>"
                                                   "</UpdateConfiguration>",
                                        "", config, error));
        EXPECT_TRUE(config.m_vecServers.empty());
        CBoardIndex index;
        EXPECT_FALSE(
            ParseBoardIndex(prologue + "<Board ver='" + version + "'><Data context='a'/></Board>", index));
        std::string host;
        EXPECT_FALSE(FindServerHost(
            prologue + "<UpdateConfiguration><Server Host='" + version + "'/></UpdateConfiguration>", "",
            host));
        TempFolder root;
        root.Write("keep.txt", "k");
        root.Write("discarded.xml", prologue + "<D><File Path='keep.txt'/></D>");
        DeleteDiscardedFiles(root.Path());
        EXPECT_TRUE(root.Exists("keep.txt"));
    }
    // The same documents without the declaration are read.
    CFileList list;
    std::string error;
    EXPECT_TRUE(
        ParseFileList("<List Version='1'><File Path='a' Md5='" + md5 + "' Size='1'/></List>", list, error));
    std::string host;
    // A Server without a Host is passed over and the search goes on to the next.
    EXPECT_TRUE(FindServerHost(
        "<UpdateConfiguration><Server Path='/'/><Server Host='h'/></UpdateConfiguration>", "", host));
    EXPECT_EQ(host, "h");
}

// The documents come from a server, which may pack one element with hundreds of thousands of
// attributes: every reader refuses it (through the guarded reader's bound, without reading the
// attributes one against another), while an element at the bound is still read.
TEST(UpdateConfigTest, AnElementWithTooManyAttributesIsRefusedByEveryReader) {
    const std::string md5 = Md5Hex("x");
    // The names have to differ because XML forbids repeating an attribute in an element, which
    // would be refused on other grounds. The 12 characters reserved for each fit the longest, such
    // as " a299999='1'".
    auto attributes = [](size_t count) {
        std::string text;
        text.reserve(count * 12);
        for (size_t i = 0; i < count; ++i) text += " a" + std::to_string(i) + "='1'";
        return text;
    };
    const std::string many = attributes(300000);
    CUpdateConfig config;
    std::string error;
    EXPECT_FALSE(ParseConfiguration(
        "<UpdateConfiguration><Server Host='h' Path='/'" + many + "/></UpdateConfiguration>", "", config,
        error));
    EXPECT_NE(error.find("more attributes"), std::string::npos) << error;
    EXPECT_TRUE(config.m_vecServers.empty());
    CFileList list;
    // Otherwise the message left by ParseConfiguration could satisfy the check below.
    error.clear();
    EXPECT_FALSE(ParseFileList(
        "<List Version='1'" + many + "><File Path='a' Md5='" + md5 + "' Size='1'/></List>", list, error));
    EXPECT_NE(error.find("more attributes"), std::string::npos) << error;
    CBoardIndex index;
    EXPECT_FALSE(ParseBoardIndex("<Board ver='1'><Data context='a'" + many + "/></Board>", index));
    std::string host;
    EXPECT_FALSE(FindServerHost("<UpdateConfiguration><Server Host='h'" + many + "/></UpdateConfiguration>",
                                "", host));
    TempFolder root;
    root.Write("keep.txt", "k");
    root.Write("discarded.xml", "<D><File Path='keep.txt'" + many + "/></D>");
    DeleteDiscardedFiles(root.Path());
    EXPECT_TRUE(root.Exists("keep.txt"));

    // At the bound (the element's own attributes counted) the document is read as usual.
    CUpdateConfig bound;
    // Host and Path count as well: 4094 generated attributes and these two make 4096.
    ASSERT_TRUE(ParseConfiguration(
        "<UpdateConfiguration><Server Host='h' Path='/'" + attributes(4094) + "/></UpdateConfiguration>", "",
        bound, error))
        << error;
    ASSERT_EQ(bound.m_vecServers.size(), 1u);
    EXPECT_EQ(bound.m_vecServers[0].m_strHost, "h");
}

TEST(UpdateConfigTest, BoardFilesAreReadAsParagraphs) {
    struct Case {
        const char* document;
        std::vector<std::string> paragraphs;
    };
    // Title, headings, list items and "<br>" separate paragraphs, script and style contents
    // vanish, and runs of white space shrink to one blank. In the text without markup, line ends
    // separate the paragraphs and blank lines vanish. References are decoded to UTF-8, but those
    // that are unknown or name no usable character (0, the surrogate D800, a number past Unicode's
    // range) stay as written. A tag cut off at the end is dropped.
    const Case cases[] = {
        {"<html><head><title>News</title><style>p { color: red }</style></head>"
         "<body><h1>Cup  final</h1><p>Friday &amp; Saturday:\n  two&nbsp;days<br>of &lt;football&gt;.</p>"
         "<script>alert('x')</script><ul><li>New ball</li><li>Caf&#233; &#x263A;</li></ul></body></html>",
         {"News", "Cup final", "Friday & Saturday: two days", "of <football>.", "New ball",
          "Caf\xc3\xa9 \xe2\x98\xba"}},
        {"first line\r\n\nsecond   line\n", {"first line", "second line"}},
        {"<p>&unknown; &#0; &#xD800; &#99999999; & alone</p>",
         {"&unknown; &#0; &#xD800; &#99999999; & alone"}},
        {"<p>cut off <b", {"cut off"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(BoardText(c.document), c.paragraphs) << c.document;
}

}  // namespace
