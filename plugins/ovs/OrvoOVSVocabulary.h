#pragma once

// The words of the shader-script format for the engine's enumerated values, shared by the
// reader and the writer, and the text helpers both use: cutting a line into words at runs of
// blanks (spaces and tabs) and writing reals in the script's two forms.

#include <vector>

#include "Common/OrvoString.h"

struct OrvoOVSWord {
    const char* pWord;
    int nValue;
};

// One enumeration: its words in the order the format lists them.
struct OrvoOVSVocabulary {
    const OrvoOVSWord* pWords;
    int nCount;

    // Byte-for-byte comparison: the format is case-sensitive.
    bool Find(const OrvoString& word, int& value) const;
    // Null for a value without a word.
    const char* WordOf(int value) const;
};

namespace OrvoOVSWords {
extern const OrvoOVSVocabulary Fill;            // ORVOFILL
extern const OrvoOVSVocabulary Shade;           // ORVOSHADE
extern const OrvoOVSVocabulary Cull;            // ORVOCULL
extern const OrvoOVSVocabulary Compare;         // ORVOCMPFUNC
extern const OrvoOVSVocabulary BlendFactor;     // ORVOBLEND 0..9
extern const OrvoOVSVocabulary BlendOperation;  // ORVOBLENDOP
extern const OrvoOVSVocabulary BlendPreset;     // ORVOBLENDTYPE
extern const OrvoOVSVocabulary FogMode;         // the script's fog modes with a fog of their own
extern const OrvoOVSVocabulary TextureType;     // OrvoTexture::TYPE
extern const OrvoOVSVocabulary Mipmaps;         // "none" 0, "auto" -1
extern const OrvoOVSVocabulary Address;         // ORVOTEXTUREADDRESS
extern const OrvoOVSVocabulary FilterPreset;    // ORVOTEXTUREFILTER
extern const OrvoOVSVocabulary FilterType;      // ORVOFILTERTYPE
extern const OrvoOVSVocabulary StagePreset;     // ORVOTEXTUREOP
extern const OrvoOVSVocabulary StageOperation;  // ORVOTEXTUREOPEX
extern const OrvoOVSVocabulary StageArgument;   // ORVOTEXTUREARG
extern const OrvoOVSVocabulary AutoConstant;    // OrvoGpuProgramParameters::AUTOTYPE
}  // namespace OrvoOVSWords

namespace OrvoOVSText {

// The words of a text, cut at every run of blanks; runs give no empty words.
std::vector<OrvoString> Words(const OrvoString& text);
// The first word and the rest after the run of blanks that follows it (empty when there is
// none); leading blanks are not expected (lines come trimmed).
void CutOnce(const OrvoString& text, OrvoString& first, OrvoString& rest);
// "%f": fixed notation, six digits after the point.
OrvoString PlainReal(float value);
// The plain real without trailing zeros, then without a trailing point ("1", "0.5", "-0").
OrvoString TrimmedReal(float value);

}  // namespace OrvoOVSText
