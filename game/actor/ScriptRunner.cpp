/*
 * Turns an XML script into a list of text lines and hands them out as decoded commands, one per
 * call. Load checks each row, joins it to "command:parameter:speed" and notes where the labels
 * stand; NextCommand picks the line and Decode looks its word up in kWords to learn how to read
 * the parameter. All commands share one m_Command, so a returned reference shows the new contents
 * after the next call. Jumps are made by the caller, which sets the current line from a label's
 * index. Constants and variables are kept by name beside the lines.
 */
#include "actor/ScriptRunner.h"

#include <cmath>

#include "Common/OrvoStringUtil.h"
#include "Math/OrvoVector.h"
#include "data/DataTableReader.h"

namespace {

// Decides which member of the command's parameter union Decode fills. FORM_NOTHING and FORM_ZERO
// both leave the area all zero.
enum EParameterForm {
    FORM_NOTHING,
    FORM_TEXT,
    FORM_TEXT_NO_BLANKS,
    FORM_INT,
    FORM_VEC3,
    FORM_VEC4,
    FORM_FLAG,
    FORM_ZERO
};

// Codes need not be unique: MOVE and BREATH share one, with text in the first case and three
// floats in the second. The word END gives SCRIPT_ENDSCRIPT, while SCRIPT_END is what NextCommand
// hands out when it has no line to give.
struct CWordEntry {
    const char* m_Word;
    int32_t m_Code;
    EParameterForm m_Form;
};

// The language's words in the order they are tested.
const CWordEntry kWords[] = {
    {"IF", SCRIPT_IF, FORM_TEXT},
    {"ELSE", SCRIPT_ELSE, FORM_NOTHING},
    {"ENDIF", SCRIPT_ENDIF, FORM_NOTHING},
    {"WHILE", SCRIPT_WHILE, FORM_TEXT},
    {"ENDWHILE", SCRIPT_ENDWHILE, FORM_NOTHING},
    {"GOTO", SCRIPT_GOTO, FORM_TEXT},
    {"LABEL", SCRIPT_LABEL, FORM_TEXT},
    {"INIT", SCRIPT_INIT, FORM_TEXT},
    {"SETUP", SCRIPT_SETUP, FORM_TEXT},
    {"POSITION", SCRIPT_POSITION, FORM_TEXT},
    {"ASSIST", SCRIPT_ASSIST, FORM_TEXT},
    {"BEGIN", SCRIPT_BEGIN, FORM_ZERO},
    {"MOVE", SCRIPT_MOVE, FORM_TEXT},
    {"BREATH", SCRIPT_MOVE, FORM_VEC3},
    {"KICK2POS", SCRIPT_KICK2POS, FORM_VEC3},
    {"KICK2ACTOR", SCRIPT_KICK2ACTOR, FORM_TEXT},
    {"POWERPASS", SCRIPT_POWERPASS, FORM_VEC4},
    {"PLAY", SCRIPT_PLAY, FORM_TEXT},
    {"GET", SCRIPT_GET, FORM_FLAG},
    {"END", SCRIPT_ENDSCRIPT, FORM_ZERO},
    {"TALK", SCRIPT_TALK, FORM_TEXT},
    {"EFFECT", SCRIPT_EFFECT, FORM_TEXT},
    {"HOLDBALL", SCRIPT_HOLDBALL, FORM_NOTHING},
    {"THROW2POS", SCRIPT_THROW2POS, FORM_VEC3},
    {"THROW2ACTOR", SCRIPT_THROW2ACTOR, FORM_TEXT},
    {"AUTOPASS", SCRIPT_AUTOPASS, FORM_NOTHING},
    {"AUTOSHOOT", SCRIPT_AUTOSHOOT, FORM_VEC3},
    {"WAIT", SCRIPT_WAIT, FORM_NOTHING},
    {"LOOKATPOS", SCRIPT_LOOKATPOS, FORM_VEC3},
    {"LOOKATACTOR", SCRIPT_LOOKATACTOR, FORM_TEXT},
    {"CALLACTORMOVE", SCRIPT_CALLACTORMOVE, FORM_TEXT},
    {"SETACTORINIT", SCRIPT_SETACTORINIT, FORM_TEXT},
    {"SETACTORPOSITION", SCRIPT_SETACTORPOSITION, FORM_TEXT},
    {"INITACTOR", SCRIPT_INITACTOR, FORM_NOTHING},
    {"ADDDROPITEMS", SCRIPT_ADDDROPITEMS, FORM_TEXT},
    {"ADDEQUIPITEMS", SCRIPT_ADDEQUIPITEMS, FORM_TEXT},
    {"ADDSCORE", SCRIPT_ADDSCORE, FORM_TEXT},
    {"USEITEM", SCRIPT_USEITEM, FORM_INT},
    {"USESA", SCRIPT_USESA, FORM_INT},
    {"USEUA", SCRIPT_USEUA, FORM_NOTHING},
    {"MOVETOTARGET", SCRIPT_MOVETOTARGET, FORM_TEXT},
    {"ENUM", SCRIPT_ENUM, FORM_TEXT},
    {"DEFINEVALUE", SCRIPT_DEFINEVALUE, FORM_TEXT_NO_BLANKS},
    {"SETVALUE", SCRIPT_SETVALUE, FORM_TEXT_NO_BLANKS},
};

// Used both at load, to report bad words, and at each decode, so the two cannot disagree about
// what a word is. The result points into the static table and stays valid.
const CWordEntry* FindWord(const OrvoWString& word) {
    const OrvoString narrow = word.ToString();
    for (const CWordEntry& entry : kWords)
        if (narrow.Cmp(entry.m_Word) == 0) return &entry;
    return nullptr;
}

// A missing attribute and an empty one are treated alike.
OrvoString AttributeOr(CDataRow& row, const char* name, const char* fallback) {
    const char* value = row.Text(name);
    return OrvoString(value != nullptr && value[0] != '\0' ? value : fallback);
}

// The numbers a parameter form needs (0 for the forms that take none).
int NumbersOf(EParameterForm form) {
    return form == FORM_VEC3 ? 3 : form == FORM_VEC4 ? 4 : form == FORM_INT ? 1 : 0;
}

// Reports what a line's executor would not understand, and gives the speed to keep: a speed
// that is not a number (or an absurd one) becomes "0", which leaves the animation speed alone.
OrvoString CheckLine(CDataRow& row, const OrvoString& command, const OrvoString& parameter,
                     const OrvoString& speed) {
    // Just the speed is replaced here. A bad parameter is reported but stays in the line as
    // written, and the conversion in Decode deals with it.
    const CWordEntry* entry = FindWord(command.ToWString());
    if (entry == nullptr) {
        row.Report("command \"%s\" is no word of the script language; the line does nothing",
                   command.c_str());
    } else if (const int numbers = NumbersOf(entry->m_Form); numbers > 0) {
        // Load passes a single blank for a missing parameter, so the list case refuses that text
        // by name.
        const bool usable = numbers == 1
                                ? Data_IsNumber(parameter.c_str())
                                : Data_IsNumberList(parameter.c_str(), numbers) && parameter.Cmp(" ") != 0;
        if (!usable)
            row.Report("%s takes %d number%s, not \"%s\"; 0 is taken", command.c_str(), numbers,
                       numbers == 1 ? "" : "s", parameter.c_str());
    }
    const float value = OrvoStringConverter::ToFloat(speed);
    // "-100" is kept as written and "101" becomes "0". The comparison is phrased so that a NaN
    // fails it and is replaced as well.
    if (Data_IsNumber(speed.c_str()) && std::fabs(value) <= 100.0f) return speed;
    row.Report("speed \"%s\" is not a number from -100 to 100; 0 is taken", speed.c_str());
    return OrvoString("0");
}

}  // namespace

void CScriptCommand::SetText(const OrvoWString& text) {
    Clear();
    // At most 255 of the 256 units are filled, and Clear has zeroed them all, so the text stays
    // terminated: of 300 characters the first 255 remain.
    const int n = text.Length() < kTextLength ? text.Length() : kTextLength;
    for (int i = 0; i < n; ++i) m_Text[i] = text.c_str()[i];
}

// Removes the space character alone; tabs and line breaks stay.
OrvoWString ScriptText_WithoutBlanks(const OrvoWString& text) {
    OrvoWString out;
    for (int i = 0; i < text.Length(); ++i)
        if (text.c_str()[i] != u' ') out += text.c_str()[i];
    return out;
}

CScriptRunner::CScriptRunner() {
    // Until the first NextCommand, GetCommand reads like a script that has ended.
    m_Command.m_Code = SCRIPT_END;
    m_Command.m_fSpeed = 1.0f;
}

void CScriptRunner::Load(const char* file) {
    // A new script starts with no constants or variables from the one before, whereas Reset leaves
    // those in place.
    m_Lines.clear();
    m_Labels.clear();
    m_Constants.clear();
    m_Variables.clear();
    m_CurrentLine = -1;
    m_Interrupted = 0;
    CDataRows document, lines;
    CDataRow root, row;
    // A script that cannot be read (or is none: actors are given scripts that may not exist)
    // leaves its actor without one; a runner left running would hold a mission's guide for ever.
    if (file == nullptr || !document.ParseDocument(file, "scripts", false, "the actor has no script") ||
        !document.Read(0, root)) {
        m_State = STATE_STOPPED;
        return;
    }
    root.Children("script", lines);
    for (unsigned i = 0; i < lines.Count(); ++i) {
        // An unreadable row is skipped and takes up no line number.
        if (!lines.Read(i, row)) continue;
        const OrvoString command = AttributeOr(row, "command", "");
        const OrvoString parameter = AttributeOr(row, "parameter", " ");
        const OrvoString speed = CheckLine(row, command, parameter, AttributeOr(row, "speed", "0"));
        if (command.Cmp("LABEL") == 0 && parameter.Cmp(" ") != 0) {
            const OrvoWString label = parameter.ToWString();
            if (m_Labels.find(label) == m_Labels.end()) m_Labels[label] = int32_t(m_Lines.size());
        }
        OrvoString line = command;
        line += ":";
        line += parameter;
        line += ":";
        line += speed;
        m_Lines.push_back(line.ToWString());
    }
    // A script without rows also starts as running; the first NextCommand finds no line and stops
    // it.
    m_State = STATE_RUNNING;
}

void CScriptRunner::Reset() {
    m_Lines.clear();
    m_Labels.clear();
    m_CurrentLine = -1;
    m_State = STATE_STOPPED;
}

int32_t CScriptRunner::CodeOfWord(const OrvoWString& word) {
    // Gives -1 for an unknown word, where Decode makes the same word a LABEL.
    const CWordEntry* entry = FindWord(word);
    return entry != nullptr ? entry->m_Code : -1;
}

const CScriptCommand& CScriptRunner::NextCommand() {
    // Paused and stopped runners both answer SCRIPT_END and leave the line alone, so a paused
    // script set running again goes on where it was. The state, not the code, tells the two apart.
    if (m_State != STATE_RUNNING) {
        m_Command.m_Code = SCRIPT_END;
        m_Command.Clear();
        m_Command.m_fSpeed = 1.0f;
        return m_Command;
    }
    int32_t line = m_CurrentLine + 1;
    if (m_Interrupted != 0) {
        line = m_InterruptLine;
        m_Interrupted = 0;
    }
    m_CurrentLine = line;
    // A line below 0, which SetCurrentLine can lead to, ends the script just like one past the
    // end.
    if (line < 0 || line >= int32_t(m_Lines.size())) {
        // Past its last line a script without END is over as if it had one: a runner that went
        // on running would hold whatever waits for the script (a mission's guide) for ever.
        m_State = STATE_STOPPED;
        m_Command.m_Code = SCRIPT_END;
        m_Command.Clear();
        m_Command.m_fSpeed = 1.0f;
        return m_Command;
    }
    Decode(m_Lines[size_t(line)]);
    return m_Command;
}

void CScriptRunner::Decode(const OrvoWString& line) {
    const OrvoWStringVector pieces = OrvoStringUtil::Split(line, OrvoWString(u":"));
    const OrvoWString word = pieces.size() > 0 ? pieces[0] : OrvoWString();
    OrvoWString parameter = pieces.size() > 1 ? pieces[1] : OrvoWString();
    // Undoes the blank that Load put in for a missing parameter, so commands see an empty text.
    if (parameter.Cmp(u" ") == 0) parameter = OrvoWString();
    const OrvoWString speed = pieces.size() > 2 ? pieces[2] : OrvoWString();
    const CWordEntry* entry = FindWord(word);
    if (entry == nullptr) {
        m_Command.m_Code = SCRIPT_LABEL;
        m_Command.Clear();
        m_Command.m_fSpeed = 0.0f;
        return;
    }
    m_Command.m_Code = entry->m_Code;
    // Clearing first matters because the forms share one union: after a long text, a three-number
    // command would otherwise find old characters in its fourth float.
    m_Command.Clear();
    switch (entry->m_Form) {
        case FORM_TEXT:
            m_Command.SetText(parameter);
            break;
        case FORM_TEXT_NO_BLANKS:
            m_Command.SetText(ScriptText_WithoutBlanks(parameter));
            break;
        case FORM_INT:
            m_Command.m_Int = OrvoStringConverter::ToInt(parameter.ToString());
            break;
        case FORM_VEC3: {
            const OrvoVec3 v = OrvoStringConverter::ToVec3(parameter.ToString());
            m_Command.m_Floats[0] = v.x;
            m_Command.m_Floats[1] = v.y;
            m_Command.m_Floats[2] = v.z;
            break;
        }
        case FORM_VEC4: {
            const OrvoVec4 v = OrvoStringConverter::ToVec4(parameter.ToString());
            for (int i = 0; i < 4; ++i) m_Command.m_Floats[i] = v[i];
            break;
        }
        case FORM_FLAG:
            // Every parameter other than REALPLAYER, an empty one included, gives 0.
            m_Command.m_Int = parameter.Cmp(u"REALPLAYER") == 0 ? 1 : 0;
            break;
        case FORM_ZERO:
        case FORM_NOTHING:
            break;
    }
    m_Command.m_fSpeed = OrvoStringConverter::ToFloat(speed.ToString());
}

int32_t CScriptRunner::FindLabel(const OrvoWString& name) const {
    auto found = m_Labels.find(name);
    // Callers must compare with -1, since 0 is a valid result for a label on the first line.
    return found != m_Labels.end() ? found->second : -1;
}

int32_t CScriptRunner::FindConstant(const OrvoWString& name) const {
    auto found = m_Constants.find(name);
    // A constant whose value is -1 looks the same as one that is not defined.
    return found != m_Constants.end() ? found->second : -1;
}

void CScriptRunner::AddConstant(const OrvoWString& name, int32_t value) {
    // The first definition holds, so running an ENUM line again, say inside a loop, changes
    // nothing.
    if (m_Constants.find(name) == m_Constants.end()) m_Constants[name] = value;
}

void CScriptRunner::DefineVariable(const OrvoWString& typeWord, const OrvoWString& name) {
    // Defining a name again keeps its type and present value, so a DEFINEVALUE inside a loop does
    // not reset the variable.
    if (m_Variables.find(name) != m_Variables.end()) return;
    // The index is stored as the type, so this order must match EVariableType. Any other type word
    // defines nothing.
    static const char16_t* const kTypes[] = {u"BOOL", u"INT", u"FLOAT", u"WSTRING"};
    for (int32_t type = 0; type < 4; ++type) {
        if (typeWord.Cmp(kTypes[type]) != 0) continue;
        CVariable variable;
        variable.m_Type = type;
        m_Variables[name] = variable;
        return;
    }
}

void CScriptRunner::SetVariable(const OrvoWString& name, const OrvoWString& text) {
    auto found = m_Variables.find(name);
    // Setting a name that was not defined is ignored; it does not create the variable.
    if (found == m_Variables.end()) return;
    CVariable& v = found->second;
    switch (v.m_Type) {
        case VAR_BOOL:
            // Exactly TRUE sets the flag, and any other text clears it.
            v.m_bValue = text.Cmp(u"TRUE") == 0;
            break;
        case VAR_INT:
            v.m_nValue = OrvoStringConverter::ToInt(text.ToString());
            break;
        case VAR_FLOAT:
            v.m_fValue = OrvoStringConverter::ToFloat(text.ToString());
            break;
        default:
            v.m_strValue = text;
            // Capped to the length that a command's text can carry.
            if (v.m_strValue.Length() > CScriptCommand::kTextLength)
                v.m_strValue.CapLength(CScriptCommand::kTextLength);
            break;
    }
}

bool CScriptRunner::CompareVariable(const OrvoWString& name, const OrvoWString& text) const {
    const CVariable* v = FindVariable(name);
    // An undefined variable equals no text at all, not even an empty one.
    if (v == nullptr) return false;
    switch (v->m_Type) {
        case VAR_BOOL:
            return v->m_bValue == (text.Cmp(u"TRUE") == 0);
        case VAR_INT:
            return v->m_nValue == OrvoStringConverter::ToInt(text.ToString());
        case VAR_FLOAT:
            // The text goes through the same conversion as in SetVariable, so exact equality works
            // here: a variable set with "0.5" matches "0.50". A variable that was defined but not
            // set still holds 0.
            return v->m_fValue == OrvoStringConverter::ToFloat(text.ToString());
        default:
            return v->m_strValue.Cmp(text.c_str()) == 0;
    }
}

const CScriptRunner::CVariable* CScriptRunner::FindVariable(const OrvoWString& name) const {
    auto found = m_Variables.find(name);
    // The pointer stays good while other variables are added, as map entries do not move, but Load
    // clears the map and ends it.
    return found != m_Variables.end() ? &found->second : nullptr;
}
