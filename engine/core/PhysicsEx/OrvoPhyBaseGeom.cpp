/*
 * Provides what the shapes share: opening and closing of dump files and XML documents around the
 * virtual node methods, line formatting, and checks of types and parsed values. A shape that does
 * not override a dump or parse method gets false from it.
 */
#include "PhysicsEx/OrvoPhyBaseGeom.h"

#include <cmath>
#include <cstdarg>
#include <string>

#include "Common/OrvoAssert.h"
#include "PhysicsEx/OrvoPhyGeomCreator.h"
#include "PhysicsEx/OrvoPhyXml.h"

namespace PhysicsEx {

bool OrvoPhyBaseGeom::DumpFileByName(const char* path) const {
    FILE* file = path ? std::fopen(path, "wb") : nullptr;
    if (file == nullptr) return false;
    // The result is not passed on, so true means only that the file was opened.
    DumpFileByHandle(file);
    std::fclose(file);
    return true;
}

bool OrvoPhyBaseGeom::DumpFileByHandle(FILE*) const {
    return false;
}

bool OrvoPhyBaseGeom::DumpXMLNode(void*) {
    return false;
}

bool OrvoPhyBaseGeom::ParseXMLNode(void*) {
    return false;
}

bool OrvoPhyBaseGeom::DumpXml(const char* path) {
    void* root = OrvoPhyXmlWriter::Begin("GeomDbgData");
    bool ok = root != nullptr && DumpXMLNode(root);
    // Saved only when the shape filled its node, so a failed dump writes no document. End runs on
    // either path.
    if (ok) ok = OrvoPhyXmlWriter::Save(path);
    OrvoPhyXmlWriter::End();
    return ok;
}

bool OrvoPhyBaseGeom::ParseXml(const char* path) {
    bool ok = false;
    if (OrvoPhyXmlReader::Begin(path)) {
        void* root = OrvoPhyXmlReader::GetRootNode("GeomDbgData");
        ok = root != nullptr && ParseXMLNode(root);
    }
    OrvoPhyXmlReader::End();
    return ok;
}

void OrvoPhyBaseGeom::WriteLine(FILE* file, const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf returns the length the full text needs. For 300 characters n becomes 255, the part
    // that is in the buffer, and the line break at the end is cut off.
    if (n >= int(sizeof line)) n = int(sizeof line) - 1;
    std::fwrite(line, 1, size_t(n), file);
}

// Compares with m_nType, so a constructor must set its type before calling this.
bool OrvoPhyBaseGeom::CheckDataType(const OrvoPhyCommonData* data, const char* message,
                                    const char* function) const {
    if (data != nullptr && data->GetType() == m_nType) return true;
    OrvoAssert::Report("m_nType==data->GetType()", message, __FILE__, function, __LINE__);
    return false;
}

// The caller does the testing and passes the outcome; this only reports a failure and hands the
// outcome back.
bool OrvoPhyBaseGeom::AcceptParsedValues(bool sound, const char* shape) {
    if (sound) return true;
    const std::string text =
        std::string(shape) + "::ParseXMLNode Error: A value is not finite or a size is negative!\n";
    OrvoAssert::Report("finite values", text.c_str(), __FILE__,
                       "PhysicsEx::OrvoPhyBaseGeom::AcceptParsedValues", __LINE__);
    return false;
}

bool OrvoPhyBaseGeom::IsFinite(float f) {
    return std::isfinite(f);
}

bool OrvoPhyBaseGeom::IsFinite(const OrvoVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Only reports: with no return value, the caller cannot tell a mismatch from a match.
void OrvoPhyGeomCreator::CheckType(const OrvoPhyCommonData* data, const char* message,
                                   const char* function) const {
    if (data != nullptr && data->GetType() == m_nType) return;
    OrvoAssert::Report("m_nType==data->GetType()", message, __FILE__, function, __LINE__);
}

}  // namespace PhysicsEx
