// Fuzz target: a map file (".ovt" or ".ovc") through the map file parser, then through both
// readers standing on it: the second physics engine's triangle map (probed by a sphere and a box
// through the standard walkers) and the map plug-in's reader (a map it takes is written back and
// the image read again). The input is copied into a block of its own size, so that a read past
// it is seen.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "MapFile/OrvoMapFile.h"
#include "Math/OrvoMath.h"
#include "PhysicsEx/Geoms/OrvoPhyBox.h"
#include "PhysicsEx/Geoms/OrvoPhySphere.h"
#include "PhysicsEx/Geoms/OrvoPhyTriMap.h"
#include "PhysicsEx/StandardCollide/OrvoPhyStdCol.h"
#include "platform/Report.h"
#include "plugins/ovt/MapBuilder.h"

namespace {

using namespace OrvoMapFormat;

// Every chunk's items and every tree, under both readers' rules.
void Parse(const OrvoMapFileReader& file) {
    OrvoMapFileHeader h;
    if (!file.ReadHeader(h)) return;
    size_t at;
    for (int c = 0; c < CHUNK_COUNT; ++c) {
        const uint32_t count = uint32_t(h.trunks[c].count);
        if (!file.ChunkAt(h.trunks[c], at)) continue;
        OrvoMapFileReader::IdentifierIs(file.Data() + at, kChunkIdentifiers[c], OrvoMapIdMatch::IgnoreCase);
        OrvoMapFileReader::IdentifierIs(file.Data() + at, kChunkIdentifiers[c],
                                        OrvoMapIdMatch::ExactWithTerminator);
        at += OVT_IDENTIFIER_SIZE;
        if (!file.CountFits(at, count, 68)) continue;
        for (uint32_t i = 0; i < count; ++i) {
            bool ok = false;
            if (c == CHUNK_VERTEX_BUFFERS) {
                OrvoMapVertexItem item;
                ok = file.ReadVertexItem(at, item);
            } else if (c == CHUNK_INDEX_BUFFERS) {
                OrvoMapIndexItem item;
                ok = file.ReadIndexItem(at, item);
            } else if (c == CHUNK_OBJECT_LISTS) {
                OrvoMapObjectItem item;
                ok = file.ReadObjectItem(at, item);
            } else if (c == CHUNK_SHADERS) {
                OrvoMapShaderItem item;
                ok = file.ReadShaderItem(at, item);
            } else if (c == CHUNK_TREES) {
                OrvoMapTreeHead head;
                OrvoMapNodeList nodes;
                const size_t start = at;
                ok = file.ReadTreeHead(at, head);
                if (ok) {
                    size_t again = at;
                    file.ReadTree(again, OrvoMapTreeRules{false, 129}, nodes);
                    ok = file.ReadTree(at, OrvoMapTreeRules{true, 256}, nodes) == OrvoMapTreeStatus::Ok;
                }
                if (!ok) at = start;
            }
            if (!ok) break;
        }
    }
}

void TriangleMap(const uint8_t* data, size_t size) {
    using namespace PhysicsEx;
    OrvoSharedPtr<OrvoPhyFileBuf> file(new OrvoPhyFileBuf(data, int(size)));
    OrvoSharedPtr<PhysicsEx::OrvoPhyBaseGeom> map = OrvoPhyTriMapSetting::CreateGeom(file, 0xFFFFFFFFu);
    OrvoMat4 m;
    m.Identity();
    PhysicsEx::OrvoPhySphere sphere(2.0f);
    sphere.UpdateMatrix(m);
    PhysicsEx::OrvoPhyBox box(3, 3, 3);
    box.UpdateMatrix(m);
    OrvoPhyStdColResData result;
    static OrvoPhySphereTriMapStdCol sphereMap;
    static OrvoPhyBoxTriMapStdCol boxMap;
    sphereMap.Collide(&sphere, map.Get(), &result);
    boxMap.Collide(&box, map.Get(), &result);
}

void MapPlugin(const uint8_t* data, size_t size) {
    KVRN_ORVO_MAP_PLUGIN::CMapIO io;
    KVRN_ORVO_MAP_PLUGIN::CMap* map = nullptr;
    if (io.Read(&map, data, unsigned(size)) != 0) return;
    void* image = nullptr;
    unsigned int length = 0;
    if (io.Write(&image, &length, map) == 0) {
        KVRN_ORVO_MAP_PLUGIN::CMap* again = nullptr;
        if (io.Read(&again, image, length) != 0) __builtin_trap();  // what the writer makes, the reader takes
        delete again;
        io.ReleaseModelDataBuffer(&image);
    }
    delete map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::ReportCapture* quiet = new platform::ReportCapture();
    static ovttest::Buffers* buffers = new ovttest::Buffers();  // the engine core and a buffer manager
    (void)buffers;
    quiet->Clear();
    if (size > (1u << 22)) return 0;
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(copy.get(), data, size);
    Parse(OrvoMapFileReader(copy.get(), size));
    TriangleMap(copy.get(), size);
    MapPlugin(copy.get(), size);
    return 0;
}
