#pragma once

// The surface materials of a stage (its material file): spring and friction coefficients, the
// effects and sounds of the ball's and a player's touch, and per material a table of names to
// values for the map characters. Lookups take the part of a name after its last "/", so a full
// resource path finds the material of its last component; an unknown name gets the "Default"
// record, made empty when the file has none.
//
// Material file: root "Materials" with "Material" children: "Name", "SpringCoeff",
// "FrictionCoeff", "Eff_Ball" and "Eff_Track" (effects split at "|"), "SE_Ball" and "SE_Track"
// (sound files under "Resource\sound\"), "MapNPC" ("name:value" parts split at "|"),
// "Spectator", "Player", "GK". A missing or unreadable file leaves the table empty.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Common/OrvoString.h"
#include "Math/OrvoVector.h"
#include "match/StageData.h"

struct MatchMaterial {
    OrvoString m_strName;
    float m_fSpring = 0.0f;
    float m_fFriction = 0.0f;
    std::vector<OrvoString> m_BallEffects;
    std::vector<OrvoString> m_TrackEffects;
    OrvoString m_strBallSoundFolder{"Resource\\sound\\"};
    int32_t m_BallSound = -1;
    OrvoString m_strTrackSoundFolder{"Resource\\sound\\"};
    int32_t m_TrackSound = -1;
    OrvoString m_strMapNpc;
    OrvoString m_strSpectator;
    OrvoString m_strPlayer;
    OrvoString m_strKeeper;
};

typedef std::map<OrvoString, OrvoString> CMaterialNpcTable;

class CMatchMaterials {
public:
    // Replaces the table with the file's materials (an existing name is overwritten).
    void Load(const char* path);
    void Clear();
    bool Has(const OrvoString& name) const;
    // The record of the name's last component, else "Default".
    const MatchMaterial& Get(const OrvoString& name);
    // Kind 1 the track sound, 2 the ball sound, at the position; others nothing.
    void PlaySound(const OrvoString& name, const OrvoVec3& at, int32_t kind);
    void ParseNpcs(const OrvoString& material, const OrvoString& text);
    // Null when the material has no table.
    const CMaterialNpcTable* FindNpcs(const OrvoString& name);
    int Num() const { return m_pMaterials->Num(); }

    // The part of a name after its last "/".
    static OrvoString LastComponent(const OrvoString& name);
    // The parts of a text between "|" (empty parts kept).
    static std::vector<OrvoString> Split(const OrvoString& text, char separator);

private:
    typedef CStageHashTable<OrvoString, MatchMaterial> CTable;
    typedef CStageHashTable<OrvoString, CMaterialNpcTable> CNpcTables;
    std::unique_ptr<CTable> m_pMaterials{new CTable()};
    std::unique_ptr<CNpcTables> m_pNpcs{new CNpcTables()};
};
