/*
 * Matches a name by carrying the set of all pattern positions still possible through it, one
 * character at a time, so many stars cost no backtracking. Translate first turns the decoded
 * pattern into tokens, settling there which dots and stars follow the special rules. MatchWildcard
 * then alternates two steps: reading a character, and adding the positions that can be reached
 * without reading one.
 */
#include "platform/Wildcard.h"

#include <vector>

#include "platform/TextCodec.h"

namespace platform {

namespace {

enum class TokenKind {
    Literal,
    Star,          // any run of characters
    StarToDot,     // any run that does not take the name's last '.'
    QuestionMark,  // one character other than '.', or nothing before a '.' or the end
    Dot,           // a '.', or nothing at the end of the name
};

struct Token {
    TokenKind kind;
    char32_t ch;
};

char32_t Fold(char32_t c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) out.push_back(DecodeUtf8(text, pos));
    return out;
}

// The kind of a '*' or '.' depends on the character after it: "*.*" becomes StarToDot, Dot, Star,
// while "*.xml" becomes StarToDot and four literals, the '.' among them.
std::vector<Token> Translate(const std::vector<char32_t>& pattern) {
    std::vector<Token> tokens;
    tokens.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        const char32_t next = i + 1 < pattern.size() ? pattern[i + 1] : 0;
        const bool atEnd = i + 1 == pattern.size();
        if (c == '*') {
            tokens.push_back({next == '.' ? TokenKind::StarToDot : TokenKind::Star, 0});
        } else if (c == '?') {
            tokens.push_back({TokenKind::QuestionMark, 0});
        } else if (c == '.' && (atEnd || next == '*' || next == '?')) {
            tokens.push_back({TokenKind::Dot, 0});
        } else {
            tokens.push_back({TokenKind::Literal, Fold(c)});
        }
    }
    return tokens;
}

}  // namespace

bool MatchWildcard(std::string_view patternText, std::string_view nameText) {
    const std::vector<Token> tokens = Translate(Decode(patternText));
    const std::vector<char32_t> name = Decode(nameText);

    // Without a dot this stays at the name's length, an index the loop below never reaches, so
    // StarToDot may then take every character.
    std::size_t lastDot = name.size();
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] == '.') lastDot = i;

    // The set of pattern positions reachable after reading the first i name characters;
    // position tokens.size() accepts.
    const std::size_t states = tokens.size() + 1;
    std::vector<char> current(states, 0);
    std::vector<char> next(states, 0);

    // Adds the positions reachable without reading, where i is the character to be read next. One
    // rising pass is enough, since a step leads only from p to p + 1.
    auto close = [&](std::vector<char>& set, std::size_t i) {
        const bool atEnd = i == name.size();
        const bool atDot = !atEnd && name[i] == '.';
        for (std::size_t p = 0; p < tokens.size(); ++p) {
            if (!set[p]) continue;
            switch (tokens[p].kind) {
                case TokenKind::Star:
                case TokenKind::StarToDot:
                    set[p + 1] = 1;
                    break;
                case TokenKind::QuestionMark:
                    if (atEnd || atDot) set[p + 1] = 1;
                    break;
                case TokenKind::Dot:
                    if (atEnd) set[p + 1] = 1;
                    break;
                case TokenKind::Literal:
                    break;
            }
        }
    };

    current[0] = 1;
    close(current, 0);
    for (std::size_t i = 0; i < name.size(); ++i) {
        std::fill(next.begin(), next.end(), 0);
        const char32_t c = name[i];
        bool any = false;
        for (std::size_t p = 0; p < tokens.size(); ++p) {
            if (!current[p]) continue;
            const Token& t = tokens[p];
            switch (t.kind) {
                case TokenKind::Literal:
                    if (Fold(c) == t.ch) next[p + 1] = 1;
                    break;
                case TokenKind::Star:
                    next[p] = 1;
                    break;
                case TokenKind::StarToDot:
                    // In "a.b.txt" the last dot is at 3: the star of "*.txt" takes "a.b" and must
                    // leave that dot to the literal.
                    if (i != lastDot) next[p] = 1;
                    break;
                case TokenKind::QuestionMark:
                    if (c != '.') next[p + 1] = 1;
                    break;
                case TokenKind::Dot:
                    if (c == '.') next[p + 1] = 1;
                    break;
            }
        }
        close(next, i + 1);
        for (char s : next) any = any || s;
        // An empty set can never fill again.
        if (!any) return false;
        current.swap(next);
    }
    // "*.*" against "readme": the star takes all six letters, then at the end close passes
    // StarToDot, Dot and Star to the accepting position 3.
    return current[tokens.size()] != 0;
}

}  // namespace platform
