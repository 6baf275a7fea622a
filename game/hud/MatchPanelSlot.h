#pragma once

// The in-match panels are stages (StageBase.h) with a layout under the language folder's
// "gamegui" folder; a match mode holds each through a slot that answers the mode's panel
// interface (MatchPanel.h) by asking the stage: its input hooks pass an event on exactly when
// the stage's hook answers 1, its frame hook is the stage's update, and the notice and option
// queries reach the panels that answer them.

#include <memory>
#include <string>

#include "gui/shared/StageBase.h"
#include "match/MatchPanel.h"

class CInMatchPanel : public CStageBase {
public:
    // The layout's path: the language folder followed by LayoutTail().
    const char* GetLayoutFile() override;
    virtual const char* LayoutTail() const = 0;

    // The notice box's and the option panel's questions (the others answer nothing).
    virtual int32_t GetNoticeKind() const { return 0; }
    virtual void SetNoticeKind(int32_t) {}
    virtual void ShowNotice(const char16_t*, const char*, int32_t, int32_t) {}
    virtual void SetOptionValue(int32_t, int32_t) {}
    virtual void FillControls() {}
    virtual void OnItemEvent(int32_t, const std::vector<int64_t>&) {}

    // Left mouse button of a handler's event.
    static bool IsLeft(const ORVOGUI::CEventArgs& args);

private:
    std::string m_strLayout;
};

class CMatchPanelSlot final : public CMatchPanel {
public:
    explicit CMatchPanelSlot(std::unique_ptr<CInMatchPanel> panel) : m_pPanel(std::move(panel)) {}
    CInMatchPanel& Panel() const { return *m_pPanel; }

    void OnEnter(int32_t value) override { m_pPanel->OnEnter(value); }
    void SetShown(bool visible, bool active) override { m_pPanel->SetShown(visible, active); }
    void Release() override { m_pPanel->Release(); }
    void OnFrame() override { m_pPanel->Update(); }
    bool OnMouseDragStart(ORVO_UEvent* e) override { return m_pPanel->OnMouseDragStart(e) != 0; }
    bool OnMouseDragMove(ORVO_UEvent* e) override { return m_pPanel->OnMouseDragMove(e) != 0; }
    bool OnMouseDragEnd(ORVO_UEvent* e) override { return m_pPanel->OnMouseDragEnd(e) != 0; }
    bool OnKeyUp(ORVO_UEvent* e) override { return m_pPanel->OnKeyUp(e) != 0; }
    bool OnKeyEvent(ORVO_UEvent* e) override { return m_pPanel->OnKeyEvent(e) != 0; }
    bool OnMouseWheel(ORVO_UEvent* e) override { return m_pPanel->OnMouseWheelRoll(e) != 0; }
    bool OnMouseClick(ORVO_UEvent* e) override { return m_pPanel->OnMouseClick(e) != 0; }
    bool OnPadKeyDown(ORVO_UEvent* e) override { return m_pPanel->OnJoystickKeyDown(e) != 0; }
    bool OnPadKeyUp(ORVO_UEvent* e) override { return m_pPanel->OnJoystickKeyUp(e) != 0; }
    int32_t GetNoticeKind() const override { return m_pPanel->GetNoticeKind(); }
    void SetNoticeKind(int32_t kind) override { m_pPanel->SetNoticeKind(kind); }
    void SetNotice(const char16_t* text, const char* font, int32_t kind, int32_t flag) override {
        m_pPanel->ShowNotice(text, font, kind, flag);
    }
    void SetOptionValue(int32_t option, int32_t value) override { m_pPanel->SetOptionValue(option, value); }
    void FillControls() override { m_pPanel->FillControls(); }
    void OnItemEvent(int32_t type, const std::vector<int64_t>& fields) override {
        m_pPanel->OnItemEvent(type, fields);
    }

private:
    std::unique_ptr<CInMatchPanel> m_pPanel;
};

// The panel of a mode's slot when it is of that class; null otherwise.
template <class T>
T* MatchPanel_As(CMatchPanel* slot) {
    CMatchPanelSlot* panel = dynamic_cast<CMatchPanelSlot*>(slot);
    return panel != nullptr ? dynamic_cast<T*>(&panel->Panel()) : nullptr;
}
