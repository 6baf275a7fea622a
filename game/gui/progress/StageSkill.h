#pragma once

// The skill screen (stage 12, root "gui_skill"): the special moves of the selected character.
// Tab 0 holds the special actions (bag 14; equip slots 14, 15 and 16, the Z, X and C keys), tab 1
// the ultra action (bag 13; slot 13, the V key). Owned moves lie at bag positions from 100 in
// rows of four; the grid shows three rows of them with a scroll bar. A move is equipped,
// removed or moved by click, right click or drag and drop; the server's answers (deferred item
// events 8 to 11, 14 and 15) refresh the screen and let the next equip request go. The screen
// shows the selected move's name, description and fury and plays its demonstration movie.
//
// The enter argument is the screen's state, shared with the other shop screens: 0 entering with
// the camera move from the room list, 1 shown after it, 2 leaving, 3 shown directly, 4 hidden for
// a sibling screen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/progress/ProgressStage.h"

class CAccountChar;
class CGUICharacter;
class Orvo2DRect;
class OrvoMovieNode;
struct CItemScreenEvent;

// The GUI character of the selected character in a shop scene, in place of the previous one
// (which hands its clip over and is deleted): under the parent of the scene's node
// "player_shop_node", with that node's matrix; the rest clips and "waiting" only for a first
// model.
std::unique_ptr<CGUICharacter> Progress_BuildShopModel(CStageBase& stage,
                                                       std::unique_ptr<CGUICharacter> previous);
// The camera's move (camera 0) of a shop screen is over: after the move from the room list
// (entering) the room list is made inactive and the screen shown; after the move back (leaving)
// the screen is made inactive. Other cameras and states change nothing.
void Progress_CameraMoveOver(CStageBase& stage, int camera, int32_t stageId);
// The entering steps of a shop screen that leave it hidden: entering (0) builds the model,
// leaving (2) sends the camera back to the room list's shop view, hidden (4) only hides; each
// hides the screen's windows. False (nothing done) for any other argument.
bool Progress_EnterHidden(CStageBase& stage, int argument);

class CStageSkill : public CProgressStage {
public:
    static constexpr int kGridCells = 12;
    static constexpr int kSpecialBag = 14;
    static constexpr int kUltraBag = 13;
    enum EMovie { MOVIE_NOT_YET, MOVIE_DONE, MOVIE_FAILED };

    CStageSkill();
    ~CStageSkill() override;

    int OnMouseDragStart(ORVO_UEvent* event) override;
    int OnMouseDragMove(ORVO_UEvent* event) override;
    int OnMouseDragEnd(ORVO_UEvent* event) override;
    void OnCameraAnimaionOver(int camera) override;
    void OnEnter(int argument) override;
    void OnCreate() override;
    void Update() override;
    void Release() override;
    void SetShown(bool shown, bool active) override;
    void BuildPlayerModel() override;
    const char* GetBackButtonName() override { return "skill_done"; }
    void OnItemEvent(const CItemScreenEvent& event);

    void SelectTab(int tab);
    void RefreshIcons();
    void ReleaseIcons();
    void RefreshChecks();
    void RefreshSkillInfo();
    void RefreshScrollbar();
    void EquipSelected();
    void RemoveSelected();
    EMovie PlayDemoMovie();

    int32_t GetTab() const { return m_nTab; }
    int32_t GetSelection() const { return m_Selection[m_nTab]; }
    void SetSelection(int32_t position) { m_Selection[m_nTab] = position; }
    uint32_t GetFirstRow() const { return m_FirstRow[m_nTab]; }
    bool IsGateOpen() const { return m_bGate; }
    uint32_t GetDraggedObject() const { return m_nDragged; }
    bool IsMovieWanted() const { return m_bMovieWanted; }
    bool IsPlaceholderShown() const { return m_bPlaceholder; }
    size_t GetIconCount() const { return m_Icons.size(); }
    CGUICharacter* GetModel() const { return m_pModel.get(); }
    OrvoMovieNode* GetMovie() const { return m_pMovie.get(); }
    Orvo2DRect* GetFrame() const { return m_pFrame.get(); }
    Orvo2DRect* GetDragIcon() const { return m_pDragIcon.get(); }
    const std::string& GetHoveredIcon() const { return m_strHovered; }

private:
    bool OnClickDone(const ORVOGUI::CEventArgs& args);
    bool OnClickTab(const ORVOGUI::CEventArgs& args);
    bool OnClickIcon(const ORVOGUI::CEventArgs& args);
    bool OnEnterIcon(const ORVOGUI::CEventArgs& args);
    bool OnLeaveIcon(const ORVOGUI::CEventArgs& args);
    bool OnMoveIcon(const ORVOGUI::CEventArgs& args);
    bool OnClickRemove(const ORVOGUI::CEventArgs& args);
    bool OnClickEquip(const ORVOGUI::CEventArgs& args);
    bool OnScroll(const ORVOGUI::CEventArgs& args);

    void OnGameEquipOK();
    void OnGameEquipError();
    void OnGameUnloadOK(int16_t oldPosition);
    void OnGameUnloadError();
    void OnGameMoveItemOK(int16_t position);
    void OnGameMoveItemError();

    // The bag kind of the current tab, and the object at one of its positions (0 for none).
    int BagKind() const { return m_nTab == 0 ? kSpecialBag : kUltraBag; }
    uint32_t ObjectAt(int bag, int32_t position) const;
    void SetLabel(const std::string& label, uint32_t object);
    void DestroyMovie();
    void EndDrag();
    void SendEquip(uint16_t slot, uint32_t object);
    void SendUnload(uint16_t from, uint16_t to);
    void SendMove(uint32_t object, uint16_t to);
    // The shown states switch of Update and SetShown.
    void ApplyState(bool refresh);

    std::vector<uint16_t> m_Icons;
    std::unique_ptr<Orvo2DRect> m_pDragIcon;
    std::unique_ptr<Orvo2DRect> m_pFrame;
    std::unique_ptr<CGUICharacter> m_pModel;
    std::unique_ptr<OrvoMovieNode> m_pMovie;
    int32_t m_nTab = 0;
    std::string m_strHovered;
    uint32_t m_FirstRow[2] = {0, 0};
    int32_t m_Selection[2] = {-1, -1};
    bool m_bGate = true;
    uint32_t m_nDragged = 0;
    bool m_bMovieWanted = false;
    bool m_bPlaceholder = true;
};
