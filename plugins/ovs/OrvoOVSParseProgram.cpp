// GPU program definitions and references, their source, syntax and entry lines, and the
// parameter lines that set constants by register or by name.

#include <vector>

#include "Common/OrvoStringUtil.h"
#include "Gpu/OrvoGpuProgramManager.h"
#include "Shader/OrvoPass.h"
#include "ovs/OrvoOVSParseContext.h"
#include "ovs/OrvoOVSVocabulary.h"

using OrvoOVSText::Words;

namespace {

// More values than the register file holds can never be set; such a line is refused before
// its buffer is made.
const unsigned long long kMaxConstantValues = 4ull * OrvoGpuProgramParameters::kMaxRegisters;

// The value count written after the type's kind word ("float4" is 4; the bare word is 1).
unsigned int CountAfter(const OrvoString& type, const char* kind) {
    // The exact match must come first, since a bare word has no digits after it to convert. For
    // "float4" the search gives 0, five characters are passed over and "4" is converted. The
    // caller has already found the kind word in the type, so the position is not negative here.
    if (type == kind) return 1;
    const int at = type.Find(kind);
    return OrvoStringConverter::ToUInt(OrvoString(type.c_str() + at + OrvoString::Length(kind)));
}

}  // namespace

// Syntax and source lines go through here, so they reach the high-level program when the
// definition names a language and the plain one otherwise. The pointer is borrowed, and it is null
// when no program is open.
OrvoGpuProgram* OrvoOVSParseContext::target() const {
    if (m_pHighLevelProgram) return m_pHighLevelProgram;
    return m_pProgram.IsNull() ? nullptr : m_pProgram.Get();
}

bool OrvoOVSParseContext::parseVertexProgram(const OrvoString& params) {
    return parseProgram(params, ORVOGPUPROGRAMTYPE_VERTEX);
}

bool OrvoOVSParseContext::parsePixelProgram(const OrvoString& params) {
    return parseProgram(params, ORVOGPUPROGRAMTYPE_PIXEL);
}

bool OrvoOVSParseContext::parseProgram(const OrvoString& params, ORVOGPUPROGRAMTYPE type) {
    const bool vertex = type == ORVOGPUPROGRAMTYPE_VERTEX;
    const std::vector<OrvoString> words = Words(params);
    if (words.empty()) {
        report(OrvoString(vertex ? "Bad vertex_program attribute, wrong number of parameters."
                                 : "Bad pixel_program attribute, wrong number of parameters."));
        // The bad line still opens a block. Passing over it keeps its lines from being read as
        // commands of the enclosing block.
        return skipBlock();
    }
    OrvoGpuProgramManager* programs = OrvoGpuProgramManager::GetSingletonPtr();
    if (!programs) return skipBlock();
    const OrvoString& name = words[0];
    const OrvoString& group = m_pSource->GetGroup();
    OrvoGpuProgramPtr existing(programs->Get(name, group));
    if (!existing.IsNull()) {
        // A name already known in the source's group reuses that same object: the lines that
        // follow write into it, and nothing new is created.
        m_pProgram = existing;
        report(OrvoString("GPU program resource with name '") + name + "' created by '" +
               existing->GetOrigin() + "' will be replaced in shader source '" + m_pSource->GetName() + "'.");
    } else {
        OrvoNameValuePairList creation;
        creation[OrvoString("type")] = OrvoString(vertex ? "vertex" : "pixel");
        m_pProgram = OrvoGpuProgramPtr(programs->Create(name, group, nullptr, &creation));
        if (m_pProgram.IsNull()) return skipBlock();
        m_pProgram->SetType(type);
    }
    m_pProgram->SetOrigin(m_pSource->GetName());
    // Both pointers start empty for each definition. A null m_pParameters makes findParameters
    // look the object up at the first constant, and a null m_pHighLevelProgram makes target fall
    // back to m_pProgram.
    m_pHighLevelProgram = nullptr;
    m_pParameters = nullptr;
    // The second word names the language. With "asm", or with no second word, there is no
    // high-level program, and entry lines then have no effect.
    if (words.size() >= 2 && words[1] != "asm")
        m_pHighLevelProgram = m_pProgram->CreateHighLevelProgram(words[1]);
    // The saved state has two readers: closeProgram returns to it, and findParameters uses it to
    // tell a definition inside a pass from one outside. It must be stored before m_nState changes.
    m_nSavedState = m_nState;
    m_nState = STATE_PROGRAM;
    return true;
}

bool OrvoOVSParseContext::parseVertexProgramRef(const OrvoString& params) {
    return parseProgramRef(params, ORVOGPUPROGRAMTYPE_VERTEX);
}

bool OrvoOVSParseContext::parsePixelProgramRef(const OrvoString& params) {
    return parseProgramRef(params, ORVOGPUPROGRAMTYPE_PIXEL);
}

// Binds an existing program to the pass by name and opens a block of parameter lines for the
// pass's own parameters. Unlike parseProgram it opens the block even after an error. The parameter
// lines are then still parsed and their mistakes reported, but they find no parameters object and
// set nothing.
bool OrvoOVSParseContext::parseProgramRef(const OrvoString& params, ORVOGPUPROGRAMTYPE type) {
    const bool vertex = type == ORVOGPUPROGRAMTYPE_VERTEX;
    const std::vector<OrvoString> words = Words(params);
    m_pProgram.SetNull();
    m_pParameters = nullptr;
    if (words.empty()) {
        report(OrvoString(vertex ? "Bad vertex_program_ref attribute, wrong number of parameters."
                                 : "Bad pixel_program_ref attribute, wrong number of parameters."));
    } else {
        OrvoGpuProgramManager* programs = OrvoGpuProgramManager::GetSingletonPtr();
        OrvoGpuProgramPtr found(programs ? programs->Get(words[0], m_pSource->GetGroup())
                                         : OrvoResourcePtr());
        if (found.IsNull()) {
            report(OrvoString(vertex ? "Vertex program with name '" : "Pixel program with name '") +
                   words[0] + "' cannot be found.");
        } else {
            m_pProgram = found;
            if (m_pPass && vertex) {
                m_pPass->SetVertexProgram(words[0], true);
                // The parameters are fetched after the program has been set on the pass. The raw
                // pointer does not keep the object alive, so closeProgramRef drops it with the
                // block.
                m_pParameters = m_pPass->GetVertexProgramParameters().Get();
            } else if (m_pPass) {
                m_pPass->SetPixelProgram(words[0], true);
                m_pParameters = m_pPass->GetPixelProgramParameters().Get();
            }
        }
    }
    // No state is saved here, because closeProgramRef goes back to STATE_PASS in every case.
    m_nState = STATE_PROGRAM_REF;
    return true;
}

void OrvoOVSParseContext::closeProgramRef() {
    m_nState = STATE_PASS;
    m_pProgram.SetNull();
    m_pParameters = nullptr;
}

bool OrvoOVSParseContext::parseSyntax(const OrvoString& params) {
    const std::vector<OrvoString> words = Words(params);
    if (words.empty()) {
        report(OrvoString("Bad syntax attribute, wrong number of parameters: ") + params);
        return false;
    }
    if (OrvoGpuProgram* program = target()) program->SetSyntax(words[0]);
    return false;
}

// With a word, the line names a source file and opens no block. Without one it opens an inline
// block, whose lines collectSource gathers until the closing brace.
bool OrvoOVSParseContext::parseSource(const OrvoString& params) {
    const std::vector<OrvoString> words = Words(params);
    if (!words.empty()) {
        if (OrvoGpuProgram* program = target()) program->SetSourceFile(words[0]);
        return false;
    }
    // The text is gathered by appending, so it has to start empty. m_nSavedState is left alone: it
    // still holds the state around the program, which closeProgram needs, and collectSource
    // returns to STATE_PROGRAM by itself.
    m_strInlineSource.Empty();
    m_nState = STATE_SOURCE;
    return true;
}

bool OrvoOVSParseContext::parseEntry(const OrvoString& params) {
    const std::vector<OrvoString> words = Words(params);
    if (words.empty()) {
        report(OrvoString("Bad entry attribute, wrong number of parameters: ") + params);
        return false;
    }
    // Only a high-level program has an entry point; for a plain one the line is accepted without
    // effect.
    if (m_pHighLevelProgram) m_pHighLevelProgram->SetEntry(words[0]);
    return false;
}

void OrvoOVSParseContext::collectSource(const OrvoString& line) {
    // At depth 0 a lone "}" ends the source block and is not part of the text. For the lines "{",
    // "x", "}", "}" the depth goes 1, 1, 0, the first three are kept, and the fourth hands the
    // text to the program.
    if (line == "}" && m_nBraceDepth == 0) {
        m_nState = STATE_PROGRAM;
        if (OrvoGpuProgram* program = target()) program->SetSource(m_strInlineSource);
        m_strInlineSource.Empty();
        return;
    }
    // Braces count only on lines of their own.
    if (line == "{")
        ++m_nBraceDepth;
    else if (line == "}" || line == "};")
        --m_nBraceDepth;
    // Lines are compared and stored without their line ends, so one is added back to keep the
    // source's line structure.
    m_strInlineSource += line;
    m_strInlineSource += "\r\n";
}

// Compilation waits for the end of the block, when the syntax, source and entry lines have all
// been applied. It must come before the handle is released.
void OrvoOVSParseContext::closeProgram() {
    m_nState = m_nSavedState;
    m_nSavedState = STATE_TOP;
    if (!m_pProgram.IsNull()) m_pProgram->Compile();
    m_pProgram.SetNull();
    m_pHighLevelProgram = nullptr;
    m_pParameters = nullptr;
}

// Finds the parameters object at the first constant and keeps it for the rest of the block. In a
// reference block parseProgramRef has already decided, so its result is returned as it stands,
// null included.
OrvoGpuProgramParameters* OrvoOVSParseContext::findParameters() {
    if (m_pParameters || m_pProgram.IsNull() || m_nState != STATE_PROGRAM) return m_pParameters;
    if (m_nSavedState != STATE_PASS) {
        // Outside a pass there is nothing to bind to, so the constants become the program's
        // defaults.
        m_pParameters = m_pProgram->GetDefaultParameters().Get();
        return m_pParameters;
    }
    // A definition inside a pass gives the pass the program once a constant is set for it.
    if (!m_pPass) return nullptr;
    const OrvoString& name = m_pProgram->GetName();
    // The program's own type decides which slot of the pass it takes; whatever is not a pixel
    // program goes to the vertex slot.
    if (m_pProgram->GetType() == ORVOGPUPROGRAMTYPE_PIXEL) {
        m_pPass->SetPixelProgram(name, true);
        m_pParameters = m_pPass->GetPixelProgramParameters().Get();
    } else {
        m_pPass->SetVertexProgram(name, true);
        m_pParameters = m_pPass->GetVertexProgramParameters().Get();
    }
    return m_pParameters;
}

bool OrvoOVSParseContext::parseParamIndex(const OrvoString& params) {
    const std::vector<OrvoString> words = Words(params);
    if (words.size() < 2) {
        report(OrvoString("Invalid param_index attribute - expected 2 or 3 parameters."));
        return false;
    }
    // The words are the register, the type and the values. "4 float4 1 0 0 1" writes one register,
    // number 4. The name passed along serves only the messages.
    setConstant("param_indexed", OrvoStringConverter::ToUInt(words[0]), words);
    return false;
}

bool OrvoOVSParseContext::parseParamIndexAuto(const OrvoString& params) {
    const std::vector<OrvoString> words = Words(params);
    if (words.size() < 2) {
        report(OrvoString("Invalid param_index_auto attribute - expected 2 or 3 parameters."));
        return false;
    }
    setAutoConstant("auto_param_indexed", OrvoStringConverter::ToUInt(words[0]), words);
    return false;
}

bool OrvoOVSParseContext::parseParamName(const OrvoString& params) {
    const std::vector<OrvoString> words = Words(params);
    if (words.size() < 2) {
        report(OrvoString("Invalid param_name attribute - expected 2 or 3 parameters."));
        return false;
    }
    // The object is needed before the constant can be set, because it is what translates the name
    // into a register. From there on the line is handled like an indexed one.
    OrvoGpuProgramParameters* parameters = findParameters();
    if (!parameters) return false;
    // A name the program lacks is reported by the engine; no register is written for it.
    const unsigned int reg = parameters->GetIndexByName(words[0]);
    if (reg == OrvoGpuProgramParameters::kInvalidIndex) return false;
    setConstant("param_name", reg, words);
    return false;
}

bool OrvoOVSParseContext::parseParamNameAuto(const OrvoString& params) {
    const std::vector<OrvoString> words = Words(params);
    if (words.size() < 2) {
        report(OrvoString("Invalid param_name_auto attribute - expected 2 or 3 parameters."));
        return false;
    }
    OrvoGpuProgramParameters* parameters = findParameters();
    if (!parameters) return false;
    const unsigned int reg = parameters->GetIndexByName(words[0]);
    if (reg == OrvoGpuProgramParameters::kInvalidIndex) return false;
    setAutoConstant("param_name_auto", reg, words);
    return false;
}

// The first two words are the register or name and the type, so values start at words[2]. The type
// fixes how many are expected.
void OrvoOVSParseContext::setConstant(const char* name, unsigned int reg,
                                      const std::vector<OrvoString>& words) {
    const OrvoString& type = words[1];
    bool real = true;
    unsigned long long count = 0;
    if (type == "matrix4x4") {
        count = 16;
    } else if (type.Find("float") >= 0) {
        count = CountAfter(type, "float");
    } else if (type.Find("int") >= 0) {
        real = false;
        count = CountAfter(type, "int");
    } else {
        report(OrvoString("Invalid ") + name + " attribute - unrecognised parameter type " + type);
        return;
    }
    // A wrong number of values is reported but does not stop the line. "float4" with two values
    // asks for 6 words and gets 4; the two are written and the other two places stay 0. Surplus
    // values are ignored.
    if (count + 2 != words.size()) {
        char needed[32];
        OrvoString::snPrintf(needed, sizeof needed, "%llu", count + 2);
        report(OrvoString("Invalid ") + name + " attribute - you need " + needed +
               " parameters for a parameter of type " + type);
        if (count > kMaxConstantValues) return;
    }
    // Looked up only after the type has been accepted, since for a definition inside a pass the
    // lookup also sets the program on that pass.
    OrvoGpuProgramParameters* parameters = findParameters();
    if (!parameters || count == 0) return;
    // Whole registers of four values; the places after the given values stay 0.
    const unsigned int length = static_cast<unsigned int>((count + 3) / 4 * 4);
    void* buffer = OrvoMem_ClearedAlloc(static_cast<int>(length * sizeof(float)));
    if (!buffer) return;
    // The first bound drops surplus words, the second stops at the last word when there are too
    // few.
    for (unsigned int i = 0; i < count && i + 2 < words.size(); ++i) {
        if (real)
            static_cast<float*>(buffer)[i] = OrvoStringConverter::ToFloat(words[i + 2]);
        else
            static_cast<int*>(buffer)[i] = OrvoStringConverter::ToInt(words[i + 2]);
    }
    // The last argument counts registers, not values: 4 for a matrix, 1 for a single float.
    if (real)
        parameters->SetConstant(reg, static_cast<const float*>(buffer), length / 4);
    else
        parameters->SetConstant(reg, static_cast<const int*>(buffer), length / 4);
    OrvoMem_Free(buffer);
}

void OrvoOVSParseContext::setAutoConstant(const char* name, unsigned int reg,
                                          const std::vector<OrvoString>& words) {
    int type = 0;
    if (!OrvoOVSWords::AutoConstant.Find(words[1], type)) {
        report(OrvoString("Unknown auto param type: ") + words[1]);
        return;
    }
    const OrvoGpuProgramParameters::AUTOTYPE autoType = OrvoGpuProgramParameters::AUTOTYPE(type);
    // The order of the enumeration matters here. Types up to this one need no further word and are
    // set with 0; later ones take a number from the third word. A type added to the enumeration
    // must stand on the matching side.
    if (type <= OrvoGpuProgramParameters::AUTO_WORLD_MATRIX_ARRAY_3x4) {
        OrvoGpuProgramParameters* parameters = findParameters();
        if (parameters) parameters->SetAutoConstant(reg, autoType, 0u);
        return;
    }
    if (words.size() < 3) {
        report(OrvoString("Invalid ") + name + " attribute - expected 3 parameters.");
        return;
    }
    OrvoGpuProgramParameters* parameters = findParameters();
    if (parameters) parameters->SetAutoConstant(reg, autoType, OrvoStringConverter::ToFloat(words[2]));
}
