/*
 * Loads look documents through the real file path and checks what the widget look manager holds
 * afterwards. The fixture writes each document to a temporary folder and parses it into the
 * manager singleton; the tests then read the look records, build a scroll bar from them, or search
 * the captured log. Parse errors pass through the fixture to the test, and a CapturePrinter has to
 * exist before the parse whose messages are examined.
 */
#include <string>
#include <vector>

#include "OrvoGUIException.h"
#include "OrvoGUIWindowFactory.h"
#include "engine/gui/widgets/WidgetTestSupport.h"
#include "support/TempFolder.h"
#include "widgets/OrvoGUIXmlFacadeHandler.h"

using namespace guitest;

namespace {

// A scroll bar look: a track area, a child thumb, a state with layers out of order and a
// section with a frame.
const char* const kFacade = R"(<?xml version="1.0"?>
<Facade>
  <WidgetLook name="Test/Bar">
    <PropertyDefinition name="Tint" initialValue="FF00FF00" redrawOnWrite="true"/>
    <Property name="VerticalScrollbar" value="True"/>
    <NamedArea name="ThumbTrackArea">
      <Area>
        <Dim type="LeftEdge"><AbsoluteDim value="0"/></Dim>
        <Dim type="TopEdge"><AbsoluteDim value="20"/></Dim>
        <Dim type="Width"><UnifiedDim scale="1" type="Width"/></Dim>
        <Dim type="BottomEdge">
          <UnifiedDim scale="1" type="BottomEdge"><DimOperator op="Subtract"><AbsoluteDim value="20"/></DimOperator></UnifiedDim>
        </Dim>
      </Area>
    </NamedArea>
    <Child type="Orvo/Thumb" nameSuffix="__auto_thumb__">
      <Area>
        <Dim type="LeftEdge"><AbsoluteDim value="0"/></Dim>
        <Dim type="TopEdge"><AbsoluteDim value="0"/></Dim>
        <Dim type="Width"><UnifiedDim scale="1" type="Width"/></Dim>
        <Dim type="Height"><ImageDim imageSet="Glyphs" image="g" dimension="Height"/></Dim>
      </Area>
      <Property name="VertFree" value="True"/>
    </Child>
    <ImagerySection name="main">
      <Colors topLeft="FF00FF00" topRight="FF00FF00" bottomLeft="FF00FF00" bottomRight="FF00FF00"/>
      <FrameComponent>
        <Image type="TopEdge" imageSet="Glyphs" image="g"/>
        <Image imageSet="Glyphs" image="brush"/>
        <VertFormat type="Tiled"/>
      </FrameComponent>
    </ImagerySection>
    <StateImagery name="Enabled" clipped="false">
      <Layer priority="2"><Section section="main"/></Layer>
      <Layer priority="0"><Section section="main"><ColorProperty name="Tint"/></Section></Layer>
      <Layer priority="-1"/>
    </StateImagery>
    <StateImagery name="Disabled"/>
  </WidgetLook>
  <WidgetLook name="Test/Bar"/>
</Facade>
)";

// Fixture that owns the folder the documents are written to; the looks themselves go into the
// manager singleton, not into the fixture.
class FacadeXmlTest : public WidgetTest {
protected:
    // Writes the text to disk first, so the parse also runs the file loading code and its error
    // message. The file name is the same each time, which is fine because a document is parsed
    // before the next one is written. Exceptions are not caught here.
    void Parse(const char* document) {
        const std::string path = dir.Write("look.xml", std::string(document));
        ParseLookNFeelSpecification(CWidgetLookManager::GetSingleton(), S(path.c_str()), CString());
    }
    orvotest::TempFolder dir;
};

}  // namespace

TEST_F(FacadeXmlTest, ReadsALookWithItsRecords) {
    CapturePrinter printer;
    const std::string path = dir.Write("look.xml", std::string(kFacade));
    // Keep only the first look: the document's second one replaces it with an empty look.
    std::string first = kFacade;
    // The search text has to match kFacade exactly, indentation included: with no match, find
    // returns npos and erase throws std::out_of_range. The length counts the newline too, so the
    // whole line goes.
    first.erase(first.find("  <WidgetLook name=\"Test/Bar\"/>"),
                std::string("  <WidgetLook name=\"Test/Bar\"/>\n").size());
    Parse(first.c_str());
    const CWidgetLookFeel& look = CWidgetLookManager::GetSingleton().GetWidgetLook(S("Test/Bar"));
    const CStateImagery& enabled = GetStateImagery(look, S("Enabled"));
    // The flag is the inverse of the attribute: clipped="false" gives true here. "Disabled" has no
    // such attribute and reads false below, so a state counts as clipped unless the document says
    // otherwise.
    EXPECT_TRUE(enabled.m_bClipToDisplay);
    // The document lists the priorities 2, 0 and -1. They are kept as unsigned numbers and sorted,
    // so the order becomes 0, 2, 4294967295, and -1 lands last instead of first. The layer without
    // sections is kept as well.
    ASSERT_EQ(enabled.m_Layers.size(), 3u);
    EXPECT_EQ(enabled.m_Layers[0].m_nPriority, 0u);
    EXPECT_EQ(enabled.m_Layers[2].m_nPriority, std::uint32_t(-1));
    const CFacDefinitionEntry& spec = enabled.m_Layers[0].m_Sections.at(0);
    EXPECT_EQ(U8(spec.m_strOwner), "Test/Bar");  // no "look": the look being read
    // Layer 0 is the one whose Section holds a ColorProperty, and that child alone sets the
    // override flag. The entry in layer 1 (priority 2) has an empty Section element and stays
    // without it.
    EXPECT_TRUE(spec.m_bOverrideColours);
    EXPECT_FALSE(enabled.m_Layers[1].m_Sections.at(0).m_bOverrideColours);
    EXPECT_FALSE(GetStateImagery(look, S("Disabled")).m_bClipToDisplay);
    const CImagerySection& main = GetImagerySection(look, S("main"));
    ASSERT_EQ(main.m_Frames.size(), 1u);
    EXPECT_EQ(main.m_Frames[0].GetImage(E_FIC_TOP_EDGE), glyph);
    EXPECT_EQ(main.m_Frames[0].GetImage(E_FIC_BACKGROUND), brush);  // no "type": the background
    EXPECT_EQ(main.m_Frames[0].m_nVertFormat, std::uint32_t(E_IF_TILED));
    EXPECT_EQ(main.m_MasterColours.m_TopLeft, CColor(0xFF00FF00u));

    // A window of a type mapped to the look gets its children, properties and track.
    CWindowFactoryManager::GetSingleton().AddFacadeWindowMapping(S("Test/BarType"), S("Orvo/Scrollbar"),
                                                                 S("Test/Bar"));
    // The look has to be registered and mapped before this call, because the new window takes its
    // properties, its thumb and its track area from the look.
    auto* bar = Create<COrvoScrollbar>("Test/BarType", "Bar", 0, 0, 16, 200);
    EXPECT_TRUE(bar->IsVertical());
    EXPECT_EQ(U8(bar->GetProperty(S("Tint"))), "FF00FF00");
    CThumb* thumb = bar->GetThumb();
    EXPECT_TRUE(thumb->IsVertFree());
    // The area is worked out from the 16 by 200 window: the top is the fixed 20, the width is the
    // full 16, and the bottom is 200 - 20 = 180.
    EXPECT_EQ(bar->GetThumbTrackArea(), CRect(0, 20, 16, 180));
    bar->SetDocumentSize(100);
    bar->SetPageSize(20);
    // With a document of 100 and a page of 20, 80 is the last scroll position. The track is 160
    // high and the thumb 16, which leaves 144 of travel, so the thumb's top is 20 + 144 = 164.
    bar->SetScrollPosition(80);
    EXPECT_EQ(thumb->GetUnclippedPixelRect(), CRect(0, 164, 16, 180));  // 16 high, at the track's end
}

// Replacement is complete, not a merge: the second "Test/Bar" element is empty, so the states read
// from the first one are gone and looking up "Enabled" throws.
TEST_F(FacadeXmlTest, ASecondLookOfTheSameNameReplacesTheFirst) {
    CapturePrinter printer;
    Parse(kFacade);
    EXPECT_TRUE(
        printer.Saw("Widget look and feel 'Test/Bar' already exists.  Replacing previous definition."));
    const CWidgetLookFeel& look = CWidgetLookManager::GetSingleton().GetWidgetLook(S("Test/Bar"));
    EXPECT_THROW(GetStateImagery(look, S("Enabled")), CUnknownObjectException);
}

// Runs a table of faulty documents and expects each to end in a GUI exception that names the
// problem. An exception of another type is not caught in the loop and fails the test.
TEST_F(FacadeXmlTest, BrokenDocumentsEndWithTheirErrors) {
    // The message is only a fragment that e.what() has to contain. An empty fragment is found in
    // every text, so that case checks just that an exception is raised.
    struct Case {
        const char* document;
        const char* message;
    } cases[] = {
        {"<Facade><Bogus/></Facade>", "The unknown XML element 'Bogus'"},
        {"<Facade><WidgetLook name='a'><NamedArea name='n'><Area><Dim type='XOffset'><AbsoluteDim "
         "value='1'/></Dim>"
         "</Area></NamedArea></WidgetLook></Facade>",
         "Invalid DimensionType specified for area component."},
        {"<Facade><WidgetLook name='a'><NamedArea name='n'><Area><AbsoluteDim value='1'/></Area></NamedArea>"
         "</WidgetLook></Facade>",
         "Invalid DimensionType specified for area component."},
        {"<Facade><Layer/></Facade>", "CAssertException"},
        {"<Facade><WidgetLook name='a'><WidgetLook name='b'/></WidgetLook></Facade>", "CAssertException"},
        {"<Facade><WidgetLook name='a'><StateImagery name='s' clipped='maybe'/></WidgetLook></Facade>",
         "GetValueAsBool"},
        {"<Facade><WidgetLook name='a'><ImagerySection name='s'><ImageryComponent><Image imageSet='Glyphs' "
         "image='none'/></ImageryComponent></ImagerySection></WidgetLook></Facade>",
         "none"},
        {"<Facade><WidgetLook name='done'/><Bogus/></Facade>", "Bogus"},
        {"<Facade><WidgetLook", ""},  // not well formed
    };
    for (const Case& c : cases) {
        // A new printer for each case, so that a line logged for an earlier document cannot
        // satisfy the check for this one.
        CapturePrinter printer;
        try {
            Parse(c.document);
            // Reached only when the parse did not throw. ADD_FAILURE records the document and lets
            // the remaining cases run.
            ADD_FAILURE() << c.document;
        } catch (const CException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Besides the exception itself, the log has to say that loading look data from a file was
        // under way, whichever error ended it.
        EXPECT_TRUE(printer.Saw("loading of look and feel data from file")) << c.document;
    }
    // Looks finished before the error stay registered.
    EXPECT_TRUE(CWidgetLookManager::GetSingleton().IsWidgetLookAvailable(S("done")));
    // An empty file name is refused with its own exception type, before any document is involved.
    EXPECT_THROW(CWidgetLookManager::GetSingleton().ParseLookNFeelSpecification(CString(), CString()),
                 CInvalidRequestException);
}

TEST_F(FacadeXmlTest, RegistryTellsItsListenerAndReportsUnknownNames) {
    // Records each notification as the look's name, with "+replaced" added when a look of that
    // name was already there. It is called with an untyped pointer, so the cast has to match the
    // argument type the manager passes.
    struct Listener : CGeneralFunction {
        int Call(void* args) override {
            const auto* added = static_cast<const SWidgetLookAddedArgs*>(args);
            seen.push_back(std::string(StringToUTF8(added->m_strName)) +
                           (added->m_bReplaced ? "+replaced" : ""));
            return 1;
        }
        std::vector<std::string> seen;
    } listener;
    CWidgetLookManager& looks = CWidgetLookManager::GetSingleton();
    // The manager holds a plain pointer to a local object, so it is set only around the parse and
    // cleared before the listener goes out of scope.
    looks.m_pLookAddedListener = &listener;
    CapturePrinter printer;
    Parse(kFacade);
    looks.m_pLookAddedListener = nullptr;
    // One notification per WidgetLook element, in document order: the first adds "Test/Bar", the
    // second replaces it.
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"Test/Bar", "Test/Bar+replaced"}));
    int replaced = 0;
    // Counts the matching lines instead of using Saw, because the message has to appear exactly
    // once for the one replacement.
    for (const std::string& line : printer.lines)
        replaced +=
            line.find(
                "CWidgetLookManager::AddWidgetLook - Widget look and feel 'Test/Bar' already exists.  "
                "Replacing previous definition.") != std::string::npos;
    EXPECT_EQ(replaced, 1);
    // Written as try and catch, not EXPECT_THROW, because the text of the message is compared too.
    try {
        looks.GetWidgetLook(S("Never"));
        ADD_FAILURE();
    } catch (const CUnknownObjectException& e) {
        EXPECT_EQ(U8(e.GetMessage()),
                  "CWidgetLookManager::GetWidgetLook - Widget look and feel 'Never' does not exist.");
    }
    // Unlike GetWidgetLook, erasing an unknown name does not throw; it only leaves a line in the
    // log.
    EXPECT_NO_THROW(looks.EraseWidgetLook(S("Never")));
    EXPECT_TRUE(
        printer.Saw("CWidgetLookManager::EraseWidgetLook - Widget look and feel 'Never' did not exist."));
    looks.EraseWidgetLook(S("Test/Bar"));
    EXPECT_FALSE(looks.IsWidgetLookAvailable(S("Test/Bar")));
}

// Attribute names are case sensitive: "Clipped" is an unknown name beside the valid "clipped".
// Both unknown attributes are reported, and parsing goes on.
TEST_F(FacadeXmlTest, UnknownAttributesAreReportedAndSkipped) {
    CapturePrinter printer;
    Parse(
        "<Facade><WidgetLook name='a' colour='red'><StateImagery name='s' clipped='false' "
        "Clipped='true'/></WidgetLook></Facade>");
    EXPECT_TRUE(printer.Saw("The unknown attribute 'colour' of the XML element 'WidgetLook' was ignored."));
    EXPECT_TRUE(
        printer.Saw("The unknown attribute 'Clipped' of the XML element 'StateImagery' was ignored."));
    // The quotes matter: this looks for the lower-case name as a reported attribute, which would
    // mean that the valid one had been rejected.
    EXPECT_FALSE(printer.Saw("'clipped'"));
    const CWidgetLookFeel& look = CWidgetLookManager::GetSingleton().GetWidgetLook(S("a"));
    // The flag is true because clipped='false' was used. Had 'Clipped' been taken for it, the
    // value 'true' would have made the flag false.
    EXPECT_TRUE(GetStateImagery(look, S("s")).m_bClipToDisplay);
}
