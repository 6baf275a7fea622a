#pragma once

// The advertising system: billboards of the loading screens and the match maps grouped in zones
// that are entered and left as a whole, over an outside advertising engine reached through the
// ADV_ functions. The engine here is an inert stand-in: it starts, accepts every call, never has
// a creative to show and makes no network traffic. Failures are reports, never boxes that end
// the game.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class IDFObject {
public:
    virtual ~IDFObject() = default;
    virtual bool IsCreativeChanged() = 0;
    virtual void SetDisplayInfo(int32_t zero, const void* displayPair) = 0;
    virtual int32_t CopyTexture(void* destination, int32_t zero, int32_t width, int32_t height, int32_t third,
                                int32_t zero2) = 0;
    // Fills a record of four int32: engine format, width, height, third value.
    virtual int32_t GetTextureInfo(int32_t zero, int32_t record[4]) = 0;
};

class IDFEngine {
public:
    virtual ~IDFEngine() = default;
    virtual int32_t Start(uint32_t version, const void* parameters) = 0;
    virtual void Release() = 0;
    virtual int32_t CreateObject(const char* name, IDFObject** out) = 0;
    virtual int32_t DestroyObject(IDFObject* object) = 0;
    virtual int32_t DestroyZoneObjects(const char* zone) = 0;
    virtual void Update(float seconds) = 0;
    virtual int32_t EnterZone(const char* zone) = 0;
    virtual int32_t LeaveZone(const char* zone) = 0;
    virtual void SetNetworkParameterA(int32_t value) = 0;
    virtual void SetNetworkParameterB(int32_t value) = 0;
    virtual void EnableNetwork(bool enable) = 0;
};

// Makes the advertising engine (the inert one), or null. Tests install a factory of their own
// (null restores the inert one); returns the one replaced.
typedef IDFEngine* (*DFEngineFactory)();
IDFEngine* CreateDFEngine();
DFEngineFactory SetDFEngineFactory(DFEngineFactory factory);

// The texts stored for the engine's error codes.
const char* AdvertErrorText(int32_t code);

struct AdvertTextureInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t third = 0;
    int32_t format = 0;  // 1: 4 bytes a pixel, 2: half a byte, 3: one byte, 4: unsized, 0: unknown
};

class CAdvertObject;
typedef void (*AdvertCopyCallback)(const char* name, int32_t instance, CAdvertObject* object, void* user);
typedef void (*AdvertDisplayCallback)(const char* name, int32_t instance, CAdvertObject* object, void* user,
                                      uint8_t zoneValue);
typedef void (*AdvertLogCallback)(const char* message);

class CAdvertObject {
public:
    CAdvertObject(IDFEngine* engine, const std::string& name, int32_t instance, AdvertCopyCallback copy,
                  AdvertDisplayCallback display);
    ~CAdvertObject();

    void CreateInstance();
    void DestroyInstance();
    bool GetTextureInfo(AdvertTextureInfo* out);
    bool CopyTexture(void* destination, const AdvertTextureInfo& info);
    void Update(uint8_t zoneValue);

    IDFEngine* m_pEngine;
    std::string m_Name;
    int32_t m_Instance;
    IDFObject* m_pObject = nullptr;
    void* m_pUser = nullptr;
    uint8_t m_Flag = 0;
    AdvertCopyCallback m_Copy;
    AdvertDisplayCallback m_Display;
};

class CAdvertZone {
public:
    CAdvertZone(IDFEngine* engine, const std::string& name);
    ~CAdvertZone();

    // The new object's instance number (1 upward), 0 when refused.
    int32_t RegisterObject(const char* name, AdvertCopyCallback copy, AdvertDisplayCallback display);
    bool SetObjectInfo(const char* name, void* user, uint8_t flag, int32_t instance);
    bool Enter(uint8_t value);
    bool Leave();
    void Update();

    bool m_bEntered = false;
    std::string m_Name;
    std::map<std::string, std::unique_ptr<CAdvertObject>> m_Objects;
    uint8_t m_Value = 0;
    IDFEngine* m_pEngine;
};

class CAdvertSystem {
public:
    explicit CAdvertSystem(AdvertLogCallback log);
    ~CAdvertSystem();

    bool Initialize(const std::u16string& root, const std::u16string& userRoot, int32_t value);
    bool OpenNetwork(int32_t value);
    bool CloseNetwork();
    bool RegisterZone(const char* name);
    CAdvertZone* FindZone(const char* name);
    bool EnterZone(const char* name, int32_t value);
    bool LeaveZone(const char* name);
    void Update();
    void Release();
    void SetError(int32_t code);

    IDFEngine* m_pEngine = nullptr;
    bool m_bNetworkOpen = false;
    std::map<std::string, std::unique_ptr<CAdvertZone>> m_Zones;
    std::string m_CurrentZone;
    uint32_t m_LastUpdate = 0;
    bool m_bError = false;
    std::string m_ErrorText = "no error!";
};

// The system; null while advertising is off.
CAdvertSystem* AdvertSystem();

bool ADV_Initialize(AdvertLogCallback log, const char16_t* root, const char16_t* userRoot, int32_t value,
                    bool enabled);
bool ADV_OpenNetwork(int32_t value);
bool ADV_CloseNetwork();
bool ADV_RegisterZone(const char* zone);
int32_t ADV_RegisterObjectToZone(const char* zone, const char* object, AdvertCopyCallback copy,
                                 AdvertDisplayCallback display);
bool ADV_SetObjectInfo(const char* zone, const char* object, void* user, uint8_t flag, int32_t instance);
bool ADV_EnterZone(const char* zone, int32_t value);
bool ADV_LeaveZone(const char* zone);
const char* ADV_GetCurrentZone();
bool ADV_SetObjectDisplay(CAdvertObject* object, uint32_t value, float distance);
bool ADV_GetTextureInfo(CAdvertObject* object, AdvertTextureInfo* info);
bool ADV_CopyTexture(CAdvertObject* object, void* destination, const AdvertTextureInfo& info);
bool ADV_IsError();
void ADV_Update();
void ADV_Release();

// The messages of the system, at most 1023 characters, to its log callback.
void AdvertLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
