/*
 * Checks the GUI's XML parsers, the attribute list they hand to handlers, and the default resource
 * provider. Most parser tests feed a document from disk, from a registered memory block or from a
 * loaded pack to a handler that builds real windows and records each element's start and end. The
 * same layout goes through all three sources and must give the same tree and trace. Other tests
 * cover documents that must be refused, and which exception reaches the caller.
 */
#include <cstdio>

#include "OrvoGUIException.h"
#include "OrvoGUIMouseCursor.h"
#include "OrvoGUIResourceProvider.h"
#include "OrvoGUIXmlParser.h"
#include "engine/gui/GuiTestSupport.h"
#include "support/TempFolder.h"
#include "xdbwriter/XdbWriter.h"

using namespace guitest;

namespace {

// Builds windows from a layout: nested "Window" elements (Type, Name) with "Property" children.
class LayoutHandler : public CXmlHandler {
public:
    // The stack holds the windows whose elements are still open, so its top is the parent of a new
    // Window and the target of a Property. A Property must therefore sit inside a Window, as
    // back() needs a non-empty stack. If CreateWindow throws, nothing is pushed and the exception
    // goes out through the parser.
    void ElementStart(const CString& element, const CXmlAttributes& attributes) override {
        trace.push_back("+" + std::string(StringToUTF8(element)));
        if (StringEqualsText(element, "Window")) {
            CWindow* window = CWindowManager::GetSingleton().CreateWindow(
                attributes.GetValue(S("Type")), attributes.GetValueAsString(S("Name")));
            // With no window open, the new one becomes root; a second top-level Window would take
            // the place of the first.
            if (!stack.empty())
                stack.back()->AddChildWindow(window);
            else
                root = window;
            stack.push_back(window);
        } else if (StringEqualsText(element, "Property")) {
            stack.back()->SetProperty(attributes.GetValue(S("Name")), attributes.GetValue(S("Value")));
        }
    }
    void ElementEnd(const CString& element) override {
        trace.push_back("-" + std::string(StringToUTF8(element)));
        if (StringEqualsText(element, "Window")) stack.pop_back();
    }
    // Plain pointers: the window manager owns the windows, the handler only refers to them.
    std::vector<CWindow*> stack;
    CWindow* root = nullptr;
    std::vector<std::string> trace;
};

// Five elements in all, two of them self-closing. GUILayout builds no window but does appear in
// the trace, while the text and the comment must leave no entry.
const char* const kLayout =
    "<?xml version=\"1.0\"?>\n"
    "<GUILayout>\n"
    "  some text the handlers never see\n"
    "  <Window Type=\"DefaultWindow\" Name=\"Main\">\n"
    "    <!-- a comment -->\n"
    "    <Window Type=\"DefaultWindow\" Name=\"Main/Ok\">\n"
    "      <Property Name=\"UnifiedMinSize\" Value=\"{{0.5,0},{0,20}}\"/>\n"
    "    </Window>\n"
    "    <Window Type=\"DefaultWindow\" Name=\"Main/Cancel\"/>\n"
    "  </Window>\n"
    "</GUILayout>\n";

class XmlTest : public GuiTest {
protected:
    // Loaded packs are not part of the fixture, so they are unloaded here to keep one test's
    // documents from being found by the next.
    void TearDown() override {
        GuiTest::TearDown();
        UnloadAllXdbPacks();
    }
    std::string Write(const std::string& name, const std::string& text) { return dir.Write(name, text); }
    // Self-closing elements report an end as well, so five elements give ten trace entries. The
    // ASSERT leaves only this helper, not the test that called it.
    void CheckLayout(const LayoutHandler& handler) {
        ASSERT_NE(handler.root, nullptr);
        EXPECT_EQ(handler.root->GetChildCount(), 2u);
        CWindow* ok = windows->GetWindow(S("Main/Ok"));
        EXPECT_EQ(ok->GetParent(), handler.root);
        // The property text {{0.5,0},{0,20}} reads as x then y, each a scale and an offset: half
        // the width, and 20 pixels high.
        EXPECT_EQ(ok->GetMinSize(), CUVector2(CUDim(0.5f, 0), CUDim(0, 20)));
        EXPECT_EQ(handler.trace,
                  (std::vector<std::string>{"+GUILayout", "+Window", "+Window", "+Property", "-Property",
                                            "-Window", "+Window", "-Window", "-Window", "-GUILayout"}));
    }
    orvotest::TempFolder dir;
};

}  // namespace

TEST_F(XmlTest, BuildsAWindowTreeFromALayoutFile) {
    LayoutHandler handler;
    system->GetXmlParser()->ParseXmlFile(handler, S(Write("layout.xml", kLayout).c_str()), S("GUILayout.xsd"),
                                         S(""));
    CheckLayout(handler);
}

TEST_F(XmlTest, ReadsMemoryBlocksOfThePointerManager) {
    std::string block = kLayout;
    CPointerManager& pointers = CPointerManager::GetSingleton();
    pointers.SetPointer(S("layout"), block.data(), std::uint32_t(block.size()));
    LayoutHandler handler;
    // The group passed last makes the parser take the name as that of a registered pointer instead
    // of a file path. An unregistered name throws before the handler hears of any element.
    system->GetXmlParser()->ParseXmlFile(handler, S("layout"), S(""), CXmlParser::PointerGroup());
    CheckLayout(handler);
    LayoutHandler none;
    EXPECT_THROW(system->GetXmlParser()->ParseXmlFile(none, S("unknown"), S(""), CXmlParser::PointerGroup()),
                 CUnknownObjectException);
    EXPECT_TRUE(none.trace.empty());
}

TEST_F(XmlTest, TheXdbParserReadsOnlyLoadedPacks) {
    xdbwriter::XdbWriter writer;
    ASSERT_TRUE(writer.AddDocument("gui/layout.xml", kLayout));
    const std::vector<std::uint8_t> pack = writer.Build();
    const std::string path = Write("data.pack", std::string(pack.begin(), pack.end()));
    Write("layout.xml", kLayout);  // on disk too: the Xdb parser must not read it
    CapturePrinter printer;
    CXdbParser parser;
    ASSERT_TRUE(parser.Initialize());
    EXPECT_TRUE(printer.Saw("<Libxml2 Parser>"));
    EXPECT_TRUE(printer.Saw("<Xdb Parser>"));
    LayoutHandler missing;
    try {
        // The file exists on disk but no pack is loaded yet, so this call has to throw. The text
        // checked below shows that the error comes from CXdbParser itself.
        parser.ParseXmlFile(missing, S((dir / "layout.xml").c_str()), S(""), S(""));
        FAIL() << "read from disk";
    } catch (const CXmlException& e) {
        EXPECT_NE(std::string(e.what()).find("CXdbParser: ParseFile["), std::string::npos);
    }
    ASSERT_TRUE(LoadXdbPack(path.c_str()));
    LayoutHandler handler;
    // The document was added as gui/layout.xml; it is found here with a leading slash and without
    // its extension.
    parser.ParseXmlFile(handler, S("/gui/layout"), S(""), S(""));
    CheckLayout(handler);
    parser.Cleanup();
}

TEST_F(XmlTest, BrokenAndHostileDocumentsFailCleanly) {
    LayoutHandler handler;
    CXmlParser& parser = *system->GetXmlParser();
    EXPECT_THROW(parser.ParseXmlFile(handler, S(Write("bad.xml", "<a><b></a>").c_str()), S(""), S("")),
                 CXmlException);
    EXPECT_THROW(parser.ParseXmlFile(handler, S((dir / "missing.xml").c_str()), S(""), S("")), CXmlException);
    // An external entity is never fetched: the attribute stays without its text.
    const std::string secret = Write("secret.txt", "SECRET");
    // The entity stands in the Name attribute, so if its file were read, the text would turn up as
    // a window's name. The parse may throw or not; the search through the registry decides.
    const std::string xxe = "<!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + secret +
                            "\">]><GUILayout><Window Type=\"DefaultWindow\" Name=\"&x;\"/></GUILayout>";
    LayoutHandler hostile;
    try {
        parser.ParseXmlFile(hostile, S(Write("xxe.xml", xxe).c_str()), S(""), S(""));
    } catch (const CException&) {
    }
    for (const auto& entry : windows->GetRegistry())
        EXPECT_EQ(std::string(StringToUTF8(entry.first)).find("SECRET"), std::string::npos);
    // A handler's exception passes through the parse.
    const std::string unknownType = "<GUILayout><Window Type=\"No/Such\" Name=\"x\"/></GUILayout>";
    LayoutHandler failing;
    // The exception thrown by CreateWindow inside ElementStart arrives with its own type, not
    // turned into a CXmlException.
    EXPECT_THROW(parser.ParseXmlFile(failing, S(Write("u.xml", unknownType).c_str()), S(""), S("")),
                 CUnknownObjectException);
}

// " a0=\"\" a1=\"\" ..." with count attributes, the names starting at first.
std::string AttributeList(std::size_t count, std::size_t first = 0) {
    // AttributeList(2, 1) gives a1 and a2, both with empty values. Each starts with a space, so
    // the list can follow an element's name directly.
    std::string list;
    for (std::size_t i = first; i < first + count; ++i) list += " a" + std::to_string(i) + "=\"\"";
    return list;
}

// libxml2 checks each attribute against every earlier one of its element, so the number an
// element may have is bounded: 200,000 of them are refused at once, from a file or from memory,
// instead of holding the parser for minutes, whether written, declared with defaults or inside
// an entity; the handler sees nothing of a refused document.
TEST_F(XmlTest, ElementsWithTooManyAttributesAreRefused) {
    const std::size_t limit = CXmlParser::MAX_ATTRIBUTES;
    std::string declarations;
    // Each declaration gives r one more default attribute, so a bare r element ends up with
    // 200,000 without writing any.
    for (std::size_t i = 0; i < 200000; ++i)
        declarations += "<!ATTLIST r d" + std::to_string(i) + " CDATA \"v\">";
    // The one-over case, with limit + 1 attributes, fixes the exact bound together with full.xml
    // below, which has limit and is read. In nested.xml the elements before the large one are
    // harmless, yet they must not reach the handler either.
    const struct {
        const char* name;
        std::string text;
    } refused[] = {
        {"written.xml", "<r" + AttributeList(200000) + "/>"},
        {"nested.xml", "<r><s/><s" + AttributeList(200000) + "></s></r>"},
        {"one-over.xml", "<r><s" + AttributeList(limit + 1) + "/></r>"},
        {"declared.xml", "<!DOCTYPE r [" + declarations + "]><r/>"},
        {"entity.xml", "<!DOCTYPE r [<!ENTITY e '<s" + AttributeList(200000) + "/>'>]><r>&e;</r>"},
    };
    CXmlParser& parser = *system->GetXmlParser();
    CPointerManager& pointers = CPointerManager::GetSingleton();
    const std::string tail = "] - An element has more than " + std::to_string(limit) + " attributes.";
    for (const auto& c : refused) {
        const std::string path = Write(c.name, c.text);
        pointers.SetPointer(S(c.name), const_cast<char*>(c.text.data()), std::uint32_t(c.text.size()));
        // Each text is read twice, by its path on disk and by its registered name. The name also
        // appears in the error message, so only the part after it is prepared above.
        for (const std::string& name : {path, std::string(c.name)}) {
            const bool inMemory = name == c.name;
            LayoutHandler handler;
            try {
                parser.ParseXmlFile(handler, S(name.c_str()), S(""),
                                    inMemory ? CXmlParser::PointerGroup() : S(""));
                // Unlike FAIL, this does not leave the test, so the remaining cases still run.
                ADD_FAILURE() << name << " was read";
            } catch (const CXmlException& e) {
                EXPECT_NE(std::string(e.what()).find("CLibxml2Parser: ParseXmlFile[" + name + tail),
                          std::string::npos)
                    << e.what();
            }
            EXPECT_TRUE(handler.trace.empty()) << name;
        }
    }
    // Up to the bound, on every element, they are read.
    struct CountingHandler : CXmlHandler {
        void ElementStart(const CString&, const CXmlAttributes& attributes) override {
            counts.push_back(attributes.GetCount());
        }
        std::vector<std::size_t> counts;
    } counting;
    // Both elements carry exactly limit attributes, twice the limit in the whole document, which
    // shows that the bound holds per element.
    const std::string full = "<r" + AttributeList(limit) + "><s" + AttributeList(limit, 1) + "/></r>";
    parser.ParseXmlFile(counting, S(Write("full.xml", full).c_str()), S(""), S(""));
    EXPECT_EQ(counting.counts, (std::vector<std::size_t>{limit, limit}));
}

TEST(GuiXmlAttributes, TypedReads) {
    CXmlAttributes a;
    a.Add(S("one"), S("1"));
    a.Add(S("True"), S("True"));
    // Numbers are read from the front: leading space is skipped and reading stops at the first
    // character that does not fit, so "4x2" gives 4, while "x42" has no number to start with and
    // throws.
    a.Add(S("int"), S(" 42"));
    a.Add(S("trail"), S("4x2"));
    a.Add(S("lead"), S("x42"));
    a.Add(S("float"), S("1.5"));
    EXPECT_TRUE(a.GetValueAsBool(S("one")));
    EXPECT_THROW(a.GetValueAsBool(S("True")), CInvalidRequestException);
    EXPECT_TRUE(a.GetValueAsBool(S("absent"), true));
    EXPECT_EQ(a.GetValueAsInteger(S("int")), 42);
    EXPECT_EQ(a.GetValueAsInteger(S("trail")), 4);
    EXPECT_THROW(a.GetValueAsInteger(S("lead")), CInvalidRequestException);
    EXPECT_EQ(a.GetValueAsInteger(S("absent"), -3), -3);
    EXPECT_FLOAT_EQ(a.GetValueAsFloat(S("float")), 1.5f);
    EXPECT_THROW(a.GetValue(S("absent")), CUnknownObjectException);
    // Adding a name that is already there replaces its value: "one" read as true before and reads
    // as false now.
    a.Add(S("one"), S("0"));
    EXPECT_FALSE(a.GetValueAsBool(S("one")));
}

TEST_F(XmlTest, DefaultResourceProviderReadsWholeFiles) {
    CResourceProvider& provider = *system->GetResourceProvider();
    CRawDataContainer data;
    // The length 4 is given because the data holds a zero byte; without it the string would end
    // after two bytes.
    provider.LoadRawDataContainer(S(Write("blob.bin", std::string("\x01\x02\x00\x03", 4)).c_str()), data,
                                  S(""));
    ASSERT_EQ(data.GetSize(), 4u);
    EXPECT_EQ(data.GetDataPtr()[3], 3);
    provider.UnloadRawDataContainer(data);
    // Unloading a container that is already empty must do no harm.
    provider.UnloadRawDataContainer(data);
    EXPECT_EQ(data.GetDataPtr(), nullptr);
    EXPECT_THROW(provider.LoadRawDataContainer(S(""), data, S("")), CInvalidRequestException);
    EXPECT_THROW(provider.LoadRawDataContainer(S((dir / "nope").c_str()), data, S("")),
                 CInvalidRequestException);
    // An empty file is told apart from a missing one: it throws CGenericException, the missing
    // file CInvalidRequestException.
    EXPECT_THROW(provider.LoadRawDataContainer(S(Write("empty", "").c_str()), data, S("")),
                 CGenericException);
}
