#pragma once

// The fixed-function state of a draw as GLSL programs. The states that change the code (which
// texture stages combine, with which operations and arguments, which coordinate set each
// reads; lighting and the number of lights; fog; the alpha test; flat shading; what the vertices
// carry) make a program key; every key is generated, compiled and linked once and kept. The
// values go through two uniform blocks that every program shares: the matrices, which change
// from draw to draw, and the colours, lights, fog and stage constants, which change with the
// states. The programs compute what the reference rasteriser computes, in the same order, so
// both back ends draw the same pictures.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "Raster/OrvoRaster.h"

// What a draw's vertices carry, as far as the programs care.
struct OrvoGLVertexLayout {
    bool hasNormal = false;
    bool hasDiffuse = false;
    bool hasSpecular = false;
};

// How a texture stage takes part in the combination.
enum OrvoGLStageMode : uint8_t {
    kGLStageSkipped = 0,     // blank while its operations read the texture: passed over
    kGLStageTextured = 1,    // samples its texture
    kGLStageUntextured = 2,  // reads no texture (manual colours, the unit tint)
};

struct OrvoGLProgramKey {
    static constexpr size_t kStageBytes = 6;
    static constexpr size_t kSize = 4 + kStageBytes * OrvoRaster::kMaxStages;
    uint8_t bytes[kSize] = {};

    bool operator==(const OrvoGLProgramKey& other) const;
    size_t Hash() const;
    // A readable form for reports: "stages 2 (tex 2/0/3 2/3/0) light 1 fog 3 alpha 6".
    std::string Describe() const;

    int StageCount() const { return bytes[0]; }
    bool Lighting() const { return bytes[1] & 1; }
    uint32_t FogMode() const { return (bytes[1] >> 1) & 3; }
    bool Flat() const { return bytes[1] & 8; }
    bool HasNormal() const { return bytes[1] & 16; }
    bool HasDiffuse() const { return bytes[1] & 32; }
    bool HasSpecular() const { return bytes[1] & 64; }
    uint32_t AlphaFunc() const { return bytes[2] & 7; }
    int LightCount() const { return bytes[3]; }
    const uint8_t* Stage(int s) const { return bytes + 4 + kStageBytes * s; }
};

struct OrvoGLProgramKeyHash {
    size_t operator()(const OrvoGLProgramKey& key) const { return key.Hash(); }
};

// The key of a draw. `textured[s]` tells whether stage s has a texture to sample; `flat` that
// the draw fills triangles with flat shading.
OrvoGLProgramKey OrvoGLMakeProgramKey(const OrvoRaster::RenderState& state, const bool textured[],
                                      const OrvoGLVertexLayout& layout, bool flat);

// The program sources of a key (GLSL 3.30 core).
std::string OrvoGLVertexSource(const OrvoGLProgramKey& key);
std::string OrvoGLFragmentSource(const OrvoGLProgramKey& key);
// Compiles and links a program of the two sources; 0, with the driver's reason in `log`, when
// it refuses them. Needs the device's context current.
unsigned int OrvoGLLinkProgram(const std::string& vertexSource, const std::string& fragmentSource,
                               std::string& log);

// Attribute locations of the programs.
enum OrvoGLAttribute : unsigned int {
    kGLAttribPosition = 0,
    kGLAttribNormal = 1,
    kGLAttribDiffuse = 2,
    kGLAttribSpecular = 3,
    kGLAttribTexCoord0 = 4,  // to 4 + 7
    kGLAttribCount = 12,
};
// The uniform blocks' binding points: the states, and what changes from draw to draw.
constexpr unsigned int kGLConstantsBinding = 0;
constexpr unsigned int kGLDrawConstantsBinding = 1;

// The uniform block, laid out as std140 lays it out: every member a multiple of 16 bytes.
struct OrvoGLLightConstants {
    float diffuse[4];
    float specular[4];
    float ambient[4];
    float position[4];     // w: the light kind
    float direction[4];    // w: range
    float attenuation[4];  // w: spot fall-off
    float cone[4];         // cos of half the inner and of half the outer cone
};
struct OrvoGLStageConstants {
    float transform[3][4];  // rows 0..2 of the texture matrix
    float colorArg1[4];     // the manual colours as the colour operation reads them
    float colorArg2[4];
    float alphaArg1[4];  // ... and as the alpha operation reads them
    float alphaArg2[4];
    float factors[4];  // colour and alpha manual factors
};
struct OrvoGLDrawConstants {
    float worldViewProjection[16];  // row-major; the programs take p x M
    float world[16];
    float worldView[16];
    float normal[16];  // the normal matrix in the upper 3 x 3
    float eye[4];
    float toViewer[4];
};
struct OrvoGLConstants {
    float ambient[4];
    float materialAmbient[4];
    float materialDiffuse[4];
    float materialSpecular[4];
    float materialEmissive[4];
    float params[4];   // power, depth bias, fog density, fog start
    float params2[4];  // fog end, and 1 where a position, diffuse or specular w is to be 1
    float fogColor[4];
    int32_t ints[4];  // vertex colour usage, alpha reference, local viewer
    OrvoGLLightConstants lights[OrvoRaster::kMaxLights];
    OrvoGLStageConstants stages[OrvoRaster::kMaxStages];
};
static_assert(sizeof(OrvoGLConstants) % 16 == 0, "std140 blocks come in 16-byte rows");
static_assert(sizeof(OrvoGLDrawConstants) % 16 == 0, "std140 blocks come in 16-byte rows");

// Compiled programs by key. Needs the device's context current.
class OrvoGLProgramCache {
public:
    struct Program {
        unsigned int id = 0;
        bool ok = false;
        std::string log;  // why it failed to compile or link
    };

    OrvoGLProgramCache() = default;
    ~OrvoGLProgramCache();
    OrvoGLProgramCache(const OrvoGLProgramCache&) = delete;
    OrvoGLProgramCache& operator=(const OrvoGLProgramCache&) = delete;

    // The program of a key, compiled on first use. A key that failed stays failed (its log
    // kept) and is not compiled again.
    const Program& Get(const OrvoGLProgramKey& key);
    // Deletes every program (the context must still be current).
    void Clear();
    // Forgets the programs without deleting them (the context is gone).
    void Abandon() { m_mapPrograms.clear(); }

    size_t Size() const { return m_mapPrograms.size(); }
    unsigned int CompileCount() const { return m_nCompiles; }
    // The next compile gets a broken source, as a driver that refuses the code would (for tests
    // of what follows a failed compile).
    void BreakNextCompile() { m_bBreakNext = true; }

private:
    std::unordered_map<OrvoGLProgramKey, Program, OrvoGLProgramKeyHash> m_mapPrograms;
    unsigned int m_nCompiles = 0;
    bool m_bBreakNext = false;
};
