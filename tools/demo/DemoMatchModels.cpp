// The match's small models (DemoMatchModels.h): node trees of boxes and triangles written by the
// model plug-in's writer, the arrows' clip in the animation format.

#include "demo/DemoMatchModels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Math/OrvoMath.h"
#include "Object/OrvoEntity.h"
#include "Object/OrvoNode.h"
#include "demo/DemoEngine.h"
#include "demo/DemoModelFile.h"
#include "demo/DemoScreenClips.h"

namespace demo {

namespace {

const uint32_t kWhite = 0xFFF4F4F4u, kDark = 0xFF202024u;

// A model whose root is named after it, with the node "Origin" holding the entity of the mesh.
Bytes ActorModel(const char* name, const MeshData& mesh) {
    OrvoNode* root = new OrvoNode(OrvoString(name));
    OrvoNode* origin = new OrvoNode(OrvoString(kOriginNode));
    OrvoEntity* body = new OrvoEntity(OrvoString((std::string(name) + "_body").c_str()));
    body->SetMesh(MakeMesh(name, mesh, false));
    *origin << body;
    *root << origin;
    return WriteModel(root);
}

// A room arrow: a flat arrow pointing down, its two faces in the team's colour round a white
// middle, so that it reads as an arrow from any side while its clip turns it; the node
// kArrowNode holds it, so that the clip can bob and turn it where the game hangs the model.
Bytes RoomArrow(const char* name, uint32_t colour) {
    MeshData arrow;
    const float tip = -kArrowTipBelow, head = tip + kArrowLength * 0.5f, top = tip + kArrowLength;
    const float w = 0.24f, shaft = 0.09f, d = 0.03f;
    for (const float face : {d, -d}) {
        const Vec out{0, 0, face};
        arrow.Triangle({-w, head, face}, {w, head, face}, {0, tip, face}, out, colour);
        arrow.Quad({-shaft, head, face}, {shaft, head, face}, {shaft, top, face}, {-shaft, top, face}, out,
                   colour, 0);
        const float f = face * 1.3f, i = 0.08f;
        arrow.Triangle({-w + i * 1.6f, head - i * 0.5f, f}, {w - i * 1.6f, head - i * 0.5f, f},
                       {0, tip + i * 1.4f, f}, out, kWhite);
    }
    arrow.Quad({-w, head, -d}, {w, head, -d}, {w, head, d}, {-w, head, d}, {0, 1, 0}, colour, 0);
    arrow.Box({-shaft, top - 0.01f, -d}, {shaft, top, d}, colour, 0);
    OrvoNode* root = new OrvoNode(OrvoString(name));
    OrvoNode* node = new OrvoNode(OrvoString(kArrowNode));
    OrvoEntity* body = new OrvoEntity(OrvoString((std::string(name) + "_body").c_str()));
    body->SetMesh(MakeMesh(name, arrow, false));
    *node << body;
    *root << node;
    return WriteModel(root);
}

NodeClip ShoutClip();

// The arrows' clip (and the roar's word's): a bob of 0.15 up and down while
// the arrow turns once about its upright, over kArrowClipFrames; the turn's keys every five
// frames.
Bytes ArrowClips() {
    NodeClipTrack track{kArrowNode, {}, {}};
    for (float t = 0; t <= kArrowClipFrames; t += 5) {
        const float phase = t / kArrowClipFrames;
        track.translate.push_back({t, 0.0f, 0.075f - 0.075f * std::cos(2 * OrvoMath::PI * phase), 0.0f});
        const float half = OrvoMath::PI * phase;
        track.rotate.push_back({t, 0.0f, std::sin(half), 0.0f, std::cos(half)});
    }
    std::vector<NodeClip> clips;
    for (const char* name : kRoomArrows) clips.push_back({name, {track}});
    clips.push_back(ShoutClip());
    return NodeClipFile(clips);
}

// The item box's stand (the game does not draw it): a low grey plate.
MeshData ItemBoxStand() {
    MeshData stand;
    stand.Box({-0.35f, 0.0f, -0.35f}, {0.35f, 0.04f, 0.35f}, 0xFF707078u, 0);
    return stand;
}

// The banana trap: a peel lying open on the grass, four yellow flaps round a brown-tipped middle,
// half a metre across so that it is seen from the side camera.
MeshData BananaPeel() {
    MeshData peel;
    const uint32_t yellow = 0xFFFFE040u, ripe = 0xFFF0C828u;
    for (int flap = 0; flap < 4; ++flap) {
        const float a = OrvoMath::PI / 2 * float(flap) + 0.3f;
        const float side = 0.5f;
        const Vec out{0.36f * std::cos(a), 0.01f, 0.36f * std::sin(a)};
        const Vec left{0.09f * std::cos(a + side), 0.07f, 0.09f * std::sin(a + side)};
        const Vec right{0.09f * std::cos(a - side), 0.07f, 0.09f * std::sin(a - side)};
        peel.Triangle(left, right, out, {0, 1, 0}, flap % 2 ? yellow : ripe);
    }
    peel.Box({-0.07f, 0.0f, -0.07f}, {0.07f, 0.12f, 0.07f}, yellow, 0);
    peel.Box({-0.03f, 0.12f, -0.03f}, {0.03f, 0.17f, 0.03f}, 0xFF5A3A1Au, 0);
    return peel;
}

// The ice a frozen player stands in: a ring of ice blocks as wide as the block his ball test
// uses, pale blue and paler, from the grass up to his chest, so that he is seen in it.
MeshData IceBlock() {
    MeshData ice;
    const float h = kIceSize / 2;
    const uint32_t blue = 0xFFA8DCF8u, light = 0xFFE0F4FFu;
    // Each block: a tenth of a turn round the player from the last, reaching in from the ring's
    // edge by turns more and less, its height.
    const float heights[10] = {1.1f, 0.8f, 1.25f, 0.9f, 1.2f, 0.75f, 1.15f, 0.95f, 1.3f, 0.85f};
    for (int b = 0; b < 10; ++b) {
        const float a = 2 * OrvoMath::PI * float(b) / 10.0f;
        const float r = h * (b % 2 ? 0.7f : 0.6f), s = 0.3f;
        const float x = r * std::sin(a), z = r * std::cos(a);
        ice.Box({x - s, kIceBottom, z - s}, {x + s, kIceBottom + heights[b], z + s}, b % 3 ? blue : light, 0);
    }
    return ice;
}

// The gas cloud's sign: a yellow warning triangle with a black rim, standing on the grass.
MeshData GasSign() {
    MeshData sign;
    const float w = 0.22f, h = 0.38f;
    sign.Triangle({-w, 0.02f, 0}, {w, 0.02f, 0}, {0, h, 0}, {0, 0, 1}, kDark);
    sign.Triangle({-w, 0.02f, 0}, {w, 0.02f, 0}, {0, h, 0}, {0, 0, -1}, kDark);
    const float i = 0.05f;
    sign.Triangle({-w + i * 1.7f, 0.02f + i, 0.01f}, {w - i * 1.7f, 0.02f + i, 0.01f}, {0, h - i * 2, 0.01f},
                  {0, 0, 1}, 0xFFF0C020u);
    sign.Triangle({-w + i * 1.7f, 0.02f + i, -0.01f}, {w - i * 1.7f, 0.02f + i, -0.01f},
                  {0, h - i * 2, -0.01f}, {0, 0, -1}, 0xFFF0C020u);
    sign.Box({-0.015f, 0.0f, -0.015f}, {0.015f, 0.04f, 0.015f}, kDark, 0);
    return sign;
}

// The fake item box: the item boxes' golden crate, its band purple instead of red.
MeshData FakeItemBox() {
    MeshData crate;
    crate.Box({-0.2f, 0.0f, -0.2f}, {0.2f, 0.4f, 0.2f}, 0xFFE8B830u, 0);
    crate.Box({-0.21f, 0.17f, -0.21f}, {0.21f, 0.23f, 0.21f}, 0xFF7A2CA0u, 0);
    return crate;
}

// The skateboard: a deck along +z on two dark axles with their wheels.
MeshData SkateBoard() {
    MeshData board;
    board.Box({-0.11f, 0.07f, -0.4f}, {0.11f, 0.1f, 0.4f}, 0xFF2C7AD0u, 0);
    for (const float z : {-0.25f, 0.25f})
        board.Box({-0.12f, 0.0f, z - 0.035f}, {0.12f, 0.07f, z + 0.035f}, kDark, 0);
    return board;
}

// The sand pile the sand man lies in: steps of sand, lower and wider toward the ground, long
// along his body (+z) and heaped over his middle.
MeshData SandPile() {
    MeshData pile;
    const uint32_t sand[3] = {0xFFD8BC84u, 0xFFE4C990u, 0xFFEED7A2u};
    const float steps[3][3] = {{0.75f, 1.1f, 0.12f}, {0.55f, 0.85f, 0.24f}, {0.3f, 0.5f, 0.34f}};
    for (int s = 0; s < 3; ++s)
        pile.Box({-steps[s][0], 0.0f, -steps[s][1]}, {steps[s][0], steps[s][2], steps[s][1]}, sand[s], 0);
    return pile;
}

// The wall defence's wall: stone blocks in staggered courses, as wide and high as the box that
// stops the ball and the players (6.5 by 3.9), standing across the front of that box, before the
// player who raised it (the box reaches 1.3 to either side of him, front and back).
MeshData StoneWall() {
    MeshData wall;
    const uint32_t stones[2] = {0xFFB8B0A0u, 0xFF9C9484u};
    const float half = 3.25f, height = 3.9f, front = 1.3f, back = 0.8f, course = height / 6, block = 1.3f;
    // The mortar: the wall's body, dark; the stones: faces on both its sides.
    wall.Box({-half, 0.0f, back}, {half, height, front}, 0xFF585048u, 0);
    for (int row = 0; row < 6; ++row) {
        const float y0 = course * float(row) + 0.03f, y1 = course * float(row + 1) - 0.03f;
        const float shift = row % 2 ? block / 2 : 0.0f;
        for (float x = -half - shift; x < half; x += block) {
            const float from = std::max(x, -half) + 0.03f, to = std::min(x + block, half) - 0.03f;
            if (to - from < 0.1f) continue;
            const uint32_t stone = stones[(int(std::lround((x + half) / block)) + row) % 2];
            for (const float z : {back - 0.01f, front + 0.01f})
                wall.Quad({from, y0, z}, {to, y0, z}, {to, y1, z}, {from, y1, z},
                          {0, 0, z < back ? -1.0f : 1.0f}, stone, 0);
        }
    }
    return wall;
}

// The lion's roar's word, "AHHH" in orange blocks across its flight (its letters face along z):
// the node "ahhh" flies (the clip moves it), "a" is the word's middle, where the game tests whom
// the word knocks down.
void AddLetter(MeshData& word, char letter, float left) {
    const float w = 0.5f, h = 0.7f, t = 0.12f, d = 0.04f, bottom = -h / 2;
    const uint32_t orange = 0xFFF07818u;
    auto bar = [&](float x0, float y0, float x1, float y1) {
        for (const float z : {-d, d})
            word.Quad({left + x0, bottom + y0, z}, {left + x1, bottom + y0, z}, {left + x1, bottom + y1, z},
                      {left + x0, bottom + y1, z}, {0, 0, z < 0 ? -1.0f : 1.0f}, orange, 0);
    };
    bar(0, 0, t, h);
    bar(w - t, 0, w, h);
    bar(t, h / 2 - t / 2, w - t, h / 2 + t / 2);
    if (letter == 'A') bar(t, h - t, w - t, h);
}
Bytes ShoutWord() {
    MeshData word;
    const char* text = "AHHH";
    const float pitch = 0.62f, left = -(pitch * 4 - 0.12f) / 2;
    for (int i = 0; i < 4; ++i) AddLetter(word, text[i], left + pitch * float(i));
    OrvoNode* root = new OrvoNode(OrvoString("lionroaring"));
    OrvoNode* origin = new OrvoNode(OrvoString(kOriginNode));
    OrvoNode* flying = new OrvoNode(OrvoString(kShoutWordNode));
    flying->SetMatrix(Translation({kShoutFrom[0], kShoutFrom[1], kShoutFrom[2]}));
    OrvoNode* middle = new OrvoNode(OrvoString("a"));
    OrvoEntity* letters = new OrvoEntity(OrvoString("ahhh_letters"));
    letters->SetMesh(MakeMesh("ahhh", word, false));
    *middle << letters;
    *flying << middle;
    *origin << flying;
    *root << origin;
    return WriteModel(root);
}

// The word's flight: straight out before the roaring player, at his knees, over
// kShoutFrames, after which the word is gone.
NodeClip ShoutClip() {
    NodeClipTrack track{kShoutWordNode, {}, {}};
    for (float t = 0; t <= kShoutFrames; t += 10) {
        const float share = t / kShoutFrames;
        track.translate.push_back(
            {t, kShoutFrom[0], kShoutFrom[1], kShoutFrom[2] + (kShoutTo - kShoutFrom[2]) * share});
    }
    return {kShoutClip, {track}};
}

// The prize draw's ball: a capsule round its origin, red above and white below, a gold band round its middle.
MeshData LotteryBall() {
    const int bands = 5, segments = 8;
    const float radius = 0.5f;
    MeshData ball;
    auto point = [&](int band, int segment) {
        const float theta = OrvoMath::PI * float(band) / bands,
                    phi = 2 * OrvoMath::PI * float(segment) / segments;
        return Vec{radius * std::sin(theta) * std::cos(phi), radius * std::cos(theta),
                   radius * std::sin(theta) * std::sin(phi)};
    };
    for (int band = 0; band < bands; ++band)
        for (int segment = 0; segment < segments; ++segment) {
            const float theta = OrvoMath::PI * (float(band) + 0.5f) / bands,
                        phi = 2 * OrvoMath::PI * (float(segment) + 0.5f) / segments;
            const Vec n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            const uint32_t colour = band == bands / 2 ? 0xFFE8C030u : band < bands / 2 ? 0xFFD02828u : kWhite;
            ball.Quad(point(band, segment), point(band, segment + 1), point(band + 1, segment + 1),
                      point(band + 1, segment), n, colour, 0);
        }
    return ball;
}

}  // namespace

bool AddMatchModelFiles(FileSet& files, std::string& error) {
    EngineScope engine;
    const uint32_t colours[2] = {0xFF2E6BE6u, 0xFFE03030u};
    for (int side = 0; side < 2; ++side)
        files[MatchModelPath(kRoomArrows[side])] = RoomArrow(kRoomArrows[side], colours[side]);
    files[kMarkerClips] = ArrowClips();
    files[MatchModelPath("Transport")] = ActorModel("Transport", ItemBoxStand());
    files[MatchModelPath("eff_banana")] = ActorModel("eff_banana", BananaPeel());
    files[MatchModelPath(kIceModelName)] = ActorModel(kIceModelName, IceBlock());
    files[MatchModelPath("sanjiao_O")] = ActorModel("sanjiao_O", GasSign());
    files[MatchModelPath("06015")] = ActorModel("06015", FakeItemBox());
    files[MatchModelPath("Nhj06_slipboard")] = ActorModel("Nhj06_slipboard", SkateBoard());
    files[MatchModelPath("bg02_moxige_shadui")] = ActorModel("bg02_moxige_shadui", SandPile());
    files[MatchModelPath("wall")] = ActorModel("wall", StoneWall());
    files[MatchModelPath("ahhh")] = ShoutWord();
    files[MatchModelPath(kLotteryBall)] = ActorModel(kLotteryBall, LotteryBall());
    for (const char* name : kMatchModels)
        if (files[MatchModelPath(name)].empty()) {
            error = std::string("the model writer refused the match's model ") + name;
            return false;
        }
    if (files[kMarkerClips].empty()) {
        error = "the room arrows' clip could not be written";
        return false;
    }
    return true;
}

}  // namespace demo
