#pragma once

// Binary files for the GUI (font faces, textures): an owning byte block, and the provider that
// fills it. The default provider reads whole files from disk.

#include <cstddef>
#include <cstdint>

#include "OrvoGUIString.h"

namespace ORVOGUI {

// Owns its block: releasing frees it through the engine allocator.
class ORVOGUI_EXPORT CRawDataContainer {
public:
    CRawDataContainer() = default;
    ~CRawDataContainer() { Release(); }
    CRawDataContainer(const CRawDataContainer&) = delete;
    CRawDataContainer& operator=(const CRawDataContainer&) = delete;

    std::uint8_t* GetDataPtr() const { return m_pData; }
    std::size_t GetSize() const { return m_nSize; }
    void SetData(std::uint8_t* data, std::size_t size) {
        m_pData = data;
        m_nSize = size;
    }
    void Release();

private:
    std::uint8_t* m_pData = nullptr;
    std::size_t m_nSize = 0;
};

class ORVOGUI_EXPORT CResourceProvider {
public:
    ORVO_HEAP_OPERATORS
    CResourceProvider() = default;
    virtual ~CResourceProvider();
    virtual void LoadRawDataContainer(const CString& fileName, CRawDataContainer& container,
                                      const CString& resourceGroup) = 0;
    virtual void UnloadRawDataContainer(CRawDataContainer& container);

    const CString& GetDefaultResourceGroup() const { return m_strDefaultGroup; }
    void SetDefaultResourceGroup(const CString& group) { m_strDefaultGroup = group; }

protected:
    CString m_strDefaultGroup;
};

class ORVOGUI_EXPORT CDefaultResourceProvider : public CResourceProvider {
public:
    // Empty names, missing files and read errors throw; an empty file throws the 0-dimension
    // text of SOpNewCreator::CreateArray. The group is not used.
    void LoadRawDataContainer(const CString& fileName, CRawDataContainer& container,
                              const CString& resourceGroup) override;
};

}  // namespace ORVOGUI
