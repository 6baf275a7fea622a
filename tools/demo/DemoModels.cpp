// The player figure (the match's, and the screens' with the nodes look items hang from), its
// clips, the garments' own models and the ball. The models are node trees built here and written
// by the model plug-in's writer; the clips are written in the animation format here, as the
// animation plug-in only reads it.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Math/OrvoAABB.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoSphere.h"
#include "Mesh/OrvoMesh.h"
#include "Mesh/OrvoSubmesh.h"
#include "Object/OrvoEntity.h"
#include "Object/OrvoSkeleton.h"
#include "demo/DemoData.h"
#include "demo/DemoEngine.h"
#include "demo/DemoModelFile.h"

namespace demo {

namespace {

// The bones: parent (index into this table, -1 for the skeleton), place relative to the parent
// in the bind pose, and the box the bone carries (corners in the skeleton's frame).
struct BoneInfo {
    int parent;
    Vec offset;
    Vec lo, hi;
    uint32_t colour;
};
const uint32_t kShirt = 0xFF2D5FC8u, kShorts = 0xFF1E1E28u, kSkin = 0xFFE0B08Cu, kSocks = 0xFFF0F0F0u;
const BoneInfo kBones[] = {
    {-1, {0, 0.90f, 0}, {-0.17f, 0.82f, -0.10f}, {0.17f, 1.02f, 0.10f}, kShorts},      // Hips
    {0, {0, 0.20f, 0}, {-0.20f, 1.02f, -0.11f}, {0.20f, 1.46f, 0.11f}, kShirt},        // Spine
    {1, {0, 0.42f, 0}, {-0.11f, 1.48f, -0.11f}, {0.11f, 1.72f, 0.11f}, kSkin},         // Head
    {1, {0.24f, 0.32f, 0}, {0.21f, 0.86f, -0.05f}, {0.31f, 1.44f, 0.05f}, kShirt},     // ArmL
    {1, {-0.24f, 0.32f, 0}, {-0.31f, 0.86f, -0.05f}, {-0.21f, 1.44f, 0.05f}, kShirt},  // ArmR
    {0, {0.10f, -0.02f, 0}, {0.03f, 0.0f, -0.06f}, {0.17f, 0.86f, 0.06f}, kSocks},     // LegL
    {0, {-0.10f, -0.02f, 0}, {-0.17f, 0.0f, -0.06f}, {-0.03f, 0.86f, 0.06f}, kSocks},  // LegR
};
const size_t kBoneCount = sizeof kBones / sizeof kBones[0];
static_assert(kBoneCount == sizeof kPlayerBones / sizeof kPlayerBones[0], "one box per bone");

Vec BindPosition(size_t bone) {
    Vec at{0, 0, 0};
    for (int b = int(bone); b >= 0; b = kBones[b].parent)
        at = {at.x + kBones[b].offset.x, at.y + kBones[b].offset.y, at.z + kBones[b].offset.z};
    return at;
}

// A key pose of a posed motion: its time, how far the hips come down (up, when negative) and
// each bone's turn about x, in kBones' order. The hips' turn tips the whole body about the hip
// joint (forward, face down, when positive); a hanging arm or leg swings forward when its turn
// is negative, the spine and the head bend forward when theirs is positive. Between two keys the
// pose goes evenly from one to the other.
struct PoseKey {
    float time, drop;
    float turn[kBoneCount];
};
struct PosedMotion {
    ClipMotion motion;
    std::vector<PoseKey> keys;
};
// Flat on the back, the hips on the grass and the arms flung over the head, and half up again
// (sitting, the legs before the body), as the falls onto the back share them.
constexpr PoseKey OnTheBack(float time) {
    return {time, 0.78f, {-1.5f, 0.0f, 0.3f, -2.8f, -2.8f, 0.1f, 0.1f}};
}
constexpr PoseKey SittingUp(float time) {
    return {time, 0.45f, {-0.6f, 0.5f, 0.2f, -0.6f, -0.6f, -0.9f, -0.9f}};
}
constexpr PoseKey Standing(float time) {
    return {time, 0.0f, {0, 0, 0, 0, 0, 0, 0}};
}
const PosedMotion kPosedMotions[] = {
    // The shoulder charge: a lunge, leaning in with the left shoulder and arm, and back.
    {CLIP_CHARGE,
     {Standing(0),
      {10, 0.12f, {0.25f, 0.45f, -0.3f, -1.0f, 0.3f, -0.6f, 0.5f}},
      {24, 0.12f, {0.25f, 0.45f, -0.3f, -1.0f, 0.3f, -0.6f, 0.5f}},
      Standing(36)}},
    // The charging run: long strides leaning far forward, the head up, both arms held before the
    // body.
    {CLIP_CHARGE_RUN,
     {{0, 0.08f, {0.2f, 0.35f, -0.25f, -0.7f, -0.2f, 0.8f, -0.8f}},
      {9, 0.0f, {0.2f, 0.35f, -0.25f, -0.5f, -0.4f, 0.0f, 0.0f}},
      {18, 0.08f, {0.2f, 0.35f, -0.25f, -0.3f, -0.6f, -0.8f, 0.8f}},
      {27, 0.0f, {0.2f, 0.35f, -0.25f, -0.5f, -0.4f, 0.0f, 0.0f}},
      {36, 0.08f, {0.2f, 0.35f, -0.25f, -0.7f, -0.2f, 0.8f, -0.8f}}}},
    // Charged down: doubled up by the blow, flat on the face with the arms out before him, onto
    // the knees and up.
    {CLIP_FALL_FORWARD,
     {Standing(0),
      {6, 0.05f, {0.3f, 0.2f, -0.2f, -1.2f, -1.2f, 0.3f, 0.6f}},
      {16, 0.78f, {1.45f, 0.0f, -0.4f, -2.6f, -2.6f, 0.1f, 0.1f}},
      {42, 0.78f, {1.45f, 0.0f, -0.4f, -2.6f, -2.6f, 0.1f, 0.1f}},
      {56, 0.45f, {0.8f, 0.3f, -0.2f, -1.0f, -1.0f, -1.2f, -1.2f}},
      Standing(70)}},
    // Robbed of the ball: down hard onto the seat, the legs out before him and the arms behind
    // to prop him, and up.
    {CLIP_SIT_DOWN,
     {Standing(0),
      {12, 0.75f, {-0.2f, -0.1f, 0.2f, 0.5f, 0.5f, -1.45f, -1.35f}},
      {40, 0.75f, {-0.2f, -0.1f, 0.2f, 0.5f, 0.5f, -1.45f, -1.35f}},
      Standing(60)}},
    // Slipped: the feet fly up before him and the arms over his head, he tips back through the
    // air onto his back (there from 34), sits up and stands.
    {CLIP_SLIP,
     {Standing(0),
      {8, -0.05f, {-0.3f, -0.2f, 0.3f, -1.6f, -1.6f, -0.9f, -0.6f}},
      {20, -0.1f, {-0.9f, -0.2f, 0.4f, -2.4f, -2.4f, -0.6f, -0.5f}},
      OnTheBack(34),
      OnTheBack(60),
      SittingUp(72),
      Standing(80)}},
    // Thrown up: crumpled by the blow, up through the air tipping back, onto his back, up.
    {CLIP_TOSSED,
     {Standing(0),
      {8, 0.1f, {0.2f, 0.3f, 0.2f, -0.5f, -0.5f, -0.3f, -0.3f}},
      {24, -0.7f, {-0.8f, -0.4f, 0.3f, -2.6f, -2.2f, -0.8f, -0.4f}},
      OnTheBack(40),
      OnTheBack(66),
      SittingUp(78),
      Standing(90)}},
    // The cheer: both arms up, jumping and landing with the knees giving.
    {CLIP_CHEER,
     {{0, 0.0f, {0.0f, -0.1f, -0.2f, -2.7f, -2.7f, 0.0f, 0.0f}},
      {10, -0.18f, {0.0f, -0.15f, -0.3f, -2.9f, -2.9f, 0.15f, 0.15f}},
      {20, 0.0f, {0.0f, -0.1f, -0.2f, -2.7f, -2.7f, 0.0f, 0.0f}},
      {26, 0.1f, {0.1f, 0.05f, -0.1f, -2.4f, -2.4f, -0.3f, -0.3f}},
      {40, 0.0f, {0.0f, -0.1f, -0.2f, -2.7f, -2.7f, 0.0f, 0.0f}}}},
    // The men's dance: one arm up and the other down, swapped on the beat, stepping and bobbing.
    {CLIP_DANCE_M,
     {{0, 0.05f, {0.0f, 0.1f, 0.0f, -2.6f, 0.3f, -0.4f, 0.2f}},
      {7, -0.04f, {0.0f, 0.0f, 0.1f, -1.2f, -1.2f, -0.1f, -0.1f}},
      {15, 0.05f, {0.0f, 0.1f, 0.0f, 0.3f, -2.6f, 0.2f, -0.4f}},
      {22, -0.04f, {0.0f, 0.0f, 0.1f, -1.2f, -1.2f, -0.1f, -0.1f}},
      {30, 0.05f, {0.0f, 0.1f, 0.0f, -2.6f, 0.3f, -0.4f, 0.2f}}}},
    // The women's: both arms swung from the shoulders up over the head, the hips rocking.
    {CLIP_DANCE_W,
     {{0, 0.08f, {0.15f, -0.2f, 0.1f, -1.6f, -1.6f, -0.3f, 0.3f}},
      {15, 0.02f, {-0.1f, 0.2f, -0.1f, -2.8f, -2.8f, 0.3f, -0.3f}},
      {30, 0.08f, {0.15f, -0.2f, 0.1f, -1.6f, -1.6f, -0.3f, 0.3f}}}},
    // The pose: the left arm thrown up, the right at the hip, a foot forward, bobbing to the beat.
    {CLIP_DANCE_POSE,
     {{0, 0.0f, {0.0f, 0.0f, -0.2f, -2.9f, 0.4f, -0.5f, 0.0f}},
      {20, 0.06f, {0.05f, 0.1f, -0.25f, -3.0f, 0.5f, -0.6f, 0.1f}},
      {40, 0.0f, {0.0f, 0.0f, -0.2f, -2.9f, 0.4f, -0.5f, 0.0f}}}},
    // A won match: the right fist pumped up over the head and down, a little hop with it.
    {CLIP_FIST_PUMP,
     {{0, 0.0f, {0.0f, -0.05f, -0.2f, 0.1f, -1.4f, 0.0f, 0.0f}},
      {10, -0.08f, {0.0f, -0.1f, -0.3f, 0.2f, -3.0f, 0.1f, 0.1f}},
      {20, 0.0f, {0.0f, -0.05f, -0.2f, 0.1f, -1.4f, 0.0f, 0.0f}},
      {30, -0.08f, {0.0f, -0.1f, -0.3f, 0.2f, -3.0f, 0.1f, 0.1f}},
      {40, 0.0f, {0.0f, -0.05f, -0.2f, 0.1f, -1.4f, 0.0f, 0.0f}}}},
    // A lost one: bent over, the head hanging, the arms limp before him, breathing heavily.
    {CLIP_SLUMP,
     {{0, 0.04f, {0.1f, 0.4f, 0.5f, -0.3f, -0.3f, -0.1f, -0.1f}},
      {30, 0.07f, {0.12f, 0.5f, 0.55f, -0.4f, -0.4f, -0.12f, -0.12f}},
      {60, 0.04f, {0.1f, 0.4f, 0.5f, -0.3f, -0.3f, -0.1f, -0.1f}}}},
    // The brake: leaning back against the run, the feet dug in before him, the arms out forward.
    {CLIP_BRAKE,
     {Standing(0),
      {6, 0.1f, {-0.35f, -0.1f, 0.2f, -0.9f, -0.9f, -0.45f, -0.2f}},
      {12, 0.1f, {-0.35f, -0.1f, 0.2f, -0.9f, -0.9f, -0.45f, -0.2f}},
      Standing(18)}},
    // The header: a crouch, a jump with the head thrown forward at its top, the landing.
    {CLIP_HEADER,
     {Standing(0),
      {8, 0.15f, {0.1f, 0.2f, 0.0f, 0.3f, 0.3f, -0.3f, -0.3f}},
      {16, -0.35f, {-0.15f, -0.3f, -0.4f, -0.6f, -0.6f, 0.2f, 0.3f}},
      {20, -0.35f, {0.15f, 0.35f, 0.5f, 0.4f, 0.4f, 0.2f, 0.3f}},
      {30, 0.1f, {0.05f, 0.1f, 0.1f, -0.3f, -0.3f, -0.2f, -0.2f}},
      Standing(40)}},
    // The flick onto the head: the right foot lifts the ball, the head goes back under it, and he
    // stands (the balance's clip takes the head back again).
    {CLIP_FLICK_UP,
     {Standing(0),
      {10, 0.02f, {0.05f, 0.1f, 0.0f, -0.3f, -0.3f, 0.0f, -0.9f}},
      {18, 0.0f, {-0.05f, -0.15f, -0.3f, -0.6f, -0.6f, 0.0f, -0.2f}},
      {30, 0.0f, {-0.1f, -0.2f, -0.45f, -1.1f, -1.1f, 0.0f, 0.0f}},
      Standing(40)}},
    // The ball balanced on the head: the head back, the arms out before him, swaying.
    {CLIP_HEAD_BALANCE,
     {{0, 0.0f, {-0.1f, -0.2f, -0.45f, -1.1f, -1.1f, 0.0f, 0.0f}},
      {30, 0.0f, {-0.05f, -0.15f, -0.5f, -1.3f, -0.9f, 0.05f, -0.05f}},
      {60, 0.0f, {-0.1f, -0.2f, -0.45f, -1.1f, -1.1f, 0.0f, 0.0f}}}},
    // The back-heel: the right leg swings back behind him and comes home.
    {CLIP_BACK_HEEL,
     {Standing(0),
      {6, 0.03f, {0.1f, 0.15f, 0.1f, -0.3f, 0.3f, 0.1f, -0.4f}},
      {12, 0.05f, {0.15f, 0.2f, 0.1f, -0.4f, 0.4f, 0.1f, 1.2f}},
      Standing(24)}},
    // The call for the ball: the right arm waved high, the left pointing ahead.
    {CLIP_CALL_FOR_BALL,
     {Standing(0),
      {8, 0.0f, {0.0f, -0.05f, -0.2f, -1.5f, -2.9f, 0.0f, 0.0f}},
      {18, 0.0f, {0.0f, -0.05f, -0.2f, -1.5f, -2.5f, 0.0f, 0.0f}},
      {28, 0.0f, {0.0f, -0.05f, -0.2f, -1.5f, -2.9f, 0.0f, 0.0f}},
      Standing(40)}},
    // The dodge's dash (turned to the side, the clip carries him on): one long bound.
    {CLIP_SIDE_DASH,
     {Standing(0),
      {6, 0.1f, {0.25f, 0.2f, -0.2f, -0.8f, 0.6f, -0.9f, 0.7f}},
      {14, -0.05f, {0.2f, 0.2f, -0.2f, 0.6f, -0.8f, 0.7f, -0.9f}},
      Standing(24)}},
    // The gravity: both arms thrust out before him, leaning into it, the push pulsing.
    {CLIP_PUSH_AWAY,
     {{0, 0.06f, {0.1f, 0.15f, -0.1f, -1.5f, -1.5f, -0.35f, 0.3f}},
      {30, 0.08f, {0.15f, 0.2f, -0.15f, -1.7f, -1.7f, -0.4f, 0.35f}},
      {60, 0.06f, {0.1f, 0.15f, -0.1f, -1.5f, -1.5f, -0.35f, 0.3f}}}},
    // The earthquake: a crouch, a leap with the arms up, down hard at 37, crouched with the
    // fists on the grass while the ground shakes (49 to 79), and up.
    {CLIP_STOMP,
     {Standing(0),
      {12, 0.3f, {0.3f, 0.3f, 0.0f, 0.4f, 0.4f, -0.6f, -0.6f}},
      {25, -0.6f, {-0.1f, -0.2f, -0.2f, -2.8f, -2.8f, 0.2f, 0.2f}},
      {37, 0.35f, {0.4f, 0.4f, 0.1f, -1.0f, -1.0f, -0.7f, -0.7f}},
      {49, 0.45f, {0.5f, 0.5f, 0.1f, -0.6f, -0.6f, -0.9f, -0.9f}},
      {79, 0.45f, {0.5f, 0.5f, 0.1f, -0.6f, -0.6f, -0.9f, -0.9f}},
      Standing(90)}},
};

const PosedMotion* FindPosedMotion(ClipMotion motion) {
    for (const PosedMotion& posed : kPosedMotions)
        if (posed.motion == motion) return &posed;
    return nullptr;
}

// The pose of a posed motion at a time: the hips' drop, or (bone < kBoneCount) the bone's turn.
float PosedValue(const PosedMotion& posed, size_t bone, float t) {
    auto value = [bone](const PoseKey& key) { return bone < kBoneCount ? key.turn[bone] : key.drop; };
    const std::vector<PoseKey>& keys = posed.keys;
    if (t <= keys.front().time) return value(keys.front());
    for (size_t k = 1; k < keys.size(); ++k)
        if (t <= keys[k].time) {
            const float share = (t - keys[k - 1].time) / (keys[k].time - keys[k - 1].time);
            return value(keys[k - 1]) + (value(keys[k]) - value(keys[k - 1])) * share;
        }
    return value(keys.back());
}

// The turn of a bone about its x axis at a time of a clip, in radians.
float BoneAngle(const ClipInfo& info, size_t bone, float t) {
    const float length = info.frames;
    const float phase = 2 * OrvoMath::PI * t / length;
    if (const PosedMotion* posed = FindPosedMotion(info.motion)) return PosedValue(*posed, bone, t);
    switch (info.motion) {
        case CLIP_IDLE: {  // breathing
            const float breath = std::sin(phase);
            const float amount[] = {0, 0.04f, -0.03f, 0.05f, 0.05f, 0, 0};
            return amount[bone] * breath;
        }
        case CLIP_RUN: {  // one cycle of two strides, leaning forward
            const float swing = std::sin(phase);
            const float amount[] = {0, 0, 0, -0.6f, 0.6f, 0.7f, -0.7f};
            const float lean[] = {0, 0.15f, -0.1f, 0, 0, 0, 0};
            return lean[bone] + amount[bone] * swing;
        }
        default: {  // a kick: the right leg draws back, swings through and comes home
            float leg;
            if (t <= 12)
                leg = 0.9f * t / 12;
            else if (t <= 20)
                leg = 0.9f - 2.3f * (t - 12) / 8;
            else
                leg = -1.4f + 1.4f * (t - 20) / (length - 20);
            const float follow[] = {0, -0.2f, 0, 0.5f, -0.5f, -0.3f, 1.0f};
            return bone == 6 ? leg : follow[bone] * std::fabs(leg) / 1.4f;
        }
    }
}

// A clip of a figure: its name and its key groups.
struct Clip {
    std::string name;
    std::vector<KeyGroup> groups;
};

// Each clip's groups a run of its own.
Bytes EncodeOva(const std::vector<Clip>& clips) {
    std::vector<ClipRun> names;
    std::vector<std::vector<KeyGroup>> runs;
    for (const Clip& clip : clips) {
        names.push_back({clip.name, runs.size()});
        runs.push_back(clip.groups);
    }
    return AnimationFile(names, runs);
}

// The times a clip's bones are keyed at: every five frames, or a posed motion's key poses (the
// engine goes evenly from one key to the next, as the pose does: a turn about one axis
// interpolates its angle evenly), and the clip's end.
std::vector<float> SampleTimes(const ClipInfo& info) {
    std::vector<float> times;
    if (const PosedMotion* posed = FindPosedMotion(info.motion)) {
        for (const PoseKey& key : posed->keys)
            if (key.time < info.frames) times.push_back(key.time);
        times.push_back(info.frames);
        return times;
    }
    for (float t = 0;; t = std::min(t + 5, info.frames)) {
        times.push_back(t);
        if (t == info.frames) break;
    }
    return times;
}

// Every clip moves the origin (by its travel ahead and to the side) and each bone: its bind place
// held (the hips of a posed motion lowered by its drop), and its turn about x sampled as a
// rotation quaternion; a still clip moves the origin only.
std::vector<Clip> FigureClipData(const ClipInfo* list, size_t count) {
    std::vector<Clip> clips;
    for (size_t c = 0; c < count; ++c) {
        const ClipInfo& info = list[c];
        const PosedMotion* posed = FindPosedMotion(info.motion);
        const std::vector<float> times = SampleTimes(info);
        Clip clip{info.name, {}};
        clip.groups.push_back(
            {kOriginNode, kTranslateKeys, {{0, 0, 0, 0}, {info.frames, info.rootSide, 0, info.rootTravel}}});
        for (size_t b = 0; b < kBoneCount && !info.still; ++b) {
            const Vec o = kBones[b].offset;
            KeyGroup place{
                kPlayerBones[b], kTranslateKeys, {{0, o.x, o.y, o.z}, {info.frames, o.x, o.y, o.z}}};
            if (posed != nullptr && b == 0) {
                place.keys.clear();
                for (float t : times)
                    place.keys.push_back({t, o.x, o.y - PosedValue(*posed, kBoneCount, t), o.z});
            }
            clip.groups.push_back(place);
            KeyGroup turn{kPlayerBones[b], kRotateQuatKeys, {}};
            for (float t : times) {
                const float half = BoneAngle(info, b, t) / 2;
                turn.keys.push_back({t, std::sin(half), 0, 0, std::cos(half)});
            }
            clip.groups.push_back(turn);
        }
        clips.push_back(clip);
    }
    return clips;
}

// The nodes of the screens' figure that the look items hang from (the hair and face accessory at
// the head, clothes at the top, the PR and back items, the hand and arm accessories, the feet).
const char* const kLookNodes[] = {"head", "top", "item", "shouzhiR7", "shangbiL", "shoesL", "shoesR"};

// The look items' own models: boxes in the figure's frame (its left is +x, its front +z), each
// garment in colours and a shape of its own, so that wearing one changes the figure's picture.
// A pair (shoes, socks) gives its left part; the right one is its mirror.
struct GarmentBox {
    Vec lo, hi;
    uint32_t colour;
};
struct GarmentLook {
    int item;
    bool pair;
    std::vector<GarmentBox> boxes;
};
const uint32_t kWhite = 0xFFF4F4F4u, kRed = 0xFFD02828u, kGold = 0xFFE8C030u, kGreen = 0xFF2E9E48u,
               kPink = 0xFFF080B0u, kBlack = 0xFF181818u, kOrange = 0xFFF08020u;
const GarmentLook kGarments[] = {
    // Training shirt: white, with short sleeves.
    {10000,
     false,
     {{{-0.22f, 1.00f, -0.13f}, {0.22f, 1.48f, 0.13f}, kWhite},
      {{0.19f, 1.26f, -0.07f}, {0.33f, 1.47f, 0.07f}, kWhite},
      {{-0.33f, 1.26f, -0.07f}, {-0.19f, 1.47f, 0.07f}, kWhite}}},
    // Striped shirt: red and white bands, red sleeves down to the wrists.
    {15000,
     false,
     {{{-0.22f, 1.00f, -0.13f}, {0.22f, 1.12f, 0.13f}, kRed},
      {{-0.22f, 1.12f, -0.13f}, {0.22f, 1.24f, 0.13f}, kWhite},
      {{-0.22f, 1.24f, -0.13f}, {0.22f, 1.36f, 0.13f}, kRed},
      {{-0.22f, 1.36f, -0.13f}, {0.22f, 1.48f, 0.13f}, kWhite},
      {{0.19f, 0.88f, -0.07f}, {0.33f, 1.47f, 0.07f}, kRed},
      {{-0.33f, 0.88f, -0.07f}, {-0.19f, 1.47f, 0.07f}, kRed}}},
    // Shorts: green, down to the middle of the thighs.
    {20000,
     false,
     {{{-0.19f, 0.80f, -0.12f}, {0.19f, 1.04f, 0.12f}, kGreen},
      {{0.01f, 0.58f, -0.08f}, {0.19f, 0.82f, 0.08f}, kGreen},
      {{-0.19f, 0.58f, -0.08f}, {-0.01f, 0.82f, 0.08f}, kGreen}}},
    // Pleated skirt: pink and wide.
    {21000, false, {{{-0.27f, 0.60f, -0.17f}, {0.27f, 1.04f, 0.17f}, kPink}}},
    // Boots: black with an orange toe.
    {50000,
     true,
     {{{0.02f, 0.0f, -0.09f}, {0.18f, 0.16f, 0.09f}, kBlack},
      {{0.02f, 0.0f, 0.09f}, {0.18f, 0.08f, 0.16f}, kOrange}}},
    // Spiky hair: yellow spikes above the head.
    {11000,
     false,
     {{{-0.12f, 1.70f, -0.12f}, {0.12f, 1.76f, 0.12f}, kGold},
      {{-0.10f, 1.76f, -0.03f}, {-0.04f, 1.90f, 0.03f}, kGold},
      {{-0.03f, 1.76f, -0.03f}, {0.03f, 1.94f, 0.03f}, kGold},
      {{0.04f, 1.76f, -0.03f}, {0.10f, 1.90f, 0.03f}, kGold}}},
    // Home flag: a pole beside the right hand with a red flag.
    {13000,
     false,
     {{{-0.40f, 0.70f, 0.05f}, {-0.36f, 1.95f, 0.09f}, kWhite},
      {{-0.80f, 1.60f, 0.06f}, {-0.40f, 1.92f, 0.08f}, kRed}}},
    // Sun glasses: a black bar over the eyes.
    {16000, false, {{{-0.12f, 1.58f, 0.10f}, {0.12f, 1.65f, 0.14f}, kBlack}}},
    // Keeper gloves: big green hands.
    {18000,
     false,
     {{{0.19f, 0.76f, -0.08f}, {0.34f, 0.92f, 0.08f}, kGreen},
      {{-0.34f, 0.76f, -0.08f}, {-0.19f, 0.92f, 0.08f}, kGreen}}},
    // Wrist band: a red band on the left wrist.
    {19000, false, {{{0.19f, 0.92f, -0.07f}, {0.33f, 1.00f, 0.07f}, kRed}}},
    // Socks: long red socks.
    {60000, true, {{{0.02f, 0.10f, -0.075f}, {0.18f, 0.55f, 0.075f}, kRed}}},
    // Little wings: white wings on the back.
    {22000,
     false,
     {{{0.0f, 1.10f, -0.18f}, {0.50f, 1.50f, -0.13f}, kWhite},
      {{-0.50f, 1.10f, -0.18f}, {0.0f, 1.50f, -0.13f}, kWhite}}},
    // The prize draw's prizes: a yellow cap and a golden scarf.
    {60001,
     false,
     {{{-0.13f, 1.68f, -0.13f}, {0.13f, 1.80f, 0.13f}, kGold},
      {{-0.13f, 1.68f, 0.13f}, {0.13f, 1.71f, 0.26f}, kGold}}},
    {60002,
     false,
     {{{-0.16f, 1.40f, -0.14f}, {0.16f, 1.50f, 0.14f}, kGold},
      {{0.02f, 1.05f, 0.12f}, {0.10f, 1.40f, 0.15f}, kGold}}},
};

// The points a goalkeeper punches and catches with, on the bones they move with: its hands
// at the ends of the arms, its head, its body, its feet, and where a caught ball is held.
const struct {
    const char* name;
    size_t bone;
    Vec at;  // from the bone
} kKeeperNodes[] = {{"shouzhangR", 4, {-0.02f, -0.56f, 0}},
                    {"shouzhangL", 3, {0.02f, -0.56f, 0}},
                    {"head", 2, {0, 0.08f, 0}},
                    {"shengti", 1, {0, 0.14f, 0}},
                    {"jiaozhangR", 6, {0, -0.83f, 0.05f}},
                    {"jiaozhangL", 5, {0, -0.83f, 0.05f}},
                    {"ball", 1, {0, 0.05f, 0.25f}}};

// The match figure's face: a node "head" that moves with the head bone at the skeleton's origin
// (the hair and face accessories hang there, in the figure's frame) and, as its first child, the
// face the match overlay copies as the player's portrait: a box just over the head's with eyes
// and a mouth. The portrait is drawn with the copy's own frame turned a quarter about x, so the
// face's mesh stands up along z and looks along -y; in the figure it is turned back upright.
void AddFace(OrvoNode* headBone, Vec headBind) {
    OrvoNode* head = new OrvoNode(OrvoString("head"));
    head->SetMatrix(Translation({-headBind.x, -headBind.y, -headBind.z}));
    *headBone << head;
    const uint32_t eyes = 0xFF181820u, mouth = 0xFFB02828u;
    MeshData face;
    face.Box({-0.117f, -0.117f, -0.125f}, {0.117f, 0.117f, 0.125f}, kSkin, 0);
    for (float x : {-0.045f, 0.045f})
        face.Box({x - 0.018f, -0.123f, 0.01f}, {x + 0.018f, -0.116f, 0.05f}, eyes, 0);
    face.Box({-0.04f, -0.123f, -0.065f}, {0.04f, -0.116f, -0.045f}, mouth, 0);
    OrvoEntity* entity = new OrvoEntity(OrvoString("face"));
    entity->SetMesh(MakeMesh("player_face", face, false));
    OrvoMat4 upright = mat4_identity;
    upright[1] = OrvoVec4(0, 0, -1, 0);
    upright[2] = OrvoVec4(0, 1, 0, 0);
    upright[3] = OrvoVec4(0, 1.60f, 0, 1);  // the middle of the head's box
    entity->SetMatrix(upright);
    *head << entity;
}

// The map characters' figure also has the nodes the skateboarder hangs his board from: under his
// feet while he rides ("slip_board", at the figure's origin, which his clips carry) and in his
// right hand while he runs, waits and strikes ("slip_boards", the board along his arm).
void AddBoardNodes(OrvoNode* skeleton, OrvoNode* rightArm) {
    OrvoNode* feet = new OrvoNode(OrvoString("slip_board"));
    feet->SetMatrix(Translation({0.0f, 0.02f, 0.0f}));
    *skeleton << feet;
    OrvoNode* hand = new OrvoNode(OrvoString("slip_boards"));
    OrvoMat4 alongArm = mat4_identity;
    alongArm[1] = OrvoVec4(0, 0, 1, 0);
    alongArm[2] = OrvoVec4(0, -1, 0, 0);
    alongArm[3] = OrvoVec4(-0.1f, -0.5f, 0.06f, 1);
    hand->SetMatrix(alongArm);
    *rightArm << hand;
}

// The figure: one skinned mesh of a box per bone, and, for the screens, the look items' nodes.
Bytes FigureModel(bool lookNodes, bool keeperNodes = false, bool boardNodes = false) {
    EngineScope engine;
    MeshData body;
    for (size_t b = 0; b < kBoneCount; ++b)
        body.Box(kBones[b].lo, kBones[b].hi, kBones[b].colour, uint8_t(b + 1));

    OrvoNode* root = new OrvoNode(OrvoString("player"));
    OrvoSkeleton* skeleton = new OrvoSkeleton(OrvoString(kOriginNode));
    skeleton->SetMesh(MakeMesh("player_body", body, true));
    *root << skeleton;
    std::vector<OrvoNode*> bones;
    for (size_t b = 0; b < kBoneCount; ++b) {
        OrvoBone* bone = new OrvoBone(OrvoString(kPlayerBones[b]));
        bone->SetBoneId(int(b + 1));
        bone->SetMatrix(Translation(kBones[b].offset));
        const Vec bind = BindPosition(b);
        bone->SetRootInvMatrix(Translation({-bind.x, -bind.y, -bind.z}));
        OrvoNode* parent = kBones[b].parent < 0 ? skeleton : bones[size_t(kBones[b].parent)];
        *parent << bone;
        bones.push_back(bone);
    }
    if (lookNodes)
        for (const char* name : kLookNodes) *skeleton << new OrvoNode(OrvoString(name));
    else if (!keeperNodes)
        AddFace(bones[2], BindPosition(2));
    if (keeperNodes)
        for (const auto& node : kKeeperNodes) {
            OrvoNode* point = new OrvoNode(OrvoString(node.name));
            point->SetMatrix(Translation(node.at));
            *bones[node.bone] << point;
        }
    if (boardNodes) AddBoardNodes(skeleton, bones[4]);
    return WriteModel(root);
}

}  // namespace

Bytes PlayerModel() {
    return FigureModel(false);
}

Bytes NpcFigureModel() {
    return FigureModel(false, false, true);
}

// The goalkeeper: the match figure with its hands, head, body and feet to punch with and the
// node it holds the ball at.
Bytes KeeperModel() {
    return FigureModel(false, true);
}

// The screens' figure: the match figure with the nodes the look items hang from, each at the
// skeleton's origin, so that a garment's boxes stand where the figure's own do.
Bytes PlayerSkeletonModel() {
    return FigureModel(true);
}

std::vector<int> GarmentModelItems() {
    std::vector<int> items;
    for (const GarmentLook& look : kGarments) items.push_back(look.item);
    return items;
}

std::string GarmentModelPath(int item) {
    const std::string name = std::to_string(item);
    return "Resource/model/" + name + "/" + name + ".ovm";
}

// A garment's model: its root an entity named after the item (the name its Model text gives),
// or, for a pair, a node of that name over the entities "<name>L" and "<name>R".
Bytes GarmentModel(int item) {
    const GarmentLook* found = nullptr;
    for (const GarmentLook& look : kGarments)
        if (look.item == item) found = &look;
    if (found == nullptr) return Bytes();
    const GarmentLook& look = *found;
    EngineScope engine;
    const std::string name = std::to_string(look.item);
    auto entity = [&](const std::string& node, const GarmentBox* boxes, size_t count) {
        MeshData mesh;
        for (size_t i = 0; i < count; ++i) mesh.Box(boxes[i].lo, boxes[i].hi, boxes[i].colour, 0);
        OrvoEntity* part = new OrvoEntity(OrvoString(node.c_str()));
        part->SetMesh(MakeMesh(("cloth" + node).c_str(), mesh, false));
        return part;
    };
    if (!look.pair) return WriteModel(entity(name, look.boxes.data(), look.boxes.size()));
    // Shoes and what is worn on the feet: a pair of parts, the left one given, the right one its
    // mirror across the figure's middle.
    std::vector<GarmentBox> right = look.boxes;
    for (GarmentBox& box : right) {
        const float lo = box.lo.x;
        box.lo.x = -box.hi.x;
        box.hi.x = -lo;
    }
    OrvoNode* root = new OrvoNode(OrvoString(name.c_str()));
    *root << entity(name + "L", look.boxes.data(), look.boxes.size());
    *root << entity(name + "R", right.data(), right.size());
    return WriteModel(root);
}

std::string GarmentPreviewPath(int item) {
    const std::string name = std::to_string(item);
    return "Resource/model/" + name + "/" + name + "p.ovm";
}

// A garment's preview (the item screens' try-on turntable): one entity "<name>p" of all its parts
// (both of a pair), larger than worn and stood on the origin, about which the preview turns it.
Bytes GarmentPreviewModel(int item) {
    const GarmentLook* found = nullptr;
    for (const GarmentLook& look : kGarments)
        if (look.item == item) found = &look;
    if (found == nullptr) return Bytes();
    std::vector<GarmentBox> boxes = found->boxes;
    if (found->pair)
        for (const GarmentBox& box : found->boxes)
            boxes.push_back({{-box.hi.x, box.lo.y, box.lo.z}, {-box.lo.x, box.hi.y, box.hi.z}, box.colour});
    Vec lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const GarmentBox& box : boxes) {
        lo = {std::min(lo.x, box.lo.x), std::min(lo.y, box.lo.y), std::min(lo.z, box.lo.z)};
        hi = {std::max(hi.x, box.hi.x), std::max(hi.y, box.hi.y), std::max(hi.z, box.hi.z)};
    }
    const Vec centre{(lo.x + hi.x) / 2, lo.y, (lo.z + hi.z) / 2};
    const float scale = 1.4f;
    auto place = [&](Vec v) {
        return Vec{(v.x - centre.x) * scale, (v.y - centre.y) * scale, (v.z - centre.z) * scale};
    };
    EngineScope engine;
    const std::string name = std::to_string(item) + "p";
    MeshData mesh;
    for (const GarmentBox& box : boxes) mesh.Box(place(box.lo), place(box.hi), box.colour, 0);
    OrvoEntity* entity = new OrvoEntity(OrvoString(name.c_str()));
    entity->SetMesh(MakeMesh(("preview" + name).c_str(), mesh, false));
    return WriteModel(entity);
}

Bytes BallModel() {
    EngineScope engine;
    // A sphere of flat patches, eight bands of twelve, coloured like a chequer.
    const int bands = 8, segments = 12;
    MeshData ball;
    auto point = [](int band, int segment) {
        const float theta = OrvoMath::PI * float(band) / bands,
                    phi = 2 * OrvoMath::PI * float(segment) / segments;
        return Vec{kBallRadius * std::sin(theta) * std::cos(phi), kBallRadius * std::cos(theta),
                   kBallRadius * std::sin(theta) * std::sin(phi)};
    };
    for (int band = 0; band < bands; ++band) {
        for (int segment = 0; segment < segments; ++segment) {
            const Vec a = point(band, segment), b = point(band, segment + 1),
                      c = point(band + 1, segment + 1), d = point(band + 1, segment);
            const float theta = OrvoMath::PI * (band + 0.5f) / bands,
                        phi = 2 * OrvoMath::PI * (segment + 0.5f) / segments;
            const Vec n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            ball.Quad(a, b, c, d, n, (band + segment) % 2 ? 0xFF202020u : 0xFFF8F8F8u, 0);
        }
    }
    OrvoEntity* root = new OrvoEntity(OrvoString("ball"));
    root->SetMesh(MakeMesh("ball", ball, false));
    return WriteModel(root);
}

Bytes StageLayoutModel() {
    EngineScope engine;
    OrvoNode* root = new OrvoNode(OrvoString("pitch_layout"));
    for (const StageNode& place : kStageLayoutNodes) {
        OrvoNode* node = new OrvoNode(OrvoString(place.name));
        node->SetMatrix(Translation({place.x, place.y, place.z}));
        *root << node;
    }
    return WriteModel(root);
}

Bytes CornerFlagModel() {
    EngineScope engine;
    // A white pole with a red flag at its top.
    MeshData flag;
    flag.Box({-0.03f, 0.0f, -0.03f}, {0.03f, 1.5f, 0.03f}, 0xFFF0F0F0u, 0);
    flag.Box({0.03f, 1.15f, -0.01f}, {0.43f, 1.45f, 0.01f}, 0xFFD02828u, 0);
    OrvoEntity* root = new OrvoEntity(OrvoString("corner_flag"));
    root->SetMesh(MakeMesh("corner_flag", flag, false));
    return WriteModel(root);
}

// The box an item box puts on the pitch: a golden crate, banded in red, that a player runs over
// to take the item in it.
Bytes ItemCrateModel() {
    EngineScope engine;
    MeshData crate;
    crate.Box({-0.2f, 0.0f, -0.2f}, {0.2f, 0.4f, 0.2f}, 0xFFE8B830u, 0);
    crate.Box({-0.21f, 0.17f, -0.21f}, {0.21f, 0.23f, 0.21f}, 0xFFC02020u, 0);
    OrvoEntity* root = new OrvoEntity(OrvoString("eff_box"));
    root->SetMesh(MakeMesh("eff_box", crate, false));
    return WriteModel(root);
}

Bytes CarModel(const char* name, float length, float width, float height) {
    EngineScope engine;
    const float x = width / 2.0f, z = length / 2.0f, wheel = std::min(0.4f, height / 4.0f);
    MeshData car;
    // The body on its wheels, a cabin of dark glass over its back two thirds, the lamps in front.
    car.Box({-x, wheel, -z}, {x, height * 0.55f, z}, 0xFFC83C2Du, 0);
    car.Box({-x * 0.9f, height * 0.55f, -z * 0.95f}, {x * 0.9f, height, z * 0.35f}, 0xFF30404Cu, 0);
    car.Box({-x * 0.8f, height * 0.35f, z}, {-x * 0.4f, height * 0.45f, z + 0.02f}, 0xFFF8F0B0u, 0);
    car.Box({x * 0.4f, height * 0.35f, z}, {x * 0.8f, height * 0.45f, z + 0.02f}, 0xFFF8F0B0u, 0);
    for (const float side : {-1.0f, 1.0f})
        for (const float end : {-1.0f, 1.0f}) {
            const float cx = side * (x - 0.15f), cz = end * (z - 0.7f);
            car.Box({cx - 0.15f, 0.0f, cz - wheel}, {cx + 0.15f, 2.0f * wheel, cz + wheel}, 0xFF181818u, 0);
        }
    OrvoNode* root = new OrvoNode(OrvoString(name));
    OrvoNode* origin = new OrvoNode(OrvoString(kOriginNode));
    OrvoEntity* body = new OrvoEntity(OrvoString((std::string(name) + "_body").c_str()));
    body->SetMesh(MakeMesh(name, car, false));
    *origin << body;
    *root << origin;
    return WriteModel(root);
}

Bytes PlayerClips() {
    return EncodeOva(FigureClipData(kPlayerClipList, std::size(kPlayerClipList)));
}

Bytes MoveClips() {
    return EncodeOva(FigureClipData(kMoveClipList, std::size(kMoveClipList)));
}

void PlayerBoneOffset(size_t bone, float offset[3]) {
    const Vec at = bone < kBoneCount ? kBones[bone].offset : Vec{0, 0, 0};
    offset[0] = at.x;
    offset[1] = at.y;
    offset[2] = at.z;
}

Bytes RootMotionClips(const ClipInfo* clips, size_t count, const NodeMoveClip* moves, size_t moveCount) {
    std::vector<Clip> data;
    for (size_t c = 0; c < count; ++c)
        data.push_back(
            {clips[c].name,
             {{kOriginNode, kTranslateKeys, {{0, 0, 0, 0}, {clips[c].frames, 0, 0, clips[c].rootTravel}}}}});
    for (size_t m = 0; m < moveCount; ++m) {
        const NodeMoveClip& move = moves[m];
        const float* p = move.place;
        KeyGroup turn{move.name, kRotateQuatKeys, {}};
        for (float t = 0;; t = std::min(t + 5, move.frames)) {
            const float half = move.turn * OrvoMath::PI / 180.0f * (t / move.frames) / 2.0f;
            turn.keys.push_back({t, 0, std::sin(half), 0, std::cos(half)});
            if (t == move.frames) break;
        }
        data.push_back(
            {move.name,
             {{move.name, kTranslateKeys, {{0, p[0], p[1], p[2]}, {move.frames, p[0], p[1], p[2]}}}, turn}});
    }
    return EncodeOva(data);
}

Bytes CameraClips() {
    // Six seconds at speed 0.75: 270 frames of the clip.
    constexpr float kFrames = 270.0f, kDistance = 30.0f, kPitch = 25.0f;
    const float pitch = kPitch * OrvoMath::PI / 180.0f;
    KeyGroup place{"camera_Null", kTranslateKeys, {}}, turn{"camera_Null", kRotateQuatKeys, {}};
    for (float t = 0;; t = std::min(t + 15, kFrames)) {
        // The heading turns from +90 degrees (looking along +x) to -90 (along -x), through 0
        // (across the pitch from its near side), easing in and out.
        const float s = 0.5f - 0.5f * std::cos(OrvoMath::PI * t / kFrames);
        const float yaw = (90.0f - 180.0f * s) * OrvoMath::PI / 180.0f;
        // Forward is the node's +z turned by the pitch about x, then by the heading about y.
        const float fx = std::sin(yaw) * std::cos(pitch), fy = -std::sin(pitch),
                    fz = std::cos(yaw) * std::cos(pitch);
        place.keys.push_back({t, -kDistance * fx, -kDistance * fy, -kDistance * fz});
        const float sy = std::sin(yaw / 2), cy = std::cos(yaw / 2), sx = std::sin(pitch / 2),
                    cx = std::cos(pitch / 2);
        turn.keys.push_back({t, cy * sx, sy * cx, -sy * sx, cy * cx});
        if (t == kFrames) break;
    }
    return EncodeOva({{"bg_camera", {place, turn}}});
}

Bytes GateFrameModel() {
    EngineScope engine;
    // Red lacquered pillars either side of the door's opening, a dark tiled roof over them.
    const float half = kGateDoorWidth / 2.0f, top = kGateDoorHeight + 0.6f;
    MeshData frame;
    for (const float side : {-1.0f, 1.0f})
        frame.Box({side * half + (side < 0 ? -0.6f : 0.0f), 0.0f, -0.4f},
                  {side * half + (side < 0 ? 0.0f : 0.6f), top, 0.4f}, 0xFFB02420u, 0);
    frame.Box({-half - 1.2f, top, -0.8f}, {half + 1.2f, top + 0.5f, 0.8f}, 0xFF3A3A44u, 0);
    frame.Box({-half - 0.8f, top + 0.5f, -0.5f}, {half + 0.8f, top + 0.9f, 0.5f}, 0xFF2C2C34u, 0);
    OrvoEntity* root = new OrvoEntity(OrvoString("shaolin_gate"));
    root->SetMesh(MakeMesh("shaolin_gate", frame, false));
    return WriteModel(root);
}

Bytes GateDoorModel() {
    EngineScope engine;
    // One leaf of dark wood with golden studs, closed in the opening; its hinge at the origin.
    const float half = kGateDoorWidth / 2.0f;
    MeshData door;
    door.Box({0.0f, 0.0f, -0.15f}, {kGateDoorWidth, kGateDoorHeight, 0.15f}, 0xFF6A3A1Cu, 0);
    for (int row = 1; row <= 3; ++row)
        for (const float x : {half * 0.3f, half * 0.75f, half * 1.25f, half * 1.7f}) {
            const float y = kGateDoorHeight * float(row) / 4.0f;
            door.Box({x - 0.08f, y - 0.08f, 0.15f}, {x + 0.08f, y + 0.08f, 0.2f}, 0xFFE8C030u, 0);
        }
    OrvoEntity* root = new OrvoEntity(OrvoString("shaolin_door"));
    root->SetMesh(MakeMesh("shaolin_door", door, false));
    return WriteModel(root);
}

Bytes GoalBoardModel() {
    EngineScope engine;
    // The panel over the chief's right shoulder, its picture facing his front, in the goal
    // shader; the pole from his hand up to it and the panel's back, plain.
    const float half = kGoalBoardWidth / 2.0f, x = 0.55f, low = kGoalBoardBottom,
                high = low + kGoalBoardHeight;
    MeshData panel;
    panel.PictureQuad({x - half, high, 0.04f}, {x + half, high, 0.04f}, {x + half, low, 0.04f},
                      {x - half, low, 0.04f}, {0, 0, 1}, 0xFFFFFFFFu);
    MeshData stand;
    stand.Box({x - 0.025f, 0.9f, -0.025f}, {x + 0.025f, low, 0.025f}, 0xFF8A6A40u, 0);
    stand.Box({x - half - 0.04f, low - 0.04f, -0.02f}, {x + half + 0.04f, high + 0.04f, 0.03f}, 0xFF202024u,
              0);
    OrvoNode* root = new OrvoNode(OrvoString("Nme_goal"));
    OrvoEntity* picture = new OrvoEntity(OrvoString("Nme_goal_board"));
    OrvoMeshPtr mesh = MakeMesh("Nme_goal_board", panel, false);
    if (mesh->GetNumSubmeshes() > 0) mesh->GetSubmesh(0)->SetShader(OrvoString("goal/goal"));
    picture->SetMesh(mesh);
    OrvoEntity* pole = new OrvoEntity(OrvoString("Nme_goal_pole"));
    pole->SetMesh(MakeMesh("Nme_goal_pole", stand, false));
    *root << picture;
    *root << pole;
    return WriteModel(root);
}

}  // namespace demo
