#pragma once

// What a screen and a global panel are offered of the input, one hook an event kind. A hook
// answers 0 when it consumed the event (the offer ends there) and 1 to pass it on, which is
// what every hook a target does not replace answers.

union ORVO_UEvent;

class CGuiInputTarget {
public:
    virtual ~CGuiInputTarget() = default;

    virtual int OnKeyUp(ORVO_UEvent*) { return 1; }
    virtual int OnKeyEvent(ORVO_UEvent*) { return 1; }
    virtual int OnChar(ORVO_UEvent*) { return 1; }
    virtual int OnMouseDragStart(ORVO_UEvent*) { return 1; }
    virtual int OnMouseDragMove(ORVO_UEvent*) { return 1; }
    virtual int OnMouseDragEnd(ORVO_UEvent*) { return 1; }
    virtual int OnMouseClick(ORVO_UEvent*) { return 1; }
    virtual int OnMouseWheelRoll(ORVO_UEvent*) { return 1; }
    virtual int OnMouseButton(ORVO_UEvent*) { return 1; }
    virtual int OnMouseMove(ORVO_UEvent*) { return 1; }
    virtual int OnMouseDoubleClick(ORVO_UEvent*) { return 1; }

protected:
    CGuiInputTarget() = default;
    CGuiInputTarget(const CGuiInputTarget&) = default;
    CGuiInputTarget& operator=(const CGuiInputTarget&) = default;
};
