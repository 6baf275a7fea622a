#pragma once

// Reads one ".ovm" image into the engine's objects: meshes in hardware vertex and index
// buffers, then the node tree of plain nodes, skeletons, bones, entities and skinned entities.
// Check walks every count, offset, index, link and name of the image against its length first;
// Build runs only on an image that passed it, so a bad file builds nothing at all.

#include <string>
#include <vector>

#include "Mesh/OrvoMesh.h"
#include "frame/OrvoPluginBytes.h"

class OrvoNode;

class OrvoOVMReader {
public:
    explicit OrvoOVMReader(const OrvoPluginBytes& file) : m_File(file) {}

    // The tag and a known version, or a file that ends inside them (which Check refuses); false
    // (nothing said) for any other file.
    bool Recognise();
    // Every field the build will use lies inside the image and points where it may; false
    // with the reason in Problem() otherwise.
    bool Check();
    const std::string& Problem() const { return m_strProblem; }
    // Builds the meshes and the tree; the root (possibly null) belongs to the caller. False
    // when the back end gave no buffer, with nothing left behind.
    bool Build(OrvoNode*& root);

private:
    struct Walk {
        unsigned int nNode;
        int nParent;  // the record index of the parent, -1 for the root
    };

    bool fail(const std::string& problem);
    bool checkMesh(unsigned int mesh);
    bool checkSubmesh(unsigned int submesh, unsigned int vertices);
    bool checkNodes();
    bool checkName(int64_t offset);
    uint64_t mesh(unsigned int index) const { return m_nMeshTable + uint64_t(index) * 160; }
    uint64_t node(unsigned int index) const { return m_nNodeTable + uint64_t(index) * 224; }
    // Where a record's offset into the section whose header field is `field` points.
    uint64_t submesh(unsigned int index) const { return m_nSubmeshTable + uint64_t(index) * m_nSubmeshSize; }
    uint64_t section(unsigned int field, int32_t offset) const;

    bool buildMesh(unsigned int index, OrvoMeshPtr& out);
    bool buildSubmesh(OrvoMesh& mesh, unsigned int record, unsigned int vertices);
    OrvoNode* buildNode(unsigned int record) const;
    // The entity of a mesh: named by its node record (a skinned mesh then makes a skeleton), or,
    // with a null name, by the mesh record (a skinned mesh makes a skinned entity).
    OrvoNode* buildMeshEntity(unsigned int mesh, const char* nodeName) const;
    void readName(uint64_t offset, char* out) const { m_File.Name(offset, 64, out); }

    const OrvoPluginBytes& m_File;
    bool m_bVersion100 = false;
    unsigned int m_nNodes = 0, m_nMeshes = 0, m_nSubmeshes = 0;
    uint64_t m_nNodeTable = 0, m_nMeshTable = 0, m_nSubmeshTable = 0;
    unsigned int m_nSubmeshSize = 64;
    std::vector<Walk> m_vecWalk;  // the tree from node 0, parents before their children
    std::vector<OrvoMeshPtr> m_vecMeshes;
    std::string m_strProblem;
};
