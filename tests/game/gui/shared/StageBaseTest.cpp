// A stage built from layout and scene documents of its own, on the GUI of the demo data: the
// root window, the controls' parents, types and handlers, the first-load-only rule, and the
// scene parts copied from a model built in code with the descriptors' rules.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Math/OrvoMat4.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoNode.h"
#include "OrvoGUIEvent.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "game/gui/GuiStage.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/StageBase.h"

namespace {

// A model whose tree the test puts in: loading reads nothing.
struct CodeModelLoader : public OrvoManualResourceLoader {
    // Reporting the loaded state at once lets Load finish without a file behind the model's name;
    // the test sets the root node itself afterwards.
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    void loadEndImpl(OrvoResource*) override {}
};

// The smallest stage the tests need: its documents and its first-load-only answer come from the
// constructor, and it counts the presses that reach it.
class TestStage : public CStageBase {
public:
    TestStage(std::string layout, std::string scene, bool firstLoadOnly)
        : m_strLayout(std::move(layout)), m_strScene(std::move(scene)), m_bFirstLoadOnly(firstLoadOnly) {
        // The table holds member pointers and is shared by all instances; Bind ties it to this one
        // and fills the map that the layout's function names are looked up in. The layout also
        // asks for T_nobody, which is left out here on purpose.
        static const CStageHandlerEntry<TestStage> kHandlers[] = {{"T_press", &TestStage::OnPress},
                                                                  {"T_other", &TestStage::OnOther}};
        m_Handlers.Bind(this, kHandlers, m_HandlerMap);
    }
    int IsFirstLoadOnly() override { return m_bFirstLoadOnly ? 1 : 0; }
    // This is also the root window's name, and the test layout's controls give it as their parent,
    // so the two must change together.
    const char* GetName() override { return "gui_probe"; }
    const char* GetLayoutFile() override { return m_strLayout.c_str(); }
    // An empty path stands for a stage without a scene, which the base is told by a null pointer.
    const char* GetSceneFile() override { return m_strScene.empty() ? nullptr : m_strScene.c_str(); }
    bool OnPress(const ORVOGUI::CEventArgs&) {
        ++presses;
        return true;
    }
    bool OnOther(const ORVOGUI::CEventArgs&) { return false; }
    int presses = 0;

private:
    std::string m_strLayout, m_strScene;
    bool m_bFirstLoadOnly;
};

class StageDocuments : public guitest::GuiStage {
protected:
    void SetUp() override {
        GuiStage::SetUp();
        // The switch is global, so TearDown has to turn it back on for the tests that follow.
        ORVO_SetLoadXmlFromPack(false);  // the documents of this test are files
        // The order of the controls matters: probe_orphan names a parent that is made only after
        // it. The other controls each carry one rule: two renderGroup entries, a handler shared by
        // two windows, a handler nobody registered and a type that does not exist.
        m_strLayout = m_Data.Write("probe_layout.xml", R"(<layout name="probe" renderGroupIndex="1">
  <control type="Orvo/FacButton" name="probe_press" parent="gui_probe" posX="0.1" posY="0.1" sizeX="0.2" sizeY="0.1">
    <font name="DemoSans-12"/><renderGroup index="1"/><renderGroup index="0"/>
    <subscribeEvent name="MouseClick" function="T_press"/>
  </control>
  <control type="Orvo/FacEditbox" name="probe_edit" parent="probe_press"/>
  <control type="Orvo/FacMultiLineEditboxH" name="probe_tall" parent="gui_probe">
    <subscribeEvent name="MouseClick" function="T_press"/>
    <subscribeEvent name="MouseEnter" function="T_nobody"/>
  </control>
  <control type="DefaultWindow" name="probe_orphan" parent="probe_later"/>
  <control type="DefaultWindow" name="probe_later" parent="gui_probe"/>
  <control type="No/SuchType" name="probe_broken" parent="gui_probe"/>
</layout>)");
    }
    void TearDown() override {
        ORVO_SetLoadXmlFromPack(true);
        GuiStage::TearDown();
    }
    // Raises the click straight on the named window, with no pointer position or hit test, so it
    // works while the root is still hidden. The window must exist.
    static void FireClick(const char* name) {
        ORVOGUI::CWindow* window =
            ORVOGUI::CWindowManager::GetSingleton().GetWindow(ORVOGUI::StringFromUTF8(name));
        ORVOGUI::CMouseEventArgs args(window);
        args.m_nButton = 0;
        window->FireEvent(ORVOGUI::StringFromUTF8("MouseClick"), args, ORVOGUI::StringFromUTF8("Window"));
    }

    std::string m_strLayout;
};

TEST_F(StageDocuments, TheLayoutMakesTheRootAndEachControlByItsRules) {
    TestStage stage(m_strLayout, "", false);
    // True asks for the whole layout; the second argument names the window that the stage's root
    // is hung under.
    stage.BuildLayout(true, "gui_root");
    ZURIRURI::CWidget root = ZURIRURI::GetWidget("gui_probe");
    ASSERT_TRUE(root.IsValid());
    EXPECT_FALSE(root.IsVisible(true)) << "the root waits hidden";
    EXPECT_STREQ(root.GetParent().GetName(), "gui_root");
    EXPECT_EQ(root.GetRenderGroup(), 1);
    ZURIRURI::CWidget press = ZURIRURI::GetWidget("probe_press");
    EXPECT_EQ(press.GetRenderGroup(), 1) << "only the first renderGroup counts";
    EXPECT_TRUE(press.IsRiseOnClick());
    EXPECT_STREQ(ZURIRURI::GetWidget("probe_edit").GetParent().GetName(), "probe_press");
    EXPECT_TRUE(ZURIRURI::GetWidget("probe_edit").IsZOrderingEnabled()) << "edit boxes alone are z-ordered";
    EXPECT_FALSE(press.IsZOrderingEnabled());
    EXPECT_TRUE(ZURIRURI::GetWidget("probe_tall").IsRiseOnClick()) << "on a screen, the tall box rises too";
    EXPECT_FALSE(ZURIRURI::GetWidget("probe_orphan").GetParent().IsValid()) << "its parent came later";
    EXPECT_FALSE(ZURIRURI::IsExistentWidget("probe_broken")) << "an unknown type makes nothing";

    FireClick("probe_press");
    FireClick("probe_tall");
    EXPECT_EQ(stage.presses, 2) << "two windows bound to one handler both call it";
    // The count tells a null entry from a missing one, and stops the test before at() could throw.
    ASSERT_EQ(stage.GetHandlerMap().count("T_nobody"), 1u);
    EXPECT_EQ(stage.GetHandlerMap().at("T_nobody"), nullptr) << "an unregistered name stays a null entry";

    // The 2D view exists only from OnCreate on, so the view's flags are checked after it.
    stage.OnCreate();
    ASSERT_NE(stage.Get2DView(), nullptr);
    stage.SetShown(false, false);
    EXPECT_FALSE(stage.Get2DView()->IsRender());
    EXPECT_FALSE(stage.Get2DView()->IsUpdate());
    stage.SetShown(true, true);
    EXPECT_TRUE(root.IsVisible(true));
    // The test frees the view and the root window itself. The window manager is a singleton, so a
    // root left behind would still hold the name gui_probe when the next test builds its own.
    delete stage.Get2DView();
    root.Destroy();
}

TEST_F(StageDocuments, AFirstLoadOnlyStageKeepsItsRootAloneOnLaterLoads) {
    TestStage stage(m_strLayout, "", true);
    // False stands for a later load: the root is made, but none of the layout's controls.
    stage.BuildLayout(false, "gui_root");
    ZURIRURI::CWidget root = ZURIRURI::GetWidget("gui_probe");
    ASSERT_TRUE(root.IsValid());
    EXPECT_EQ(root.GetChildCount(), 0u);
    // The bare root goes first, so that the children counted next come from the forced build
    // alone.
    root.Destroy();
    stage.BuildLayout(true, "gui_root");
    EXPECT_GT(ZURIRURI::GetWidget("gui_probe").GetChildCount(), 0u) << "forced, it is built whole";
    ZURIRURI::GetWidget("gui_probe").Destroy();
}

TEST_F(StageDocuments, TheSceneCopiesTheModelsTreeByItsDescriptors) {
    // The model is created with this loader's address, so the loader is declared first and the
    // model is released at the end of the test, before the loader goes out of scope.
    CodeModelLoader loader;
    OrvoModelPtr model(
        OrvoModelManager::GetSingleton().Create(OrvoString("probe.ovm"), OrvoString(), &loader, nullptr));
    model->Load(0xFFFFFFFFu);
    auto* top = new OrvoNode(OrvoString("Top"));
    auto* plain = new OrvoNode(OrvoString("plain"));
    // Moved off the origin so that the zero position expected in the copy proves the transform was
    // dropped, not that there was none.
    plain->Translate(1, 2, 3);
    auto* framed = new OrvoNode(OrvoString("framed"));
    framed->Translate(4, 5, 6);
    *framed << new OrvoNode(OrvoString("inner"));
    auto* skipped = new OrvoNode(OrvoString("skipped"));
    *skipped << new OrvoNode(OrvoString("lost"));
    *top << plain << framed << skipped << new OrvoNode(OrvoString("figure"))
         << new OrvoNode(OrvoString("dressed"));
    model->SetRoot(top);
    // The camera's type is the index of the scene part it fills, and its name picks the model.
    // Node types are read in hexadecimal too: "0x1" keeps the node's transform, 2 and 3 put a
    // character in the node's place, and 7 is unknown. The node "plain" has no descriptor at all.
    const std::string scene = m_Data.Write("probe_scene.xml", R"(<Scene>
  <Camera type="1" name="probe.ovm">
    <Node type="0x1" name="framed"/>
    <Node type="7" name="skipped"/>
    <Node type="2" model="nothing.ovm" name="figure" render="yes" update="true" toon="0.5">
      <AnimationList><Animation key="3" name="clip" next="3"/></AnimationList>
    </Node>
    <Node type="3" name="dressed" render="1" update="TRUE" toon="0" face="4" parts="1 2 3 4 5 6 7 8 9 10 11"/>
  </Camera>
  <Camera type="5" name="probe.ovm"/>
</Scene>)");
    TestStage stage(m_strLayout, scene, false);
    stage.BuildLayout(true, "gui_root");
    for (int k : {0, 2}) EXPECT_EQ(stage.GetScenePart(k).m_pRoot, nullptr) << "camera 5 names no part";
    OrvoNode* part = stage.GetScenePart(1).m_pRoot;
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part->GetName().c_str(), "probe.ovm");
    // Every Node entry of the camera counts, the one of unknown type included.
    EXPECT_EQ(stage.GetScenePart(1).GetDescriptorCount(), 4u);
    OrvoNode* copied = OrvoNode::DynamicCast(part->GetSubHierarchy(OrvoString("plain")));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetPosition(), OrvoVec3(0, 0, 0)) << "a node without a descriptor keeps no transform";
    OrvoNode* withMatrix = OrvoNode::DynamicCast(part->GetSubHierarchy(OrvoString("framed")));
    ASSERT_NE(withMatrix, nullptr);
    EXPECT_EQ(withMatrix->GetPosition(), OrvoVec3(4, 5, 6));
    // A child without a descriptor of its own comes along with its parent.
    EXPECT_NE(withMatrix->GetChild(OrvoString("inner")), nullptr);
    EXPECT_EQ(part->GetSubHierarchy(OrvoString("skipped")), nullptr);
    EXPECT_EQ(part->GetSubHierarchy(OrvoString("lost")), nullptr) << "an unknown type leaves out its subtree";
    auto* figure = dynamic_cast<CGUICharacter*>(part->GetSubHierarchy(OrvoString("figure")));
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->IsRender());
    EXPECT_TRUE(figure->IsUpdate());
    float outline = 0;
    // Render states are 32-bit integers, and the outline width is stored as the bits of a float.
    // Copying the bytes gives the float back, where a cast would convert the integer's value. 0.5
    // is exact in binary, so it can be compared for equality.
    const uint32_t bits = figure->GetRenderState(ORVORENDERSTATE_OUTLINEWIDTH);
    std::memcpy(&outline, &bits, sizeof outline);
    EXPECT_EQ(outline, 0.5f);
    // The clip comes from the key of the animation list's entry.
    EXPECT_EQ(figure->GetCurrentClip(), 3);
    auto* dressed = dynamic_cast<CGUICharacter*>(part->GetSubHierarchy(OrvoString("dressed")));
    ASSERT_NE(dressed, nullptr);
    // The descriptor says "1" and "TRUE", so the comparison minds case and takes no numbers.
    EXPECT_FALSE(dressed->IsRender()) << "only \"true\" and \"yes\" are true";
    EXPECT_FALSE(dressed->IsUpdate());
    EXPECT_EQ(dressed->GetRenderState(ORVORENDERSTATE_TOON), 0u) << "a toon of 0 sets no outline";
    // A list that is too long is refused whole; its first entries are not kept.
    for (int i = 0; i < CGUICharacter::kSlots; ++i)
        EXPECT_EQ(dressed->GetSlots()[i], 0u) << "eleven parts count as none";
    // The copied tree is the test's to free. The stage's part still points at it, so nothing may
    // use the part from here on.
    delete part;
    ZURIRURI::GetWidget("gui_probe").Destroy();
    // The test lets go of its own reference before the manager is emptied, so no probe model stays
    // for later tests.
    model.SetNull();
    OrvoModelManager::GetSingleton().RemoveAll();
}

}  // namespace
