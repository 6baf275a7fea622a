/*
 * Checks a factory that makes objects by name and destroys those it made. Registration ties a name
 * to a create function and an optional destroy function; Create looks the name up, and Destroy
 * consults the record of made objects unless tracking is off. Two counters, reset before each
 * test, tell a plain delete from a call of the registered destroy function. The last test measures
 * the process-wide operator new to see where the factory keeps its own data.
 */
#include <gtest/gtest.h>

#include "Common/OrvoFactory.h"
#include "support/GlobalNewCounter.h"

namespace {

struct Thing {
    explicit Thing(int v) : value(v) {}
    // Counts every deletion, whichever way the object goes.
    virtual ~Thing() { ++s_deleted; }
    int value;
    static int s_deleted;
};
int Thing::s_deleted = 0;

int g_destroyed = 0;
Thing* MakeOne(void* arg) {
    // Reads the argument as an int and falls back to 1 on null, which shows whether the caller's
    // pointer arrived.
    return new Thing(arg ? *static_cast<int*>(arg) : 1);
}
Thing* MakeTwo(void*) {
    return new Thing(2);
}
// Raises g_destroyed and, through the delete, Thing::s_deleted as well. With a plain delete only
// the second one moves.
void CountedDestroy(Thing* t) {
    ++g_destroyed;
    delete t;
}

class FactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Thing::s_deleted = 0;
        g_destroyed = 0;
    }
};

TEST_F(FactoryTest, FirstRegistrationStaysUntilUnregistered) {
    OrvoFactory<Thing> factory;
    factory.RegisterPipeline(OrvoString("rotator"), &MakeOne, nullptr);
    // A name already taken keeps its first create function, so the object below has the value 1,
    // not 2. The name must be unregistered before it can be given another.
    factory.RegisterPipeline(OrvoString("rotator"), &MakeTwo, nullptr);
    Thing* first = factory.Create("rotator", nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value, 1);
    factory.Destroy(first);

    factory.UnregisterPipeline(OrvoString("rotator"));
    EXPECT_EQ(factory.Create("rotator", nullptr), nullptr);
    factory.RegisterPipeline(OrvoString("rotator"), &MakeTwo, nullptr);
    Thing* third = factory.Create("rotator", nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->value, 2);
    factory.Destroy(third);
}

TEST_F(FactoryTest, NamesAreCaseSensitiveAndArgumentsPassThrough) {
    OrvoFactory<Thing> factory;
    factory.RegisterPipeline(OrvoString("Rotator"), &MakeOne, nullptr);
    factory.RegisterPipeline(OrvoString("empty"), nullptr, nullptr);
    EXPECT_EQ(factory.Create("rotator", nullptr), nullptr);
    // A name registered with a null create function yields null, as an unknown name or a null name
    // does.
    EXPECT_EQ(factory.Create("empty", nullptr), nullptr);
    EXPECT_EQ(factory.Create(nullptr, nullptr), nullptr);
    int arg = 42;
    Thing* made = factory.Create("Rotator", &arg);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->value, 42);
    factory.Destroy(made);
}

TEST_F(FactoryTest, TrackingDestroysOnlyItsOwnObjectsOnce) {
    OrvoFactory<Thing> factory;
    factory.RegisterPipeline(OrvoString("counted"), &MakeOne, &CountedDestroy);
    Thing* made = factory.Create("counted", nullptr);
    Thing* elsewhere = new Thing(7);
    factory.Destroy(elsewhere);  // not made here: left alone
    EXPECT_EQ(Thing::s_deleted, 0);
    delete elsewhere;
    Thing::s_deleted = 0;
    factory.Destroy(made);
    EXPECT_EQ(g_destroyed, 1);
    // The pointer is dangling by now, so the factory may look it up but must not follow it.
    factory.Destroy(made);  // no longer recorded
    EXPECT_EQ(g_destroyed, 1);
}

TEST_F(FactoryTest, WithoutTrackingAnyObjectIsDeleted) {
    OrvoFactory<Thing> factory(false);
    factory.RegisterPipeline(OrvoString("counted"), &MakeOne, &CountedDestroy);
    Thing* made = factory.Create("counted", nullptr);
    EXPECT_FALSE(factory.IsCreated(made));
    factory.Destroy(made);
    factory.Destroy(new Thing(3));
    // Without tracking the factory does not know which pipeline made an object, so it uses plain
    // delete and skips the registered destroy function, even for the object it made itself.
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(Thing::s_deleted, 2);
}

TEST_F(FactoryTest, DestroyingTheFactoryLeavesObjectsAliveAndCopiesKeepPipelines) {
    Thing* made = nullptr;
    OrvoFactory<Thing>* copy = nullptr;
    {
        OrvoFactory<Thing> factory;
        factory.RegisterPipeline(OrvoString("a"), &MakeOne, nullptr);
        made = factory.Create("a", nullptr);
        // Copied after Create, so the copy takes over the record of the made object and can
        // destroy it once the original is gone.
        copy = new OrvoFactory<Thing>(factory);
    }
    EXPECT_EQ(Thing::s_deleted, 0);
    EXPECT_TRUE(copy->IsCreated(made));
    EXPECT_EQ(copy->GetPipelines().size(), 1u);
    copy->Destroy(made);
    EXPECT_EQ(Thing::s_deleted, 1);
    delete copy;
}

// The pipelines and the record of made objects live on the engine heap, as the objects of an
// engine class do: the factory holds no block of the process-wide operator new.
TEST_F(FactoryTest, PipelinesAndMadeObjectsAreKeptOnTheEngineHeap) {
    // Deriving from OrvoHeapObject keeps the made objects themselves off the global operator new;
    // otherwise they would raise the count being measured.
    struct Engine : OrvoHeapObject {
        virtual ~Engine() = default;
    };
    const long before = orvotest::LiveGlobalNews();
    {
        OrvoFactory<Engine> factory;
        for (const char* name : {"a", "b", "c"})
            factory.RegisterPipeline(
                OrvoString(name), [](void*) { return new Engine(); }, nullptr);
        Engine* made[3] = {factory.Create("a", nullptr), factory.Create("b", nullptr),
                           factory.Create("c", nullptr)};
        EXPECT_TRUE(factory.IsCreated(made[1]));
        // Checked while three pipelines and three objects are recorded, when a container on the
        // default allocator would still hold blocks.
        EXPECT_EQ(orvotest::LiveGlobalNews(), before);
        for (Engine* object : made) factory.Destroy(object);
    }
    EXPECT_EQ(orvotest::LiveGlobalNews(), before);
}

}  // namespace
