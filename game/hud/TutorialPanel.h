#pragma once

// The tutorial book (the practice mode's panel 4, and the GUI state's book that the menu's Help
// opens, Hud_Install makes it for the GUI state): fourteen spreads of two pages, turned with a
// twenty-frame page-turn animation by its buttons or the arrow keys, or opened directly by the
// chapters' bookmark tabs; the spread of pages 4 and 5 is never shown (turning skips it and no
// tab opens it). While idle, the page corners blink four times at a five-frame rhythm and rest
// for 120 frames, and a hint arrow picked with the C library's rand blinks for 30 frames, then
// rests for 30. The book builds its windows itself from its layout: positions and sizes are
// fractions of an 800 by 600 screen, set in pixels. The page being folded or unfolded lies over
// the other pages while it turns.

#include <cstdint>
#include <string>

#include "hud/MatchPanelSlot.h"

class CGameTutorialPanel : public CInMatchPanel {
public:
    static constexpr int kPages = 28;
    static constexpr int kLastLeft = 26;
    static constexpr int kTurnFrames = 20;

    CGameTutorialPanel();
    const char* GetName() override { return "gui_game_tutorial"; }
    const char* LayoutTail() const override { return "/gamegui/Practise/gui_layout_game_tutorial.xml"; }
    void BuildLayout(bool force, const char* parent) override;
    void OnEnter(int argument) override;
    // Arrow keys turn the pages; Escape closes the book: the key-up that the GUI state passes
    // to OnKeyEvent, or the match's key-up. Every key stops at the book.
    int OnKeyEvent(ORVO_UEvent* event) override;
    int OnKeyUp(ORVO_UEvent* event) override;
    void Update() override;
    void Release() override;

    void ShowPage(int page, bool shown);
    void TurnBack();
    void TurnForward();
    void RefreshCorners();
    void OpenAt(int page);
    // Puts the book away as its host does: the GUI state closes it after the event (the book
    // goes with it), a match hides it and gives the mouse back to the match.
    void Close();
    // The GUI state holds the book (it was opened from the menu).
    bool IsOutsideMatch() const;

    int GetPage() const { return m_Page; }
    bool IsTurning() const { return m_bTurning; }
    int GetChapter() const { return m_Chapter; }
    // The window of a page and the chapter it belongs to.
    static const char* PageWindow(int page);
    static int ChapterOf(int page);
    // The spread a turn leads to from a left page (-1: no turn that way).
    static int NextSpread(int page);
    static int PreviousSpread(int page);

    bool OnBookMarkClick(const ORVOGUI::CEventArgs& args);
    bool OnCloseClick(const ORVOGUI::CEventArgs& args);
    bool OnPrevClick(const ORVOGUI::CEventArgs& args);
    bool OnNextClick(const ORVOGUI::CEventArgs& args);
    bool OnMouseEnter(const ORVOGUI::CEventArgs& args);
    bool OnMouseLeave(const ORVOGUI::CEventArgs& args);

private:
    void StartTurn(int window, int target);
    void PickArrowHint();
    void Idle();

    int m_Page = 0;
    int m_Previous = 0;
    int m_TurnFrame = 0;
    int m_CornerCountdown = 5;
    int m_CornerCount = 0;
    bool m_bHints = true;
    int m_ArrowCountdown = 30;
    int m_ArrowBlink = 5;
    bool m_bArrowShown = false;
    int m_Chapter = 0;
    bool m_bCornerPhase = false;
    float m_fTurnStep = 0.0f;
    bool m_bForward = false;
    std::string m_strTurning;
    std::string m_strArrow;
    float m_Saved[4] = {};
    bool m_bTurning = false;
};
