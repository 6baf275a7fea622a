#include "loading/MatchSetup.h"

#include "state/GameContext.h"

namespace {

constexpr int kModes = 4;

// The game's setups by mode type; index 0 is the scratch setup.
struct CMatchSetups {
    CMatchModeSetup m_Setups[kModes + 1];
};

}  // namespace

CMatchModeSetup& MatchSetup(int32_t modeType) {
    CMatchSetups& setups = OrvoGameContext().Part<CMatchSetups>();
    return setups.m_Setups[modeType >= 1 && modeType <= kModes ? modeType : 0];
}
