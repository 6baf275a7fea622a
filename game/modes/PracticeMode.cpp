/*
 * Runs a practice match as a GameMode with several build options switched off and two computer
 * partners. BeforeStage writes the partners into the setup, and StartPlay then brings up the
 * panels, the main task, the input and the scene. When play is over, ExitCB turns the clock's end
 * reason into the room's result and sends the player back to the room.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "actor/Player.h"
#include "data/SystemInfo.h"
#include "match/MatchRandom.h"
#include "match/MatchTasks.h"
#include "modes/GameMode.h"
#include "modes/ModeLoading.h"
#include "system/GameClient.h"

namespace {

const char* const kPracticeGroups[] = {"Map",       "Player", "Ball",      "NPC", "GoalKeeper",
                                       "Indicator", "Effect", "Interface", "Item"};

}  // namespace

PracticeMode::PracticeMode() : GameMode(MODE_PRACTICE, "PracticeMode") {
    m_ContextEntry.Enter(OrvoGameContext().Slot<PracticeMode>(), this);
    m_BuildOptions.m_bAIAttributes = false;
    m_BuildOptions.m_bSecondZoneLoad = false;
    m_BuildOptions.m_bAITeams = false;
    m_BuildOptions.m_bIntroCamera = false;
    m_BuildOptions.m_bStartItemBoxes = false;
    m_BuildOptions.m_MainTaskName = "Practice";
}

PracticeMode::~PracticeMode() {
    m_ContextEntry.Leave();
}

std::vector<GameMode::CGuiLocation> PracticeMode::GuiLocations() const {
    return {{"Interface", "./Resource/Interface/practice"}, {"PracticeGUI", "/gamegui/Practise"}};
}

const char* const* PracticeMode::ResourceGroups() const {
    return kPracticeGroups;
}

void PracticeMode::BeforeStage() {
    // Two training partners under slots 1 and 2; their looks come from the C library's
    // generator (looks never decide play), their level from the shared one.
    for (int32_t slot = 1; slot <= 2; ++slot) {
        CMatchEntry& partner = m_Setup.m_Players[slot];
        partner.m_Slot = slot;
        // Slot 1 gives team 1 and slot 2 gives team 0, so the partners stand on opposite sides.
        partner.m_Team = slot % 2;
        char name[16];
        std::snprintf(name, sizeof name, "Player%d", slot);
        const std::string narrow = name;
        partner.m_strName = OrvoWString(std::u16string(narrow.begin(), narrow.end()).c_str());
        // One coin flip picks the whole body set, and the hair range has to follow it: offset 0
        // draws from 50000 to 50005, offset 5000 from 51000 to 51005.
        const int32_t offset = (std::rand() & 1) != 0 ? 0 : 5000;
        const int32_t hair = (offset == 0 ? 50000 : 51000) + std::rand() % 6;
        const int32_t look[kMatchLookParts] = {10000 + offset, hair,           20000 + offset,
                                               30000 + offset, 40000 + offset, 60000};
        for (int i = 0; i < kMatchLookParts; ++i) partner.m_Look[i] = look[i];
        partner.m_bComputer = true;
        // One draw from the shared generator per partner; an extra or missing draw here would
        // shift the draws that follow it.
        partner.m_AILevel = Match_Random() % 3;
    }
    // Counted once the partners are in, so it includes the players that were already in the setup.
    m_Setup.m_PlayerCount = int32_t(m_Setup.m_Players.size());
}

void PracticeMode::StartPlay() {
    AttachGuiRoot();
    if (m_pMainTask != nullptr) m_pMainTask->Start(Clock().m_MatchLength);
    EnableMatchInput();
    LinkScene();
}

void PracticeMode::EndMatch(int32_t kind) {
    CMatchMode::EndMatch(kind);
    if (GAMECLIENT != nullptr) GAMECLIENT->SendMatchReady();
}

bool PracticeMode::OnGoal(int32_t team) {
    CMatchMode::OnGoal(team);
    ++m_Goals;
    return true;
}

void PracticeMode::ExitCB() {
    CMatchMode::ExitCB();
    // Read after the base exit: a match played to its result gives 3, a kicked player 4, and
    // another end reason 0.
    m_RoomResult = Clock().m_EndReason == END_RESULT ? 3 : Clock().m_EndReason == END_KICKED ? 4 : 0;
    ModeLoading_ReturnToRoom(m_RoomResult);
}

void PracticeMode::HandleHotKeys() {
    CommonHotKeys();
    if (Controls().KeySource().Trigger(19) != 1 || Panels().WasKeyUpTaken(19)) return;
    CStageActors* actors = static_cast<CStageActors*>(m_pStageActors);
    CPlayer* self = actors != nullptr ? actors->m_World.GetLocalPlayer() : nullptr;
    if (self == nullptr) return;
    // The number of tries is the limit itself, not the free places left: with a limit of 3 the
    // player is asked three times.
    for (int32_t i = 0; i < self->m_HeldItemLimit; ++i) self->TakeRandomPracticeItem();
}
