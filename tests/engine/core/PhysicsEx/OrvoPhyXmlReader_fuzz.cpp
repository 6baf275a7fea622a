// Fuzz target: a document read by the second physics engine's XML reader, then handed to
// every geometry's reader and to the object manager as an object description.

#include <cstdint>
#include <cstdio>
#include <string>

#include "Math/OrvoMath.h"
#include "PhysicsEx/Geoms/OrvoPhyBox.h"
#include "PhysicsEx/Geoms/OrvoPhyCap.h"
#include "PhysicsEx/Geoms/OrvoPhyPlane.h"
#include "PhysicsEx/Geoms/OrvoPhySeg.h"
#include "PhysicsEx/Geoms/OrvoPhySphere.h"
#include "PhysicsEx/Geoms/OrvoPhyTri.h"
#include "PhysicsEx/Geoms/OrvoPhyTriList.h"
#include "PhysicsEx/OrvoPhyFixityObj.h"
#include "PhysicsEx/OrvoPhyMobileObj.h"
#include "PhysicsEx/OrvoPhyObjectManager.h"
#include "PhysicsEx/OrvoPhyXml.h"
#include "platform/Report.h"
#include "support/FuzzFolder.h"

namespace {

using namespace PhysicsEx;

// Feeds fuzz bytes to the XML reader through a temporary file and drives two consumers from the
// parsed document. A "GeomDbgData" root is handed to seven shapes in turn, and an "Object" root
// goes to a fresh object manager that knows mobile and fixity objects and "Sphere" bodies, whose
// size comes from a Radius child. The reader is used through static calls, so the nodes are
// fetched and consumed between Begin and End.
class SphereBodies : public OrvoPhyBodyCreator {
public:
    SphereBodies() : OrvoPhyBodyCreator("Sphere") {}
    OrvoSharedPtr<OrvoPhyBaseBody> Create(const char*, void* data) override {
        void* r = OrvoPhyXmlReader::GetChildNode("Radius", data);
        if (r == nullptr) return OrvoSharedPtr<OrvoPhyBaseBody>(nullptr);
        return OrvoPhySphereSetting::CreateBody(OrvoPhyXmlReader::GetValFloat(r), 1.0f);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Allocated once and never deleted, so one capture lasts for the whole process; clearing it on
    // each run keeps the collected text from growing.
    static platform::ReportCapture* quiet = new platform::ReportCapture();
    static const bool init = (OrvoMath::Init(), true);
    (void)init;
    quiet->Clear();
    const orvotest::TempFolder* folder = orvotest::FuzzFolder();
    if (folder == nullptr) return 0;
    const std::string path = *folder / "input.xml";
    // The reader opens a path, not memory, so an input that cannot be written to disk is skipped.
    if (!orvotest::WriteFuzzFile(path, data, size)) return 0;

    if (OrvoPhyXmlReader::Begin(path.c_str())) {
        if (void* root = OrvoPhyXmlReader::GetRootNode("GeomDbgData")) {
            PhysicsEx::OrvoPhySphere sphere(1.0f);
            PhysicsEx::OrvoPhyBox box(1, 1, 1);
            OrvoPhyCap cap(1, 1, 1);
            OrvoPhySeg seg;
            PhysicsEx::OrvoPhyPlane plane;
            OrvoPhyTri tri;
            OrvoPhyTriList list;
            PhysicsEx::OrvoPhyBaseGeom* shapes[] = {&sphere, &box, &cap, &seg, &plane, &tri, &list};
            for (PhysicsEx::OrvoPhyBaseGeom* g : shapes) g->ParseXMLNode(root);
        }
        if (void* object = OrvoPhyXmlReader::GetRootNode("Object")) {
            // Static creators outlive each manager they are registered with, while the manager is
            // built anew so that objects from one input do not carry over to the next.
            static OrvoPhyMobileObjCreator mobile;
            static OrvoPhyFixityObjCreator fixity;
            static SphereBodies spheres;
            OrvoPhyObjectManager manager;
            manager.RegisterObjCreator(mobile);
            manager.RegisterObjCreator(fixity);
            manager.RegisterBodyCreator(spheres);
            // Redirected before Create, so that whatever is printed to stdout while objects are
            // built does not flood the fuzzer's output.
            std::FILE* out = std::freopen("/dev/null", "w", stdout);
            (void)out;
            manager.Create(object);
        }
    }
    // Reached even when Begin returned false or neither root was found.
    OrvoPhyXmlReader::End();
    return 0;
}
