/*
 * Covers named kernel objects, the table that routes numbered messages to function objects, and
 * the loading of whole files into buffers. A binding table must be set up before anything can be
 * bound; a call then turns its message into a slot and runs the object found there. Failures are
 * checked both by return value and by the text the kernel reports.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/kernel/kernel/KernelFixture.h"
#include "kernel/object.h"

namespace {

class Objects : public kerneltest::KernelTest {
protected:
    void SetUp() override { StartKernel(); }
    orvotest::TempFolder m_dir;
};

// Returns the integer its first argument points to; a null argument throws, which drives the
// binding's exception path.
class Echo : public ORVO_CFuncObj {
public:
    Echo(uint32_t id, const char* name) : ORVO_CFuncObj(id, name) {}
    int32_t Execute(void* a, void*) override {
        if (a == nullptr) throw std::runtime_error("no argument");
        return *static_cast<int32_t*>(a);
    }
};

TEST_F(Objects, NamesOutsideOneTo128CharactersBecomeUnknown) {
    const std::string longest(128, 'n'), tooLong(129, 'n');
    EXPECT_STREQ(ORVO_CObject(5, tooLong.c_str()).GetName(), "Unknown");
    EXPECT_STREQ(ORVO_CObject(5, "").GetName(), "Unknown");
    EXPECT_STREQ(ORVO_CObject().GetName(), "Unknown");
    ORVO_CObject object(5, longest.c_str());
    EXPECT_EQ(object.GetName(), longest);
    // A refused name leaves the old one in place.
    EXPECT_FALSE(object.SetName(tooLong.c_str()));
    EXPECT_FALSE(object.SetName(nullptr));
    EXPECT_EQ(object.GetName(), longest);
    ORVO_CObject copy(object);
    EXPECT_TRUE(object.SetName("renamed"));
    EXPECT_EQ(copy.GetName(), longest);  // the copy has its own name
    EXPECT_EQ(copy.GetId(), 5u);
}

TEST_F(Objects, BindingsShiftMessagesByTheirOffset) {
    ORVO_CFuncBind bind(1, "Bind");
    Echo echo(8, "Echo");
    int32_t value = 42;
    EXPECT_EQ(bind.Call(100, &value, nullptr), 0);  // no table yet
    // Ten slots with the offset added to the message: 100 lands in slot 0 and 109 in slot 9, while
    // 110 is already outside.
    ASSERT_TRUE(bind.Setup(10, -100));
    EXPECT_FALSE(bind.Setup(10, 0));
    EXPECT_TRUE(bind.Bind(100, &echo));
    EXPECT_FALSE(bind.Bind(110, &echo));
    EXPECT_EQ(bind.GetFuncObj(100), &echo);
    EXPECT_EQ(bind.Call(100, &value, nullptr), 42);
    EXPECT_EQ(bind.Call(105, &value, nullptr), 0);  // empty slot
    m_reports.Clear();
    // 99 - 100 gives slot -1; unlike an empty slot, this is also reported.
    EXPECT_EQ(bind.Call(99, &value, nullptr), 0);
    EXPECT_TRUE(m_reports.Contains("ORVO: ORVO_CFuncBind report a invalid message.\n"));

    ORVO_CFuncBind copy(bind);
    bind.Release();
    EXPECT_EQ(copy.Call(100, &value, nullptr), 42);  // the copy kept its own table

    // The binding reports the id and name of the failing object, then lets the exception go on to
    // the caller.
    EXPECT_THROW(copy.Call(100, nullptr, nullptr), std::runtime_error);
    EXPECT_TRUE(m_reports.Contains("ORVO: ORVO_CFuncBind==>>Call Exception [8][Echo]\n"));
}

TEST_F(Objects, LoadFileReadsWholeFilesOnly) {
    // The length is given explicitly because the zero byte would otherwise end the string after
    // three bytes.
    const std::string path = m_dir.Write("data.bin", std::string("\x01\x02\x03\x00\x05", 5));
    uint32_t size = 0;
    void* buffer = ORVO_LoadFile(path.c_str(), &size);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(std::string(static_cast<char*>(buffer), 5), std::string("\x01\x02\x03\x00\x05", 5));
    // The caller owns the buffer and must release it through this function.
    EXPECT_TRUE(ORVO_FreeArrayBuffer(buffer));
    EXPECT_FALSE(ORVO_FreeArrayBuffer(nullptr));

    // A marker value, to show that a failed load does not write the size.
    size = 77;
    EXPECT_EQ(ORVO_LoadFile(m_dir.Write("empty.bin", std::string()).c_str(), &size), nullptr);
    EXPECT_EQ(size, 77u);  // untouched
    EXPECT_EQ(ORVO_LoadFile((m_dir / "missing.bin").c_str(), &size), nullptr);
    EXPECT_TRUE(m_reports.Contains("ORVO: can't open file[" + (m_dir / "missing.bin") + "]\n"));
    EXPECT_EQ(ORVO_LoadFile((m_dir / "").c_str(), &size), nullptr);  // a folder is no file
    EXPECT_EQ(ORVO_LoadFile(nullptr, nullptr), nullptr);
    EXPECT_FALSE(ORVO_IsValidPtr(ORVO_NullPtr()));
}

}  // namespace
