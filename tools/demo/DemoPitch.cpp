// The pitch: a drawing map (ground and walls) and a collision map whose trees are the layers
// the match queries (ground, walls, goal), written by the map plug-in's writer. The Han River
// map's pitch opens at its +x end into a run-off that a road crosses: drawn, and a fourth
// collision layer the cars keep to.

#include <cstring>
#include <utility>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Mesh/OrvoMesh.h"
#include "Mesh/OrvoSubmesh.h"
#include "demo/DemoData.h"
#include "demo/DemoEngine.h"
#include "ovt/OrvoMapIO.h"
#include "ovt/OrvoMapRuntime.h"

namespace demo {

namespace {

using namespace KVRN_ORVO_MAP_RUNTIME;

// Triangles in one mesh: positions in stream 0 (as map files keep every element alone in its
// stream), colours in stream 1.
struct Surface {
    std::vector<float> xyz;
    std::vector<uint32_t> colours;
    std::vector<uint16_t> indices;

    // A quad from four corners given in winding order.
    void Quad(const float (&corners)[4][3], uint32_t colour) {
        const uint16_t base = uint16_t(xyz.size() / 3);
        for (const auto& c : corners) {
            xyz.insert(xyz.end(), c, c + 3);
            colours.push_back(colour);
        }
        const uint16_t order[6] = {0, 1, 2, 0, 2, 3};
        for (uint16_t i : order) indices.push_back(uint16_t(base + i));
    }
    // A wall standing on the segment from (x0, z0) to (x1, z1), from y0 to y1.
    void Wall(float x0, float z0, float x1, float z1, float y0, float y1, uint32_t colour) {
        Quad({{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}, colour);
    }
};

OrvoMeshPtr MakeMesh(const Surface& surface, const char* shader) {
    OrvoBufferManager& manager = OrvoBufferManager::GetSingleton();
    OrvoMeshPtr mesh(new OrvoMesh());
    OrvoVertexDeclaration* declaration = manager.CreateVertexDeclaration();
    OrvoVertexBufferBinding* binding = manager.CreateVertexBufferBinding();
    const unsigned int vertices = unsigned(surface.xyz.size() / 3);
    declaration->AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
    OrvoVertexBufferPtr positions =
        manager.CreateVertexBuffer(12, vertices, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    positions->Write(0, vertices * 12, surface.xyz.data(), true);
    binding->Bind(0, positions);
    declaration->AddElement(1, 0, ORVODECLTYPE_COLOR, ORVODECLUSAGE_COLOR, 0);
    OrvoVertexBufferPtr colours =
        manager.CreateVertexBuffer(4, vertices, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    colours->Write(0, vertices * 4, surface.colours.data(), true);
    binding->Bind(1, colours);
    mesh->SetVertexDeclaration(declaration);
    mesh->SetVertexBufferBinding(binding);

    OrvoIndexBufferPtr indices =
        manager.CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX16, unsigned(surface.indices.size()),
                                  OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    indices->Write(0, unsigned(surface.indices.size() * 2), surface.indices.data(), true);
    OrvoSubmesh* sub = mesh->CreateSubmesh();
    sub->SetShader(OrvoString(shader));
    sub->SetIndexBuffer(indices, 0, unsigned(surface.indices.size()), false);
    return mesh;
}

CABTNode* Leaf(const Surface& surface, const char* shader, const float (&lo)[3], const float (&hi)[3]) {
    CABTNode* node = new CABTNode();
    node->m_Meshes.push_back(MakeMesh(surface, shader));
    for (int i = 0; i < 3; ++i) {
        node->m_Bounds.min[i] = lo[i];
        node->m_Bounds.max[i] = hi[i];
    }
    return node;
}

CABTNode* Inner(CABTNode* left, CABTNode* right, const float (&lo)[3], const float (&hi)[3]) {
    CABTNode* node = new CABTNode();
    node->SetChildren(left, right);
    for (int i = 0; i < 3; ++i) {
        node->m_Bounds.min[i] = lo[i];
        node->m_Bounds.max[i] = hi[i];
    }
    return node;
}

const uint32_t kGrassLight = 0xFF3C9A46u, kGrassDark = 0xFF2E8238u, kWallColour = 0xFF8A8A90u,
               kGoalColour = 0xFFF0F0F0u, kRoadColour = 0xFF4A4A50u, kRoadLineColour = 0xFFF0E060u;
const float L = kPitchHalfLength, W = kPitchHalfWidth;

// The ground in two halves, one leaf each, and the floor of each goal behind its end line, on
// which a ball that went in comes to rest.
CABTNode* Ground() {
    Surface left, right, leftGoal, rightGoal;
    const float B = L + kGoalDepth, G = kGoalHalfWidth;
    left.Quad({{-L, 0, -W}, {-L, 0, W}, {0, 0, W}, {0, 0, -W}}, kGrassLight);
    right.Quad({{0, 0, -W}, {0, 0, W}, {L, 0, W}, {L, 0, -W}}, kGrassDark);
    leftGoal.Quad({{-B, 0, -G}, {-B, 0, G}, {-L, 0, G}, {-L, 0, -G}}, kGrassLight);
    rightGoal.Quad({{L, 0, -G}, {L, 0, G}, {B, 0, G}, {B, 0, -G}}, kGrassDark);
    CABTNode* pitch = Inner(Leaf(left, "pitch_grass", {-L, 0, -W}, {0, 0, W}),
                            Leaf(right, "pitch_grass", {0, 0, -W}, {L, 0, W}), {-L, 0, -W}, {L, 0, W});
    CABTNode* goals = Inner(Leaf(leftGoal, "pitch_grass", {-B, 0, -G}, {-L, 0, G}),
                            Leaf(rightGoal, "pitch_grass", {L, 0, -G}, {B, 0, G}), {-B, 0, -G}, {B, 0, G});
    return Inner(pitch, goals, {-B, 0, -W}, {B, 0, W});
}

// The four walls round the pitch, facing inwards; the end walls leave the goal mouths open.
// With `openEnd` the +x end has no wall beside its goal: the pitch goes on into the run-off.
CABTNode* Walls(bool openEnd = false) {
    Surface s;
    const float H = kWallHeight, G = kGoalHalfWidth;
    s.Wall(-L, W, L, W, 0, H, kWallColour);
    s.Wall(L, -W, -L, -W, 0, H, kWallColour);
    s.Wall(-L, -W, -L, -G, 0, H, kWallColour);
    s.Wall(-L, G, -L, W, 0, H, kWallColour);
    if (!openEnd) {
        s.Wall(L, W, L, G, 0, H, kWallColour);
        s.Wall(L, -G, L, -W, 0, H, kWallColour);
    }
    return Leaf(s, "pitch_wall", {-L, 0, -W}, {L, H, W});
}

// The goals behind each end line: back, sides and roof, one leaf each.
CABTNode* Goals() {
    CABTNode* leaves[2];
    for (int side = 0; side < 2; ++side) {
        const float line = side == 0 ? -L : L, back = side == 0 ? -L - kGoalDepth : L + kGoalDepth;
        const float G = kGoalHalfWidth, H = kGoalHeight;
        Surface s;
        s.Wall(back, -G, back, G, 0, H, kGoalColour);
        s.Wall(line, -G, back, -G, 0, H, kGoalColour);
        s.Wall(back, G, line, G, 0, H, kGoalColour);
        s.Quad({{line, H, -G}, {line, H, G}, {back, H, G}, {back, H, -G}}, kGoalColour);
        const float lo[3] = {side == 0 ? back : line, 0, -G}, hi[3] = {side == 0 ? line : back, H, G};
        leaves[side] = Leaf(s, "pitch_goal", lo, hi);
    }
    return Inner(leaves[0], leaves[1], {-L - kGoalDepth, 0, -kGoalHalfWidth},
                 {L + kGoalDepth, kGoalHeight, kGoalHalfWidth});
}

// What the ball meets at each goal: the net (back, sides and roof, facing into the goal) as
// part of the walls, so a ball that went in stays in; and on the goal layer the mouth on the end
// line, named "hit", with a strip above the bar named "miss", which the goal check reads.
// Side 1 is side 0 mirrored across the centre line, its windings turned so its faces look in.
Surface Mirrored(const Surface& s) {
    Surface m = s;
    for (size_t i = 0; i < m.xyz.size(); i += 3) m.xyz[i] = -m.xyz[i];
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
    return m;
}

CABTNode* GoalSides(const Surface& near, const char* name, float y0, float y1, float x0, float x1) {
    const float G = kGoalHalfWidth;
    return Inner(Leaf(near, name, {x0, y0, -G}, {x1, y1, G}),
                 Leaf(Mirrored(near), name, {-x1, y0, -G}, {-x0, y1, G}), {x0, y0, -G}, {-x0, y1, G});
}

CABTNode* Nets() {
    const float back = -L - kGoalDepth, G = kGoalHalfWidth, H = kGoalHeight;
    Surface s;
    s.Wall(back, -G, back, G, 0, H, kGoalColour);
    s.Wall(-L, -G, back, -G, 0, H, kGoalColour);
    s.Wall(back, G, -L, G, 0, H, kGoalColour);
    s.Quad({{-L, H, -G}, {-L, H, G}, {back, H, G}, {back, H, -G}}, kGoalColour);
    return GoalSides(s, "pitch_goal", 0, H, back, -L);
}

CABTNode* GoalMouths() {
    const float G = kGoalHalfWidth, H = kGoalHeight;
    Surface mouth, bar;
    mouth.Wall(-L, -G, -L, G, 0, H, kGoalColour);
    bar.Wall(-L, -G, -L, G, H, H + kGoalBarStrip, kGoalColour);
    return Inner(GoalSides(mouth, "goal/hit", 0, H, -L - 0.01f, -L + 0.01f),
                 GoalSides(bar, "goal/miss", H, H + kGoalBarStrip, -L - 0.01f, -L + 0.01f), {-L, 0, -G},
                 {L, H + kGoalBarStrip, G});
}

// The road along z beyond the pitch's +x goal, the length of the cars' run and somewhat more,
// just above the ground: it crosses the run-off, where a car meets whoever stands in its way,
// one leaf. The collision tree is its asphalt alone; the drawing has the centre line too.
CABTNode* Road(bool collision) {
    Surface s;
    const float x0 = kRoadX - kRoadHalfWidth, x1 = kRoadX + kRoadHalfWidth, y = kRoadHeight;
    s.Quad({{x0, y, kRoadZ0}, {x0, y, kRoadZ1}, {x1, y, kRoadZ1}, {x1, y, kRoadZ0}}, kRoadColour);
    // The centre line, a hand's breadth above the asphalt so it draws over it.
    if (!collision)
        s.Quad({{kRoadX - 0.1f, y + 0.01f, kRoadZ0},
                {kRoadX - 0.1f, y + 0.01f, kRoadZ1},
                {kRoadX + 0.1f, y + 0.01f, kRoadZ1},
                {kRoadX + 0.1f, y + 0.01f, kRoadZ0}},
               kRoadLineColour);
    return Leaf(s, "road", {x0, 0, kRoadZ0}, {x1, y + 0.01f, kRoadZ1});
}

// The Han River's run-off beyond the +x end line, up to kRunOffEndX: its ground round the goal,
// the walls that take the pitch's side walls on and close it, and the goal's outer skin, so that
// a ball behind the goal bounces off it rather than into it.
CABTNode* RunOffGround() {
    Surface s;
    const float B = L + kGoalDepth, G = kGoalHalfWidth, E = kRunOffEndX;
    s.Quad({{L, 0, G}, {L, 0, W}, {B, 0, W}, {B, 0, G}}, kGrassLight);
    s.Quad({{L, 0, -W}, {L, 0, -G}, {B, 0, -G}, {B, 0, -W}}, kGrassLight);
    s.Quad({{B, 0, -W}, {B, 0, W}, {E, 0, W}, {E, 0, -W}}, kGrassLight);
    return Leaf(s, "pitch_grass", {L, 0, -W}, {E, 0, W});
}

CABTNode* RunOffWalls() {
    Surface s;
    const float H = kWallHeight, B = L + kGoalDepth, G = kGoalHalfWidth, E = kRunOffEndX;
    s.Wall(L, W, E, W, 0, H, kWallColour);
    s.Wall(E, -W, L, -W, 0, H, kWallColour);
    s.Wall(E, W, E, -W, 0, H, kWallColour);
    s.Wall(B, -G, B, G, 0, kGoalHeight, kGoalColour);
    s.Wall(L, -G, B, -G, 0, kGoalHeight, kGoalColour);
    s.Wall(B, G, L, G, 0, kGoalHeight, kGoalColour);
    s.Quad({{L, kGoalHeight, -G}, {L, kGoalHeight, G}, {B, kGoalHeight, G}, {B, kGoalHeight, -G}},
           kGoalColour);
    return Leaf(s, "pitch_wall", {L, 0, -W}, {E, H, W});
}

void Give(CMap& map, const char* name, CABTNode* root, bool collision) {
    CMapTree tree;
    tree.SetName(name);
    tree.m_pRoot = root;
    tree.m_Param[0] = collision ? 1 : 0;   // build collision data when read
    tree.m_Param[52] = collision ? 0 : 1;  // a collision map needs no render data
    if (map.AddTree(tree) == 0) tree.Init();
    map.AttachTrees();
}

Bytes WriteMap(CMap& map) {
    void* image = nullptr;
    unsigned int length = 0;
    if (KVRN_ORVO_MAP_PLUGIN::CMapIO().Write(&image, &length, &map) != 0) return {};
    Bytes bytes(static_cast<uint8_t*>(image), static_cast<uint8_t*>(image) + length);
    KVRN_ORVO_MAP_PLUGIN::CMapIO().ReleaseModelDataBuffer(&image);
    return bytes;
}

}  // namespace

Bytes PitchMap(bool collision, bool road) {
    EngineScope engine;
    const char* name = road ? "hanriver" : "pitch";
    if (collision) {
        CMapForCD map;
        map.SetMapName(name);
        const float lo[3] = {-L - kGoalDepth, 0, -W}, hi[3] = {L + kGoalDepth, kWallHeight, W};
        const float end[3] = {road ? kRunOffEndX : L + kGoalDepth, kWallHeight, W};
        Give(map, kPitchLayers[0], road ? Inner(Ground(), RunOffGround(), lo, end) : Ground(), true);
        CABTNode* walls = Inner(Walls(road), Nets(), lo, hi);
        Give(map, kPitchLayers[1], road ? Inner(walls, RunOffWalls(), lo, end) : walls, true);
        Give(map, kPitchLayers[2], GoalMouths(), true);
        if (road) Give(map, kRoadLayer, Road(true), true);
        return WriteMap(map);
    }
    CMapForRendering map;
    map.SetMapName(name);
    const float lo[3] = {-L - kGoalDepth, 0, -W}, hi[3] = {L + kGoalDepth, kWallHeight, W};
    CABTNode* pitch = Inner(Ground(), Inner(Walls(road), Goals(), lo, hi), lo, hi);
    if (road) {
        const float end[3] = {kRunOffEndX, kWallHeight, W};
        pitch = Inner(pitch, Inner(RunOffGround(), RunOffWalls(), {L, 0, -W}, end), lo, end);
        const float all[3] = {-L - kGoalDepth, 0, kRoadZ0}, top[3] = {kRunOffEndX, kWallHeight, kRoadZ1};
        pitch = Inner(pitch, Road(false), all, top);
    }
    // The tree keeps the pitch's name on every map: the scene's shadow layer names it.
    Give(map, "pitch", pitch, false);
    return WriteMap(map);
}

}  // namespace demo
