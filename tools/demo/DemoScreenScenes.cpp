// The screens' 3D scenes: the character screen's three slots (each with its empty marker, the
// selection arrow and the arrows beside it) and the creation area of the twelve default
// characters, the room list's own character and the create dialog's map preview, the waiting
// room's six seats (characters, name tags, the own player's ring and arrow, the captain's
// armband, the ready, busy and recruit markers), its pitch preview and two goalkeepers, and the
// result's seats with the award podium, and the item screens' own character and preview places. A scene's
// model is a tree of placed nodes that the screen's document describes (type 1 nodes keep their place, type 2
// nodes are GUI characters made from the markers' models); the markers, the preview pieces and the keeper are
// small models of boxes and flat shapes in vertex colours, written through the model plug-in's writer.

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Math/OrvoAABB.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoSphere.h"
#include "Mesh/OrvoMesh.h"
#include "Object/OrvoEntity.h"
#include "demo/DemoEngine.h"
#include "demo/DemoModelFile.h"
#include "demo/DemoScenes.h"
#include "demo/DemoScreenClips.h"
#include "demo/DemoScreens.h"

namespace demo {

namespace {

// ---- Meshes of flat shapes and boxes ----

struct V3 {
    float x, y, z;
};

// Vertices with a normal and a colour each; triangles wound to face along their normal.
struct Shape {
    std::vector<float> positions, normals;
    std::vector<uint32_t> colours;
    std::vector<uint16_t> indices;
    V3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};

    uint16_t Vertex(V3 v, V3 n, uint32_t colour) {
        positions.insert(positions.end(), {v.x, v.y, v.z});
        normals.insert(normals.end(), {n.x, n.y, n.z});
        colours.push_back(colour);
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        return uint16_t(positions.size() / 3 - 1);
    }
    void Triangle(V3 a, V3 b, V3 c, V3 n, uint32_t colour) {
        const V3 e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{c.x - a.x, c.y - a.y, c.z - a.z};
        const V3 cross{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        if (cross.x * n.x + cross.y * n.y + cross.z * n.z < 0) std::swap(b, c);
        for (const V3& v : {a, b, c}) indices.push_back(Vertex(v, n, colour));
    }
    void Quad(V3 a, V3 b, V3 c, V3 d, V3 n, uint32_t colour) {
        Triangle(a, b, c, n, colour);
        Triangle(a, c, d, n, colour);
    }
    // A flat shape in the plane z = z0 seen from both sides (a fan of its convex outline).
    void Flat(const std::vector<std::pair<float, float>>& outline, float z0, uint32_t colour) {
        for (size_t i = 1; i + 1 < outline.size(); ++i)
            for (const V3& n : {V3{0, 0, -1}, V3{0, 0, 1}})
                Triangle({outline[0].first, outline[0].second, z0}, {outline[i].first, outline[i].second, z0},
                         {outline[i + 1].first, outline[i + 1].second, z0}, n, colour);
    }
    void Box(V3 l, V3 h, uint32_t colour) {
        const V3 p[8] = {{l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, h.y, l.z}, {l.x, h.y, l.z},
                         {l.x, l.y, h.z}, {h.x, l.y, h.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z}};
        Quad(p[1], p[2], p[6], p[5], {1, 0, 0}, colour);
        Quad(p[0], p[4], p[7], p[3], {-1, 0, 0}, colour);
        Quad(p[3], p[7], p[6], p[2], {0, 1, 0}, colour);
        Quad(p[0], p[1], p[5], p[4], {0, -1, 0}, colour);
        Quad(p[4], p[5], p[6], p[7], {0, 0, 1}, colour);
        Quad(p[0], p[3], p[2], p[1], {0, 0, -1}, colour);
    }
    // A flat ring on the ground (y = y0), facing up.
    void Ring(float inner, float outer, float y0, uint32_t colour) {
        const int segments = 24;
        for (int s = 0; s < segments; ++s) {
            const float a = 2 * OrvoMath::PI * float(s) / float(segments),
                        b = 2 * OrvoMath::PI * float(s + 1) / float(segments);
            const V3 p0{inner * std::cos(a), y0, inner * std::sin(a)},
                p1{outer * std::cos(a), y0, outer * std::sin(a)};
            const V3 p2{outer * std::cos(b), y0, outer * std::sin(b)},
                p3{inner * std::cos(b), y0, inner * std::sin(b)};
            Quad(p0, p1, p2, p3, {0, 1, 0}, colour);
        }
    }
    // A low round pad on the ground: its top and its rim.
    void Pad(float radius, float height, uint32_t top, uint32_t side) {
        const int segments = 24;
        for (int s = 0; s < segments; ++s) {
            const float a = 2 * OrvoMath::PI * float(s) / float(segments),
                        b = 2 * OrvoMath::PI * float(s + 1) / float(segments);
            const V3 pa{radius * std::cos(a), height, radius * std::sin(a)};
            const V3 pb{radius * std::cos(b), height, radius * std::sin(b)};
            Triangle({0, height, 0}, pa, pb, {0, 1, 0}, top);
            const V3 n{std::cos((a + b) / 2), 0, std::sin((a + b) / 2)};
            Quad({pa.x, 0, pa.z}, pa, pb, {pb.x, 0, pb.z}, n, side);
        }
    }
};

OrvoMeshPtr MakeMesh(const std::string& name, const Shape& shape) {
    OrvoMeshPtr mesh = NewMesh(OrvoString(name.c_str()));
    const unsigned int vertices = unsigned(shape.positions.size() / 3);
    AddVertexStream(*mesh, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, shape.positions, vertices);
    AddVertexStream(*mesh, 1, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_NORMAL, shape.normals, vertices);
    AddVertexStream(*mesh, 2, ORVODECLTYPE_COLOR, ORVODECLUSAGE_DIFFUSE, shape.colours, vertices);
    const OrvoAABB box(OrvoVec3(shape.lo.x, shape.lo.y, shape.lo.z),
                       OrvoVec3(shape.hi.x, shape.hi.y, shape.hi.z));
    const V3 centre{(shape.lo.x + shape.hi.x) / 2, (shape.lo.y + shape.hi.y) / 2,
                    (shape.lo.z + shape.hi.z) / 2};
    const float radius = std::sqrt((shape.hi.x - centre.x) * (shape.hi.x - centre.x) +
                                   (shape.hi.y - centre.y) * (shape.hi.y - centre.y) +
                                   (shape.hi.z - centre.z) * (shape.hi.z - centre.z));
    AddTriangles(*mesh, shape.indices, box, OrvoSphere(OrvoVec3(centre.x, centre.y, centre.z), radius));
    return mesh;
}

// A model of one entity named like the model (an entity "<name>_body" for a figure).
Bytes EntityModel(const std::string& name, const std::string& entity, const Shape& shape) {
    OrvoNode* root = new OrvoNode(OrvoString(name.c_str()));
    OrvoEntity* body = new OrvoEntity(OrvoString(entity.c_str()));
    body->SetMesh(MakeMesh(entity, shape));
    *root << body;
    return WriteModel(root);
}

OrvoMat4 Place(float x, float y, float z, float yawDegrees) {
    const float a = yawDegrees * OrvoMath::PI / 180.0f, c = std::cos(a), s = std::sin(a);
    OrvoMat4 m = mat4_identity;
    m[0] = OrvoVec4(c, 0, -s, 0);
    m[2] = OrvoVec4(s, 0, c, 0);
    m[3] = OrvoVec4(x, y, z, 1);
    return m;
}

// ---- The markers, the previews and the keeper ----

constexpr uint32_t kGold = 0xFFFFC83Cu, kWhite = 0xFFF0F0F0u, kGrey = 0xFF8C8C96u, kDark = 0xFF2A3040u;
constexpr uint32_t kBlue = 0xFF3C78E6u, kRed = 0xFFE63C3Cu, kGreen = 0xFF3CC85Au, kGrass = 0xFF2E8B3Eu;

// Markers: a name and the shape; every shape stands on its origin. The entity takes the
// model's name unless it is given one a clip keys (the star gauge's filling).
struct MarkerModel {
    const char* name;
    std::function<void(Shape&)> build;
    const char* entity = nullptr;
};

// A five-pointed star facing along z, centred on the origin: its points and its middle.
void Star(Shape& s, float radius, float z, uint32_t colour) {
    const float inner = radius * 0.42f;
    std::vector<std::pair<float, float>> middle;
    for (int k = 0; k < 5; ++k) {
        const float tip = OrvoMath::PI * (0.5f + 0.4f * float(k));
        const float left = tip - OrvoMath::PI * 0.2f, right = tip + OrvoMath::PI * 0.2f;
        s.Flat({{radius * std::cos(tip), radius * std::sin(tip)},
                {inner * std::cos(right), inner * std::sin(right)},
                {inner * std::cos(left), inner * std::sin(left)}},
               z, colour);
        middle.push_back({inner * std::cos(right), inner * std::sin(right)});
    }
    s.Flat(middle, z, colour);
}

std::vector<MarkerModel> Markers() {
    auto arrowDown = [](uint32_t colour) {
        return [colour](Shape& s) {
            s.Flat({{-0.06f, 0.5f}, {0.06f, 0.5f}, {0.06f, 0.22f}, {-0.06f, 0.22f}}, 0, colour);
            s.Flat({{-0.18f, 0.22f}, {0.18f, 0.22f}, {0.0f, 0.0f}}, 0, colour);
        };
    };
    auto arrowSide = [](float direction, uint32_t colour) {
        return [direction, colour](Shape& s) {
            s.Flat({{0.0f, 0.2f}, {0.0f, -0.2f}, {-0.3f * direction, 0.0f}}, 0, colour);
        };
    };
    return {
        {"scene_pad", [](Shape& s) { s.Pad(0.45f, 0.05f, 0xFF4A5A78u, kDark); }},
        {"scene_ring", [](Shape& s) { s.Ring(0.5f, 0.62f, 0.07f, kGold); }},
        {"scene_arrow", arrowDown(kGold)},
        {"scene_ready",
         [](Shape& s) {
             s.Flat({{-0.22f, 0.0f}, {0.22f, 0.0f}, {0.22f, 0.14f}, {-0.22f, 0.14f}}, 0, kGreen);
         }},
        {"scene_busy",
         [](Shape& s) {
             s.Flat({{-0.22f, 0.0f}, {0.22f, 0.0f}, {0.22f, 0.14f}, {-0.22f, 0.14f}}, 0, kRed);
         }},
        {"scene_recruit",
         [](Shape& s) {
             s.Flat({{-0.05f, -0.25f}, {0.05f, -0.25f}, {0.05f, 0.25f}, {-0.05f, 0.25f}}, 0, kWhite);
             s.Flat({{-0.25f, -0.05f}, {0.25f, -0.05f}, {0.25f, 0.05f}, {-0.25f, 0.05f}}, 0, kWhite);
         }},
        {"scene_armband",
         [](Shape& s) {
             s.Box({-0.07f, -0.05f, -0.07f}, {0.07f, 0.05f, 0.07f}, kGold);
         }},
        {"scene_empty",
         [](Shape& s) {
             s.Pad(0.45f, 0.05f, kGrey, kDark);
             s.Box({-0.2f, 0.05f, -0.05f}, {0.2f, 1.55f, 0.05f}, 0xFF646E82u);
         }},
        {"scene_select", arrowDown(kGold)},
        {"scene_arrow_l", arrowSide(1.0f, kWhite)},
        {"scene_arrow_r", arrowSide(-1.0f, kWhite)},
        {"scene_arrow_l_on", arrowSide(1.0f, kGold)},
        {"scene_arrow_r_on", arrowSide(-1.0f, kGold)},
        {"scene_arrow_l_gray", arrowSide(1.0f, kGrey)},
        {"scene_arrow_r_gray", arrowSide(-1.0f, kGrey)},
        {"scene_podium",
         [](Shape& s) {
             s.Box({-0.4f, 0.0f, -0.4f}, {0.4f, 0.2f, 0.4f}, kGold);
         }},
        // The star gauge: a dark star, and the gold one the gauge's clip grows inside it from
        // nothing to full as the star points fill the current star.
        {"scene_star_out", [](Shape& s) { Star(s, 0.13f, 0.0f, kDark); }},
        {"scene_star_in", [](Shape& s) { Star(s, 0.1f, 0.0f, kGold); }, kStarFillEntity},
        // Behind the creation area, covering the slots while a character is made.
        {"scene_backdrop",
         [](Shape& s) {
             s.Box({-8.0f, -4.0f, 1.5f}, {8.0f, 6.0f, 1.6f}, 0xFF1E3264u);
         }},
    };
}

// The pitch's preview: three pieces of grass with their lines (left, middle, right) and the
// two goals, each piece on its own origin; the create dialog's whole pitch and its ground.
void Grass(Shape& s, float x0, float x1) {
    s.Box({x0, -0.02f, -0.6f}, {x1, 0.0f, 0.6f}, kGrass);
    s.Box({x0, 0.0f, -0.62f}, {x1, 0.01f, -0.58f}, kWhite);
    s.Box({x0, 0.0f, 0.58f}, {x1, 0.01f, 0.62f}, kWhite);
}
void Goal(Shape& s, float x, uint32_t colour) {
    s.Box({x - 0.02f, 0.0f, -0.2f}, {x + 0.02f, 0.16f, -0.17f}, colour);
    s.Box({x - 0.02f, 0.0f, 0.17f}, {x + 0.02f, 0.16f, 0.2f}, colour);
    s.Box({x - 0.02f, 0.16f, -0.2f}, {x + 0.02f, 0.19f, 0.2f}, colour);
}
std::vector<MarkerModel> PreviewPieces() {
    return {{"land_map_l", [](Shape& s) { Grass(s, -0.4f, 0.4f); }},
            {"land_map_m",
             [](Shape& s) {
                 Grass(s, -0.4f, 0.4f);
                 s.Box({-0.015f, 0.0f, -0.6f}, {0.015f, 0.01f, 0.6f}, kWhite);
                 s.Ring(0.16f, 0.19f, 0.01f, kWhite);
             }},
            {"land_map_r", [](Shape& s) { Grass(s, -0.4f, 0.4f); }},
            {"room_map_l", [](Shape& s) { Goal(s, -0.38f, kBlue); }},
            {"room_map_r", [](Shape& s) { Goal(s, 0.38f, kRed); }},
            {"map",
             [](Shape& s) {
                 Goal(s, -1.18f, kBlue);
                 Goal(s, 1.18f, kRed);
             }},
            {"land_map", [](Shape& s) { Grass(s, -1.2f, 1.2f); }}};
}

// The goalkeeper: a figure of boxes in the keeper's green with gloves.
Shape KeeperFigure() {
    Shape s;
    const uint32_t shirt = 0xFF32B45Au, shorts = 0xFF1E1E28u, skin = 0xFFE0B08Cu;
    s.Box({-0.17f, 0.82f, -0.1f}, {0.17f, 1.02f, 0.1f}, shorts);
    s.Box({-0.2f, 1.02f, -0.11f}, {0.2f, 1.46f, 0.11f}, shirt);
    s.Box({-0.11f, 1.48f, -0.11f}, {0.11f, 1.72f, 0.11f}, skin);
    s.Box({0.21f, 0.9f, -0.05f}, {0.31f, 1.44f, 0.05f}, shirt);
    s.Box({-0.31f, 0.9f, -0.05f}, {-0.21f, 1.44f, 0.05f}, shirt);
    s.Box({0.2f, 0.78f, -0.07f}, {0.32f, 0.9f, 0.07f}, kWhite);
    s.Box({-0.32f, 0.78f, -0.07f}, {-0.2f, 0.9f, 0.07f}, kWhite);
    s.Box({0.03f, 0.0f, -0.06f}, {0.17f, 0.82f, 0.06f}, kWhite);
    s.Box({-0.17f, 0.0f, -0.06f}, {-0.03f, 0.82f, 0.06f}, kWhite);
    return s;
}

// ---- The scenes ----

// A node of a scene's model: its place in its parent and what the document makes of it (a
// marker's model for a GUI character, or a plain placed node).
struct SceneNode {
    std::string name, parent;
    float x, y, z, yaw;
    std::string model;  // a type 2 node: the marker's model
    bool render = true;
    float scale = 1.0f;  // of what stands at the node (a character takes the node's matrix)
};

struct Scene {
    std::string name;      // the model and the scene part
    std::string document;  // the scene document's path in the data pack
    std::string folder;    // where the model lies (in a group the screen loads)
    std::vector<SceneNode> nodes;
    int part = 0;  // the screen's scene part (the camera it hangs under); scenes of one document
                   // are its parts
};

// A seat's row: blue at the left (even seats), red at the right (odd seats), the own ring under
// the feet, the arrow over the head, the name tag above it.
constexpr float kFloor = -2.0f;

void Seat(Scene& scene, int n, float x, float z, bool room) {
    const std::string k = std::to_string(n);
    auto add = [&scene](const std::string& name, float x0, float y0, float z0, float yaw,
                        const std::string& model = "", bool render = true) {
        scene.nodes.push_back({name, "", x0, y0, z0, yaw, "", render});
        if (!model.empty()) scene.nodes.push_back({name + "_mark", name, 0, 0, 0, 0, model, render});
    };
    add("player" + k + "_room_node", x, kFloor, z, 180);
    scene.nodes.push_back({"seat" + k + "_pad", "", x, kFloor - 0.05f, z, 0, "scene_pad"});
    // A tag runs from its badge, just left of the node, to the end of the name: its node stands
    // a little left of the player, so that the tag is centred over him. The rows stand close on
    // the screen: each row's tags stand higher than the row before, above its level emblem.
    add("player" + k + "_name_node", x - 0.3f, kFloor + 1.95f + 0.75f * float(n / 2), z, 0);
    if (!room) return;
    add("player" + k + "_ring_node", x, kFloor, z, 0, "scene_ring");
    add("player" + k + "_arrow_node", x, kFloor + 2.25f, z, 0, "scene_arrow");
    add("player" + k + "_huwan_node", x - 0.26f, kFloor + 1.25f, z - 0.1f, 0, "scene_armband");
    add("ready" + k + "_room_node", x, kFloor + 0.55f, z - 0.35f, 0, "scene_ready");
    add("busy" + k + "_room_node", x, kFloor + 0.55f, z - 0.35f, 0, "scene_busy", false);
    add("recruit" + k + "_room_node", x, kFloor + 0.9f, z, 0, "scene_recruit");
}

// The pitch's preview between the teams, and its goalkeepers beside the goals.
void Preview(Scene& scene, float z, bool keepers) {
    const struct {
        const char* group;
        float x;
        const char* land;
        const char* map;
    } parts[] = {{"l_node", -0.8f, "land_l_node", "map_l_node"},
                 {"m_node", 0.0f, "land_m_node", nullptr},
                 {"r_node", 0.8f, "land_r_node", "map_r_node"}};
    for (const auto& part : parts) {
        scene.nodes.push_back({part.group, "", part.x, kFloor, z, 0, ""});
        scene.nodes.push_back({part.land, part.group, 0, 0, 0, 0, ""});
        if (part.map != nullptr) scene.nodes.push_back({part.map, part.group, 0, 0, 0, 0, ""});
    }
    if (!keepers) return;
    scene.nodes.push_back({"goalkeeper0_node", "", -1.4f, kFloor, z + 0.4f, 180, ""});
    scene.nodes.push_back({"goalkeeper1_node", "", 1.4f, kFloor, z + 0.4f, 180, ""});
}

Scene RoomScene() {
    Scene scene{"scn_room", "Resource/gui/3d/scn_room.xml", "Resource/gui/3d/", {}};
    const float xs[3] = {2.3f, 3.2f, 4.1f}, zs[3] = {8.0f, 9.0f, 10.0f};
    for (int n = 0; n < 6; ++n) Seat(scene, n, (n % 2 == 0 ? -1.0f : 1.0f) * xs[n / 2], zs[n / 2], true);
    Preview(scene, 10.0f, true);
    return scene;
}

// The result: the pages slide in over the middle and the boards stand at the left, so the
// players stand in a row along the bottom, the blue team at the left and the red at the right,
// far enough apart that their name tags keep clear of each other, the podium of an award's
// winner between the teams, and the pitch's preview in the band above the pages.
Scene ResultScene() {
    Scene scene{"scn_result",
                std::string(kLanguageFolder) + "/loading/Result/scn_result.xml",
                std::string(kLanguageFolder) + "/loading/Result/",
                {}};
    const float floor = -3.6f, depth = 11.0f;
    const float xs[3] = {1.74f, 3.07f, 4.41f};
    for (int n = 0; n < 6; ++n) {
        const std::string k = std::to_string(n);
        const float x = (n % 2 == 0 ? -1.0f : 1.0f) * xs[n / 2];
        scene.nodes.push_back({"player" + k + "_room_node", "", x, floor, depth, 180, ""});
        scene.nodes.push_back({"seat" + k + "_pad", "", x, floor - 0.05f, depth, 0, "scene_pad"});
        scene.nodes.push_back({"player" + k + "_name_node", "", x, floor + 1.95f, depth, 0, ""});
    }
    scene.nodes.push_back({"podium", "", 0.0f, floor, depth, 0, "scene_podium"});
    scene.nodes.push_back({"player_result_node", "", 0.0f, floor + 0.2f, depth, 180, ""});
    scene.nodes.push_back({"name_result_node", "", 0.0f, floor + 2.15f, depth, 0, ""});
    scene.nodes.push_back({"player_result_effect_node", "", 0.0f, floor + 0.2f, depth, 0, ""});
    const size_t first = scene.nodes.size();
    Preview(scene, 12.0f, false);
    for (size_t i = first; i < scene.nodes.size(); ++i)
        if (scene.nodes[i].parent.empty()) {
            scene.nodes[i].x += 1.3f;
            scene.nodes[i].y = 3.9f;
        }
    return scene;
}

// The star gauge seen through the screens' second camera: the main menu's in the top bar, where
// its display's place is left open ("gui_menu_empty_bigstar"), and the result's at the top of
// the band left of its pages, over the boards. The filling stands a little in front of the dark star.
void StarGauge(Scene& scene, float x, float y, float z, float scale) {
    SceneNode out{"star_out_node", "", x, y, z, 0, ""};
    SceneNode in{"star_in_node", "", x, y, z - 0.01f, 0, ""};
    SceneNode outMark{"star_out_mark", "star_out_node", 0, 0, 0, 0, "scene_star_out"};
    SceneNode inMark{"star_in_mark", "star_in_node", 0, 0, 0, 0, "scene_star_in"};
    for (SceneNode* node : {&out, &in}) node->scale = scale;
    for (const SceneNode& node : {out, outMark, in, inMark}) scene.nodes.push_back(node);
}

Scene MenuStarScene() {
    Scene scene{"scn_star", "Resource/gui/3d/scn_star.xml", "Resource/gui/3d/", {}};
    scene.part = 1;
    StarGauge(scene, -0.8f, 2.71f, 8.0f, 0.95f);
    return scene;
}

Scene ResultStarScene() {
    Scene scene{"scn_result_star",
                std::string(kLanguageFolder) + "/loading/Result/scn_result.xml",
                std::string(kLanguageFolder) + "/loading/Result/",
                {}};
    scene.part = 1;
    StarGauge(scene, -3.45f, 2.6f, 8.0f, 1.7f);
    return scene;
}

// The character screen's slots stand left of the screen's information panel, the first at the
// right: the left arrow and the Left key move on to the next slot, which stands to the left.
constexpr float kSlotX[3] = {-0.15f, -1.45f, -2.75f};
// The creation chooser's twelve default characters stand in two rows of six; its arrows stand at
// the ends of the row of the chosen one.
constexpr int kDefaultCharacters = 12, kChooserColumns = 6;
void ChooserArrowPlace(int chosen, bool right, float place[3]) {
    const int row = chosen / kChooserColumns;
    place[0] = right ? 2.55f : -0.55f;
    place[1] = 1.9f + 1.2f * float(row);
    place[2] = -0.2f + 0.6f * float(row);
}

Scene CharacterScene() {
    Scene scene{
        "scn_character", std::string(kLanguageFolder) + "/gui/3d/scn_character.xml", "Resource/gui/3d/", {}};
    for (int n = 0; n < 3; ++n) {
        const std::string k = std::to_string(n);
        const float x = kSlotX[n], z = 8.0f;
        scene.nodes.push_back({"player" + k + "_select_node", "", x, kFloor, z, 180, ""});
        scene.nodes.push_back({"slot" + k + "_pad", "", x, kFloor - 0.05f, z, 0, "scene_pad"});
        scene.nodes.push_back({"empty" + k + "_select_node", "", x, kFloor, z, 0, ""});
        scene.nodes.push_back({"empty", "empty" + k + "_select_node", 0, 0, 0, 0, "scene_empty"});
        scene.nodes.push_back({"arrow" + k + "_select_node", "", x, kFloor + 2.0f, z, 0, ""});
        scene.nodes.push_back({"arrow_select", "arrow" + k + "_select_node", 0, 0, 0, 0, "scene_select"});
        // The arrows beside a slot hang under its selection arrow: only the selected slot's show.
        for (const char* side : {"l", "r"}) {
            const std::string node = "arrow" + k + "_select_" + side + "_node";
            scene.nodes.push_back(
                {node, "arrow" + k + "_select_node", side[0] == 'l' ? -0.5f : 0.5f, -1.0f, -0.3f, 0, ""});
            scene.nodes.push_back(
                {std::string("arrow_select_") + side, node, 0, 0, 0, 0, std::string("scene_arrow_") + side});
            scene.nodes.push_back({std::string("arrow_select_") + side + "_on", node, 0, 0, 0, 0,
                                   std::string("scene_arrow_") + side + "_on", false});
        }
    }
    // The creation area in front of the slots (a GUI character of its backdrop, which hides the
    // slots behind it); shown while a character is made. The twelve defaults stand small on two
    // steps, right of the chosen one's profile, each where a click reaches it; the arrows at the
    // ends of the front row.
    scene.nodes.push_back({"make_character_node", "", 0.0f, kFloor, 6.0f, 0, "scene_backdrop", false});
    for (int k = 0; k < kDefaultCharacters; ++k) {
        const int column = k % kChooserColumns, row = k / kChooserColumns;
        SceneNode place{"default_player" + std::to_string(k) + "_node",
                        "make_character_node",
                        -0.25f + 0.5f * float(column),
                        1.0f + 1.2f * float(row),
                        0.6f * float(row),
                        180,
                        ""};
        place.scale = 0.55f;
        scene.nodes.push_back(place);
    }
    for (const char* side : {"l", "r"}) {
        const std::string node = std::string("arrow_make_") + side + "_node";
        float at[3];
        ChooserArrowPlace(0, side[0] == 'r', at);
        scene.nodes.push_back({node, "make_character_node", at[0], at[1], at[2], 0, ""});
        for (const char* look : {"", "_gray", "_on"})
            scene.nodes.push_back({std::string("arrow_make_") + side + look, node, 0, 0, 0, 0,
                                   std::string("scene_arrow_") + side + look, look[0] == '\0'});
    }
    return scene;
}

Scene RoomlistScene() {
    Scene scene{"scn_roomlist", "Resource/gui/3d/scn_roomlist.xml", "Resource/gui/3d/", {}};
    scene.nodes.push_back({"roomlist_list_node", "", 0.0f, 0.0f, 0.0f, 0, ""});
    scene.nodes.push_back({"player_roomlist_node", "roomlist_list_node", -2.6f, kFloor, 7.5f, 150, ""});
    scene.nodes.push_back(
        {"roomlist_pad", "roomlist_list_node", -2.6f, kFloor - 0.05f, 7.5f, 0, "scene_pad"});
    scene.nodes.push_back({"roomlist_create_node", "", 0.0f, kFloor, 8.0f, 0, ""});
    scene.nodes.push_back({"map_create_node", "roomlist_create_node", 2.2f, 0.0f, 0.0f, 0, ""});
    scene.nodes.push_back({"land_create_node", "roomlist_create_node", 2.2f, 0.0f, 0.0f, 0, ""});
    return scene;
}

// The item screens' scene (the wardrobe, the shops, the prize draw, the backpack, the coach and
// the emblems): the own character at the right of the screen, beside the screens' panels, where
// its clothes can be seen; in the third part, the places of the item preview and the prize ball.
Scene ShopScene() {
    Scene scene{"scn_shop", "Resource/gui/3d/scn_shop.xml", "Resource/gui/3d/", {}};
    scene.nodes.push_back({"player_shop_node", "", 2.1f, 0.05f, 7.0f, 180, ""});
    scene.nodes.push_back({"show_node", "", -2.1f, -1.6f, 7.0f, 0, ""});
    return scene;
}

Scene ShopShowScene() {
    Scene scene{"scn_shop_show", "Resource/gui/3d/scn_shop.xml", "Resource/gui/3d/", {}};
    scene.part = 2;
    scene.nodes.push_back({"show_node", "", -2.1f, -1.6f, 7.0f, 0, ""});
    scene.nodes.push_back({"show_shop_node", "", -2.1f, -1.6f, 7.0f, 0, ""});
    scene.nodes.push_back({"lottery_node", "", -1.2f, -0.4f, 7.0f, 0, ""});
    return scene;
}

// The friend list's and the player list's scenes: the card's player at the left of the card
// (the card's fields lie at its right).
Scene CardScene(const char* name, const char* node) {
    Scene scene{name, std::string("Resource/gui/3d/") + name + ".xml", "Resource/gui/3d/", {}};
    scene.nodes.push_back({node, "", 1.3f, -0.65f, 8.7f, 180, ""});
    return scene;
}

std::vector<Scene> Scenes() {
    return {CharacterScene(),
            RoomlistScene(),
            RoomScene(),
            ResultScene(),
            ResultStarScene(),
            MenuStarScene(),
            ShopScene(),
            ShopShowScene(),
            CardScene("scn_friendlist", "friendlist_player_node"),
            CardScene("scn_userlist", "uerlist_player_node")};
}

// One scene part of a document: its camera element and nodes.
std::string ScenePart(const Scene& scene) {
    std::string xml = "  <Camera type=\"" + std::to_string(scene.part) + "\" name=\"" + scene.name + "\">\n";
    for (const SceneNode& node : scene.nodes) {
        const char* render = node.render ? "true" : "false";
        if (node.model.empty())
            xml += "    <Node type=\"1\" name=\"" + node.name + "\" render=\"" + render +
                   "\" update=\"true\"/>\n";
        else
            xml += "    <Node type=\"2\" name=\"" + node.name + "\" model=\"" + node.model + "\" render=\"" +
                   render + "\" update=\"true\"/>\n";
    }
    return xml + "  </Camera>\n";
}

// The scene's node tree: the root named like the scene, each node under its parent.
Bytes SceneModel(const Scene& scene) {
    EngineScope engine;
    OrvoNode* root = new OrvoNode(OrvoString(scene.name.c_str()));
    std::map<std::string, OrvoNode*> made;
    for (const SceneNode& node : scene.nodes) {
        OrvoNode* made_node = new OrvoNode(OrvoString(node.name.c_str()));
        OrvoMat4 place = Place(node.x, node.y, node.z, node.yaw);
        for (int row = 0; row < 3; ++row)
            place[row] = OrvoVec4(place[row].x * node.scale, place[row].y * node.scale,
                                  place[row].z * node.scale, place[row].w);
        made_node->SetMatrix(place);
        const auto parent = made.find(node.parent);
        *(parent != made.end() ? parent->second : root) << made_node;
        made[node.name] = made_node;
    }
    return WriteModel(root);
}

// ---- The camera flights ----

// Where a camera stands, relative to where the screens' scenes are seen from (the origin,
// looking along +z, +x on the right of the picture): its place and its turns, down (about x)
// and to the right (about y), in degrees.
struct CameraPose {
    float x, y, z, down, right;
};
constexpr CameraPose kRest = {0, 0, 0, 0, 0};
// The middle of a move between two character slots: a step back and up, from where all three
// are seen; a move's first leg ends there and its second starts there.
constexpr CameraPose kBetweenSlots = {-1.3f, 0.45f, -1.6f, 3, 0};

// How a flight goes: into the rest from a pose of its own (a flight only ever played forward),
// out to its pose and back (one played either way, so that it ends at rest both ways), or one
// leg of a move between slots (to the middle or from it).
enum FlightKind { FLY_IN, OUT_AND_BACK, TO_MIDDLE, FROM_MIDDLE };
struct CameraFlight {
    std::string name;
    int camera;
    FlightKind kind;
    CameraPose pose;
};
constexpr float kFlightFrames = 16, kLegFrames = 10;  // at the half speed the screens play them

std::vector<CameraFlight> CameraFlights() {
    std::vector<CameraFlight> flights = {
        // The log-on's entrance, from high above and behind.
        {"camera_login", 0, FLY_IN, {0, 1.6f, -5.0f, 8, 0}},
        // The room list's shop, create dialog and rooms, and the result's and the menu's entry.
        {"camera_list_shop", 0, OUT_AND_BACK, {1.0f, 0.4f, -1.5f, 3, -6}},
        {"camera_list_create", 0, OUT_AND_BACK, {-0.8f, 0.3f, -1.2f, 2, 5}},
        {"camera_create_room", 0, FLY_IN, {-0.8f, 0.3f, -1.2f, 2, 5}},
        {"camera_room", 0, FLY_IN, {0, 1.0f, -2.5f, 6, 0}},
        {"camera_list_room", 0, OUT_AND_BACK, {0, 0.6f, -1.8f, 4, 0}},
        // The star gauge (camera 1), the player cards and the item screens' preview (camera 2).
        {"camera_star", 1, FLY_IN, {0, 0.25f, -0.8f, 0, 0}},
        {"camera_userlist", 2, FLY_IN, {0.4f, 0, -1.0f, 0, -4}},
        {"camera_friendlist", 2, FLY_IN, {-0.4f, 0, -1.0f, 0, 4}},
        {"camera_show", 2, FLY_IN, {0, 0.3f, -1.0f, 2, 0}},
    };
    auto named = [](const char* format, int a, int b = 0) {
        char name[64];
        std::snprintf(name, sizeof name, format, a, b);
        return std::string(name);
    };
    // The character screen's slots: each flight leans towards its slot.
    for (int s = 0; s < 3; ++s) {
        const float toward = kSlotX[s] * 0.3f;
        flights.push_back({named("camera_login_player%d", s), 0, FLY_IN, {toward, 0.9f, -2.5f, 5, 0}});
        flights.push_back({named("camera_select_mid_player%d", s), 0, FLY_IN, {toward, 0.3f, -1.0f, 2, 0}});
        flights.push_back({named("camera_player%d_mid", s), 0, TO_MIDDLE, kBetweenSlots});
        flights.push_back({named("camera_mid_player%d", s), 0, FROM_MIDDLE, kBetweenSlots});
        flights.push_back({named("camera_player%d_list", s), 0, OUT_AND_BACK, {toward, 0.8f, -2.0f, 5, 0}});
        flights.push_back({named("camera_character_%02d", s), 0, OUT_AND_BACK, {toward, 0.6f, -1.5f, 3, 0}});
    }
    // The creation chooser: into it and back, along its row, to the name entry and from there.
    for (int i = 0; i < kDefaultCharacters; ++i) {
        const float along = 0.08f * float(i % kChooserColumns) - 0.2f;
        for (int s = 0; s < 3; ++s) {
            flights.push_back(
                {named("camera_default%d_player%d", i, s), 0, OUT_AND_BACK, {along, 0.4f, -1.2f, 3, 0}});
            flights.push_back({named("camera_name%d_player%d", i, s), 0, FLY_IN, {along, 0.5f, -1.2f, 3, 0}});
        }
        flights.push_back(
            {named("camera_default%d_name%d", i, i), 0, OUT_AND_BACK, {along, -0.2f, -0.6f, -1, 0}});
        if (i + 1 < kDefaultCharacters)
            flights.push_back(
                {named("camera_default%d_default%d", i, i + 1), 0, OUT_AND_BACK, {along, 0.1f, -0.4f, 0, 2}});
    }
    return flights;
}

// The keys of a pose: its place and its turn (down first, then to the right).
std::vector<float> PlaceKey(float time, const CameraPose& p) {
    return {time, p.x, p.y, p.z};
}
std::vector<float> TurnKey(float time, const CameraPose& p) {
    const float d = p.down * OrvoMath::PI / 360.0f, l = p.right * OrvoMath::PI / 360.0f;
    const float cx = std::cos(d), sx = std::sin(d), cy = std::cos(l), sy = std::sin(l);
    return {time, sx * cy, cx * sy, -sx * sy, cx * cy};
}
CameraPose Between(const CameraPose& a, const CameraPose& b, float t) {
    const float e = t * t * (3 - 2 * t);  // eased at both ends
    return {a.x + (b.x - a.x) * e, a.y + (b.y - a.y) * e, a.z + (b.z - a.z) * e,
            a.down + (b.down - a.down) * e, a.right + (b.right - a.right) * e};
}

NodeClip FlightClip(const CameraFlight& flight) {
    CameraPose from = flight.pose, to = kRest;
    float frames = kFlightFrames;
    if (flight.kind == TO_MIDDLE) std::swap(from, to);
    if (flight.kind == TO_MIDDLE || flight.kind == FROM_MIDDLE) frames = kLegFrames;
    NodeClipTrack track{"camera" + std::to_string(flight.camera) + "_node", {}, {}};
    const int steps = 8;
    for (int k = 0; k <= steps; ++k) {
        const float u = float(k) / float(steps), time = frames * u;
        const CameraPose pose = flight.kind == OUT_AND_BACK
                                    ? Between(kRest, flight.pose, u <= 0.5f ? 2 * u : 2 - 2 * u)
                                    : Between(from, to, u);
        track.translate.push_back(PlaceKey(time, pose));
        track.rotate.push_back(TurnKey(time, pose));
    }
    return {flight.name, {track}};
}

// The chooser's arrows: shown beside the row of a default character, and moved from one's row to
// the next one's.
std::vector<NodeClip> ChooserArrowClips() {
    std::vector<NodeClip> clips;
    auto track = [](const char* node, int from, int to, bool right) {
        float a[3], b[3];
        ChooserArrowPlace(from, right, a);
        ChooserArrowPlace(to, right, b);
        return NodeClipTrack{node, {{0, a[0], a[1], a[2]}, {kLegFrames, b[0], b[1], b[2]}}, {}};
    };
    for (int i = 0; i < kDefaultCharacters; ++i) {
        clips.push_back({"arrow" + std::to_string(i) + "_make",
                         {track("arrow_make_l_node", i, i, false), track("arrow_make_r_node", i, i, true)}});
        if (i + 1 < kDefaultCharacters)
            clips.push_back(
                {"arrow" + std::to_string(i) + "_arrow" + std::to_string(i + 1) + "_make",
                 {track("arrow_make_l_node", i, i + 1, false), track("arrow_make_r_node", i, i + 1, true)}});
    }
    return clips;
}

// The model the GUI cameras follow: their three nodes, at rest where the scenes are seen from.
Bytes CameraSceneModel() {
    EngineScope engine;
    OrvoNode* root = new OrvoNode(OrvoString("scene"));
    for (int k = 0; k < 3; ++k)
        *root << new OrvoNode(OrvoString(("camera" + std::to_string(k) + "_node").c_str()));
    return WriteModel(root);
}

bool Put(FileSet& files, const std::string& path, Bytes bytes, std::string& error) {
    if (bytes.empty()) {
        error = path + ": the model writer refused it";
        return false;
    }
    files[path] = std::move(bytes);
    return true;
}

}  // namespace

void AddScreenSceneDocuments(std::map<std::string, std::string>& docs) {
    std::map<std::string, std::string> parts;
    for (const Scene& scene : Scenes()) parts[scene.document] += ScenePart(scene);
    for (const auto& [document, xml] : parts)
        docs[document] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Scene>\n" + xml + "</Scene>\n";
}

bool AddScreenSceneFiles(FileSet& files, std::string& error) {
    for (const Scene& scene : Scenes()) {
        if (!Put(files, scene.folder + scene.name + ".ovm", SceneModel(scene), error)) return false;
        // The markers beside each scene's model, in a folder its screen loads.
        for (const MarkerModel& marker : Markers()) {
            EngineScope engine;
            Shape shape;
            marker.build(shape);
            const char* entity = marker.entity != nullptr ? marker.entity : marker.name;
            if (!Put(files, scene.folder + marker.name + ".ovm", EntityModel(marker.name, entity, shape),
                     error))
                return false;
        }
    }
    for (const MarkerModel& piece : PreviewPieces()) {
        EngineScope engine;
        Shape shape;
        piece.build(shape);
        const std::string path = std::string(kPitchPreviewFolder) + piece.name + ".ovm";
        if (!Put(files, path, EntityModel(piece.name, piece.name, shape), error)) return false;
    }
    // The cameras' model, for the GUI's screens and for the result's (the loading state's own
    // folder), and the flights with the chooser's arrows in the clip group.
    for (const std::string& folder :
         {std::string("Resource/gui/3d/"), std::string(kLanguageFolder) + "/loading/Result/"})
        if (!Put(files, folder + kCameraSceneModel, CameraSceneModel(), error)) return false;
    std::vector<NodeClip> clips = ChooserArrowClips();
    for (const CameraFlight& flight : CameraFlights()) clips.push_back(FlightClip(flight));
    files[kSceneClips] = NodeClipFile(clips);
    EngineScope engine;
    const std::string keeper = kPitchKeeperModel;
    return Put(files, std::string(kPitchKeeperFolder) + keeper + ".ovm",
               EntityModel(keeper, keeper + "_body", KeeperFigure()), error);
}

}  // namespace demo
