#include "loading/MatchSetup.h"

namespace {

constexpr int kModes = 4;

CMatchModeSetup g_Setups[kModes + 1];

}  // namespace

CMatchModeSetup& MatchSetup(int32_t modeType) {
    return g_Setups[modeType >= 1 && modeType <= kModes ? modeType : 0];
}
