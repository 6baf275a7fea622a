/*
 * Builds a stage's windows and 3D scene parts, and shows or hides them together. BuildLayout
 * drives it: the layout document goes to Layout_Build with the handler map, the scene roots of the
 * previous build are forgotten, and BuildScene reads the scene document. For each camera,
 * BuildScene first files the node descriptors by name in the scene part, then CopyModelNode walks
 * the model's tree and has MakeNode create the node each descriptor asks for. SetShown works on
 * the resulting roots and on the 2D view made by OnCreate, and passes over those that are still
 * null.
 */
#include "gui/shared/StageBase.h"

#include <cstring>

#include "Common/OrvoStringUtil.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoNode.h"
#include "api/ZuriRURIMain.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/StageLayout.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/parsexml.h"
#include "system/GameApp.h"

namespace {

constexpr int kDescriptorBuckets = 1024;
constexpr int kDescriptorGrowth = 16;

// An absent attribute reads as an empty text, so the converters below never receive a null
// pointer.
std::string Attribute(ORVO_CXmlElem& element, const char* name) {
    const char* value = element[name];
    return value != nullptr ? value : "";
}

int IntOf(const std::string& text) {
    return OrvoStringConverter::ToInt(OrvoString(text.c_str()));
}

bool BoolOf(const std::string& text) {
    return OrvoStringConverter::ToBool(OrvoString(text.c_str()));
}

// Render states take an integer, so the float travels as its bit pattern: 1.0 goes in as
// 0x3F800000, not as 1.
uint32_t FloatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The animation list of a node descriptor: the first AnimationList child's Animation elements.
void ReadAnimations(const ORVO_CXmlElemList& nodes, unsigned index, CGUIAnimList& list) {
    ORVO_CXmlElemList lists, animations;
    // Only the first AnimationList of a node counts. Without one the list stays as the caller
    // passed it, which for ReadDescriptor is empty.
    if (!nodes.GetChildElemList(index, "AnimationList", lists) || lists.GetElemNum() == 0) return;
    if (!lists.GetChildElemList(0u, "Animation", animations)) return;
    for (unsigned i = 0; i < animations.GetElemNum(); ++i) {
        ORVO_CXmlElem animation;
        if (!animations.GetElem(i, animation)) continue;
        const int key = IntOf(Attribute(animation, "key"));
        const std::string name = Attribute(animation, "name");
        const int next = IntOf(Attribute(animation, "next"));
        list.Append(CGUIAnimEntry(key, OrvoString(name.c_str()), next));
    }
}

CStageNodeDesc ReadDescriptor(const ORVO_CXmlElemList& nodes, unsigned index) {
    CStageNodeDesc desc;
    ORVO_CXmlElem node;
    // A node that cannot be read keeps the defaults; its type 0 makes MakeNode return null.
    if (!nodes.GetElem(index, node)) return desc;
    desc.m_nType = IntOf(Attribute(node, "type"));
    desc.m_strModel = Attribute(node, "model").c_str();
    desc.m_bRender = BoolOf(Attribute(node, "render"));
    desc.m_bUpdate = BoolOf(Attribute(node, "update"));
    desc.m_fToon = OrvoStringConverter::ToFloat(OrvoString(Attribute(node, "toon").c_str()));
    desc.m_strName = Attribute(node, "name").c_str();
    desc.m_nFace = OrvoStringConverter::ToUInt(OrvoString(Attribute(node, "face").c_str()));
    const OrvoStringVector parts =
        OrvoStringUtil::Split(OrvoString(Attribute(node, "parts").c_str()), OrvoString("\t\n "), 0);
    // All or nothing: with 11 or 13 entries the twelve ids all stay 0, rather than being filled in
    // part.
    if (parts.size() == size_t(CStageNodeDesc::kParts))
        for (int i = 0; i < CStageNodeDesc::kParts; ++i)
            desc.m_Parts[i] = OrvoStringConverter::ToUInt(parts[size_t(i)]);
    ReadAnimations(nodes, index, desc.m_Animations);
    return desc;
}

// The render and update flags, the toon outline and the transform of a character node.
void SetUpCharacter(CGUICharacter& character, const CStageNodeDesc& desc, const OrvoNode* model) {
    character.Rename(desc.m_strName);
    if (model != nullptr) character.SetMatrix(const_cast<OrvoNode*>(model)->GetMatrix());
    character.EnableRender(desc.m_bRender);
    character.EnableUpdate(desc.m_bUpdate);
    // A positive toon value is the outline's width; zero or less sets the toon state to 0 instead.
    if (desc.m_fToon > 0.0f)
        character.SetRenderState(ORVORENDERSTATE_OUTLINEWIDTH, FloatBits(desc.m_fToon));
    else
        character.SetRenderState(ORVORENDERSTATE_TOON, 0);
}

}  // namespace

// ---- Scene parts ----

CStageScenePart::CStageScenePart() : m_Index(kDescriptorBuckets, kDescriptorGrowth) {
    m_Index.SetGranularity(kDescriptorGrowth);
}

void CStageScenePart::SetDescriptor(const CStageNodeDesc& desc) {
    const int key = m_Index.GenerateKey(desc.m_strName.c_str());
    // Different names can share a key, so each entry in the chain is compared by its name; -1 ends
    // the chain.
    for (int i = m_Index.First(key); i != -1; i = m_Index.Next(i)) {
        if (m_Descriptors[size_t(i)].m_strName == desc.m_strName) {
            // Replacing in place keeps the position, so the index entry that points to it stays
            // right.
            m_Descriptors[size_t(i)] = desc;
            return;
        }
    }
    // Grows by 16 at a time: the 17th descriptor raises a capacity of 16 to 32. This moves the
    // descriptors, so a pointer from FindDescriptor must not be kept across a later SetDescriptor.
    // The index stores positions and is not affected.
    if (m_Descriptors.size() == m_Descriptors.capacity())
        m_Descriptors.reserve(m_Descriptors.size() + kDescriptorGrowth);
    m_Descriptors.push_back(desc);
    // Comes after the push, when the new descriptor's position is the size less one.
    m_Index.Add(key, int(m_Descriptors.size()) - 1);
}

const CStageNodeDesc* CStageScenePart::FindDescriptor(const OrvoString& name) const {
    const int key = m_Index.GenerateKey(name.c_str());
    for (int i = m_Index.First(key); i != -1; i = m_Index.Next(i))
        if (m_Descriptors[size_t(i)].m_strName == name) return &m_Descriptors[size_t(i)];
    return nullptr;
}

// ---- The stage ----

bool Stage_ImeOn(CGuiStateView& view, const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget box = gui::EventWindow(args);
    view.PlaceImeWindow(true, &box);
    return true;
}

bool Stage_ImeOff(CGuiStateView& view) {
    view.PlaceImeWindow(false, nullptr);
    return true;
}

bool CStageBase::OnTipsEnter(const ORVOGUI::CEventArgs& args) {
    Tips_Enter(args);
    return true;
}

bool CStageBase::OnTipsMove(const ORVOGUI::CEventArgs& args) {
    Tips_Move(args);
    return true;
}

bool CStageBase::OnTipsLeave(const ORVOGUI::CEventArgs&) {
    Tips_Leave();
    return true;
}

CStageBase::~CStageBase() {
    // The functors are the stage's own; windows and nodes are the GUI's and the scene's.
    m_HandlerMap.clear();
}

void CStageBase::OnCreate() {
    m_p2DView = new OrvoNode(OrvoString("2d view"));
}

// The two flags are independent: shown but not active leaves the nodes drawn without being
// updated. The root window has no update flag and follows `shown` alone.
void CStageBase::SetShown(bool shown, bool active) {
    for (CStageScenePart& part : m_Parts) {
        // A part has no root before the first build, when the scene document has no camera for it,
        // or after a build that skipped the scene.
        if (part.m_pRoot == nullptr) continue;
        part.m_pRoot->EnableRender(shown);
        part.m_pRoot->EnableUpdate(active);
    }
    if (const char* name = GetName()) ShowWidgetByName(OrvoString(name), shown);
    if (m_p2DView != nullptr) {
        m_p2DView->EnableRender(shown);
        m_p2DView->EnableUpdate(active);
    }
}

// The result points into m_strPath and holds only until the next call on this stage; a caller that
// needs it longer must copy it, as BuildLayout does. A layout named "room" without the application
// object gives "./Resource/1033/gui/gui_layout_room.xml".
const char* CStageBase::MakeLayoutPath(const char* layout) {
    const char* folder = GameApp() != nullptr ? GameApp()->GetLanguageFolder() : "./Resource/1033";
    m_strPath = std::string(folder) + "/gui/gui_layout_" + layout + ".xml";
    return m_strPath.c_str();
}

void CStageBase::BuildLayout(bool force, const char* parent) {
    CLayoutRules rules;
    // `force` overrides the first-load restriction. Otherwise such a stage passes rootOnly to the
    // layout builder and returns below before its scene is built.
    rules.rootOnly = IsFirstLoadOnly() == 1 && !force;
    const char* path = GetLayoutFile();
    if (path != nullptr) {
        const std::string file = path;  // the path buffer is the stage's scratch
        Layout_Build(file.c_str(), parent != nullptr ? gui::Widget(parent) : ZURIRURI::CWidget(),
                     m_HandlerMap, rules);
    }
    // Nodes of an earlier build belong to the scene they were attached to.
    for (CStageScenePart& part : m_Parts) part.m_pRoot = nullptr;
    if (rules.rootOnly) return;
    if (const char* scene = GetSceneFile()) BuildScene(scene);
}

void CStageBase::BuildScene(const char* path) {
    ORVO_CXmlElemList document, cameras;
    if (!document.ParseFile(path) || !document.GetChildElemList("Scene", "Camera", cameras)) return;
    for (unsigned c = 0; c < cameras.GetElemNum(); ++c) {
        ORVO_CXmlElem camera;
        if (!cameras.GetElem(c, camera)) continue;
        const int k = IntOf(Attribute(camera, "type"));
        // The type is used as an index into m_Parts, so anything outside 0 to 2 is skipped before
        // that.
        if (k < 0 || k >= kSceneParts) continue;
        CStageScenePart& part = m_Parts[k];
        part.m_strName = Attribute(camera, "name").c_str();
        part.m_pRoot = new OrvoNode(part.m_strName);
        ORVO_CXmlElemList nodes;
        // The descriptors must be filed before the model is copied, because CopyModelNode looks
        // them up by name. Those of an earlier build are still present; nodes with the same name
        // overwrite them.
        if (cameras.GetChildElemList(c, "Node", nodes))
            for (unsigned n = 0; n < nodes.GetElemNum(); ++n) part.SetDescriptor(ReadDescriptor(nodes, n));
        OrvoModelManager* models = OrvoModelManager::GetSingletonPtr();
        OrvoModelPtr model(models != nullptr ? models->Get(part.m_strName, OrvoString()) : OrvoResourcePtr());
        // Without the model the part keeps its bare root node, so SetShown still has something to
        // work on.
        if (model.IsNull()) continue;
        if (!model->IsLoaded()) model->Load(0xFFFFFFFFu);
        // The model's own root is copied too and becomes a child of the part's root, so it can
        // have a descriptor like any other node.
        if (model->IsLoaded() && model->GetRoot() != nullptr)
            CopyModelNode(k, *model->GetRoot(), *part.m_pRoot);
    }
}

// Chooses the node by descriptor type. The result is null for a type other than 1, 2 or 3, and
// also when BuildFromItems yields no character, so the caller must check it.
OrvoNode* CStageBase::MakeNode(const CStageNodeDesc* desc, const OrvoHierarchy& model) {
    const OrvoNode* modelNode = OrvoNode::DynamicCast(&model);
    if (desc == nullptr) return new OrvoNode(model.GetName());
    if (desc->m_nType == 1) {
        auto* node = new OrvoNode(model.GetName());
        if (modelNode != nullptr) node->SetMatrix(const_cast<OrvoNode*>(modelNode)->GetMatrix());
        return node;
    }
    CGUICharacter* character = nullptr;
    if (desc->m_nType == 2) character = new CGUICharacter(desc->m_strModel, &desc->m_Animations);
    if (desc->m_nType == 3)
        character = CGUICharacter::BuildFromItems(nullptr, desc->m_Parts, &desc->m_Animations);
    if (character == nullptr) return nullptr;
    SetUpCharacter(*character, *desc, modelNode);
    // The face applies only to a character assembled from items; for type 2 the descriptor's face
    // is ignored.
    if (desc->m_nType == 3) character->SetExpressionFrame(desc->m_nFace);
    return character;
}

void CStageBase::CopyModelNode(int part, const OrvoHierarchy& node, OrvoHierarchy& parent) {
    OrvoNode* made = MakeNode(m_Parts[part].FindDescriptor(node.GetName()), node);
    if (made == nullptr) return;  // an unknown type leaves out the node and its subtree
    parent.AddChild(made);
    // Recurses through the first child and then its siblings, hanging each copy under the node
    // just made, so the copy keeps the model's parent and child relations.
    for (const OrvoHierarchy* child = node.GetChild(0u); child != nullptr; child = child->GetSibling())
        CopyModelNode(part, *child, *made);
}

// ---- Widget helpers ----

void ShowWidgetByName(const OrvoString& name, bool visible) {
    ZURIRURI::CWidget window = gui::Widget(name.c_str());
    window.SetVisible(visible);
}

void ShowWidgetChildren(const CGuiStateView& view, const OrvoString& name, bool visible) {
    // Tested before the window is looked up, so a call on an unloaded view has no effect and is
    // not made up for later.
    if (!view.IsLoaded()) return;
    ZURIRURI::CWidget window = gui::Widget(name.c_str());
    const unsigned count = window.GetChildCount();
    for (unsigned i = 0; i < count; ++i) window.GetChildByIndex(i).SetVisible(visible);
}
