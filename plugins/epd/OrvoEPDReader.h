#pragma once

// Reads one ".epd" image. Check walks the directory, every effect, emitter, affector and
// controller record against the image's length (and refuses records that share bytes, which
// would build the same data over and over); Build then makes the effects and cannot fail.

#include <string>

#include "Effect/OrvoEffectSource.h"
#include "Shader/OrvoShader.h"
#include "frame/OrvoPluginBytes.h"

class OrvoEmitter;

class OrvoEPDReader {
public:
    explicit OrvoEPDReader(const OrvoPluginBytes& file) : m_File(file) {}

    // False when the scheme field is not the format's.
    bool HasScheme() const;
    bool Check();
    const std::string& Problem() const { return m_strProblem; }
    void Build(OrvoEffectSource& source);

private:
    bool fail(const char* problem);
    bool checkEmitter(uint64_t at, uint64_t& length);
    void buildEffect(OrvoEffectSource& source, uint64_t at);
    OrvoEmitter* buildEmitter(OrvoEffectSource& source, uint64_t at);
    void affectors(OrvoEmitter& emitter, uint64_t at, uint32_t count);
    void controllers(OrvoEmitter& emitter, uint64_t at, uint32_t count, float aspect);
    OrvoShaderPtr shader(OrvoEffectSource& source, uint64_t pathAt, uint32_t blend, bool clamp);

    const OrvoPluginBytes& m_File;
    std::string m_strProblem;
};
