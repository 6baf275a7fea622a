/*
 * Shifts windows within a deque while each window carries a slot number that tells its place.
 * Insert and Erase move entries through Put, which writes entry and slot together, and PlaceOf
 * turns a slot back into an index for Remove.
 */
#include "OrvoGUIWindowList.h"

#include "OrvoGUIWindow.h"

namespace ORVOGUI {

std::size_t CWindowList::PlaceOf(const CWindow* window) const {
    if (window == nullptr) return m_List.size();
    const std::int64_t place = window->*m_Slot - m_nBase;
    // Erase leaves the old slot number in the window, so the entry at that place must be compared
    // with the window itself.
    if (place < 0 || std::uint64_t(place) >= m_List.size() || m_List[std::size_t(place)] != window)
        return m_List.size();
    return std::size_t(place);
}

void CWindowList::Put(std::size_t place, CWindow* window) {
    m_List[place] = window;
    window->*m_Slot = m_nBase + std::int64_t(place);
}

void CWindowList::Insert(std::size_t place, CWindow* window) {
    if (place > m_List.size()) place = m_List.size();
    if (place >= m_List.size() / 2) {
        m_List.push_back(window);
        for (std::size_t i = m_List.size() - 1; i > place; --i) Put(i, m_List[i - 1]);
    } else {
        m_List.push_front(window);
        // Keeps the slots of unmoved entries right: with the base going from 0 to -1, slot 3 now
        // means place 4.
        --m_nBase;
        for (std::size_t i = 0; i < place; ++i) Put(i, m_List[i + 1]);
    }
    Put(place, window);
}

void CWindowList::Erase(std::size_t place) {
    if (place >= m_List.size()) return;
    if (place >= m_List.size() / 2) {
        for (std::size_t i = place; i + 1 < m_List.size(); ++i) Put(i, m_List[i + 1]);
        m_List.pop_back();
    } else {
        for (std::size_t i = place; i > 0; --i) Put(i, m_List[i - 1]);
        m_List.pop_front();
        ++m_nBase;
    }
    if (m_List.empty()) m_nBase = 0;
}

bool CWindowList::Remove(const CWindow* window) {
    const std::size_t place = PlaceOf(window);
    if (place == m_List.size()) return false;
    Erase(place);
    return true;
}

}  // namespace ORVOGUI
