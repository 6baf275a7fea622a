/*
 * Loads small code-table files through the group and table managers and checks how a table numbers
 * its codes: a code not seen before takes the next free index, and code and index then lead to
 * each other. The tests without the fixture make tables directly and cover the full table,
 * independent copies, and the image font table, whose indices come from the caller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Font/OrvoCodeTab.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "support/ArchiveFiles.h"
#include "support/ReportCapture.h"

namespace {

using orvotest::TempFolder;

// A code-table file: two leading bytes, then the code units little-endian.
orvotest::Bytes TableFile(const std::u16string& text, bool oddTail = false) {
    orvotest::Bytes bytes = {0xFF, 0xFE};
    for (char16_t c : text) {
        // Low byte first: 0x4E2D is written as 0x2D, 0x4E.
        bytes.push_back(uint8_t(c & 0xFF));
        bytes.push_back(uint8_t(c >> 8));
    }
    // Half a code unit, which the reader is expected to leave out.
    if (oddTail) bytes.push_back(0x41);
    return bytes;
}

// Reads the table back in index order, so position i of the result is the code with index i.
std::u16string Codes(const OrvoCodeTabFile& table) {
    std::u16string codes;
    for (unsigned i = 0; i < table.GetUniCodeCnt(); ++i) codes += char16_t(table.GetUniCodeChar(int(i)));
    return codes;
}

class CodeTabFiles : public ::testing::Test {
protected:
    CodeTabFiles() {
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_dir / "Resources.xml").c_str()));
        m_dir.Write("Resources.xml", "<Resources/>");
        // The group manager comes first because the table manager registers with it, and for the
        // same reason it goes last in the destructor.
        m_pGroups.reset(new OrvoResourceGroupManager());
        m_pTables.reset(new OrvoCodeTabFileManager());
        m_reports.Clear();  // an empty configuration is reported
    }
    ~CodeTabFiles() override {
        m_pTables.reset();
        m_pGroups.reset();
        OrvoResourceGroupManager::SetConfigurationFile("Resources.xml");
    }
    // Gives the file a folder of its own, so that adding the location declares just this table.
    // Load has to run before the location is removed, as it reads the file from there. The result
    // is null if no table was declared under the name.
    OrvoCodeTabFilePtr LoadFile(const std::string& name, const orvotest::Bytes& bytes) {
        const std::string folder = m_dir / ("tables-" + name);
        m_dir.Write("tables-" + name + "/" + name, bytes);
        m_pGroups->AddResourceLocation(OrvoString(folder.c_str()), "", false);
        OrvoCodeTabFilePtr table(m_pTables->Get(OrvoString(name.c_str()), OrvoString()));
        if (!table.IsNull()) table->Load(0xFFFFFFFFu);
        m_pGroups->RemoveResourceLocation(OrvoString(folder.c_str()), "");
        return table;
    }

    TempFolder m_dir;
    orvotest::ReportCapture m_reports;
    std::unique_ptr<OrvoResourceGroupManager> m_pGroups;
    std::unique_ptr<OrvoCodeTabFileManager> m_pTables;
};

TEST_F(CodeTabFiles, TheManagerRegistersUnderCodeTabAndClaimsTxt) {
    EXPECT_EQ(m_pGroups->GetResourceManager("CodeTab"), m_pTables.get());
    EXPECT_EQ(OrvoCodeTabFileManager::GetSingletonPtr(), m_pTables.get());
    ASSERT_EQ(m_pTables->GetPatterns().size(), 1u);
    EXPECT_EQ(m_pTables->GetPatterns()[0], "*.txt");
    // The fixture's destructor resets this pointer again, which does nothing once it is empty.
    m_pTables.reset();
    EXPECT_EQ(m_pGroups->GetResourceManager("CodeTab"), nullptr);
}

TEST_F(CodeTabFiles, FilesNumberFirstOccurrencesInOrder) {
    struct Case {
        const char* name;
        orvotest::Bytes bytes;
        std::u16string codes;
    };
    // In "repeat.txt" A takes 0 and B takes 1, and the second A adds nothing. A line break is a
    // code like the others and takes index 2 in "lines.txt".
    const Case cases[] = {
        {"empty.txt", {0xFF, 0xFE}, u""},
        {"nothing.txt", {}, u""},
        {"one.txt", {0xFF}, u""},
        {"repeat.txt", TableFile(u"ABA"), u"AB"},
        {"lines.txt", TableFile(u"AB\nA"), u"AB\n"},
        {"odd.txt", TableFile(u"\u4E2Dx", true), u"\u4E2Dx"},
    };
    for (const Case& c : cases) {
        OrvoCodeTabFilePtr table = LoadFile(c.name, c.bytes);
        ASSERT_FALSE(table.IsNull()) << c.name;
        EXPECT_TRUE(table->IsLoaded()) << c.name;
        EXPECT_EQ(Codes(*table), c.codes) << c.name;
        for (size_t i = 0; i < c.codes.size(); ++i) EXPECT_EQ(table->GetUniCodeIdx(c.codes[i]), i) << c.name;
        // Counted again after the look-ups, because looking up a code the table lacks would have
        // added it.
        EXPECT_EQ(table->GetUniCodeCnt(), c.codes.size()) << c.name;
    }
}

TEST_F(CodeTabFiles, LookUpsGrowTheTableAndIndicesNeverChange) {
    OrvoCodeTabFilePtr table = LoadFile("ab.txt", TableFile(u"AB"));
    // A and B hold 0 and 1, so Z is added as 2 and found there the second time.
    EXPECT_EQ(table->GetUniCodeIdx(u'Z'), 2u);
    EXPECT_EQ(table->GetUniCodeIdx(u'Z'), 2u);
    EXPECT_EQ(table->GetUniCodeIdx(0x4E2D), 3u);
    EXPECT_EQ(table->GetUniCodeCnt(), 4u);
    EXPECT_EQ(table->GetUniCodeChar(3), 0x4E2D);
    // The page is the high byte of the code: 0x4E2D lies on page 0x4E.
    EXPECT_TRUE(table->GetPages().HasPage(0x4E));
    EXPECT_FALSE(table->GetPages().HasPage(0x4F));
    table->Unload();
    EXPECT_EQ(table->GetUniCodeCnt(), 0u);
    EXPECT_FALSE(table->GetPages().HasPage(0x00));
}

TEST_F(CodeTabFiles, AttachedTablesAddTheirCodesBehindOnTheNextLoad) {
    OrvoCodeTabFilePtr first = LoadFile("first.txt", TableFile(u"BC"));
    OrvoCodeTabFilePtr second = LoadFile("second.txt", TableFile(u"CDE"));
    OrvoManualCodeTabLoader loader;
    OrvoCodeTabFilePtr memory(m_pTables->Create("MemCodeTab", "Sample", &loader, nullptr));
    // Added by a look-up before the first load, which has to keep it.
    memory->GetUniCodeIdx(u'A');
    memory->Load(0xFFFFFFFFu);
    EXPECT_TRUE(memory->IsLoaded());
    EXPECT_EQ(Codes(*memory), u"A");
    memory->addCodeTable(first);
    memory->addCodeTable(first);  // no duplicate dependency
    // Attaching sends the loaded table back to this state; the new codes appear only after the
    // next Load.
    EXPECT_EQ(memory->GetState(), OrvoResource::STATE_LOADING);
    memory->Load(0xFFFFFFFFu);
    EXPECT_EQ(Codes(*memory), u"ABC");
    memory->addCodeTable(second);
    memory->Load(0xFFFFFFFFu);
    // C already has index 2 from the first table, so only D and E are new and take 3 and 4.
    EXPECT_EQ(Codes(*memory), u"ABCDE");
    EXPECT_EQ(memory->GetDependencies().size(), 2u);
    memory->freeCodeTable();
    EXPECT_EQ(memory->GetUniCodeCnt(), 0u);
    EXPECT_TRUE(m_reports.Text().empty()) << m_reports.Text();
}

TEST(CodeTab, DirectAddingAndTheFullTable) {
    orvotest::ReportCapture reports;
    OrvoCodeTabFile table(nullptr, "t.txt", 1, "", nullptr, nullptr);
    // A null array or a count of zero adds nothing.
    table.addCodeTable(nullptr, 5);
    const unsigned short none[] = {1};
    table.addCodeTable(none, 0);
    EXPECT_EQ(table.GetUniCodeCnt(), 0u);
    EXPECT_EQ(table.GetUniCodeIdx(0x4E2D), 0u);  // an empty table makes page 0x4E
    EXPECT_TRUE(table.GetPages().HasPage(0x4E));

    std::vector<unsigned short> all;
    // The counter is wider than the codes: an unsigned short would wrap after 0xFFFF and the loop
    // would never end.
    for (unsigned code = 0; code <= 0xFFFF; ++code) all.push_back(static_cast<unsigned short>(code));
    // 0x4E2D already holds index 0, so the codes below it move up by one (0 takes 1) and those
    // above it get their own value, up to 0xFFFE.
    table.addCodeTable(all.data(), unsigned(all.size()));
    EXPECT_EQ(table.GetUniCodeCnt(), OrvoCodeTabFile::MAX_CODES);
    EXPECT_TRUE(reports.Contains("The code table is full"));
    EXPECT_EQ(table.GetUniCodeIdx(0x4E2D), 0u);
    EXPECT_EQ(table.GetUniCodeIdx(0xFFFE), 0xFFFEu);
    // The one code left over cannot be numbered: 0xFFFF means "no index".
    EXPECT_EQ(table.GetUniCodeIdx(0xFFFF), 0xFFFFu);
    EXPECT_EQ(table.GetUniCodeCnt(), OrvoCodeTabFile::MAX_CODES);
}

TEST(CodeTab, FontCopiesAreIndependentOfTheirSource) {
    OrvoCodeTabFilePtr source(new OrvoCodeTabFile(nullptr, "s.txt", 1, "", nullptr, nullptr));
    const unsigned short codes[] = {u'x', u'y', 0x3042};
    source->addCodeTable(codes, 3);
    OrvoFontCodeTab copy(source);
    EXPECT_EQ(copy.GetUniCodeCnt(), 3u);
    EXPECT_EQ(copy.GetUniCodeIdx(0x3042), 2u);
    // The new code goes into the copy alone: the source still counts 3.
    EXPECT_EQ(copy.GetUniCodeIdx(u'z'), 3u);
    EXPECT_EQ(copy.GetUniCodeChar(3), u'z');
    EXPECT_EQ(source->GetUniCodeCnt(), 3u);
    source->freeCodeTable();  // the copy owns its own pages
    EXPECT_EQ(copy.GetUniCodeIdx(u'y'), 1u);
    // Copied after z was added, so it starts with four codes and w takes 4, while the first copy
    // stays at four.
    OrvoFontCodeTab second(copy);
    EXPECT_EQ(second.GetUniCodeIdx(u'w'), 4u);
    EXPECT_EQ(copy.GetUniCodeCnt(), 4u);
}

TEST(CodeTab, ImageFontTablesKeepTheirFirstIndex) {
    orvotest::ReportCapture reports;
    OrvoImageFontCodeTab table;
    // Unlike the tables above, a look-up here adds nothing and answers 0xFFFF for an unknown code.
    EXPECT_EQ(table.GetUniCodeIdx(0x1234), 0xFFFF);
    table.AddUniCodeIdx(0x41, 5);
    table.AddUniCodeIdx(0x41, 5);
    EXPECT_TRUE(reports.Text().empty());
    EXPECT_EQ(table.GetUniCodeIdx(0x42), 0xFFFF);
    // Repeating the same pair is quiet, but a different index for a known code is reported and the
    // first one, 5, stays.
    table.AddUniCodeIdx(0x41, 6);
    EXPECT_TRUE(reports.Contains("There are same codes with different index!"));
    EXPECT_TRUE(reports.Contains("OrvoImageFontCodeTab::AddUniCodeIdx"));
    EXPECT_EQ(table.GetUniCodeIdx(0x41), 5);
    OrvoImageFontCodeTab copy(table);
    table.Clear();
    EXPECT_EQ(copy.GetUniCodeIdx(0x41), 5);
    EXPECT_EQ(table.GetUniCodeIdx(0x41), 0xFFFF);
}

}  // namespace
