/*
 * Checks when loads run and what they leave behind. A queued load waits, ordered by priority,
 * until an Update call takes it, finishes it and calls Load on its resource, while priority
 * 0xFFFFFFFF loads inside the call. The tests share the manager singleton, whose loaded callback
 * they count and whose verify switch decides whether the digest of a pack entry is compared.
 */
#include "Archive/OrvoLoadManager.h"
#include "Archive/OrvoOrderTable.h"
#include "ArchiveFixture.h"

namespace {

using orvotest::PackBuilder;
using orvotest::TextBytes;
using orvotest::ToBytes;

class OrvoLoadManagerTest : public orvotest::ArchiveFixture {
protected:
    static void Count(void* user) { ++*static_cast<int*>(user); }
    OrvoLoadManager& Loader() { return *OrvoLoadManager::GetSingletonPtr(); }
};

// A resource that records the order in which its queued loads resumed it.
class RecordingResource : public OrvoResource {
public:
    // The log is borrowed: the test declares it before the resources so that it outlives them.
    RecordingResource(const char* name, std::vector<std::string>* log)
        : OrvoResource(nullptr, name, "g", 1, nullptr, nullptr), m_pLog(log) {}
    void Load(unsigned int flags) override {
        m_pLog->push_back(std::string(GetName().c_str()) + ":" + std::to_string(flags));
    }

protected:
    void loadEndImpl() override {}
    unsigned int calculateSize() override { return 0; }

private:
    std::vector<std::string>* m_pLog;
};

TEST(OrvoOrderTableTest, KeysInOrderValuesInArrivalOrder) {
    OrvoOrderTable<int, unsigned int> table(true);
    // Equal keys share one node, so 8 inserts make 6 keys. Key 3 gives values 1 then 5, key 5
    // gives 0 then 2. The last key would be -16 if compared as signed and come first; as unsigned
    // it comes last.
    const unsigned int keys[] = {5, 3, 5, 9, 1, 3, 7, 0xFFFFFFF0u};
    for (int i = 0; i < 8; ++i) table.Insert(i, keys[i]);
    EXPECT_EQ(table.GetCount(), 6u);
    std::vector<int> order;
    while (auto* node = table.First()) {
        auto* value = node->FirstValue();
        order.push_back(value->m_Value);
        // Taking the last value of a key must drop the key as well, or First would go on returning
        // an empty node.
        table.Remove(node, value);
    }
    EXPECT_EQ(order, std::vector<int>({4, 1, 5, 0, 2, 6, 3, 7}));
    EXPECT_EQ(table.GetCount(), 0u);
}

TEST_F(OrvoLoadManagerTest, QueuedLoadsRunOnePerUpdateByPriority) {
    m_dir.Write("a.txt", "A");
    m_dir.Write("b.txt", "B");
    m_dir.Write("c.txt", "C");
    std::vector<std::string> log;
    OrvoResourcePtr first(new RecordingResource("first5", &log));
    OrvoResourcePtr second(new RecordingResource("three", &log));
    OrvoResourcePtr third(new RecordingResource("second5", &log));
    int loaded = 0;
    Loader().SetLoadedCallback(&Count, &loaded);
    OrvoDataStreamPtr s1, s2, s3;
    Loader().Load(s1, At("a.txt"), OrvoLoadClientOf(first), 5);
    Loader().Load(s2, At("b.txt"), OrvoLoadClientOf(second), 3);
    Loader().Load(s3, At("c.txt"), OrvoLoadClientOf(third), 5);
    // Counts priorities, not loads: 5 and 3 make 2.
    EXPECT_EQ(Loader().GetKeyCount(), 2u);
    EXPECT_FALSE(s1->IsReady());
    // Priority 3 runs before 5 although it was queued later; the two loads at 5 then keep their
    // order of arrival.
    Loader().Update();
    EXPECT_TRUE(s2->IsReady());
    EXPECT_FALSE(s1->IsReady());
    Loader().Update();
    Loader().Update();
    Loader().Update();  // nothing left: does nothing
    EXPECT_EQ(log, std::vector<std::string>({"three:983040", "first5:983040", "second5:983040"}));
    EXPECT_EQ(loaded, 3);
    EXPECT_EQ(Loader().GetKeyCount(), 0u);
    EXPECT_EQ(std::string(static_cast<char*>(s3->Buffer()), s3->Size()), "C");
}

TEST_F(OrvoLoadManagerTest, SynchronousFailureStillCallsBack) {
    int loaded = 0;
    Loader().SetLoadedCallback(&Count, &loaded);
    OrvoDataStreamPtr stream;
    Loader().Load(stream, At("missing.txt"), OrvoLoadClientPtr(), 0xFFFFFFFFu);
    // Even a failed load sets the stream, so callers must test IsReady rather than the pointer.
    ASSERT_FALSE(stream.IsNull());
    EXPECT_FALSE(stream->IsReady());
    EXPECT_EQ(stream->Size(), 0u);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(m_reports.Contains("Whole-file load failed: "));
    EXPECT_TRUE(m_reports.Contains("missing.txt"));

    // A queued load without a resource is dropped when its turn comes.
    m_dir.Write("x.txt", "x");
    OrvoDataStreamPtr queued;
    Loader().Load(queued, At("x.txt"), OrvoLoadClientPtr(), 4);
    Loader().Update();
    EXPECT_FALSE(queued->IsReady());
    EXPECT_EQ(queued->Size(), 0u);
    // A dropped load does not reach the loaded callback, unlike the failed synchronous one above.
    EXPECT_EQ(loaded, 1);
}

TEST_F(OrvoLoadManagerTest, PackEntriesLoadWholeAndVerify) {
    PackBuilder pack;
    pack.Add("good.bin", TextBytes(1300));
    pack.Add("bad.bin", TextBytes(1300));
    // The stored digest changes by one bit while the data stays whole, so nothing but the digest
    // comparison can refuse this entry.
    pack.entries[1].digest[0] ^= 1;
    m_dir.Write("p.ovp", pack.Build());
    OrvoArchive* archive = Archives().Open(At("p"));
    OrvoDataStreamPtr good = archive->Open("good.bin", 0xFFFFFFFFu);
    EXPECT_TRUE(good->IsReady());
    const orvotest::Bytes expected = TextBytes(1300);
    EXPECT_EQ(std::string(static_cast<char*>(good->Buffer()), good->Size()),
              std::string(expected.begin(), expected.end()));
    EXPECT_TRUE(archive->Open("bad.bin", 0xFFFFFFFFu)->IsReady());  // not verified by default
    Loader().SetVerify(true);
    EXPECT_TRUE(archive->Open("good.bin", 0xFFFFFFFFu)->IsReady());
    EXPECT_FALSE(archive->Open("bad.bin", 0xFFFFFFFFu)->IsReady());
}

}  // namespace
