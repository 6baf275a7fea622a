// The pitch: a drawing map (ground and walls) and a collision map whose trees are the layers
// the match queries (ground, walls, goal), written by the map plug-in's writer. The Han River
// map's pitch opens at its +x end into a run-off that a road crosses: drawn, and a fourth
// collision layer the cars keep to.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Math/OrvoMath.h"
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
// stream), colours in stream 1 and, in what is drawn, normals in stream 2 (the collision maps
// keep positions and colours only).
struct Surface {
    std::vector<float> xyz;
    std::vector<uint32_t> colours;
    std::vector<float> normals;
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

    // What is drawn is lit: a quad whose front faces along the normal n (its corners turned
    // round when they wind the other way), and every vertex carrying n.
    void Face(float (&corners)[4][3], const float (&n)[3], uint32_t colour) {
        float u[3], v[3];
        for (int k = 0; k < 3; ++k)
            u[k] = corners[1][k] - corners[0][k], v[k] = corners[2][k] - corners[0][k];
        const float cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                u[0] * v[1] - u[1] * v[0]};
        if (cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2] < 0)
            for (int k = 0; k < 3; ++k) std::swap(corners[1][k], corners[3][k]);
        Quad(corners, colour);
        for (int i = 0; i < 4; ++i) normals.insert(normals.end(), n, n + 3);
    }
    // A flat piece of the ground (or of a marking a little above it), x0..x1 by z0..z1.
    void Flat(float x0, float z0, float x1, float z1, float y, uint32_t colour) {
        float corners[4][3] = {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}};
        Face(corners, {0, 1, 0}, colour);
    }
    // A lit wall facing along n.
    void LitWall(float x0, float z0, float x1, float z1, float y0, float y1, const float (&n)[3],
                 uint32_t colour) {
        float corners[4][3] = {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z1}, {x1, y0, z1}};
        Face(corners, n, colour);
    }
    // A box, each face looking out.
    void Box(const float (&lo)[3], const float (&hi)[3], uint32_t colour) {
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) {
                const int a = (axis + 1) % 3, b = (axis + 2) % 3;
                const float at = side == 0 ? lo[axis] : hi[axis];
                float corners[4][3];
                const float ua[4] = {lo[a], hi[a], hi[a], lo[a]}, ub[4] = {lo[b], lo[b], hi[b], hi[b]};
                for (int i = 0; i < 4; ++i) {
                    corners[i][axis] = at;
                    corners[i][a] = ua[i];
                    corners[i][b] = ub[i];
                }
                float n[3] = {0, 0, 0};
                n[axis] = side == 0 ? -1.0f : 1.0f;
                Face(corners, n, colour);
            }
    }
    // A strip of a net seen from both sides: a thin quad facing each way.
    void NetStrip(float (&corners)[4][3], const float (&n)[3], uint32_t colour) {
        float back[4][3];
        std::memcpy(back, corners, sizeof back);
        Face(corners, n, colour);
        const float m[3] = {-n[0], -n[1], -n[2]};
        Face(back, m, colour);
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
    if (surface.normals.size() == surface.xyz.size()) {
        declaration->AddElement(2, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_NORMAL, 0);
        OrvoVertexBufferPtr normals =
            manager.CreateVertexBuffer(12, vertices, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        normals->Write(0, vertices * 12, surface.normals.data(), true);
        binding->Bind(2, normals);
    }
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

// ---- What is drawn ----
// The collision maps above stay as they are; what the player sees of the same pitch is lit (it
// carries normals), mown in stripes across its length, marked (the lines, the centre circle, the
// goal and penalty areas, the spots and the corner arcs), and its goals stand as posts, a bar
// and a net over the floor and the net the ball meets.

const uint32_t kLineColour = 0xFFF4F4F4u, kBoardColour = 0xFFD8DEE6u, kBoardStripe = 0xFF2D5FC8u,
               kPostColour = 0xFFFAFAFAu, kNetColour = 0xFFE0E4E8u;
const float kUp[3] = {0, 1, 0};
// Markings lie this far above the grass, so that they draw over it; half a line's width.
const float kMarkHeight = 0.01f, kHalfLine = 0.06f;
// The marked areas in front of each goal (the penalty area is the camera's goal area).
const float kPenaltyDepth = 6.0f, kPenaltyHalfWidth = 8.0f, kGoalAreaDepth = 2.0f, kGoalAreaHalfWidth = 4.5f,
            kPenaltySpot = 4.0f, kCentreRadius = 3.5f, kCornerRadius = 0.8f;

// The grass in stripes of five metres across the pitch, one leaf for each half, and the floor of
// each goal.
CABTNode* DrawnGround() {
    Surface left, right, floors;
    const float B = L + kGoalDepth, G = kGoalHalfWidth;
    for (int stripe = 0; stripe < 8; ++stripe) {
        const float x0 = -L + 5.0f * float(stripe);
        (stripe < 4 ? left : right).Flat(x0, -W, x0 + 5.0f, W, 0, stripe % 2 == 0 ? kGrassLight : kGrassDark);
    }
    floors.Flat(-B, -G, -L, G, 0, kGrassDark);
    floors.Flat(L, -G, B, G, 0, kGrassDark);
    CABTNode* pitch = Inner(Leaf(left, "pitch_grass", {-L, 0, -W}, {0, 0, W}),
                            Leaf(right, "pitch_grass", {0, 0, -W}, {L, 0, W}), {-L, 0, -W}, {L, 0, W});
    return Inner(pitch, Leaf(floors, "pitch_grass", {-B, 0, -G}, {B, 0, G}), {-B, 0, -W}, {B, 0, W});
}

// A line from (x0, z0) to (x1, z1) along x or z, a line's width wide.
void Line(Surface& s, float x0, float z0, float x1, float z1) {
    s.Flat(std::min(x0, x1) - kHalfLine, std::min(z0, z1) - kHalfLine, std::max(x0, x1) + kHalfLine,
           std::max(z0, z1) + kHalfLine, kMarkHeight, kLineColour);
}

// An arc of a line's width round (x, z) from angle a0 to a1 (radians, from +x towards +z), in
// short straight pieces.
void Arc(Surface& s, float x, float z, float radius, float a0, float a1, int pieces) {
    const float inner = radius - kHalfLine, outer = radius + kHalfLine;
    for (int i = 0; i < pieces; ++i) {
        const float b0 = a0 + (a1 - a0) * float(i) / float(pieces),
                    b1 = a0 + (a1 - a0) * float(i + 1) / float(pieces);
        float corners[4][3] = {{x + inner * std::cos(b0), kMarkHeight, z + inner * std::sin(b0)},
                               {x + outer * std::cos(b0), kMarkHeight, z + outer * std::sin(b0)},
                               {x + outer * std::cos(b1), kMarkHeight, z + outer * std::sin(b1)},
                               {x + inner * std::cos(b1), kMarkHeight, z + inner * std::sin(b1)}};
        s.Face(corners, kUp, kLineColour);
    }
}

// A spot: a small disc of pieces round (x, z).
void Spot(Surface& s, float x, float z) {
    const float r = 0.15f;
    for (int i = 0; i < 8; ++i) {
        const float b0 = 2 * OrvoMath::PI * float(i) / 8, b1 = 2 * OrvoMath::PI * float(i + 1) / 8;
        float corners[4][3] = {{x, kMarkHeight, z},
                               {x + r * std::cos(b0), kMarkHeight, z + r * std::sin(b0)},
                               {x + r * std::cos(b1), kMarkHeight, z + r * std::sin(b1)},
                               {x, kMarkHeight, z}};
        s.Face(corners, kUp, kLineColour);
    }
}

// The pitch's markings: its edge, the halfway line with the centre circle and spot, and at each
// end the penalty and goal areas, the penalty spot and the corner arcs.
CABTNode* Markings() {
    Surface s;
    const float l = L - kHalfLine, w = W - kHalfLine;
    Line(s, -l, -w, l, -w);
    Line(s, -l, w, l, w);
    Line(s, -l, -w, -l, w);
    Line(s, l, -w, l, w);
    Line(s, 0, -w, 0, w);
    Arc(s, 0, 0, kCentreRadius, 0, 2 * OrvoMath::PI, 48);
    Spot(s, 0, 0);
    for (const float end : {-1.0f, 1.0f}) {
        const float line = end * l;
        for (const auto& area : {std::pair<float, float>{kPenaltyDepth, kPenaltyHalfWidth},
                                 std::pair<float, float>{kGoalAreaDepth, kGoalAreaHalfWidth}}) {
            const float front = line - end * area.first;
            Line(s, line, -area.second, front, -area.second);
            Line(s, line, area.second, front, area.second);
            Line(s, front, -area.second, front, area.second);
        }
        Spot(s, end * (L - kPenaltySpot), 0);
        // The corner arcs turn into the pitch from each corner.
        const float toward = end < 0 ? 0.0f : OrvoMath::PI;
        Arc(s, end * l, -w, kCornerRadius, toward == 0 ? 0 : OrvoMath::PI / 2,
            toward == 0 ? OrvoMath::PI / 2 : OrvoMath::PI, 6);
        Arc(s, end * l, w, kCornerRadius, toward == 0 ? -OrvoMath::PI / 2 : OrvoMath::PI,
            toward == 0 ? 0 : 3 * OrvoMath::PI / 2, 6);
    }
    return Leaf(s, "pitch_lines", {-L, 0, -W}, {L, kMarkHeight, W});
}

// The boards round the pitch, lit from inside: a blue band along their foot, as boards carry.
// With an open end the +x end line has no boards beside the goal (the Han River's run-off).
CABTNode* DrawnWalls(bool openEnd = false) {
    Surface s;
    const float H = kWallHeight, G = kGoalHalfWidth, band = 0.6f;
    const struct {
        float x0, z0, x1, z1;
        float n[3];
    } walls[] = {{-L, W, L, W, {0, 0, -1}}, {L, -W, -L, -W, {0, 0, 1}}, {-L, -W, -L, -G, {1, 0, 0}},
                 {-L, G, -L, W, {1, 0, 0}}, {L, W, L, G, {-1, 0, 0}},   {L, -G, L, -W, {-1, 0, 0}}};
    for (const auto& wall : walls) {
        if (openEnd && wall.x0 == L && wall.x1 == L) continue;
        s.LitWall(wall.x0, wall.z0, wall.x1, wall.z1, 0, band, wall.n, kBoardStripe);
        s.LitWall(wall.x0, wall.z0, wall.x1, wall.z1, band, H, wall.n, kBoardColour);
    }
    return Leaf(s, "pitch_wall", {-L, 0, -W}, {L, H, W});
}

// Each goal: two posts on the goal line and the bar across them, white, and a net of thin strips
// over the back, the sides and the roof, seen through.
CABTNode* DrawnGoals() {
    CABTNode* leaves[2];
    const float G = kGoalHalfWidth, H = kGoalHeight, D = kGoalDepth, post = 0.12f, strip = 0.015f,
                mesh = 0.25f;
    for (int side = 0; side < 2; ++side) {
        const float e = side == 0 ? -1.0f : 1.0f;
        const float line = e * L, back = e * (L + D);
        const float x0 = std::min(line, line + e * post), x1 = std::max(line, line + e * post);
        Surface s;
        s.Box({x0, 0, G}, {x1, H + post, G + post}, kPostColour);
        s.Box({x0, 0, -G - post}, {x1, H + post, -G}, kPostColour);
        s.Box({x0, H, -G}, {x1, H + post, G}, kPostColour);
        const float bx0 = std::min(line, back), bx1 = std::max(line, back);
        const float in[3] = {-e, 0, 0};
        // The back: strips up and across.
        for (float z = -G; z <= G + 0.001f; z += mesh) {
            float c[4][3] = {
                {back, 0, z - strip}, {back, H, z - strip}, {back, H, z + strip}, {back, 0, z + strip}};
            s.NetStrip(c, in, kNetColour);
        }
        for (float y = mesh; y < H; y += mesh) {
            float c[4][3] = {
                {back, y - strip, -G}, {back, y + strip, -G}, {back, y + strip, G}, {back, y - strip, G}};
            s.NetStrip(c, in, kNetColour);
        }
        // The sides and the roof: strips along the depth and across it.
        for (const float z : {-G, G}) {
            const float n[3] = {0, 0, z < 0 ? 1.0f : -1.0f};
            for (float y = mesh; y < H; y += mesh) {
                float c[4][3] = {
                    {bx0, y - strip, z}, {bx0, y + strip, z}, {bx1, y + strip, z}, {bx1, y - strip, z}};
                s.NetStrip(c, n, kNetColour);
            }
            for (float d = mesh; d < D; d += mesh) {
                const float x = line + e * d;
                float c[4][3] = {{x - strip, 0, z}, {x - strip, H, z}, {x + strip, H, z}, {x + strip, 0, z}};
                s.NetStrip(c, n, kNetColour);
            }
        }
        const float down[3] = {0, -1, 0};
        for (float z = -G + mesh; z < G; z += mesh) {
            float c[4][3] = {
                {bx0, H, z - strip}, {bx0, H, z + strip}, {bx1, H, z + strip}, {bx1, H, z - strip}};
            s.NetStrip(c, down, kNetColour);
        }
        for (float d = mesh; d <= D + 0.001f; d += mesh) {
            const float x = line + e * d;
            float c[4][3] = {{x - strip, H, -G}, {x - strip, H, G}, {x + strip, H, G}, {x + strip, H, -G}};
            s.NetStrip(c, down, kNetColour);
        }
        const float lo[3] = {std::min(x0, bx0), 0, -G - post},
                    hi[3] = {std::max(x1, bx1), H + post, G + post};
        leaves[side] = Leaf(s, "pitch_goal", lo, hi);
    }
    return Inner(leaves[0], leaves[1], {-L - kGoalDepth, 0, -kGoalHalfWidth - 0.12f},
                 {L + kGoalDepth, kGoalHeight + 0.12f, kGoalHalfWidth + 0.12f});
}

// What the ball and the players meet stands far above the drawn boards and is closed by a
// ceiling: a lob, a deflection or a map character's kick meets it and falls back onto the pitch,
// which it would otherwise leave for nowhere (there is no ground beyond the walls). The boards
// are drawn kWallHeight high; above them the wall is glass no one sees.
const float kCageHeight = 30.0f;

// A ceiling over x0..x1 by the pitch's width, facing down.
void Ceiling(Surface& s, float x0, float x1) {
    const float C = kCageHeight;
    s.Quad({{x0, C, -W}, {x1, C, -W}, {x1, C, W}, {x0, C, W}}, kWallColour);
}

// The four walls round the pitch, facing inwards, and the ceiling; the end walls leave the goal
// mouths open up to the bar and close above it. With `openEnd` the +x end has no wall beside its
// goal: the pitch goes on into the run-off.
CABTNode* Walls(bool openEnd = false) {
    Surface s;
    const float C = kCageHeight, G = kGoalHalfWidth, H = kGoalHeight, B = L + kGoalDepth;
    s.Wall(-L, W, L, W, 0, C, kWallColour);
    s.Wall(L, -W, -L, -W, 0, C, kWallColour);
    s.Wall(-L, -W, -L, -G, 0, C, kWallColour);
    s.Wall(-L, G, -L, W, 0, C, kWallColour);
    s.Wall(-L, -G, -L, G, H, C, kWallColour);
    s.Wall(L, G, L, -G, H, C, kWallColour);
    if (!openEnd) {
        s.Wall(L, W, L, G, 0, C, kWallColour);
        s.Wall(L, -G, L, -W, 0, C, kWallColour);
    }
    Ceiling(s, -B, B);
    return Leaf(s, "pitch_wall", {-B, 0, -W}, {B, C, W});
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

// The net faces both ways: a ball meets it from inside the goal and from behind it. Its inner
// skin stands a hand's breadth inside the outer one, so that the face a ball meets first is the
// one that faces it.
CABTNode* Nets() {
    const float skin = 0.02f;
    Surface s;
    for (const bool inside : {true, false}) {
        const float in = inside ? skin : 0.0f;
        const float back = -L - kGoalDepth + in, G = kGoalHalfWidth - in, H = kGoalHeight - in;
        auto wall = [&](float x0, float z0, float x1, float z1) {
            if (inside)
                s.Wall(x0, z0, x1, z1, 0, H, kGoalColour);
            else
                s.Wall(x1, z1, x0, z0, 0, H, kGoalColour);
        };
        wall(back, -G, back, G);
        wall(-L, -G, back, -G);
        wall(back, G, -L, G);
        if (inside)
            s.Quad({{-L, H, -G}, {-L, H, G}, {back, H, G}, {back, H, -G}}, kGoalColour);
        else
            s.Quad({{-L, H, -G}, {back, H, -G}, {back, H, G}, {-L, H, G}}, kGoalColour);
    }
    return GoalSides(s, "pitch_goal", 0, kGoalHeight, -L - kGoalDepth, -L);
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

// The Han River's run-off beyond the +x end line, up to kRunOffEndX: its ground round the goal
// and the walls that take the pitch's side walls on and close it (in the collision map as high
// as the pitch's, under its ceiling). A ball behind the goal meets the net's outside.
CABTNode* RunOffGround() {
    Surface s;
    const float B = L + kGoalDepth, G = kGoalHalfWidth, E = kRunOffEndX;
    s.Quad({{L, 0, G}, {L, 0, W}, {B, 0, W}, {B, 0, G}}, kGrassLight);
    s.Quad({{L, 0, -W}, {L, 0, -G}, {B, 0, -G}, {B, 0, -W}}, kGrassLight);
    s.Quad({{B, 0, -W}, {B, 0, W}, {E, 0, W}, {E, 0, -W}}, kGrassLight);
    return Leaf(s, "pitch_grass", {L, 0, -W}, {E, 0, W});
}

CABTNode* RunOffWalls(bool collision) {
    Surface s;
    const float H = collision ? kCageHeight : kWallHeight, E = kRunOffEndX;
    s.Wall(L, W, E, W, 0, H, kWallColour);
    s.Wall(E, -W, L, -W, 0, H, kWallColour);
    s.Wall(E, W, E, -W, 0, H, kWallColour);
    if (collision) Ceiling(s, L + kGoalDepth, E);
    return Leaf(s, "pitch_wall", {L, 0, -W}, {E, H, W});
}

// The stands along both touchlines, behind the boards: three steps of terrace, the first just
// above the boards' top, on which the map's spectators stand and its crowd walks (the map
// description's spectator places and the crowd's areas). The far stand leaves a gangway in the
// middle, where the Shaolin temple's gate stands behind it. Drawn, each step is a block; in the
// collision map its tread is ground, which puts whoever stands there on it (and gives a ball
// that flies over the boards something to come to rest on).
const float kStandFront = W + 0.3f, kStepDepth = 1.5f, kStepRise = 0.6f, kFirstTread = kWallHeight + 0.2f,
            kStandHalfLength = 18.0f, kGangwayHalfWidth = 4.5f;
constexpr int kStandSteps = 3;
const uint32_t kStepColours[2] = {0xFF9A9AA4u, 0xFF2D5FC8u};
const float kStandLow[3] = {-kStandHalfLength, 0, -(kStandFront + float(kStandSteps) * kStepDepth)},
            kStandHigh[3] = {kStandHalfLength, kFirstTread + float(kStandSteps - 1) * kStepRise,
                             kStandFront + float(kStandSteps) * kStepDepth};

CABTNode* Stands(bool collision) {
    Surface s;
    const struct {
        float x0, x1, side;
    } pieces[] = {{-kStandHalfLength, kStandHalfLength, 1.0f},
                  {-kStandHalfLength, -kGangwayHalfWidth, -1.0f},
                  {kGangwayHalfWidth, kStandHalfLength, -1.0f}};
    for (const auto& piece : pieces)
        for (int step = 0; step < kStandSteps; ++step) {
            const float near = kStandFront + float(step) * kStepDepth, far = near + kStepDepth;
            const float z0 = piece.side > 0 ? near : -far, z1 = piece.side > 0 ? far : -near;
            const float top = kFirstTread + float(step) * kStepRise;
            if (collision)
                s.Quad({{piece.x0, top, z0}, {piece.x0, top, z1}, {piece.x1, top, z1}, {piece.x1, top, z0}},
                       kWallColour);
            else
                s.Box({piece.x0, 0, z0}, {piece.x1, top, z1}, kStepColours[step % 2]);
        }
    return Leaf(s, collision ? "pitch_grass" : "pitch_wall", kStandLow, kStandHigh);
}

// A tree of the pitch within its bounds, and the stands beside it.
CABTNode* WithStands(CABTNode* tree, const float (&lo)[3], const float (&hi)[3], bool collision) {
    float low[3], high[3];
    for (int i = 0; i < 3; ++i) {
        low[i] = std::min(lo[i], kStandLow[i]);
        high[i] = std::max(hi[i], kStandHigh[i]);
    }
    return Inner(tree, Stands(collision), low, high);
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
        const float lo[3] = {-L - kGoalDepth, 0, -W}, hi[3] = {L + kGoalDepth, kCageHeight, W};
        const float end[3] = {road ? kRunOffEndX : L + kGoalDepth, kCageHeight, W};
        CABTNode* ground = road ? Inner(Ground(), RunOffGround(), lo, end) : Ground();
        Give(map, kPitchLayers[0], WithStands(ground, lo, road ? end : hi, true), true);
        CABTNode* walls = Inner(Walls(road), Nets(), lo, hi);
        Give(map, kPitchLayers[1], road ? Inner(walls, RunOffWalls(true), lo, end) : walls, true);
        Give(map, kPitchLayers[2], GoalMouths(), true);
        if (road) Give(map, kRoadLayer, Road(true), true);
        return WriteMap(map);
    }
    CMapForRendering map;
    map.SetMapName(name);
    const float lo[3] = {-L - kGoalDepth, 0, -W}, hi[3] = {L + kGoalDepth, kWallHeight, W};
    CABTNode* ground = Inner(DrawnGround(), Markings(), lo, hi);
    CABTNode* pitch = Inner(ground, Inner(DrawnWalls(road), DrawnGoals(), lo, hi), lo, hi);
    const float all[3] = {-L - kGoalDepth, 0, kRoadZ0}, top[3] = {kRunOffEndX, kWallHeight, kRoadZ1};
    if (road) {
        const float end[3] = {kRunOffEndX, kWallHeight, W};
        pitch = Inner(pitch, Inner(RunOffGround(), RunOffWalls(false), {L, 0, -W}, end), lo, end);
        pitch = Inner(pitch, Road(false), all, top);
    }
    pitch = road ? WithStands(pitch, all, top, false) : WithStands(pitch, lo, hi, false);
    // The tree keeps the pitch's name on every map: the scene's shadow layer names it.
    Give(map, "pitch", pitch, false);
    return WriteMap(map);
}

}  // namespace demo
