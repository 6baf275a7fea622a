/*
 * Turns program source into a flat token list and walks it once, picking out top-level
 * declarations whose type takes constant registers and giving each a register range. Brace depth
 * separates the top level from function and structure bodies, and a running next-free register
 * carries over from one declaration to the next. No macro is expanded and no expression evaluated,
 * so an array size counts only when written as a plain number. A second, independent function
 * lists syntax names by comparing version numbers.
 */
#include "Backend/OrvoHeadlessShaderScan.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// The cast matters: std::isalpha is undefined for negative values, which a plain char above 127
// can be.
bool IsIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdent(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Tokens of a source: identifiers, numbers and single punctuation characters; comments and
// preprocessor lines are dropped.
std::vector<std::string> Tokenise(const char* s, size_t n) {
    std::vector<std::string> out;
    size_t i = 0;
    // Stays true over leading white space, so an indented # still starts a preprocessor line while
    // a # further along is an ordinary token.
    bool lineStart = true;
    while (i < n) {
        const char c = s[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (lineStart && c == '#') {
            while (i < n && s[i] != '\n') ++i;
            continue;
        }
        lineStart = false;
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/')) ++i;
            // Steps over the closing pair; a comment that is never closed ends the input.
            i = i + 2 < n ? i + 2 : n;
            continue;
        }
        // A digit can start a run too, so 4096 is one token and 1.5 becomes three: 1, the point
        // and 5.
        if (IsIdent(c)) {
            const size_t start = i;
            while (i < n && IsIdent(s[i])) ++i;
            out.emplace_back(s + start, i - start);
            continue;
        }
        out.emplace_back(1, c);
        ++i;
    }
    return out;
}

// Registers a constant of a type takes; 0 for types that are no constants.
unsigned int RegisterSize(const std::string& type) {
    static const char* const kScalars[] = {"float", "half", "int", "bool", "double", "fixed"};
    for (const char* base : kScalars) {
        const size_t len = std::strlen(base);
        if (type.compare(0, len, base) != 0) continue;
        // For float4x3 the rest is 4x3, which gives 3 registers; float3x4 gives 4.
        const std::string rest = type.substr(len);
        if (rest.empty() || (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4')) return 1;
        // RxC matrices take one register per column.
        if (rest.size() == 3 && rest[1] == 'x' && rest[0] >= '1' && rest[0] <= '4' && rest[2] >= '1' &&
            rest[2] <= '4')
            return unsigned(rest[2] - '0');
        // A name that merely begins with a scalar type, such as float5 or int32, is no constant
        // type.
        return 0;
    }
    if (type == "matrix") return 4;
    if (type == "vector") return 1;
    return 0;
}

bool IsQualifier(const std::string& t) {
    return t == "uniform" || t == "const" || t == "extern" || t == "shared" || t == "row_major" ||
           t == "column_major" || t == "volatile";
}

}  // namespace

std::vector<OrvoHeadlessConstant> OrvoHeadlessScanConstants(const char* source, size_t length) {
    std::vector<OrvoHeadlessConstant> out;
    if (!source) return out;
    const std::vector<std::string> t = Tokenise(source, length);
    unsigned int next = 0;
    int depth = 0;
    size_t i = 0;
    while (i < t.size()) {
        // The skip at the end of the loop stops on the brace or semicolon itself, so the brace is
        // counted here and stepped over below.
        if (t[i] == "{") ++depth;
        // Clamped at 0, so a stray closing brace cannot hide the declarations after it.
        if (t[i] == "}") depth = depth > 0 ? depth - 1 : 0;
        if (depth > 0 || t[i] == "{" || t[i] == "}" || t[i] == ";") {
            ++i;
            continue;
        }
        // One top-level statement: [qualifiers] type name [ '[' N ']' ] [ ':' register '(' cN ')' ] ...
        size_t j = i;
        bool isStatic = false;
        while (j < t.size() && (IsQualifier(t[j]) || t[j] == "static")) {
            isStatic |= t[j] == "static";
            ++j;
        }
        const unsigned int size = j < t.size() ? RegisterSize(t[j]) : 0;
        // The parenthesis test tells a function from a constant, since "float4 main(" also starts
        // with a type and a name.
        if (size && j + 1 < t.size() && IsIdentStart(t[j + 1][0]) && !isStatic &&
            !(j + 2 < t.size() && t[j + 2] == "(")) {
            OrvoHeadlessConstant c;
            c.name = t[j + 1];
            unsigned int count = 1;
            size_t k = j + 2;
            if (k + 2 < t.size() && t[k] == "[") {
                // strtoul gives 0 for a size that is a name, which then counts as one element, as
                // does a size over 4096. A float4x4 array of 10 takes 40 registers.
                count = static_cast<unsigned int>(std::strtoul(t[k + 1].c_str(), nullptr, 10));
                if (count == 0 || count > 4096) count = 1;
                k += 3;
            }
            c.registerCount = size * count;
            c.registerIndex = next;
            if (k + 4 < t.size() && t[k] == ":" && t[k + 1] == "register" && t[k + 2] == "(" &&
                t[k + 3].size() > 1 && t[k + 3][0] == 'c') {
                c.registerIndex = static_cast<unsigned int>(std::strtoul(t[k + 3].c_str() + 1, nullptr, 10));
            }
            // A float4x4 at register(c4) takes 4 to 7 and moves next to 8; a later float4 at
            // register(c2) leaves it there, so the following constant without an index gets 8, not
            // 3.
            next = std::max(next, c.registerIndex + c.registerCount);
            out.push_back(c);
        }
        // Skip to the end of the statement or into the body of a function or structure.
        while (i < t.size() && t[i] != ";" && t[i] != "{") ++i;
    }
    return out;
}

std::vector<std::string> OrvoHeadlessSupportedSyntaxes(unsigned int vertexVersion,
                                                       unsigned int pixelVersion) {
    struct Entry {
        const char* name;
        unsigned int version;
    };
    static const Entry kVertex[] = {
        {"vs_1_1", 0x0101}, {"vs_2_0", 0x0200}, {"vs_2_x", 0x0201}, {"vs_3_0", 0x0300}};
    static const Entry kPixel[] = {{"ps_1_1", 0x0101}, {"ps_1_2", 0x0102}, {"ps_1_3", 0x0103},
                                   {"ps_1_4", 0x0104}, {"ps_2_0", 0x0200}, {"ps_2_x", 0x0201},
                                   {"ps_3_0", 0x0300}};
    std::vector<std::string> out;
    // Versions compare as plain numbers because the major part sits above the minor one: pixel
    // version 0x0200 yields ps_1_1 up to ps_2_0 but not ps_2_x.
    for (const Entry& e : kVertex)
        if (e.version <= vertexVersion) out.push_back(e.name);
    for (const Entry& e : kPixel)
        if (e.version <= pixelVersion) out.push_back(e.name);
    return out;
}
