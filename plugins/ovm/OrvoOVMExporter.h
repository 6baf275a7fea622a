#pragma once

// Writes a model's node tree as a version "1.01" ".ovm" image. One walk counts the node, mesh
// and submesh records and the bytes of every section, the image is laid out and zero-filled
// in one block of the engine heap, a second pass fills it, and one write hands it to the
// stream. Each mesh is written once however many entities show it.

#include <vector>

#include "Archive/OrvoDataStream.h"
#include "Common/OrvoString.h"
#include "Mesh/OrvoMesh.h"

class OrvoNode;

class OrvoOVMExporter {
public:
    explicit OrvoOVMExporter(OrvoNode& root);
    // The size of the image written, 0 when the engine heap could not hold it.
    unsigned int Write(OrvoDataStream& stream);

private:
    struct Node {
        OrvoNode* pNode;
        int nParent, nFirstChild, nNextSibling;
    };
    // Running totals of one data section.
    struct Section {
        uint64_t nCount = 0, nBytes = 0, nStart = 0, nEnd = 0;
    };
    enum { POSITIONS, NORMALS, BLEND, COLORS, TEXCOORDS, INDICES, SECTIONS };

    void walk(OrvoNode* node, int parent);
    void countMesh(const OrvoMesh& mesh);
    void writeNode(uint8_t* record, const Node& node) const;
    void writeMesh(uint8_t* image, uint8_t* record, const OrvoMesh& mesh, unsigned int& submeshes);
    void writeSubmesh(uint8_t* image, uint8_t* record, const OrvoSubmesh& submesh);
    int meshIndex(const OrvoMesh* mesh) const;
    int nameOffset(const OrvoString& name) const;

    bool m_bNodes;
    std::vector<Node> m_vecNodes;
    std::vector<OrvoMeshPtr> m_vecMeshes;
    std::vector<OrvoString> m_vecNames;
    std::vector<uint64_t> m_vecNameOffsets;
    uint64_t m_nSubmeshes = 0;
    uint64_t m_nStringBytes = 0;
    uint64_t m_nStrings = 0;
    uint64_t m_nSubmeshTable = 0;
    Section m_Sections[SECTIONS];
};
