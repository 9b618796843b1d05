// Decides which of the messages that slide in at the top of the screen is showing.
#include "pelmo/ui/widgets/TopBarMessageQueue.h"

#include "base/Immortal.h"
#include "zeph/TimeMan.h"

#include <algorithm>

namespace TopBarMessageQueue {

namespace {

// Seconds.
constexpr double MIN_TIME_SHOWING = 1.5;
constexpr double MIN_TIME_SHOWING_MED_HIGH = 5 * MIN_TIME_SHOWING;
constexpr double MAX_TIME = 1000;
constexpr double MAX_DELAY = 0.5;

struct Node {
    int messageID;
    Callback<> startFunction;
    Callback<> stopFunction;
    int priority;
    double timeShowing = 0;
};

struct State {
    // The showing message included.
    std::vector<std::shared_ptr<Node>> queue;
    std::shared_ptr<Node> current;
    // What is left of the gap after a message; it runs down only while nothing shows.
    double delay = 0;
    // Never given twice, so that an owner removing a message that has gone removes no other.
    int nextID = 0;
    Subscription frames;
};

State& state() {
    return immortal<State>();
}

void startHead() {
    if (state().queue.empty()) return;
    state().current = state().queue.front();
    state().current->startFunction();
}

void stopCurrent() {
    const auto node = state().current;
    if (!node) return;
    state().delay = MAX_DELAY;
    node->stopFunction();
    if (state().current == node) removeFromQueue(node->messageID);
}

bool mustMakeWay(const Node& showing) {
    const State& self = state();
    if (self.queue.size() < 2) return false;
    if (std::ranges::any_of(self.queue, [&](const auto& node) { return node->priority > showing.priority; }))
        return true;
    if (self.delay > 0 || showing.priority >= HIGH_PRIORITY) return false;
    return showing.timeShowing > (showing.priority < MED_HIGH_PRIORITY ? MIN_TIME_SHOWING : MIN_TIME_SHOWING_MED_HIGH);
}

void check() {
    if (state().current ? !mustMakeWay(*state().current) : state().delay > 0) return;
    stopCurrent();
    if (!state().current) startHead();
}

void update(const UpdateEvent& event) {
    State& self = state();
    if (self.current) {
        self.current->timeShowing = std::min(self.current->timeShowing + event.UpdateIdealDelta, MAX_TIME);
    } else {
        self.delay = std::max(self.delay - event.UpdateIdealDelta, 0.0);
    }
    check();
}

} // namespace

void init() {
    state() = {};
    state().frames = TimeMan::frameListen(&update, true);
}

void cleanup() {
    clearQueue();
    state().frames.reset();
}

int addToQueue(const Callback<>& startFunction, const Callback<>& stopFunction, int priority) {
    State& self = state();
    if (self.current && self.current->priority > priority && priority < MED_HIGH_PRIORITY) return NO_MESSAGE;
    const int id = self.nextID++;
    self.queue.push_back(std::make_shared<Node>(Node{id, startFunction.retained(), stopFunction.retained(), priority}));
    check();
    return id;
}

void removeFromQueue(int id) {
    State& self = state();
    const auto found = std::ranges::find(self.queue, id, [](const auto& node) { return node->messageID; });
    if (found == self.queue.end()) return;
    const auto node = *found;
    self.queue.erase(found);
    if (node != self.current) return;
    self.current.reset();
    self.delay = MAX_DELAY;
}

bool isQueueObjectShowing(int id) {
    return state().current && state().current->messageID == id;
}

void clearQueue() {
    State& self = state();
    // The owners are told after the queue has been emptied: a message that one of them queues in its place, as the
    // next of a line of its own, is not part of what is cleared.
    const auto showing = std::exchange(self.current, {});
    const auto dropped = std::exchange(self.queue, {});
    if (showing) {
        self.delay = MAX_DELAY;
        showing->stopFunction();
    }
    // An owner whose message waited would wait for good for a turn that is gone.
    for (const auto& node : dropped) {
        if (node != showing) node->stopFunction();
    }
}

} // namespace TopBarMessageQueue
