// The lines of a texture stage block.

#include "Common/OrvoStringUtil.h"
#include "Math/OrvoVector.h"
#include "Shader/OrvoTextureStage.h"
#include "ovs/OrvoOVSParseContext.h"
#include "ovs/OrvoOVSVocabulary.h"

using OrvoOVSText::CutOnce;
using OrvoOVSText::Words;

namespace {

float ToFloat(const OrvoString& text) {
    return OrvoStringConverter::ToFloat(text);
}

}  // namespace

// An unknown word is reported but still answers 2D, so the line that holds it goes on to set its
// texture.
int OrvoOVSParseContext::readTextureType(const OrvoString& word) {
    int type = OrvoTexture::TYPE_2D;
    if (OrvoOVSWords::TextureType.Find(word, type)) return type;
    report(OrvoString("Bad texture type attribute, valid parameters are '1d', '2d' or 'cube'."));
    return OrvoTexture::TYPE_2D;
}

// The -1 returned after a report equals the table's value for "auto", so an unknown word acts like
// "auto", while "none" gives 0.
int OrvoOVSParseContext::readMipmaps(const OrvoString& word) {
    int mipmaps = -1;
    if (OrvoOVSWords::Mipmaps.Find(word, mipmaps)) return mipmaps;
    report(OrvoString("Bad texture mipmap attribute, valid parameters are 'none' or 'auto'."));
    return -1;
}

// Only the name is required. "wall cube none" sets "wall" with the cube type and mipmaps 0; "wall"
// alone gets 2D and -1. Words past the third are ignored.
bool OrvoOVSParseContext::parseTexture(const OrvoString& params) {
    const std::vector<OrvoString> words = Words(params);
    if (words.empty()) {
        report(OrvoString("Bad texture attribute, wrong number of parameters."));
        return false;
    }
    const int type = words.size() >= 2 ? readTextureType(words[1]) : int(OrvoTexture::TYPE_2D);
    const int mipmaps = words.size() >= 3 ? readMipmaps(words[2]) : -1;
    // The words are read, and bad ones reported, before the stage is tested, so without a stage
    // the line still gets its reports and merely sets nothing.
    if (m_pStage) m_pStage->SetTexture(words[0], OrvoTexture::TYPE(type), mipmaps);
    return false;
}

// The second word tells two forms apart: if it converts to a non-zero unsigned number, the first
// word is a single name passed with that number; otherwise the words are a list of frames. "fire 4
// 0.5 2d none" gives "fire", 4, duration 0.5, 2D and mipmaps 0.
bool OrvoOVSParseContext::parseAnimTexture(const OrvoString& params) {
    std::vector<OrvoString> words = Words(params);
    if (words.empty()) {
        report(OrvoString("Bad anim_texture attribute, wrong number of parameters."));
        return false;
    }
    const size_t n = words.size();
    if (n >= 2 && OrvoStringConverter::ToUInt(words[1]) != 0) {
        const float duration = n >= 3 ? ToFloat(words[2]) : 0.0f;
        const int type = n >= 4 ? readTextureType(words[3]) : int(OrvoTexture::TYPE_2D);
        const int mipmaps = n >= 5 ? readMipmaps(words[4]) : -1;
        if (m_pStage)
            m_pStage->SetAnimTextures(words[0], OrvoStringConverter::ToUInt(words[1]), duration,
                                      OrvoTexture::TYPE(type), mipmaps);
        return false;
    }
    // The frame list, with its optional trailing words taken from the end; nothing here is
    // ever reported, an unknown word is a frame name.
    int mipmaps = -1, type = OrvoTexture::TYPE_2D;
    float duration = 0.0f;
    // The trailing words come off in reverse of their written order: mipmaps, type, duration.
    // "a.png b.png 0.5 cube auto" loses "auto", "cube" and "0.5" and keeps two frames. Each size
    // test leaves at least one word, so a lone "auto" stays a frame name.
    if (words.size() >= 2 && OrvoOVSWords::Mipmaps.Find(words.back(), mipmaps)) words.pop_back();
    if (words.size() >= 2 && OrvoOVSWords::TextureType.Find(words.back(), type)) words.pop_back();
    if (words.size() >= 2) {
        const OrvoString& last = words.back();
        // A result of zero still counts as a duration when the word begins with '0', so a written
        // "0" or "0.0" is not left behind as a frame name.
        if (ToFloat(last) != 0.0f || last[0] == '0') {
            // `last` refers into the vector, so it must be read before the pop destroys it.
            duration = ToFloat(last);
            words.pop_back();
        }
    }
    if (m_pStage) m_pStage->SetAnimTextures(words, duration, OrvoTexture::TYPE(type), mipmaps);
    return false;
}

bool OrvoOVSParseContext::parseTexFrame(const OrvoString& params) {
    // The whole text is tested, not just its first word: a number selects a fixed frame, and
    // anything else goes to animate, whose answer is returned.
    if (params.IsNumeric()) {
        if (m_pStage) m_pStage->SetCurrentFrame(OrvoStringConverter::ToUInt(params));
        return false;
    }
    return animate(m_pStage, "tex_frame", params,
                   OrvoString("Bad tex_frame interpolator attribute: ") + params);
}

bool OrvoOVSParseContext::parseTexCoordSet(const OrvoString& params) {
    if (m_pStage) m_pStage->SetTextureCoordIndex(OrvoStringConverter::ToUInt(params));
    return false;
}

bool OrvoOVSParseContext::parseTexAddress(const OrvoString& params) {
    int mode = 0;
    // The whole text must be one known word; on a miss the stage keeps the mode it had.
    if (!OrvoOVSWords::Address.Find(params, mode))
        report(OrvoString("Bad tex_address attribute, valid parameters are 'wrap', 'clamp' or 'mirror'."));
    else if (m_pStage)
        m_pStage->SetAddressingMode(ORVOTEXTUREADDRESS(mode));
    return false;
}

// The word count picks the form: one word is a preset, three are separate filter types, and any
// other count, zero included, is reported.
bool OrvoOVSParseContext::parseFiltering(const OrvoString& params) {
    const std::vector<OrvoString> words = Words(params);
    if (words.size() == 1) {
        int preset = 0;
        if (!OrvoOVSWords::FilterPreset.Find(words[0], preset))
            report(
                OrvoString("Bad filtering attribute, valid parameters are 'none', 'bilinear', 'trilinear' or "
                           "'anisotropic'."));
        else if (m_pStage)
            m_pStage->SetTextureFiltering(ORVOTEXTUREFILTER(preset));
        return false;
    }
    if (words.size() != 3) {
        report(OrvoString("Bad filtering attribute, wrong number of parameters: ") + params);
        return false;
    }
    // Magnification, minification and mip filter, as the writer gives a triple that is no preset.
    int types[3] = {0, 0, 0};
    // All three words are looked up before the stage is touched, so a bad one leaves the old
    // filtering in place. "linear linear none" gives 2, 2, 0.
    for (int i = 0; i < 3; ++i) {
        if (!OrvoOVSWords::FilterType.Find(words[i], types[i])) {
            report(
                OrvoString("Bad filtering attribute, valid filter types are 'none', 'point', 'linear' or "
                           "'anisotropic'."));
            return false;
        }
    }
    if (m_pStage)
        m_pStage->SetTextureFiltering(ORVOFILTERTYPE(types[0]), ORVOFILTERTYPE(types[1]),
                                      ORVOFILTERTYPE(types[2]));
    return false;
}

bool OrvoOVSParseContext::parseColorOp(const OrvoString& params) {
    return parseStageOperation(params, true);
}

bool OrvoOVSParseContext::parseAlphaOp(const OrvoString& params) {
    return parseStageOperation(params, false);
}

// Shared by color_op and alpha_op: `color` chooses the setter, the name used in messages and how
// many words a manual argument takes, which is three with an optional fourth for a colour and one
// for an alpha. A single word is a preset; the long form is an operation, two arguments and then
// the values they call for.
bool OrvoOVSParseContext::parseStageOperation(const OrvoString& params, bool color) {
    const char* const name = color ? "color_op" : "alpha_op";
    const std::vector<OrvoString> words = Words(params);
    const size_t n = words.size();
    if (n == 1) {
        int preset = 0;
        if (!OrvoOVSWords::StagePreset.Find(params, preset))
            report(OrvoString("Bad ") + name +
                   " attribute, valid parameters are 'replace', 'add', 'modulate' or 'alpha_blend'.");
        else if (m_pStage && color)
            m_pStage->SetColorOperation(ORVOTEXTUREOP(preset));
        else if (m_pStage)
            m_pStage->SetAlphaOperation(ORVOTEXTUREOP(preset));
        return false;
    }
    if (n < 3) return false;
    int operation = ORVOTEXOPX_MODULATE, arguments[2] = {ORVOTEXARG_CURRENT, ORVOTEXARG_CURRENT};
    // An unknown operation or argument is reported but does not end the line: modulate or current
    // stands in for it, and the rest is still read and applied.
    if (!OrvoOVSWords::StageOperation.Find(words[0], operation)) {
        report(OrvoString(
            "Bad texture stage operation, valid parameters are 'select_arg1', 'select_arg2', 'modulate', "
            "'modulate_x2', 'modulate_x4', 'add', 'add_signed', 'add_signed_x2', 'add_smooth', 'subtract', "
            "'dot_product', 'blend_diffuse_alpha', 'blend_texture_alpha', 'blend_current_alpha', "
            "'blend_manual_alpha'."));
        operation = ORVOTEXOPX_MODULATE;
    }
    for (int i = 0; i < 2; ++i) {
        if (!OrvoOVSWords::StageArgument.Find(words[1 + i], arguments[i])) {
            report(
                OrvoString("Bad texture stage argument, valid parameters are 'current', 'diffuse', "
                           "'specular', 'texture' or 'manual'."));
            arguments[i] = ORVOTEXARG_CURRENT;
        }
    }
    // `position` is the index of the next unread value. It starts behind the operation and its two
    // arguments, and moves on to 4 once a blend factor is taken, so manual values follow the
    // factor.
    size_t position = 3;
    float factor = 0.0f;
    if (operation == ORVOTEXOPX_BLENDMANUALALPHA) {
        if (n < 4) {
            report(OrvoString("Bad ") + name +
                   " attribute, wrong number of parameters (expected 4 for manual blend)");
            return false;
        }
        factor = ToFloat(words[3]);
        position = 4;
    }
    OrvoColor colors[2] = {OrvoColor::White, OrvoColor::White};
    float alphas[2] = {1.0f, 1.0f};
    for (int i = 0; i < 2; ++i) {
        if (arguments[i] != ORVOTEXARG_MANUAL) continue;
        // `needed` counts the words of the whole line up to this argument's last required one. For
        // the colour line "blend_manual_alpha texture manual 0.25 1 0 0", position is 4 and needed
        // is 7, which the line just meets, so the second colour is 1 0 0 with alpha 1.
        const size_t needed = position + (color ? 3 : 1);
        if (n < needed) {
            OrvoString message =
                OrvoString("Bad ") + name + " attribute, wrong number of parameters (expected ";
            message += static_cast<unsigned int>(needed);
            message += ")";
            report(message);
            return false;
        }
        if (color) {
            colors[i] = OrvoColor(ToFloat(words[position]), ToFloat(words[position + 1]),
                                  ToFloat(words[position + 2]), 1.0f);
            position += 3;
            // The alpha can be left out only at the end of the line, since any word that follows
            // is taken as alpha. In "modulate manual manual 1 0 0 0 1 0" the first colour takes
            // alpha 0, and the second then needs 10 words where there are 9.
            if (position < n) colors[i].a = ToFloat(words[position++]);
        } else {
            alphas[i] = ToFloat(words[position++]);
        }
    }
    // Both manual values have been read by now, so a shortage in the second leaves the stage's
    // operation unchanged.
    if (!m_pStage) return false;
    if (color)
        m_pStage->SetColorOperation(ORVOTEXTUREOPEX(operation), ORVOTEXTUREARG(arguments[0]),
                                    ORVOTEXTUREARG(arguments[1]), colors[0], colors[1], factor);
    else
        m_pStage->SetAlphaOperation(ORVOTEXTUREOPEX(operation), ORVOTEXTUREARG(arguments[0]),
                                    ORVOTEXTUREARG(arguments[1]), alphas[0], alphas[1], factor);
    return false;
}

bool OrvoOVSParseContext::parseManualFactor(const OrvoString& params) {
    if (!params.IsNumeric())
        return animate(m_pStage, "manual_factor", params,
                       OrvoString("Bad manual_factor interpolator attribute: ") + params);
    if (!m_pStage) return false;
    const OrvoTextureStage::Operation& op = m_pStage->GetAlphaOperation();
    m_pStage->SetAlphaOperation(op.eOperation, op.eArg1, op.eArg2, ToFloat(params), op.fAlphaManual2,
                                op.fFactor);
    return false;
}

// The first word decides. A number needs a second word beside it: "2" is reported, "2 3" sets the
// pair (2, 3). Anything else passes the whole text to animate under `name`.
bool OrvoOVSParseContext::parseTransformPair(const OrvoString& params, const char* name, bool scale) {
    const std::vector<OrvoString> words = Words(params);
    if (words.empty() || (words[0].IsNumeric() && words.size() < 2)) {
        report(OrvoString("Bad ") + name + " attribute, wrong number of parameters: " + params);
        return false;
    }
    if (!words[0].IsNumeric())
        return animate(m_pStage, name, params,
                       OrvoString("Bad ") + name + " interpolator attribute: " + params);
    if (!m_pStage) return false;
    const OrvoVec2 pair(ToFloat(words[0]), ToFloat(words[1]));
    if (scale)
        m_pStage->SetTextureScaling(pair);
    else
        m_pStage->SetTextureTranslation(pair);
    return false;
}

bool OrvoOVSParseContext::parseTranslate(const OrvoString& params) {
    return parseTransformPair(params, "translate", false);
}

bool OrvoOVSParseContext::parseScale(const OrvoString& params) {
    return parseTransformPair(params, "scale", true);
}

// When the first word is a number it alone is used, so "45 10" sets 45; otherwise animate gets the
// full text.
bool OrvoOVSParseContext::parseRotate(const OrvoString& params) {
    const std::vector<OrvoString> words = Words(params);
    if (words.empty()) {
        report(OrvoString("Bad rotate attribute, wrong number of parameters: ") + params);
        return false;
    }
    if (!words[0].IsNumeric())
        return animate(m_pStage, "rotate", params,
                       OrvoString("Bad rotate interpolator attribute: ") + params);
    if (m_pStage) m_pStage->SetTextureRotation(ToFloat(words[0]));
    return false;
}

// Cuts the text twice: "Color 1 a b" gives kind "Color", index "1" and type "a b", and "Manual
// Color 1" is then animated from "a b". Missing words come out empty, so "Color" alone ends in the
// report.
bool OrvoOVSParseContext::parseManual(const OrvoString& params) {
    OrvoString kind, rest, index, type;
    CutOnce(params, kind, rest);
    CutOnce(rest, index, type);
    const char* parameter = nullptr;
    if (kind == "Color" && index == "1")
        parameter = "Manual Color 1";
    else if (kind == "Alpha" && index == "1")
        parameter = "Manual Alpha 1";
    if (!parameter) {
        report(OrvoString("Unrecognized command: Manual"));
        return false;
    }
    return animate(m_pStage, parameter, type,
                   OrvoString("Bad ") + parameter + " interpolator attribute: " + type);
}
