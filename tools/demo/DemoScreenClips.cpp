// The screens' clip file: each motion's poses as a few keys per bone, written once as a run of
// key groups that every clip of the motion points at.

#include "demo/DemoScreenClips.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "demo/DemoModelFile.h"

namespace demo {

namespace {

constexpr size_t kBones = sizeof kScreenClipBones / sizeof kScreenClipBones[0];
// The arms hang a little away from the body (turned about z, outwards: +z for the left arm).
constexpr float kArmOut = 0.10f;

// A bone's turn at a time of a motion: about x (bending forward, a hanging arm lifted to the
// front by a negative turn), then y (turning to the left), then z (leaning to the left).
struct Pose {
    float time;
    float x, y, z;
};
struct Motion {
    float frames;
    std::vector<Pose> bones[kBones];
};

// A bone that holds one pose over the whole motion.
std::vector<Pose> Held(float frames, float x, float y, float z) {
    return {{frames, x, y, z}};
}
// A cycle out to a pose and back, over the motion.
std::vector<Pose> Swing(float frames, Pose from, Pose to) {
    return {{0, from.x, from.y, from.z}, {frames / 2, to.x, to.y, to.z}, {frames, from.x, from.y, from.z}};
}
// A turn from one pose to another.
std::vector<Pose> Turn(float frames, Pose from, Pose to) {
    return {{0, from.x, from.y, from.z}, {frames, to.x, to.y, to.z}};
}

Motion MakeMotion(ScreenMotion motion) {
    switch (motion) {
        case MOTION_REST:
            return {90,
                    {Swing(90, {0, 0, 0, 0}, {0, 0.03f, 0, 0}), Swing(90, {0, 0, 0, 0}, {0, -0.04f, 0, 0}),
                     Swing(90, {0, 0, 0, kArmOut}, {0, 0.05f, 0, kArmOut + 0.04f}),
                     Swing(90, {0, 0, 0, -kArmOut}, {0, 0.05f, 0, -kArmOut - 0.04f})}};
        case MOTION_LOOK:
            return {120,
                    {Held(120, 0, 0, 0),
                     {{0, 0, 0, 0}, {40, -0.05f, 0.5f, 0}, {80, -0.05f, -0.5f, 0}, {120, 0, 0, 0}},
                     Held(120, 0, 0, kArmOut),
                     Held(120, 0, 0, -kArmOut)}};
        case MOTION_READY:
            return {60,
                    {Swing(60, {0, 0.15f, 0, 0}, {0, 0.22f, 0, 0}), Held(60, -0.12f, 0, 0),
                     Swing(60, {0, -0.5f, 0, 0.2f}, {0, -0.65f, 0, 0.2f}),
                     Swing(60, {0, -0.5f, 0, -0.2f}, {0, -0.65f, 0, -0.2f})}};
        case MOTION_CHEER:
            return {40,
                    {Swing(40, {0, 0, 0, 0}, {0, -0.12f, 0, 0}), Swing(40, {0, 0, 0, 0}, {0, -0.3f, 0, 0}),
                     Swing(40, {0, -0.3f, 0, 0.3f}, {0, -2.7f, 0, 0.35f}),
                     Swing(40, {0, -0.3f, 0, -0.3f}, {0, -2.7f, 0, -0.35f})}};
        case MOTION_FIST:
            return {
                40,
                {Swing(40, {0, 0, 0, 0}, {0, -0.08f, 0, 0}), Swing(40, {0, 0, 0, 0}, {0, -0.2f, 0, 0}),
                 Held(40, 0, 0, kArmOut + 0.02f), Swing(40, {0, -0.4f, 0, -0.15f}, {0, -2.9f, 0, -0.1f})}};
        case MOTION_HEAD_UP:
            return {20,
                    {Turn(20, {0, 0, 0, 0}, {0, -0.05f, 0, 0}), Turn(20, {0, 0, 0, 0}, {0, -0.45f, 0, 0}),
                     Held(20, 0, 0, kArmOut), Held(20, 0, 0, -kArmOut)}};
        case MOTION_HEAD_HELD:
            return {60,
                    {Held(60, -0.05f, 0, 0), Swing(60, {0, -0.45f, 0, 0}, {0, -0.38f, 0, 0}),
                     Held(60, 0, 0, kArmOut), Held(60, 0, 0, -kArmOut)}};
        case MOTION_HEAD_DOWN:
            return {20,
                    {Turn(20, {0, 0, 0, 0}, {0, 0.08f, 0, 0}), Turn(20, {0, 0, 0, 0}, {0, 0.4f, 0, 0}),
                     Held(20, 0, 0, kArmOut), Held(20, 0, 0, -kArmOut)}};
        default:  // MOTION_SLUMP
            return {
                80,
                {Swing(80, {0, 0.25f, 0, 0}, {0, 0.3f, 0, 0}), Swing(80, {0, 0.5f, 0, 0}, {0, 0.55f, 0, 0}),
                 Held(80, 0.1f, 0, 0.04f), Held(80, 0.1f, 0, -0.04f)}};
    }
}

// The rotation quaternion (x, y, z, w) of the pose's turns, about x first, then y, then z.
void Quaternion(const Pose& pose, float out[4]) {
    const float cx = std::cos(pose.x / 2), sx = std::sin(pose.x / 2);
    const float cy = std::cos(pose.y / 2), sy = std::sin(pose.y / 2);
    const float cz = std::cos(pose.z / 2), sz = std::sin(pose.z / 2);
    out[0] = sx * cy * cz - cx * sy * sz;
    out[1] = cx * sy * cz + sx * cy * sz;
    out[2] = cx * cy * sz - sx * sy * cz;
    out[3] = cx * cy * cz + sx * sy * sz;
}

// A motion's groups: per bone its bind place (one key at the motion's end, which holds it over
// the whole clip) and its turns.
std::vector<KeyGroup> MotionGroups(const Motion& motion) {
    std::vector<KeyGroup> groups;
    for (size_t b = 0; b < kBones; ++b) {
        size_t bone = 0;
        while (std::strcmp(kPlayerBones[bone], kScreenClipBones[b]) != 0) ++bone;
        float offset[3];
        PlayerBoneOffset(bone, offset);
        groups.push_back(
            {kScreenClipBones[b], kTranslateKeys, {{motion.frames, offset[0], offset[1], offset[2]}}});
        KeyGroup turn{kScreenClipBones[b], kRotateQuatKeys, {}};
        for (const Pose& pose : motion.bones[b]) {
            float q[4];
            Quaternion(pose, q);
            turn.keys.push_back({pose.time, q[0], q[1], q[2], q[3]});
        }
        groups.push_back(turn);
    }
    return groups;
}

}  // namespace

// Each motion's groups one run, the clips pointing at their motions' runs.
Bytes ScreenClips() {
    std::vector<std::vector<KeyGroup>> motions;
    for (int m = 0; m < MOTION_COUNT; ++m) motions.push_back(MotionGroups(MakeMotion(ScreenMotion(m))));
    std::vector<ClipRun> clips;
    for (const auto& clip : kScreenClipList) clips.push_back({clip.name, size_t(clip.motion)});
    return AnimationFile(clips, motions);
}

// The same file, each clip's groups a run of its own.
Bytes NodeClipFile(const std::vector<NodeClip>& clips) {
    std::vector<ClipRun> names;
    std::vector<std::vector<KeyGroup>> runs;
    for (const NodeClip& clip : clips) {
        std::vector<KeyGroup> run;
        for (const NodeClipTrack& track : clip.tracks) {
            if (!track.translate.empty()) run.push_back({track.node, kTranslateKeys, track.translate});
            if (!track.rotate.empty()) run.push_back({track.node, kRotateQuatKeys, track.rotate});
        }
        names.push_back({clip.name, runs.size()});
        runs.push_back(std::move(run));
    }
    return AnimationFile(names, runs);
}

Bytes GaugeClips() {
    // A little of the star shows from the start, so that an empty gauge is still seen as one.
    const KeyGroup grow{
        kStarFillEntity, kScaleKeys, {{0.0f, 0.08f, 0.08f, 0.08f}, {kStarGaugeLength, 1.0f, 1.0f, 1.0f}}};
    return AnimationFile({{kStarGaugeClip, 0}}, {{grow}});
}

}  // namespace demo
