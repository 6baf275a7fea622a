#pragma once

// What the item-grid screens (the action coach, the item store, the backpack, the lottery,
// the emblem screen) share: the player's character in the shop scene (built over the previous one at the node
// "player_shop_node" of the scene's first part), the item icons the shown page loaded, the big
// blue scroll bar with its position handler subscribed once per window, the balances asked for
// after every answer of the server, and the camera's moves between the room list's shop view
// and the screen. The screens that show an item keep its preview here too. Release drops the
// preview, the icons and the character, the destructor the icons; each screen releases only
// what it owns besides.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageBase.h"

class CGUICharacter;
class CItemPreview;
class CMenuView;

class CStageItemGrid : public CStageBase {
public:
    // Out of line, where the preview's type is complete.
    CStageItemGrid();
    ~CStageItemGrid() override;

    void Release() override;
    void BuildPlayerModel() override;
    const char* GetSceneFile() override { return kShopSceneFile; }

    // Unloads the icon scheme of every item the page loaded.
    void ReleaseIcons();

    std::unique_ptr<CGUICharacter> m_pCharacter;
    // The preview of the selected item (the backpack, the item store, the lottery; null in the
    // action coach).
    std::unique_ptr<CItemPreview> m_pPreview;
    // The items whose icons are loaded, once per shown icon.
    std::vector<int32_t> m_LoadedIcons;

protected:
    // The blue scroll bar set up (document 1, page 3, step 1) and, once per window, the handler
    // subscribed to its position: the same handler subscribed again would only repeat the snap.
    // A missing bar is left alone; a null handler subscribes nothing.
    void SetUpScrollbar(const std::string& bar, CStageEventHandler* handler);
    // Asks the server for the selected character's balances (nothing without a client or one).
    void RequestBalance();

    // The main menu's screen (null without a GUI state or one).
    CMenuView* MenuStage() const;
    // Shows or hides every window under the screen's root (the window named as the screen).
    void ShowScreen(bool shown);
    // The screen made inactive and the camera sent back to the room list's shop view.
    void CloseToShopList(int32_t stage);
    // The camera's move is over (flag 0): after the opening's first part (argument 0) the room
    // list is made inactive and the screen shown (STAGEENTER_SHOWN); false for any other move.
    bool ArriveFromList(int flag);
    // The same after the move of leaving (STAGEENTER_LEAVING): the screen is made inactive.
    bool LeftForList(int flag, int32_t stage);

    // The camera's move to the show view and the preview (made when there is none) placed at
    // `node` of the scene's part `part`.
    void ShowPreviewStand(int part, const char* node);
    // The escape key released while the screen is open (STAGEENTER_SHOWN).
    bool IsEscapeWhileOpen(const ORVO_UEvent* event) const;
    // The GUI state's options opened (nothing without a GUI state).
    void OpenOptions();

    // The opening steps of every way of entering below: 0 the character built and the screen
    // hidden, then `built`; 2 and 3 the screen shown, then `open`, with the menu's back button.
    // False (nothing done) for any other argument.
    bool EnterOpening(int argument, const std::function<void()>& built, const std::function<void()>& open);
    // Enters as the screens with an item preview do (the backpack, the item store): 0 the
    // character built and the screen hidden, the preview not drawn; 2 and 3 the screen shown and
    // the preview drawn, then `open`, with the menu's back button; 4 the screen hidden and made
    // inactive; any other the screen hidden and the camera sent back to the room list's shop view.
    // Both ways out clear the preview (when there is one).
    void EnterWithPreview(int argument, int32_t stage, const std::function<void()>& open);
    // Enters as the screens that leave by their own camera move do (the action coach, the
    // lottery): 0 the character built and the screen hidden, then `built`; 2 and 3 the screen
    // shown, then `open`, with the menu's back button; 1 the camera sent back to the room list's
    // shop view, then as 4: `close`, then the screen hidden; any other enters 1 and hides the
    // back button.
    void EnterWithCamera(int argument, const std::function<void()>& built, const std::function<void()>& open,
                         const std::function<void()>& close);
    // The back button of such a screen: hidden, the room list entered with its argument, the
    // camera sent back and the preview cleared.
    void BackToList(int32_t stage, int32_t listArgument);

    // The screen's own position handler of the scroll bar, not registered by name.
    std::unique_ptr<CStageEventHandler> m_pScrollFunctor;

private:
    std::uintptr_t m_hSubscribedScrollbar = 0;
};
