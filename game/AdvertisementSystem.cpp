/*
 * Shows changing advert textures on game objects, grouped into zones, through a replaceable engine
 * interface. The ADV_ functions forward to one global CAdvertSystem, which holds the engine and
 * owns the zones; each zone owns its objects. Initialize first, then register zones and their
 * objects, then enter a zone, since objects get their engine instances on entry and cannot be
 * added afterwards. Update then drives the engine clock and the objects' callbacks until the zone
 * is left. A failed start sets an error flag that makes later system calls refuse.
 */
#include "AdvertisementSystem.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/Clock.h"
#include "platform/Path.h"
#include "platform/Report.h"
#include "platform/TextCodec.h"

namespace {

// Null before ADV_Initialize, after ADV_Release, and while adverts are disabled; the ADV_
// functions check it before forwarding.
CAdvertSystem* g_pSystem = nullptr;
// Set by the CAdvertSystem constructor and not cleared on release, so the callback must stay
// callable for as long as AdvertLog may be used.
AdvertLogCallback g_pLog = nullptr;

constexpr uint32_t kEngineVersion = 0x03050000;

// The stand-in engine: every call succeeds, no object ever has a creative.
class CInertObject final : public IDFObject {
public:
    // With no change ever reported, CAdvertObject::Update does not call the copy callback on this
    // engine's objects.
    bool IsCreativeChanged() override { return false; }
    void SetDisplayInfo(int32_t, const void*) override {}
    int32_t CopyTexture(void*, int32_t, int32_t, int32_t, int32_t, int32_t) override { return 0; }
    int32_t GetTextureInfo(int32_t, int32_t record[4]) override {
        // A zero record reaches the game as a texture of size 0 by 0 with format 0.
        record[0] = record[1] = record[2] = record[3] = 0;
        return 0;
    }
};

class CInertEngine final : public IDFEngine {
public:
    int32_t Start(uint32_t, const void*) override {
        // The code AdvertErrorText gives as "Engine already started."
        if (m_bStarted) return -5;
        m_bStarted = true;
        return 0;
    }
    // Deletes itself, so it must come from new, and the pointer is dead once this returns.
    void Release() override { delete this; }
    int32_t CreateObject(const char* name, IDFObject** out) override {
        if (name == nullptr || out == nullptr) return -29;
        *out = new CInertObject;
        return 0;
    }
    int32_t DestroyObject(IDFObject* object) override {
        delete object;
        return 0;
    }
    // Nothing is left to do here, because CAdvertZone::Leave destroys the objects one by one
    // beforehand.
    int32_t DestroyZoneObjects(const char*) override { return 0; }
    void Update(float) override {}
    int32_t EnterZone(const char*) override { return 0; }
    int32_t LeaveZone(const char*) override { return 0; }
    void SetNetworkParameterA(int32_t) override {}
    void SetNetworkParameterB(int32_t) override {}
    void EnableNetwork(bool) override {}

private:
    bool m_bStarted = false;
};

IDFEngine* CreateInertEngine() {
    return new CInertEngine;
}

// Stays non-null: SetDFEngineFactory puts the inert factory in place of a null one.
DFEngineFactory g_pFactory = CreateInertEngine;

// Maps the engine's texture format numbers to the game's: 5 becomes 2 and 7 becomes 4, for
// instance. A number not listed gives 0.
int32_t GameFormat(int32_t engineFormat) {
    switch (engineFormat) {
        case 1:
            return 1;
        case 5:
            return 2;
        case 6:
            return 3;
        case 7:
            return 4;
        default:
            return 0;
    }
}

// The cut to 32 bits wraps after about 49.7 days; CAdvertSystem::Update takes differences that
// allow for it.
uint32_t NowMs() {
    return uint32_t(platform::NowMilliseconds());
}

// Builds the map key of an object in its zone: "banner" with instance 2 gives "banner__auto_2".
// Registering and looking up must both use it.
std::string Key(const char* name, int32_t instance) {
    return std::string(name) + "__auto_" + std::to_string(instance);
}

// A fault in the advertising data: a report, and the operation is refused; the program goes on.
void AdvertFault(int line, const char* what) {
    platform::Reportf(platform::ReportLevel::Error, platform::ReportChannel::Debug,
                      "ADVERT SYSTEM: Fatal Error [ File:%s, Line:%d ]\n%s\n",
                      ".\\Source\\AdvertisementSystem", line, what);
}

}  // namespace

IDFEngine* CreateDFEngine() {
    return g_pFactory != nullptr ? g_pFactory() : nullptr;
}

// Affects engines created from now on, not one already running. The previous factory is returned
// so that a caller can put it back.
DFEngineFactory SetDFEngineFactory(DFEngineFactory factory) {
    DFEngineFactory previous = g_pFactory;
    g_pFactory = factory != nullptr ? factory : CreateInertEngine;
    return previous;
}

// Codes not in the table, 0 among them, give "Unknown error!". The texts are literals, so the
// pointer stays valid and must not be freed.
const char* AdvertErrorText(int32_t code) {
    static const struct {
        int32_t code;
        const char* text;
    } kTexts[] = {
        {-1, "General error."},
        {-2, "Engine not started."},
        {-3, "Failed to open file."},
        {-4, "Header does not match engine version."},
        {-5, "Engine already started."},
        {-6, "Invalid object id."},
        {-7, "Invalid zone id."},
        {-8, "Invalid root folder."},
        {-9, "method not implemented."},
        {-19, "Memory allocation failed."},
        {-20, "Sound system already initialized."},
        {-21, "Sound system error."},
        {-22, "Invalid engine property."},
        {-24, "Creative was already released."},
        {-25, "An handled exception occurred."},
        {-26, "Action not supported."},
        {-27, "Creative are already downloading from server."},
        {-29, "Invalid parameter."},
        {-30, "This action cannot be performed when not in profiling mode."},
        {-31, "Creative file not found."},
        {-32, "Zone already started."},
        {-33,
         "Method should only be called from the main thread (from which the Start() method was called)."},
        {-34, "Invalid texture level."},
        {-35, "Creative file type is unsupported."},
    };
    for (const auto& entry : kTexts) {
        if (entry.code == code) return entry.text;
    }
    return "Unknown error!";
}

void AdvertLog(const char* format, ...) {
    if (g_pLog == nullptr || format == nullptr) return;
    char message[1024];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (length < 0) return;
    // vsnprintf returns the length the whole text needs, so 1023 characters fit beside the
    // terminator and 1024 do not. A message that was cut is reported as a fault instead of being
    // logged in part.
    if (length >= int(sizeof message)) {
        AdvertFault(__LINE__, "log message longer than 1023 characters");
        return;
    }
    g_pLog(message);
}

// ---- objects

CAdvertObject::CAdvertObject(IDFEngine* engine, const std::string& name, int32_t instance,
                             AdvertCopyCallback copy, AdvertDisplayCallback display)
    : m_pEngine(engine), m_Name(name), m_Instance(instance), m_Copy(copy), m_Display(display) {}

CAdvertObject::~CAdvertObject() {
    DestroyInstance();
}

void CAdvertObject::CreateInstance() {
    if (m_pEngine == nullptr) return;
    // Numbers start at 1 in RegisterObject. A second creation would overwrite m_pObject and lose
    // the only pointer to the first instance.
    if (m_pObject != nullptr || m_Instance <= 0) {
        AdvertFault(__LINE__, "CAdvertObject::CreateInstance on an object with an instance or number 0");
        return;
    }
    const std::string number = std::to_string(m_Instance);
    const int32_t result = m_pEngine->CreateObject(m_Name.c_str(), &m_pObject);
    if (result >= 0 && m_pObject != nullptr) {
        AdvertLog("CAdvertObject::CreateInstance - finish to create instance<%s>[%s].", m_Name.c_str(),
                  number.c_str());
    } else {
        // An engine may have written a pointer and still failed. The other methods take a non-null
        // m_pObject as proof of an instance, so it is reset.
        m_pObject = nullptr;
        AdvertLog("CAdvertObject::CreateInstance - fail[%d] to create instance<%s>[%s].", result,
                  m_Name.c_str(), number.c_str());
    }
}

void CAdvertObject::DestroyInstance() {
    if (m_pEngine == nullptr || m_pObject == nullptr) return;
    const int32_t result = m_pEngine->DestroyObject(m_pObject);
    // On failure the pointer is kept, so a later call, such as the one from the destructor, tries
    // again.
    if (result < 0) {
        AdvertLog("CAdvertObject::DestroyInstance - fail[%d] to remove instance<%s>[%d].", result,
                  m_Name.c_str(), m_Instance);
        return;
    }
    m_pObject = nullptr;
    AdvertLog("CAdvertObject::DestroyInstance - finish to destroy instance<%s>[%d].", m_Name.c_str(),
              m_Instance);
}

bool CAdvertObject::GetTextureInfo(AdvertTextureInfo* out) {
    if (m_pObject == nullptr || out == nullptr) return false;
    int32_t raw[4] = {};
    const int32_t result = m_pObject->GetTextureInfo(0, raw);
    // A failure leaves the caller's structure untouched.
    if (result < 0) {
        AdvertLog("CAdvertObject::GetTextureInfo - fail[%d] to GetTextureInfo<%s>[%d].", result,
                  m_Name.c_str(), m_Instance);
        return false;
    }
    // The engine's record starts with the format: {5, 256, 128, 9} becomes width 256, height 128,
    // third 9 and format 2.
    out->width = raw[1];
    out->height = raw[2];
    out->third = raw[3];
    out->format = GameFormat(raw[0]);
    return true;
}

bool CAdvertObject::CopyTexture(void* destination, const AdvertTextureInfo& info) {
    if (m_pObject == nullptr || destination == nullptr) return false;
    // The engine is not told how large the destination is, so the caller must provide room for the
    // texture that info describes.
    const int32_t result = m_pObject->CopyTexture(destination, 0, info.width, info.height, info.third, 0);
    if (result < 0) {
        AdvertLog("CAdvertObject::CopyTexture - fail[%d] to CopyTexture<%s>[%d].", result, m_Name.c_str(),
                  m_Instance);
        return false;
    }
    return true;
}

void CAdvertObject::Update(uint8_t zoneValue) {
    if (m_pObject == nullptr) return;
    // The display callback runs on each update, the copy callback only after a change. The display
    // callback must not leave the zone, because m_pObject is used again right after it.
    if (m_Display != nullptr) m_Display(m_Name.c_str(), m_Instance, this, m_pUser, zoneValue);
    if (m_pObject->IsCreativeChanged() && m_Copy != nullptr)
        m_Copy(m_Name.c_str(), m_Instance, this, m_pUser);
}

// ---- zones

CAdvertZone::CAdvertZone(IDFEngine* engine, const std::string& name) : m_Name(name), m_pEngine(engine) {}

CAdvertZone::~CAdvertZone() {
    // Each object's destructor may still call the engine, so zones have to go before the engine is
    // released.
    m_Objects.clear();
}

int32_t CAdvertZone::RegisterObject(const char* name, AdvertCopyCallback copy,
                                    AdvertDisplayCallback display) {
    // Instances are created only in Enter, so an object added to an entered zone would have none.
    // 0 means not registered.
    if (name == nullptr || copy == nullptr || m_bEntered) return 0;
    if (m_pEngine == nullptr) {
        AdvertFault(__LINE__, "an object made without engine");
        return 0;
    }
    // Takes the lowest free number, so the same name can be registered repeatedly: the first
    // "banner" gets 1, the next 2.
    int32_t n = 1;
    while (m_Objects.count(Key(name, n)) != 0) ++n;
    const std::string key = Key(name, n);
    m_Objects[key] = std::make_unique<CAdvertObject>(m_pEngine, name, n, copy, display);
    AdvertLog("CAdvertZone::RegisterObject - finish to register object<%s>[%d].", key.c_str(), n);
    return n;
}

bool CAdvertZone::SetObjectInfo(const char* name, void* user, uint8_t flag, int32_t instance) {
    // 0 is what RegisterObject returns on failure, so its result can be passed on unchecked.
    if (name == nullptr || instance == 0) return false;
    const auto found = m_Objects.find(Key(name, instance));
    if (found == m_Objects.end()) return false;
    // Handed back to both callbacks on each update; it is neither copied nor freed here, so what
    // it points to must outlive its use there.
    found->second->m_pUser = user;
    found->second->m_Flag = flag;
    return true;
}

bool CAdvertZone::Enter(uint8_t value) {
    if (m_bEntered) return false;
    const int32_t result = m_pEngine->EnterZone(m_Name.c_str());
    // A refusal leaves the zone not entered, so entering can be tried again.
    if (result < 0) {
        AdvertLog("CAdvertZone::Enter - fail[%d] to enter the zone<%s>.", result, m_Name.c_str());
        return false;
    }
    m_Value = value;
    m_bEntered = true;
    AdvertLog("CAdvertZone::Enter - finish to enter the zone<%s>.", m_Name.c_str());
    // An object that gets no instance does not undo the entry; its Update simply returns early.
    for (auto& [key, object] : m_Objects) object->CreateInstance();
    return true;
}

bool CAdvertZone::Leave() {
    if (!m_bEntered) return false;
    // Instances are destroyed while the engine still has the zone entered, and only then is it
    // left. The final sweep by name is a last step whose failure is logged but does not change the
    // result.
    for (auto& [key, object] : m_Objects) object->DestroyInstance();
    m_pEngine->LeaveZone(m_Name.c_str());
    m_bEntered = false;
    AdvertLog("CAdvertZone::Leave - finish to leave the zone<%s>.", m_Name.c_str());
    const int32_t result = m_pEngine->DestroyZoneObjects(m_Name.c_str());
    if (result < 0)
        AdvertLog("CAdvertZone::Leave - fail[%d] to destroy all DfObjects<%s>.", result, m_Name.c_str());
    return true;
}

void CAdvertZone::Update() {
    for (auto& [key, object] : m_Objects) object->Update(m_Value);
}

// ---- the system

CAdvertSystem::CAdvertSystem(AdvertLogCallback log) {
    // Set before Initialize runs, so its messages already reach the callback.
    g_pLog = log;
}

CAdvertSystem::~CAdvertSystem() {
    Release();
}

void CAdvertSystem::SetError(int32_t code) {
    // Zero and positive codes mean success and do not clear an earlier error.
    if (code >= 0) return;
    m_bError = true;
    m_ErrorText = AdvertErrorText(code);
}

bool CAdvertSystem::Initialize(const std::u16string& root, const std::u16string& userRoot, int32_t value) {
    if (m_bError || m_pEngine != nullptr) return false;
    m_pEngine = CreateDFEngine();
    if (m_pEngine == nullptr) {
        m_bError = true;
        m_ErrorText = "CreateDFEngine - fail to create";
        return false;
    }
    const std::u16string here = platform::Utf8ToUtf16(platform::CurrentFolder());
    // Both folders are placed under the current one: with "/game" and "adverts" the engine gets
    // "/game/adverts".
    const std::u16string rootFolder = here + u"/" + root;
    const std::u16string userFolder = here + u"/" + userRoot;
    // Passed as an untyped pointer, so the order and types of the fields are part of the agreement
    // with the engine. The structure and both strings end with this function; an engine must copy
    // what it wants to keep.
    struct {
        const char16_t* root;
        const char16_t* userRoot;
        uint32_t zero[3];
        int32_t value;
        uint32_t zero2[2];
    } parameters = {rootFolder.c_str(), userFolder.c_str(), {0, 0, 0}, value, {0, 0}};
    SetError(m_pEngine->Start(kEngineVersion, &parameters));
    if (m_bError) {
        m_pEngine = nullptr;  // dropped, not released: the engine never started
        return false;
    }
    // Gives the first Update a starting point, so that it measures only the time since the engine
    // started.
    m_LastUpdate = NowMs();
    AdvertLog("CAdvertSystem::Initialize - finish to initialize IDFEngine.");
    return true;
}

bool CAdvertSystem::OpenNetwork(int32_t value) {
    if (m_bError || m_pEngine == nullptr) return false;
    // Opening twice counts as success, but the new value is not passed on; the network has to be
    // closed first for that.
    if (m_bNetworkOpen) return true;
    m_pEngine->SetNetworkParameterA(value);
    m_pEngine->SetNetworkParameterB(value);
    m_pEngine->EnableNetwork(true);
    m_bNetworkOpen = true;
    AdvertLog("CAdvertSystem::OpenNetwork - finish to open network.");
    return true;
}

bool CAdvertSystem::CloseNetwork() {
    if (m_bError || m_pEngine == nullptr) return false;
    if (m_bNetworkOpen) {
        m_pEngine->EnableNetwork(false);
        m_bNetworkOpen = false;
        AdvertLog("CAdvertSystem::CloseNetwork - finish to close network.");
    }
    return true;
}

bool CAdvertSystem::RegisterZone(const char* name) {
    if (m_pEngine == nullptr || m_bError || name == nullptr || strcasecmp(name, "") == 0) return false;
    // A second registration is refused, which keeps the existing zone and its objects.
    if (m_Zones.count(name) != 0) return false;
    m_Zones[name] = std::make_unique<CAdvertZone>(m_pEngine, name);
    return true;
}

CAdvertZone* CAdvertSystem::FindZone(const char* name) {
    // Answering null in the error state also makes entering, leaving and registering objects fail.
    // The zone stays owned by the system and is valid until Release.
    if (m_bError || name == nullptr) return nullptr;
    const auto found = m_Zones.find(name);
    return found != m_Zones.end() ? found->second.get() : nullptr;
}

bool CAdvertSystem::EnterZone(const char* name, int32_t value) {
    CAdvertZone* zone = FindZone(name);
    // The value is cut to 8 bits: 300 arrives as 44.
    if (zone == nullptr || !zone->Enter(uint8_t(value))) return false;
    // Entering does not leave a zone entered earlier; this holds the latest name.
    m_CurrentZone = name;
    return true;
}

bool CAdvertSystem::LeaveZone(const char* name) {
    CAdvertZone* zone = FindZone(name);
    if (zone == nullptr || !zone->Leave()) return false;
    m_CurrentZone.clear();
    return true;
}

void CAdvertSystem::Update() {
    if (m_bError || m_pEngine == nullptr) return;
    const uint32_t now = NowMs();
    // Unsigned subtraction stays right across the wrap: from 0xFFFFFFF0 to 0x10 is 32 ms, passed
    // on as 0.032 seconds.
    m_pEngine->Update(float(uint32_t(now - m_LastUpdate)) * 0.001f);
    m_LastUpdate = now;
    for (auto& [name, zone] : m_Zones) {
        if (zone->m_bEntered) zone->Update();
    }
}

void CAdvertSystem::Release() {
    if (m_pEngine == nullptr) return;
    // Zones that were not entered just return false. Leaving and clearing both come before the
    // engine's Release, because they still call it.
    for (auto& [name, zone] : m_Zones) zone->Leave();
    m_Zones.clear();
    m_CurrentZone.clear();
    m_pEngine->Release();
    m_bNetworkOpen = false;
    m_pEngine = nullptr;
    // Lets Initialize run again on this object. After a failed Initialize the engine is null and
    // this is not reached, so a new system is needed.
    m_bError = false;
    AdvertLog("CAdvertSystem::Release - finish to release IDFEngine.");
}

// ---- the C-style functions

CAdvertSystem* AdvertSystem() {
    return g_pSystem;
}

bool ADV_Initialize(AdvertLogCallback log, const char16_t* root, const char16_t* userRoot, int32_t value,
                    bool enabled) {
    if (g_pSystem != nullptr) return false;
    // Disabled adverts count as success but create no system, so the calls that follow return
    // false, 0 or null.
    if (!enabled) return true;
    g_pSystem = new CAdvertSystem(log);
    // On failure the system is kept, so ADV_IsError can report it, and ADV_Release has to come
    // before another attempt.
    return g_pSystem->Initialize(root != nullptr ? root : u"", userRoot != nullptr ? userRoot : u"", value);
}

bool ADV_OpenNetwork(int32_t value) {
    return g_pSystem != nullptr && g_pSystem->OpenNetwork(value);
}

bool ADV_CloseNetwork() {
    return g_pSystem != nullptr && g_pSystem->CloseNetwork();
}

bool ADV_RegisterZone(const char* zone) {
    return g_pSystem != nullptr && g_pSystem->RegisterZone(zone);
}

int32_t ADV_RegisterObjectToZone(const char* zone, const char* object, AdvertCopyCallback copy,
                                 AdvertDisplayCallback display) {
    if (g_pSystem == nullptr) return 0;
    CAdvertZone* found = g_pSystem->FindZone(zone);
    return found != nullptr ? found->RegisterObject(object, copy, display) : 0;
}

bool ADV_SetObjectInfo(const char* zone, const char* object, void* user, uint8_t flag, int32_t instance) {
    if (g_pSystem == nullptr) return false;
    CAdvertZone* found = g_pSystem->FindZone(zone);
    return found != nullptr && found->SetObjectInfo(object, user, flag, instance);
}

bool ADV_EnterZone(const char* zone, int32_t value) {
    return g_pSystem != nullptr && g_pSystem->EnterZone(zone, value);
}

bool ADV_LeaveZone(const char* zone) {
    return g_pSystem != nullptr && g_pSystem->LeaveZone(zone);
}

const char* ADV_GetCurrentZone() {
    if (g_pSystem == nullptr || g_pSystem->m_bError || g_pSystem->m_CurrentZone.empty()) return nullptr;
    // Points into the system's own string, so it should be used or copied before a zone is entered
    // or left.
    return g_pSystem->m_CurrentZone.c_str();
}

bool ADV_SetObjectDisplay(CAdvertObject* object, uint32_t value, float distance) {
    if (g_pSystem == nullptr || object == nullptr) return false;
    if (object->m_pObject == nullptr) {
        AdvertFault(__LINE__, "ADV_SetObjectDisplay on an object without instance");
        return false;
    }
    struct {
        float distance;
        uint32_t value;
    } pair = {distance, value};
    // A negative distance sends null in place of the pair, and value is then ignored. The pair
    // lives only for this call.
    object->m_pObject->SetDisplayInfo(0, distance >= 0.0f ? &pair : nullptr);
    return true;
}

bool ADV_GetTextureInfo(CAdvertObject* object, AdvertTextureInfo* info) {
    return g_pSystem != nullptr && object != nullptr && object->GetTextureInfo(info);
}

bool ADV_CopyTexture(CAdvertObject* object, void* destination, const AdvertTextureInfo& info) {
    return g_pSystem != nullptr && object != nullptr && destination != nullptr &&
           object->CopyTexture(destination, info);
}

bool ADV_IsError() {
    // False when adverts are disabled, since there is no system that could have failed.
    return g_pSystem != nullptr && g_pSystem->m_bError;
}

void ADV_Update() {
    if (g_pSystem != nullptr) g_pSystem->Update();
}

void ADV_Release() {
    if (g_pSystem == nullptr) return;
    g_pSystem->Release();
    // The destructor calls Release once more, which finds no engine and returns. Object pointers
    // received in callbacks are invalid from here on.
    delete g_pSystem;
    g_pSystem = nullptr;
}
