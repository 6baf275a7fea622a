#pragma once

// The base of every out-of-match screen and in-match panel (a stage). A stage has one interface
// through which the GUI state and the match modes build it, show and hide it, hand it input
// and update it; a handler map through which its layout document binds GUI events to its
// members (StageHandlers.h); a builder that makes its windows from its layout document
// (StageLayout.h) and its 3D scene from its scene document; three scene parts, one per GUI
// camera; and a 2D view node for its 2D decorations.
//
// The scene document:
//   <Scene>
//     <Camera type="k" name="N">                        part k (0 to 2; others skipped)
//       <Node type="t" model="" render="" update="" toon="" name="" face="" parts="">
//         <AnimationList><Animation key="" name="" next=""/> ...</AnimationList>
//       </Node> ...
//     </Camera> ...
//   </Scene>
// Part k gets a plain root node named N and a copy of the node tree of the model resource N.
// A model node without a descriptor becomes a plain node (its transform not copied); type 1 a
// plain node with its transform; type 2 a GUI character of the descriptor's model; type 3 a GUI
// character assembled from the twelve item ids of `parts` (only when exactly twelve are given);
// any other type leaves out the node and its subtree. Booleans are true only for "true" and
// "yes"; integers take a "0x" prefix.
//
// Input hooks answer 0 when they consumed the event and 1 to let it go on; the base hooks all
// answer 1. Windows and nodes belong to the GUI and the scene graph: a stage never deletes them.

#include <cstdint>
#include <string>
#include <vector>

#include "Common/OrvoHashIndex.h"
#include "Common/OrvoString.h"
#include "gui/shared/GUIAnimList.h"
#include "gui/shared/GuiInputTarget.h"
#include "gui/shared/StageHandlers.h"

class CGuiStateView;
class OrvoHierarchy;
class OrvoNode;
union ORVO_UEvent;

// What a scene document says of one node of the model.
class CStageNodeDesc {
public:
    static constexpr int kParts = 12;

    bool m_bRender = false;
    bool m_bUpdate = false;
    uint32_t m_nFace = 0;
    OrvoString m_strModel;
    OrvoString m_strName;
    float m_fToon = 0.0f;
    int32_t m_nType = 0;
    uint32_t m_Parts[kParts] = {};
    CGUIAnimList m_Animations;
};

// One part of a stage's 3D scene, shown through the GUI camera of its index.
class CStageScenePart {
public:
    CStageScenePart();

    // A descriptor of a name already present replaces it.
    void SetDescriptor(const CStageNodeDesc& desc);
    const CStageNodeDesc* FindDescriptor(const OrvoString& name) const;
    size_t GetDescriptorCount() const { return m_Descriptors.size(); }

    OrvoString m_strName;
    OrvoNode* m_pRoot = nullptr;

private:
    OrvoHashIndex m_Index;
    std::vector<CStageNodeDesc> m_Descriptors;
};

// The edit box of an event asks for the input method, which is placed under it, or gives it
// back, with the GUI state of the view, which keeps the method's users: what the IMEOn and IMEOff
// handlers of every screen and panel with edit boxes do. Both answer true (handled).
bool Stage_ImeOn(CGuiStateView& view, const ORVOGUI::CEventArgs& args);
bool Stage_ImeOff(CGuiStateView& view);

// The enter arguments the screens share; a screen's other arguments are states of its own. The
// menu switches between screens with four: a screen opened from the room list is built hidden
// while the camera flies from the list (entering); one opened from another screen shows at once
// (direct); the screen left behind hides; with no state of its own a screen takes its default
// (an overlay opens, a main screen closes towards the list). A screen the camera flies to is
// shown once the camera has arrived, and leaving while it flies back.
enum EStageEnter : int {
    STAGEENTER_DEFAULT = -1,
    STAGEENTER_ENTERING = 0,
    STAGEENTER_LEAVING = 1,
    STAGEENTER_SHOWN = 2,
    STAGEENTER_DIRECT = 3,
    STAGEENTER_HIDDEN = 4,
};

// The scene document of the item and progress screens that show the player's figure in the
// shop, as the data spells its path.
constexpr char kShopSceneFile[] = "Resource/gui/3d/scn_shop.xml";

class CStageBase : public CGuiInputTarget {
public:
    static constexpr int kSceneParts = 3;

    CStageBase() = default;
    virtual ~CStageBase();
    CStageBase(const CStageBase&) = delete;
    CStageBase& operator=(const CStageBase&) = delete;

    // 1 for a stage built only on the first load (the log-on screen).
    virtual int IsFirstLoadOnly() { return 0; }
    // Read the account data again.
    virtual void Reset() {}
    virtual int OnJoystickKeyDown(ORVO_UEvent*) { return 1; }
    virtual int OnJoystickKeyUp(ORVO_UEvent*) { return 1; }
    // A GUI camera's animation has ended.
    virtual void OnCameraAnimaionOver(int /*camera*/) {}
    virtual void OnEnter(int argument) { m_nEnterArg = argument; }
    // Makes the 2D view node; a replacement calls the base.
    virtual void OnCreate();
    virtual void Update() {}
    virtual void OnShut() {}
    virtual void OnGameStart() {}
    virtual void ResumeCB() {}
    virtual void Release() {}
    // Scene parts rendered by `shown` and updated by `active`; the root window shown by
    // `shown`; the 2D view likewise.
    virtual void SetShown(bool shown, bool active);
    virtual void BuildPlayerModel() {}
    // The root window's name ("gui_" and the layout name); null for none.
    virtual const char* GetName() { return nullptr; }
    // The layout document's path; null for none.
    virtual const char* GetLayoutFile() { return nullptr; }
    // The scene document's path; null for no 3D scene.
    virtual const char* GetSceneFile() { return nullptr; }
    // Builds the windows under the parent window and the scene parts.
    virtual void BuildLayout(bool force, const char* parent);
    virtual const char* GetBackButtonName() { return nullptr; }

    // The GUI state that makes a screen hands it its view as it makes it (the screen table), and
    // outlives it; an in-match panel has none and never asks for it.
    void SetView(CGuiStateView& view) { m_pView = &view; }
    CGuiStateView& View() const { return *m_pView; }
    OrvoNode* Get2DView() const { return m_p2DView; }
    const CStageScenePart& GetScenePart(int k) const { return m_Parts[k]; }
    CStageHandlerMap& GetHandlerMap() { return m_HandlerMap; }
    // The handlers a screen binds to its edit boxes' IMEOn and IMEOff events.
    bool OnImeOn(const ORVOGUI::CEventArgs& args) { return Stage_ImeOn(View(), args); }
    bool OnImeOff(const ORVOGUI::CEventArgs&) { return Stage_ImeOff(View()); }
    // The handlers of the windows that show a text tip (TipsEnter, TipsMove, TipsLeave: see
    // Tips_Enter in TipsPanel.h).
    bool OnTipsEnter(const ORVOGUI::CEventArgs& args);
    bool OnTipsMove(const ORVOGUI::CEventArgs& args);
    bool OnTipsLeave(const ORVOGUI::CEventArgs& args);
    int GetEnterArgument() const { return m_nEnterArg; }

protected:
    // The language folder, "/gui/gui_layout_", the layout name and ".xml", in the path buffer.
    const char* MakeLayoutPath(const char* layout);
    void BuildScene(const char* path);
    void CopyModelNode(int part, const OrvoHierarchy& node, OrvoHierarchy& parent);
    OrvoNode* MakeNode(const CStageNodeDesc* desc, const OrvoHierarchy& model);

    CStageScenePart m_Parts[kSceneParts];
    OrvoNode* m_p2DView = nullptr;
    CGuiStateView* m_pView = nullptr;
    CStageHandlerMap m_HandlerMap;
    CStageHandlers m_Handlers;
    int m_nEnterArg = 0;
    std::string m_strPath;
};

// The window of that name set visible or hidden, at any time; an unknown name changes nothing.
void ShowWidgetByName(const OrvoString& name, bool visible);
// Every direct child of the window, only while the view's GUI state is loaded; the window itself
// keeps its visibility.
void ShowWidgetChildren(const CGuiStateView& view, const OrvoString& name, bool visible);
