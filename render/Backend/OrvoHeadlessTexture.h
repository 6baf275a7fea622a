#pragma once

// The back end's textures and texture manager. A texture keeps its surfaces in an image in
// memory; pixels that code wrote (rather than an importer) are kept when the texture is
// unloaded and come back when it is loaded or created again with the same description.

#include <memory>

#include "Backend/OrvoHeadlessImage.h"
#include "Shader/OrvoTextureManager.h"

namespace OrvoRaster {
struct Framebuffer;
}

class OrvoHeadlessTexture;

// A reference to a texture that the texture clears when it is destroyed: a texture stage holds
// one from SetTexture to the draw without keeping the texture alive or outliving it, and takes
// the texture's surfaces as they are at the draw (a texture may be recreated or reloaded between).
typedef std::shared_ptr<OrvoHeadlessTexture* const> OrvoHeadlessTextureRef;

class OrvoHeadlessTexture : public OrvoTexture {
public:
    OrvoHeadlessTexture(OrvoResourceManager* manager, const char* name, unsigned int handle,
                        const char* group, OrvoManualResourceLoader* loader,
                        const OrvoNameValuePairList* params);
    ~OrvoHeadlessTexture() override;

    void CreateInternalResources() override;
    void UpdateContents() override;
    OrvoSharedPtr<OrvoPixelBuffer> GetBuffer(unsigned int face, unsigned int level) override;

    // What the rasteriser samples: face 0 decoded; null before the surfaces exist.
    const OrvoRaster::TextureView* GetView();
    const OrvoHeadlessImagePtr& GetImage() const { return m_pImage; }
    OrvoHeadlessTextureRef GetRef() const { return m_pRef; }
    bool HasKeptContent() const { return static_cast<bool>(m_pKept); }

    // A new texture (in no manager's lists) holding a copy of the image, 32 bits with alpha.
    static OrvoTexturePtr FromFramebuffer(const OrvoRaster::Framebuffer& framebuffer);

protected:
    STATE loadBeginImpl(unsigned int flags) override;
    void loadEndImpl() override;
    void unloadImpl() override;

private:
    bool matchesKept() const;

    std::shared_ptr<OrvoHeadlessTexture*> m_pRef;
    OrvoHeadlessImagePtr m_pImage;
    // Content written by code, kept across an unload.
    OrvoHeadlessImagePtr m_pKept;
    bool m_bRestored = false;
};

class OrvoHeadlessTextureManager : public OrvoTextureManager {
public:
    OrvoHeadlessTextureManager() = default;
    ~OrvoHeadlessTextureManager() override;

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;
};
