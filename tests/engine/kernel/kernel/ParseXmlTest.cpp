#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "kernel/parsexml.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"
#include "support/XdbDocuments.h"
#include "xdb/XdbPack.h"

using orvotest::MakeXdbDocuments;
using orvotest::ReportCapture;
using orvotest::TempFolder;

namespace {

// The same documents read as files (false) and from a loaded pack (true).
class XmlElemTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        m_dir.Write("data/Items/Items.xml", orvotest::kXdbItemsXml);
        m_dir.Write("data/Settings.xml", orvotest::kXdbSettingsXml);
        ORVO_SetLoadXmlFromPack(GetParam());
        if (GetParam()) {
            ASSERT_TRUE(
                ORVO_LoadXdbPack(m_dir.Write("data00.dll", MakeXdbDocuments().Build()).c_str(), true));
            m_items = "data/Items/Items.xml";
        } else {
            m_items = m_dir / "data/Items/Items.xml";
        }
    }
    void TearDown() override {
        ORVO_UnloadAllXdbPack();
        ORVO_SetLoadXmlFromPack(false);
    }
    bool Pack() const { return GetParam(); }

    TempFolder m_dir;
    ReportCapture m_reports;
    std::string m_items;
};

TEST_P(XmlElemTest, ReadsElementsAndAttributes) {
    ORVO_CXmlElemList root;
    ASSERT_TRUE(root.ParseFile(m_items.c_str()));
    EXPECT_EQ(root.GetElemNum(), 1u);
    ORVO_CXmlElem elem;
    ASSERT_TRUE(root.GetElem("items", elem));
    EXPECT_EQ(elem.AttrNum(), 2u);
    EXPECT_STREQ(elem.Attr(0), "3");
    EXPECT_STREQ(elem[1], "table");
    EXPECT_STREQ(elem["kind"], "table");
    EXPECT_EQ(elem.Attr(2u), nullptr);
    EXPECT_EQ(elem.Attr("Kind"), nullptr);  // names keep their case
    EXPECT_EQ(elem.Attr(static_cast<const char*>(nullptr)), nullptr);

    ORVO_CXmlElemList items;
    ASSERT_TRUE(root.GetChildElemList(0, "item", items));
    ASSERT_EQ(items.GetElemNum(), 3u);
    const char* names[] = {"Sword", "Shield", "Boots"};
    for (unsigned i = 0; i < 3; ++i) {
        ASSERT_TRUE(items.GetElem(i, elem));
        EXPECT_EQ(std::string(elem["name"]), names[i]);
    }
    EXPECT_EQ(elem["price"], nullptr);  // Boots has no price: callers test before converting

    ORVO_CXmlElemList all;
    ASSERT_TRUE(root.GetChildElemList("items", nullptr, all));
    EXPECT_EQ(all.GetElemNum(), 5u);  // comments and text are not elements
    ASSERT_TRUE(all.GetElem("note", elem));
    EXPECT_EQ(elem.AttrNum(), 0u);
    ORVO_CXmlElemList grandChildren;
    EXPECT_TRUE(all.GetChildElemList(2u, nullptr, grandChildren));
    ASSERT_EQ(grandChildren.GetElemNum(), 1u);
    ASSERT_TRUE(grandChildren.GetElem(0u, elem));
    EXPECT_STREQ(elem["v"], "x");

    EXPECT_FALSE(root.GetChildElemList(1u, nullptr, all));
    EXPECT_FALSE(root.GetChildElemList("absent", nullptr, all));
    EXPECT_FALSE(root.GetElem(1u, elem));
    EXPECT_FALSE(root.GetElem("item", elem));
}

TEST_P(XmlElemTest, ModeDifferences) {
    ORVO_CXmlElemList root, children;
    ASSERT_TRUE(root.ParseFile(m_items.c_str()));
    ORVO_CXmlElem elem;
    ASSERT_TRUE(root.GetElem(0u, elem));

    // A failed GetElem empties the element in file mode and leaves it in pack mode.
    EXPECT_FALSE(root.GetElem(3u, elem));
    EXPECT_EQ(elem.AttrNum(), Pack() ? 2u : 0u);
    EXPECT_EQ(elem["kind"] != nullptr, Pack());

    // An element without children: file mode true and empty, pack mode false and empty.
    ASSERT_TRUE(root.GetChildElemList(0u, nullptr, children));
    ORVO_CXmlElemList none;
    EXPECT_EQ(children.GetChildElemList("empty", nullptr, none), !Pack());
    EXPECT_EQ(none.GetElemNum(), 0u);
    // No child of that tag: file mode true, pack mode false.
    EXPECT_EQ(root.GetChildElemList(0u, "absent", none), !Pack());
    EXPECT_EQ(none.GetElemNum(), 0u);

    // The list itself as output: refused in file mode, refilled in pack mode.
    EXPECT_EQ(root.GetChildElemList(0u, "item", root), Pack());
    EXPECT_EQ(root.GetElemNum(), Pack() ? 3u : 1u);

    // ParseFile(nullptr) is false; file mode empties the list first.
    EXPECT_FALSE(root.ParseFile(nullptr));
    EXPECT_EQ(root.GetElemNum(), Pack() ? 3u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, XmlElemTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Pack" : "File";
                         });

TEST(XmlElemFileTest, ParseFailuresAreReported) {
    TempFolder dir;
    ReportCapture reports;
    ORVO_SetLoadXmlFromPack(false);
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"broken.xml", "<a><b></a>", "ORVO: fail to parse XML file["},
        {"empty.xml", "", "ORVO: fail to parse XML file["},
        {"noroot.xml", "<?xml version=\"1.0\"?>\n<!-- nothing -->", "ORVO: fail to parse XML file["},
    };
    ORVO_CXmlElemList list;
    ASSERT_TRUE(list.ParseFile(dir.Write("good.xml", "<root/>").c_str()));
    for (const Case& c : cases) {
        reports.Clear();
        const std::string path = dir.Write(c.name, c.text);
        EXPECT_FALSE(list.ParseFile(path.c_str())) << c.name;
        EXPECT_TRUE(reports.Contains(std::string(c.message) + path + "].\n")) << reports.Text();
        EXPECT_EQ(list.GetElemNum(), 0u);
    }
    EXPECT_FALSE(list.ParseFile((dir / "missing.xml").c_str()));
    // Names are resolved without regard to case and with '\\' separators.
    dir.Write("Sub/Doc.xml", "<doc a=\"1\"/>");
    EXPECT_TRUE(list.ParseFile((dir / "sub\\doc.XML").c_str()));
}

// Entities are neither loaded nor expanded: a reference stays as written, a document cannot
// reach the network or the file system, and nested entities do not blow up.
TEST(XmlElemFileTest, EntitiesAreNotExpanded) {
    TempFolder dir;
    ReportCapture reports;
    ORVO_SetLoadXmlFromPack(false);
    const std::string secret = dir.Write("secret.txt", "SECRET");
    const std::string xml =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE r [\n"
        "  <!ENTITY ext SYSTEM \"file://" +
        secret +
        "\">\n"
        "  <!ENTITY a \"aaaaaaaaaa\">\n"
        "  <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
        "  <!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
        "]>\n"
        "<r x=\"&c;\" y=\"&lt;&#65;&amp;\">&ext;</r>\n";
    ORVO_CXmlElemList list;
    ASSERT_TRUE(list.ParseFile(dir.Write("ent.xml", xml).c_str()));
    ORVO_CXmlElem elem;
    ASSERT_TRUE(list.GetElem(0u, elem));
    EXPECT_STREQ(elem["x"], "&c;");
    EXPECT_STREQ(elem["y"], "<A&");
    EXPECT_EQ(reports.Text().find("SECRET"), std::string::npos);
}

// " a0=\"\" a1=\"\" ..." with count attributes, the names starting at first.
std::string AttributeList(unsigned count, unsigned first = 0) {
    std::string list;
    for (unsigned i = first; i < first + count; ++i) list += " a" + std::to_string(i) + "=\"\"";
    return list;
}

// libxml2 checks each attribute against every earlier one of its element, so the number an
// element may have is bounded: 200,000 of them are refused at once instead of holding the
// parser for minutes, whether written, declared with defaults or inside an entity.
TEST(XmlElemFileTest, ElementsWithTooManyAttributesAreRefused) {
    TempFolder dir;
    ReportCapture reports;
    ORVO_SetLoadXmlFromPack(false);
    const unsigned limit = ORVO_XML_MAX_ATTRIBUTES;
    std::string declarations;
    for (unsigned i = 0; i < 200000; ++i)
        declarations += "<!ATTLIST r d" + std::to_string(i) + " CDATA \"v\">";
    struct Case {
        const char* name;
        std::string text;
    } refused[] = {
        {"written.xml", "<r" + AttributeList(200000) + "/>"},
        {"nested.xml", "<r><s/><s" + AttributeList(200000) + "></s></r>"},
        {"one-over.xml", "<r><s" + AttributeList(limit + 1) + "/></r>"},
        {"declared.xml", "<!DOCTYPE r [" + declarations + "]><r/>"},
        {"entity.xml", "<!DOCTYPE r [<!ENTITY e '<s" + AttributeList(200000) + "/>'>]><r>&e;</r>"},
    };
    ORVO_CXmlElemList list;
    for (const Case& c : refused) {
        reports.Clear();
        const std::string path = dir.Write(c.name, c.text);
        EXPECT_FALSE(list.ParseFile(path.c_str())) << c.name;
        EXPECT_TRUE(reports.Contains("ORVO: an element of XML file[" + path + "] has more than " +
                                     std::to_string(limit) + " attributes.\n"))
            << c.name << ": " << reports.Text();
        EXPECT_TRUE(reports.Contains("ORVO: fail to parse XML file[" + path + "].\n"));
    }
    // Up to the bound, on every element, they are read.
    const std::string full = "<r" + AttributeList(limit) + "><s" + AttributeList(limit, 1) + "/></r>";
    ASSERT_TRUE(list.ParseFile(dir.Write("full.xml", full).c_str())) << reports.Text();
    ORVO_CXmlElem elem;
    ASSERT_TRUE(list.GetElem(0u, elem));
    EXPECT_EQ(elem.AttrNum(), limit);
    EXPECT_STREQ(elem["a4095"], "");
}

TEST(XdbFrontEndTest, BackgroundLoadThroughTheKernel) {
    TempFolder dir;
    ReportCapture reports;
    EXPECT_TRUE(ORVO_IsLoadingXdbPack());  // nothing queued: still "loading"
    EXPECT_FALSE(ORVO_LoadXdbPack(dir.Write("data00.dll", MakeXdbDocuments().Build()).c_str(), false));
    while (ORVO_IsLoadingXdbPack()) std::this_thread::yield();
    EXPECT_FALSE(reports.Contains("XDB_LOAD_ERROR"));
    EXPECT_FALSE(ORVO_LoadXdbPack((dir / "data01.dll").c_str(), false));
    while (ORVO_IsLoadingXdbPack()) std::this_thread::yield();
    EXPECT_TRUE(reports.Contains("ORVO: ORVO_IsLoadingXdbPack - XDB_LOAD_ERROR.\n"));
    EXPECT_FALSE(ORVO_LoadXdbPack((dir / "data02.dll").c_str(), true));

    ORVO_SetLoadXmlFromPack(true);
    {
        ORVO_CXmlElemList list;
        EXPECT_TRUE(list.ParseFile("SETTINGS.xml"));
        EXPECT_FALSE(list.ParseFile("missing.xml"));
        ORVO_UnloadAllXdbPack();
        ORVO_CXmlElemList after;
        EXPECT_FALSE(after.ParseFile("settings"));
    }
    ORVO_SetLoadXmlFromPack(false);
}

// Each library holds its own instance of the pack library: a pack loaded into this program's
// instance is not visible to the kernel's, and the other way round.
TEST(XdbFrontEndTest, PacksOfAnotherInstanceAreNotSeen) {
    TempFolder dir;
    const std::string pack = dir.Write("data00.dll", MakeXdbDocuments().Build());
    ASSERT_NE(XdbLoadPackFile(pack.c_str(), false, nullptr, 0), nullptr);
    ORVO_SetLoadXmlFromPack(true);
    {
        ORVO_CXmlElemList list;
        EXPECT_FALSE(list.ParseFile("settings"));
        XdbUnloadAllPacks();
        ASSERT_TRUE(ORVO_LoadXdbPack(pack.c_str(), true));
        EXPECT_TRUE(list.ParseFile("settings"));
        EXPECT_EQ(XdbFindFile("settings"), nullptr);
        ORVO_UnloadAllXdbPack();
    }
    ORVO_SetLoadXmlFromPack(false);
}

}  // namespace
