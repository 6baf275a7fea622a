/*
 * Pairs the script's words with the engine's numbers and supplies the text helpers for lines and
 * reals. A macro builds each table together with its count; Find goes from word to number and
 * WordOf goes back. Words and CutOnce share one notion of a blank, and TrimmedReal shortens what
 * PlainReal prints.
 */
#include "ovs/OrvoOVSVocabulary.h"

#include <cstdio>

// The entries arrive as variable arguments because the commas inside their braces would otherwise
// split them into separate macro parameters. The count comes from the array itself, so adding an
// entry needs no other change. The header's extern declarations give these const objects external
// linkage, so a new table must be declared there too.
#define ORVO_OVS_VOCABULARY(name, ...)                     \
    namespace {                                            \
    const OrvoOVSWord k##name[] = {__VA_ARGS__};           \
    }                                                      \
    const OrvoOVSVocabulary OrvoOVSWords::name = {k##name, \
                                                  static_cast<int>(sizeof(k##name) / sizeof(k##name[0]))};

// Values are written out rather than taken from position, and must match the enumerations the
// header names. No table repeats a word or a value, so Find and WordOf undo each other:
// "less_equal" gives 3 and 3 gives "less_equal".
ORVO_OVS_VOCABULARY(Fill, {"point", 0}, {"wireframe", 1}, {"solid", 2})
ORVO_OVS_VOCABULARY(Shade, {"flat", 0}, {"gouraud", 1}, {"phong", 2})
ORVO_OVS_VOCABULARY(Cull, {"none", 0}, {"clockwise", 1}, {"counterclockwise", 2})
ORVO_OVS_VOCABULARY(Compare, {"always_fail", 0}, {"always_pass", 1}, {"less", 2}, {"less_equal", 3},
                    {"equal", 4}, {"not_equal", 5}, {"greater_equal", 6}, {"greater", 7})
ORVO_OVS_VOCABULARY(BlendFactor, {"zero", 0}, {"one", 1}, {"src_color", 2}, {"one_minus_src_color", 3},
                    {"src_alpha", 4}, {"one_minus_src_alpha", 5}, {"dest_color", 6},
                    {"one_minus_dest_color", 7}, {"dest_alpha", 8}, {"one_minus_dest_alpha", 9})
ORVO_OVS_VOCABULARY(BlendOperation, {"add", 0}, {"subtract", 1}, {"rev_subtract", 2}, {"min", 3}, {"max", 4})
ORVO_OVS_VOCABULARY(BlendPreset, {"alpha_blend", 0}, {"add", 1}, {"subtract", 2}, {"modulate", 3})
ORVO_OVS_VOCABULARY(FogMode, {"exp", 1}, {"exp2", 2}, {"linear", 3})
ORVO_OVS_VOCABULARY(TextureType, {"1d", 0}, {"2d", 1}, {"3d", 2}, {"cube", 3})
ORVO_OVS_VOCABULARY(Mipmaps, {"none", 0}, {"auto", -1})
ORVO_OVS_VOCABULARY(Address, {"wrap", 0}, {"mirror", 1}, {"clamp", 2})
ORVO_OVS_VOCABULARY(FilterPreset, {"none", 0}, {"bilinear", 1}, {"trilinear", 2}, {"anisotropic", 3})
ORVO_OVS_VOCABULARY(FilterType, {"none", 0}, {"point", 1}, {"linear", 2}, {"anisotropic", 3})
ORVO_OVS_VOCABULARY(StagePreset, {"replace", 0}, {"add", 1}, {"modulate", 2}, {"alpha_blend", 3})
ORVO_OVS_VOCABULARY(StageOperation, {"select_arg1", 0}, {"select_arg2", 1}, {"modulate", 2},
                    {"modulate_x2", 3}, {"modulate_x4", 4}, {"add", 5}, {"add_signed", 6},
                    {"add_signed_x2", 7}, {"add_smooth", 8}, {"subtract", 9}, {"blend_diffuse_alpha", 10},
                    {"blend_texture_alpha", 11}, {"blend_current_alpha", 12}, {"blend_manual_alpha", 13},
                    {"dot_product", 14})
ORVO_OVS_VOCABULARY(StageArgument, {"current", 0}, {"diffuse", 1}, {"specular", 2}, {"texture", 3},
                    {"manual", 4})
ORVO_OVS_VOCABULARY(AutoConstant, {"world_matrix", 0}, {"view_matrix", 1}, {"project_matrix", 2},
                    {"world_view_matrix", 3}, {"view_project_matrix", 4}, {"world_view_project_matrix", 5},
                    {"world_matrix_array_3x4", 6}, {"light_diffuse_color", 7}, {"light_specular_color", 8},
                    {"light_position", 9}, {"light_direction", 10})

#undef ORVO_OVS_VOCABULARY

bool OrvoOVSVocabulary::Find(const OrvoString& word, int& value) const {
    // `value` is written only on a match. Callers rely on this by loading a default first and
    // ignoring a miss.
    for (int i = 0; i < nCount; ++i) {
        if (OrvoString::Cmp(word.c_str(), pWords[i].pWord) == 0) {
            value = pWords[i].nValue;
            return true;
        }
    }
    return false;
}

// The answer points at a string literal, so it stays valid and must not be freed. FogMode starts
// at 1, so asking it for 0 gives null.
const char* OrvoOVSVocabulary::WordOf(int value) const {
    for (int i = 0; i < nCount; ++i)
        if (pWords[i].nValue == value) return pWords[i].pWord;
    return nullptr;
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

// Skips blanks, then takes everything up to the next blank: " a\tbc " gives "a" and "bc".
std::vector<OrvoString> OrvoOVSText::Words(const OrvoString& text) {
    std::vector<OrvoString> words;
    const char* s = text.c_str();
    const int length = text.Length();
    int i = 0;
    while (i < length) {
        while (i < length && IsBlank(s[i])) ++i;
        const int start = i;
        while (i < length && !IsBlank(s[i])) ++i;
        // After trailing blanks the start already equals the length; this test keeps that from
        // adding an empty word.
        if (i > start) words.push_back(text.Mid(start, i - start));
    }
    return words;
}

// "Color 1 x" gives "Color" and "1 x"; later blanks stay in the rest. `first` must not be the same
// object as `text`, which is read again after `first` is assigned.
void OrvoOVSText::CutOnce(const OrvoString& text, OrvoString& first, OrvoString& rest) {
    const char* s = text.c_str();
    const int length = text.Length();
    int i = 0;
    while (i < length && !IsBlank(s[i])) ++i;
    first = text.Mid(0, i);
    while (i < length && IsBlank(s[i])) ++i;
    rest = text.Mid(i, length - i);
}

OrvoString OrvoOVSText::PlainReal(float value) {
    char buffer[64];
    // Reals far from the script's range would not fit a line of their own; they print as the
    // C library writes them, cut at the buffer.
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    // Scripts always use a point, whatever locale the process runs in.
    for (char* c = buffer; *c; ++c)
        if (*c == ',') *c = '.';
    return OrvoString(buffer);
}

OrvoString OrvoOVSText::TrimmedReal(float value) {
    OrvoString text = PlainReal(value);
    if (text.Find('.') < 0) return text;  // "inf", "nan": nothing to trim
    // Zeros go first and stop at the point, so those of the whole part survive: "100.000000"
    // becomes "100." and then "100".
    int end = text.Length();
    while (end > 0 && text[end - 1] == '0') --end;
    while (end > 0 && text[end - 1] == '.') --end;
    return text.Mid(0, end);
}
