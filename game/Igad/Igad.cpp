/*
 * Registers a fixed table of billboards with the advertising system and copies changed creatives
 * into game textures. InitIGAD starts the system, registers the zones, then the billboards, and
 * notes in IgadTextureMap which texture an object instance fills. The copy callbacks receive a
 * name and instance number, look the texture up in that map and let the engine write into its
 * locked buffer. A shared flag holds back the midfield billboards' callbacks until the match turns
 * it on. IgadSwitchZone leaves the current zone before entering another, and ReleaseIGAD empties
 * the map before shutting the system down.
 */
#include "Igad/Igad.h"

#include <cstring>
#include <string>

#include "Common/OrvoAssert.h"
#include "Shader/OrvoTexture.h"
#include "Shader/OrvoTextureManager.h"
#include "kernel/print.h"

namespace {

// Starts false, so midfield billboards neither copy nor display until IgadSetMidFieldShown(true).
bool g_bMidFieldShown = false;

// Selects the pair of callbacks that InitIGAD registers for a billboard.
enum Kind { ORDINARY, MIDFIELD };

struct Billboard {
    const char* zone;
    const char* object;
    Kind kind;
    // When set, InitIGAD calls ADV_SetObjectInfo for instance 1. That fixed number suits the rows
    // that set it, since their object names occur once in the table.
    bool objectInfo;
    const char* texture;
};

// In registration order; the four "vant_mxg_2d_out-in" entries are four instances of one object.
const Billboard kBillboards[] = {
    {"Zone_UI_0", "vant_loading_2d_1", ORDINARY, true, "logo_02.png"},
    {"Zone_UI_1", "vant_endland_2d_center", ORDINARY, false, "land_map_ad.dds"},
    {"Zone_GameMap_0", "vant_mxg_2d_out-in", ORDINARY, false, "bg02_guanggaopian.dds"},
    {"Zone_GameMap_0", "vant_mxg_2d_out-in", ORDINARY, false, "bg02_guanggaopian.dds"},
    {"Zone_GameMap_0", "vant_mxg_2d_out-in", ORDINARY, false, "bg02_guanggaopian.dds"},
    {"Zone_GameMap_0", "vant_mxg_2d_out-in", ORDINARY, false, "bg02_guanggaopian.dds"},
    {"Zone_GameMap_0", "vant_item_eff_box_0", ORDINARY, true, "eff_box.dds"},
    {"Zone_GameMap_0", "vant_midgame_2d_midfield_0", MIDFIELD, true, "eff_bg_ad.pig"},
    {"Zone_GameMap_1", "vant_wucao_2d_1", ORDINARY, false, "bg06_guanggaolan09"},
    {"Zone_GameMap_1", "vant_wucao_2d_2", ORDINARY, false, "bg06_guanggaolan01"},
    {"Zone_GameMap_1", "vant_wucao_2d_3", ORDINARY, false, "bg06_guanggaolan02"},
    {"Zone_GameMap_1", "vant_wucao_2d_4", ORDINARY, false, "bg06_guanggaolan03"},
    {"Zone_GameMap_1", "vant_wucao_2d_5", ORDINARY, false, "bg06_guanggaolan04"},
    {"Zone_GameMap_1", "vant_wucao_2d_6", ORDINARY, false, "bg06_guanggaolan05"},
    {"Zone_GameMap_1", "vant_wucao_2d_7", ORDINARY, false, "bg06_guanggaolan06"},
    {"Zone_GameMap_1", "vant_wucao_2d_8", ORDINARY, false, "bg06_guanggaolan07"},
    {"Zone_GameMap_1", "vant_wucao_2d_9", ORDINARY, false, "bg06_guanggaolan08"},
    {"Zone_GameMap_1", "vant_item_eff_box_1", ORDINARY, true, "eff_box.dds"},
    {"Zone_GameMap_1", "vant_midgame_2d_midfield_1", MIDFIELD, true, "eff_bg_ad.pig"},
    {"Zone_GameMap_2", "vant_shanghnt_2d_goal", ORDINARY, false, "cocacola_04.dds"},
    {"Zone_GameMap_2", "vant_item_eff_box_2", ORDINARY, true, "eff_box.dds"},
    {"Zone_GameMap_2", "vant_midgame_2d_midfield_2", MIDFIELD, true, "eff_bg_ad.pig"},
    {"Zone_GameMap_3", "vant_shikm_2d_awning", ORDINARY, false, "wa_01.dds"},
    {"Zone_GameMap_3", "vant_item_eff_box_3", ORDINARY, true, "eff_box.dds"},
    {"Zone_GameMap_3", "vant_midgame_2d_midfield_3", MIDFIELD, true, "eff_bg_ad.pig"},
};

// Must contain each zone named in kBillboards; InitIGAD registers these before the billboards that
// refer to them.
const char* const kZones[] = {"Zone_UI_0",      "Zone_UI_1",      "Zone_GameMap_0",
                              "Zone_GameMap_1", "Zone_GameMap_2", "Zone_GameMap_3"};

// The function name and line in the report are the same for each failure, so the message has to
// say which zone and object it concerns.
void ReportRegistration(const std::string& message) {
    OrvoAssert::Report("0", message.c_str(), ".\\Source\\Igad\\Igad", "InitIGAD", __LINE__);
}

// Fills the texture recorded for this object instance. A missing map entry, manager, texture or
// buffer ends the copy quietly and leaves the texture as it was.
void CopyInto(const char* name, int32_t instance, CAdvertObject* object, AdvertTextureInfo info) {
    const uint32_t expected = IgadExpectedSize(info);
    const auto names = IgadTextureMap().find(OrvoString(name));
    if (names == IgadTextureMap().end()) return;
    // Instance numbers start at 1 and the map's keys at 0, so instance 3 finds key 2.
    const auto textureName = names->second.find(instance - 1);
    if (textureName == names->second.end()) return;
    OrvoTextureManager* manager = OrvoTextureManager::GetSingletonPtr();
    if (manager == nullptr) return;
    OrvoTexturePtr texture(manager->Get(textureName->second, OrvoString()));
    if (texture.IsNull()) return;
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
    if (buffer.IsNull()) return;
    const uint32_t size = buffer->GetSizeInBytes();
    // The engine writes straight into the locked buffer, so the creative must have exactly the
    // buffer's size. An unsized or unknown format expects 0 bytes and is turned away by any buffer
    // that is not empty.
    if (size != expected) {
        ORVO_Print("Size error %s(%d->%d)\n", (std::string("CallbackCopyTex Error.Obj") + name).c_str(),
                   int(expected), int(size));
        return;
    }
    void* memory = buffer->Lock(0, size, OrvoBuffer::LOCK_DISCARD);
    if (memory != nullptr) ADV_CopyTexture(object, memory, info);
    buffer->Unlock();
    // The bit is added to the usage flags already set, and before UpdateContents runs.
    texture->SetUsage(texture->GetUsage() | 0x100);
    texture->UpdateContents();
}

}  // namespace

bool IgadNameLess::operator()(const OrvoString& a, const OrvoString& b) const {
    return OrvoString::Cmp(a.c_str(), b.c_str()) < 0;
}

// Built on the first call and kept for the whole program. InitIGAD and ReleaseIGAD empty it rather
// than replace it, so the reference stays valid.
CIgadTextureMap& IgadTextureMap() {
    static CIgadTextureMap map;
    return map;
}

void IgadSetMidFieldShown(bool shown) {
    g_bMidFieldShown = shown;
}

// For 256 x 128, which is 32768 pixels, format 1 gives 131072 bytes, format 2 gives 16384 and
// format 3 gives 32768.
uint32_t IgadExpectedSize(const AdvertTextureInfo& info) {
    const uint32_t pixels = uint32_t(info.width) * uint32_t(info.height);
    switch (info.format) {
        case 1:
            return pixels * 4;
        case 2:
            return pixels / 2;
        case 3:
            return pixels;
        default:
            return 0;
    }
}

void IgadLog(const char* message) {
    ORVO_Print("\n%s\n", message);
}

// The value 0 is also the bit pattern of 0.0f, which matches the form the midfield callback uses.
void IgadObjectDisplay(const char*, int32_t, CAdvertObject* object, void*, uint8_t) {
    ADV_SetObjectDisplay(object, 0, 10.0f);
}

void IgadMidFieldObjectDisplay(const char*, int32_t, CAdvertObject* object, void*, uint8_t) {
    if (!g_bMidFieldShown) return;
    const float value = 16650.0f;
    uint32_t bits = 0;
    // The parameter is an integer that carries the bits of a float, here 0x46821400. A plain
    // conversion would pass the integer 16650 instead.
    std::memcpy(&bits, &value, sizeof bits);
    ADV_SetObjectDisplay(object, bits, 10.0f);
}

void CallbackCopyTex(const char* name, int32_t instance, CAdvertObject* object, void*) {
    // Starts with format 0, so if nothing is filled in, the expected size is 0.
    AdvertTextureInfo info;
    ADV_GetTextureInfo(object, &info);
    CopyInto(name, instance, object, info);
}

void MidFieldCallbackCopyTex(const char* name, int32_t instance, CAdvertObject* object, void*) {
    // Printed before the flag is tested, so the log also shows calls that copy nothing.
    ORVO_Print("MidFieldCallbackCopyTex..................%s\n", name);
    if (!g_bMidFieldShown) return;
    AdvertTextureInfo info;
    ADV_GetTextureInfo(object, &info);
    CopyInto(name, instance, object, info);
}

// In other editions ADV_Initialize is still called, with enabled false, and nothing is registered
// afterwards. A false result is printed only when the system also reports an error.
void InitIGAD(int32_t edition) {
    const bool enabled = edition == 1 || edition == 2 || edition == 4;
    if (!ADV_Initialize(IgadLog, u"DFRoot", u"DFUserRoot", 0, enabled) && ADV_IsError())
        ORVO_Print("----------------ADVERT\n");
    if (!enabled) return;
    ADV_OpenNetwork(500);
    for (const char* zone : kZones) ADV_RegisterZone(zone);
    // Drops the entries of an earlier start, which could otherwise point an instance at an old
    // texture.
    IgadTextureMap().clear();
    for (const Billboard& board : kBillboards) {
        const bool mid = board.kind == MIDFIELD;
        // Instance numbers follow registration order, so the order of rows sharing a name decides
        // which texture each instance gets.
        const int32_t n = ADV_RegisterObjectToZone(board.zone, board.object,
                                                   mid ? MidFieldCallbackCopyTex : CallbackCopyTex,
                                                   mid ? IgadMidFieldObjectDisplay : IgadObjectDisplay);
        const std::string where = std::string("Zone:") + board.zone + ", Obj:" + board.object;
        if (n == 0) {
            std::string message = "ADV_RegisterObjectToZoneError." + where;
            if (std::string(board.object) == "vant_mxg_2d_out-in") {
                int earlier = 1;
                // Counts the rows of that name before this one, plus one, so the third of the four
                // is reported with " 3".
                for (const Billboard* b = kBillboards; b != &board; ++b)
                    earlier += std::strcmp(b->object, board.object) == 0 ? 1 : 0;
                message += " " + std::to_string(earlier);
            }
            ReportRegistration(message);
            // A refused billboard gets no map entry.
            continue;
        }
        // A failure here is reported, but the billboard keeps its registration and still gets its
        // texture entry.
        if (board.objectInfo && !ADV_SetObjectInfo(board.zone, board.object, nullptr, 1, 1))
            ReportRegistration("ADV_SetObjectInfoError." + where);
        IgadTextureMap()[OrvoString(board.object)][n - 1] = board.texture;
    }
}

// With the map emptied first, a copy callback arriving during the release finds no texture and
// returns.
void ReleaseIGAD() {
    IgadTextureMap().clear();
    ADV_Release();
}

// An empty name just leaves the current zone and returns true. The names are not compared, so
// switching to the current zone leaves it and enters it again.
bool IgadSwitchZone(const OrvoString& zone, int32_t value) {
    if (const char* current = ADV_GetCurrentZone(); current != nullptr) {
        const std::string name = current;  // the system's own text changes as the zone is left
        ADV_LeaveZone(name.c_str());
    }
    if (zone.Length() == 0) return true;
    return ADV_EnterZone(zone.c_str(), value);
}
