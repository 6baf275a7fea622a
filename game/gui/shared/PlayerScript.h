#pragma once

// A scripted player's script: a text of one step a line, read into steps the scripted player
// runs against the live screens. '#' starts a comment; blank lines are skipped; words are
// separated by blanks; a window name is the name its layout gives it.
//
//   wait stage <id>        until screen <id> of the GUI state is active and shown
//   wait shown <window>    until the window exists and is visible
//   wait hidden <window>   until the window is hidden (or does not exist)
//   wait enabled <window>  until the window is visible and enabled
//   wait text <window> <text>
//                          until the window's text holds the rest of the line
//   wait image <window> <picture>
//                          until the window shows the picture its image property names (the
//                          rest of the line, as "set:07001 image:07001"), or none for "-"
//   wait play <half> [until <mark>]
//                          until the match plays its half 1 or 2, its count-down over and no
//                          goal's pause on; with a mark, the steps after it up to "mark <mark>"
//                          are that half's: once the match is past the half (its break, the
//                          next half, its end), the rest of them are left out between two steps
//                          and the script goes on at the mark (the whole of them when the half
//                          is over as the wait comes), so that a half a loaded machine plays in
//                          fewer frames of the script's cuts the script short instead of leaving
//                          it waiting for a half that has gone
//   wait chat              until the chat takes a line again: the cooldown after the last line
//                          sent is over
//   wait effect <name>     until the match's scene plays an effect of that name (an effect node
//                          so named, its effect installed: the screen effects are named after
//                          their effects)
//   wait still             until the match has played the frames the keys given so far went
//                          into and the own player has stood where it is for kStillFrames
//                          frames of play since (what its last keys did is over)
//   click <window> [<x> <y>]
//                          a left click with the pointer at the window's centre (or at the
//                          point x, y pixels from its top left corner, or x% and y% of its
//                          width and height, as "click gui_lobby_select0 66% 50%"), once it is
//                          visible, enabled and not under the message box; the click lands on
//                          whatever lies at that point, and one that lands on another window is
//                          reported as an error with that window's name
//   doubleclick <window> [<x> <y>]
//                          the same with a double click
//   key <key>              a key pressed and released: Escape, Enter, PadEnter, Up, Down, Left,
//                          Right, Tab, Space, Backspace, or a scan code from 1 to 255
//   type <window> <text>   a click on the window to give it the focus, then the rest of the line
//                          typed into it
//   stroke <text>          the keys of the text (digits, small letters, blanks) struck one after
//                          the other as a hand types on a US keyboard: each key's press, the
//                          character it types (SDL's text input), its release; the keys and the
//                          characters go wherever the game takes them, no window is clicked
//   press <x> <y> [left|right] [<n>]
//                          a mouse button (left unless named) pressed with the pointer at x, y
//                          (pixels of the game window), held for n frames (1 unless given),
//                          released
//   down <x> <y> [left|right]
//                          the pointer moved to x, y and a mouse button (left unless named)
//                          pressed there and kept down: the moves that follow drag with it
//   up <x> <y> [left|right]
//                          the pointer moved to x, y and the button released there
//   drag <window> <dx> <dy>
//                          a left press with the pointer at the window's centre (once it can be
//                          clicked), the pointer moved by dx, dy pixels of the game window (each
//                          may be negative) a few pixels a frame, as a hand drags, and released
//                          there
//   hold <key> <n>         a key held down for n frames; in a match whose lockstep exchange runs,
//                          n of the match's own input frames (the frames whose input the match
//                          takes), so that the match gets the key for n frames whatever the
//                          load; a "key" there is held for one of them
//   move <x> <y>           the pointer moved to x, y (pixels of the game window)
//   frames <n>             let n frames pass (1 to 1000000)
//   limit <n>              the frames any later wait or click may take before the script
//                          fails (1 to 1000000; 3600 until set)
//   screenshot             the game window's picture saved as the game saves screenshots,
//                          and beside it "<picture>.widgets", the sheet of the windows it
//                          shows (gui/shared/WidgetSheet.h)
//   print <text>           the rest of the line on the console
//   mark <name>            where the steps of a half end (a word, once in a script)
//   quit                   end the program as its exit questions do
//
// Reading refuses the whole script at its first bad line, with the line's number and why; a
// file above 1 MiB, a line above 4096 bytes or more than 10000 steps is refused as well.

#include <cstdint>
#include <string>
#include <vector>

enum class EScriptOp {
    WaitStage,
    WaitShown,
    WaitHidden,
    WaitEnabled,
    WaitText,
    WaitImage,
    WaitPlay,
    WaitChat,
    WaitStill,
    WaitEffect,
    Click,
    DoubleClick,
    Key,
    Type,
    Stroke,
    Press,
    Down,
    Up,
    Drag,
    Hold,
    Move,
    Frames,
    Limit,
    Screenshot,
    Print,
    Mark,
    Quit,
};

struct CScriptStep {
    EScriptOp m_eOp = EScriptOp::Print;
    int32_t m_nLine = 0;
    // The stage id, the key's scan code or the frame count.
    int32_t m_nNumber = 0;
    // A press's or a hold's frames.
    int32_t m_nFrames = 1;
    // The point of a press or a move (pixels of the game window) or of a click (pixels from the
    // window's top left corner, with m_bPoint; percentages of its width and height with
    // m_bPercent); a drag's distance (pixels of the game window, either sign).
    int32_t m_nX = 0, m_nY = 0;
    bool m_bPoint = false;
    bool m_bPercent = false;
    // The button of a press, a down or an up: 0 left, 1 right.
    int32_t m_nButton = 0;
    // The window, or the effect a "wait effect" waits for.
    std::string m_strWindow;
    // What "type" writes and "print" says; the name of a mark, or of the mark a wait for a half
    // ends its steps at.
    std::string m_strText;
    // A wait for a half with a mark: the index of the mark's step.
    int32_t m_nTarget = -1;
};

// The scripted player's clocks, read once a shown frame. A wait or a "frames" step counts
// frames of play: a shown frame, or while a match plays its halves the frames the match computed
// since (none while it waits for its peer). A held key counts the match's own input frames
// instead while its lockstep exchange runs: the exchange cuts them at its own pace and may run up
// to its lead ahead of the frames computed, more or fewer of them as the load changes, and what
// the key does in the match lasts as many frames as were cut while it was down.
class CScriptClock {
public:
    // `match`: a match plays its halves, `computed` frames computed so far; `exchange`: its
    // exchange runs, `cut` own input frames cut so far.
    void Beat(bool match, int64_t computed, bool exchange, int64_t cut);
    // How far each clock went at the last beat.
    int32_t Elapsed() const { return m_nElapsed; }
    int32_t InputElapsed() const { return m_nInputElapsed; }
    // Whether a held key counts input frames now.
    bool CountsInputFrames() const { return m_bExchange; }
    // The clock of frames of play since the first beat.
    int64_t Now() const { return m_nNow; }

private:
    bool m_bMatch = false, m_bExchange = false;
    int64_t m_nComputed = 0, m_nCut = 0;
    int32_t m_nElapsed = 1, m_nInputElapsed = 1;
    int64_t m_nNow = 0;
};

class CPlayerScript {
public:
    static constexpr size_t kMaxBytes = 1u << 20;
    static constexpr size_t kMaxLineBytes = 4096;
    static constexpr size_t kMaxSteps = 10000;
    static constexpr int32_t kMaxFrames = 1000000;
    static constexpr int32_t kDefaultLimit = 3600;
    static constexpr int32_t kMaxPixel = 16383;
    // Frames of play "wait still" wants the own player to stay put.
    static constexpr int32_t kStillFrames = 10;

    // False with the reason in Error() (and no steps) when the text is refused.
    bool Read(const std::string& text);
    // Reads a file; a file that cannot be read is refused like a bad text.
    bool ReadFile(const std::string& path);

    const std::vector<CScriptStep>& Steps() const { return m_Steps; }
    const std::string& Error() const { return m_strError; }

    // The scan code of a key's name or number; 0 for none.
    static int32_t KeyCode(const std::string& word);
    // The scan code of the key that types a character on a US keyboard (a digit, a small
    // letter, a blank); 0 for none.
    static int32_t KeyOfCharacter(char character);
    // The step as the script says it, for the runner's reports.
    static std::string Describe(const CScriptStep& step);

private:
    bool ReadLine(const std::string& line, int32_t number);
    bool ResolveMarks();
    bool Refuse(int32_t line, const std::string& why);

    std::vector<CScriptStep> m_Steps;
    std::string m_strError;
};
