#pragma once

// The map characters as rows of one table. A row gives what the kinds only differ in: the type
// name (also the actor's and the node's name), the idle clip started when it is placed, the
// action it starts with, and a few flags; one class, CMapCharacter, runs any row. A kind with
// state or behaviour of its own derives from it and keeps only that (its place, its route, its
// extra nodes), calling Start() once it is placed.
//
// Start, in this order: the row's clip (looped), onto the ground, the first action, the ground
// probe, the node's name, shown. Every update while in play: the pose from the node and the
// actions (then the timed effects, then the ball's bounce off a character that has it).
//
// The factory (CMapNpcFactory) registers every row of kMapCharacters under its name.
//
// Main thread only.

#include <cstddef>
#include <cstdint>

#include "npc/NpcActor.h"

class CMapCharacter;

struct CMapCharacterRow {
    enum Flag : uint32_t {
        kGrounded = 1u << 0,  // kept on the ground while it moves
        kHittable = 1u << 1,  // a ball hits it, whatever the map entry says
        kSnap = 1u << 2,      // put onto the ground as it starts
        kProbe = 1u << 3,     // keeps a ground probe
        kRename = 1u << 4,    // its node takes the type name
        kShown = 1u << 5,     // drawn from the start
        // The first action is taken up again when the overlays are attached.
        kOverlayAction = 1u << 6,
        // A ball within the hit radius + 0.2 bounces off it.
        kBallContact = 1u << 7,
        kTimedEffects = 1u << 8,  // runs its timed effects every frame in play
    };
    // What a kick-off resets: the actor's state, nothing, or only the ball the character holds.
    enum Reset : uint8_t { kResetActor, kResetNothing, kResetBall };

    const char* m_pName;
    // Looped from its start as the character is placed (null: none) with that fade.
    const char* m_pClip;
    float m_fFade;
    const char* m_pAction;  // null: none
    uint32_t m_Flags;
    Reset m_Reset;
    // Makes the kind (null: a plain CMapCharacter, started at once).
    CMapNpc* (*m_pCreate)(const CMapNpcDesc& desc, const CMapCharacterRow& row);
};

class CMapCharacter : public CMapNpc {
public:
    // A plain character of the row, started at once.
    CMapCharacter(const CMapNpcDesc& desc, const CMapCharacterRow& row);

    const OrvoString& GetActorName() const override { return m_strKind; }
    int Update(float time, bool originOnly, bool descend) override;
    void ResetForKickOff() override;
    void AttachOverlays() override;

    const CMapCharacterRow& GetRow() const { return m_Row; }
    bool Has(uint32_t flag) const { return (m_Row.m_Flags & flag) != 0; }

protected:
    enum CPlacedByKind { kPlacedByKind };
    // A kind that places itself first: only the row's flags are set; the kind calls Start().
    CMapCharacter(const CMapNpcDesc& desc, const CMapCharacterRow& row, CPlacedByKind);
    void Start();
    // Moves to the spot (turned to its angle when asked).
    void PlaceAt(const CMapLocation& spot, bool turn);

private:
    const CMapCharacterRow& m_Row;
    const OrvoString m_strKind;
};

// The maker of a kind that derives from CMapCharacter.
template <class Kind>
CMapNpc* Character_Make(const CMapNpcDesc& desc, const CMapCharacterRow& row) {
    return new Kind(desc, row);
}

// Every map character kind, one row each.
extern const CMapCharacterRow kMapCharacters[];
inline constexpr size_t kMapCharacterCount = 21;
