// The model plug-in: loaded from the plug-in root with the shader-script plug-in, it writes
// models built in code as ".ovm" files and reads files of resource groups back into meshes on
// the headless back end's buffers and node trees. Edge cases are files the writer made, with
// fields changed afterwards.

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Mesh/OrvoMesh.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoEntity.h"
#include "Object/OrvoSkeleton.h"
#include "Object/OrvoSkinnedEntity.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoShaderSource.h"
#include "plugins/frame/AssetEngine.h"

namespace {

// File images and raw vertex data share this type, so an edited image, a buffer's contents and an
// expected value can be compared with a plain ==.
typedef std::vector<uint8_t> Bytes;

// Puts the value together byte by byte, lowest first, so neither the host's byte order nor the
// alignment of the offset matters. At least four bytes must follow the offset, since operator[]
// checks nothing.
uint32_t Get32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
// The reverse of Get32: it overwrites four bytes in place and never grows the image, so a test
// changes one field without moving any other.
void Set32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// One vertex stream of a mesh made in code: its elements (at offsets in declaration order) and
// raw vertex bytes.
struct Stream {
    // No offsets are kept here: MakeMesh adds up the type sizes in this order, so the raw bytes
    // must be interleaved in the same order.
    std::vector<std::pair<ORVODECLTYPE, ORVODECLUSAGE>> elements;
    // May be shorter than the elements, or empty; MakeMesh takes 0 for every element without an
    // entry.
    std::vector<unsigned int> indexes;  // usage index per element
    // Must hold stride times vertex count bytes, because MakeMesh copies that many without looking
    // at the size.
    Bytes bytes;
};

// One submesh to be made. An empty shader name is how a test asks for a submesh without one; with
// wide unset each index is cut to 16 bits, so larger values need wide.
struct Part {
    std::string shader;
    std::vector<uint32_t> indices;
    bool wide = false;
};

// Builds a mesh straight from the buffer manager: one vertex buffer per stream, bound under the
// stream's number, and one index buffer per part. All streams have the same vertex count. The
// bounds are constants that do not follow the vertices, so a test can tell stored bounds from
// computed ones.
OrvoMeshPtr MakeMesh(const char* name, unsigned int vertices, const std::vector<Stream>& streams,
                     const std::vector<Part>& parts) {
    OrvoBufferManager& buffers = OrvoBufferManager::GetSingleton();
    OrvoMeshPtr mesh(new OrvoMesh(OrvoString(name)));
    OrvoVertexDeclaration* declaration = buffers.CreateVertexDeclaration();
    OrvoVertexBufferBinding* binding = buffers.CreateVertexBufferBinding();
    for (unsigned int s = 0; s < streams.size(); ++s) {
        // Starts again at 0 for each stream and ends as that stream's stride. For the second
        // stream of Triangle the elements land at 0, 12, 16 and 24, and the stride comes to 36.
        unsigned int offset = 0;
        for (size_t e = 0; e < streams[s].elements.size(); ++e) {
            const auto& element = streams[s].elements[e];
            declaration->AddElement(s, offset, element.first, element.second,
                                    e < streams[s].indexes.size() ? streams[s].indexes[e] : 0);
            offset += OrvoVertexElement::GetTypeSize(element.first);
        }
        OrvoVertexBufferPtr buffer =
            buffers.CreateVertexBuffer(offset, vertices, OrvoBuffer::USAGE_STATIC, false);
        // The stride is complete only after the element loop, so the buffer is made and filled
        // here; 36 bytes for 3 vertices copies 108.
        buffer->Write(0, offset * vertices, streams[s].bytes.data(), true);
        binding->Bind(s, buffer);
    }
    mesh->SetVertexDeclaration(declaration);
    mesh->SetVertexBufferBinding(binding);
    // Every component differs, so swapped corners or axes would show after a round trip. The tests
    // look for the 3 of the maximum's z and for the radius 4.
    mesh->SetAABB(OrvoAABB(OrvoVec3(-1, -2, -3), OrvoVec3(1, 2, 3)));
    mesh->SetSphere(OrvoSphere(OrvoVec3(0, 0.5f, 0), 4));
    for (const Part& part : parts) {
        OrvoSubmesh* submesh = mesh->CreateSubmesh();
        submesh->SetShader(OrvoString(part.shader.c_str()));
        OrvoIndexBufferPtr buffer =
            buffers.CreateIndexBuffer(part.wide ? OrvoIndexBuffer::FMT_INDEX32 : OrvoIndexBuffer::FMT_INDEX16,
                                      unsigned(part.indices.size()), OrvoBuffer::USAGE_STATIC, false);
        // The old contents are given up by this lock, so the loop below has to write every index
        // of the buffer.
        uint8_t* p = static_cast<uint8_t*>(buffer->Lock(OrvoBuffer::LOCK_DISCARD));
        for (size_t i = 0; i < part.indices.size(); ++i) {
            if (part.wide)
                std::memcpy(p + 4 * i, &part.indices[i], 4);
            else {
                // Narrowed by value first: copying two bytes straight out of the 32-bit index
                // would pick the wrong half on a big-endian machine.
                const uint16_t v = uint16_t(part.indices[i]);
                std::memcpy(p + 2 * i, &v, 2);
            }
        }
        buffer->Unlock();
        submesh->SetIndexBuffer(buffer, 0, 0, true);
        submesh->SetAABB(OrvoAABB(OrvoVec3(0, 0, 0), OrvoVec3(1, 1, 1)));
        submesh->SetSphere(OrvoSphere(OrvoVec3(0.5f, 0.5f, 0.5f), 1));
    }
    return mesh;
}

// Packs four-byte values into raw bytes. It serves float and uint32_t alike, but T must be four
// bytes wide, since the size and the copy both assume it. An empty list gives empty bytes, as the
// loop never touches the first element.
template <class T>
Bytes Floats(std::initializer_list<T> values) {
    Bytes out(values.size() * 4);
    size_t i = 0;
    for (T v : values) {
        std::memcpy(&out[4 * i++], &v, 4);
    }
    return out;
}

// The bytes of a vertex buffer.
Bytes Contents(const OrvoVertexBufferPtr& buffer) {
    const uint8_t* p = static_cast<const uint8_t*>(buffer->Lock(OrvoBuffer::LOCK_READ_ONLY));
    // Copied while the lock is held, because the pointer is good only until Unlock.
    Bytes out(p, p + buffer->GetSizeInBytes());
    buffer->Unlock();
    return out;
}

// Widens the indices of either format to 32 bits, so one expected list serves both a 16-bit and a
// 32-bit buffer.
std::vector<uint32_t> Indices(const OrvoSubmesh& submesh) {
    const OrvoIndexBufferPtr& buffer = submesh.GetIndexBuffer();
    const uint8_t* p = static_cast<const uint8_t*>(buffer->Lock(OrvoBuffer::LOCK_READ_ONLY));
    std::vector<uint32_t> out;
    for (unsigned int i = 0; i < buffer->GetNumIndices(); ++i) {
        // Cleared for each index: a 16-bit buffer fills only two of the four bytes, and on a
        // little-endian machine the other two are the high half that has to stay 0.
        uint32_t v = 0;
        std::memcpy(&v, p + i * buffer->GetIndexSize(), buffer->GetIndexSize());
        out.push_back(v);
    }
    buffer->Unlock();
    return out;
}

// A model resource outside every group that reads the given stream, so that the reader's
// answer can be seen; its root is its own.
class StreamModel : public OrvoModel {
public:
    explicit StreamModel(const char* name)
        : OrvoModel(OrvoModelManager::GetSingletonPtr(), name, 0, "", nullptr, nullptr) {}
    // The tree the reader built goes with the model, so nodes taken from GetRoot() may be used
    // only while a handle to the model is held.
    ~StreamModel() override { delete m_pRoot; }
    // Has to be called before the manager's Import, which is given the model and not the stream.
    void SetStream(const OrvoDataStreamPtr& stream) { m_pDataStream = stream; }
};

// Gives each test a running engine with both plug-ins, plus the two halves of a round trip: Export
// turns a node tree into bytes, Import turns bytes into a model. Between the two a test can change
// single fields with Set32.
class OvmTest : public ::testing::Test {
protected:
    OvmTest()
        : m_Engine(m_Root, {{ORVO_OVS_PLUGIN_PATH, "OrvoPlugin_OVS_0100.so"},
                            {ORVO_OVM_PLUGIN_PATH, "OrvoPlugin_OVM_0100.so"}}) {}

    // Writes a tree through the model manager's export into bytes.
    Bytes Export(OrvoNode* root, unsigned int* answer = nullptr) {
        // The counter moves once here and is used again for the model's name, so file and model
        // carry the same number and neither meets an earlier export.
        const std::string path = m_Root / ("out" + std::to_string(++m_nFiles) + ".ovm");
        OrvoModelManager& models = OrvoModelManager::GetSingleton();
        OrvoModelPtr model(models.Create(OrvoString(("export" + std::to_string(m_nFiles) + ".ovm").c_str()),
                                         OrvoString(), nullptr, nullptr));
        // The tree is only lent to this model; the caller still owns it and deletes it afterwards.
        model->SetRoot(root);
        OrvoDataStreamPtr stream(new OrvoFileStream(OrvoString(path.c_str()), OrvoFileStream::MODE_WRITE));
        const unsigned int written = models.Export(model, stream, OrvoString());
        if (answer) *answer = written;
        // Lets go of the writing stream before the file is opened again below; bytes still waiting
        // in it would be absent from the result.
        stream.SetNull();
        // Takes the lent tree back before the model is removed. The round-trip test exports a tree
        // that a StreamModel still owns, so two owners here would mean deleting it twice.
        model->SetRoot(nullptr);
        models.Remove(models.Get(model->GetHandle()));
        std::ifstream file(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Reads bytes as the file `name` of a group of its own; the reader's answer in `result`.
    OrvoModelPtr Import(const Bytes& bytes, int& result, std::string name = "") {
        // Without a name the counter makes a new one, so several imports in one test do not meet
        // under the same file name.
        if (name.empty()) name = "m" + std::to_string(++m_nFiles) + ".ovm";
        const OrvoString group = m_Engine.Group({{name, bytes}});
        StreamModel* model = new StreamModel(name.c_str());
        // The handle takes the model before anything is opened, so it is released however the
        // import ends; the raw pointer stays only for SetStream.
        OrvoModelPtr handle(model);
        std::string lower = name;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        // The resource is asked for by its lower-case name, while the group was given the name as
        // the test spelled it.
        model->SetStream(OrvoResourceGroupManager::GetSingleton().OpenResource(OrvoString(lower.c_str()),
                                                                               group, 0xFFFFFFFFu));
        result = OrvoModelManager::GetSingleton().Import(handle) ? 1 : 0;
        return handle;
    }
    // For images that ought to be readable. The check is an EXPECT, which lets the test go on, so
    // callers assert that the root is there before they follow it.
    OrvoModelPtr Import(const Bytes& bytes) {
        int result;
        OrvoModelPtr model = Import(bytes, result);
        EXPECT_EQ(result, 1);
        return model;
    }

    // A textured, coloured mesh of three vertices with two submeshes.
    OrvoMeshPtr Triangle(const char* name) {
        // Positions have a stream to themselves: three vertices of 12 bytes, 36 in all.
        Stream position{
            {{ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION}}, {}, Floats<float>({0, 0, 0, 1, 0, 0, 0, 1, 0})};
        // Four elements interleaved at 36 bytes a vertex. The last one needs usage index 1, as it
        // is the second set of texture coordinates.
        Stream rest{{{ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_NORMAL},
                     {ORVODECLTYPE_COLOR, ORVODECLUSAGE_DIFFUSE},
                     {ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD},
                     {ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_TEXCOORD}},
                    {0, 0, 0, 1},
                    {}};
        // The vertex number goes into the colour, the first coordinate of one set and the last of
        // the other, so values taken from the wrong vertex or at a wrong stride cannot pass. The
        // colours become 0xFF102030, 0xFF102031 and 0xFF102032.
        for (int v = 0; v < 3; ++v) {
            const Bytes normal = Floats<float>({0, 0, 1});
            const Bytes color = Floats<uint32_t>({0xFF102030u + uint32_t(v)});
            const Bytes uv = Floats<float>({float(v), 0.5f});
            const Bytes uvw = Floats<float>({1, 2, float(v)});
            for (const Bytes* b : {&normal, &color, &uv, &uvw})
                rest.bytes.insert(rest.bytes.end(), b->begin(), b->end());
        }
        // The second part has no shader name and the reversed index order, so the two submeshes
        // cannot be mistaken for each other.
        return MakeMesh(name, 3, {position, rest}, {{"skin", {0, 1, 2}}, {"", {2, 1, 0}}});
    }

    // Declared before the engine, which is constructed from it; members go in reverse order, so
    // the engine is down before the folder is.
    orvotest::TempFolder m_Root;
    int m_nFiles = 0;
    assettest::Engine m_Engine;
};

TEST_F(OvmTest, StartsFromThePluginRootAndStopsThroughItsExports) {
    OrvoModelManager& models = OrvoModelManager::GetSingleton();
    ASSERT_EQ(models.GetSerializers().size(), 1u);
    EXPECT_EQ(std::string(models.GetSerializers().begin()->first.c_str()), "*.ovm");
    assettest::PluginExports exports(ORVO_OVM_PLUGIN_PATH);
    ASSERT_TRUE(exports.Found());
    exports.Stop();
    EXPECT_TRUE(models.GetSerializers().empty());
    int result;
    // What the bytes hold plays no part: no serializer is registered at this point, so the import
    // is turned down and the report names the file.
    Import(Bytes(96, 0), result, "late.ovm");
    EXPECT_EQ(result, 0);
    EXPECT_NE(m_Engine.Reports().find("late.ovm"), std::string::npos);
    // Started again so that the engine goes down with the plug-in in the state in which it was
    // brought up.
    exports.Start();
    EXPECT_EQ(models.GetSerializers().size(), 1u);
}

// A tree of every kind of node the format knows: a skeleton with a bone, an entity, and a
// second entity showing the same mesh.
struct Tree {
    // Owned by whoever called MakeTree. Deleting it takes the nodes below with it, so the tests
    // delete only this one.
    OrvoNode* root;
    OrvoMeshPtr mesh;
};

// The root holds "skel" and "body", the skeleton holds "b1" and the body holds "copy": five nodes
// in all. Both entities are given the same mesh pointer, which is what lets the layout test expect
// five node records but one mesh record.
Tree MakeTree(OrvoMeshPtr mesh) {
    OrvoNode* root = new OrvoNode(OrvoString("root"));
    OrvoMat4 moved = mat4_identity;
    moved[3] = OrvoVec4(1, 2, 3, 1);
    root->SetMatrix(moved);
    OrvoSkeleton* skeleton = new OrvoSkeleton(OrvoString("skel"));
    OrvoBone* bone = new OrvoBone(OrvoString("b1"));
    bone->SetBoneId(3);
    OrvoMat4 inverse = mat4_identity;
    inverse[3] = OrvoVec4(-1, -2, -3, 1);
    bone->SetRootInvMatrix(inverse);
    OrvoEntity* body = new OrvoEntity(OrvoString("body"));
    body->SetMesh(mesh);
    OrvoEntity* copy = new OrvoEntity(OrvoString("copy"));
    copy->SetMesh(mesh);
    *root << skeleton << body;
    *skeleton << bone;
    *body << copy;
    return {root, mesh};
}

TEST_F(OvmTest, AWrittenTreeIsLaidOutInAlignedSectionsAndReadsBackWhole) {
    Tree tree = MakeTree(Triangle("tri"));
    unsigned int answer = 0;
    const Bytes image = Export(tree.root, &answer);
    delete tree.root;
    ASSERT_GE(image.size(), 96u);
    EXPECT_EQ(answer, image.size());
    // Compared as eight raw bytes, since the tag has a zero in it that would end a string. The
    // literal is in two pieces because "\01" in one piece would be read as a single octal escape.
    EXPECT_EQ(std::memcmp(image.data(),
                          "OVM\0"
                          "1.01",
                          8),
              0);
    // The fields go in pairs, a count and then the offset of its table or section four bytes
    // later. The three vertices appear as 3 positions, 3 normals, 0 blend entries, 3 colours and 6
    // texture coordinates, two sets of 3; the two submeshes give 6 indices.
    const uint32_t expect[][2] = {{16, 5}, {20, 96}, {24, 1}, {32, 2}, {40, 1}, {48, 3},
                                  {56, 3}, {64, 0},  {72, 3}, {80, 6}, {88, 6}};
    for (const auto& field : expect)
        EXPECT_EQ(Get32(image, field[0]), field[1]) << "header field " << field[0];
    // The tables follow the 96-byte header without gaps: five node records of 224 bytes put the
    // meshes at 1216, and one mesh record of 160 puts the submeshes at 1376.
    EXPECT_EQ(Get32(image, 28), 96u + 5 * 224);
    EXPECT_EQ(Get32(image, 36), 96u + 5 * 224 + 160);
    for (size_t field = 44; field <= 92; field += 8) EXPECT_EQ(Get32(image, field) % 16, 0u) << field;
    // strings 16, positions 48, normals 48, colours 16, texture coordinates 3 x 20 -> 64, indices 32
    EXPECT_EQ(image.size(), 96u + 5 * 224 + 160 + 2 * 64 + 16 + 48 + 48 + 16 + 64 + 32);
    // The second 64-byte submesh record, at 1376 + 64 = 1440 in this image.
    const size_t secondSubmesh = Get32(image, 36) + 64;
    EXPECT_EQ(Get32(image, secondSubmesh + 48), 0xFFFFFFFFu);  // no shader name

    OrvoModelPtr model = Import(image);
    OrvoNode* root = model->GetRoot();
    ASSERT_NE(root, nullptr);
    // The exact class is compared, as DynamicCast would also accept a derived one.
    EXPECT_EQ(root->GetRuntimeClass(), ORVO_RUNTIME_CLASS(OrvoNode));
    EXPECT_EQ(root->GetMatrix()[3].y, 2.0f);
    OrvoHierarchy* skeleton = root->GetChild(0u);
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->GetRuntimeClass(), ORVO_RUNTIME_CLASS(OrvoSkeleton));
    const OrvoBone* bone = OrvoBone::DynamicCast(skeleton->GetChild(0u));
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->GetBoneId(), 3);
    EXPECT_EQ(bone->GetRootInvMatrix()[3].z, -3.0f);
    OrvoEntity* body = OrvoEntity::DynamicCast(root->GetChild(1u));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetRuntimeClass(), ORVO_RUNTIME_CLASS(OrvoEntity));
    OrvoEntity* copy = OrvoEntity::DynamicCast(body->GetChild(0u));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetMesh().Get(), body->GetMesh().Get());  // one mesh record, two entities
    // This is the mesh's own box as MakeMesh set it. With the root's translation added in, z would
    // be 6.
    EXPECT_EQ(body->GetAABB().GetMax().z, 3.0f);

    const OrvoMesh& mesh = *body->GetMesh();
    EXPECT_EQ(std::string(mesh.GetName().c_str()), "tri");
    EXPECT_EQ(mesh.GetSphere().GetRadius(), 4.0f);
    // Each element becomes one string of stream, offset, type, usage and usage index, so a
    // mismatch prints legibly. The expected list shows that the reader gives every element a
    // stream of its own at offset 0, although four of them were interleaved when written.
    std::vector<std::string> elements;
    for (const OrvoVertexElement& e : mesh.GetVertexDeclaration()->GetElements())
        elements.push_back(std::to_string(e.GetStream()) + ":" + std::to_string(e.GetOffset()) + ":" +
                           std::to_string(e.GetType()) + ":" + std::to_string(e.GetUsage()) + ":" +
                           std::to_string(e.GetIndex()));
    EXPECT_EQ(elements,
              (std::vector<std::string>{"0:0:2:0:0", "1:0:2:3:0", "2:0:4:9:0", "3:0:1:4:0", "4:0:2:4:1"}));
    OrvoVertexBufferBinding* binding = mesh.GetVertexBufferBinding();
    EXPECT_EQ(Contents(binding->GetBuffer(0)), Floats<float>({0, 0, 0, 1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(Contents(binding->GetBuffer(2)), Floats<uint32_t>({0xFF102030u, 0xFF102031u, 0xFF102032u}));
    EXPECT_EQ(Contents(binding->GetBuffer(4)), Floats<float>({1, 2, 0, 1, 2, 1, 1, 2, 2}));
    // MakeMesh asked for USAGE_STATIC, so this value is the reader's choice and not something
    // carried over.
    EXPECT_EQ(binding->GetBuffer(0)->GetUsage(), OrvoBuffer::USAGE_STATIC_WRITE_ONLY);
    ASSERT_EQ(mesh.GetNumSubmeshes(), 2u);
    EXPECT_EQ(std::string(mesh.GetSubmesh(0)->GetShaderName().c_str()), "skin");
    EXPECT_EQ(std::string(mesh.GetSubmesh(1)->GetShaderName().c_str()), "");
    EXPECT_EQ(Indices(*mesh.GetSubmesh(1)), (std::vector<uint32_t>{2, 1, 0}));
    EXPECT_EQ(mesh.GetSubmesh(1)->GetIndexBuffer()->GetFormat(), OrvoIndexBuffer::FMT_INDEX16);
    EXPECT_EQ(mesh.GetSubmesh(1)->GetAABB().GetMax().x, 1.0f);

    // The root still belongs to the imported model; Export borrows it and hands it back. Comparing
    // whole images also covers fields not looked at above, since one lost in reading would be
    // missing from the second image.
    EXPECT_EQ(Export(root), image);  // what was read writes the same image again
    EXPECT_EQ(m_Engine.Reports(), "");
}

TEST_F(OvmTest, BlendIndicesGoFirstWhateverTheDeclarationsOrderAndASkinnedRootWritesNoNodes) {
    // Weights before indices, interleaved in one stream.
    Stream position{{{ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION}}, {}, Floats<float>({0, 0, 0, 1, 1, 1})};
    Stream blend{
        {{ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_BLENDWEIGHT}, {ORVODECLTYPE_UBYTE4, ORVODECLUSAGE_BLENDINDICES}},
        {},
        {}};
    // The third weight and the blend indices depend on the vertex: the first has indices 1, 2 and
    // the second 2, 3. Each vertex takes 16 bytes, weights first.
    for (int v = 0; v < 2; ++v) {
        const Bytes weights = Floats<float>({0.25f, 0.75f, float(v)});
        blend.bytes.insert(blend.bytes.end(), weights.begin(), weights.end());
        blend.bytes.insert(blend.bytes.end(), {uint8_t(1 + v), uint8_t(2 + v), 0, 0});
    }
    // With no node record the node's own name has no place in the file. The entity read back is
    // called "body" after its mesh.
    OrvoSkinnedEntity* root = new OrvoSkinnedEntity(OrvoString("ignored"));
    root->SetMesh(MakeMesh("body", 2, {position, blend}, {{"skin", {0, 1, 1}}}));
    const Bytes image = Export(root);
    delete root;
    EXPECT_EQ(Get32(image, 16), 0u);  // no node records
    EXPECT_EQ(Get32(image, 24), 1u);
    EXPECT_EQ(Get32(image, 64), 2u);  // vertices with weights
    const size_t mesh = Get32(image, 28);
    EXPECT_EQ(Get32(image, mesh + 64), 1u);  // skinned
    // The mesh record holds an offset relative to the section, so the section's start from the
    // header has to be added.
    const size_t blendData = Get32(image, 68) + Get32(image, mesh + 140);
    // The indices of both vertices stand in one run of 8 bytes ahead of the weights: 1, 2, 0, 0
    // and then 2, 3, 0, 0, no longer interleaved as in the source stream.
    EXPECT_EQ(Bytes(image.begin() + long(blendData), image.begin() + long(blendData) + 8),
              (Bytes{1, 2, 0, 0, 2, 3, 0, 0}));

    OrvoModelPtr model = Import(image);
    const OrvoSkinnedEntity* read = OrvoSkinnedEntity::DynamicCast(model->GetRoot());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetRuntimeClass(), ORVO_RUNTIME_CLASS(OrvoSkinnedEntity));
    EXPECT_EQ(std::string(read->GetName().c_str()), "body");
    const OrvoVertexBufferBinding* binding = read->GetMesh()->GetVertexBufferBinding();
    // The weights arrive in stream 2 as tightly packed triples, with the index bytes that lay
    // between them gone.
    EXPECT_EQ(Contents(binding->GetBuffer(2)), Floats<float>({0.25f, 0.75f, 0, 0.25f, 0.75f, 1}));
}

TEST_F(OvmTest, MeshesNoNodeNamesBecomeEntitiesOfTheRoot) {
    OrvoNode* root = new OrvoNode(OrvoString("root"));
    OrvoEntity* a = new OrvoEntity(OrvoString("a"));
    OrvoEntity* b = new OrvoEntity(OrvoString("b"));
    // Two separate meshes, so the image has two mesh records; node records 1 and 2 name meshes 0
    // and 1.
    a->SetMesh(Triangle("meshA"));
    b->SetMesh(Triangle("meshB"));
    *root << a << b;
    const Bytes image = Export(root);
    delete root;
    const size_t nodes = Get32(image, 20);

    Bytes unnamed = image;  // node b shows nothing: mesh B gets an entity of its own
    // Record 2 is node b, and the field at 92 holds its mesh number; all bits set means that it
    // shows none.
    Set32(unnamed, nodes + 2 * 224 + 92, 0xFFFFFFFFu);
    OrvoModelPtr model = Import(unnamed);
    ASSERT_NE(model->GetRoot(), nullptr);
    // The two written nodes and the extra entity. Node b still counts, but without a mesh it comes
    // back as a plain OrvoNode.
    ASSERT_EQ(model->GetRoot()->GetChildNum(), 3u);
    EXPECT_EQ(model->GetRoot()->GetChild(1u)->GetRuntimeClass(), ORVO_RUNTIME_CLASS(OrvoNode));
    const OrvoEntity* extra = OrvoEntity::DynamicCast(model->GetRoot()->GetChild(2u));
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(std::string(extra->GetName().c_str()), "meshB");

    Bytes twice = image;  // both nodes show mesh A: the counts agree and mesh B shows nowhere
    Set32(twice, nodes + 2 * 224 + 92, 0);
    // The new model takes over the handle, and the tree before it goes away, so extra must not be
    // used from here on.
    model = Import(twice);
    EXPECT_EQ(model->GetRoot()->GetChildNum(), 2u);

    Bytes loose = image;  // no node records at all
    // Only the count is cleared; the records stay in the file and no other section moves. With two
    // meshes and no nodes the reader makes a root to hold them, whereas the single mesh of the
    // skinned test became the root itself.
    Set32(loose, 16, 0);
    model = Import(loose);
    ASSERT_NE(model->GetRoot(), nullptr);
    EXPECT_EQ(std::string(model->GetRoot()->GetName().c_str()), "_entities");
    ASSERT_EQ(model->GetRoot()->GetChildNum(), 2u);
    EXPECT_EQ(std::string(model->GetRoot()->GetChild(1u)->GetName().c_str()), "meshB");

    Bytes odd = loose;  // a skinned flag the format does not know makes nothing
    // The flag is at 64 in the mesh record, and the writer puts 1 there for a skinned mesh. With 7
    // in the first record that mesh gets no entity, and one child is left.
    Set32(odd, Get32(odd, 28) + 64, 7);
    model = Import(odd);
    EXPECT_EQ(model->GetRoot()->GetChildNum(), 1u);
}

TEST_F(OvmTest, IndexWidthFollowsTheVertexCountAndTheRangeFollowsTheIndices) {
    // The two sides of the limit: 65536 vertices have 65535 as their highest index, which fits 16
    // bits, while one vertex more needs index 65536.
    for (unsigned int vertices : {65536u, 65537u}) {
        SCOPED_TRACE(vertices);
        Stream position{{{ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION}}, {}, Bytes(12 * vertices, 0)};
        OrvoEntity* root = new OrvoEntity(OrvoString("big"));
        // The source index buffer is 16 bits wide in both rounds, so a 32-bit buffer after reading
        // can only come from the vertex count.
        root->SetMesh(MakeMesh("big", vertices, {position}, {{"", {7, 3, 9}}}));
        const Bytes image = Export(root);
        delete root;
        OrvoModelPtr model = Import(image);
        const OrvoEntity* entity = OrvoEntity::DynamicCast(model->GetRoot());
        ASSERT_NE(entity, nullptr);
        const OrvoSubmesh& submesh = *entity->GetMesh()->GetSubmesh(0);
        EXPECT_EQ(submesh.GetIndexBuffer()->GetFormat(),
                  vertices > 65536 ? OrvoIndexBuffer::FMT_INDEX32 : OrvoIndexBuffer::FMT_INDEX16);
        EXPECT_EQ(Indices(submesh), (std::vector<uint32_t>{7, 3, 9}));
        // The range is taken from the indices 7, 3 and 9: it starts at the lowest, 3, and spans 9
        // - 3 + 1 = 7 vertices.
        EXPECT_EQ(submesh.GetVertexStart(), 3u);
        EXPECT_EQ(submesh.GetVertexCount(), 7u);
    }
}

// The image in version "1.00": 16-byte submesh records in place of the 64-byte ones.
Bytes ToVersion100(Bytes image) {
    // The version is the four bytes after the tag, with no terminator among them.
    std::memcpy(&image[4], "1.00", 4);
    const size_t table = Get32(image, 36);
    const uint32_t count = Get32(image, 32);
    std::vector<uint32_t> fields;
    // Takes the last four fields of each 64-byte record, the ones a 16-byte record consists of.
    for (uint32_t i = 0; i < count; ++i)
        for (size_t at : {48, 52, 56, 60}) fields.push_back(Get32(image, table + 64 * i + at));
    // Packs the fields from the table's start: those of the second record move from 112 to 16. The
    // header's offsets stay right because the freed space is left where it was and no later
    // section moves.
    for (size_t i = 0; i < fields.size(); ++i) Set32(image, table + 4 * i, fields[i]);
    return image;
}

TEST_F(OvmTest, VersionOneZeroZeroKeepsTheSkinningInputsReadable) {
    Stream position{{{ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION}}, {}, Floats<float>({0, 0, 0, 1, 1, 1})};
    // Elements of 4, 12, 12 and 8 bytes make a stride of 36, hence 2 * 36 bytes for the two
    // vertices. Together with the positions that gives five streams after reading.
    Stream blend{{{ORVODECLTYPE_UBYTE4, ORVODECLUSAGE_BLENDINDICES},
                  {ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_BLENDWEIGHT},
                  {ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_NORMAL},
                  {ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD}},
                 {},
                 Bytes(2 * 36, 0)};
    OrvoSkinnedEntity* root = new OrvoSkinnedEntity(OrvoString("skin"));
    root->SetMesh(MakeMesh("skin", 2, {position, blend}, {{"a", {0, 1, 0}}, {"b", {1, 0, 1}}}));
    const Bytes image = Export(root);
    delete root;
    for (bool old : {false, true}) {
        SCOPED_TRACE(old);
        OrvoModelPtr model = Import(old ? ToVersion100(image) : image);
        const OrvoEntity* entity = OrvoEntity::DynamicCast(model->GetRoot());
        ASSERT_NE(entity, nullptr);
        const OrvoMesh& mesh = *entity->GetMesh();
        // The same image is read in both versions, so a difference in usage can only come from the
        // version. The first four streams follow it; the fifth is write-only either way.
        const OrvoBuffer::USAGE readable =
            old ? OrvoBuffer::USAGE_STATIC : OrvoBuffer::USAGE_STATIC_WRITE_ONLY;
        for (unsigned int stream = 0; stream < 4; ++stream)
            EXPECT_EQ(mesh.GetVertexBufferBinding()->GetBuffer(stream)->GetUsage(), readable) << stream;
        EXPECT_EQ(mesh.GetVertexBufferBinding()->GetBuffer(4)->GetUsage(),
                  OrvoBuffer::USAGE_STATIC_WRITE_ONLY);
        ASSERT_EQ(mesh.GetNumSubmeshes(), 2u);
        // Looks at the second submesh on purpose: the first starts at the same place whatever the
        // record size, the second only if the reader steps by the right one.
        EXPECT_EQ(std::string(mesh.GetSubmesh(1)->GetShaderName().c_str()), "b");
        EXPECT_EQ(Indices(*mesh.GetSubmesh(1)), (std::vector<uint32_t>{1, 0, 1}));
    }
}

TEST_F(OvmTest, TheModelsShaderScriptLoadsBeforeItsMeshes) {
    const std::string script =
        "shader HeroSkin\r\n{\r\n\ttechnique\r\n\t{\r\n\t\tpass\r\n\t\t{\r\n\t\t}\r\n\t}\r\n}\r\n";
    // The script lies in a group by itself, apart from the one that Import makes for the model
    // file.
    m_Engine.Group({{"hero.ovs", Bytes(script.begin(), script.end())}});
    OrvoEntity* root = new OrvoEntity(OrvoString("hero"));
    root->SetMesh(Triangle("hero"));
    const Bytes image = Export(root);
    delete root;
    // Having the script in a group is not enough to load it; this makes sure that the later find
    // is the import's doing.
    EXPECT_TRUE(OrvoShaderManager::GetSingleton().Get(OrvoString("HeroSkin"), OrvoString()).IsNull());
    int result;
    // The name has to be given here: it shares "hero" with the script "hero.ovs", which a numbered
    // default name would not.
    OrvoModelPtr model = Import(image, result, "hero.ovm");
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(OrvoShaderManager::GetSingleton().Get(OrvoString("HeroSkin"), OrvoString()).IsNull());
    EXPECT_EQ(m_Engine.Reports(), "");
}

TEST_F(OvmTest, FilesThatLieAboutTheirLayoutAreReportedAndBuildNothing) {
    Tree tree = MakeTree(Triangle("tri"));
    const Bytes image = Export(tree.root);
    delete tree.root;
    // Taken once from the good image. The edits below capture these offsets by reference and apply
    // them to fresh copies, where they hold as well.
    const size_t nodes = Get32(image, 20), mesh = Get32(image, 28), submeshes = Get32(image, 36);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> edit;
        // Whether the refusal must also be reported. A file with another tag or version is turned
        // down quietly; one that is too short or carries the right tag over a wrong layout has to
        // leave a report.
        bool reported;
    };
    // Many values lie just past what is valid. With five node records, link 5 is the first outside
    // the table; with one mesh, number 1 is; with three vertices, index 3 is; and with two
    // submeshes, a count of 3 is. The loop row points the link of record 2 back at record 0.
    // Cutting to 96 + 224 bytes keeps the header and a single node record of the five.
    const Case cases[] = {
        {"another tag", [](Bytes& b) { b[2] = 'X'; }, false},
        {"another version", [](Bytes& b) { b[7] = '2'; }, false},
        {"header cut short", [](Bytes& b) { b.resize(90); }, true},
        {"only the tag", [](Bytes& b) { b.resize(4); }, true},
        {"empty", [](Bytes& b) { b.clear(); }, true},
        {"four bytes of another kind",
         [](Bytes& b) {
             // As short as the row with only the tag, but not reported: these four bytes already
             // show that it is another kind of file.
             b = {'a', 'b', 'c', 'd'};
         },
         false},
        {"node table past the end", [](Bytes& b) { b.resize(96 + 224); }, true},
        {"positions past the end", [&](Bytes& b) { Set32(b, mesh + 132, 0x7FFFFF00u); }, true},
        {"no positions", [&](Bytes& b) { Set32(b, mesh + 132, 0xFFFFFFFFu); }, true},
        {"vertex count past the data", [&](Bytes& b) { Set32(b, mesh + 128, 1000000); }, true},
        {"five texture-coordinate sets", [&](Bytes& b) { Set32(b, mesh + 152, 5); }, true},
        {"a set of five bytes", [&](Bytes& b) { b[mesh + 156] = 5; }, true},
        {"submeshes past the table", [&](Bytes& b) { Set32(b, mesh + 68, 3); }, true},
        {"a node naming mesh 1", [&](Bytes& b) { Set32(b, nodes + 3 * 224 + 92, 1); }, true},
        {"a child past the table", [&](Bytes& b) { Set32(b, nodes + 84, 5); }, true},
        {"a loop of links", [&](Bytes& b) { Set32(b, nodes + 2 * 224 + 84, 0); }, true},
        {"an index past the vertices", [&](Bytes& b) { Set32(b, Get32(b, 92), 3); }, true},
        {"indices past the end", [&](Bytes& b) { Set32(b, submeshes + 56, 1u << 30); }, true},
        {"a name past the end", [&](Bytes& b) { Set32(b, submeshes + 48, 1u << 30); }, true},
        {"a name without its end",
         [&](Bytes& b) {
             // Makes the name start at the very last byte of the file: the string section's start
             // plus this value is the size minus 1.
             Set32(b, submeshes + 48, uint32_t(b.size() - Get32(b, 44) - 1));
             // A zero in this byte would end the name at once as an empty one; with a letter there
             // the name runs into the end of the file.
             b.back() = 'x';
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = image;
        c.edit(bytes);
        // Otherwise a report from the row before could satisfy this one.
        m_Engine.ClearReports();
        int result;
        OrvoModelPtr model = Import(bytes, result, "bad" + std::to_string(++m_nFiles) + ".ovm");
        EXPECT_EQ(result, 0);
        // A refused file leaves no half-built tree behind, even when the fault sits in a table
        // read late.
        EXPECT_EQ(model->GetRoot(), nullptr);
        // Checked both ways: a missing report fails the row, and so does one for a file that
        // should be refused quietly.
        EXPECT_EQ(m_Engine.Reports().find("' cannot be read: ") != std::string::npos, c.reported)
            << m_Engine.Reports();
    }
}

}  // namespace
