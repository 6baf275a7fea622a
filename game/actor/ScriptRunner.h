#pragma once

// The actor script language: a script is an XML file whose root "scripts" holds "script" lines,
// each with a "command" word, a "parameter" text and a "speed". An actor that runs scripts
// owns a runner, which loads the file, hands out one decoded command at a time and keeps the
// script's labels, named constants ("ENUM") and variables ("DEFINEVALUE"). The actor carries
// each command out (CActor::ExecuteScriptCommand); the control words (IF, ELSE, ENDIF, WHILE,
// ENDWHILE, GOTO, ENUM, DEFINEVALUE, SETVALUE) work alike for every actor (Actor.h).
//
// Scripts are outside data: a line is kept as command ":" parameter ":" speed, texts are cut to
// 255 characters, a parameter holding ":" loses what follows, and a line whose word is none of
// the language's becomes a line that does nothing (code 7, as a LABEL does at run time). Such a
// line, a parameter that is not the numbers its word takes and a speed that is no number are
// reported with the file and line as the script loads. A file that cannot be read (or whose root
// is not "scripts") leaves the runner stopped and without lines, and a script that runs past its
// last line without END stops there as END would stop it.
//   runner states: 0 running, 1 paused, 2 stopped
//
// Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "Common/OrvoString.h"

// The command codes (5 and 12 are unused; MOVE and BREATH share 15).
enum EScriptCode : int32_t {
    SCRIPT_IF = 0,
    SCRIPT_ELSE = 1,
    SCRIPT_ENDIF = 2,
    SCRIPT_WHILE = 3,
    SCRIPT_ENDWHILE = 4,
    SCRIPT_GOTO = 6,
    SCRIPT_LABEL = 7,
    SCRIPT_END = 8,
    SCRIPT_INIT = 9,
    SCRIPT_SETUP = 10,
    SCRIPT_POSITION = 11,
    SCRIPT_ASSIST = 13,
    SCRIPT_BEGIN = 14,
    SCRIPT_MOVE = 15,
    SCRIPT_KICK2POS = 16,
    SCRIPT_KICK2ACTOR = 17,
    SCRIPT_POWERPASS = 18,
    SCRIPT_PLAY = 19,
    SCRIPT_GET = 20,
    SCRIPT_ENDSCRIPT = 21,
    SCRIPT_TALK = 22,
    SCRIPT_EFFECT = 23,
    SCRIPT_HOLDBALL = 24,
    SCRIPT_THROW2POS = 25,
    SCRIPT_THROW2ACTOR = 26,
    SCRIPT_AUTOPASS = 27,
    SCRIPT_AUTOSHOOT = 28,
    SCRIPT_WAIT = 29,
    SCRIPT_LOOKATPOS = 30,
    SCRIPT_LOOKATACTOR = 31,
    SCRIPT_CALLACTORMOVE = 32,
    SCRIPT_SETACTORINIT = 33,
    SCRIPT_SETACTORPOSITION = 34,
    SCRIPT_INITACTOR = 35,
    SCRIPT_ADDDROPITEMS = 36,
    SCRIPT_ADDEQUIPITEMS = 37,
    SCRIPT_ADDSCORE = 38,
    SCRIPT_USEITEM = 39,
    SCRIPT_USESA = 40,
    SCRIPT_USEUA = 41,
    SCRIPT_MOVETOTARGET = 42,
    SCRIPT_ENUM = 43,
    SCRIPT_DEFINEVALUE = 44,
    SCRIPT_SETVALUE = 45,
};

// One decoded command: its code, a 512-byte parameter area and the animation speed.
struct CScriptCommand {
    static constexpr int kParameterBytes = 512;
    static constexpr int kTextLength = 255;

    int32_t m_Code = SCRIPT_END;
    union {
        char16_t m_Text[kParameterBytes / 2];
        int32_t m_Int;
        float m_Floats[4];
        uint8_t m_Bytes[kParameterBytes];
    };
    float m_fSpeed = 1.0f;

    CScriptCommand() { Clear(); }
    void Clear() {
        for (uint8_t& b : m_Bytes) b = 0;
    }
    // The text form of the parameter (up to its terminator).
    OrvoWString Text() const { return OrvoWString(m_Text); }
    void SetText(const OrvoWString& text);
};

class CScriptRunner {
public:
    enum EState : int32_t { STATE_RUNNING = 0, STATE_PAUSED = 1, STATE_STOPPED = 2 };
    enum EVariableType : int32_t { VAR_BOOL = 0, VAR_INT = 1, VAR_FLOAT = 2, VAR_WSTRING = 3 };

    struct CVariable {
        int32_t m_Type = VAR_BOOL;
        bool m_bValue = false;
        int32_t m_nValue = 0;
        float m_fValue = 0.0f;
        OrvoWString m_strValue;
    };
    struct CWLess {
        bool operator()(const OrvoWString& a, const OrvoWString& b) const { return a.Cmp(b.c_str()) < 0; }
    };

    CScriptRunner();

    // Parses the file (a file that does not parse leaves no lines and the runner stopped);
    // afterwards the runner runs from the first line.
    void Load(const char* file);
    // No lines, no labels, before the first line, stopped; constants and variables stay.
    void Reset();
    const CScriptCommand& NextCommand();
    const CScriptCommand& GetCommand() const { return m_Command; }

    int32_t FindLabel(const OrvoWString& name) const;
    int32_t FindConstant(const OrvoWString& name) const;
    void AddConstant(const OrvoWString& name, int32_t value);
    void DefineVariable(const OrvoWString& typeWord, const OrvoWString& name);
    void SetVariable(const OrvoWString& name, const OrvoWString& text);
    bool CompareVariable(const OrvoWString& name, const OrvoWString& text) const;
    const CVariable* FindVariable(const OrvoWString& name) const;

    int32_t GetState() const { return m_State; }
    void SetState(int32_t state) { m_State = state; }
    bool HasLines() const { return !m_Lines.empty(); }
    int32_t GetLineCount() const { return int32_t(m_Lines.size()); }
    const OrvoWString& GetLine(int32_t i) const { return m_Lines[size_t(i)]; }
    int32_t GetCurrentLine() const { return m_CurrentLine; }
    void SetCurrentLine(int32_t line) { m_CurrentLine = line; }
    // The interruption: the line to hand out again.
    int32_t GetInterruptLine() const { return m_InterruptLine; }
    bool IsInterrupted() const { return m_Interrupted != 0; }
    void Interrupt() {
        m_InterruptLine = m_CurrentLine;
        m_Interrupted = 1;
    }
    void SkipInterruptedLine() {
        m_CurrentLine = m_InterruptLine;
        m_Interrupted = 0;
    }

    // The code of a command word; -1 for a word the language does not have.
    static int32_t CodeOfWord(const OrvoWString& word);

private:
    void Decode(const OrvoWString& line);

    std::vector<OrvoWString> m_Lines;
    int32_t m_CurrentLine = -1;
    CScriptCommand m_Command;
    int32_t m_InterruptLine = -1;
    int32_t m_Interrupted = 0;
    int32_t m_State = STATE_STOPPED;
    std::map<OrvoWString, int32_t, CWLess> m_Labels;
    std::map<OrvoWString, int32_t, CWLess> m_Constants;
    std::map<OrvoWString, CVariable, CWLess> m_Variables;
};

// A copy of a text without any blank.
OrvoWString ScriptText_WithoutBlanks(const OrvoWString& text);
