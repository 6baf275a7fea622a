#pragma once

// The tag over a player's character in the room and the result scene: the name, a badge of the
// field position, up to four icons (level icon, personal emblem, the club emblem's two layers)
// and, in the room, a ping marker with the latency in figures. Every image is cut from two GUI
// textures, "256psd01_1.png" (the ping cells) and "gui_chatting_01.png" (the badges). The
// screen hangs the tag's root under the seat's node; deleting the tag deletes the root. As the
// scene updates, the root moves the tag back inside the view that shows it where part of it would
// lie past an edge (a long name over the seat at the right).

#include <cstdint>

#include "Common/OrvoString.h"
#include "Math/OrvoColor.h"
#include "Object/Orvo2DString.h"

class Orvo2DRect;
class OrvoNode;

// A 2D text node whose font, size, colour and scale are fixed when it is made.
class CNameLabel : public Orvo2DString {
public:
    CNameLabel(const OrvoString& text, float scale, const OrvoString& font, const OrvoColor& colour,
               float size);
    ~CNameLabel() override;
    // Replaces the node's text.
    void SetText(const OrvoString& text) { SetText(*this, text); }
    static void SetText(Orvo2DString& node, const OrvoString& text);
};

class CPlayerTag {
public:
    static constexpr int kIcons = 4;

    CPlayerTag(const OrvoString& name, const OrvoColor& colour, float size, const char* font);
    virtual ~CPlayerTag();
    CPlayerTag(const CPlayerTag&) = delete;
    CPlayerTag& operator=(const CPlayerTag&) = delete;

    // The badge of a state 0 to 2 (a field position or the seat's state); nothing for the state
    // shown or in the event lobby.
    void SetPositionBadge(int32_t state);
    // Level icon, personal emblem, club emblem (first layer low 16 bits, second layer high), and
    // an emblem kind.
    void SetIcons(const uint32_t ids[kIcons]);
    // The latency cell (0 and -1 show none) and, from 1, the figures.
    void SetPing(int32_t value);

    OrvoNode* GetRoot() const { return m_pRoot; }
    // Left, top, right and bottom of what the tag draws, in its root's units (y up).
    void GetExtent(float box[4]) const;
    Orvo2DRect* GetPingCell() const { return m_pPingCell; }
    Orvo2DRect* GetIcon(int slot) const { return m_pIcons[slot]; }
    Orvo2DRect* GetSecondLayer(int slot) const { return m_pSecondLayers[slot]; }
    Orvo2DRect* GetBadge() const { return m_pBadge; }
    CNameLabel* GetNameLabel() const { return m_pName; }
    CNameLabel* GetPingLabel() const { return m_pPingLabel; }
    int32_t GetBadgeState() const { return m_nBadgeState; }

private:
    void DropImage(Orvo2DRect*& image, uint32_t itemId);
    Orvo2DRect* MakeIcon(uint32_t itemId);
    void PlaceIcons(int given);

    OrvoNode* m_pRoot = nullptr;
    Orvo2DRect* m_pPingCell = nullptr;
    Orvo2DRect* m_pIcons[kIcons] = {};
    Orvo2DRect* m_pSecondLayers[kIcons] = {};
    CNameLabel* m_pName = nullptr;
    Orvo2DRect* m_pBadge = nullptr;
    CNameLabel* m_pPingLabel = nullptr;
    uint32_t m_Ids[kIcons] = {};
    int32_t m_nBadgeState = 3;
};
