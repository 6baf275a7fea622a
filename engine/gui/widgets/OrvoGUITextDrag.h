#pragma once

// The mouse handling of the text boxes (the edit box and the multi-line edit box), written once.
// The left button captures the input, clears the selection and puts the caret and the drag's
// anchor at the index under the pointer; moving with the capture puts the caret under the pointer
// and selects from the anchor to it, where the box lets its text be selected (not read-only, or
// selecting while read-only); letting the left button go gives the capture back, and losing it
// ends the drag. The anchor stays for the keys that extend a selection.
//
// The box owns its caret and selection (SetCaratIndex, GetCaratIndex, SetSelection,
// ClearSelection, IsReadOnly, IsSelectWhileReadOnly) and says which index a screen position
// gives: `indexAt(position)`.

#include <cstddef>

#include "OrvoGUIEvent.h"
#include "OrvoGUIWindow.h"

namespace ORVOGUI {

class CTextDrag {
public:
    std::size_t GetAnchor() const { return m_nAnchor; }
    void SetAnchor(std::size_t anchor) { m_nAnchor = anchor; }

    template <typename Box, typename IndexAt>
    void ButtonDown(Box& box, CMouseEventArgs& e, IndexAt indexAt) {
        if (e.m_nButton != 0) return;
        if (box.CaptureInput()) {
            box.ClearSelection();
            m_bDragging = true;
            m_nAnchor = indexAt(e.m_Position);
            box.SetCaratIndex(m_nAnchor);
        }
        e.m_bHandled = true;
    }

    template <typename Box, typename IndexAt>
    void Move(Box& box, CMouseEventArgs& e, IndexAt indexAt) {
        if (m_bDragging && (!box.IsReadOnly() || box.IsSelectWhileReadOnly())) {
            box.SetCaratIndex(indexAt(e.m_Position));
            box.SetSelection(box.GetCaratIndex(), m_nAnchor);
        }
        e.m_bHandled = true;
    }

    static void ButtonUp(CWindow& box, CMouseEventArgs& e) {
        if (e.m_nButton != 0) return;
        box.ReleaseInput();
        e.m_bHandled = true;
    }

    void CaptureLost() { m_bDragging = false; }

private:
    bool m_bDragging = false;
    std::size_t m_nAnchor = 0;
};

}  // namespace ORVOGUI
