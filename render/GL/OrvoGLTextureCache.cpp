/*
 * Keeps the card's textures in step with memory images by comparing generation numbers. Find maps
 * an image's address to a texture name and reports whether the recorded generation differs from
 * the image's; Upload sends the levels to whatever texture is bound to the active unit and then
 * records the generation. Hence the order Find, bind, Upload, which Bind runs in one call. Entries
 * hold weak references, so the cache keeps no image alive, and m_nDeletes moves when names are
 * given up, since OpenGL may hand a deleted name out again.
 */
#include "GL/OrvoGLTextureCache.h"

#include <epoxy/gl.h>

#include "GL/OrvoGLDevice.h"

namespace {

// How a pixel format goes up as it is.
struct NativeFormat {
    GLint internalFormat;
    GLenum format;
    GLenum type;
    // For red, green, blue and alpha in turn, the stored channel a shader reads there.
    GLint swizzle[4];
};

bool FindNative(uint32_t format, NativeFormat& out) {
    const GLint rgba[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    const GLint opaque[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ONE};
    // A8L8 goes up as two channels, luminance in red and alpha in green; the swizzle spreads red
    // over the three colours.
    const GLint luminance[4] = {GL_RED, GL_RED, GL_RED, GL_GREEN};
    const GLint* swizzle = rgba;
    switch (format) {
        case OrvoRaster::kFormatA8R8G8B8:
            out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {}};
            break;
        case OrvoRaster::kFormatX8R8G8B8:
            // The unused byte lands in stored alpha, and the swizzle reads one in its place.
            out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {}};
            swizzle = opaque;
            break;
        case OrvoRaster::kFormatR5G6B5:
            out = {GL_RGBA8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {}};
            break;
        case OrvoRaster::kFormatX1R5G5B5:
            out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {}};
            swizzle = opaque;
            break;
        case OrvoRaster::kFormatA4R4G4B4:
            out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {}};
            break;
        case OrvoRaster::kFormatA8L8:
            out = {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {}};
            swizzle = luminance;
            break;
        default:
            return false;
    }
    for (int i = 0; i < 4; ++i) out.swizzle[i] = swizzle[i];
    return true;
}

// Expects a block format. DXT2 and DXT4 share the block layouts of DXT3 and DXT5, differing just
// in premultiplied colour, so each pair shares a format.
GLenum CompressedFormat(uint32_t format) {
    switch (format) {
        case OrvoRaster::kFormatDxt1:
            return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
        case OrvoRaster::kFormatDxt2:
        case OrvoRaster::kFormatDxt3:
            return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
        default:
            return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    }
}

}  // namespace

OrvoGLTextureCache::~OrvoGLTextureCache() {
    // The owner clears the cache while it knows whether the context lives.
}

void OrvoGLTextureCache::upload(OrvoHeadlessImage& image) {
    // The decoded copy first: it also brings generated levels up to date with level 0.
    const OrvoRaster::TextureView* view = image.GetView();
    const uint32_t format = image.GetFormat();
    const uint32_t levels = image.GetLevels();
    const bool generated = image.HasGeneratedLevels();
    const bool block = OrvoRaster::IsBlockFormat(format);
    // With generated levels a block format goes up decoded from level 0 on, because a mipmapped
    // texture needs the same internal format in its whole chain.
    const bool compressed = block && !generated && m_Device.HasCompressedTextures();
    NativeFormat native;
    const bool hasNative = !block && FindNative(format, native);
    // Generated levels are the decoded box filter, as the rasteriser samples them; luminance
    // ones encode back without loss, so they keep the native layout.
    const bool decodeGenerated = generated && format != OrvoRaster::kFormatA8L8;
    const GLint identity[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, hasNative ? native.swizzle : identity);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Without this limit OpenGL expects a chain down to 1 x 1, and a shorter one would be
    // incomplete when sampled with mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels ? levels - 1 : 0));
    // Rows are tightly packed: three R5G6B5 pixels take 6 bytes, which the default alignment of 4
    // would step over as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (uint32_t l = 0; l < levels; ++l) {
        const GLsizei w = GLsizei(image.LevelWidth(l)), h = GLsizei(image.LevelHeight(l));
        const uint8_t* data = image.Data(0, l);
        if (compressed) {
            glCompressedTexImage2D(GL_TEXTURE_2D, GLint(l), CompressedFormat(format), w, h, 0,
                                   GLsizei(OrvoRaster::ImageSize(format, uint32_t(w), uint32_t(h))), data);
        } else if (hasNative && !(decodeGenerated && l > 0)) {
            glTexImage2D(GL_TEXTURE_2D, GLint(l), native.internalFormat, w, h, 0, native.format, native.type,
                         data);
        } else {
            // Decoded levels are RGBA8, matching a native level 0 of the formats that reach here
            // with one. Null texels still allocate the level, with undefined content.
            const uint32_t* texels = view && l < view->levelCount ? view->levels[l].texels : nullptr;
            glTexImage2D(GL_TEXTURE_2D, GLint(l), GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels);
        }
    }
    ++m_nUploads;
    if (compressed) ++m_nCompressedUploads;
}

unsigned int OrvoGLTextureCache::Find(const OrvoHeadlessImagePtr& image, bool& stale) {
    stale = false;
    if (!image || !image->IsCreated()) return 0;
    Entry& entry = m_mapTextures[image.get()];
    if (entry.name && entry.image.lock() != image) {
        // The address belonged to an image that is gone.
        glDeleteTextures(1, &entry.name);
        ++m_nDeletes;
        entry = Entry();
    }
    if (!entry.name) {
        glGenTextures(1, &entry.name);
        entry.image = image;
    }
    // A fresh entry holds generation 0, so an image whose generation has moved past that is
    // reported stale.
    stale = entry.generation != image->GetGeneration();
    return entry.name;
}

void OrvoGLTextureCache::Upload(const OrvoHeadlessImagePtr& image) {
    auto found = m_mapTextures.find(image.get());
    if (found == m_mapTextures.end()) return;
    upload(*image);
    // Read after the upload, so the number recorded is the one the image holds once GetView has
    // run.
    found->second.generation = image->GetGeneration();
}

bool OrvoGLTextureCache::Bind(const OrvoHeadlessImagePtr& image) {
    bool stale = false;
    const unsigned int name = Find(image, stale);
    if (!name) return false;
    glBindTexture(GL_TEXTURE_2D, name);
    if (stale) Upload(image);
    return true;
}

void OrvoGLTextureCache::Sweep() {
    for (auto it = m_mapTextures.begin(); it != m_mapTextures.end();) {
        if (it->second.image.expired()) {
            if (it->second.name) glDeleteTextures(1, &it->second.name);
            ++m_nDeletes;
            it = m_mapTextures.erase(it);
        } else {
            ++it;
        }
    }
}

void OrvoGLTextureCache::Clear(bool contextAlive) {
    if (contextAlive)
        for (auto& entry : m_mapTextures)
            if (entry.second.name) glDeleteTextures(1, &entry.second.name);
    // One step covers the whole batch, as a holder of old names needs to see just that the count
    // moved, also when the context is gone.
    if (!m_mapTextures.empty()) ++m_nDeletes;
    m_mapTextures.clear();
}
