#pragma once

// The game's side of the advertising system: its zones and billboards, the texture each
// billboard instance fills, the callbacks that pass display information to the engine and copy
// new creatives into those textures, and the zone switch of the loading screens. Advertising
// runs in editions 1, 2 and 4 only.

#include <cstdint>
#include <map>

#include "AdvertisementSystem.h"
#include "Common/OrvoString.h"

struct IgadNameLess {
    bool operator()(const OrvoString& a, const OrvoString& b) const;
};
typedef std::map<OrvoString, std::map<int32_t, OrvoString>, IgadNameLess> CIgadTextureMap;
CIgadTextureMap& IgadTextureMap();

// Whether the match shows its "advertisement" effect node (the midfield billboards copy and
// display only then); the match sets it.
void IgadSetMidFieldShown(bool shown);

void InitIGAD(int32_t edition);
void ReleaseIGAD();
bool IgadSwitchZone(const OrvoString& zone, int32_t value);

void CallbackCopyTex(const char* name, int32_t instance, CAdvertObject* object, void* user);
void MidFieldCallbackCopyTex(const char* name, int32_t instance, CAdvertObject* object, void* user);
void IgadObjectDisplay(const char* name, int32_t instance, CAdvertObject* object, void* user,
                       uint8_t zoneValue);
void IgadMidFieldObjectDisplay(const char* name, int32_t instance, CAdvertObject* object, void* user,
                               uint8_t zoneValue);
void IgadLog(const char* message);

// The bytes a creative of that size takes in a game format (0 when it has no size).
uint32_t IgadExpectedSize(const AdvertTextureInfo& info);
