#pragma once

// A named group of actors with a scene node of its own under which the members hang, so that a
// whole group is reset, saved, restored and cleared of its dead at once. Every match mode keeps
// four: "ItemActorRoot" (item field objects and thrown items, an item actor list), "MapNPCRoot",
// "SpectatorRoot" and "CommonSpectatorController" (lists of the NPC subsystem). Field players,
// goalkeepers and the ball are the mode's own.
//
// A member belongs to the list once added; the list's node takes it as a child, so a list that
// goes takes its members along. Numbers given to members only grow.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "Common/OrvoString.h"

class CActor;
class OrvoNode;

class CActorList {
public:
    explicit CActorList(const OrvoString& name);
    // Deletes the node, and with it the members still in the list.
    virtual ~CActorList();
    CActorList(const CActorList&) = delete;
    CActorList& operator=(const CActorList&) = delete;

    virtual void ResetAll();
    // Null is ignored; the actor moves under the list's node and takes the next number.
    virtual void Add(CActor* actor);
    // Deletes every member whose alive flag is clear, telling the spawner of an item first.
    virtual void RemoveDead();
    virtual CActor* Get(int32_t index) const;
    virtual CActor* Find(const char* name) const;
    virtual void SaveAll();
    virtual void RestoreAll();

    int32_t GetCount() const { return int32_t(m_Members.size()); }
    void StopScriptAll();
    OrvoNode* GetNode() const { return m_pNode; }
    int32_t GetNextNumber() const { return m_NextNumber; }
    // The members' state into the frame hash, in list order.
    uint64_t HashState(uint64_t hash) const;

private:
    OrvoNode* m_pNode;
    std::vector<CActor*> m_Members;
    int32_t m_NextNumber = 0;
};

// Item field objects survive a kick-off: resetting the list changes nothing.
class CItemActorList : public CActorList {
public:
    explicit CItemActorList(const OrvoString& name) : CActorList(name) {}
    void ResetAll() override {}
};
