#pragma once

// An image on the graphics device, as a resource: its kind, usage, size, depth, levels and
// pixel format. The render back end derives the device texture and supplies the operations
// that touch the device; image files are read and written by the serializers that the asset
// plug-ins register with the texture manager.

#include "Buffer/OrvoPixelBuffer.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSharedPtr.h"
#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceHandle.h"

class ORVO_EXPORT OrvoTexture : public OrvoResource {
public:
    ORVO_HEAP_OPERATORS

    // The kinds the engine passes; the others are the back end's.
    enum TYPE { TYPE_1D = 0, TYPE_2D = 1, TYPE_3D = 2, TYPE_CUBE = 3 };
    // Bit 0x100 asks the back end to build the lower mip levels from level 0.
    enum USAGE { USAGE_AUTOMIPMAP = 0x100, USAGE_DEFAULT = 0x105 };

    OrvoTexture(OrvoResourceManager* manager, const char* name, unsigned int handle, const char* group,
                OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params);
    ~OrvoTexture() override;

    void SetType(TYPE type) { m_eType = type; }
    TYPE GetType() const { return m_eType; }
    void SetUsage(unsigned int usage) { m_nUsage = usage; }
    unsigned int GetUsage() const { return m_nUsage; }
    void SetWidth(unsigned int width) { m_nWidth = width; }
    unsigned int GetWidth() const { return m_nWidth; }
    void SetHeight(unsigned int height) { m_nHeight = height; }
    unsigned int GetHeight() const { return m_nHeight; }
    void SetDepth(unsigned int depth) { m_nDepth = depth; }
    unsigned int GetDepth() const { return m_nDepth; }
    // Stores mipmaps + 1 levels.
    void SetNumMipmaps(unsigned int mipmaps) { m_nNumLevels = mipmaps + 1; }
    unsigned int GetNumMipmaps() const { return m_nNumLevels ? m_nNumLevels - 1 : 0; }
    unsigned int GetNumLevels() const { return m_nNumLevels; }
    void SetPixelFormat(ORVOPIXELFMT format) { m_ePixelFormat = format; }
    ORVOPIXELFMT GetPixelFormat() const { return m_ePixelFormat; }

    // The device's side. Importers set the description, call CreateInternalResources, write
    // each level through GetBuffer(0, level) and finish with UpdateContents.
    virtual void CreateInternalResources() = 0;
    virtual void ReservedTexture1() {}
    virtual void UpdateContents() = 0;
    virtual void ReservedTexture2() {}
    virtual OrvoSharedPtr<OrvoPixelBuffer> GetBuffer(unsigned int face, unsigned int level) = 0;
    virtual void ReservedTexture3() {}
    virtual void ReservedTexture4() {}
    virtual void ReservedTexture5() {}

protected:
    // Imports the opened data through the serializer that the name selects.
    void loadEndImpl() override;
    void saveImpl(const OrvoString& name, const OrvoString& group) override;
    unsigned int calculateSize() override { return 0; }

    TYPE m_eType;
    unsigned int m_nUsage;
    unsigned int m_nWidth;
    unsigned int m_nHeight;
    unsigned int m_nDepth;
    unsigned int m_nNumLevels;
    ORVOPIXELFMT m_ePixelFormat;
};

class ORVO_EXPORT OrvoTexturePtr : public OrvoResourceHandleT<OrvoTexture> {
public:
    using OrvoResourceHandleT<OrvoTexture>::OrvoResourceHandleT;
    using OrvoResourceHandleT<OrvoTexture>::operator=;
};
