#include "OrvoGUIResourceProvider.h"

#include <cstdio>
#include <limits>

#include "OrvoGUIException.h"
#include "platform/Path.h"

namespace ORVOGUI {

void CRawDataContainer::Release() {
    if (m_pData != nullptr) SOpNewCreator::Release(m_pData);
    m_pData = nullptr;
    m_nSize = 0;
}

CResourceProvider::~CResourceProvider() = default;

void CResourceProvider::UnloadRawDataContainer(CRawDataContainer& container) {
    container.Release();
}

void CDefaultResourceProvider::LoadRawDataContainer(const CString& fileName, CRawDataContainer& container,
                                                    const CString&) {
    if (fileName.empty())
        throw CInvalidRequestException(StringFromUTF8(
            "CDefaultResourceProvider::load - Filename supplied for data loading must be valid"));
    std::FILE* file = platform::OpenFile(StringToUTF8(fileName), "rb");
    if (file == nullptr || std::fseek(file, 0, SEEK_END) != 0) {
        if (file != nullptr) std::fclose(file);
        throw CInvalidRequestException(
            MakeMessage("CDefaultResourceProvider::load - ", fileName, " does not exist"));
    }
    const long end = std::ftell(file);
    std::rewind(file);
    // The engine allocator takes sizes that fit an int.
    if (end < 0 || static_cast<unsigned long>(end) > std::size_t(std::numeric_limits<int>::max())) {
        std::fclose(file);
        throw CGenericException(
            MakeMessage("CDefaultResourceProvider::LoadRawDataContainer - Problem reading ", fileName, ""));
    }
    const std::size_t size = std::size_t(end);
    std::uint8_t* block;
    try {
        block = static_cast<std::uint8_t*>(SOpNewCreator::CreateArray(size));
    } catch (...) {
        std::fclose(file);
        throw;
    }
    const bool ok = std::fread(block, 1, size, file) == size;
    std::fclose(file);
    if (!ok) {
        SOpNewCreator::Release(block);
        throw CGenericException(
            MakeMessage("CDefaultResourceProvider::LoadRawDataContainer - Problem reading ", fileName, ""));
    }
    container.Release();
    container.SetData(block, size);
}

}  // namespace ORVOGUI
