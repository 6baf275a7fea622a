// The watch over the peers' frames: a peer whose frames stop coming is named in a notice.

#include "match/MatchPeerWatch.h"

#include <algorithm>
#include <string>

#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "lockstep/FrameSync.h"
#include "match/MatchMode.h"
#include "state/GameContext.h"

namespace {

// The frames each peer's frames have been missing for, in a row.
struct CPeerDelays {
    int32_t m_Frames[CFrameSync::kPlayers] = {};
};

int32_t* PeerDelays() {
    return OrvoGameContext().Part<CPeerDelays>().m_Frames;
}

// The notices' font: the settings' user-interface font.
const char* UiFont() {
    return SETTINGS != nullptr ? SETTINGS->GetFontName(3) : "";
}

// A text of the string table with its first "%s" replaced by a name; the text is data and is
// never used as a format.
std::u16string WithName(const std::u16string& text, const OrvoWString& name) {
    const size_t at = text.find(u"%s");
    if (at == std::u16string::npos) return text;
    return text.substr(0, at) + std::u16string(name.c_str()) + text.substr(at + 2);
}

}  // namespace

int32_t CMatchPeerWatch::PeerDelayCounter(int32_t peer) {
    return peer >= 0 && peer < int32_t(CFrameSync::kPlayers) ? PeerDelays()[peer] : 0;
}

void CMatchPeerWatch::CheckPeerDelay() {
    CFrameSync* sync = GAMECLIENT != nullptr ? GAMECLIENT->FrameSync() : nullptr;
    if (sync == nullptr) return;
    int32_t frames[CFrameSync::kPlayers];
    if (sync->GetPeerFrames(frames) == -1) return;
    std::u16string notice;
    const int32_t peers = std::min<int32_t>(m_Mode.m_PlayerCount, int32_t(CFrameSync::kPlayers));
    int32_t* const delays = PeerDelays();
    for (int32_t peer = 0; peer < peers; ++peer) {
        delays[peer] = frames[peer] == -1 ? delays[peer] + 1 : 0;
        if (delays[peer] > kPeerDelayLimit)
            notice += WithName(GameShell().GetText(3710), m_Mode.PeerName(peer));
    }
    if (!notice.empty())
        m_Mode.Panels().ShowNotice(notice.c_str(), 0, UiFont(), 0);
    else
        m_Mode.Panels().HideNotice(0);
}
