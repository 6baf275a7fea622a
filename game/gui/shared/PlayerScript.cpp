/*
 * Turns the text of a script into checked steps, turns a step back into words for reports, and
 * measures how many frames went by between two beats. ReadFile gathers the bytes and hands them to
 * Read, which splits them into lines. ReadLine finds the first word in a table and reads the
 * arguments by the shape the table gives, and ResolveMarks runs last, as it needs the complete
 * list of steps. Failures go through Refuse, which empties the steps, so a caller gets either the
 * whole script or none of it and a reason. CScriptClock shares nothing with the reader; its state
 * is what the previous beat left.
 */
#include "gui/shared/PlayerScript.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The name is compared exactly, so "enter" is not "Enter" and is then tried as a number, which
// fails.
struct CKeyName {
    const char* name;
    int32_t code;
};
// DirectInput scan codes, the codes the screens' key handlers read.
constexpr CKeyName kKeys[] = {{"Escape", 1}, {"Enter", 28},    {"PadEnter", 156}, {"Up", 200},
                              {"Down", 208}, {"Left", 203},    {"Right", 205},    {"Tab", 15},
                              {"Space", 57}, {"Backspace", 14}};

// A row ties a word to its operation and to the shape of its arguments. ReadLine switches on the
// shape and not on the word, so a new word with a known shape needs a row, an operation and a case
// in Describe, but no new parsing.
struct CCommand {
    const char* word;
    EScriptOp op;
    // What follows the word: nothing, a window, a number, a window and a text, a text, a key,
    // a window and maybe a point, a point with maybe a button and frames, a key and frames, a
    // point, a point with maybe a button, a window and a distance.
    enum EArgs {
        NONE,
        WINDOW,
        NUMBER,
        WINDOW_TEXT,
        TEXT,
        KEY,
        WINDOW_POINT,
        PRESS,
        KEY_FRAMES,
        POINT,
        BUTTON_POINT,
        WINDOW_OFFSET,
        // One word that no earlier mark in the script has used.
        NAME
    } args;
};
constexpr CCommand kCommands[] = {
    {"click", EScriptOp::Click, CCommand::WINDOW_POINT},
    {"doubleclick", EScriptOp::DoubleClick, CCommand::WINDOW_POINT},
    {"key", EScriptOp::Key, CCommand::KEY},
    {"type", EScriptOp::Type, CCommand::WINDOW_TEXT},
    {"stroke", EScriptOp::Stroke, CCommand::TEXT},
    {"press", EScriptOp::Press, CCommand::PRESS},
    {"down", EScriptOp::Down, CCommand::BUTTON_POINT},
    {"up", EScriptOp::Up, CCommand::BUTTON_POINT},
    {"drag", EScriptOp::Drag, CCommand::WINDOW_OFFSET},
    {"hold", EScriptOp::Hold, CCommand::KEY_FRAMES},
    {"move", EScriptOp::Move, CCommand::POINT},
    {"frames", EScriptOp::Frames, CCommand::NUMBER},
    {"limit", EScriptOp::Limit, CCommand::NUMBER},
    {"screenshot", EScriptOp::Screenshot, CCommand::NONE},
    {"print", EScriptOp::Print, CCommand::TEXT},
    {"mark", EScriptOp::Mark, CCommand::NAME},
    {"quit", EScriptOp::Quit, CCommand::NONE},
};
// Looked up with the word after "wait", so a word may stand in both tables without a clash.
constexpr CCommand kWaits[] = {
    {"stage", EScriptOp::WaitStage, CCommand::NUMBER},
    {"shown", EScriptOp::WaitShown, CCommand::WINDOW},
    {"hidden", EScriptOp::WaitHidden, CCommand::WINDOW},
    {"enabled", EScriptOp::WaitEnabled, CCommand::WINDOW},
    {"text", EScriptOp::WaitText, CCommand::WINDOW_TEXT},
    {"image", EScriptOp::WaitImage, CCommand::WINDOW_TEXT},
    {"play", EScriptOp::WaitPlay, CCommand::NUMBER},
    {"chat", EScriptOp::WaitChat, CCommand::NONE},
    {"still", EScriptOp::WaitStill, CCommand::NONE},
    {"effect", EScriptOp::WaitEffect, CCommand::WINDOW},
};

// The carriage return counts as a blank because lines are split at '\n' alone: a line ending in
// "\r\n" then reads like one ending in '\n'.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The next word of `line` from `at`, which moves past it and the blanks behind it.
std::string NextWord(const std::string& line, size_t& at) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    const size_t start = at;
    while (at < line.size() && !IsBlank(line[at])) ++at;
    // At the end of the line this is an empty word, which the callers take as a missing argument.
    // The blanks behind the word are skipped as well, so that `at < line.size()` means another
    // argument follows.
    std::string word = line.substr(start, at - start);
    while (at < line.size() && IsBlank(line[at])) ++at;
    return word;
}

// A whole decimal number from `low` to `high`.
bool ReadNumber(const std::string& word, int32_t low, int32_t high, int32_t& value) {
    // Nine digits give at most 999999999, which fits both a 32-bit long and int32_t, so the
    // conversion cannot overflow. Leading zeros count towards the nine.
    if (word.empty() || word.size() > 9) return false;
    // Done before strtol, which would itself accept a sign or leading space and stop quietly at
    // the first other character.
    for (char c : word)
        if (c < '0' || c > '9') return false;
    const long parsed = std::strtol(word.c_str(), nullptr, 10);
    if (parsed < low || parsed > high) return false;
    // Written only on success; after a refusal the caller's value is as it was.
    value = int32_t(parsed);
    return true;
}

// A whole decimal number from -high to high, with its sign.
bool ReadSigned(const std::string& word, int32_t high, int32_t& value) {
    // A lone "-" leaves an empty rest and "--5" leaves "-5"; ReadNumber refuses both.
    const bool negative = !word.empty() && word[0] == '-';
    if (!ReadNumber(negative ? word.substr(1) : word, 0, high, value)) return false;
    if (negative) value = -value;
    return true;
}

std::string TrimmedEnd(std::string text) {
    while (!text.empty() && IsBlank(text.back())) text.pop_back();
    return text;
}

// Returns a pointer into the constant table, or null for an unknown word; the comparison is exact,
// capitals included.
const CCommand* Find(const CCommand* table, size_t count, const std::string& word) {
    for (size_t i = 0; i < count; ++i)
        if (word == table[i].word) return &table[i];
    return nullptr;
}

}  // namespace

// Scan codes run on without a gap along a row, so a key's code is the row's first plus its place:
// 'e' is at index 2 of the row from 16, hence 18, and '0' is at index 9 of the row from 2, hence
// 11. Capitals, tabs and punctuation are in no row and give 0.
int32_t CPlayerScript::KeyOfCharacter(char character) {
    // The rows of a US keyboard from their first scan code.
    static const struct {
        const char* keys;
        int32_t first;
    } kRows[] = {{"1234567890", 2}, {"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}, {" ", 57}};
    for (const auto& row : kRows)
        for (int32_t i = 0; row.keys[i] != '\0'; ++i)
            if (row.keys[i] == character) return row.first + i;
    return 0;
}

// Returns false so that a caller can refuse and return in one statement. A line of 0 stands for
// the script as a whole and leaves out the prefix. The line comes by value and the reason as a
// string of its own, because clearing the steps destroys the step ResolveMarks takes them from.
bool CPlayerScript::Refuse(int32_t line, const std::string& why) {
    m_Steps.clear();
    m_strError = line > 0 ? "line " + std::to_string(line) + ": " + why : why;
    return false;
}

// Names are tried before numbers. A digit is a scan code here and not the key with that digit: "1"
// gives code 1, which is Escape, while the digit key 1 has code 2.
int32_t CPlayerScript::KeyCode(const std::string& word) {
    for (const CKeyName& key : kKeys)
        if (word == key.name) return key.code;
    int32_t code = 0;
    // The range starts at 1, which keeps 0 free to mean no key.
    return ReadNumber(word, 1, 255, code) ? code : 0;
}

// Two pixel coordinates from the line; with `percent`, both may instead be percentages of the
// window's width and height ("50%").
static bool ReadPoint(const std::string& line, size_t& at, CScriptStep& step, bool percent = false) {
    std::string x = NextWord(line, at);
    std::string y = NextWord(line, at);
    const bool px = !x.empty() && x.back() == '%', py = !y.empty() && y.back() == '%';
    // Mixed units such as "50% 20" are refused, and so are percentages where the step has no
    // window to measure them by.
    if (px != py || (px && !percent)) return false;
    if (px) {
        x.pop_back();
        y.pop_back();
        // Set before the numbers are checked; that does no harm, since the callers drop the step
        // when this returns false.
        step.m_bPercent = true;
        return ReadNumber(x, 0, 100, step.m_nX) && ReadNumber(y, 0, 100, step.m_nY);
    }
    return ReadNumber(x, 0, CPlayerScript::kMaxPixel, step.m_nX) &&
           ReadNumber(y, 0, CPlayerScript::kMaxPixel, step.m_nY);
}

// Adds at most one step. A blank line or a bare comment returns true and adds none, so true does
// not mean that the list grew.
bool CPlayerScript::ReadLine(const std::string& text, int32_t number) {
    // The '#' cuts the line wherever it stands, so the text of a "type" or "print" cannot hold
    // one. Without a '#', find gives npos and substr takes the whole line. Trimming the end here
    // is what lets later checks read `at == line.size()` as nothing left.
    const std::string line = TrimmedEnd(text.substr(0, text.find('#')));
    size_t at = 0;
    std::string word = NextWord(line, at);
    if (word.empty()) return true;
    const CCommand* command = nullptr;
    if (word == "wait") {
        word = NextWord(line, at);
        command = Find(kWaits, sizeof kWaits / sizeof kWaits[0], word);
        // A bare "wait" ends here too, with an empty word.
        if (command == nullptr) return Refuse(number, "wait for what: \"" + word + "\"");
    } else {
        command = Find(kCommands, sizeof kCommands / sizeof kCommands[0], word);
        if (command == nullptr) return Refuse(number, "no such step: \"" + word + "\"");
    }
    // Only steps count, not blank lines or comments. The message spells the limit out, as others
    // below do, so a changed constant needs its message changed with it.
    if (m_Steps.size() == kMaxSteps) return Refuse(number, "more than 10000 steps");
    CScriptStep step;
    step.m_eOp = command->op;
    // Kept for errors found after the line has been read, as in ResolveMarks.
    step.m_nLine = number;
    switch (command->args) {
        case CCommand::NONE:
            break;
        case CCommand::WINDOW:
        case CCommand::WINDOW_TEXT:
            step.m_strWindow = NextWord(line, at);
            if (step.m_strWindow.empty())
                return Refuse(number, command->op == EScriptOp::WaitEffect ? "an effect name is missing"
                                                                           : "a window name is missing");
            // Takes the rest of the line as it is, inner blanks included; it may be empty, which
            // is not refused.
            if (command->args == CCommand::WINDOW_TEXT) step.m_strText = line.substr(at);
            break;
        case CCommand::NUMBER: {
            const std::string value = NextWord(line, at);
            const bool stage = command->op == EScriptOp::WaitStage;
            if (command->op == EScriptOp::WaitPlay) {
                if (!ReadNumber(value, 1, 2, step.m_nNumber))
                    return Refuse(number, "a half, 1 or 2, is missing");
                if (at < line.size()) {
                    if (NextWord(line, at) != "until")
                        return Refuse(number, "a half is followed by \"until <mark>\"");
                    // Only the name is stored. The mark lies further down the script, so whether
                    // it exists is settled by ResolveMarks.
                    step.m_strText = NextWord(line, at);
                    if (step.m_strText.empty()) return Refuse(number, "the mark's name is missing");
                }
                break;
            }
            // A stage id may be 0, while a count of frames starts at 1.
            if (!ReadNumber(value, stage ? 0 : 1, stage ? 29 : kMaxFrames, step.m_nNumber))
                return Refuse(number, stage ? "a stage id from 0 to 29 is missing"
                                            : "a number from 1 to 1000000 is missing");
            break;
        }
        case CCommand::KEY:
            step.m_nNumber = KeyCode(NextWord(line, at));
            if (step.m_nNumber == 0) return Refuse(number, "no such key");
            break;
        case CCommand::TEXT:
            step.m_strText = line.substr(at);
            // "print" may have an empty text; the checks below are for "stroke" alone.
            if (command->op != EScriptOp::Stroke) break;
            if (step.m_strText.empty()) return Refuse(number, "the keys to strike are missing");
            // Checking the characters now refuses the script before any of its steps has run. A
            // tab inside the text is refused, as it has no entry in KeyOfCharacter.
            for (char c : step.m_strText)
                if (KeyOfCharacter(c) == 0)
                    return Refuse(number,
                                  std::string("no key types \"") + c + "\" (digits, small letters, blanks)");
            break;
        case CCommand::WINDOW_POINT:
            step.m_strWindow = NextWord(line, at);
            if (step.m_strWindow.empty())
                return Refuse(number, command->op == EScriptOp::WaitEffect ? "an effect name is missing"
                                                                           : "a window name is missing");
            if (at < line.size()) {
                // The one shape that allows percentages, since its point is measured within a
                // window.
                if (!ReadPoint(line, at, step, true))
                    return Refuse(number, "a point is two numbers from 0 to 16383, or two percentages");
                step.m_bPoint = true;
            }
            break;
        case CCommand::POINT:
        case CCommand::PRESS:
        case CCommand::BUTTON_POINT:
            // These three shapes build on each other: a point, then maybe a button, then maybe
            // frames, each leaving at its own break. "press 100 200 right 5" gives X 100, Y 200,
            // button 1 and frames 5; "press 100 200 5" keeps button 0 and still reads 5 as the
            // frames.
            if (!ReadPoint(line, at, step)) return Refuse(number, "a point is two numbers from 0 to 16383");
            if (command->args == CCommand::POINT) break;
            // Looks ahead without moving `at`, so a word that is no button is left for the number
            // of frames or for the check after the switch.
            if (at < line.size() && (line.compare(at, 4, "left") == 0 || line.compare(at, 5, "right") == 0)) {
                const std::string button = NextWord(line, at);
                // The look ahead compares only the first letters, so "lefty" gets this far and is
                // refused here.
                if (button != "left" && button != "right") return Refuse(number, "no such button");
                step.m_nButton = button == "right" ? 1 : 0;
            }
            if (command->args == CCommand::BUTTON_POINT) break;
            // Without a number the step keeps its default of 1 frame.
            if (at < line.size() && !ReadNumber(NextWord(line, at), 1, kMaxFrames, step.m_nFrames))
                return Refuse(number, "a number of frames from 1 to 1000000 is missing");
            break;
        case CCommand::WINDOW_OFFSET:
            step.m_strWindow = NextWord(line, at);
            if (step.m_strWindow.empty())
                return Refuse(number, command->op == EScriptOp::WaitEffect ? "an effect name is missing"
                                                                           : "a window name is missing");
            // The || evaluates from left to right, so the first word goes to X and the second to
            // Y.
            if (!ReadSigned(NextWord(line, at), kMaxPixel, step.m_nX) ||
                !ReadSigned(NextWord(line, at), kMaxPixel, step.m_nY))
                return Refuse(number, "a distance is two numbers from -16383 to 16383");
            break;
        case CCommand::NAME:
            step.m_strText = NextWord(line, at);
            if (step.m_strText.empty()) return Refuse(number, "the mark's name is missing");
            // With names unique, a wait's name can mean only one place in the script.
            for (const CScriptStep& before : m_Steps)
                if (before.m_eOp == EScriptOp::Mark && before.m_strText == step.m_strText)
                    return Refuse(number, "the mark \"" + step.m_strText + "\" is there already");
            break;
        case CCommand::KEY_FRAMES:
            step.m_nNumber = KeyCode(NextWord(line, at));
            if (step.m_nNumber == 0) return Refuse(number, "no such key");
            // Unlike a press, a hold must name its frames; the default of 1 does not stand in.
            if (!ReadNumber(NextWord(line, at), 1, kMaxFrames, step.m_nFrames))
                return Refuse(number, "a number of frames from 1 to 1000000 is missing");
            break;
    }
    // The two text shapes copy the rest of the line without moving `at`, so they are left out of
    // this check. For the others, leftover words are an error: "quit now" is refused.
    if (command->args != CCommand::WINDOW_TEXT && command->args != CCommand::TEXT && at < line.size())
        return Refuse(number, "more than the step takes: \"" + line.substr(at) + "\"");
    m_Steps.push_back(step);
    return true;
}

bool CPlayerScript::Read(const std::string& text) {
    m_Steps.clear();
    m_strError.clear();
    if (text.size() > kMaxBytes) return Refuse(0, "the script is larger than 1 MiB");
    size_t start = 0;
    // With `<=`, the empty piece after a final '\n' is read as one more blank line, and an empty
    // text passes as a script without steps. For "quit\n" start goes 0, 5, 6 and the loop ends.
    // Blank lines are numbered too, so errors name the line as an editor counts it.
    for (int32_t number = 1; start <= text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Measured on the raw line, with its comment and carriage return.
        if (end - start > kMaxLineBytes) return Refuse(number, "the line is longer than 4096 bytes");
        if (!ReadLine(text.substr(start, end - start), number)) return false;
        start = end + 1;
    }
    return ResolveMarks();
}

// Each wait for a half with a mark finds the mark after it.
bool CPlayerScript::ResolveMarks() {
    for (size_t i = 0; i < m_Steps.size(); ++i) {
        CScriptStep& wait = m_Steps[i];
        if (wait.m_eOp != EScriptOp::WaitPlay || wait.m_strText.empty()) continue;
        // The search begins behind the wait, so a mark that stands only before it is refused as
        // missing. It stops once a target is set, since -1 means none.
        for (size_t j = i + 1; j < m_Steps.size() && wait.m_nTarget < 0; ++j)
            if (m_Steps[j].m_eOp == EScriptOp::Mark && m_Steps[j].m_strText == wait.m_strText)
                wait.m_nTarget = int32_t(j);
        if (wait.m_nTarget < 0)
            return Refuse(wait.m_nLine, "no mark \"" + wait.m_strText + "\" after the wait");
    }
    return true;
}

// Binary mode hands over the bytes as they are stored, so the size limits count the same bytes on
// any platform.
bool CPlayerScript::ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Refuse(0, "cannot read the script \"" + path + "\"");
    std::string text;
    char buffer[16384];
    // The last, partial block makes read() fail but still reports its bytes through gcount(). A
    // file of 20000 bytes gives 16384, then 3616, then 0, which ends the loop; testing read()
    // alone would lose the tail.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, size_t(file.gcount()));
        // Checked within the loop, so an oversized file is given up at most one buffer past the
        // limit and not loaded whole.
        if (text.size() > kMaxBytes) return Refuse(0, "the script is larger than 1 MiB");
    }
    // The loop ends the same way at the end of the file and on a read error; bad() tells the error
    // apart, so a file cut short is not run as a complete script.
    if (file.bad()) return Refuse(0, "cannot read the script \"" + path + "\"");
    return Read(text);
}

// Meant for reading, not for parsing back: the texts of type, stroke, print, wait text and wait
// image are left out, keys appear as scan codes ("key Enter" becomes "key 28"), and defaults are
// written out ("press 1 2" becomes "press 1 2 left 1").
std::string CPlayerScript::Describe(const CScriptStep& step) {
    switch (step.m_eOp) {
        case EScriptOp::WaitStage:
            return "wait stage " + std::to_string(step.m_nNumber);
        case EScriptOp::WaitShown:
            return "wait shown " + step.m_strWindow;
        case EScriptOp::WaitHidden:
            return "wait hidden " + step.m_strWindow;
        case EScriptOp::WaitEnabled:
            return "wait enabled " + step.m_strWindow;
        case EScriptOp::WaitText:
            return "wait text " + step.m_strWindow;
        case EScriptOp::WaitImage:
            return "wait image " + step.m_strWindow;
        case EScriptOp::WaitPlay:
            return "wait play " + std::to_string(step.m_nNumber) +
                   (step.m_strText.empty() ? "" : " until " + step.m_strText);
        case EScriptOp::WaitChat:
            return "wait chat";
        case EScriptOp::WaitStill:
            return "wait still";
        case EScriptOp::WaitEffect:
            return "wait effect " + step.m_strWindow;
        case EScriptOp::Click:
        case EScriptOp::DoubleClick: {
            std::string text =
                (step.m_eOp == EScriptOp::Click ? "click " : "doubleclick ") + step.m_strWindow;
            const char* unit = step.m_bPercent ? "%" : "";
            if (step.m_bPoint)
                text += " " + std::to_string(step.m_nX) + unit + " " + std::to_string(step.m_nY) + unit;
            return text;
        }
        case EScriptOp::Key:
            return "key " + std::to_string(step.m_nNumber);
        case EScriptOp::Type:
            return "type " + step.m_strWindow;
        case EScriptOp::Stroke:
            return "stroke";
        case EScriptOp::Press:
            return "press " + std::to_string(step.m_nX) + " " + std::to_string(step.m_nY) +
                   (step.m_nButton == 1 ? " right " : " left ") + std::to_string(step.m_nFrames);
        case EScriptOp::Down:
        case EScriptOp::Up:
            return (step.m_eOp == EScriptOp::Down ? "down " : "up ") + std::to_string(step.m_nX) + " " +
                   std::to_string(step.m_nY) + (step.m_nButton == 1 ? " right" : " left");
        case EScriptOp::Drag:
            return "drag " + step.m_strWindow + " " + std::to_string(step.m_nX) + " " +
                   std::to_string(step.m_nY);
        case EScriptOp::Hold:
            return "hold " + std::to_string(step.m_nNumber) + " " + std::to_string(step.m_nFrames);
        case EScriptOp::Move:
            return "move " + std::to_string(step.m_nX) + " " + std::to_string(step.m_nY);
        case EScriptOp::Frames:
            return "frames " + std::to_string(step.m_nNumber);
        case EScriptOp::Limit:
            return "limit " + std::to_string(step.m_nNumber);
        case EScriptOp::Screenshot:
            return "screenshot";
        case EScriptOp::Print:
            return "print";
        case EScriptOp::Mark:
            return "mark " + step.m_strText;
        case EScriptOp::Quit:
            return "quit";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

// Compares the counts with those of the previous beat, so it must run once per shown frame; a
// second call in the same frame would count again.
void CScriptClock::Beat(bool match, int64_t computed, bool exchange, int64_t cut) {
    // A count that went back (a new match, its exchange started again) or is not there counts
    // the beat as one frame; a jump is bounded, as a stalled program's catching up is.
    constexpr int64_t kMaxStep = 1000;
    // From 500 to 503 gives 3, and an unchanged count gives 0. From 500 to 5000 gives 1000, and
    // the other 3500 are dropped, as the next beat starts from 5000. The first beat of a match
    // gives 1.
    m_nElapsed = match && m_bMatch && computed >= m_nComputed
                     ? int32_t(std::min(computed - m_nComputed, kMaxStep))
                     : 1;
    const bool counted = match && exchange;
    // Three cases: the exchange also ran at the last beat and its count did not fall, so the
    // difference counts (40 to 43 gives 3); it has just begun or its count fell, so 0, which keeps
    // frames cut earlier from being charged to a held key; or there is no exchange, and the frames
    // of play count instead.
    m_nInputElapsed = counted && m_bExchange && cut >= m_nCut ? int32_t(std::min(cut - m_nCut, kMaxStep))
                      : counted                               ? 0
                                                              : m_nElapsed;
    // Stored only after both differences are taken, since those need the previous beat's values.
    m_bMatch = match;
    m_bExchange = counted;
    m_nComputed = match ? computed : 0;
    m_nCut = counted ? cut : 0;
    m_nNow += m_nElapsed;
}
