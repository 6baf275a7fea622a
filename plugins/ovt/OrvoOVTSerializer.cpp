#include "ovt/OrvoOVTSerializer.h"

#include <string>
#include <vector>

#include "platform/Report.h"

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

// A file the serializer refuses, named with what is wrong with it, as a warning of the debug
// output: the map goes unused, and whoever asked for it (the game's pitch) says what that means.
void ReportBadFile(const char* kind, const OrvoString& name, const std::string& problem) {
    const OrvoString message =
        OrvoString(kind) + " '" + name + "' cannot be read: " + problem.c_str() + ".\n";
    platform::WriteDebugOutput(message.c_str(), platform::ReportLevel::Warning);
}

// The map a file holds, or null (reported) when it holds none.
CMap* ReadMap(const KVRN_ORVO_MAP_PLUGIN::CMapIO& io, const OrvoDataStreamPtr& stream, const char* kind,
              const OrvoString& name) {
    std::vector<uint8_t> copy;
    const void* data = nullptr;
    unsigned int size = 0;
    if (!StreamImage(stream, copy, data, size)) {
        ReportBadFile(kind, name, "its data could not be read");
        return nullptr;
    }
    CMap* map = nullptr;
    std::string problem;
    if (io.Read(&map, data, size, &problem) != 0) {
        ReportBadFile(kind, name, problem);
        return nullptr;
    }
    return map;
}

}  // namespace

bool OrvoOVTSerializer::Import(OrvoModelPtr& model) {
    if (model.IsNull()) return false;
    CMap* map = ReadMap(m_IO, model->GetDataStream(), "Map", model->GetName());
    if (map == nullptr) return false;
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
    CMap* map = ReadMap(m_IO, resource->GetDataStream(), "Collision map", resource->GetName());
    if (map == nullptr) return;
    CMapForCD* collision = CMapForCD::DynamicCast(map);
    if (collision == nullptr) {
        ReportBadFile("Collision map", resource->GetName(),
                      "it holds a rendering map, which has no collision part");
        delete map;
        return;
    }
    OrvoSharedPtr<OrvoPhyMap> handle(collision);
    resource->SetPhyMap(handle);
}
