#pragma once

// The GUI's XML parsers turn a document into element-start and element-end calls on a handler,
// each start with the element's attributes as GUI strings; text and comments are not passed
// on. The libxml2 parser reads files, or memory blocks registered with the pointer manager
// (resource group "__sys_ptr_mgr__"), with network access and external entities off. The Xdb
// parser reads documents from the Xdb packs loaded into this library and hands memory blocks
// to an embedded libxml2 parser. Schema names are accepted and not used. A document with an
// element of more than MAX_ATTRIBUTES attributes (declared defaults included) is refused with
// CXmlException.

#include <cstddef>
#include <cstdint>

#include "OrvoGUIString.h"

namespace ORVOGUI {

class ORVOGUI_EXPORT CXmlAttributes {
public:
    CXmlAttributes();
    virtual ~CXmlAttributes();

    // A name that exists gets the new value.
    void Add(const CString& name, const CString& value);
    bool IsAttributePresent(const CString& name) const;
    std::size_t GetCount() const { return m_Attributes.size(); }
    // An absent name throws CUnknownObjectException.
    const CString& GetValue(const CString& name) const;
    CString GetValueAsString(const CString& name, const CString& defaultValue = CString()) const;
    // "false"/"0" and "true"/"1"; anything else throws CInvalidRequestException.
    bool GetValueAsBool(const CString& name, bool defaultValue = false) const;
    // Leading white space, a sign and digits; what follows is ignored. No digits throws.
    std::int32_t GetValueAsInteger(const CString& name, std::int32_t defaultValue = 0) const;
    float GetValueAsFloat(const CString& name, float defaultValue = 0.0f) const;
    // Every attribute by name, for readers that check the names they are given.
    const CMap<CString, CString>& GetAll() const { return m_Attributes; }

    // UTF-8 conveniences.
    bool IsAttributePresent(const char* name) const { return IsAttributePresent(StringFromUTF8(name)); }
    CString GetValueAsString(const char* name, const char* defaultValue = "") const {
        return GetValueAsString(StringFromUTF8(name), StringFromUTF8(defaultValue));
    }

private:
    CMap<CString, CString> m_Attributes;
};

class ORVOGUI_EXPORT CXmlHandler {
public:
    virtual ~CXmlHandler();
    virtual void ElementStart(const CString& element, const CXmlAttributes& attributes);
    virtual void ElementEnd(const CString& element);
};

class ORVOGUI_EXPORT CXmlParser {
public:
    ORVO_HEAP_OPERATORS
    CXmlParser();
    virtual ~CXmlParser();

    virtual void ParseXmlFile(CXmlHandler& handler, const CString& fileName, const CString& schemaName,
                              const CString& resourceGroup) = 0;

    bool Initialize();
    void Cleanup();
    bool IsInitialized() const { return m_bInitialised; }
    const CString& GetIdentifier() const { return m_strIdentifier; }

    // The resource group that names a memory block of the pointer manager.
    static const CString& PointerGroup();

    // The most attributes an element may have (the bound of the one guarded XML reader,
    // xml/OrvoXmlDocument.h).
    static constexpr std::size_t MAX_ATTRIBUTES = 4096;

protected:
    virtual bool InitializeImpl() = 0;
    virtual void CleanupImpl() = 0;

    CString m_strIdentifier;
    bool m_bInitialised = false;
};

class ORVOGUI_EXPORT CLibxml2Parser : public CXmlParser {
public:
    CLibxml2Parser();
    void ParseXmlFile(CXmlHandler& handler, const CString& fileName, const CString& schemaName,
                      const CString& resourceGroup) override;
    // Parses a document held in memory (the fuzz target and memory blocks use it).
    void ParseXmlMemory(CXmlHandler& handler, const void* data, std::size_t size, const CString& name);

protected:
    bool InitializeImpl() override { return true; }
    void CleanupImpl() override {}

private:
    CXmlHandler* m_pHandler = nullptr;
};

class ORVOGUI_EXPORT CXdbParser : public CXmlParser {
public:
    CXdbParser();
    void ParseXmlFile(CXmlHandler& handler, const CString& fileName, const CString& schemaName,
                      const CString& resourceGroup) override;

protected:
    bool InitializeImpl() override;
    void CleanupImpl() override;

private:
    CXmlHandler* m_pHandler = nullptr;
    CLibxml2Parser m_Libxml2;
};

// Loads an Xdb pack file into this library's own set of packs (those the Xdb parser reads);
// false when the pack cannot be loaded. The kernel's packs are a separate set.
ORVOGUI_EXPORT bool LoadXdbPack(const char* path);
ORVOGUI_EXPORT void UnloadAllXdbPacks();

}  // namespace ORVOGUI
