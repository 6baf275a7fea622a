/*
 * Tests how vertex declarations edit, sort and compare their elements, and how a binding maps
 * stream numbers to reference-counted vertex buffers. Declarations are checked through element
 * order, offsets and counts; bindings through buffer identity, reference counts and the order of
 * entries. Bindings come from a manager as raw pointers and have to be handed back to it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Buffer/OrvoVertexDeclaration.h"
#include "TestBufferBackEnd.h"
#include "support/ReportCapture.h"

namespace {

// Lists the stream numbers in element order, so that sorting and renumbering can be checked with
// one comparison.
std::vector<unsigned int> Streams(const OrvoVertexDeclaration& declaration) {
    std::vector<unsigned int> streams;
    for (const OrvoVertexElement& element : declaration.GetElements()) streams.push_back(element.GetStream());
    return streams;
}

TEST(OrvoVertexDeclarationTest, ElementEditing) {
    OrvoVertexDeclaration declaration;
    EXPECT_EQ(declaration.AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0), 1u);
    EXPECT_EQ(declaration.AddElement(0, 12, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_NORMAL, 0), 2u);
    // Position 2 is the end of a two-element list, so this appends and returns the new count, as
    // AddElement does. The insertion at 0 below returns the position instead and shifts the rest
    // up by one.
    EXPECT_EQ(declaration.InsertElement(2, 1, 0, ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, 0), 3u);
    EXPECT_EQ(declaration.InsertElement(0, 3, 0, ORVODECLTYPE_COLOR, ORVODECLUSAGE(9), 0), 0u);
    EXPECT_EQ(declaration.GetElement(0)->GetStream(), 3u);
    EXPECT_EQ(declaration.GetElement(1)->GetUsage(), ORVODECLUSAGE_POSITION);
    EXPECT_EQ(declaration.GetMaxStream(), 3u);
    EXPECT_EQ(declaration.GetElementByUsage(ORVODECLUSAGE_TEXCOORD, 0)->GetSize(), 8u);
    EXPECT_EQ(declaration.GetElementByUsage(ORVODECLUSAGE_TEXCOORD, 1), nullptr);
    // The caller owns the returned list, hence the unique_ptr.
    std::unique_ptr<OrvoVertexElementList> stream0(declaration.GetElementsByStream(0));
    EXPECT_EQ(stream0->size(), 2u);
    declaration.RemoveElement(ORVODECLUSAGE_NORMAL, 0);
    // An index past the end is ignored, so only the normal is gone: 4 - 1 = 3 elements.
    declaration.RemoveElement(99u);
    EXPECT_EQ(declaration.GetElementCount(), 3u);

    orvotest::ReportCapture reports;
    EXPECT_EQ(declaration.GetElement(7), nullptr);
    EXPECT_TRUE(reports.Contains("past the end"));

    const ORVODECLTYPE types[] = {ORVODECLTYPE_FLOAT1, ORVODECLTYPE_FLOAT4, ORVODECLTYPE_SHORT4N,
                                  ORVODECLTYPE_FLOAT16_2, ORVODECLTYPE(17)};
    const unsigned int sizes[] = {4, 16, 8, 4, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(OrvoVertexElement::GetTypeSize(types[i]), sizes[i]);
}

TEST(OrvoVertexDeclarationTest, SortAndCloseGaps) {
    OrvoVertexDeclaration declaration;
    // Streams 5, 0, 2, 2 sort to 0, 2, 2, 5 and are then renumbered without gaps to 0, 1, 1, 2.
    // Elements that shared a stream still share one.
    declaration.AddElement(5, 0, ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, 1);
    declaration.AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
    declaration.AddElement(2, 4, ORVODECLTYPE_FLOAT1, ORVODECLUSAGE_TEXCOORD, 0);
    declaration.AddElement(2, 8, ORVODECLTYPE_FLOAT1, ORVODECLUSAGE_TEXCOORD, 0);  // equal keys keep order
    declaration.CloseGapsInStream();
    EXPECT_EQ(Streams(declaration), std::vector<unsigned int>({0, 1, 1, 2}));
    EXPECT_EQ(declaration.GetElement(1)->GetOffset(), 4u);
    EXPECT_EQ(declaration.GetElement(2)->GetOffset(), 8u);
    // Usage index 1 identifies the element that was added first, on stream 5.
    EXPECT_EQ(declaration.GetElement(3)->GetIndex(), 1u);

    // An index of 32768 marks an element as fake while 32767 does not, so these two probe the
    // boundary and only the first is removed: 4 + 2 - 1 = 5.
    declaration.AddElement(0, 0, ORVODECLTYPE_FLOAT4, ORVODECLUSAGE_BLENDWEIGHT, 32768);
    declaration.AddElement(0, 0, ORVODECLTYPE_FLOAT4, ORVODECLUSAGE_BLENDWEIGHT, 32767);
    EXPECT_TRUE(declaration.HasFakeElement());
    declaration.RemoveFakeElements();
    EXPECT_FALSE(declaration.HasFakeElement());
    EXPECT_EQ(declaration.GetElementCount(), 5u);

    // Declared before the copy, so it is destroyed after it.
    orvotest::TestBufferManager manager;
    std::unique_ptr<OrvoVertexDeclaration> copy(declaration.Clone());
    EXPECT_TRUE(*copy == declaration);
    // Only the offset changes, from 0 to 4, which is enough to make the declarations unequal.
    copy->ModifyElement(0, 0, 4, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
    EXPECT_TRUE(*copy != declaration);
    copy->RemoveAllElements();
    EXPECT_EQ(copy->GetElementCount(), 0u);
    // An empty declaration reports stream 0, the same answer as one that uses only stream 0, so
    // the count is needed to tell them apart.
    EXPECT_EQ(copy->GetMaxStream(), 0u);
}

TEST(OrvoVertexBufferBindingTest, BindUnbindAndUnboundStreams) {
    orvotest::TestBufferManager manager;
    orvotest::ReportCapture reports;
    OrvoVertexBufferBinding* binding = manager.CreateVertexBufferBinding();
    OrvoVertexBufferPtr a = manager.CreateVertexBuffer(4, 4, OrvoBuffer::USAGE_STATIC, false);
    OrvoVertexBufferPtr b = manager.CreateVertexBuffer(4, 4, OrvoBuffer::USAGE_STATIC, false);
    binding->Bind(5, a);
    // The high index is one past the highest stream bound, while the buffer count covers only
    // streams that have a buffer.
    EXPECT_EQ(binding->GetHighIndex(), 6u);
    EXPECT_EQ(binding->GetBufferCount(), 1u);
    binding->Bind(1, b);
    binding->Bind(5, b);
    EXPECT_EQ(binding->GetBuffer(5).Get(), b.Get());
    // Binding b to stream 5 replaced a there and released the binding's reference, leaving only
    // the local pointer.
    EXPECT_EQ(a.UseCount(), 1u);
    EXPECT_TRUE(binding->GetBuffer(3).IsNull());
    EXPECT_TRUE(reports.Contains("No buffer is bound to that index."));
    EXPECT_EQ(binding->GetBufferCount(), 2u);
    binding->Unbind(5);
    // Stream 1 is now the highest one bound, yet the value goes from 6 to 5, not to 2. Treat it as
    // an upper limit for loops and expect unbound streams below it.
    EXPECT_EQ(binding->GetHighIndex(), 5u);
    OrvoVertexBufferBinding* copy = binding->Clone(true);
    // A cloned binding shares the same vertex buffers instead of duplicating them, and it keeps
    // its entries when the original is emptied.
    EXPECT_EQ(copy->GetBuffer(1).Get(), b.Get());
    binding->UnbindAll();
    EXPECT_EQ(binding->GetHighIndex(), 0u);
    manager.DestroyVertexBufferBinding(binding);
    manager.DestroyVertexBufferBinding(copy);
    manager.DestroyVertexBufferBinding(nullptr);
    // With both bindings destroyed, their references are gone and only the local pointer remains.
    // Destroying null is accepted.
    EXPECT_EQ(b.UseCount(), 1u);
}

// The bindings are a hash array over the stream indexes: found by stream, kept in the order
// bound, streams that share a bucket (6 and 1030 of 1024 buckets) told apart.
TEST(OrvoVertexBufferBindingTest, BindingsAreAHashArrayInTheOrderBound) {
    orvotest::TestBufferManager manager;
    OrvoVertexBufferBinding* binding = manager.CreateVertexBufferBinding();
    const unsigned int streams[] = {7, 1030, 0, 6, 3};
    std::vector<OrvoVertexBufferPtr> buffers;
    for (unsigned int stream : streams) {
        buffers.push_back(manager.CreateVertexBuffer(4, 4, OrvoBuffer::USAGE_STATIC, false));
        binding->Bind(stream, buffers.back());
    }
    // Removes an entry from the middle; those after it move down and keep their order.
    binding->Unbind(0);
    const OrvoHashArray<unsigned int, OrvoVertexBufferPtr>& bindings = binding->GetBindings();
    ASSERT_EQ(bindings.Num(), 4);
    const unsigned int order[] = {7, 1030, 6, 3};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bindings[i].first, order[i]);
    // Position in the buffers vector for each remaining stream; 2 is missing because it belonged
    // to the unbound stream 0.
    const int owner[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(bindings.Find(order[i]), nullptr) << order[i];
        EXPECT_EQ(bindings.Find(order[i])->Get(), buffers[size_t(owner[i])].Get()) << order[i];
    }
    EXPECT_EQ(bindings.Find(0u), nullptr);
    // 1030 + 1, because stream 1030 is still bound.
    EXPECT_EQ(binding->GetHighIndex(), 1031u);
    manager.DestroyVertexBufferBinding(binding);
}

}  // namespace
