/*
 * Checks the error reporter's text layout, its registration as the one instance, and the message
 * box a report raises, then the reference counts of the shared handles. The reporter tests keep a
 * NoReporter guard on the stack, because the singleton outlives a single test and would otherwise
 * leak from one into the next. The handle tests count destructor runs through Counted and compare
 * them with the use counts after each assignment. ChildPtr shows that a handle of a derived type
 * can join the count of a base handle.
 */
#include <gtest/gtest.h>

#include <string>

#include "Common/OrvoAssert.h"
#include "Common/OrvoSharedPtr.h"
#include "platform/Report.h"

namespace {

// The reporter is made on demand by the first report and lives until the render manager or its
// owner deletes it: these tests start and end without one, whatever ran before.
struct NoReporter {
    NoReporter() { delete OrvoSingleton<OrvoAssert>::GetSingletonPtr(); }
    ~NoReporter() { delete OrvoSingleton<OrvoAssert>::GetSingletonPtr(); }
};

TEST(OrvoAssert, ReportLayoutAndSingleton) {
    const NoReporter clean;
    char buffer[4096];
    const int length = OrvoAssert::FormatReport(buffer, sizeof(buffer), "Not Support Now!", "a.cpp", "f", 7);
    EXPECT_STREQ(buffer,
                 "## <<ASSERT>>\n## FILE:a.cpp\n## FUNC:f\n## LINE:7\n## DESCRIPTION:\nNot Support Now!");
    // The return value is the text length without the terminator when the whole report fits.
    EXPECT_EQ(length, int(std::string(buffer).size()));
    char small[20];
    OrvoAssert::FormatReport(small, sizeof(small), "x", "a.cpp", "f", 7);
    // A short buffer is cut, not overrun: 20 bytes take 19 characters and the terminator, so the
    // text stops at "## FI" on the second line. The different description "x" lies past the cut
    // and cannot matter.
    EXPECT_EQ(std::string(small), std::string(buffer).substr(0, 19));

    EXPECT_EQ(OrvoSingleton<OrvoAssert>::GetSingletonPtr(), nullptr);
    {
        OrvoAssert reporter;
        EXPECT_EQ(OrvoSingleton<OrvoAssert>::GetSingletonPtr(), &reporter);
        // The library sees the same instance.
        EXPECT_EQ(OrvoAssert::GetOrCreate(), &reporter);
        // Copying a reporter must not take over the registration. The copy also dies first, at the
        // end of the block, and the singleton is null once both are gone.
        OrvoAssert copy(reporter);
        EXPECT_EQ(OrvoSingleton<OrvoAssert>::GetSingletonPtr(), &reporter);
    }
    EXPECT_EQ(OrvoSingleton<OrvoAssert>::GetSingletonPtr(), nullptr);
}

void* FakeOwner() {
    // An arbitrary non-null handle; nothing here dereferences it.
    return reinterpret_cast<void*>(0x1234);
}

TEST(OrvoAssert, BlueScreenShowsTheReportAndReturns) {
    const NoReporter clean;
    OrvoAssert::SetOwnerWindowQuery(FakeOwner);
    platform::ReportCapture capture;
    ORVO_REPORT("pGroup != NULL", "group missing");
    // The query is set for the whole process, so it is reset before the first ASSERT, which would
    // leave the test at once on failure.
    OrvoAssert::SetOwnerWindowQuery(nullptr);
    ASSERT_EQ(capture.Boxes().size(), 1u);
    EXPECT_EQ(capture.Boxes()[0].caption, "Orvo Error Report");
    EXPECT_EQ(capture.Boxes()[0].icon, platform::MessageIcon::Information);
    const std::string shown = capture.Boxes()[0].text;
    // The TEST macro puts its body in a method called TestBody, and that is the function name the
    // report picks up.
    EXPECT_NE(shown.find("## FUNC:TestBody\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("## DESCRIPTION:\ngroup missing"), std::string::npos);
    EXPECT_EQ(shown.find("pGroup"), std::string::npos);  // the expression is not shown
    OrvoAssert* reporter = OrvoSingleton<OrvoAssert>::GetSingletonPtr();
    ASSERT_NE(reporter, nullptr);  // made on demand
    // The guard's destructor deletes whatever the singleton then holds. That is null after this
    // line, so the reporter is not deleted twice.
    delete reporter;
    EXPECT_EQ(OrvoSingleton<OrvoAssert>::GetSingletonPtr(), nullptr);
}

// Adds one to the caller's counter on destruction, so the counter has to outlive the object. The
// virtual destructor lets a handle of the base type delete a CountedChild.
struct Counted {
    explicit Counted(int* deaths) : m_pDeaths(deaths) {}
    virtual ~Counted() { ++*m_pDeaths; }
    int* m_pDeaths;
};
struct CountedChild : Counted {
    using Counted::Counted;
};

// A typed handle made from a handle of the base class, as resource handles are.
class ChildPtr : public OrvoSharedPtr<CountedChild> {
public:
    ChildPtr() {}
    explicit ChildPtr(const OrvoSharedPtr<Counted>& base) { *this = base; }
    ChildPtr& operator=(const OrvoSharedPtr<Counted>& base) {
        // The cast is unchecked: the base handle must hold a CountedChild or null. Passing on the
        // base's count pointer makes both handles use one count; a count of its own would lead to
        // a second delete.
        ShareFrom(static_cast<CountedChild*>(base.Get()), base.UseCountPtr());
        return *this;
    }
};

TEST(OrvoSharedPtr, CountsAndLifetime) {
    int deaths = 0;
    {
        OrvoSharedPtr<Counted> a(new Counted(&deaths));
        EXPECT_EQ(a.UseCount(), 1u);
        EXPECT_TRUE(a.IsUnique());
        OrvoSharedPtr<Counted> b(a);
        EXPECT_EQ(a.UseCount(), 2u);
        b = a;  // same object: no change
        EXPECT_EQ(a.UseCount(), 2u);
        b.SetNull();
        EXPECT_TRUE(b.IsNull());
        // An emptied handle drops its count pointer too, so the repeated SetNull below has nothing
        // to decrement. If it did, the count of 2 after b = a would come out lower.
        EXPECT_EQ(b.UseCountPtr(), nullptr);
        EXPECT_EQ(a.UseCount(), 1u);
        b.SetNull();
        OrvoSharedPtr<Counted> other(new Counted(&deaths));
        b = other;
        b = a;  // lets go of other's object's second handle
        EXPECT_EQ(other.UseCount(), 1u);
        EXPECT_EQ(a.UseCount(), 2u);
        other = a;
        // The handle other was the last one on the second object, so reassigning it deletes that
        // object, while a, b and other now share the first.
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(a.UseCount(), 3u);
    }
    EXPECT_EQ(deaths, 2);

    OrvoSharedPtr<Counted> fromNull(static_cast<Counted*>(nullptr));
    EXPECT_TRUE(fromNull.IsNull());
    // A handle built from a null pointer still gets a count of 1, unlike a default-made handle,
    // which has no count at all and reports 0.
    EXPECT_EQ(fromNull.UseCount(), 1u);
    OrvoSharedPtr<Counted> empty;
    OrvoSharedPtr<Counted> emptyCopy(empty);
    EXPECT_EQ(emptyCopy.UseCountPtr(), nullptr);
    EXPECT_EQ(emptyCopy.UseCount(), 0u);
}

TEST(OrvoSharedPtr, TypedHandleSharesTheBaseCount) {
    int deaths = 0;
    OrvoSharedPtr<Counted> first(new CountedChild(&deaths));
    OrvoSharedPtr<Counted> second(new CountedChild(&deaths));
    ChildPtr typed(first);
    EXPECT_EQ(first.UseCount(), 2u);
    // Reassigning moves one use from the first object to the second: first falls from 2 to 1 and
    // second rises from 1 to 2. The typed handle then keeps the second object alive alone.
    typed = second;
    EXPECT_EQ(first.UseCount(), 1u);
    EXPECT_EQ(second.UseCount(), 2u);
    second.SetNull();
    EXPECT_EQ(deaths, 0);
    typed.SetNull();
    EXPECT_EQ(deaths, 1);
}

}  // namespace
