// Takes downloaded courses, holes and layouts into the game.
#pragma once

#include "pelmo/core/ports/DownloadedContent.h"
#include "pelmo/model/courses/HoleLayouts.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/tournaments/TournamentEvent.h"

// Passes the core's requests on to the course code: downloaded course text is built at once,
// cached layouts are dropped, and after hole data is replaced the current tournament event, if
// there is one, is initialized again.
class DownloadedContentPort : public DownloadedContent {
public:
    void buildDownloadedCourses(const std::string& json) override { CoursePack::buildAllCourses(json, "courses.json"); }
    void clearLayoutCache() override { HoleLayoutsMobile::clearCache(); }

    void onHoleDataReplaced() override {
        if (const auto event = TournamentEvent::getCurrentEvent()) event->initializeEvent();
    }
};
