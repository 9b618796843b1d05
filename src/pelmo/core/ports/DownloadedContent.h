// The owners of the game data that downloads replace.
#pragma once

#include "pelmo/core/ports/Port.h"

#include <string>

class DownloadedContent : public Port<DownloadedContent> {
public:
    // Rebuilds the course catalogue from the text of a course file, which is not empty.
    virtual void buildDownloadedCourses(const std::string& /*json*/) {}
    // The hole settings have been replaced: the current tournament event applies its changes to them again.
    virtual void onHoleDataReplaced() {}
    // The layout files may have changed.
    virtual void clearLayoutCache() {}
};
