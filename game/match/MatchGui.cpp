#include "match/MatchGui.h"

#include "match/MatchMode.h"

namespace {

CMatchGuiBuilder* g_pGuiBuilder = nullptr;

}  // namespace

void MatchGui_Install(CMatchGuiBuilder* builder) {
    g_pGuiBuilder = builder;
}

CMatchGuiBuilder* MatchGui_Builder() {
    return g_pGuiBuilder;
}

void CMatchMode::BuildMatchGui() {
    // The HUD places effects as it is built (the team boards' glow, the shooting hint), and an
    // effect node plays only an effect that is loaded when it is made: the match's effects load
    // first, their folders all added by now (the group's own load step then finds them loaded).
    Resources().LoadResourceGroup("Effect", 0xFFFFFFFFu);
    if (g_pGuiBuilder != nullptr) g_pGuiBuilder->Build(*this);
}

void CMatchMode::ReleaseMatchGui() {
    if (g_pGuiBuilder != nullptr) g_pGuiBuilder->Release(*this);
    for (OrvoRenderable*& marker : Scene().m_pGuideMarkers) marker = nullptr;
    for (CMatchTeam& team : m_Teams) team.m_pMarker = nullptr;
}

void CMatchMode::UpdatePanels() {
    if (g_pGuiBuilder != nullptr) g_pGuiBuilder->OnFrame(*this);
    if (!m_bLive) return;
    for (CMatchPanels::CPanelEntry& entry : Panels().m_Panels)
        if (entry.m_pPanel != nullptr && entry.m_bActive && entry.m_bVisible) entry.m_pPanel->OnFrame();
}
