#pragma once

// The screen table: the class that makes each of the thirty out-of-match screens, and the order
// in which the GUI state makes them. It alone knows every screen's class; the screens' rows
// (kind, overlay bit, whereabouts, layout) are gui/shared/StageInfo.h's.

#include <cstdint>

#include "gui/shared/StageInfo.h"

class CGuiStateView;
class CStageBase;

// The order in which the GUI state makes the screens.
extern const EStageId kStageCreationOrder[STAGE_COUNT];
// A new screen of the id, handed the view of the GUI state that makes it (null outside 0 to 29).
CStageBase* NewStage(int32_t id, CGuiStateView& view);
