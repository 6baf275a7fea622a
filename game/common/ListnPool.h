#pragma once

// The receivers of match commands: a command record (player, data, size) and the interface that
// takes it. The match modes use the member-function form, which calls one member of one object;
// invoking it without both is a broken invariant of the game.

#include <cstdint>

struct CCommandRecord {
    int32_t m_Player = 0;
    const void* m_Data = nullptr;
    int32_t m_Size = 0;  // 0-255
};

class CCommandReceiver {
public:
    virtual ~CCommandReceiver() = default;
    virtual int32_t OnCommand(CCommandRecord*) { return 1; }
};

// Ends the program through the game's fatal-error box naming this source and the line.
[[noreturn]] void ListnPool_Fatal(int line);

template <class T>
class CMemberCommandReceiver : public CCommandReceiver {
public:
    using Member = int32_t (T::*)(CCommandRecord*);
    CMemberCommandReceiver(T* target = nullptr, Member member = nullptr)
        : m_pTarget(target), m_pMember(member) {}
    void Bind(T* target, Member member) {
        m_pTarget = target;
        m_pMember = member;
    }
    int32_t OnCommand(CCommandRecord* record) override {
        if (m_pTarget == nullptr || m_pMember == nullptr) ListnPool_Fatal(48);
        return (m_pTarget->*m_pMember)(record);
    }

private:
    T* m_pTarget;
    Member m_pMember;
};
