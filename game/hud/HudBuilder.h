#pragma once

// The in-match GUI's builder (MatchGui.h): at a mode's GUI step it hangs the HUD set of that
// mode under the mode's two 2D views and, while the GUI system is up, builds the mode's panels
// under "gui_root" into its panel slots; at the mode's release it lets them go.
//
// HUD set by mode (1 game, 2 practice, 3 mission, 4 quest; the quest mode builds the game's):
//   1-2  the two score displays (second view; the mode's team markers, following its scores)
//   3    the HUD layer (second view)
//   4    practice, mission: both score displays neither drawn nor updated
//   5-6  game, quest: the "score" picture (layer) and the clock (first view)
//   7-10 the fury bar, the side pictures, the kick gauge, the view type indicator (the mode's
//        guide markers 1, 2, 0, 3); left out while a replay plays, except in the mission mode
//   11   the ball pointer; 12 the shooting hint (second view)
// The panels' image sets come from the mode's scheme ("/gamegui/GUI_<Game, Coop, Practise,
// Quest>_scheme.xml"; the mission mode loads its own), loaded before the panels are built.
// Panels: 0 the special-action bar (no replay; shown unless in the mission mode), 1 the item bar (no replay,
// not the mission mode; shown unless the game-mode variant is 3), 2 the broadcast panel (game mode), 3 the
// replay camera bar (game mode, replay playing), 4 the co-op guide (game mode, co-op, no replay), 3 the
// practice panel and 4 its tutorial book (hidden until the practice panel opens it) (practice mode), 5 the
// quest objectives (quest mode), 16 the option menu (inactive until Escape), 17 the message box
// (every mode). Every mode built reaches the chat through CMatchChatHooks until its release, the
// chat layer stands in its "gui_root" placed for a match, and its keys reach its panels and the
// global layers through a CMatchKeyRouter; the layers' frame runs with the mode's.

#include <cstdint>
#include <memory>
#include <string>

#include "hud/MatchChatHooks.h"
#include "match/MatchGui.h"

class CHudClock;
class CHudFuryBar;
class CHudGauge;
class CHudLayer;
class CHudQiEffect;
class CHudViewType;
class OrvoNode;

// What the builder made for the current mode (null: not made).
struct CHudSet {
    CHudQiEffect* m_pScores[2] = {};
    CHudLayer* m_pLayer = nullptr;
    CHudClock* m_pClock = nullptr;
    CHudFuryBar* m_pFury = nullptr;
    CHudLayer* m_pSides = nullptr;
    CHudGauge* m_pGauge = nullptr;
    CHudViewType* m_pViewType = nullptr;
    OrvoNode* m_pBallPointer = nullptr;
    OrvoNode* m_pShootHint = nullptr;
};

class CHudBuilder final : public CMatchGuiBuilder {
public:
    void Build(CMatchMode& mode) override;
    void Release(CMatchMode& mode) override;
    // Statistics to the broadcast panel's achievement checks; event codes to the co-op guide
    // while its event switch is on.
    void OnScoreCounter(CMatchMode& mode, int32_t counter, int32_t count, int32_t character) override;
    void OnMatchEvent(CMatchMode& mode, int32_t code, int32_t amount) override;
    // The bars stop taking commands and the special-action window closes.
    void OnMatchEnd(CMatchMode& mode) override;
    // The quest mode's result panel: shown once the server's quest record is in, then filled
    // frame by frame while it is on.
    void OnResultStep(CMatchMode& mode) override;
    // The GUI is drawn over the mode's overlay view and the tips stand in the match's GUI root
    // until the release; the tips count their delay frame by frame.
    void OnSceneLinked(CMatchMode& mode) override;
    void OnFrame(CMatchMode& mode) override;
    const CHudSet& GetHud() const { return m_Hud; }
    // The view the GUI is drawn over (null: none of a match's).
    const OrvoNode* GetGuiView() const { return m_pGuiView; }
    // The scheme a mode's panels take their image sets from, below the language folder.
    static const char* SchemeFile(int32_t modeType, bool coop);

    // The HUD set of a mode type for the local player's side under two views (a replay playing
    // or not), and the mode's panels.
    static CHudSet BuildHud(int32_t modeType, int32_t side, OrvoNode* first, OrvoNode* second, bool replay);
    static void BuildPanels(CMatchMode& mode, bool replay);

private:
    // The chat layer in the match's "gui_root", placed for a match (enabled unless a replay of
    // the normal game plays), its lines cleared, its input empty; and out again at the release,
    // its line put away, placed, shown and holding what the screens' line held.
    void OpenChat(bool enabled);
    void CloseChat();
    // The practice panel counts the practice's goals.
    void ShowPracticeGoals(CMatchMode& mode);

    CHudSet m_Hud;
    OrvoNode* m_pGuiView = nullptr;
    // The chat and the keys as the built mode uses them, until its release.
    std::unique_ptr<CMatchChatHooks> m_pChatHooks;
    std::unique_ptr<CMatchKeyRouter> m_pKeys;
    bool m_bChatAttached = false;
    int32_t m_nScreensPlacement = 4;
    bool m_bScreensChat = false;
    // The normal and the yelling input as the screens left them.
    static constexpr int kChatInputs = 2;
    std::u16string m_ScreensInputs[kChatInputs];
};

// The program's builder, installed for the modes (with the tutorial book the GUI state opens
// from the menu); and removed again. What is installed holds nothing itself: it hands each call
// to the current game context's builder (Hud_Builder), which holds the built match's HUD and
// goes with that context.
void Hud_Install();
void Hud_Uninstall();
CHudBuilder& Hud_Builder();
