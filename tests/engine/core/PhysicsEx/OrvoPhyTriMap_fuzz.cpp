// Fuzz target: a map collision file (".ovc") read into a triangle map, then probed by a
// sphere and a box through the standard walkers.

#include <cstdint>

#include "Math/OrvoMath.h"
#include "PhysicsEx/Geoms/OrvoPhyBox.h"
#include "PhysicsEx/Geoms/OrvoPhySphere.h"
#include "PhysicsEx/Geoms/OrvoPhyTriMap.h"
#include "PhysicsEx/StandardCollide/OrvoPhyStdCol.h"
#include "platform/Report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::ReportCapture* quiet = new platform::ReportCapture();
    static const bool init = (OrvoMath::Init(), true);
    (void)init;
    quiet->Clear();
    if (size > (1u << 22)) return 0;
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
    return 0;
}
