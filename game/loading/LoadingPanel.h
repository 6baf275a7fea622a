#pragma once

// The normal loading screen's panel "gui_load_nm" (layout "/loading/common/gui_layout_load_nm.xml"
// of the language folder): in state 0 the list of the match's six seats, each with the player's
// name and "Loading. . ." (text 3800) until the peer reports it has loaded ("Waiting. . .", text
// 3801); in state 1 no list. "gui_loading_loading" shows while the match builds,
// "gui_loading_waiting" once it waits for the server's start.

#include <string>
#include <vector>

#include "gui/shared/StageBase.h"

class CLoadingNormalPanel : public CStageBase {
public:
    static constexpr int kRows = 6;

    void OnEnter(int state) override;
    const char* GetName() override { return "gui_load_nm"; }
    const char* GetLayoutFile() override;
};
