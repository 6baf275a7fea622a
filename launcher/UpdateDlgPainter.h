#pragma once

// How the updater dialog looks: the layout of its controls and the painting of one frame from
// the dialog's state into a bitmap of the client area: the skinned background, the news
// board, the section texts, the skinned progress bars with their glint, the bitmap buttons,
// the Auto Play box, the animations and the detection verdict. Painting is a pure function of
// the state given, so a test paints a frame without any window.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "launcher/DlgBitmap.h"
#include "launcher/DlgFont.h"
#include "launcher/DlgSkin.h"
#include "launcher/UpdateDlg.h"

// A question shown in the window, over the dialog, until one of its buttons is chosen.
struct CDlgQuestion {
    bool m_bShown = false;
    std::string m_strCaption;
    std::string m_strText;
    std::vector<std::string> m_vecButtons;
    int m_nHover = -1;    // the button under the mouse
    int m_nPressed = -1;  // the button the mouse went down on
};

// Everything one frame shows.
struct CDlgPaintState {
    std::map<int, CControl> m_mapControls;
    std::string m_strTitle;
    bool m_bFileRowShown = false;
    std::vector<std::string> m_vecNews;  // the news board's paragraphs
    int m_nHover = 0;                    // the control under the mouse
    int m_nPressed = 0;                  // the control the mouse went down on
    int64_t m_nOverallPhaseMs = 0;       // time since each bar's glint began
    int64_t m_nFilePhaseMs = 0;
    CDlgQuestion m_Question;
};

class CUpdateDlgPainter {
public:
    static constexpr int kWidth = 628;
    static constexpr int kFullHeight = 579;  // with the file-progress row
    static constexpr int kRowHeight = 42;    // the bottom of bar 1008 less the bottom of bar 1017

    CUpdateDlgPainter(const CDlgSkin& skin, const CDlgFont& font, const CDlgFont& bold);

    static int ClientHeight(bool fileRowShown) {
        return fileRowShown ? kFullHeight : kFullHeight - kRowHeight;
    }
    // Where a control is; empty for ids the layout does not have.
    static CDlgRect ControlRect(int id, bool fileRowShown);
    // Where the news board is.
    static CDlgRect NewsRect();
    // The control a click at (x, y) goes to (buttons and the check box), or 0: a point of 0
    // drags the window.
    static int HitTest(int x, int y, const CDlgPaintState& state);
    // Whether a bar's glint shows at this phase (even seconds), so the window repaints.
    static bool IsGlintVisible(int64_t phaseMs) { return (phaseMs / 1000) % 2 == 0; }

    // Paints a frame; the target is sized to the client area.
    void Paint(const CDlgPaintState& state, CDlgBitmap& target) const;

    // Where the question's panel and its buttons are (they depend on how its text wraps).
    CDlgRect QuestionRect(const CDlgPaintState& state) const;
    CDlgRect QuestionButtonRect(const CDlgPaintState& state, int index) const;
    // The question's button at (x, y), or -1.
    int HitTestQuestion(int x, int y, const CDlgPaintState& state) const;

private:
    void paintBackground(CDlgBitmap& target) const;
    void paintNews(const CDlgPaintState& state, CDlgBitmap& target) const;
    void paintText(CDlgBitmap& target, const CDlgRect& rect, const std::string& text, uint32_t background,
                   bool bold, bool right) const;
    void paintBar(CDlgBitmap& target, const CDlgRect& rect, int value, int64_t phaseMs) const;
    void paintButton(CDlgBitmap& target, int id, const CDlgRect& rect, const CControl& control,
                     const CDlgPaintState& state) const;
    void paintCheck(CDlgBitmap& target, const CDlgRect& rect, const CControl& control, bool hover) const;
    void paintQuestion(const CDlgPaintState& state, CDlgBitmap& target) const;
    std::vector<std::string> questionLines(const CDlgQuestion& question) const;

    const CDlgSkin& m_Skin;
    const CDlgFont& m_Font;
    const CDlgFont& m_Bold;
};
