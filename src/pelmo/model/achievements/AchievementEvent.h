// Told on the application object when the achievements have changed, so that their counts can be shown afresh.
#pragma once

#include "base/Event.h"
#include "pelmo/core/GameEvents.h"

class AchievementEvent : public Event {
public:
    static constexpr const char* AchievementUpdateEvent = GameEvents::ACHIEVEMENT_UPDATED;

    explicit AchievementEvent(std::string type)
        : Event(std::move(type)) {}
};
