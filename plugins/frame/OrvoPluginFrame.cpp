/*
 * Holds the table that ties serializer class names to their library, manager and file patterns,
 * and carries plug-in slots through start and stop. A slot takes its patterns from the table by
 * class name; start then fills the slot's object pointer, and stop empties it again. That pointer
 * is the only state the two share, so it decides what a repeated start or stop does.
 */
#include "frame/OrvoPluginFrame.h"

#include <cstring>

namespace {

// A list whose first entry is already the terminator, so loops over the patterns run zero times
// and need no null test.
const char* const kNoPatterns[] = {nullptr};

const char* const kOVS[] = {"*.ovs", nullptr};
const char* const kOVT[] = {"*.ovt", nullptr};
const char* const kOVC[] = {"*.ovc", nullptr};
const char* const kGIF[] = {"*.gif", nullptr};
const char* const kPIG[] = {"*.pig", nullptr};
const char* const kOVM[] = {"*.ovm", nullptr};
const char* const kEPD[] = {"*.epd", nullptr};
const char* const kOVA[] = {"*.ova", nullptr};
const char* const kBMP[] = {"*.bmp", nullptr};
const char* const kICO[] = {"*.ico", nullptr};
const char* const kTGA[] = {"*.tga", nullptr};
const char* const kPCX[] = {"*.pcx", nullptr};
const char* const kJPG[] = {"*.jpg", "*.jpeg", nullptr};
const char* const kPNG[] = {"*.png", nullptr};
const char* const kTIF[] = {"*.tif", nullptr};
const char* const kDDS[] = {"*.dds", nullptr};
const char* const kPSD[] = {"*.psd", nullptr};
const char* const kHDR[] = {"*.hdr", nullptr};

const char* const kShaderSource = "OrvoShaderSourceManager";
const char* const kTexture = "OrvoTextureManager";
const char* const kModel = "OrvoModelManager";
const char* const kPhyResource = "OrvoPhyResourceManager";

// Class names must be unique here, because the lookup returns the first match. One library may
// serve several managers: the two OrvoPlugin_OVT_0100 rows go to the model and the physics
// manager.
const OrvoPluginSerializerInfo kTable[] = {
    {"OrvoPlugin_OVS_0100", "OrvoOVSSerializer", kShaderSource, kOVS},
    {"OrvoPlugin_OVT_0100", "OrvoOVTSerializer", kModel, kOVT},
    {"OrvoPlugin_OVT_0100", "OrvoOVCSerializer", kPhyResource, kOVC},
    {"OrvoPlugin_GIF_0100", "OrvoGIFSerializer", kShaderSource, kGIF},
    {"OrvoPlugin_PIG_0110", "OrvoPIGSerializer", kTexture, kPIG},
    {"OrvoPlugin_OVM_0100", "OrvoOVMSerializer", kModel, kOVM},
    {"OrvoPlugin_EPD_0109", "OrvoEPDSerializer", "OrvoEffectSourceManager", kEPD},
    {"OrvoPlugin_OVA_0101", "OrvoOVASerializer", "OrvoAnimationSourceManager", kOVA},
    {"OrvoPlugin_CxImage_0599", "OrvoBMPSerializer", kTexture, kBMP},
    {"OrvoPlugin_CxImage_0599", "OrvoICOSerializer", kTexture, kICO},
    {"OrvoPlugin_CxImage_0599", "OrvoTGASerializer", kTexture, kTGA},
    {"OrvoPlugin_CxImage_0599", "OrvoPCXSerializer", kTexture, kPCX},
    {"OrvoPlugin_CxImage_0599", "OrvoJPGSerializer", kTexture, kJPG},
    {"OrvoPlugin_CxImage_0599", "OrvoPNGSerializer", kTexture, kPNG},
    {"OrvoPlugin_CxImage_0599", "OrvoTIFSerializer", kTexture, kTIF},
    {"OrvoPlugin_DevIL_0168", "OrvoDDSSerializer", kTexture, kDDS},
    {"OrvoPlugin_DevIL_0168", "OrvoPSDSerializer", kTexture, kPSD},
    {"OrvoPlugin_DevIL_0168", "OrvoHDRSerializer", kTexture, kHDR},
};

}  // namespace

const OrvoPluginSerializerInfo* OrvoPluginSerializerTable(int& count) {
    count = static_cast<int>(sizeof(kTable) / sizeof(kTable[0]));
    return kTable;
}

// Compares the text exactly, case included, and returns a pointer into the static table, which the
// caller must not free.
const OrvoPluginSerializerInfo* OrvoPluginFindSerializer(const char* serializer) {
    if (!serializer) return nullptr;
    for (const OrvoPluginSerializerInfo& info : kTable)
        if (std::strcmp(info.pSerializer, serializer) == 0) return &info;
    return nullptr;
}

const char* const* OrvoPluginPatterns(const char* serializer) {
    const OrvoPluginSerializerInfo* info = OrvoPluginFindSerializer(serializer);
    return info ? info->pPatterns : kNoPatterns;
}

// Creation and registration are separate passes, so every object is made before a manager hears of
// the first one. The second pass also visits slots filled by an earlier start.
void OrvoPluginStart(OrvoPluginSlot* slots, int count) {
    // A slot that still holds its object (a second start) keeps it rather than losing it.
    for (int i = 0; i < count; ++i)
        if (!slots[i].pObject) slots[i].pObject = slots[i].pfnCreate();
    for (int i = 0; i < count; ++i) {
        // An object the heap could not give is never registered, nor one whose manager is missing.
        if (!slots[i].pObject || !slots[i].pfnManagerExists()) continue;
        // One object serves all its patterns: the JPG serializer is registered twice with the same
        // pointer, for "*.jpg" and then "*.jpeg".
        for (const char* const* pattern = slots[i].pPatterns; *pattern; ++pattern)
            slots[i].pfnRegister(OrvoString(*pattern), slots[i].pObject);
    }
}

// Unregistering comes before destruction so that no manager is left holding a pattern whose object
// is already deleted.
void OrvoPluginStop(OrvoPluginSlot* slots, int count) {
    for (int i = 0; i < count; ++i) {
        if (!slots[i].pObject || !slots[i].pfnManagerExists()) continue;
        for (const char* const* pattern = slots[i].pPatterns; *pattern; ++pattern)
            slots[i].pfnUnregister(OrvoString(*pattern));
    }
    for (int i = 0; i < count; ++i) {
        if (!slots[i].pObject) continue;
        slots[i].pfnDestroy(slots[i].pObject);
        // Clearing the pointer makes a second stop skip the slot and lets a later start create a
        // new object.
        slots[i].pObject = nullptr;
    }
}
