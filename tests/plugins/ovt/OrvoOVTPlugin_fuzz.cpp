// Fuzz target: the map plug-in as the engine uses it. Its serializers are started as the
// plug-in's entry point starts them (the model manager's "*.ovt", the physics resource
// manager's "*.ovc"), on the headless back end; the input is a file of a resource group, loaded
// by name as a map model and as a collision resource. A map the plug-in takes is attached and
// placed, its trees' meshes made in hardware buffers, written back through the model manager,
// and a collision map probed with a segment and a sphere on its first layers and on all.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Archive/OrvoDataStream.h"
#include "Backend/OrvoHeadlessBackend.h"
#include "Engine/OrvoRenderManager.h"
#include "Mesh/OrvoModelManager.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "Physics/OrvoPhyResourceManager.h"
#include "Physics/OrvoPhyTriListMesh.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "frame/OrvoPluginFrame.h"
#include "ovt/OrvoMapRuntime.h"
#include "ovt/OrvoOVTSerializer.h"
#include "platform/Report.h"
#include "support/FuzzFolder.h"

namespace {

using namespace KVRN_ORVO_MAP_RUNTIME;

OrvoPluginSlot g_Slots[] = {OrvoPluginMakeSlot<OrvoOVTSerializer, OrvoModelCalls>("OrvoOVTSerializer"),
                            OrvoPluginMakeSlot<OrvoOVCSerializer, OrvoPhyResourceCalls>("OrvoOVCSerializer")};

struct Engine {
    Engine() {
        if (orvotest::FuzzFolder() == nullptr) std::abort();
        folder = orvotest::FuzzFolder()->Path();
        Write("Resources.xml", "");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((folder + "/Resources.xml").c_str()));
        manager = new OrvoRenderManager(nullptr);
        backend = new OrvoHeadlessBackend();
        backend->Register();
        RegisterMapClasses();
        OrvoPluginStart(g_Slots);
        Write("fuzz.ovt", "");
        Write("fuzz.ovc", "");
        OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString(folder.c_str()),
                                                                     OrvoString("Maps"), false);
    }
    void Write(const char* name, const std::string& bytes) const {
        std::FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
        if (file == nullptr) return;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    platform::ReportSilencer quiet;
    std::string folder;
    OrvoRenderManager* manager = nullptr;
    OrvoHeadlessBackend* backend = nullptr;
};

void Model(const std::string& folder) {
    OrvoModelManager& models = OrvoModelManager::GetSingleton();
    OrvoModelPtr model(models.Load(OrvoString("fuzz.ovt"), OrvoString("Maps"), 0xFFFFFFFFu));
    if (model.IsNull()) return;
    if (CMap* map = CMap::DynamicCast(model->GetRoot())) {
        map->AttachTrees();
        OrvoMat4 matrix;
        matrix.Identity();
        map->SetTreeMatrix(matrix);
        const std::string out = folder + "/out.ovt";
        OrvoDataStreamPtr stream(new OrvoFileStream(OrvoString(out.c_str()), OrvoFileStream::MODE_WRITE));
        models.Export(model, stream, OrvoString());
    }
    model.SetNull();
    models.RemoveAll();
}

void Collision() {
    OrvoPhyResourceManager& physics = OrvoPhyResourceManager::GetSingleton();
    OrvoPhyResourcePtr resource(physics.Load(OrvoString("fuzz.ovc"), OrvoString("Maps"), 0xFFFFFFFFu));
    if (resource.IsNull()) return;
    OrvoSharedPtr<OrvoPhyMap> map = resource->GetPhyMap();
    if (!map.IsNull()) {
        map->UpdateAABB();
        OrvoMat4 identity;
        identity.Identity();
        OrvoSharedPtr<OrvoPhyBaseGeom> segment =
            OrvoPhyGeomCreator::CreateSegment(OrvoVec3(0.25f, 50, 0.25f), OrvoVec3(0.25f, -50, 0.25f));
        segment->UpdateMatrix(identity);
        OrvoSharedPtr<OrvoPhyBaseGeom> sphere = OrvoPhyGeomCreator::CreateSphere(2.0f, 0.0f);
        sphere->UpdateMatrix(identity);
        for (uint32_t layers : {1u, 2u, 0xFFFFFFFFu}) {
            map->SetCollideLayer(layers);
            map->CalcCollideRes(segment.Get());
            map->CalcCollideEx(sphere.Get());
            map->TestCollide(sphere.Get());
        }
    }
    resource.SetNull();
    physics.RemoveAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine* engine = new Engine();
    if (size > (1u << 22)) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine->Write("fuzz.ovt", bytes);
    engine->Write("fuzz.ovc", bytes);
    Model(engine->folder);
    Collision();
    return 0;
}
