// The lifetime rules of Ref, Callback and EventDispatcher.
#include "base/EventDispatcher.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

struct Dialog : EventDispatcher {
    void count() { ++calls; }
    void add(int amount) { calls += amount; }
    void addEventData(const DataEvent<int>& event) { calls += event.data; }
    void closeThenCount() {
        slot->reset();
        dispatchEvent("closed");
        ++calls;
    }

    int calls = 0;
    Ref<Dialog>* slot = nullptr;
};

TEST(Ref, WorksInsideAConstructorAndRunsTheSecondPhase) {
    struct Widget : RefCounted {
        Widget() {
            const Ref<Widget> briefly = this;
            self = briefly;
        }
        void afterConstruction() override { isComplete = true; }

        WeakRef<Widget> self;
        bool isComplete = false;
    };
    Ref<Widget> widget = make<Widget>();
    EXPECT_TRUE(widget->isComplete);
    const WeakRef<Widget> watcher = widget->self;
    EXPECT_EQ(watcher.lock(), widget);

    widget.reset();
    EXPECT_FALSE(watcher);
    EXPECT_THROW(watcher->isComplete = false, EmptyRefError);
    EXPECT_THROW(widget->isComplete = false, EmptyRefError);
}

TEST(Ref, ThatEscapedAThrowingConstructorIsEmpty) {
    struct Broken : RefCounted {
        explicit Broken(Ref<RefCounted>& escaped) {
            escaped = this;
            throw std::runtime_error("no clip");
        }
    };
    const int liveBefore = RefCounted::liveCount();
    Ref<RefCounted> escaped;
    EXPECT_THROW(make<Broken>(escaped), std::runtime_error);
    EXPECT_FALSE(escaped);
    EXPECT_EQ(RefCounted::liveCount(), liveBefore);
}

TEST(Callback, IsIdentifiedByObjectAndMethodOrByStoredClosure) {
    const auto first = make<Dialog>();
    const auto second = make<Dialog>();
    const Callback<> count{first, &Dialog::count};
    EXPECT_TRUE(count == Callback<>(first, &Dialog::count).retained());
    EXPECT_FALSE(count == Callback<>(second, &Dialog::count));
    EXPECT_FALSE(count == Callback<>(first, &Dialog::closeThenCount));
    EXPECT_TRUE(Callback<>(&RefCounted::liveCount) == Callback<>(&RefCounted::liveCount));

    const auto closure = [] {};
    const Callback<> stored = closure;
    EXPECT_TRUE(stored == Callback<>(stored));
    EXPECT_FALSE(stored == Callback<>(closure));
}

TEST(Callback, PassesOnlyTheArgumentsThatTheFunctionTakes) {
    const auto dialog = make<Dialog>();
    Callback<int, const std::string&>(dialog, &Dialog::add)(10, "unused");
    Callback<int, const std::string&>(dialog, &Dialog::count)(10, "unused");
    dialog->addEventListener("scored", {dialog, &Dialog::addEventData});
    dialog->dispatchEvent(DataEvent<int>("scored", 100));
    EXPECT_EQ(dialog->calls, 111);
}

TEST(Callback, KeepsItsOwnerOnlyWhenRetained) {
    auto dialog = make<Dialog>();
    int calls = 0;
    const Callback<> weak{dialog, [&calls] { ++calls; }};
    Callback<> strong = weak.retained();
    dialog.reset();
    weak();
    strong.callOnce();
    weak();
    strong();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(weak.expired());
}

TEST(EventDispatcher, LetsAListenerCloseItsOwnDialog) {
    auto dialog = make<Dialog>();
    const WeakRef<Dialog> watcher = dialog;
    dialog->slot = &dialog;
    dialog->addEventListener("tap", {dialog, &Dialog::closeThenCount});
    int callsSeenAfterClosing = 0;
    dialog->addEventListener("tap", [&] { callsSeenAfterClosing = watcher->calls; });
    dialog->dispatchEvent("tap");
    EXPECT_EQ(callsSeenAfterClosing, 1);
    EXPECT_FALSE(watcher);
}

TEST(EventDispatcher, SkipsListenersThatWereRemovedAddedOrOrphanedDuringADispatch) {
    const auto bus = make<EventDispatcher>();
    auto doomed = make<Dialog>();
    std::vector<std::string> calls;
    const Listener removed = [&] { calls.emplace_back("removed"); };
    bus->addEventListener("tick", [&] {
        calls.emplace_back("first");
        bus->removeEventListener("tick", removed);
        bus->addEventListener("tick", [&] { calls.emplace_back("added"); });
        doomed.reset();
    });
    bus->addEventListener("tick", removed);
    bus->addEventListener("tick", {doomed, [&] { calls.emplace_back("orphaned"); }});
    const Listener last = [&] { calls.emplace_back("last"); };
    bus->addEventListener("tick", last);
    bus->addEventListener("tick", last);
    const Listener urgent = [&] { calls.emplace_back("urgent"); };
    bus->addEventListener("tick", urgent, 1);

    bus->dispatchEvent("tick");
    EXPECT_THAT(calls, ElementsAre("urgent", "first", "last"));
}

TEST(EventDispatcher, EndsAListeningWhenItsHandleGoes) {
    auto bus = make<EventDispatcher>();
    const auto dialog = make<Dialog>();
    const Listener count{dialog, &Dialog::count};
    {
        const Subscription scoped = bus->listen("tap", count);
        bus->dispatchEvent("tap");
    }
    bus->dispatchEvent("tap");
    EXPECT_EQ(dialog->calls, 1);

    // The newer handle owns the registration, which keeps its place before a later listener.
    Subscription held = bus->listen("tap", count);
    const Subscription later = bus->listen("tap", [&] { dialog->calls *= 10; });
    held = bus->listen("tap", count, 5);
    bus->dispatchEvent("tap");
    EXPECT_EQ(dialog->calls, 20);

    // A listener removed by hand and added again is not the handle's to end.
    bus->removeEventListener("tap", count);
    bus->addEventListener("tap", count);
    held.reset();
    EXPECT_TRUE(bus->hasEventListener("tap"));
    bus->removeEventListener("tap", count);

    // A handle that outlives its dispatcher ends nothing.
    held = bus->listen("tap", count);
    bus.reset();
    held.reset();
    EXPECT_FALSE(held);
}

} // namespace
