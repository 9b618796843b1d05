// The lifetime rules of Ref, Callback and EventDispatcher.
#include "base/EventDispatcher.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;

namespace {

// Ends objects, listeners and handles at awkward moments, such as inside a constructor, a callback
// or a running dispatch, and counts which calls still arrive. Dialog is the usual subject, and its
// counter records the calls that reached it. addEventListener hands out a Subscription whose
// destruction ends the listening, so the tests hold it in a variable, a member or keep(). A
// WeakRef taken beforehand tells whether an object is gone without keeping it alive.
struct Dialog : EventDispatcher {
    void count() { ++calls; }
    void add(int amount) { calls += amount; }
    void addEventData(const DataEvent<int>& event) { calls += event.data; }
    void closeThenCount() {
        // This may drop the last outside reference to the dialog whose method is running. The next
        // two lines still use the object, so whoever made the call has to keep it alive until the
        // method returns.
        slot->reset();
        dispatchEvent("closed");
        ++calls;
    }

    int calls = 0;
    // Points at the test's own strong reference. It must be set before closeThenCount runs, which
    // dereferences it unchecked.
    Ref<Dialog>* slot = nullptr;
};

TEST(Ref, WorksInsideAConstructorAndRunsTheSecondPhase) {
    struct Widget : RefCounted {
        Widget() {
            // The count rises to include this reference and falls again before the constructor
            // ends. That fall must not delete the half-built object.
            const Ref<Widget> briefly = this;
            self = briefly;
        }
        // Called by make once the constructor is done, when references to the object can be handed
        // out freely.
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
    // The arrow of an empty reference, weak or strong, throws instead of dereferencing null.
    EXPECT_THROW(watcher->isComplete = false, EmptyRefError);
    EXPECT_THROW(widget->isComplete = false, EmptyRefError);
}

TEST(Ref, ThatEscapedAThrowingConstructorIsEmpty) {
    struct Broken : RefCounted {
        explicit Broken(Ref<RefCounted>& escaped) {
            // When a constructor throws, the language frees the object's memory whatever its count
            // says. The escaped reference must therefore turn empty, or it would point at freed
            // memory.
            escaped = this;
            throw std::runtime_error("no clip");
        }
    };
    // Compared with an earlier reading rather than with zero, since other objects may be alive
    // already.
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
    // Whether a callback retains its owner plays no part in the comparison.
    EXPECT_TRUE(count == Callback<>(first, &Dialog::count).retained());
    EXPECT_FALSE(count == Callback<>(second, &Dialog::count));
    EXPECT_FALSE(count == Callback<>(first, &Dialog::closeThenCount));
    EXPECT_TRUE(Callback<>(&RefCounted::liveCount) == Callback<>(&RefCounted::liveCount));

    const auto closure = [] {};
    const Callback<> stored = closure;
    // Copies share one stored closure and are equal. Wrapping the same lambda again stores another
    // closure, which is unequal, so code that wants to register the same listener twice must keep
    // the Callback itself.
    EXPECT_TRUE(stored == Callback<>(stored));
    EXPECT_FALSE(stored == Callback<>(closure));
}

TEST(Callback, PassesOnlyTheArgumentsThatTheFunctionTakes) {
    const auto dialog = make<Dialog>();
    // The surplus arguments are dropped: add brings the counter to 10, count to 11, and the
    // event's data to 111.
    Callback<int, const std::string&>(dialog, &Dialog::add)(10, "unused");
    Callback<int, const std::string&>(dialog, &Dialog::count)(10, "unused");
    const Subscription scored = dialog->addEventListener("scored", {dialog, &Dialog::addEventData});
    dialog->dispatchEvent(DataEvent<int>("scored", 100));
    EXPECT_EQ(dialog->calls, 111);
}

TEST(Callback, KeepsItsOwnerOnlyWhenRetained) {
    auto dialog = make<Dialog>();
    int calls = 0;
    const Callback<> weak{dialog, [&calls] { ++calls; }};
    // The strong copy alone keeps the dialog alive after the reset, so the first weak() still
    // counts. callOnce makes the second call and then lets go of closure and owner, after which
    // neither callback does anything.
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
    // The dialog keeps the handles of its own listeners, so both listenings end with it.
    dialog->keep(dialog->addEventListener("tap", {dialog, &Dialog::closeThenCount}));
    int callsSeenAfterClosing = 0;
    // Runs after the listener that closed the dialog. The watcher's arrow would throw if the
    // dialog had not lived on until the end of the dispatch.
    dialog->keep(dialog->addEventListener("tap", [&] { callsSeenAfterClosing = watcher->calls; }));
    dialog->dispatchEvent("tap");
    EXPECT_EQ(callsSeenAfterClosing, 1);
    EXPECT_FALSE(watcher);
}

TEST(EventDispatcher, SkipsListenersThatWereRemovedAddedOrOrphanedDuringADispatch) {
    const auto bus = make<EventDispatcher>();
    auto doomed = make<Dialog>();
    std::vector<std::string> calls;
    Subscription removed;
    Subscription added;
    // Changes the list while it is being walked: it ends one later listening, adds another, and
    // destroys the owner of a third. None of the three may be called in the dispatch under way.
    const Subscription first = bus->addEventListener("tick", [&] {
        calls.emplace_back("first");
        removed.reset();
        added = bus->addEventListener("tick", [&] { calls.emplace_back("added"); });
        doomed.reset();
    });
    removed = bus->addEventListener("tick", [&] { calls.emplace_back("removed"); });
    const Subscription orphaned = bus->addEventListener("tick", {doomed, [&] { calls.emplace_back("orphaned"); }});
    const Listener last = [&] { calls.emplace_back("last"); };
    // Both registrations use the same Listener, so the second adds no further call and "last"
    // appears once.
    const Subscription lastOnce = bus->addEventListener("tick", last);
    const Subscription lastTwice = bus->addEventListener("tick", last);
    // Registered last but with a higher priority than the others, so it is called first.
    const Subscription urgent = bus->addEventListener(
        "tick", [&] { calls.emplace_back("urgent"); }, 1);

    bus->dispatchEvent("tick");
    EXPECT_THAT(calls, ElementsAre("urgent", "first", "last"));
}

TEST(EventDispatcher, EndsAListeningWhenItsHandleGoes) {
    auto bus = make<EventDispatcher>();
    const auto dialog = make<Dialog>();
    const Listener count{dialog, &Dialog::count};
    {
        const Subscription scoped = bus->addEventListener("tap", count);
        bus->dispatchEvent("tap");
    }
    bus->dispatchEvent("tap");
    EXPECT_EQ(dialog->calls, 1);

    // The newer handle owns the registration, which keeps its place before a later listener.
    Subscription held = bus->addEventListener("tap", count);
    const Subscription later = bus->addEventListener("tap", [&] { dialog->calls *= 10; });
    // The right side registers before the old handle is let go, and letting that go must not end
    // the renewed listening. Counting first gives (1 + 1) * 10 = 20; in the other order it would
    // be 11.
    held = bus->addEventListener("tap", count, 5);
    bus->dispatchEvent("tap");
    EXPECT_EQ(dialog->calls, 20);

    // A handle whose listening went on to a newer one ends nothing.
    Subscription older = bus->addEventListener("press", count);
    const Subscription newer = bus->addEventListener("press", count);
    older.reset();
    EXPECT_TRUE(bus->hasEventListener("press"));

    // A listening kept by an object ends with it, even that of a closure that holds nothing weakly.
    auto owner = make<EventDispatcher>();
    owner->keep(bus->addEventListener("kept", [&] { ++dialog->calls; }));
    bus->dispatchEvent("kept");
    owner.reset();
    bus->dispatchEvent("kept");
    EXPECT_EQ(dialog->calls, 21);
    EXPECT_FALSE(bus->hasEventListener("kept"));

    // A handle that outlives its dispatcher ends nothing.
    held = bus->addEventListener("tap", count);
    bus.reset();
    held.reset();
    EXPECT_FALSE(held);
}

// A retained listener keeps its owner alive while the dispatcher holds it, and no longer: the handle that the owner
// keeps of that listening, in a member or by keep(), does not hold it too.
TEST(EventDispatcher, AHandleKeepsNobodyAlive) {
    for (const bool byKeep : {false, true}) {
        SCOPED_TRACE(byKeep ? "kept" : "in a member");
        struct Holder : EventDispatcher {
            void count() { ++calls; }
            Subscription listening;
            int calls = 0;
        };
        auto bus = make<EventDispatcher>();
        auto holder = make<Holder>();
        // If the handle held the listener strongly, holder, handle and listener would form a ring,
        // and the holder would outlive the bus.
        Subscription listening = bus->addEventListener("tap", Listener{holder, &Holder::count}.retained());
        if (byKeep) {
            holder->keep(std::move(listening));
        } else {
            holder->listening = std::move(listening);
        }
        const WeakRef<Holder> watcher = holder;
        holder.reset();
        bus->dispatchEvent("tap");
        // Stops the test here on failure, because the next line goes through the watcher.
        ASSERT_TRUE(watcher);
        EXPECT_EQ(watcher->calls, 1);
        bus.reset();
        EXPECT_FALSE(watcher);
    }
}

TEST(EventDispatcher, AMovedHandleIsTheOneThatEndsTheListening) {
    const auto bus = make<EventDispatcher>();
    int taps = 0;
    int presses = 0;
    std::vector<Subscription> handles;
    {
        Subscription first = bus->addEventListener("tap", [&] { ++taps; });
        Subscription moved = std::move(first);
        handles.push_back(std::move(moved));
    } // Both moved-from handles go here, and end nothing.
    // Growing moves the handle once more.
    handles.reserve(handles.capacity() * 2);
    bus->dispatchEvent("tap");
    EXPECT_EQ(taps, 1);

    // Assigning over a handle ends its own listening and takes the other.
    Subscription press = bus->addEventListener("press", [&] { ++presses; });
    handles.front() = std::move(press);
    bus->dispatchEvent("tap");
    bus->dispatchEvent("press");
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(presses, 1);
    handles.clear();
    bus->dispatchEvent("press");
    EXPECT_EQ(presses, 1);
}

TEST(EventDispatcher, AListenerMayEndItsOwnHandleWhileItRuns) {
    const auto bus = make<EventDispatcher>();
    std::vector<std::string> calls;
    // The closure owns what it uses after ending its handle, so that a freed closure would show.
    auto name = std::make_shared<std::string>("once");
    Subscription once;
    once = bus->addEventListener("tap", [&calls, &once, name] {
        once.reset();
        calls.push_back(*name);
    });
    // Leaves the closure as the only owner of the text. With a second owner here, the text would
    // survive a freed closure and the test would prove nothing.
    name.reset();
    const Subscription after = bus->addEventListener("tap", [&] { calls.emplace_back("after"); });
    bus->dispatchEvent("tap");
    bus->dispatchEvent("tap");
    EXPECT_THAT(calls, ElementsAre("once", "after", "after"));
    EXPECT_FALSE(once);
}

} // namespace
