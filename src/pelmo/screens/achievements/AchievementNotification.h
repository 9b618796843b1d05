// The banner that drops in from the top when an achievement's tier is reached. One plays at a time.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElementContainer.h"

#include <deque>

class GlimImage;
class GlimMovieLayered;
class PlayerAchievement;

// Each takes its turn in the top bar's message queue.
//     make<AchievementNotification>(record, tier)->show();
class AchievementNotification : public GlimElementContainer {
public:
    static constexpr size_t MaxQueueLength = 5;

    // Draws the record as it is now.
    AchievementNotification(const PlayerAchievement& record, int tier);

    // Waits behind the one that plays; the oldest waiting one is dropped when more than five wait.
    void show();
    // The top bar's queue has given it the screen.
    void startAchievementNotification();
    // Ends it, and lets the next one ask for the screen. May run twice.
    void hide();

    // For tests and tools: the one that owns the screen, and those that wait.
    static Ref<AchievementNotification> current();
    static size_t numWaiting();
    // Drops them all, as at sign-out.
    static void clearAll();

    int tier() const { return _tier; }

private:
    void placeBetweenCounters();
    void onCutShort();
    void onClear();
    void hideSoon();

    int _tier;
    Ref<GlimImage> _image;
    Ref<GlimMovieLayered> _movie;
    Subscription _clearing;
    Subscription _following;
    // The module as drawn, without the margins of its picture.
    double _drawnWidth = 0;
};
