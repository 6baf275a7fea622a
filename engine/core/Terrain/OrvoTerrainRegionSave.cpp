// A terrain region and its region file: the resource hooks that read and save it, and the
// translation between the region and the file's image (the layout is in OrvoTerrainRegionFile.h).

#include "Archive/OrvoArchive.h"
#include "Archive/OrvoReport.h"
#include "Common/OrvoStringUtil.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTextureManager.h"
#include "Terrain/OrvoTerrainRegion.h"

namespace {

using Image = OrvoTerrainRegionImage;

// Loading checks the file's size, reads it whole into memory and decodes it into an image; once
// that has passed, the region's alpha maps, tile sets, liquids and chunks are built from it.
// Saving runs the other way, from the region through an image to bytes for the resource group
// manager. Both share m_bReadFailed, set by a failed load and cleared by a good one, and m_Kept,
// which carries data the region does not use from load to save. The image refers to things by
// position, so the lists are filled in file order before the chunks that point into them.
void Report(const OrvoString& name, const std::string& why, const char* function) {
    OrvoString description("Region file '");
    description += name;
    description += "': ";
    description += why.c_str();
    ORVO_FILE_REPORT("0", description.c_str(), function);
}

// A texture by name: the one the manager knows, else one loaded by that name (which keeps the
// name, so that saving writes it back, even when the file is not there yet).
OrvoTexturePtr TextureNamed(const std::string& name, const OrvoString& group) {
    // Without a texture manager the result is null, and the tile is built with no texture instead
    // of failing the load.
    OrvoTextureManager* textures = OrvoTextureManager::GetSingletonPtr();
    if (textures == nullptr) return OrvoTexturePtr();
    OrvoResourcePtr found = textures->Get(OrvoString(name.c_str()), OrvoString());
    if (found.IsNull()) found = textures->Load(OrvoString(name.c_str()), group, ORVO_OPEN_WHOLE);
    return OrvoTexturePtr(found);
}

// A shader by name, when the shader manager knows it (shaders come from their scripts).
OrvoShaderPtr ShaderNamed(const std::string& name) {
    // The result may be null. The liquid is made all the same and keeps the name in m_strName,
    // from which ToImage writes it back.
    OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr();
    if (shaders == nullptr) return OrvoShaderPtr();
    return OrvoShaderPtr(shaders->Get(OrvoString(name.c_str()), OrvoString()));
}

// Compares without regard to case, on copies, because LowerCase changes its argument in place.
// "Hill.RGN" and "hill.rgn" therefore count as one file when saveImpl decides whether it would
// overwrite an unread one.
bool SameName(const OrvoString& a, const OrvoString& b) {
    OrvoString x(a), y(b);
    OrvoStringUtil::LowerCase(x);
    OrvoStringUtil::LowerCase(y);
    return x == y;
}

}  // namespace

// Reads the region from its data stream. Each failure sets m_bReadFailed and returns before
// FromImage, so the region's contents stay as they were and saveImpl knows not to replace the
// file.
void OrvoTerrainRegion::loadEndImpl() {
    const OrvoDataStreamPtr& stream = GetDataStream();
    if (stream.IsNull()) {
        m_bReadFailed = true;
        return;
    }
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    // Exactly 8,388,608 bytes still passes.
    const unsigned int size = stream->Size();
    if (size > Image::MAX_FILE_SIZE) {
        m_bReadFailed = true;
        Report(m_strName, "the file is larger than 8 MiB", "OrvoTerrainRegion::loadEndImpl");
        return;
    }
    std::vector<uint8_t> bytes(size);
    // A short read counts as a failure. An empty file skips the read and is left to the format
    // reader, which needs a 16-byte header.
    if (size > 0 && stream->Read(bytes.data(), size) != size) {
        m_bReadFailed = true;
        Report(m_strName, "the file could not be read whole", "OrvoTerrainRegion::loadEndImpl");
        return;
    }
    Image image;
    std::string error;
    if (!OrvoTerrainRegionFile::Read(bytes.data(), bytes.size(), image, error)) {
        m_bReadFailed = true;
        Report(m_strName, error, "OrvoTerrainRegion::loadEndImpl");
        return;
    }
    m_bReadFailed = false;
    FromImage(image);
}

// Replaces the region's contents with the image's. Tile, tile set and chunk numbers are used as
// indices here, so the image must already have passed the checks of OrvoTerrainRegionFile::Read.
void OrvoTerrainRegion::FromImage(const OrvoTerrainRegionImage& image) {
    m_Kept = image.kept;
    m_listControlPoints.assign(image.controlPoints.begin(), image.controlPoints.end());

    // Alpha maps before the tile sets, whose shaders bind them.
    const unsigned int maps = static_cast<unsigned int>(image.alpha.size() / Image::ALPHA_MAP_BYTES);
    // GetAlphaTexture creates map k when the region does not have it yet. A map that is null or
    // cannot be locked is passed over, and the following ones keep their numbers.
    for (unsigned int k = 0; k < maps; ++k) {
        OrvoTexturePtr& map = GetAlphaTexture(k);
        if (map.IsNull()) continue;
        OrvoSharedPtr<OrvoPixelBuffer> buffer = map->GetBuffer(0, 0);
        if (buffer.IsNull()) continue;
        const OrvoPixelBox& box =
            buffer->Lock(OrvoBox<unsigned int>(0, 0, 0, 256, 256, 1), OrvoBuffer::LOCK_NORMAL);
        if (box.m_pData != nullptr) {
            // The row pitch is divided by 4 because a texel takes four bytes: 1,280 bytes make 320
            // texels per row, of which the first 256 are used. A pitch of 0 is taken as tightly
            // packed rows.
            const unsigned int pitch = box.m_nRowPitch != 0 ? box.m_nRowPitch / 4 : 256;
            const uint8_t* alpha = &image.alpha[static_cast<size_t>(k) * Image::ALPHA_MAP_BYTES];
            for (unsigned int y = 0; y < 256; ++y)
                for (unsigned int x = 0; x < 256; ++x)
                    static_cast<uint32_t*>(box.m_pData)[x + static_cast<size_t>(pitch) * y] =
                        (static_cast<uint32_t>(alpha[x + 256 * y]) << 24) | 0xFFFFFFu;
        }
        if (buffer->IsLocked()) buffer->Unlock();
    }

    // The new sets are appended in file order, equal ones included, because the chunk records
    // below find their set by its position in m_listTileSets.
    clearTileSets();
    for (const std::vector<uint16_t>& set : image.tileSets) {
        OrvoTerrainTileList tiles;
        for (uint16_t number : set) {
            const Image::Tile& record = image.tiles[number];
            OrvoTerrainTile tile;
            if (record.bHasTexture) tile.m_pTexture = TextureNamed(record.strTexture, m_strGroup);
            tile.m_nRotation = record.nRotation;
            tile.m_nScale = record.nScale;
            tile.m_nMirrorU = record.nMirrorU;
            tile.m_nMirrorV = record.nMirrorV;
            tiles.push_back(tile);
        }
        newTileSet(tiles);
    }

    // The region owns its liquids through plain pointers, so the old ones are deleted before the
    // list is emptied. Chunks also point at liquids, and their list is cleared right after this
    // one is refilled.
    for (OrvoTerrainLiquid* liquid : m_listLiquids) delete liquid;
    m_listLiquids.clear();
    for (const std::string& name : image.liquids) {
        OrvoTerrainLiquid* liquid = new OrvoTerrainLiquid(ShaderNamed(name));
        if (liquid == nullptr) continue;
        liquid->m_strName = OrvoString(name.c_str());
        m_listLiquids.push_back(liquid);
    }

    m_listChunks.clear();
    if (image.chunks.empty()) return;
    m_listChunks.assign(CHUNKS * CHUNKS, OrvoTerrainChunk());
    for (unsigned int i = 0; i < CHUNKS * CHUNKS; ++i) {
        const Image::Chunk& record = image.chunks[i];
        OrvoTerrainChunk& ch = m_listChunks[i];
        // A set number past the end gives a chunk without a tile set, which painting then leaves
        // alone.
        ch.m_pTileSet = record.nTileSet < m_listTileSets.size() ? m_listTileSets[record.nTileSet] : nullptr;
        // Liquid numbers are one higher than list positions: 1 selects m_listLiquids[0], and 0
        // leaves the chunk dry with the liquid height it was constructed with.
        if (record.nLiquid > 0 && record.nLiquid <= m_listLiquids.size()) {
            ch.m_pLiquid = m_listLiquids[record.nLiquid - 1];
            ch.m_fLiquidHeight = record.fLiquidHeight;
        }
    }
}

// Builds the image from the region's current state. Pointers become positions again, so tile sets
// and liquids are written in list order and the chunks are matched against those same lists.
void OrvoTerrainRegion::ToImage(OrvoTerrainRegionImage& image) {
    image = Image();
    image.kept = m_Kept;
    image.controlPoints.assign(m_listControlPoints.begin(), m_listControlPoints.end());

    for (size_t k = 0; k < m_listAlphaMaps.size(); ++k) {
        // The map starts as zeros and is appended even when its texture is null or cannot be
        // locked. Leaving it out would shift every later map to the wrong layer.
        std::vector<uint8_t> alpha(Image::ALPHA_MAP_BYTES, 0);
        OrvoTexturePtr& map = m_listAlphaMaps[k];
        OrvoSharedPtr<OrvoPixelBuffer> buffer =
            map.IsNull() ? OrvoSharedPtr<OrvoPixelBuffer>() : map->GetBuffer(0, 0);
        if (!buffer.IsNull()) {
            const OrvoPixelBox& box =
                buffer->Lock(OrvoBox<unsigned int>(0, 0, 0, 256, 256, 1), OrvoBuffer::LOCK_READ_ONLY);
            if (box.m_pData != nullptr) {
                const unsigned int pitch = box.m_nRowPitch != 0 ? box.m_nRowPitch / 4 : 256;
                for (unsigned int y = 0; y < 256; ++y)
                    for (unsigned int x = 0; x < 256; ++x)
                        alpha[x + 256 * y] = static_cast<uint8_t>(
                            static_cast<const uint32_t*>(box.m_pData)[x + static_cast<size_t>(pitch) * y] >>
                            24);
            }
            if (buffer->IsLocked()) buffer->Unlock();
        }
        image.alpha.insert(image.alpha.end(), alpha.begin(), alpha.end());
    }

    // Equal tiles are written once.
    OrvoTerrainTileList distinct;
    for (const OrvoTerrainTileSet* set : m_listTileSets) {
        std::vector<uint16_t> numbers;
        for (const OrvoTerrainTile& tile : set->m_listTiles) {
            // A linear search finds the tile's number. The lists distinct and image.tiles grow
            // together, so one number serves both: sets {A, B} and {A, C} give tiles A, B, C and
            // the numbers 0, 1 and 0, 2.
            size_t at = 0;
            while (at < distinct.size() && distinct[at] != tile) ++at;
            if (at == distinct.size()) {
                distinct.push_back(tile);
                Image::Tile record;
                record.bHasTexture = !tile.m_pTexture.IsNull();
                if (record.bHasTexture) record.strTexture = tile.m_pTexture->GetName().c_str();
                record.nRotation = tile.m_nRotation;
                record.nScale = tile.m_nScale;
                record.nMirrorU = tile.m_nMirrorU;
                record.nMirrorV = tile.m_nMirrorV;
                image.tiles.push_back(record);
            }
            numbers.push_back(static_cast<uint16_t>(at));
        }
        image.tileSets.push_back(numbers);
    }

    // The name comes from the bound shader if there is one, otherwise from the name read at load,
    // so a liquid whose shader was not known does not lose it.
    for (const OrvoTerrainLiquid* liquid : m_listLiquids)
        image.liquids.push_back(liquid->m_pShader.IsNull() ? liquid->m_strName.c_str()
                                                           : liquid->m_pShader->GetName().c_str());

    // With any other chunk count the image's list stays empty, the one other state it allows.
    if (m_listChunks.size() != CHUNKS * CHUNKS) return;
    image.chunks.resize(CHUNKS * CHUNKS);
    for (unsigned int i = 0; i < CHUNKS * CHUNKS; ++i) {
        const OrvoTerrainChunk& ch = m_listChunks[i];
        Image::Chunk& record = image.chunks[i];
        // A chunk whose set is not in the list keeps the record's default, tile set 0; one without
        // a liquid likewise keeps 0, which means none.
        for (size_t s = 0; s < m_listTileSets.size(); ++s)
            if (m_listTileSets[s] == ch.m_pTileSet) record.nTileSet = static_cast<uint32_t>(s);
        for (size_t l = 0; l < m_listLiquids.size(); ++l)
            if (m_listLiquids[l] == ch.m_pLiquid) {
                record.nLiquid = static_cast<uint32_t>(l + 1);
                record.fLiquidHeight = ch.m_fLiquidHeight;
            }
    }
}

// Refuses to overwrite only the file that failed to load, recognised by name and group; saving
// under another name or group goes ahead. The file is encoded completely in memory before any of
// it is written.
void OrvoTerrainRegion::saveImpl(const OrvoString& name, const OrvoString& group) {
    // A file that could not be read is still the only copy of what it holds.
    if (m_bReadFailed && SameName(name, m_strName) && group == m_strGroup) {
        Report(name, "it could not be read when the region was loaded, so it is not saved over",
               "OrvoTerrainRegion::saveImpl");
        return;
    }
    Image image;
    ToImage(image);
    std::vector<uint8_t> bytes;
    OrvoTerrainRegionFile::Write(image, bytes);
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->WriteResourceFile(name, group, bytes.data(), bytes.size(), "OrvoTerrainRegion::saveImpl");
}
