// The writer's GPU program blocks with their constants, the program references of passes and
// the interpolator blocks of passes and texture stages.
//
// Every program a pass uses is written once as a top-level block, before the first shader,
// holding its source, syntax, entry and default constants; each pass that uses it gets a
// reference block with the constants in which its own set differs from the defaults. Read
// back, the block gives the program its defaults again and the reference gives the pass the
// program with a copy of them plus its own constants (a definition inside a pass would instead
// route every constant to the pass and, without constants, leave the pass without the program).

#include <cstring>
#include <list>
#include <vector>

#include "Common/OrvoAssert.h"
#include "Common/OrvoStringUtil.h"
#include "Math/OrvoInterpolatorController.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoTechnique.h"
#include "ovs/OrvoOVSExporter.h"
#include "ovs/OrvoOVSVocabulary.h"

using OrvoOVSText::PlainReal;
using OrvoOVSText::TrimmedReal;

namespace {

const char* const kSourceName = "OrvoOVSExporter";

// Register numbers go through Unsigned and value counts and integer constants through this signed
// form, so a negative constant keeps its sign and a large register number is not turned negative
// first.
OrvoString Integer(int value) {
    OrvoString text;
    text += value;
    return text;
}

OrvoString Unsigned(unsigned int value) {
    OrvoString text;
    text += value;
    return text;
}

// "matrix4x4" for four registers of floats, else "float" and the value count.
OrvoString FloatTypeWord(unsigned int registers) {
    // One register holds four values, so a block of one gives "float4", two give "float8" and
    // three "float12"; exactly four registers, sixteen floats, take the matrix word. Integer
    // blocks do not come here, since their writers build "int" and the count themselves.
    if (registers == 4) return OrvoString("matrix4x4");
    return OrvoString("float") + Integer(static_cast<int>(registers * 4));
}

// Tells whether the base already holds this block, so that a pass need not repeat it. Blocks are
// matched by start register alone: a pass block from register 1 is not looked for inside a base
// block that covers registers 0 to 3, and so it is written.
template <class Block>
bool SameBlock(const Block* block, const OrvoStdList<Block*>& base) {
    for (const Block* b : base) {
        // After a match of the start register the count is tested first, so memcmp runs only over
        // blocks of equal length and cannot read past the shorter one; two registers of floats
        // compare 2 * 4 * 4 = 32 bytes. The comparison is bytewise, so 0.0 and -0.0 count as
        // different and the constant is written.
        if (b->nStart != block->nStart) continue;
        // The first block of the base at that register decides.
        return b->nCount == block->nCount &&
               std::memcmp(b->pData, block->pData, sizeof(block->pData[0]) * 4 * block->nCount) == 0;
    }
    // No block of the base starts at this register, so the constant belongs to the pass alone and
    // has to be written.
    return false;
}

bool SameAuto(const OrvoGpuProgramParameters::AutoConstant* constant,
              const OrvoGpuProgramParameters::AutoConstantList& base) {
    for (const OrvoGpuProgramParameters::AutoConstant* b : base)
        if (b->nIndex == constant->nIndex) return b->eType == constant->eType;
    return false;
}

// Both writers of automatic constants call this before AutoWords, so only types inside the
// enumeration's range reach the word lookup. The function name and line come from the caller, so
// the report points to the writer that met the bad type and not to this helper.
bool ValidAutoType(const OrvoGpuProgramParameters::AutoConstant* constant, const char* message,
                   const char* function, unsigned int line) {
    const bool valid = constant->eType >= OrvoGpuProgramParameters::AUTO_WORLD_MATRIX &&
                       constant->eType <= OrvoGpuProgramParameters::AUTO_LIGHT_DIRECTION;
    if (!valid)
        OrvoAssert::Report(
            "eType>=OrvoGpuProgramParameters::AUTO_WORLD_MATRIX && "
            "eType<=OrvoGpuProgramParameters::AUTO_LIGHT_DIRECTION",
            message, kSourceName, function, line);
    return valid;
}

// The automatic type's word and, for the four light kinds, the extra value the reader asks of
// them.
OrvoString AutoWords(const OrvoGpuProgramParameters::AutoConstant* constant) {
    OrvoString words(OrvoOVSWords::AutoConstant.WordOf(constant->eType));
    // This test relies on the light kinds standing at the end of the range. A kind added behind
    // them would get an extra value too, and one added before them would get none.
    if (constant->eType >= OrvoGpuProgramParameters::AUTO_LIGHT_DIFFUSE_COLOR)
        words += OrvoString(" ") + TrimmedReal(constant->fData);
    return words;
}

// The program's text, syntax and entry live in its high-level program when it has one.
const OrvoGpuProgram* SourceHolder(const OrvoGpuProgramPtr& program) {
    // The result is a plain pointer that owns nothing, so the program passed in has to stay alive
    // while it is used.
    if (program->HasHighLevelProgram()) return program->GetHighLevelProgram();
    return program.Get();
}

}  // namespace

// ---- collecting ----

void OrvoOVSExporter::CollectGpuPrograms(const OrvoShaderPtr& shader) {
    // Fills the two maps, keyed by program name, that WriteSharedGpuPrograms walks and
    // WriteProgramData searches. A shader must therefore have gone through here before its passes
    // are written.
    for (unsigned int t = 0; t < shader->GetNumTechniques(); ++t) {
        OrvoTechnique* technique = shader->GetTechnique(t);
        for (unsigned int p = 0; technique && p < technique->GetNumPasses(); ++p) {
            OrvoPass* pass = technique->GetPass(p);
            if (!pass) continue;
            // Two rounds of the same steps: round 0 takes the vertex program, round 1 the pixel
            // program. As each kind has its own map, a vertex and a pixel program may share a
            // name.
            for (int kind = 0; kind < 2; ++kind) {
                const bool vertex = kind == 0;
                if (vertex ? !pass->HasVertexProgram() : !pass->HasPixelProgram()) continue;
                const OrvoGpuProgramPtr& program =
                    vertex ? pass->GetVertexProgram() : pass->GetPixelProgram();
                // A pass that reports a program but holds a null pointer adds no entry;
                // WriteProgramData leaves it out by the same test, so both sides agree.
                if (program.IsNull()) continue;
                ProgramRefMap& map = vertex ? m_mapVSRefData : m_mapPSRefData;
                // Programs are told apart by name alone. The first one met under a name is kept
                // and later ones only raise its count: three passes with the same program leave
                // one entry with nCount 3, and so one block in the output.
                ProgramRefMap::iterator found = map.find(program->GetName());
                if (found == map.end())
                    map[program->GetName()] = ProgramRefData{program, 1};
                else
                    ++found->second.nCount;
            }
        }
    }
}

// The maps are ordered by NameLess, so the blocks come out sorted by name, vertex programs before
// pixel programs, whatever the order in which the passes use them. The count plays no part here.
void OrvoOVSExporter::WriteSharedGpuPrograms() {
    for (ProgramRefMap::value_type& entry : m_mapVSRefData) WriteGpuProgram(entry.second.pProgram);
    for (ProgramRefMap::value_type& entry : m_mapPSRefData) WriteGpuProgram(entry.second.pProgram);
}

// ---- program blocks ----

void OrvoOVSExporter::WriteGpuProgram(const OrvoGpuProgramPtr& program) {
    // A program of neither type has no keyword the reader would know, so nothing at all is written
    // for it.
    const char* keyword = program->GetType() == ORVOGPUPROGRAMTYPE_VERTEX  ? "vertex_program"
                          : program->GetType() == ORVOGPUPROGRAMTYPE_PIXEL ? "pixel_program"
                                                                           : nullptr;
    if (!keyword) return;
    // A program without a high-level part is written as "asm". A high-level one with an empty
    // language becomes "hlsl", because the line would otherwise end after the program's name.
    OrvoString language("asm");
    if (program->HasHighLevelProgram()) {
        language = program->GetHighLevelProgram()->GetLanguage();
        if (language.Length() == 0) language = "hlsl";
    }
    WriteLine(OrvoString(keyword) + " " + program->GetName() + " " + language);
    BeginBlock();
    WriteGpuProgramBody(program);
    EndBlock();
}

void OrvoOVSExporter::WriteGpuProgramBody(const OrvoGpuProgramPtr& program) {
    const OrvoGpuProgram* holder = SourceHolder(program);
    // A program compiled from a file is written as its path only; the text is put inline just for
    // programs that have no file to point to.
    if (holder->IsCompileFromFile()) {
        WriteLine(OrvoString("source ") + holder->GetSourceFile());
    } else {
        WriteLine(OrvoString("source"));
        // The text goes straight to the stream and not through WriteLine, so it gets no TABs and
        // keeps its own line ends. A program without text gives an empty block.
        BeginBlock();
        const OrvoString& text = holder->GetSource();
        if (!m_pStream.IsNull() && text.Length() > 0) {
            m_pStream->Write(text.c_str(), static_cast<unsigned int>(text.Length()));
            // The closing brace must stand on a line of its own.
            const char last = text[text.Length() - 1];
            if (last != '\n' && last != '\r') m_pStream->Write("\r\n", 2);
        }
        EndBlock();
    }
    // An empty syntax would read back as a line without its word.
    if (holder->GetSyntax().Length() > 0) WriteLine(OrvoString("syntax ") + holder->GetSyntax());
    // The entry is asked only of high-level programs and, like the syntax, is left out when it is
    // empty.
    if (program->HasHighLevelProgram() && program->GetHighLevelProgram()->GetEntry().Length() > 0)
        WriteLine(OrvoString("entry ") + program->GetHighLevelProgram()->GetEntry());
    // A null base turns the comparison off, so the program's own block lists its whole default set
    // instead of differences.
    const OrvoGpuProgramParametersSharedPtr none;
    OrvoGpuProgramParametersSharedPtr& defaults = program->GetDefaultParameters();
    // The program's kind decides between names and register numbers. WriteProgramData makes the
    // choice by the same test, so a program's block and the references to it use the same form.
    if (program->HasHighLevelProgram())
        WriteGpuProgramHLSLParams(defaults, none);
    else
        WriteGpuProgramASMParams(defaults, none);
}

// ---- program lines of a pass ----

void OrvoOVSExporter::WriteVertexProgramData(OrvoPass* pass) {
    WriteProgramData(pass, true);
}

void OrvoOVSExporter::WritePixelProgramData(OrvoPass* pass) {
    WriteProgramData(pass, false);
}

// Writes the reference block for either kind of program. A pass without a program of the asked
// kind gets no line at all.
void OrvoOVSExporter::WriteProgramData(OrvoPass* pass, bool vertex) {
    if (vertex ? !pass->HasVertexProgram() : !pass->HasPixelProgram()) return;
    const OrvoGpuProgramPtr& program = vertex ? pass->GetVertexProgram() : pass->GetPixelProgram();
    if (program.IsNull()) return;
    ProgramRefMap& map = vertex ? m_mapVSRefData : m_mapPSRefData;
    ProgramRefMap::iterator found = map.find(program->GetName());
    // A name missing from the map means CollectGpuPrograms did not meet this program, so no
    // top-level block was written for the reference to name. The case is reported and the
    // reference left out, while the rest of the pass can still be written.
    if (found == map.end()) {
        OrvoAssert::Report(
            vertex ? "iFind!=m_mapVSRefData.end()" : "iFind!=m_mapPSRefData.end()",
            vertex ? "OrvoOVSExporter::WriteVertexProgramData: Can't find gpu program in reference map!"
                   : "OrvoOVSExporter::WritePixelProgramData: Can't find gpu program in reference map!",
            kSourceName,
            vertex ? "OrvoOVSExporter::WriteVertexProgramData" : "OrvoOVSExporter::WritePixelProgramData",
            __LINE__);
        return;
    }
    // This line alone ties the pass to its program, so the block is written even when no constant
    // differs; it is then an empty pair of braces.
    WriteLine(OrvoString(vertex ? "vertex_program_ref " : "pixel_program_ref ") + program->GetName());
    BeginBlock();
    const OrvoGpuProgramParametersSharedPtr& params =
        vertex ? pass->GetVertexProgramParameters() : pass->GetPixelProgramParameters();
    if (!params.IsNull()) {
        // The base comes from the program kept in the map and not from the pass's own pointer,
        // because the map's program is the one whose defaults were written under this name.
        OrvoGpuProgramParametersSharedPtr& base = found->second.pProgram->GetDefaultParameters();
        if (program->HasHighLevelProgram())
            WriteGpuProgramHLSLParams(params, base);
        else
            WriteGpuProgramASMParams(params, base);
    }
    EndBlock();
}

// ---- constants ----

void OrvoOVSExporter::WriteGpuProgramASMParams(const OrvoGpuProgramParametersSharedPtr& params,
                                               const OrvoGpuProgramParametersSharedPtr& base) {
    WriteGpuProgramParams(params, base, false);
}

void OrvoOVSExporter::WriteGpuProgramHLSLParams(const OrvoGpuProgramParametersSharedPtr& params,
                                                const OrvoGpuProgramParametersSharedPtr& base) {
    WriteGpuProgramParams(params, base, true);
}

void OrvoOVSExporter::WriteGpuProgramParams(const OrvoGpuProgramParametersSharedPtr& params,
                                            const OrvoGpuProgramParametersSharedPtr& base, bool named) {
    // Without a parameter set there are no lines; opening and closing the block is left to the
    // caller.
    if (params.IsNull()) return;
    const OrvoGpuProgramParameters::ConstantFList floats = params->GetFloatConstants();
    const OrvoGpuProgramParameters::ConstantIList ints = params->GetIntConstants();
    const OrvoGpuProgramParameters::AutoConstantList autos = params->GetAutoConstants();
    const bool hasBase = !base.IsNull() && base.Get() != params.Get();
    // Blocks are compared and written whole. If the base holds 1 0 0 1 at register 4 and the pass
    // holds the same, the line is dropped; if the pass holds 1 0 0 0.5, all four values are
    // written, not only the changed one. Integer blocks follow the same rule.
    for (const ConstantF* block : floats) {
        if (hasBase && SameBlock(block, base->GetFloatConstants())) continue;
        if (named)
            WriteGpuProgramHLSLParamNameConstFloat(params, block);
        else
            WriteGpuProgramASMParamIndexConstFloat(block);
    }
    for (const ConstantI* block : ints) {
        if (hasBase && SameBlock(block, base->GetIntConstants())) continue;
        if (named)
            WriteGpuProgramHLSLParamNameConstInt(params, block);
        else
            WriteGpuProgramASMParamIndexConstInt(block);
    }
    for (const AutoConstant* constant : autos) {
        if (hasBase && SameAuto(constant, base->GetAutoConstants())) continue;
        if (named)
            WriteGpuProgramHLSLParamNameConstAuto(params, constant);
        else
            WriteGpuProgramASMParamIndexConstAuto(constant);
    }
}

// Writes the register form. A block with start 8 and count 4 gives "param_index 8 matrix4x4" and
// then sixteen values, so pData must hold nCount * 4 numbers.
void OrvoOVSExporter::WriteGpuProgramASMParamIndexConstFloat(const ConstantF* constant) {
    OrvoString line =
        OrvoString("param_index ") + Unsigned(constant->nStart) + " " + FloatTypeWord(constant->nCount);
    for (unsigned int i = 0; i < constant->nCount * 4; ++i)
        line += OrvoString(" ") + TrimmedReal(constant->pData[i]);
    WriteLine(line);
}

// Integers have no matrix word: four registers give "int16" where floats would give "matrix4x4".
void OrvoOVSExporter::WriteGpuProgramASMParamIndexConstInt(const ConstantI* constant) {
    OrvoString line = OrvoString("param_index ") + Unsigned(constant->nStart) + " int" +
                      Integer(static_cast<int>(constant->nCount * 4));
    for (unsigned int i = 0; i < constant->nCount * 4; ++i)
        line += OrvoString(" ") + Integer(constant->pData[i]);
    WriteLine(line);
}

void OrvoOVSExporter::WriteGpuProgramASMParamIndexConstAuto(const AutoConstant* constant) {
    if (!ValidAutoType(constant,
                       "OrvoOVSExporter::WriteGpuProgramASMParamIndexConstAuto: Unrecognized auto type!",
                       "OrvoOVSExporter::WriteGpuProgramASMParamIndexConstAuto", __LINE__))
        return;
    WriteLine(OrvoString("param_index_auto ") + Unsigned(constant->nIndex) + " " + AutoWords(constant));
}

// A constant of a register without a name is written in the register form, which the reader
// takes in high-level programs too.
void OrvoOVSExporter::WriteGpuProgramHLSLParamNameConstFloat(const OrvoGpuProgramParametersSharedPtr& params,
                                                             const ConstantF* constant) {
    // The name is looked up for the block's first register only. The type word carries the number
    // of values, so a matrix over four registers needs just one name.
    const OrvoString name = GetParamName(params, constant->nStart);
    if (name.Length() == 0) {
        WriteGpuProgramASMParamIndexConstFloat(constant);
        return;
    }
    OrvoString line = OrvoString("param_name ") + name + " " + FloatTypeWord(constant->nCount);
    for (unsigned int i = 0; i < constant->nCount * 4; ++i)
        line += OrvoString(" ") + PlainReal(constant->pData[i]);
    WriteLine(line);
}

void OrvoOVSExporter::WriteGpuProgramHLSLParamNameConstInt(const OrvoGpuProgramParametersSharedPtr& params,
                                                           const ConstantI* constant) {
    // Uses the same lookup and the same fallback to the register form as the float constants, so
    // an unnamed integer block is not lost.
    const OrvoString name = GetParamName(params, constant->nStart);
    if (name.Length() == 0) {
        WriteGpuProgramASMParamIndexConstInt(constant);
        return;
    }
    OrvoString line =
        OrvoString("param_name ") + name + " int" + Integer(static_cast<int>(constant->nCount * 4));
    for (unsigned int i = 0; i < constant->nCount * 4; ++i)
        line += OrvoString(" ") + Integer(constant->pData[i]);
    WriteLine(line);
}

void OrvoOVSExporter::WriteGpuProgramHLSLParamNameConstAuto(const OrvoGpuProgramParametersSharedPtr& params,
                                                            const AutoConstant* constant) {
    // Tested before the name is looked up, so a bad type is reported under this function's name.
    // When the register has no name, the register form tests the type once more, which then passes
    // without a second report.
    if (!ValidAutoType(constant,
                       "OrvoOVSExporter::WriteGpuProgramHLSLParamNameConstAuto: Unrecognized auto type!",
                       "OrvoOVSExporter::WriteGpuProgramHLSLParamNameConstAuto", __LINE__))
        return;
    const OrvoString name = GetParamName(params, constant->nIndex);
    if (name.Length() == 0) {
        WriteGpuProgramASMParamIndexConstAuto(constant);
        return;
    }
    WriteLine(OrvoString("param_name_auto ") + name + " " + AutoWords(constant));
}

// The map leads from name to register, so the search for a register walks it from the start, and
// the first entry with that register wins. An empty result means that there is no name, and the
// callers then switch to the register form.
OrvoString OrvoOVSExporter::GetParamName(const OrvoGpuProgramParametersSharedPtr& params, unsigned int reg) {
    if (params.IsNull()) return OrvoString();
    const OrvoGpuProgramParameters::NameIndexMap names = params->GetNameIndexMap();
    for (int i = 0; i < names.Num(); ++i)
        if (names[i].value == reg) return names[i].key;
    return OrvoString();
}

// ---- interpolators ----

void OrvoOVSExporter::WriteInterpolators(OrvoInterpolatorController* owner) {
    if (!owner) return;
    for (const OrvoInterpolatorEntry& entry : owner->GetInterpolatorEntryList()) WriteInterpolator(entry);
}

void OrvoOVSExporter::WriteInterpolator(const OrvoInterpolatorEntry& entry) {
    // An entry kept only for manual updates holds no interpolator: there is nothing to write.
    if (entry.m_pInterpolator.IsNull()) return;
    OrvoInterpolator* interpolator = const_cast<OrvoInterpolator*>(entry.m_pInterpolator.Get());
    const OrvoInterpolatorDescription* description = interpolator->GetDescription();
    // The block's first line joins the context's name and the interpolator's type word. On
    // reading, the first word of that line selects the handler, as "alpha" does for parseAlpha,
    // and the type word reaches it as a parameter.
    const char* name = entry.m_pContext && entry.m_pContext->m_pName ? entry.m_pContext->m_pName : "";
    const char* type = description && description->m_pTypeName ? description->m_pTypeName : "";
    WriteLine(OrvoString(name) + " " + type);
    BeginBlock();
    // An interpolator can have a controller with entries of its own. They are written inside this
    // block and before its keys, each through a further call of this method, so the nesting of the
    // blocks follows that of the controllers.
    if (OrvoInterpolatorController* controller = interpolator->GetController())
        for (const OrvoInterpolatorEntry& nested : controller->GetInterpolatorEntryList())
            WriteInterpolator(nested);
    // The data size is in bytes: 12 bytes make three floats, so each key line then holds the time
    // and three values.
    const int values = interpolator->GetDataSize() / static_cast<int>(sizeof(float));
    for (int k = 0; k < interpolator->GetKeyFrameCount(); ++k) {
        const OrvoInterpolatorKeyFrame* key = interpolator->GetKeyFrame(k);
        if (!key) continue;
        OrvoString line = OrvoString("key ") + TrimmedReal(key->GetTime());
        for (int v = 0; v < values; ++v) {
            float value;
            // The key's data is a run of bytes; copying each float out avoids reading it through a
            // cast pointer, which could break alignment and aliasing rules.
            std::memcpy(&value, key->GetData() + v * sizeof(float), sizeof value);
            line += OrvoString(" ") + TrimmedReal(value);
        }
        WriteLine(line);
    }
    EndBlock();
}
