#pragma once

// A scripted player's script: a text of one step a line, read into steps the scripted player
// runs against the live screens. '#' starts a comment; blank lines are skipped; words are
// separated by blanks; a window name is the name its layout gives it.
//
//   wait stage <id>        until screen <id> of the GUI state is active and shown
//   wait shown <window>    until the window exists and is visible
//   wait hidden <window>   until the window is hidden (or does not exist)
//   wait enabled <window>  until the window is visible and enabled
//   click <window>         a left click on the window, once it is visible, enabled and not
//                          under the message box
//   doubleclick <window>   the same with a double click
//   key <key>              a key released: Escape, Enter, PadEnter, Up, Down, Left, Right, Tab,
//                          Space, Backspace, or a scan code from 1 to 255
//   type <window> <text>   the window's text becomes the rest of the line
//   frames <n>             let n frames pass (1 to 1000000)
//   limit <n>              the frames any later wait or click may take before the script
//                          fails (1 to 1000000; 3600 until set)
//   screenshot             the game window's picture saved as the game saves screenshots,
//                          and beside it "<picture>.widgets", the sheet of the windows it
//                          shows (gui/WidgetSheet.h)
//   print <text>           the rest of the line on the console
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
    Click,
    DoubleClick,
    Key,
    Type,
    Frames,
    Limit,
    Screenshot,
    Print,
    Quit,
};

struct CScriptStep {
    EScriptOp m_eOp = EScriptOp::Print;
    int32_t m_nLine = 0;
    // The stage id, the key's scan code or the frame count.
    int32_t m_nNumber = 0;
    std::string m_strWindow;
    // What "type" writes and "print" says.
    std::string m_strText;
};

class CPlayerScript {
public:
    static constexpr size_t kMaxBytes = 1u << 20;
    static constexpr size_t kMaxLineBytes = 4096;
    static constexpr size_t kMaxSteps = 10000;
    static constexpr int32_t kMaxFrames = 1000000;
    static constexpr int32_t kDefaultLimit = 3600;

    // False with the reason in Error() (and no steps) when the text is refused.
    bool Read(const std::string& text);
    // Reads a file; a file that cannot be read is refused like a bad text.
    bool ReadFile(const std::string& path);

    const std::vector<CScriptStep>& Steps() const { return m_Steps; }
    const std::string& Error() const { return m_strError; }

    // The scan code of a key's name or number; 0 for none.
    static int32_t KeyCode(const std::string& word);
    // The step as the script says it, for the runner's reports.
    static std::string Describe(const CScriptStep& step);

private:
    bool ReadLine(const std::string& line, int32_t number);
    bool Refuse(int32_t line, const std::string& why);

    std::vector<CScriptStep> m_Steps;
    std::string m_strError;
};
