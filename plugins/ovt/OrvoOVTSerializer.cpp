#include "ovt/OrvoOVTSerializer.h"

#include <vector>

using namespace KVRN_ORVO_MAP_RUNTIME;

namespace {

// The whole content of a stream: its own memory when it has one, else read into `copy`.
bool StreamImage(const OrvoDataStreamPtr& stream, std::vector<uint8_t>& copy, const void*& data,
                 unsigned int& size) {
    if (stream.IsNull()) return false;
    size = stream->Size();
    data = stream->Buffer();
    if (data != nullptr) return true;
    copy.resize(size);
    stream->Seek(0, SEEK_SET);
    if (stream->Read(copy.data(), size) != size) return false;
    data = copy.data();
    return true;
}

}  // namespace

bool OrvoOVTSerializer::Import(OrvoModelPtr& model) {
    if (model.IsNull()) return false;
    std::vector<uint8_t> copy;
    const void* data = nullptr;
    unsigned int size = 0;
    if (!StreamImage(model->GetDataStream(), copy, data, size)) return false;
    CMap* map = nullptr;
    if (m_IO.Read(&map, data, size) != 0) return false;
    model->SetRoot(map);
    return true;
}

unsigned int OrvoOVTSerializer::Export(OrvoModelPtr& model, OrvoDataStreamPtr& stream) {
    if (model.IsNull() || stream.IsNull()) return 0;
    CMap* map = CMap::DynamicCast(model->GetRoot());
    if (map == nullptr) return 0;
    void* image = nullptr;
    unsigned int length = 0;
    if (m_IO.Write(&image, &length, map) != 0) return 0;
    const unsigned int written = stream->Write(image, length);
    m_IO.ReleaseModelDataBuffer(&image);
    return written == length ? length : 0;
}

void OrvoOVCSerializer::Import(OrvoPhyResourcePtr& resource) {
    if (resource.IsNull()) return;
    std::vector<uint8_t> copy;
    const void* data = nullptr;
    unsigned int size = 0;
    if (!StreamImage(resource->GetDataStream(), copy, data, size)) return;
    CMap* map = nullptr;
    if (m_IO.Read(&map, data, size) != 0) return;
    CMapForCD* collision = CMapForCD::DynamicCast(map);
    if (collision == nullptr) {
        delete map;
        return;
    }
    OrvoSharedPtr<OrvoPhyMap> handle(collision);
    resource->SetPhyMap(handle);
}
