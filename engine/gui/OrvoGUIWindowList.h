#pragma once

// An ordered list of windows (a window's children, or its draw list) that keeps in each window
// its place in the list. Finding a window's place, and adding or taking one away at either end,
// cost the same however long the list is; in the middle, the shorter side of the list moves.
// So a list emptied from its first window or from its last, or built by appending, costs time
// in proportion to the windows that change place, not to the whole list for each.
//
// A window is in at most one list per slot field (a window has one parent): the list writes the
// window's place into the field it was made with. Iteration, indexing and the read-only calls
// are those of a standard sequence.

#include <cstdint>
#include <deque>

#include "OrvoGUIBase.h"

namespace ORVOGUI {

class CWindow;

class ORVOGUI_EXPORT CWindowList {
public:
    typedef std::deque<CWindow*, OrvoAllocator<CWindow*>> Storage;
    typedef Storage::const_iterator const_iterator;
    typedef Storage::const_reverse_iterator const_reverse_iterator;
    typedef CWindow* value_type;
    // The field of CWindow in which this list keeps each member's place.
    typedef std::int64_t CWindow::*SlotField;

    explicit CWindowList(SlotField slot) : m_Slot(slot) {}
    CWindowList(const CWindowList&) = delete;
    CWindowList& operator=(const CWindowList&) = delete;

    std::size_t size() const { return m_List.size(); }
    bool empty() const { return m_List.empty(); }
    CWindow* operator[](std::size_t place) const { return m_List[place]; }
    CWindow* at(std::size_t place) const { return m_List.at(place); }
    CWindow* front() const { return m_List.front(); }
    CWindow* back() const { return m_List.back(); }
    const_iterator begin() const { return m_List.begin(); }
    const_iterator end() const { return m_List.end(); }
    const_reverse_iterator rbegin() const { return m_List.rbegin(); }
    const_reverse_iterator rend() const { return m_List.rend(); }

    // The window's place; size() when it is not in this list.
    std::size_t PlaceOf(const CWindow* window) const;
    // Puts the window at `place` (0 to size()); those from there on move up one.
    void Insert(std::size_t place, CWindow* window);
    void PushBack(CWindow* window) { Insert(m_List.size(), window); }
    // Takes the window at `place` out; those after it move down one.
    void Erase(std::size_t place);
    // Takes the window out when it is in the list; true when it was.
    bool Remove(const CWindow* window);

private:
    void Put(std::size_t place, CWindow* window);

    Storage m_List;
    // The slot number of the first entry: a window's place is its slot minus this, so that
    // taking the first window out renumbers none of the others.
    std::int64_t m_nBase = 0;
    SlotField m_Slot;
};

}  // namespace ORVOGUI
