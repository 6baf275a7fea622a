/*
 * Draws named test pictures through a render system and compares the images that come back.
 * RunScene clears the window, hands the scene's draw function a fresh Context and copies the
 * picture out once that Context is gone. Inside a scene the order matters: state set on the render
 * system applies to the Draw calls after it, and Stage resets the transform and mip filter of its
 * stage, so a scene that wants either sets it after Stage. CompareSolid and CompareSparse then
 * judge two such pictures, by filled areas or by the places where thin shapes landed, and answer
 * with an empty string on agreement.
 */
#pragma once

// The scene table both render back ends are tested with: small scenes drawn through the render
// system interface alone (every texture-stage operation, blend preset, the alpha test, stencil,
// depth, scissor, fog, lights, each primitive type, the pixel formats), with the managers of
// whichever back end is running. The headless back end's tests check what each scene must
// show; the OpenGL back end's tests draw every scene through both and compare the pictures.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessRenderSystem.h"
#include "Backend/OrvoHeadlessRenderWindow.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Math/OrvoMat4.h"
#include "Raster/OrvoRaster.h"
#include "Shader/OrvoTextureManager.h"

namespace render_scenes {

// Side of the square window in pixels. The probe positions in the table and the pixel-sized 2D
// layer are laid out for this size, so changing it moves what they look at.
constexpr unsigned int kSize = 64;

// Everything a scene vertex may carry; each mesh declares the parts it uses.
struct Vertex {
    // The member order is a contract with MakeMesh, which declares the elements by fixed byte
    // offsets: position 0, normal 12, diffuse 24, specular 28, first texture coordinates 32,
    // second 40, 48 bytes in all. A member added or moved here needs the same change there.
    float x, y, z;
    // The default normal points along -z, towards the viewer. The defaults also let Quad write
    // just a position in braces and fill in the rest later.
    float nx = 0, ny = 0, nz = -1;
    uint32_t diffuse = 0xFFFFFFFFu;
    uint32_t specular = 0xFF000000u;
    float u = 0, v = 0, u2 = 0, v2 = 0;
};

// Bit flags to be combined with |. Position has no flag because MakeMesh declares it for every
// mesh.
enum Parts : unsigned int { kNormal = 1, kDiffuse = 2, kSpecular = 4, kUv = 8, kUv2 = 16 };

// Geometry in buffers of the running back end's buffer manager.
struct Mesh {
    // Both raw pointers belong to the mesh and go back to the buffer manager in the destructor.
    // The primitive only points at them and at the index buffer, which is why the index buffer's
    // counted pointer is kept here too.
    OrvoVertexDeclaration* declaration = nullptr;
    OrvoVertexBufferBinding* binding = nullptr;
    OrvoIndexBufferPtr indices;
    OrvoRenderPrimitive primitive;

    Mesh() = default;
    // A copy would hand the same declaration and binding back twice. Deleting the copy also leaves
    // the type without a move, so Context keeps its meshes behind unique_ptr.
    Mesh(const Mesh&) = delete;
    ~Mesh() {
        // A mesh may outlive the buffer manager when a back end is shut down first; with no
        // manager there is nothing to hand the objects back to.
        if (OrvoBufferManager* m = OrvoBufferManager::GetSingletonPtr()) {
            m->DestroyVertexBufferBinding(binding);
            m->DestroyVertexDeclaration(declaration);
        }
    }
};

// What a scene draws with: the render system, and meshes and textures that live as long as
// the scene runs.
class Context {
public:
    explicit Context(OrvoHeadlessRenderSystem* system) : rs(system) {}
    // Left to themselves, members are destroyed in reverse order, textures before meshes. The
    // explicit clears turn that round, so the meshes go first.
    ~Context() {
        meshes.clear();
        textures.clear();
    }

    // Uploads the vertices, declares only the requested parts and returns a mesh owned by this
    // Context. The reference stays valid while further meshes are made, because the vector moves
    // pointers and not the meshes themselves. An empty index list gives a mesh drawn in vertex
    // order.
    Mesh& MakeMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                   ORVOPRIMITIVETYPE type, unsigned int parts, bool wideIndices = false) {
        OrvoBufferManager& manager = OrvoBufferManager::GetSingleton();
        meshes.push_back(std::make_unique<Mesh>());
        Mesh& mesh = *meshes.back();
        mesh.declaration = manager.CreateVertexDeclaration();
        // Texture coordinate and colour sets are told apart by the last argument: diffuse is
        // colour 0 and specular colour 1, just as the two coordinate sets are 0 and 1.
        mesh.declaration->AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
        if (parts & kNormal)
            mesh.declaration->AddElement(0, 12, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_NORMAL, 0);
        if (parts & kDiffuse) mesh.declaration->AddElement(0, 24, ORVODECLTYPE_COLOR, ORVODECLUSAGE_COLOR, 0);
        if (parts & kSpecular)
            mesh.declaration->AddElement(0, 28, ORVODECLTYPE_COLOR, ORVODECLUSAGE_COLOR, 1);
        if (parts & kUv) mesh.declaration->AddElement(0, 32, ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, 0);
        if (parts & kUv2) mesh.declaration->AddElement(0, 40, ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, 1);
        // The stride is the whole Vertex whatever `parts` says. Undeclared members are still
        // uploaded, and the declaration simply steps over them, so the offsets hold for every
        // combination of parts.
        OrvoVertexBufferPtr vb = manager.CreateVertexBuffer(sizeof(Vertex), unsigned(vertices.size()),
                                                            OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        void* p = vb->Lock(OrvoBuffer::LOCK_DISCARD);
        std::memcpy(p, vertices.data(), vertices.size() * sizeof(Vertex));
        vb->Unlock();
        mesh.binding = manager.CreateVertexBufferBinding();
        mesh.binding->Bind(0, vb);
        mesh.primitive.eType = type;
        mesh.primitive.pVertexDeclaration = mesh.declaration;
        mesh.primitive.pVertexBufferBinding = mesh.binding;
        if (!indices.empty()) {
            const auto format = wideIndices ? OrvoIndexBuffer::FMT_INDEX32 : OrvoIndexBuffer::FMT_INDEX16;
            mesh.indices = manager.CreateIndexBuffer(format, unsigned(indices.size()),
                                                     OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
            if (wideIndices) {
                mesh.indices->Write(0, unsigned(indices.size() * 4), indices.data(), true);
            } else {
                // Indices are narrowed to 16 bits here, so a mesh with an index above 65535 has to
                // ask for wide indices; 65536 would otherwise wrap to 0.
                std::vector<uint16_t> narrow(indices.begin(), indices.end());
                mesh.indices->Write(0, unsigned(narrow.size() * 2), narrow.data(), true);
            }
            // The primitive takes the bare pointer, and mesh.indices holds the reference that
            // keeps the buffer alive for as long as the mesh.
            mesh.primitive.pIndexBuffer = mesh.indices.Get();
            mesh.primitive.bIndexed = true;
        }
        return mesh;
    }

    // A quad from (x0, y0) to (x1, y1) at depth z, wound clockwise on the screen; texture
    // coordinates run from (u0, v0) at the top-left to (u1, v1) at the bottom-right.
    Mesh& Quad(float x0, float y0, float x1, float y1, float z, uint32_t colour,
               unsigned int parts = kDiffuse | kUv, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
        // Corners are stored top-left, top-right, bottom-left, bottom-right. The index list below
        // makes the triangles 0-1-2 and 1-3-2 from them, both clockwise, and GradientQuad relies
        // on the same corner order for its colours.
        std::vector<Vertex> v(4);
        v[0] = {x0, y1, z};
        v[1] = {x1, y1, z};
        v[2] = {x0, y0, z};
        v[3] = {x1, y0, z};
        const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
        for (int i = 0; i < 4; ++i) {
            v[i].diffuse = colour;
            // Both coordinate sets get the same values, so a stage that reads set 1 sees the same
            // mapping as one that reads set 0, provided kUv2 is among the parts.
            v[i].u = v[i].u2 = us[i];
            v[i].v = v[i].v2 = vs[i];
        }
        return MakeMesh(v, {0, 1, 2, 1, 3, 2}, ORVOPT_TRIANGLELIST, parts);
    }

    // A full-window quad whose corners carry four colours, so every pixel differs a little.
    Mesh& GradientQuad(float z = 0.5f, unsigned int parts = kDiffuse | kUv) {
        // Starts as a white quad and is then recoloured in its vertex buffer: the four vertices
        // are read back, given their corner colours and written again, which keeps positions and
        // texture coordinates as Quad laid them out.
        Mesh& mesh = Quad(-1, -1, 1, 1, z, 0xFFFFFFFFu, parts);
        // In Quad's corner order the alphas are 255, 192, 128 and 64, falling from the top-left to
        // the bottom-right. The alpha test scene depends on this slope to keep one corner and lose
        // the opposite one.
        const uint32_t corners[4] = {0xFFFF4020u, 0xC020FF40u, 0x804020FFu, 0x40FFFFFFu};
        std::vector<Vertex> v(4);
        mesh.primitive.pVertexBufferBinding->GetBuffer(0)->Read(0, sizeof(Vertex) * 4, v.data());
        for (int i = 0; i < 4; ++i) v[i].diffuse = corners[i];
        mesh.primitive.pVertexBufferBinding->GetBuffer(0)->Write(0, sizeof(Vertex) * 4, v.data(), true);
        return mesh;
    }

    // A texture of the running back end filled with 0xAARRGGBB pixels (encoded into the format;
    // DXT formats take their blocks as `blocks`).
    OrvoTexture* Texture(ORVOPIXELFMT format, unsigned int w, unsigned int h,
                         const std::vector<uint32_t>& pixels, bool mipmaps = false,
                         const std::vector<uint8_t>& blocks = {}) {
        // The running count makes each name unique within one Context, since textures are only
        // ever added until the Context ends.
        const std::string name = "scene_texture_" + std::to_string(textures.size());
        OrvoTexturePtr texture(OrvoTextureManager::GetSingleton().Create(name.c_str(), "", nullptr, nullptr));
        texture->SetWidth(w);
        texture->SetHeight(h);
        // Size, mip count, usage and format are all set before CreateInternalResources, which
        // allocates the storage from them; the buffer locked further down has to match that format
        // and size.
        texture->SetNumMipmaps(mipmaps ? 8 : 0);
        if (!mipmaps) texture->SetUsage(texture->GetUsage() & ~0x100u);
        texture->SetPixelFormat(format);
        texture->CreateInternalResources();
        OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
        uint8_t* p =
            static_cast<uint8_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD));
        // Block formats ignore `pixels` and copy ready-made blocks, cut to the smaller of the two
        // sizes so that neither side is overrun. Other formats ignore `blocks` and encode the
        // pixels, which must number w * h, at the format's tight row pitch.
        if (OrvoRaster::IsBlockFormat(format))
            std::memcpy(p, blocks.data(), std::min<size_t>(blocks.size(), buffer->GetSizeInBytes()));
        else
            OrvoRaster::EncodeImage(format, w, h, pixels.data(), p, OrvoRaster::RowPitch(format, w));
        buffer->Unlock();
        texture->UpdateContents();
        // The list holds the reference that keeps the texture alive; the caller gets a bare
        // pointer that is good until this Context is destroyed.
        textures.push_back(texture);
        return texture.Get();
    }

    // One stage: a texture (or none) with its colour and alpha operations.
    void Stage(unsigned int stage, OrvoTexture* texture, ORVOTEXTUREOPEX colourOp, ORVOTEXTUREARG c1,
               ORVOTEXTUREARG c2, ORVOTEXTUREOPEX alphaOp, ORVOTEXTUREARG a1, ORVOTEXTUREARG a2,
               ORVOFILTERTYPE filter = ORVOFTTYPE_POINT, ORVOTEXTUREADDRESS address = ORVOTEXTUREADDRESS_WRAP,
               unsigned int coordIndex = 0) {
        // A null texture is allowed, for stages that combine only manual, diffuse or current
        // values.
        rs->SetTexture(stage, texture);
        rs->SetTextureCoordIndex(stage, coordIndex);
        OrvoTextureStageOperation colour, alpha;
        colour.eOperation = colourOp;
        colour.eArg1 = c1;
        colour.eArg2 = c2;
        // The manual colours and factors are filled in for every stage, though only operations
        // that name them use them. The two colours differ in each channel, so exchanged operands
        // give another picture.
        colour.colorManual1 = OrvoColor(0.25f, 0.5f, 0.75f, 0.6f);
        colour.colorManual2 = OrvoColor(0.9f, 0.3f, 0.1f, 0.4f);
        colour.fFactor = 0.3f;
        // The kind is what separates the two halves of a stage: the colour operation keeps its
        // default, the alpha operation is marked 1. Without the mark the second
        // SetTextureOperation below would not address the alpha half.
        alpha.nKind = 1;
        alpha.eOperation = alphaOp;
        alpha.eArg1 = a1;
        alpha.eArg2 = a2;
        alpha.fAlphaManual1 = 0.7f;
        alpha.fAlphaManual2 = 0.2f;
        // Differs from the colour factor of 0.3, so a back end that uses one factor for both
        // halves shows a different result.
        alpha.fFactor = 0.6f;
        rs->SetTextureOperation(stage, colour);
        rs->SetTextureOperation(stage, alpha);
        rs->SetTextureAddressingMode(stage, address);
        // The mip filter is switched off on each call. A scene that wants mipmaps has to turn it
        // on after Stage, as MipmapsInPerspective does.
        rs->SetTextureStageFiltering(stage, filter, filter, ORVOFTTYPE_NONE);
        // Clears any transform on this stage, so SetTextureTransform must likewise follow Stage
        // and not precede it.
        rs->DisableTextureTransform(stage);
    }

    // Each mesh is drawn in its own begin and end pair. If BeginScene fails, the mesh is left out
    // without an error, and the missing pixels are what a test would notice.
    void Draw(Mesh& mesh) {
        if (!rs->BeginScene()) return;
        rs->RenderPrimitive(&mesh.primitive);
        rs->EndScene();
    }

    // Borrowed, not owned: the render system has to outlive the Context.
    OrvoHeadlessRenderSystem* rs;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<OrvoTexturePtr> textures;
};

// --- Patterns -------------------------------------------------------------------------------

// Smooth colours and alpha over the texture, with a coarse 4 x 4 checker mixed in.
inline std::vector<uint32_t> Pattern(unsigned int w, unsigned int h, bool checker = true) {
    // Both sides must be at least 2, because the ramps divide by w - 1 and h - 1.
    std::vector<uint32_t> out(size_t(w) * h);
    for (unsigned int y = 0; y < h; ++y)
        for (unsigned int x = 0; x < w; ++x) {
            // Red rises to the right, green rises downwards and blue falls with both; alpha runs
            // from 255 at the first texel to 55 at the last. In a 4 x 4 pattern the texel x = 1, y
            // = 2 gets red 85, green 170, blue 255 - 127 = 128 and alpha 255 - 100 = 155, that is
            // 0x9B55AA80.
            const uint32_t r = 255 * x / (w - 1), g = 255 * y / (h - 1), b = 255 - (r + g) / 2;
            uint32_t a = 255 - 200 * (x + y) / (w + h - 2);
            uint32_t c = (a << 24) | (r << 16) | (g << 8) | b;
            // Odd checker cells have their colour halved and keep their alpha. The mask drops the
            // lowest bit of each channel first, so the shift cannot carry it into the channel
            // below: 0x9B55AA80 becomes 0x9B2A5540.
            if (checker && ((x * 4 / w + y * 4 / h) & 1)) c = (c & 0xFF000000u) | ((c & 0x00FEFEFEu) >> 1);
            out[size_t(y) * w + x] = c;
        }
    return out;
}

// A DXT block of two 565 end colours and a pattern of palette indices.
inline void AppendColourBlock(std::vector<uint8_t>& out, uint16_t c0, uint16_t c1, uint32_t bits) {
    // A colour block is eight bytes, low byte first: the two end colours at 16 bits each, then 32
    // bits holding a 2-bit palette index for each of the 16 texels.
    out.insert(out.end(), {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8), uint8_t(bits),
                           uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)});
}

// 8 x 8 texels (2 x 2 blocks) of the format.
inline std::vector<uint8_t> DxtBlocks(ORVOPIXELFMT format) {
    // Gives 32 bytes for DXT1 and 64 for the formats with alpha, whose blocks put eight alpha
    // bytes ahead of the eight colour bytes. The push order below has to keep to that.
    std::vector<uint8_t> out;
    const uint16_t colours[4][2] = {{0xF800, 0x001F}, {0x07E0, 0xFFE0}, {0x001F, 0xF81F}, {0x0000, 0xFFFF}};
    // In the interpolated alpha formats the first alpha end goes 255, 215, 175, 135 over the four
    // blocks and stays above the second end of 30, the order that selects eight interpolated
    // levels.
    for (int b = 0; b < 4; ++b) {
        if (format == ORVOPF_DXT3 || format == ORVOPF_DXT2)
            for (int i = 0; i < 8; ++i) out.push_back(uint8_t(0x3F + 0x20 * i));
        else if (format == ORVOPF_DXT5 || format == ORVOPF_DXT4)
            out.insert(out.end(), {uint8_t(255 - 40 * b), 30, 0x88, 0x46, 0x29, 0x92, 0x24, 0x49});
        // DXT1's second block has c0 <= c1: three colours and transparent black.
        const bool swap = format == ORVOPF_DXT1 && b == 1;
        AppendColourBlock(out, swap ? colours[b][1] : colours[b][0], swap ? colours[b][0] : colours[b][1],
                          0xE4E41B1Bu ^ (0x11111111u * b));
    }
    return out;
}

inline OrvoMat4A16 Translation(float x, float y, float z) {
    OrvoMat4A16 m;
    m.Identity();
    // The offset goes into the fourth row, the place for it when positions are row vectors
    // multiplied from the left.
    m[3] = OrvoVec4(x, y, z, 1);
    return m;
}

// A perspective camera 2 units in front of the origin, looking along +z.
inline void Perspective(Context& c, float near = 0.5f, float far = 10.0f) {
    // The render system is given the addresses of these matrices, so they are static to remain
    // valid after the function returns. Every call refills the same three objects.
    static OrvoMat4A16 projection, view, world;
    c.rs->MakeProjectionMatrix0(projection, 90, 1, near, far);
    // Moving the world by +2 in z puts the origin at view depth 2. A point at world z = 1 is
    // therefore 3 units from the camera.
    view = Translation(0, 0, 2);
    world.Identity();
    c.rs->SetProjectionMatrix(&projection);
    c.rs->SetViewMatrix(&view);
    c.rs->SetWorldMatrix(&world);
}

// A plane from (-2, -2) to (2, 2) tilted away from the viewer, lit from its normals.
inline Mesh& TiltedPlane(Context& c, unsigned int parts, int cells = 8) {
    // Builds (cells + 1) squared shared vertices and two triangles for each cell: 81 vertices and
    // 384 indices for the default of 8. `cells` must be at least 1, since the positions divide by
    // it.
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    for (int y = 0; y <= cells; ++y)
        for (int x = 0; x <= cells; ++x) {
            Vertex p{};
            const float fx = -2.0f + 4.0f * x / cells, fy = -2.0f + 4.0f * y / cells;
            p.x = fx;
            p.y = fy;
            // Depth grows with height: world z goes from 0 at the bottom edge to 2 at the top, or
            // 2 to 4 in view depth under the Perspective camera. This spread is what the fog and
            // mipmap scenes work on.
            p.z = 0.5f * fy + 1.0f;
            const float len = std::sqrt(1.0f + 0.25f);
            // The y and z parts are the plane's true unit normal. The x part, from -0.2 to 0.2,
            // bends it sideways so that light also varies across a row; it makes the outer normals
            // slightly longer than 1, up to about 1.02.
            p.nx = 0.2f * fx / 2;
            p.ny = 0.5f / len;
            p.nz = -1.0f / len;
            p.diffuse =
                0xFF000000u | (uint32_t(255 * x / cells) << 16) | (uint32_t(255 * y / cells) << 8) | 0x80;
            p.specular = 0xFF204060u;
            p.u = float(x) / cells;
            // Rows are built from the bottom up while texture coordinates run from the top down,
            // hence the flip.
            p.v = 1.0f - float(y) / cells;
            v.push_back(p);
        }
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            // The cell's corners: a lower left, b lower right, d upper left, e upper right. With 8
            // cells the first one has a = 0, b = 1, d = 9, e = 10 and gives the triangles 9-10-0
            // and 10-1-0.
            const uint32_t a = uint32_t(y * (cells + 1) + x), b = a + 1, d = a + uint32_t(cells + 1),
                           e = d + 1;
            // Clockwise on the screen, as the quads are.
            idx.insert(idx.end(), {d, e, a, e, b, a});
        }
    return c.MakeMesh(v, idx, ORVOPT_TRIANGLELIST, parts);
}

// --- The table ------------------------------------------------------------------------------

struct Scene {
    // Where the headless back end's tests look: a pixel and the colour it must have (within a
    // few steps per channel); none where the scene is checked by comparison alone.
    struct Probe {
        // Pixel position counted from the top-left corner of the window, x to the right and y
        // down.
        unsigned int x, y;
        uint32_t argb;
    };

    // The constructor lets table entries leave out the last two arguments: such a scene is
    // compared as solid areas and has no probes.
    Scene(const char* sceneName, std::function<void(Context&)> sceneDraw, bool isSparse = false,
          std::vector<Probe> sceneProbes = {})
        : name(sceneName), draw(std::move(sceneDraw)), sparse(isSparse), probes(std::move(sceneProbes)) {}

    // Only the pointer is kept, so a name has to be a string literal or something else that lives
    // as long as the table.
    const char* name;
    std::function<void(Context&)> draw;
    // Lines and points: judged by where pixels were drawn, not by solid areas.
    bool sparse;
    std::vector<Probe> probes;
};

// Uses the same operation and arguments for colour and alpha, with the texture first and the
// interpolated vertex colour second. Both vary over the window, so one picture tries the operation
// on many pairs of inputs.
inline void TextureOpScene(Context& c, ORVOTEXTUREOPEX op) {
    OrvoTexture* t = c.Texture(ORVOPF_A8R8G8B8, 16, 16, Pattern(16, 16));
    c.Stage(0, t, op, ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE, op, ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE);
    // Ends the chain after stage 0, so that nothing set on a later stage can combine into the
    // result.
    c.rs->DisableTextureStagesFrom(1);
    c.Draw(c.GradientQuad());
}

// Lays down a gradient first, so the blend has a varied destination to read, then draws a
// half-transparent quad over its middle. The quad's depth of 0.4 puts it in front of the
// gradient's 0.5. The blend state is still set on return, and BlendFactorsAndMinMax carries on
// from there.
inline void BlendScene(Context& c, ORVOBLEND src, ORVOBLEND dst, ORVOBLENDOP op) {
    c.Draw(c.GradientQuad());
    c.rs->SetBlending(src, dst, op);
    c.Draw(c.Quad(-0.75f, -0.75f, 0.75f, 0.75f, 0.4f, 0x9060A0F0u));
}

inline void FormatScene(Context& c, ORVOPIXELFMT format) {
    OrvoTexture* t = OrvoRaster::IsBlockFormat(format) ? c.Texture(format, 8, 8, {}, false, DxtBlocks(format))
                                                       : c.Texture(format, 8, 8, Pattern(8, 8));
    // Selecting the texture for both colour and alpha shows the decoded texels unchanged. Eight
    // texels over 64 pixels with point filtering make flat squares of 8 x 8 pixels, whose insides
    // CompareSolid can judge.
    c.Stage(0, t, ORVOTEXOPX_SELECTARG1, ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT, ORVOTEXOPX_SELECTARG1,
            ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT);
    c.rs->DisableTextureStagesFrom(1);
    c.Draw(c.Quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFFu));
}

// Sets up camera, material and lights and then draws the tilted plane. The camera comes first, and
// a scene chooses with `parts` whether the plane has normals at all.
inline void LightScene(Context& c, const std::vector<OrvoRaster::Light>& lights, float power,
                       unsigned int usage, unsigned int parts = kNormal | kDiffuse | kSpecular | kUv) {
    Perspective(c);
    c.rs->SetLightingEnabled(true);
    c.rs->SetAmbientLight(OrvoColor(0.15f, 0.1f, 0.05f, 1));
    c.rs->SetSurfaceParams(OrvoColor(0.8f, 0.8f, 0.8f, 1), OrvoColor(0.9f, 0.7f, 0.5f, 0.8f),
                           OrvoColor(0.9f, 0.9f, 0.9f, 1), OrvoColor(0.05f, 0.0f, 0.1f, 1), power, usage);
    // An empty list is passed as a count of zero, which leaves ambient and emissive light alone.
    // The vector belongs to the caller and stays alive through the Draw below.
    c.rs->SetRasterLights(lights.data(), uint32_t(lights.size()));
    c.Draw(TiltedPlane(c, parts));
}

inline OrvoRaster::Light MakeLight(uint32_t type, float px, float py, float pz, float dx, float dy,
                                   float dz) {
    // Attenuation, range and cone angles keep their defaults here; scenes that need them set them
    // on the returned light.
    OrvoRaster::Light l;
    l.type = type;
    l.diffuse = {0.9f, 0.8f, 0.6f, 1};
    l.specular = {1, 1, 1, 1};
    l.ambient = {0.05f, 0.05f, 0.1f, 1};
    l.position[0] = px;
    l.position[1] = py;
    l.position[2] = pz;
    l.direction[0] = dx;
    l.direction[1] = dy;
    l.direction[2] = dz;
    return l;
}

// Twelve points on two circles, even ones at radius 0.9 and odd ones at 0.45, numbered
// counter-clockwise from the right-hand tip. Point 0 is on the rim and not in the centre, so a fan
// spreads out from that tip.
inline Mesh& Star(Context& c, ORVOPRIMITIVETYPE type, bool indexed) {
    std::vector<Vertex> v;
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * i / n, r = (i & 1) ? 0.45f : 0.9f;
        Vertex p{};
        p.x = r * std::cos(a);
        p.y = r * std::sin(a);
        p.z = 0.5f;
        p.diffuse = 0xFF000000u | (uint32_t(40 + 200 * i / n) << 16) | (uint32_t(255 - 20 * i) << 8) | 0x60;
        v.push_back(p);
    }
    std::vector<uint32_t> idx;
    // Steps of 5 round 12 points visit each one once, since 5 and 12 share no factor: 0, 5, 10, 3,
    // 8, 1, 6, 11, 4, 9, 2, 7. As a line list that is six separate lines, 0-5, 10-3 and so on, and
    // a back end ignoring the indices would draw others.
    if (indexed)
        for (int i = 0; i < n; ++i) idx.push_back(uint32_t((i * 5) % n));
    return c.MakeMesh(v, idx, type, kDiffuse);
}

inline const std::vector<Scene>& Scenes() {
    // Built once on first use and kept for the whole run, so callers may hold references to the
    // scenes.
    static const std::vector<Scene> scenes = [] {
        std::vector<Scene> s;
        // The position in this list is the operation's enum value, as the loop casts the index
        // straight to the enum. The names must therefore follow the order of the enum.
        const char* const opNames[15] = {"SelectArg1",        "SelectArg2",        "Modulate",
                                         "Modulate2x",        "Modulate4x",        "Add",
                                         "AddSigned",         "AddSigned2x",       "AddSmooth",
                                         "Subtract",          "BlendDiffuseAlpha", "BlendTextureAlpha",
                                         "BlendCurrentAlpha", "BlendManualAlpha",  "DotProduct3"};
        for (int op = 0; op < 15; ++op)
            s.push_back({opNames[op], [op](Context& c) { TextureOpScene(c, ORVOTEXTUREOPEX(op)); }});
        s.push_back({"ManualArguments", [](Context& c) {
                         OrvoTexture* t = c.Texture(ORVOPF_A8R8G8B8, 16, 16, Pattern(16, 16));
                         c.Stage(0, t, ORVOTEXOPX_MODULATE, ORVOTEXARG_MANUAL, ORVOTEXARG_TEXTURE,
                                 ORVOTEXOPX_ADD, ORVOTEXARG_MANUAL, ORVOTEXARG_DIFFUSE);
                         // No texture is bound here, so the stage names only the manual value and
                         // the result of stage 0 as arguments. That lets it combine although it
                         // has nothing to sample.
                         c.Stage(1, nullptr, ORVOTEXOPX_BLENDMANUALALPHA, ORVOTEXARG_MANUAL,
                                 ORVOTEXARG_CURRENT, ORVOTEXOPX_MODULATE, ORVOTEXARG_MANUAL,
                                 ORVOTEXARG_CURRENT);
                         c.rs->DisableTextureStagesFrom(2);
                         c.Draw(c.GradientQuad());
                     }});
        s.push_back({"TwoStagesSecondSetAndTransform", [](Context& c) {
                         OrvoTexture* a = c.Texture(ORVOPF_A8R8G8B8, 16, 16, Pattern(16, 16));
                         OrvoTexture* b = c.Texture(ORVOPF_A8R8G8B8, 8, 8, Pattern(8, 8, false));
                         c.Stage(0, a, ORVOTEXOPX_MODULATE, ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE,
                                 ORVOTEXOPX_SELECTARG1, ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT);
                         // The final argument points this stage at coordinate set 1, so the quad
                         // below has to declare kUv2 as well.
                         c.Stage(1, b, ORVOTEXOPX_ADDSIGNED, ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT,
                                 ORVOTEXOPX_MODULATE, ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT,
                                 ORVOFTTYPE_LINEAR, ORVOTEXTUREADDRESS_WRAP, 1);
                         OrvoMat4 m;
                         m.Identity();
                         const float cs = std::cos(0.5f), sn = std::sin(0.5f);
                         // The first two rows are a scaled rotation: 2 cos 0.5 is about 1.76 and
                         // sin 0.5 about 0.48, together a scale of about 1.82 and a turn of about
                         // 15 degrees. The offset of 0.25 and -0.5 sits in the third row, as the
                         // transform is used on two coordinates.
                         m[0] = OrvoVec4(2 * cs, -sn, 0, 0);
                         m[1] = OrvoVec4(sn, 2 * cs, 0, 0);
                         m[2] = OrvoVec4(0.25f, -0.5f, 1, 0);
                         // Has to come after the Stage call for stage 1, which disables that
                         // stage's transform.
                         c.rs->SetTextureTransform(1, m, 2, 0);
                         c.rs->DisableTextureStagesFrom(2);
                         c.Draw(c.GradientQuad(0.5f, kDiffuse | kUv | kUv2));
                     }});
        s.push_back({"UnitTintAndBlankStage", [](Context& c) {
                         OrvoTexture* a = c.Texture(ORVOPF_A8R8G8B8, 16, 16, Pattern(16, 16));
                         c.Stage(0, a, ORVOTEXOPX_MODULATE, ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE,
                                 ORVOTEXOPX_MODULATE, ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE);
                         // A blank stage that would sample is passed over; the tint after it combines.
                         c.Stage(1, nullptr, ORVOTEXOPX_MODULATE, ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT,
                                 ORVOTEXOPX_MODULATE, ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT);
                         // The tint is the first manual value that Stage fills in: red times 0.25,
                         // green times 0.5, blue times 0.75 and alpha times 0.7.
                         c.Stage(2, nullptr, ORVOTEXOPX_MODULATE, ORVOTEXARG_MANUAL, ORVOTEXARG_CURRENT,
                                 ORVOTEXOPX_MODULATE, ORVOTEXARG_MANUAL, ORVOTEXARG_CURRENT);
                         c.rs->DisableTextureStagesFrom(3);
                         c.Draw(c.GradientQuad());
                     }});
        const ORVOTEXTUREADDRESS addresses[3] = {ORVOTEXTUREADDRESS_WRAP, ORVOTEXTUREADDRESS_MIRROR,
                                                 ORVOTEXTUREADDRESS_CLAMP};
        const char* const addressNames[3] = {"AddressWrap", "AddressMirror", "AddressClamp"};
        // The lambda copies both the index and the array. The draw functions run long after this
        // table-building function has returned, when a reference to its locals would be dangling.
        for (int a = 0; a < 3; ++a)
            s.push_back({addressNames[a], [a, addresses](Context& c) {
                             OrvoTexture* t = c.Texture(ORVOPF_A8R8G8B8, 4, 4, Pattern(4, 4, false));
                             c.Stage(0, t, ORVOTEXOPX_SELECTARG1, ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT,
                                     ORVOTEXOPX_SELECTARG1, ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT,
                                     ORVOFTTYPE_POINT, addresses[a]);
                             c.rs->DisableTextureStagesFrom(1);
                             // Coordinates from -1 to 2 lay the texture out three times in each
                             // direction. The middle third is the plain texture in all three
                             // modes, and only the outer parts show how the modes differ, below 0
                             // as well as above 1.
                             c.Draw(c.Quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFFu, kDiffuse | kUv, -1.0f, -1.0f,
                                           2.0f, 2.0f));
                         }});
        s.push_back({"LinearMagnification", [](Context& c) {
                         OrvoTexture* t = c.Texture(ORVOPF_A8R8G8B8, 4, 4, Pattern(4, 4, false));
                         // Four texels stretched over 64 pixels leave 16 pixels between texel
                         // centres, so nearly the whole picture is made of interpolated colours.
                         c.Stage(0, t, ORVOTEXOPX_SELECTARG1, ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT,
                                 ORVOTEXOPX_SELECTARG1, ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT,
                                 ORVOFTTYPE_LINEAR, ORVOTEXTUREADDRESS_CLAMP);
                         c.rs->DisableTextureStagesFrom(1);
                         c.Draw(c.Quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFFu));
                     }});
        s.push_back({"MipmapsInPerspective", [](Context& c) {
                         Perspective(c);
                         OrvoTexture* t = c.Texture(ORVOPF_A8R8G8B8, 64, 64, Pattern(64, 64, false), true);
                         c.Stage(0, t, ORVOTEXOPX_MODULATE, ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE,
                                 ORVOTEXOPX_SELECTARG1, ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT,
                                 ORVOFTTYPE_LINEAR);
                         // Must follow Stage, which has just set the mip filter of this stage to
                         // none.
                         c.rs->SetTextureFiltering(0, ORVOFILTEROP_MIP, ORVOFTTYPE_LINEAR);
                         c.rs->DisableTextureStagesFrom(1);
                         c.Draw(TiltedPlane(c, kDiffuse | kUv));
                     }});
        // Formats and names are paired by position, and the loop below runs over exactly eight of
        // them; a new format needs its name and a new count.
        const ORVOPIXELFMT formats[] = {ORVOPF_X8R8G8B8, ORVOPF_R5G6B5, ORVOPF_X1R5G5B5, ORVOPF_A4R4G4B4,
                                        ORVOPF_A8L8,     ORVOPF_DXT1,   ORVOPF_DXT3,     ORVOPF_DXT5};
        const char* const formatNames[] = {"FormatX8R8G8B8", "FormatR5G6B5", "FormatX1R5G5B5",
                                           "FormatA4R4G4B4", "FormatA8L8",   "FormatDxt1",
                                           "FormatDxt3",     "FormatDxt5"};
        for (int f = 0; f < 8; ++f)
            s.push_back({formatNames[f], [f, formats](Context& c) { FormatScene(c, formats[f]); }});
        s.push_back({"BlendAlpha", [](Context& c) {
                         BlendScene(c, ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE_MINUS_SRC_ALPHA, ORVOBLENDOP_ADD);
                     }});
        s.push_back({"BlendAdd",
                     [](Context& c) { BlendScene(c, ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE, ORVOBLENDOP_ADD); }});
        // The reversed subtraction takes the scaled source away from the destination, so the quad
        // darkens the gradient.
        s.push_back({"BlendSubtract", [](Context& c) {
                         BlendScene(c, ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE, ORVOBLENDOP_REV_SUBTRACT);
                     }});
        // With the destination colour as source factor and zero for the destination, the sum is
        // simply source times destination.
        s.push_back({"BlendModulate", [](Context& c) {
                         BlendScene(c, ORVOBLEND_DEST_COLOR, ORVOBLEND_ZERO, ORVOBLENDOP_ADD);
                     }});
        // Three blends on one picture, each quad nearer than what it covers: 0.5 for the gradient,
        // then 0.4, then 0.3. Under the Direct3D and OpenGL rules minimum and maximum take no
        // notice of the factors, so the unusual ones given with MAX must not change the result.
        s.push_back({"BlendFactorsAndMinMax", [](Context& c) {
                         BlendScene(c, ORVOBLEND_ONE_MINUS_DEST_COLOR, ORVOBLEND_DEST_ALPHA,
                                    ORVOBLENDOP_SUBTRACT);
                         c.rs->SetBlending(ORVOBLEND_ONE, ORVOBLEND_ONE, ORVOBLENDOP_MIN);
                         c.Draw(c.Quad(-1, -1, 0, 0, 0.3f, 0xFF808080u));
                         c.rs->SetBlending(ORVOBLEND_BLENDFACTOR, ORVOBLEND_SRC_COLOR, ORVOBLENDOP_MAX);
                         c.Draw(c.Quad(0, 0, 1, 1, 0.3f, 0xFF408020u));
                     }});
        // At pixel (2, 2) the sample lies about 0.039 of the way along both axes, so alpha is
        // about 255 - 2.5 - 5 = 248, or 0xF8, and passes. Near the opposite corner alpha is about
        // 72, fails against 128 and leaves the cleared black.
        s.push_back({"AlphaTest",
                     [](Context& c) {
                         c.rs->SetAlphaFunction(ORVOCMPFUNC_GREATER, 128);
                         c.Draw(c.GradientQuad());
                     },
                     false,
                     {{2, 2, 0xF8EF462Au}, {61, 61, 0xFF000000u}}});
        s.push_back(
            {"StencilCountsOverlaps",
             [](Context& c) {
                 // The first two quads draw nothing visible. They only count: 1 where one of them
                 // covers a pixel and 2 where they overlap, in the middle from pixel 16 to 48.
                 c.rs->SetStencilCheckEnabled(true);
                 c.rs->SetColorWriteEnabled(false, false, false, false);
                 // Depth writes stay off for the whole scene, so the quads, which all lie at depth
                 // 0.5, are tested against the cleared depth and not against each other.
                 c.rs->SetDepthWriteEnabled(false);
                 c.rs->SetStencilBufferParams(ORVOCMPFUNC_ALWAYS_PASS, 0, 0xFFFFFFFFu, 0, 0, 6, false);
                 c.Draw(c.Quad(-1, -1, 0.5f, 0.5f, 0.5f, 0xFFFFFFFFu));
                 c.Draw(c.Quad(-0.5f, -0.5f, 1, 1, 0.5f, 0xFFFFFFFFu));
                 c.rs->SetColorWriteEnabled(true, true, true, true);
                 // Green fills where the count is 2, then red where it is 1. The two tests exclude
                 // each other, so red cannot paint over green; the probe at (2, 2), which neither
                 // quad covers, stays black.
                 c.rs->SetStencilBufferParams(ORVOCMPFUNC_EQUAL, 2, 0xFFFFFFFFu, 0, 0, 0, false);
                 c.Draw(c.Quad(-1, -1, 1, 1, 0.5f, 0xFF00FF00u));
                 c.rs->SetStencilBufferParams(ORVOCMPFUNC_EQUAL, 1, 0xFFFFFFFFu, 0, 0, 7, false);
                 c.Draw(c.Quad(-1, -1, 1, 1, 0.5f, 0xFFFF0000u));
             },
             false,
             {{32, 32, 0xFF00FF00u}, {8, 56, 0xFFFF0000u}, {56, 8, 0xFFFF0000u}, {2, 2, 0xFF000000u}}});
        s.push_back({"DepthFunctionsWritesAndBias", [](Context& c) {
                         c.Draw(c.Quad(-1, -1, 0.5f, 0.5f, 0.6f, 0xFFFF0000u));
                         c.Draw(c.Quad(-0.5f, -0.5f, 1, 1, 0.4f, 0xFF00FF00u));
                         // With the test turned round, blue at 0.5 shows only where something
                         // nearer is stored: over the green at 0.4, but not over the red at 0.6 or
                         // the cleared background.
                         c.rs->SetDepthFunction(ORVOCMPFUNC_GREATER);
                         c.Draw(c.Quad(-0.75f, -0.75f, 0.75f, 0.75f, 0.5f, 0xFF0000FFu));
                         c.rs->SetDepthFunction(ORVOCMPFUNC_LESS_EQUAL);
                         c.rs->SetDepthWriteEnabled(false);
                         // The strip's own depth of 0.55 is behind the blue and green areas it
                         // crosses, so the bias decides whether it shows there. It is set back to
                         // 0 before the next quad.
                         c.rs->SetDepthBias(-0.2f);
                         c.Draw(c.Quad(-0.9f, 0.2f, 0.9f, 0.35f, 0.55f, 0xFFFFFF00u));
                         c.rs->SetDepthBias(0);
                         c.rs->SetDepthWriteEnabled(true);
                         c.rs->SetDepthTestEnabled(false);
                         c.Draw(c.Quad(0.6f, -0.9f, 0.9f, -0.6f, 0.9f, 0xFFFF00FFu));
                     }});
        // Only red and blue are written in the second half, so the white quad leaves the cleared
        // green of 0 and alpha of 255 in place: 0xFFFF00FF at the probe. The scissor has to be off
        // by then, as the probe at (50, 10) lies outside its rectangle.
        s.push_back({"ScissorAndColourMask",
                     [](Context& c) {
                         OrvoRect<unsigned int> rect(10, 20, 40, 50);
                         c.rs->SetScissorTest(true, &rect);
                         c.Draw(c.GradientQuad());
                         c.rs->SetScissorTest(false, nullptr);
                         c.rs->SetColorWriteEnabled(true, false, true, false);
                         c.Draw(c.Quad(0, -1, 1, 1, 0.4f, 0xFFFFFFFFu));
                     },
                     false,
                     {{5, 5, 0xFF000000u}, {50, 10, 0xFFFF00FFu}}});
        const ORVOFOG fogs[3] = {ORVOFOG_EXP, ORVOFOG_EXP2, ORVOFOG_LINEAR};
        const char* const fogNames[3] = {"FogExp", "FogExp2", "FogLinear"};
        for (int f = 0; f < 3; ++f)
            s.push_back({fogNames[f], [f, fogs](Context& c) {
                             Perspective(c);
                             // The plane's view depths of 2 to 4 fall inside the 1.5 to 4.0 passed
                             // here, so linear fog changes over the whole plane. One set of
                             // numbers serves all three modes.
                             c.rs->SetFog(fogs[f], OrvoColor(0.6f, 0.7f, 0.8f, 1), 0.35f, 1.5f, 4.0f);
                             c.Draw(TiltedPlane(c, kDiffuse | kUv));
                         }});
        s.push_back({"AmbientAndEmissive", [](Context& c) { LightScene(c, {}, 0, 0); }});
        // The direction is the way the light travels, into the scene along +z, and so meets the
        // normals, which face the viewer.
        s.push_back({"DirectionalLight", [](Context& c) {
                         LightScene(c, {MakeLight(OrvoRaster::kLightDirectional, 0, 0, 0, 0.3f, -0.6f, 1)}, 0,
                                    0);
                     }});
        s.push_back({"PointLightFading", [](Context& c) {
                         // The farthest corner of the plane, (-2, 2, 2), is about 3.84 from this
                         // light, within the range of 4. The range therefore cuts nothing off, and
                         // the fading comes from the attenuation terms alone.
                         OrvoRaster::Light l = MakeLight(OrvoRaster::kLightPoint, 0.5f, 0.5f, -0.5f, 0, 0, 1);
                         l.attenuation[0] = 0.2f;
                         l.attenuation[1] = 0.3f;
                         l.attenuation[2] = 0.1f;
                         l.range = 4.0f;
                         LightScene(c, {l}, 0, 3);
                     }});
        s.push_back({"SpotLightCone", [](Context& c) {
                         // The axis meets the plane at about (0.22, 0.44, 1.22), well inside its
                         // edges, so the picture holds the lit spot and the unlit surface around
                         // it.
                         OrvoRaster::Light l = MakeLight(OrvoRaster::kLightSpot, 0, 0, -1.0f, 0.1f, 0.2f, 1);
                         l.theta = 0.4f;
                         l.phi = 0.9f;
                         l.falloff = 1.5f;
                         LightScene(c, {l}, 0, 0);
                     }});
        s.push_back({"SpecularHighlightsTwoLights", [](Context& c) {
                         OrvoRaster::Light a =
                             MakeLight(OrvoRaster::kLightDirectional, 0, 0, 0, -0.2f, -0.4f, 1);
                         OrvoRaster::Light b =
                             MakeLight(OrvoRaster::kLightPoint, -0.5f, 0.8f, -0.3f, 0, 0, 1);
                         // The second light gets a bluish diffuse colour, so the share of each
                         // light can be told apart in the sum.
                         b.diffuse = {0.2f, 0.4f, 0.9f, 1};
                         LightScene(c, {a, b}, 12.0f, 0x12);
                     }});
        // The mesh leaves out kNormal. The vertex buffer still holds normals, but the declaration
        // does not mention them, so the back ends have to agree on lighting without any.
        s.push_back({"LitWithoutNormals", [](Context& c) {
                         LightScene(c, {MakeLight(OrvoRaster::kLightDirectional, 0, 0, 0, 0, 0, 1)}, 0, 3,
                                    kDiffuse | kUv);
                     }});
        s.push_back({"FlatShadedStripAndFan", [](Context& c) {
                         c.rs->SetShadingMode(ORVOSHADE_FLAT);
                         // The star's fan turns both ways: the triangle of points 0, 1, 2 is
                         // clockwise and that of 0, 2, 3 counter-clockwise. Culling either
                         // direction would take pieces out of it.
                         c.rs->SetCullingMode(ORVOCULL_NONE);
                         c.Draw(Star(c, ORVOPT_TRIANGLEFAN, false));
                         std::vector<Vertex> v;
                         for (int i = 0; i < 8; ++i) {
                             Vertex p{};
                             p.x = -1 + 0.28f * i;
                             p.y = (i & 1) ? -0.9f : -0.4f;
                             p.z = 0.3f;
                             // Neighbouring vertices differ by 30 in red and blue, so the picture
                             // shows which vertex of a triangle gives the flat colour.
                             p.diffuse = 0xFF000000u | uint32_t(30 * i) << 16 | uint32_t(255 - 30 * i);
                             v.push_back(p);
                         }
                         c.Draw(c.MakeMesh(v, {}, ORVOPT_TRIANGLESTRIP, kDiffuse));
                     }});
        s.push_back(
            {"IndexedStripWideIndices", [](Context& c) {
                 c.rs->SetCullingMode(ORVOCULL_NONE);
                 std::vector<Vertex> v;
                 for (int i = 0; i < 10; ++i) {
                     Vertex p{};
                     p.x = -0.9f + 0.2f * i;
                     p.y = (i & 1) ? 0.8f : -0.2f;
                     p.z = 0.5f;
                     p.diffuse = 0xFF000000u | uint32_t(25 * i) << 8 | 0xC0;
                     v.push_back(p);
                 }
                 // The indices would fit in 16 bits; it is the 32-bit format that is tried here.
                 // Read as 16-bit values on a little-endian machine the list would begin 9, 0, 8,
                 // 0 and draw another shape. The reversed order also shows that the indices are
                 // used at all.
                 c.Draw(c.MakeMesh(v, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, ORVOPT_TRIANGLESTRIP, kDiffuse, true));
             }});
        s.push_back({"FanAndCulling", [](Context& c) {
                         c.rs->SetCullingMode(ORVOCULL_CLOCKWISE);
                         c.Draw(Star(c, ORVOPT_TRIANGLEFAN, false));       // wound counter-clockwise: kept
                         c.Draw(c.Quad(-1, -1, 1, 0, 0.2f, 0xFFFF0000u));  // clockwise: culled
                     }});
        s.push_back({"PointList", [](Context& c) { c.Draw(Star(c, ORVOPT_POINTLIST, true)); }, true});
        s.push_back({"LineList", [](Context& c) { c.Draw(Star(c, ORVOPT_LINELIST, true)); }, true});
        // Twelve points in a strip make eleven segments; nothing joins the last point to the
        // first.
        s.push_back({"LineStrip", [](Context& c) { c.Draw(Star(c, ORVOPT_LINESTRIP, false)); }, true});
        s.push_back({"WireframeAndPointFill",
                     [](Context& c) {
                         c.rs->SetFillingMode(ORVOFILL_WIREFRAME);
                         // The two quads share no pixels, so the outline and the corner points can
                         // be matched separately.
                         c.Draw(c.Quad(-0.9f, -0.9f, 0, 0, 0.5f, 0xFFFFFF00u));
                         c.rs->SetFillingMode(ORVOFILL_POINT);
                         c.Draw(c.Quad(0.1f, 0.1f, 0.9f, 0.9f, 0.5f, 0xFF00FFFFu));
                     },
                     true});
        s.push_back({"PerspectiveTexturedAndTwoD",
                     [](Context& c) {
                         Perspective(c);
                         OrvoTexture* t = c.Texture(ORVOPF_A8R8G8B8, 16, 16, Pattern(16, 16));
                         c.Stage(0, t, ORVOTEXOPX_MODULATE, ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE,
                                 ORVOTEXOPX_MODULATE, ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE);
                         c.rs->DisableTextureStagesFrom(1);
                         c.Draw(TiltedPlane(c, kDiffuse | kUv, 2));
                         // The 2D layer: pixels from the top-left corner, at z = 0, projection mode 2.
                         static OrvoMat4A16 projection, view, world;
                         c.rs->MakeProjectionMatrix2(projection, 90, 1, 0.1f, 100);
                         view = Translation(0, 0, 0);
                         world.Identity();
                         // Scales the world so that one unit is one pixel of the window. The quad
                         // from (8, -24) to (40, -8) then covers columns 8 to 40 and rows 8 to 24,
                         // with y negative going down, and the probe at (24, 16) is its centre.
                         world[0] = OrvoVec4(1.0f / kSize, 0, 0, 0);
                         world[1] = OrvoVec4(0, 1.0f / kSize, 0, 0);
                         world[2] = OrvoVec4(0, 0, 1.0f / kSize, 0);
                         c.rs->SetProjectionMatrix(&projection);
                         c.rs->SetViewMatrix(&view);
                         c.rs->SetWorldMatrix(&world);
                         // Takes out the texture stage of the plane, leaving the 2D quads with
                         // their vertex colours alone.
                         c.rs->DisableTextureStagesFrom(0);
                         c.rs->SetBlending(ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE_MINUS_SRC_ALPHA,
                                           ORVOBLENDOP_ADD);
                         c.Draw(c.Quad(8, -24, 40, -8, 0, 0xA0FF2020u));
                         // Projection mode 3, which the game's 2D views ask for, is the same 2D layer.
                         static OrvoMat4A16 projection3;
                         // Field of view and aspect ratio differ from the call for mode 2, yet
                         // view and world are kept and the quad is placed by the same pixel rule:
                         // rows 40 to 56, with the probe at (24, 48) in its centre.
                         c.rs->MakeProjectionMatrix3(projection3, 40, 4.0f / 3.0f, 0.1f, 100);
                         c.rs->SetProjectionMatrix(&projection3);
                         c.Draw(c.Quad(8, -56, 40, -40, 0, 0xA020FF20u));
                     },
                     false,
                     {{24, 16, 0xBAA31429u}, {24, 48, 0x9920AF29u}}});
        return s;
    }();
    return scenes;
}

// Draws a scene into a cleared window of the running back end and returns the image read back.
inline OrvoRaster::Framebuffer RunScene(const Scene& scene, OrvoHeadlessRenderSystem* rs,
                                        OrvoHeadlessRenderWindow* window) {
    // Opaque black, 0xFF000000, the value the probes expect wherever a scene draws nothing.
    window->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
    window->Render();  // clears
    // LightScene leaves lighting switched on, so it is turned off here before the next scene
    // draws.
    rs->SetLightingEnabled(false);
    {
        // The inner block releases the scene's meshes and textures before the picture is read
        // back, while the back end that made them is still running.
        Context context(rs);
        scene.draw(context);
    }
    const OrvoRaster::Framebuffer& image = window->ReadBack();
    // The window returns a reference to its own image, which a later read could change. Size and
    // colours are copied, so two results can be held side by side; the other members of the copy
    // keep their defaults.
    OrvoRaster::Framebuffer copy;
    copy.width = image.width;
    copy.height = image.height;
    copy.color = image.color;
    return copy;
}

// The largest difference in any of the four channels, alpha included: 0xFF102030 against
// 0xFF142010 gives 4, 0 and 32 for the colours, so 32.
inline int ChannelDelta(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

// Solid areas: every pixel whose 3 x 3 neighbourhood is smooth in both images (no step above
// `edge` to a neighbour: no triangle edge, no texel edge) must agree within `tolerance` per
// channel. Returns a description of the first disagreement, empty when they agree.
inline std::string CompareSolid(const OrvoRaster::Framebuffer& a, const OrvoRaster::Framebuffer& b,
                                int tolerance, int edge, size_t* compared = nullptr) {
    if (a.width != b.width || a.height != b.height) return "the images differ in size";
    // When no pixel counts as smooth, nothing is compared and the result is still an empty string.
    // A caller that needs proof of a real comparison has to look at `compared`, which is left
    // untouched if the sizes differ.
    size_t count = 0, bad = 0;
    std::string first;
    // The outermost pixels are skipped because they lack a full neighbourhood. Adding 1 to y
    // instead of subtracting 1 from the height keeps the unsigned arithmetic from wrapping on an
    // empty image.
    for (uint32_t y = 1; y + 1 < a.height; ++y)
        for (uint32_t x = 1; x + 1 < a.width; ++x) {
            const uint32_t ca = a.color[y * a.width + x], cb = b.color[y * b.width + x];
            bool smooth = true;
            for (int dy = -1; dy <= 1 && smooth; ++dy)
                for (int dx = -1; dx <= 1 && smooth; ++dx) {
                    const size_t at = (y + dy) * a.width + (x + dx);
                    smooth = ChannelDelta(a.color[at], ca) <= edge && ChannelDelta(b.color[at], cb) <= edge;
                }
            if (!smooth) continue;
            ++count;
            if (ChannelDelta(ca, cb) <= tolerance) continue;
            // Only the first disagreement is described, but all of them are counted for the
            // message at the end.
            if (bad++ == 0) {
                char text[96];
                std::snprintf(text, sizeof(text), "pixel (%u, %u): %08X against %08X", x, y, ca, cb);
                first = text;
            }
        }
    if (compared) *compared = count;
    if (bad) return first + " (" + std::to_string(bad) + " of " + std::to_string(count) + " pixels differ)";
    return std::string();
}

// Lines and points: every drawn pixel (not the background) of each image has a drawn pixel of
// a close colour within one pixel in the other, and the two draw about as many.
inline std::string CompareSparse(const OrvoRaster::Framebuffer& a, const OrvoRaster::Framebuffer& b,
                                 uint32_t background, int tolerance) {
    if (a.width != b.width || a.height != b.height) return "the images differ in size";
    // Checks one direction only: a pixel that exists just in `to` goes unnoticed. The function is
    // therefore run both ways below. On failure `drawn` holds the count so far and is not used.
    auto covered = [&](const OrvoRaster::Framebuffer& from, const OrvoRaster::Framebuffer& to,
                       size_t& drawn) {
        drawn = 0;
        for (uint32_t y = 0; y < from.height; ++y)
            for (uint32_t x = 0; x < from.width; ++x) {
                const uint32_t c = from.color[y * from.width + x];
                if (c == background) continue;
                ++drawn;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        // The position is made signed before the offset is added, so that a step
                        // off the left or top edge gives -1 and is skipped instead of wrapping to
                        // a huge number.
                        const int nx = int(x) + dx, ny = int(y) + dy;
                        if (nx < 0 || ny < 0 || nx >= int(to.width) || ny >= int(to.height)) continue;
                        near = ChannelDelta(to.color[size_t(ny) * to.width + size_t(nx)], c) <= tolerance;
                    }
                if (!near) return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") has no match";
            }
        return std::string();
    };
    size_t na = 0, nb = 0;
    std::string why = covered(a, b, na);
    if (why.empty()) why = covered(b, a, nb);
    if (!why.empty()) return why;
    // Two blank pictures would match each other perfectly, so an empty one is treated as a
    // failure.
    if (na == 0) return "nothing was drawn";
    // The search for near neighbours would accept a line drawn twice as thick, so the counts are
    // compared too. The larger may exceed the smaller by a quarter plus 2: against 40 pixels, 52
    // still pass and 53 do not.
    if (std::max(na, nb) > std::min(na, nb) * 5 / 4 + 2)
        return std::to_string(na) + " against " + std::to_string(nb) + " pixels drawn";
    return std::string();
}

}  // namespace render_scenes
