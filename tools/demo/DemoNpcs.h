#pragma once

// The demo data of the map characters and the spectators: one configuration file per NPC kind
// of the Han River, Shaolin and Mexico maps and for the passers-by, both spectator files of the
// demo pitch and of the Han River map, the NPC figure (the player's boxes) and the clips the
// characters play, each moving only the figure's origin. The demo pitch's four spectator places
// are where the map spectators and the aunt stand.

#include <cstddef>
#include <string>

#include "demo/DemoData.h"

namespace demo {

inline constexpr char kNpcModel[] = "Resource/model/Common/npc.ovm";
inline constexpr char kNpcModelName[] = "npc.ovm";
inline constexpr char kNpcClips[] = "Resource/animation/npc.ova";
inline constexpr char kNpcClipsName[] = "npc.ova";
// The mission coach's figure (looked up by its name without extension, as the missions give it).
inline constexpr char kCoachModel[] = "Resource/model/Common/Ntr01.ovm";
// The road cars' models, one per car kind, each named as its drive clip; the clips are among the
// characters' clips.
struct CarModelInfo {
    const char* name;
    float length, width, height;
};
inline constexpr CarModelInfo kCarModels[] = {{"bg01_iveco", 3.7f, 2.6f, 2.1f},
                                              {"bg01_che", 3.7f, 2.1f, 1.8f},
                                              {"bg01_bus", 5.2f, 2.4f, 2.4f},
                                              {"bg01_santana", 4.0f, 2.1f, 1.8f}};
inline std::string CarModelPath(const CarModelInfo& car) {
    return std::string("Resource/model/Common/") + car.name + ".ovm";
}

// A map kind's NPC entries: the type name, the group and the configuration file ("" for none).
struct NpcEntry {
    const char* type;
    const char* group;
    const char* file;
    float x, z;
};
inline constexpr NpcEntry kHanRiverNpcs[] = {
    {"BackAunt", "", "Resource/map/hanriver/xml/npc_aunt.xml", -5.0f, 13.0f},
    {"BicycleRider", "", "Resource/map/hanriver/xml/npc_bicycle.xml", 0.0f, 0.0f},
    {"TourShip", "", "Resource/map/hanriver/xml/npc_ship.xml", 0.0f, 0.0f},
    {"Couple", "", "Resource/map/hanriver/xml/npc_couple.xml", 0.0f, 0.0f},
    {"SlipBoy", "", "Resource/map/hanriver/xml/npc_skateboy.xml", 0.0f, 0.0f},
    {"Passers", "", "Resource/map/hanriver/xml/npc_passers_0.xml", 0.0f, 0.0f},
    {"Passers", "", "Resource/map/hanriver/xml/npc_passers_1.xml", 0.0f, 0.0f},
};
inline constexpr NpcEntry kShaolinNpcs[] = {
    {"ChiefMonk", "", "", 0.0f, -14.0f},
    {"DefenceMonk", "", "Resource/map/shaolin/xml/npc_defencemonk.xml", 0.0f, 0.0f},
    {"SleepMonk", "", "Resource/map/shaolin/xml/npc_sleepmonk.xml", 0.0f, 0.0f},
    {"TraningMonk", "", "Resource/map/shaolin/xml/npc_traningmonk.xml", 0.0f, 0.0f},
    {"MonkShooter", "", "", 10.0f, -6.0f},
    {"ShaolinGang", "", "Resource/map/shaolin/xml/npc_gang.xml", 0.0f, 0.0f},
};
inline constexpr NpcEntry kMexicoNpcs[] = {
    {"MexicoChief", "", "", -8.0f, -13.0f},
    {"SandMan", "", "Resource/map/mexico/xml/npc_sandman.xml", 0.0f, 0.0f},
    {"DanceGuy", "Boy", "Resource/map/mexico/xml/npc_danceguy.xml", 0.0f, 0.0f},
    {"GuitarMan", "", "", 8.0f, -13.0f},
    {"ScubaBoy", "", "", 0.0f, 14.0f},
    {"PlayBoy", "", "", 14.0f, -13.0f},
};
inline constexpr NpcEntry kTrainingNpcs[] = {
    {"Coach", "", "", -18.0f, -11.0f},
    {"Ballman", "", "", 18.0f, -11.0f},
    {"BigMama", "", "", 0.0f, 0.0f},
};
// The demo's maps with characters: each stands on the pitch's scene, under its own folder
// ("Resource/map/<name>/"), with its kind's entries, its spectators and crowd, and its map task.
struct NpcMap {
    int id;
    const char* name;
    const NpcEntry* entries;
    size_t count;
    const char* task;
};
// The training ground, where the practice is played.
inline constexpr int kTrainingMapId = 5;
inline constexpr NpcMap kNpcMaps[] = {
    {2, "hanriver", kHanRiverNpcs, sizeof kHanRiverNpcs / sizeof kHanRiverNpcs[0], "CarTask_HR"},
    {3, "shaolin", kShaolinNpcs, sizeof kShaolinNpcs / sizeof kShaolinNpcs[0], ""},
    {4, "mexico", kMexicoNpcs, sizeof kMexicoNpcs / sizeof kMexicoNpcs[0], ""},
    {kTrainingMapId, "training", kTrainingNpcs, sizeof kTrainingNpcs / sizeof kTrainingNpcs[0], ""},
};
inline std::string NpcMapFolder(const NpcMap& map) {
    return std::string("Resource/map/") + map.name + "/";
}
// The spectator files of a map: the crowd's and the map's own.
inline constexpr const char* kSpectatorMaps[] = {"pitch", "hanriver", "shaolin", "mexico", "training"};
inline constexpr char kCommonSpectatorsPattern[] = "Resource/map/%s/xml/CommonSpectators.xml";
inline constexpr char kMapSpectatorsPattern[] = "Resource/map/%s/xml/Spectators.xml";

// The clips of the characters: name, length in frames, the origin's travel over one playing.
extern const ClipInfo kNpcClipList[];
extern const size_t kNpcClipCount;

}  // namespace demo
