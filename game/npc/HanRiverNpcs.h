#pragma once

// The Han River map's characters, each read from the file its map entry names:
//   BackAunt      walks backwards between free spectator places; a ball knocks her down
//                 Active (turn) -> Move -> Active;  Move -> Fall (ball) -> Active
//   BicycleRider  rides his numbered route to its end and back, felling every player he
//                 touches; a ball knocks him off   Move <-> Hit
//   TourShip      sails its route round the river, dropping boxes on the stretches marked
//   Couple        sit, now and then kiss; a ball makes them cry (and drop a box)
//                 Sitdown -> Kiss -> Sitdown;  Sitdown/Kiss -> Cry (ball) -> Sitdown
//   SlipBoy       rolls between his places and jumps; a played ball knocks him off, and he
//                 runs to the player who played it and fells him
//                 Slip <-> Jump;  Slip -> Fall -> Run -> Wait -> Attack -> Slip
// Searches that draw until a free or distant place comes up give up after kNpcDrawLimit draws
// and keep the current place, the same on every peer.
//
// Main thread only.

#include <map>
#include <vector>

#include "match/MapLocation.h"
#include "npc/MapCharacter.h"
#include "npc/NpcConfig.h"

inline constexpr int32_t kNpcDrawLimit = 64;

class CSpectatorManager;

class CBackAunt : public CMapCharacter {
public:
    CBackAunt(const CMapNpcDesc& desc, const CMapCharacterRow& row);
    ~CBackAunt() override;
    // The next spot, occupied in the spectator manager; the angle to turn (her back to it).
    float ChooseSpot();

    CMapLocation m_Spot;
    int32_t m_SpotIndex = -1;
};

class CBicycleRider : public CMapCharacter {
public:
    CBicycleRider(const CMapNpcDesc& desc, const CMapCharacterRow& row);
    int Update(float time, bool originOnly, bool descend) override;
    void NextPoint();
    bool Reached() const { return FlatDistance(m_Target) < 0.1f; }

    int32_t m_Step = 0;
    int32_t m_Index = 0;
    std::map<int32_t, OrvoVec3> m_Route;
    OrvoVec3 m_Target{0.0f, 0.0f, 0.0f};
};

class CTourShip : public CMapCharacter {
public:
    CTourShip(const CMapNpcDesc& desc, const CMapCharacterRow& row);
    void DropItemBox() override;
    void NextPoint();
    bool Reached() const { return FlatDistance(m_Current.m_Position) < 0.1f; }

    int32_t m_Step = 0;
    CNpcRoutePoint m_Current;
    std::map<int32_t, CNpcRoutePoint> m_Route;
};

class CCouple : public CMapCharacter {
public:
    CCouple(const CMapNpcDesc& desc, const CMapCharacterRow& row);
    const char* Clip(const char* key) const;

    std::map<OrvoString, OrvoString> m_Clips;
};

class CSlipBoy : public CMapCharacter {
public:
    CSlipBoy(const CMapNpcDesc& desc, const CMapCharacterRow& row);
    void NextPlace();
    bool PlaceReached() const { return FlatDistance(m_Place) < 1.0f; }
    // The board hangs under the named sub-node.
    void BoardTo(const char* node);

    std::vector<OrvoVec3> m_Places;
    OrvoVec3 m_Place{0.0f, 0.0f, 0.0f};
    OrvoModelNode* m_pBoard = nullptr;
    CActor* m_pVictim = nullptr;
};

// Reads a kind's file into the NPC's drop list (and returns the record); a refused file gives
// the empty record.
CNpcConfig HanRiver_ReadConfig(CMapNpc& npc, const CMapNpcDesc& desc, const char* root);
