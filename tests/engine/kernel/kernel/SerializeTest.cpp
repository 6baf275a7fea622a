/*
 * Checks that objects saved into a serializer come back unchanged from the byte pack it writes, in
 * a keyed format with 32-bit offsets and a compact one with variable-width counts and sizes. Data
 * runs from Save through CalculateSize and Pack into a byte vector, then through Unpack and Load
 * into fresh objects, with the raw bytes checked in between. Both serializer types draw records
 * from the CSerializeSystem pool, which the fixtures create before a test body and destroy after
 * it. Recoverable errors are checked by return value and captured report text, broken invariants
 * by the exit of a child process.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kernel/serialize.h"
#include "support/ReportCapture.h"

using orvotest::ReportCapture;

namespace {

// Objects whose images are their plain members (the default transfer).
struct Eight : ORVO_CSerialObject {
    uint32_t a = 0, b = 0;
    unsigned SelfSize() override { return sizeof(ORVO_CSerialObject) + 8; }
};
// The 12 counts the payload by hand. sizeof(Twelve) may include tail padding, which would then
// break the exact sizes the tests expect.
struct Twelve : ORVO_CSerialObject {
    uint32_t a = 0, b = 0, c = 0;
    unsigned SelfSize() override { return sizeof(ORVO_CSerialObject) + 12; }
};
// An object that writes and reads its own fields: a length and that many bytes.
struct Blob : ORVO_CSerialObject {
    std::vector<uint8_t> bytes;
    // Set apart from the stored length so that a test can read less or more than an entry holds.
    // Left at 0, Unserialize succeeds without reading anything.
    uint32_t readLength = 0;  // how many bytes Unserialize takes when it is not 0
    // An empty vector succeeds without a Write call, so an empty image is not a failure.
    bool Serialize() override { return bytes.empty() || Write(bytes.data(), unsigned(bytes.size())); }
    bool Unserialize() override {
        bytes.resize(readLength);
        return readLength == 0 || Read(bytes.data(), readLength);
    }
};
struct Refuses : ORVO_CSerialObject {
    bool Serialize() override { return false; }
    bool Unserialize() override { return false; }
};

// Copies instead of casting, since a byte offset need not be aligned for uint32_t. The value is
// read in host byte order, and the caller must make sure that at + 4 lies within the vector.
uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

class SerializeTest : public ::testing::Test {
protected:
    // The registry must exist before a serializer is constructed; without one the constructor is
    // fatal, as the death test shows. A failed ASSERT here also skips the test body.
    void SetUp() override { ASSERT_TRUE(CSerializeSystem::Create()); }
    void TearDown() override { CSerializeSystem::Destroy(); }

    static Eight MakeEight() {
        Eight e;
        e.a = 0x11111111u;
        e.b = 0x22222222u;
        return e;
    }
    static Twelve MakeTwelve() {
        Twelve t;
        t.a = 1;
        t.b = 2;
        t.c = 3;
        return t;
    }
    template <typename S>
    static std::vector<uint8_t> PackAll(S& serializer) {
        // The length given to Pack has to match CalculateSize exactly; one byte more ends the
        // process. EXPECT is used below because ASSERT cannot be used in a function that returns a
        // value.
        std::vector<uint8_t> pack(serializer.CalculateSize());
        EXPECT_TRUE(serializer.Pack(pack.data(), unsigned(pack.size())));
        return pack;
    }

    // Reports pile up over a test, so a loop that looks for one message per case must clear them
    // first. Each test gets its own fixture object and so starts with an empty capture.
    ReportCapture m_reports;
};

TEST_F(SerializeTest, KeyedPackOfTwoObjects) {
    Eight eight = MakeEight();
    Twelve twelve = MakeTwelve();
    ORVO_CSerialize out;
    EXPECT_EQ(out.CalculateSize(), 0u);
    ASSERT_TRUE(out.Save(&eight));
    ASSERT_TRUE(out.Save(&twelve));
    // 8 key bytes, 4 for the count, 4 for the data start, 4 for each of the two end offsets, then
    // the images: 8 + 4 + 4 + 8 + 8 + 12 = 44.
    ASSERT_EQ(out.CalculateSize(), 44u);
    const std::vector<uint8_t> pack = PackAll(out);
    EXPECT_EQ(std::memcmp(pack.data(), "_SERIAL", 8), 0);
    EXPECT_EQ(U32(pack, 8), 2u);
    // Offsets count from the start of the pack: data begins at 24, the first image ends at 24 + 8
    // = 32 and the second at 32 + 12 = 44. Each end is also the start of the next image.
    EXPECT_EQ(U32(pack, 12), 24u);
    EXPECT_EQ(U32(pack, 16), 32u);
    EXPECT_EQ(U32(pack, 20), 44u);
    EXPECT_EQ(U32(pack, 24), 0x11111111u);
    // The second image starts at 32, so its third field, c, is at 32 + 8 = 40.
    EXPECT_EQ(U32(pack, 40), 3u);

    ORVO_CSerialize in;
    ASSERT_EQ(in.Unpack(pack.data(), unsigned(pack.size())), 2u);
    Eight e2;
    Twelve t2;
    // Loaded in reverse to show that entries are picked by index and not read in sequence.
    ASSERT_TRUE(in.Load(1, &t2));
    ASSERT_TRUE(in.Load(0, &e2));
    EXPECT_EQ(e2.b, 0x22222222u);
    EXPECT_EQ(t2.c, 3u);
    EXPECT_FALSE(in.Load(2, &t2));
    EXPECT_TRUE(m_reports.Contains("ORVO: ORVO_CSerialize::Load - only 2 objects in pack.\n"));
    // Without a length the pack is read as far as its own fields say.
    EXPECT_EQ(in.Unpack(pack.data()), 2u);
    out.Clear();
    in.Clear();
    // The second Unpack reused a serializer that still had entries; a full pool here shows that
    // the records of the first one were not lost.
    EXPECT_EQ(CSerializeSystem::GetSingleton().FreeCount(), unsigned(CSerializeSystem::RECORD_COUNT));
}

TEST_F(SerializeTest, CompactPacks) {
    Eight eight = MakeEight();
    Twelve twelve = MakeTwelve();
    ORVO_CSerializeX out;
    out.Save(&eight);
    out.Save(&twelve);
    ASSERT_EQ(out.CalculateSize(), 24u);
    std::vector<uint8_t> pack = PackAll(out);
    // A flag byte, a count byte, then one size byte per object. With the 20 image bytes that makes
    // 24; there is no key and there are no offsets.
    EXPECT_EQ(std::vector<uint8_t>(pack.begin(), pack.begin() + 4), (std::vector<uint8_t>{0x00, 2, 8, 12}));
    ORVO_CSerializeX in;
    ASSERT_EQ(in.Unpack(pack.data(), unsigned(pack.size())), 2u);
    Twelve t2;
    ASSERT_TRUE(in.Load(1, &t2));
    EXPECT_EQ(t2.b, 2u);

    // A 300-byte image widens every size to two bytes.
    out.Clear();
    Blob big;
    big.bytes.assign(300, 0xAB);
    out.Save(&big);
    out.Save(&eight);
    EXPECT_EQ(out.GetSizeWidthCode(), 1u);
    pack = PackAll(out);
    ASSERT_EQ(pack.size(), 1u + 1u + 4u + 308u);
    // The low half of the flag byte holds the size width code and the high half the count width
    // code. Here only the sizes are wide.
    EXPECT_EQ(pack[0], 0x01);
    // Sizes are stored low byte first: 300 is 1 * 256 + 44, hence 44, 1. The 8 takes two bytes as
    // well, because one width serves the whole table.
    EXPECT_EQ(std::vector<uint8_t>(pack.begin() + 2, pack.begin() + 6), (std::vector<uint8_t>{44, 1, 8, 0}));
    ASSERT_EQ(in.Unpack(pack.data(), unsigned(pack.size())), 2u);
    Blob back;
    back.readLength = 300;
    ASSERT_TRUE(in.Load(0, &back));
    EXPECT_EQ(back.bytes, big.bytes);

    // 256 objects widen the count to two bytes.
    out.Clear();
    // The vector has its full size before the first Save, so no object moves between being saved
    // and being packed.
    std::vector<Eight> many(256, MakeEight());
    for (Eight& e : many) ASSERT_TRUE(out.Save(&e));
    pack = PackAll(out);
    EXPECT_EQ(pack[0], 0x10);
    EXPECT_EQ(pack.size(), 1u + 2u + 256u + 256u * 8u);
    EXPECT_EQ(in.Unpack(pack.data(), unsigned(pack.size())), 256u);
}

TEST_F(SerializeTest, DamagedPacksAreRefused) {
    Eight eight = MakeEight();
    Twelve twelve = MakeTwelve();
    ORVO_CSerialize out;
    out.Save(&eight);
    out.Save(&twelve);
    const std::vector<uint8_t> good = PackAll(out);
    // Each case changes one 32-bit field of a valid pack, so the expected message can come only
    // from that field or from the shortened length.
    auto patched = [&good](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t length;
        const char* message;
    } cases[] = {
        {"key", patched(0, 0x4553535Fu), 44, "invalid pack(error key)"},
        {"no object", patched(8, 0), 44, "invalid pack(no object)"},
        {"data start", patched(12, 28), 44, "invalid pack(bad format)[0]"},
        {"second end below the first", patched(20, 30), 44, "invalid pack(bad format)[2]"},
        {"end past the length", patched(20, 45), 44, "invalid pack(truncated)"},
        {"header cut", good, 10, "invalid pack(truncated)"},
        {"table cut", good, 18, "invalid pack(truncated)"},
        {"count beyond the pool", patched(8, 5000), 44, "invalid pack(bad format)[0]"},
    };
    // One serializer takes all the cases in turn, so a refused pack must leave no entries behind
    // for the next.
    ORVO_CSerialize in;
    for (const Case& c : cases) {
        m_reports.Clear();
        EXPECT_EQ(in.Unpack(c.bytes.data(), unsigned(c.length)), 0u) << c.what;
        EXPECT_TRUE(m_reports.Contains(c.message)) << c.what << ": " << m_reports.Text();
        EXPECT_EQ(in.GetEntryCount(), 0u) << c.what;
    }
    // A count that the pool cannot hold, with a matching data start.
    std::vector<uint8_t> huge(16 + 4 * 1001, 0);
    // With 5000 objects the data would have to start at 16 + 4 * 5000 = 20016, so that case above
    // already fails on its start of 24. Here the start matches, 16 + 4 * 1001 = 4020, and the
    // check against the pool is reached. It comes before the end offsets are looked at, which are
    // all zero.
    std::memcpy(huge.data(), "_SERIAL", 8);
    const uint32_t count = 1001, start = 16 + 4 * 1001;
    std::memcpy(huge.data() + 8, &count, 4);
    std::memcpy(huge.data() + 12, &start, 4);
    EXPECT_EQ(in.Unpack(huge.data(), unsigned(huge.size())), 0u);
    EXPECT_TRUE(m_reports.Contains("invalid pack(too many objects)[1001]"));
    EXPECT_EQ(in.Unpack(nullptr), 0u);

    ORVO_CSerializeX x;
    struct XCase {
        std::vector<uint8_t> bytes;
        const char* message;
    } xcases[] = {
        {{0x30, 1, 0}, "invalid pack(error flag)"},
        {{0x03, 1, 0}, "invalid pack(error flag)"},
        {{0x00, 0}, "invalid pack(no object)"},
        {{0x10, 5, 0, 1, 0}, "invalid pack(bad count)"},
        {{0x20, 0x2C, 1, 0, 0}, "invalid pack(bad count)"},
        {{0x00, 2, 1}, "invalid pack(truncated)"},
        {{0x00, 1, 5, 1, 2}, "invalid pack(truncated)"},
        {{0x10}, "invalid pack(truncated)"},
    };
    // The two "bad count" packs store 5 in two bytes and 300 in four, both wider than the number
    // needs. The truncated ones lack a size byte, three of five image bytes, and the count itself.
    for (const XCase& c : xcases) {
        m_reports.Clear();
        EXPECT_EQ(x.Unpack(c.bytes.data(), unsigned(c.bytes.size())), 0u) << c.message;
        EXPECT_TRUE(m_reports.Contains(c.message)) << c.message << ": " << m_reports.Text();
    }
    out.Clear();
}

TEST_F(SerializeTest, LoadComparesWhatAnObjectReadsWithTheEntry) {
    Eight eight = MakeEight();
    Blob two;
    two.bytes = {1, 2};
    ORVO_CSerialize out;
    out.Save(&eight);
    out.Save(&two);
    const std::vector<uint8_t> pack = PackAll(out);
    ORVO_CSerialize in;
    ASSERT_EQ(in.Unpack(pack.data(), unsigned(pack.size())), 2u);
    Blob reader;
    reader.readLength = 4;
    // Reading less than the entry holds is reported but still succeeds; reading more, as below,
    // fails.
    EXPECT_TRUE(in.Load(0, &reader));  // 4 of 8 bytes
    EXPECT_TRUE(m_reports.Contains("ORVO: ORVO_CSerialize::Load - unserialize incompletely.\n"));
    EXPECT_EQ(reader.bytes, (std::vector<uint8_t>{0x11, 0x11, 0x11, 0x11}));
    EXPECT_FALSE(in.Load(1, &reader));  // 4 from an entry of 2
    EXPECT_TRUE(m_reports.Contains("ORVO: ORVO_CSerialize::Load - not enough data to unserialize.\n"));
    Refuses refuses;
    EXPECT_FALSE(in.Load(0, &refuses));
    EXPECT_TRUE(m_reports.Contains("ORVO: ORVO_CSerialize::Load - can't unserialize object.\n"));
    Blob nothing;
    // Here readLength is 0, so nothing is read from an entry of 2 bytes. Load reports this and
    // still returns true.
    EXPECT_TRUE(in.Load(1, &nothing));
    EXPECT_TRUE(m_reports.Contains("ORVO: ORVO_CSerialize::Load - unserialize empty object.\n"));
    EXPECT_FALSE(in.Load(0, nullptr));
    out.Clear();
    in.Clear();
}

TEST_F(SerializeTest, SaveAndPackRefusals) {
    ORVO_CSerialize out;
    uint8_t buffer[64];
    EXPECT_FALSE(out.Pack(buffer, sizeof(buffer)));
    EXPECT_TRUE(m_reports.Contains("ORVO: ORVO_CSerialize::Pack - not save any serial object.\n"));
    EXPECT_FALSE(out.Save(nullptr));
    Refuses refuses;
    EXPECT_FALSE(out.Save(&refuses));
    EXPECT_TRUE(m_reports.Contains("ORVO: ORVO_CSerialize::Save - can't serialize object.\n"));
    ORVO_CSerialObject empty;
    EXPECT_TRUE(out.Save(&empty));
    EXPECT_TRUE(m_reports.Contains("ORVO: ORVO_CSerialize::Save - serialize empty object.\n"));
    EXPECT_FALSE(out.Pack(nullptr, 20));
    // A zero length or a null buffer is refused with false, unlike a wrong nonzero length, which
    // is fatal.
    EXPECT_FALSE(out.Pack(buffer, 0));
    // 16 + 4 * 1 + 0 = 20: only the empty object is counted, so the refused saves left no entry.
    EXPECT_EQ(out.CalculateSize(), 20u);
    EXPECT_TRUE(out.Pack(buffer, 20));
}

TEST_F(SerializeTest, RecordsGoBackToThePool) {
    CSerializeSystem& registry = CSerializeSystem::GetSingleton();
    Eight eight = MakeEight();
    {
        ORVO_CSerializeX out;
        // Saving the same object again is not merged: ten saves take ten records. Leaving the
        // block must return them without a call to Clear.
        for (int i = 0; i < 10; ++i) out.Save(&eight);
        EXPECT_EQ(registry.FreeCount(), unsigned(CSerializeSystem::RECORD_COUNT) - 10u);
    }
    EXPECT_EQ(registry.FreeCount(), unsigned(CSerializeSystem::RECORD_COUNT));
}

// Broken invariants end the process through the kernel's fatal-error report.
// No report capture here: the report must reach standard error.
class SerializeDeathTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CSerializeSystem::Create()); }
    void TearDown() override { CSerializeSystem::Destroy(); }
};

TEST_F(SerializeDeathTest, BrokenInvariantsAreFatal) {
    // In this style each death check runs the test binary anew up to its own statement, so the
    // child goes through SetUp again and does not depend on threads of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto fatal = ::testing::ExitedWithCode(255);
    const char* report = "Fatal Error \\[ File:.*serialize.cpp, Line:[0-9]+ \\]";
    // Destroy runs only in the child; the parent's registry stays for TearDown.
    EXPECT_EXIT(
        {
            CSerializeSystem::Destroy();
            ORVO_CSerialize noRegistry;
        },
        fatal, report);
    // The true size is 16 + 4 + 8 = 28. Passing 29 still fits the 64-byte buffer, so the mismatch
    // alone is what ends the process.
    EXPECT_EXIT(
        {
            Eight eight;
            ORVO_CSerialize out;
            out.Save(&eight);
            uint8_t buffer[64];
            out.Pack(buffer, out.CalculateSize() + 1);
        },
        fatal, report);
    // Overwrites eight bytes that start two pointers into the object, before Save looks at it. The
    // offset depends on the layout of the base class and must be adapted if that changes.
    EXPECT_EXIT(
        {
            Eight eight;
            std::memset(reinterpret_cast<char*>(&eight) + sizeof(void*) * 2, 'x', 8);
            ORVO_CSerialize out;
            out.Save(&eight);
        },
        fatal, report);
    EXPECT_EXIT(
        {
            struct Lies : Blob {
                // The first call writes 4 bytes and every later one 8, so the size measured first
                // no longer fits what is written afterwards. Both lengths stay within the 8 bytes
                // assigned below.
                bool Serialize() override { return Write(bytes.data(), m_bSecond++ ? 8 : 4); }
                int m_bSecond = 0;
            } lies;
            lies.bytes.assign(8, 1);
            ORVO_CSerialize out;
            out.Save(&lies);
            std::vector<uint8_t> buffer(out.CalculateSize());
            out.Pack(buffer.data(), unsigned(buffer.size()));
        },
        fatal, report);
    // The same 1001 objects that Unpack turns down with a report are fatal when they come through
    // Save.
    EXPECT_EXIT(
        {
            std::vector<Eight> many(1001);
            ORVO_CSerialize out;
            for (Eight& e : many) out.Save(&e);
        },
        fatal, report);
}

}  // namespace
