#pragma once

// The Mexico map's characters:
//   MexicoChief  holds the goal board; angry at a ball within 1, shows the board when the
//                manager's board state says goal (1) or no goal (0)
//   SandMan      lies under a sand pile and fells the first player who steps on him, then runs
//                to another spot of his range and lies down again
//   DanceGuy     dances; a ball sends him to another free spectator place
//   GuitarMan    plays; the ball bounces off him
//   ScubaBoy     dives under a ball that stays on his surface for 10 seconds and throws it to
//                the centre
//   PlayBoy      plays ball by himself; the ball bounces off him
// The guitar player, the diver and the ball player are rows of the character table only; the
// others keep what is their own. The sand man's spot search gives up after kNpcDrawLimit draws
// and keeps the spot he has.
//
// Main thread only.

#include <string>

#include "npc/ShaolinNpcs.h"

class OrvoTextureStage;

// The first texture stage of the goal shader "goal/goal", which the chief's board shows, and the
// picture on it; null and "" when the stage has no such shader.
OrvoTextureStage* MexicoChief_BoardStage();
std::string MexicoChief_BoardPicture();

class CMexicoChief : public CMapCharacter {
public:
    CMexicoChief(const CMapNpcDesc& desc, const CMapCharacterRow& row);

    OrvoModelNode* m_pBoard = nullptr;
};

class CSandMan : public CMapCharacter {
public:
    CSandMan(const CMapNpcDesc& desc, const CMapCharacterRow& row);
    int Update(float time, bool originOnly, bool descend) override;
    void SaveState() override;
    void RestoreState() override;
    OrvoVec3 PickTarget();
    void ShowSandPile(bool on);

    OrvoVec3 m_Spot{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_RangeMin{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_RangeMax{0.0f, 0.0f, 0.0f};
    OrvoModelNode* m_pSandPile = nullptr;

private:
    OrvoVec3 m_SavedSpot{0.0f, 0.0f, 0.0f};
};

class CDanceGuy : public CMapCharacter, public CLocationWalker {
public:
    CDanceGuy(const CMapNpcDesc& desc, const CMapCharacterRow& row);
    ~CDanceGuy() override;
    bool HasReachedTarget() const override { return FlatDistance(m_Goal.m_Position) < 0.2f; }
};

// Puts the NPC on the ball's contact list while the ball is within its hit radius + 0.2.
void Npc_BallContactTest(CMapNpc& npc);
