#pragma once

// Textures on the card. The back end's textures keep their surfaces in memory images (the
// headless back end's textures, reused as they are: importers, pixel buffers, kept content,
// generated levels); this cache keeps one OpenGL texture per image and uploads an image again
// whenever it changed since. Images that are gone take their OpenGL textures with them at the
// next sweep. Pixel formats the card takes as they are go up as they are; DXT1 to DXT5 go up
// compressed where the driver has the compression extension, decoded otherwise.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "Backend/OrvoHeadlessImage.h"

class OrvoGLDevice;

class OrvoGLTextureCache {
public:
    explicit OrvoGLTextureCache(OrvoGLDevice& device) : m_Device(device) {}
    ~OrvoGLTextureCache();
    OrvoGLTextureCache(const OrvoGLTextureCache&) = delete;
    OrvoGLTextureCache& operator=(const OrvoGLTextureCache&) = delete;

    // Binds the image's texture to the active texture unit, uploading it first when it is new
    // or changed; false (nothing bound) when the image has no surfaces.
    bool Bind(const OrvoHeadlessImagePtr& image);
    // The image's texture without binding it (0 when the image has no surfaces), and whether it
    // must be uploaded (Upload, with the texture bound to the active unit) before it is drawn.
    unsigned int Find(const OrvoHeadlessImagePtr& image, bool& stale);
    void Upload(const OrvoHeadlessImagePtr& image);
    // Counts the textures deleted so far: a name bound before may since name another.
    uint64_t GetDeleteCount() const { return m_nDeletes; }
    // Deletes the textures of images that are gone.
    void Sweep();
    // Deletes every texture; `contextAlive` false only forgets them (the context took them).
    void Clear(bool contextAlive);

    size_t Size() const { return m_mapTextures.size(); }
    unsigned int GetUploadCount() const { return m_nUploads; }
    unsigned int GetCompressedUploadCount() const { return m_nCompressedUploads; }

private:
    struct Entry {
        std::weak_ptr<OrvoHeadlessImage> image;
        unsigned int name = 0;
        uint64_t generation = 0;
    };
    void upload(OrvoHeadlessImage& image);

    OrvoGLDevice& m_Device;
    std::unordered_map<const OrvoHeadlessImage*, Entry> m_mapTextures;
    unsigned int m_nUploads = 0;
    unsigned int m_nCompressedUploads = 0;
    uint64_t m_nDeletes = 0;
};
