// The screens' clip file: each motion's poses as a few keys per bone, written once as a run of
// key groups that every clip of the motion points at.

#include "demo/DemoScreenClips.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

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

const uint32_t kTranslate = 19, kRotateQuat = 12, kScale = 6;  // the engine's key types

void Put32(Bytes& out, size_t at, uint32_t value) {
    for (int b = 0; b < 4; ++b) out[at + b] = uint8_t(value >> (8 * b));
}
void PutFloat(Bytes& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const size_t at = out.size();
    out.resize(at + 4);
    Put32(out, at, bits);
}
void PutName(Bytes& out, size_t at, const std::string& name) {
    std::memcpy(&out[at], name.data(), std::min<size_t>(name.size(), 63));
}

// One key group: its track (a bone), key type and keys, each a time and its values.
struct KeyGroup {
    std::string track;
    uint32_t type;
    std::vector<std::vector<float>> keys;
};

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
            {kScreenClipBones[b], kTranslate, {{motion.frames, offset[0], offset[1], offset[2]}}});
        KeyGroup turn{kScreenClipBones[b], kRotateQuat, {}};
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

// Version "1.01": a 48-byte header, an 80-byte record per clip, a 96-byte record per key
// group (each motion's groups one run, the groups of one bone next to each other so that they
// make one track), then the keys of every group one after the other. A clip's record points at
// its motion's run.
Bytes ScreenClips() {
    std::vector<std::vector<KeyGroup>> motions;
    for (int m = 0; m < MOTION_COUNT; ++m) motions.push_back(MotionGroups(MakeMotion(ScreenMotion(m))));
    const size_t clips = sizeof kScreenClipList / sizeof kScreenClipList[0];
    size_t groups = 0;
    std::vector<size_t> firstGroup;
    for (const std::vector<KeyGroup>& motion : motions) {
        firstGroup.push_back(groups);
        groups += motion.size();
    }
    const size_t animationTable = 48, groupTable = animationTable + 80 * clips;
    const size_t keyData = groupTable + 96 * groups;
    Bytes out(keyData, 0);
    std::memcpy(&out[0],
                "OVA\0"
                "1.01",
                8);
    Put32(out, 24, uint32_t(clips));
    Put32(out, 28, uint32_t(animationTable));
    Put32(out, 32, uint32_t(groups));
    Put32(out, 36, uint32_t(groupTable));
    Put32(out, 40, uint32_t(keyData));
    for (size_t c = 0; c < clips; ++c) {
        const size_t record = animationTable + 80 * c;
        const ScreenMotion motion = kScreenClipList[c].motion;
        PutName(out, record, kScreenClipList[c].name);
        Put32(out, record + 64, 0);  // transform tracks
        Put32(out, record + 68, uint32_t(motions[motion].size()));
        Put32(out, record + 72, uint32_t(firstGroup[motion]));
    }
    size_t group = 0;
    for (const std::vector<KeyGroup>& motion : motions)
        for (const KeyGroup& keys : motion) {
            const size_t at = groupTable + 96 * group++;
            PutName(out, at, keys.track);
            Put32(out, at + 64, keys.type);
            Put32(out, at + 72, uint32_t(keys.keys.size()));
            Put32(out, at + 76, uint32_t(out.size() - keyData));
            for (const std::vector<float>& key : keys.keys)
                for (float value : key) PutFloat(out, value);
        }
    return out;
}

// The same layout, each clip's groups a run of its own.
Bytes NodeClipFile(const std::vector<NodeClip>& clips) {
    std::vector<std::vector<KeyGroup>> runs;
    size_t groups = 0;
    for (const NodeClip& clip : clips) {
        std::vector<KeyGroup> run;
        for (const NodeClipTrack& track : clip.tracks) {
            if (!track.translate.empty()) run.push_back({track.node, kTranslate, track.translate});
            if (!track.rotate.empty()) run.push_back({track.node, kRotateQuat, track.rotate});
        }
        groups += run.size();
        runs.push_back(std::move(run));
    }
    const size_t animationTable = 48, groupTable = animationTable + 80 * clips.size();
    const size_t keyData = groupTable + 96 * groups;
    Bytes out(keyData, 0);
    std::memcpy(&out[0],
                "OVA\0"
                "1.01",
                8);
    Put32(out, 24, uint32_t(clips.size()));
    Put32(out, 28, uint32_t(animationTable));
    Put32(out, 32, uint32_t(groups));
    Put32(out, 36, uint32_t(groupTable));
    Put32(out, 40, uint32_t(keyData));
    size_t group = 0;
    for (size_t c = 0; c < clips.size(); ++c) {
        const size_t record = animationTable + 80 * c;
        PutName(out, record, clips[c].name);
        Put32(out, record + 64, 0);  // transform tracks
        Put32(out, record + 68, uint32_t(runs[c].size()));
        Put32(out, record + 72, uint32_t(group));
        for (const KeyGroup& keys : runs[c]) {
            const size_t at = groupTable + 96 * group++;
            PutName(out, at, keys.track);
            Put32(out, at + 64, keys.type);
            Put32(out, at + 72, uint32_t(keys.keys.size()));
            Put32(out, at + 76, uint32_t(out.size() - keyData));
            for (const std::vector<float>& key : keys.keys)
                for (float value : key) PutFloat(out, value);
        }
    }
    return out;
}

Bytes GaugeClips() {
    // A little of the star shows from the start, so that an empty gauge is still seen as one.
    const KeyGroup grow{
        kStarFillEntity, kScale, {{0.0f, 0.08f, 0.08f, 0.08f}, {kStarGaugeLength, 1.0f, 1.0f, 1.0f}}};
    const size_t animationTable = 48, groupTable = animationTable + 80, keyData = groupTable + 96;
    Bytes out(keyData, 0);
    std::memcpy(&out[0],
                "OVA\0"
                "1.01",
                8);
    Put32(out, 24, 1);
    Put32(out, 28, uint32_t(animationTable));
    Put32(out, 32, 1);
    Put32(out, 36, uint32_t(groupTable));
    Put32(out, 40, uint32_t(keyData));
    PutName(out, animationTable, kStarGaugeClip);
    Put32(out, animationTable + 64, 0);  // transform tracks
    Put32(out, animationTable + 68, 1);
    Put32(out, animationTable + 72, 0);
    PutName(out, groupTable, grow.track);
    Put32(out, groupTable + 64, grow.type);
    Put32(out, groupTable + 72, uint32_t(grow.keys.size()));
    Put32(out, groupTable + 76, 0);
    for (const std::vector<float>& key : grow.keys)
        for (float value : key) PutFloat(out, value);
    return out;
}

}  // namespace demo
