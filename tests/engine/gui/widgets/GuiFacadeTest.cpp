#include <string>

#include "OrvoGUIException.h"
#include "OrvoGUIWindowFactory.h"
#include "engine/gui/widgets/WidgetTestSupport.h"
#include "widgets/OrvoGUIFacLook.h"

using namespace guitest;

namespace {

class FacadeTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        window = Create<CWindow>("DefaultWindow", "Win", 0, 0, 101, 50);
    }
    static CFacDimension Slot(CBaseDim* dim, std::uint32_t type) {
        CFacDimension slot(dim, type);
        delete dim;
        return slot;
    }
    // An area of absolute left, top and width, height values.
    static CFacArea Absolute(float l, float t, float w, float h, std::uint32_t third = E_DT_WIDTH) {
        CFacArea area;
        area.m_Left = Slot(new CAbsoluteDim(l), E_DT_LEFT_EDGE);
        area.m_Top = Slot(new CAbsoluteDim(t), E_DT_TOP_EDGE);
        area.m_RightOrWidth = Slot(new CAbsoluteDim(w), third);
        area.m_BottomOrHeight = Slot(new CAbsoluteDim(h), E_DT_HEIGHT);
        return area;
    }
    CWindow* window = nullptr;
};

}  // namespace

TEST_F(FacadeTest, TextsConvertToTheirValuesAndUnknownTextsToTheDefault) {
    EXPECT_EQ(FacText::DimensionType(S("YOffset")), 9u);
    EXPECT_EQ(FacText::DimensionType(S("Bogus")), 10u);
    EXPECT_EQ(FacText::DimOperator(S("Divide")), 4u);
    EXPECT_EQ(FacText::DimOperator(S("add")), 0u);  // case matters
    EXPECT_EQ(FacText::HorzTextFormat(S("RightAligned")), 1u);
    EXPECT_EQ(FacText::HorzImageFormat(S("RightAligned")), 2u);
    EXPECT_EQ(FacText::FrameImage(S("BottomEdge")), 8u);
    EXPECT_EQ(FacText::FontMetric(S("Baseline")), 1u);
    EXPECT_EQ(FacText::FontMetric(S("x")), 2u);
}

TEST_F(FacadeTest, DimensionsEvaluateWithRightAssociativeChains) {
    CUnifiedDim half(CUDim(0.5f, 3), E_DT_WIDTH);
    EXPECT_EQ(half.GetValue(*window), 54.0f);  // round(50.5) + 3
    CUnifiedDim negative(CUDim(-0.5f, 0), E_DT_WIDTH);
    EXPECT_EQ(negative.GetValue(*window), -51.0f);
    EXPECT_THROW(half.GetValue(), CGenericException);

    CAbsoluteDim ten(10), four(4), two(2);
    four.SetOperator(E_DOP_DIVIDE);
    four.SetOperand(&two);
    ten.SetOperator(E_DOP_SUBTRACT);
    ten.SetOperand(&four);
    EXPECT_EQ(ten.GetValue(), 8.0f);  // 10 - (4 / 2)
    std::unique_ptr<CBaseDim> copy(ten.Clone());
    EXPECT_EQ(copy->GetValue(*window), 8.0f);

    // Image, widget, font and property dimensions apply their chain again in a container.
    CImageDim width(S("Glyphs"), S("g"), E_DT_HEIGHT);  // 16
    CAbsoluteDim five(5);
    width.SetOperator(E_DOP_ADD);
    width.SetOperand(&five);
    EXPECT_EQ(width.GetValue(*window), 21.0f);
    EXPECT_EQ(width.GetValue(*window, CRect(0, 0, 10, 10)), 26.0f);
    CAbsoluteDim twenty(20);
    twenty.SetOperator(E_DOP_ADD);
    twenty.SetOperand(&five);
    EXPECT_EQ(twenty.GetValue(*window, CRect(0, 0, 10, 10)), 25.0f);
}

TEST_F(FacadeTest, WidgetFontAndPropertyDimensions) {
    CWindow* child = Create<CWindow>("DefaultWindow", "Win__part", 7, 3, 20, 10, window);
    (void)child;
    EXPECT_EQ(CWidgetDim(S("__part"), E_DT_X_POSITION).GetValue(*window), 7.0f);
    EXPECT_EQ(CWidgetDim(S("__part"), E_DT_HEIGHT).GetValue(*window), 10.0f);
    EXPECT_THROW(CWidgetDim(S(""), E_DT_X_OFFSET).GetValue(*window), CGenericException);
    EXPECT_THROW(CWidgetDim(S(""), E_DT_INVALID).GetValue(*window), CInvalidRequestException);
    EXPECT_THROW(CWidgetDim(S("__none"), E_DT_WIDTH).GetValue(*window), CUnknownObjectException);

    EXPECT_EQ(CFontDim(S(""), S(""), S(""), E_FMT_LINE_SPACING, 2).GetValue(*window), 22.0f);
    EXPECT_EQ(CFontDim(S(""), S("Mono"), S("abc"), E_FMT_HORZ_EXTENT, 0).GetValue(*window), 30.0f);
    CFontManager::GetSingleton().DestroyFont(S("Mono"));
    EXPECT_EQ(CFontDim(S(""), S(""), S(""), E_FMT_BASELINE, 4).GetValue(*window),
              4.0f);  // no font: the padding

    window->SetProperty(S("UnifiedMinSize"), S("{{0,12.5},{0,0}}"));
    EXPECT_EQ(CPropertyDim(S(""), S("UnifiedMinSize")).GetValue(*window), 0.0f);  // not a number: 0
}

TEST_F(FacadeTest, AreasAddWidthsAndContainerOrigins) {
    CFacArea area = Absolute(5, 2, 20, 10);
    EXPECT_EQ(area.GetPixelRect(*window), CRect(5, 2, 25, 12));
    area.m_RightOrWidth = Slot(new CAbsoluteDim(20), E_DT_RIGHT_EDGE);
    EXPECT_EQ(area.GetPixelRect(*window), CRect(5, 2, 20, 12));
    EXPECT_EQ(area.GetPixelRect(*window, CRect(100, 0, 200, 50)).left, 105.0f);
    CFacArea broken = Absolute(5, 2, 20, 10);
    broken.m_Top = Slot(new CAbsoluteDim(2), E_DT_WIDTH);
    EXPECT_THROW(broken.GetPixelRect(*window), CAssertException);
    CFacArea empty;
    EXPECT_THROW(empty.GetPixelRect(*window), CAssertException);
}

TEST_F(FacadeTest, FrameBackgroundIsPlacedAndTiled) {
    CFrameComponent frame;
    EXPECT_THROW(frame.SetImage(E_FIC_BACKGROUND, S("Glyphs"), S("missing")), CUnknownObjectException);
    EXPECT_EQ(frame.GetImage(E_FIC_BACKGROUND), nullptr);
    EXPECT_THROW(frame.SetImage(9, S("Glyphs"), S("g")), CAssertException);
    frame.SetImage(E_FIC_BACKGROUND, S("Glyphs"), S("g"));  // 8 by 16
    struct Case {
        std::uint32_t horz;
        float destWidth;
        std::vector<float> lefts;
        bool lastClipped;
    } cases[] = {
        {E_IF_TILED, 20, {0, 8, 16}, true},
        {E_IF_TILED, 24, {0, 8, 16}, true},
        {E_IF_CENTRE, 25, {9}, false},  // (25 - 8) / 2 = 8.5, away from zero
        {E_IF_FAR, 25, {17}, false},
    };
    for (const Case& c : cases) {
        window->GetRenderCache().ClearCachedImagery();
        frame.m_nHorzFormat = c.horz;
        frame.m_nVertFormat = E_IF_NEAR;
        const CRect dest(0, 0, c.destWidth, 16);
        frame.DoBackgroundRender(*window, dest, 0, CColorRect(), nullptr, false);
        const auto& images = window->GetRenderCache().GetImages();
        ASSERT_EQ(images.size(), c.lefts.size()) << c.horz;
        for (std::size_t i = 0; i < images.size(); ++i) EXPECT_EQ(images[i].m_TargetArea.left, c.lefts[i]);
        EXPECT_EQ(images.back().m_bUsingCustomClipper, c.lastClipped);
        if (c.lastClipped) {
            EXPECT_EQ(images.back().m_CustomClipper, dest);
            EXPECT_FALSE(images.front().m_bUsingCustomClipper);
        }
    }
    window->GetRenderCache().ClearCachedImagery();
    frame.m_nHorzFormat = E_IF_STRETCHED;
    frame.m_nVertFormat = E_IF_STRETCHED;
    frame.DoBackgroundRender(*window, CRect(3, 4, 50, 40), 0, CColorRect(), nullptr, false);
    ASSERT_EQ(window->GetRenderCache().GetImages().size(), 1u);
    EXPECT_EQ(window->GetRenderCache().GetImages()[0].m_TargetArea, CRect(3, 4, 50, 40));
    frame.m_nHorzFormat = 7;
    EXPECT_THROW(frame.DoBackgroundRender(*window, CRect(0, 0, 5, 5), 0, CColorRect(), nullptr, false),
                 CInvalidRequestException);
}

TEST_F(FacadeTest, TiledBothWaysClipsTheCornerTileOnce) {
    CFrameComponent frame;
    frame.SetImage(E_FIC_BACKGROUND, S("Glyphs"), S("g"));
    frame.m_nHorzFormat = E_IF_TILED;
    frame.m_nVertFormat = E_IF_TILED;
    const CRect clipper(0, 0, 10, 100);
    frame.DoBackgroundRender(*window, CRect(0, 0, 12, 20), 0, CColorRect(), &clipper, false);
    const auto& images = window->GetRenderCache().GetImages();
    ASSERT_EQ(images.size(), 4u);  // two columns, two rows
    EXPECT_EQ(images[3].m_TargetArea, CRect(8, 16, 16, 32));
    EXPECT_EQ(images[3].m_CustomClipper, CRect(0, 0, 10, 20));  // clipper and destination
    EXPECT_EQ(images[0].m_CustomClipper, clipper);
}

TEST_F(FacadeTest, LookRecordsReplaceByNameAndReportUnknownNames) {
    CapturePrinter printer;
    CWidgetLookFeel& look = CWidgetLookManager::GetSingleton().AddWidgetLook(S("Test/Look"));
    AddNamedArea(look, CNamedArea{S("Text"), Absolute(1, 1, 5, 5)});
    AddNamedArea(look, CNamedArea{S("Text"), Absolute(2, 2, 5, 5)});
    EXPECT_EQ(GetNamedArea(look, S("Text")).m_Area.GetPixelRect(*window).left, 2.0f);
    EXPECT_EQ(std::count_if(printer.lines.begin(), printer.lines.end(),
                            [](const std::string& l) {
                                return l.find("Defintion for area 'Text'") != std::string::npos;
                            }),
              1);
    try {
        GetStateImagery(look, S("Pushed"));
        FAIL();
    } catch (const CUnknownObjectException& e) {
        EXPECT_NE(std::string(e.what()).find("in look 'Test/Look'"), std::string::npos);
    }
    CStateImagery state;
    for (std::uint32_t priority : {2u, 0u, std::uint32_t(-1)}) state.AddLayer(CFacLayer{{}, priority});
    EXPECT_EQ(state.m_Layers[0].m_nPriority, 0u);
    EXPECT_EQ(state.m_Layers[2].m_nPriority, std::uint32_t(-1));
}

TEST_F(FacadeTest, TakingALookCreatesChildrenSetsPropertiesAndRenamesThem) {
    CapturePrinter printer;
    CWidgetLookFeel& look = CWidgetLookManager::GetSingleton().AddWidgetLook(S("Test/List"));
    CWidgetComponent thumb(S("Orvo/Thumb"), CString(), S("__auto_thumb__"));
    thumb.m_Area = Absolute(4, 6, 10, 12);
    thumb.m_Properties.push_back(CFacPropertyInitialiser{S("VertFree"), S("True")});
    AddWidgetComponent(look, thumb);
    AddPropertyDefinition(look, S("Alpha2"), S("0.5"), true, false);
    AddPropertyInitialiser(look, CFacPropertyInitialiser{S("NoSuchProperty"), S("1")});
    CWindowFactoryManager::GetSingleton().AddFacadeWindowMapping(S("Test/Mapped"), S("DefaultWindow"),
                                                                 S("Test/List"));
    CWindow* list = Create<CWindow>("Test/Mapped", "List", 10, 10, 100, 100);
    CWindow* child = windows->GetWindow(S("List__auto_thumb__"));
    EXPECT_EQ(child->GetParent(), list);
    EXPECT_EQ(U8(list->GetUserString(S("Alpha2__FAC_AUTO_PROP__"))), "0.5");
    list->SetProperty(S("Alpha2"), S("0.75"));
    EXPECT_EQ(U8(list->GetProperty(S("Alpha2"))), "0.75");
    EXPECT_TRUE(printer.Saw("NoSuchProperty"));  // reported, not raised
    list->PerformChildWindowLayout();
    EXPECT_EQ(child->GetUnclippedPixelRect(), CRect(14, 16, 24, 28));
    list->Rename(S("List2"));
    EXPECT_TRUE(windows->IsWindowPresent(S("List2__auto_thumb__")));
    EXPECT_FALSE(windows->IsWindowPresent(S("List__auto_thumb__")));
}

// A look whose child widget uses the same look (directly, through another look, or through a
// mapped type) would make windows without end: it is refused, and so is nesting past a fixed
// depth; nothing of the refused window stays behind. A shallower chain is taken.
TEST_F(FacadeTest, LooksThatNestThemselvesOrTooDeepAreRefused) {
    CWidgetLookManager& looks = CWidgetLookManager::GetSingleton();
    CWindowFactoryManager& factories = CWindowFactoryManager::GetSingleton();
    auto child = [](const char* type, const char* look, const char* suffix) {
        CWidgetComponent component(S(type), S(look), S(suffix));
        component.m_Area = Absolute(0, 0, 4, 4);
        return component;
    };
    AddWidgetComponent(looks.AddWidgetLook(S("Test/Self")), child("DefaultWindow", "Test/Self", "__a"));
    AddWidgetComponent(looks.AddWidgetLook(S("Test/Ping")), child("DefaultWindow", "Test/Pong", "__b"));
    AddWidgetComponent(looks.AddWidgetLook(S("Test/Pong")), child("DefaultWindow", "Test/Ping", "__c"));
    factories.AddFacadeWindowMapping(S("Test/Mapped"), S("DefaultWindow"), S("Test/ByType"));
    AddWidgetComponent(looks.AddWidgetLook(S("Test/ByType")), child("Test/Mapped", "", "__d"));
    // A chain of 40 distinct looks, each holding the next.
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Test/Chain" + std::to_string(i);
        CWidgetLookFeel& look = looks.AddWidgetLook(S(name.c_str()));
        if (i + 1 < 40)
            AddWidgetComponent(look,
                               child("DefaultWindow", ("Test/Chain" + std::to_string(i + 1)).c_str(), "_"));
    }
    const std::size_t before = windows->GetRegistry().size();
    for (const char* look : {"Test/Self", "Test/Ping", "Test/ByType", "Test/Chain0"}) {
        CWindow* w = windows->CreateWindow("DefaultWindow", "Nest");
        try {
            w->SetLookNFeel(CString(), S(look));
            ADD_FAILURE() << look << " was taken";
        } catch (const CInvalidRequestException& e) {
            EXPECT_NE(std::string(e.what()).find("CWidgetLookFeel::InitialiseWidget"), std::string::npos);
        }
        windows->DestroyWindow(w);
        system->Render();
        EXPECT_EQ(windows->GetRegistry().size(), before) << look;
    }
    // Mapped at the top: the window is not made at all.
    EXPECT_THROW(windows->CreateWindow("Test/Mapped", "Top"), CInvalidRequestException);
    EXPECT_EQ(windows->GetRegistry().size(), before);
    CWindow* shallow = windows->CreateWindow("DefaultWindow", "Shallow");
    shallow->SetLookNFeel(CString(), S("Test/Chain32"));
    EXPECT_TRUE(windows->IsWindowPresent(S("Shallow_______")));  // seven levels below
}

// A window keeps the property definitions its look gave it even when the look is replaced or
// erased: it never reads the look's freed records. Windows that share a look's definitions keep
// values of their own.
TEST_F(FacadeTest, PropertiesOfAGoneLookStayWithTheWindow) {
    CWidgetLookManager& looks = CWidgetLookManager::GetSingleton();
    AddPropertyDefinition(looks.AddWidgetLook(S("Test/Props")), S("Shade"), S("0.5"), false, false);
    CWindow* w = Create<CWindow>("DefaultWindow", "Props", 0, 0, 10, 10);
    w->SetLookNFeel(CString(), S("Test/Props"));
    CWindow* other = Create<CWindow>("DefaultWindow", "OtherProps", 0, 0, 10, 10);
    other->SetLookNFeel(CString(), S("Test/Props"));
    looks.AddWidgetLook(S("Test/Props"));  // replaced by an empty look
    w->SetProperty(S("Shade"), S("0.25"));
    EXPECT_EQ(U8(w->GetProperty(S("Shade"))), "0.25");
    EXPECT_EQ(U8(other->GetProperty(S("Shade"))), "0.5");
    looks.EraseWidgetLook(S("Test/Props"));
    EXPECT_EQ(U8(w->GetProperty(S("Shade"))), "0.25");
    EXPECT_TRUE(w->IsPropertyPresent(S("Shade")));
    windows->DestroyWindow(other);
    system->Render();
    EXPECT_EQ(U8(w->GetProperty(S("Shade"))), "0.25");
}

TEST_F(FacadeTest, LinkedPropertiesForwardToTheChild) {
    CWidgetLookFeel& look = CWidgetLookManager::GetSingleton().AddWidgetLook(S("Test/Box"));
    CWidgetComponent check(S("Orvo/Checkbox"), CString(), S("__check"));
    check.m_Area = Absolute(0, 0, 10, 10);
    AddWidgetComponent(look, check);
    AddPropertyLinkDefinition(look, S("Checked"), S("__check"), S("Selected"), S("True"), false, false);
    CWindowFactoryManager::GetSingleton().AddFacadeWindowMapping(S("Test/BoxType"), S("DefaultWindow"),
                                                                 S("Test/Box"));
    CWindow* box = Create<CWindow>("Test/BoxType", "Box", 0, 0, 50, 50);
    auto* child = static_cast<CCheckbox*>(windows->GetWindow(S("Box__check")));
    EXPECT_TRUE(child->IsSelected());  // the initial value went through
    box->SetProperty(S("Checked"), S("False"));
    EXPECT_FALSE(child->IsSelected());
    EXPECT_EQ(U8(box->GetProperty(S("Checked"))), "False");
}

TEST_F(FacadeTest, ScrollbarTakesItsTrackFromTheLook) {
    CWidgetLookFeel& look = CWidgetLookManager::GetSingleton().AddWidgetLook(S("Test/Bar"));
    AddNamedArea(look, CNamedArea{S("ThumbTrackArea"), Absolute(0, 20, 16, 100)});
    CWindowFactoryManager::GetSingleton().AddFacadeWindowMapping(S("Test/BarType"), S("Orvo/Scrollbar"),
                                                                 S("Test/Bar"));
    auto* bar = Create<COrvoScrollbar>("Test/BarType", "Bar", 0, 0, 16, 200);
    bar->SetVertical(true);
    bar->GetThumb()->SetArea(CURect(CUVector2(), CUVector2(CUDim(0, 16), CUDim(0, 20))));
    bar->SetDocumentSize(100);
    bar->SetPageSize(20);
    bar->SetScrollPosition(80);
    EXPECT_FLOAT_EQ(bar->GetThumb()->GetUnclippedPixelRect().top, 100.0f);  // 20 + (100 - 20)
}

TEST_F(FacadeTest, TextAreaColoursAndAreasComeFromTheLook) {
    CWidgetLookFeel& look = CWidgetLookManager::GetSingleton().AddWidgetLook(S("Test/Memo"));
    AddPropertyDefinition(look, S("NormalTextColor"), S("FFFF0000"), false, false);
    AddNamedArea(look, CNamedArea{S("TextArea"), Absolute(5, 5, 100, 50)});
    for (const char* state : {"Enabled", "Disabled", "ReadOnly"}) {
        CStateImagery imagery;
        imagery.m_strName = S(state);
        AddStateSpecification(look, imagery);
    }
    CWindowFactoryManager::GetSingleton().AddFacadeWindowMapping(S("Test/MemoType"),
                                                                 S("Orvo/MultiLineEditbox"), S("Test/Memo"));
    auto* memo = Create<COrvoMultiLineEditbox>("Test/MemoType", "Memo", 0, 0, 200, 100);
    EXPECT_EQ(memo->GetTextRenderArea(), CRect(5, 5, 105, 55));
    memo->SetText(S("red"));
    memo->GetRenderCache().ClearCachedImagery();
    memo->PopulateRenderCache();
    ASSERT_EQ(memo->GetRenderCache().GetTexts().size(), 1u);
    EXPECT_EQ(memo->GetRenderCache().GetTexts()[0].m_Colours.m_TopLeft.GetARGB(), 0xFFFF0000u);
    EXPECT_EQ(memo->GetRenderCache().GetTexts()[0].m_TargetArea.left, 5.0f);

    memo->SetProperty(S("SelectionBrushImage"), S("set:Glyphs image:brush"));
    EXPECT_EQ(memo->GetSelectionBrushImage(), brush);
    EXPECT_EQ(U8(memo->GetProperty(S("SelectionBrushImage"))), "set:Glyphs image:brush");
    CapturePrinter printer;
    memo->SetProperty(S("SelectionBrushImage"), S("set:Glyphs image:nothing"));
    EXPECT_EQ(memo->GetSelectionBrushImage(), nullptr);
    EXPECT_TRUE(printer.Saw("nothing"));
}
