// Commands that look at the course sign on the map.
#include "drive/Script.h"
#include "drive/session/Scene.h"
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "platform/App.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "zeph/AppBase.h"

#include <algorithm>
#include <fmt/format.h>
#include <iostream>
#include <optional>

namespace drive {

namespace {

constexpr double PATIENCE_SECONDS = 60;
// Its foot may lie this far below the footer's top edge, as a picture drawn at a fraction of a pixel does.
constexpr double TOLERANCE = 0.5;

// Shown, with every element that holds it.
bool shown(const GlimElement& element) {
    for (const GlimElement* at = &element; at; at = at->parent()) {
        if (!at->visible() || at->alpha() == 0) return false;
    }
    return true;
}

// Whether the course sign shows with its board, rim and shadow included, whole above the footer's top edge and inside
// the screen's sides, in the space of the stage's layers, where only its posts go down behind the footer.
bool signStandsWhole() {
    const Ref<GlimStage> stage = GlimStage::current();
    if (!stage) return false;
    const auto sign = stage->findChildByName("courseSign").as<GlimElementContainer>();
    const auto footer = stage->findChildByName("footer");
    if (!sign || !footer || !shown(*sign) || !shown(*footer) || sign->numChildren() == 0) return false;
    static const Rect board = [] {
        const auto art = clips::Library::create("link_mapSign", 1);
        return art->part("inst_board")->getBounds(*art);
    }();
    const auto& layer = stage->getLayerBase();
    const auto picture = sign->getChildAt(0);
    const Point from = layer->globalToLocal(picture->localToGlobal({board.x, board.y}));
    const Point to = layer->globalToLocal(picture->localToGlobal({board.right(), board.bottom()}));
    const double footerTop = layer->globalToLocal(footer->localToGlobal({0, 0})).y;
    const double left = AppBase::VisibleOffset;
    const double right = left + AppBase::VisibleWidth;
    return to.y <= footerTop + TOLERANCE && from.y >= 0 && from.x >= left - TOLERANCE && to.x <= right + TOLERANCE;
}

// The longest stretch of frames in which the sign stood whole, until the element shows; it must be long enough to read.
void expectSignRead(Session& session, const Arguments& arguments) {
    const double wanted = arguments.number(0, meanings::SECONDS);
    const std::string& until = arguments.text(1);
    const double frameTime = 1.0 / platform::frameRate();
    int frames = 0;
    int stood = 0;
    int longest = 0;
    std::optional<int> first;
    const auto look = [&] {
        if (Scene().find(until)) return true;
        if (signStandsWhole()) {
            if (!first) first = frames;
            longest = std::max(longest, ++stood);
        } else {
            stood = 0;
        }
        ++frames;
        return false;
    };
    if (!session.waitUntil(look, arguments.number(2, meanings::SECONDS, PATIENCE_SECONDS))) {
        throw Failure("timed out. On the screen:\n" + Scene().describe());
    }
    const std::string found =
        first
            ? fmt::format("the course sign stood whole from {:.2f} s, {:.2f} s on end at the longest, until {} showed "
                          "at {:.2f} s",
                          *first * frameTime, longest * frameTime, until, frames * frameTime)
            : fmt::format("the course sign never stood whole above the footer before {} showed at {:.2f} s", until,
                          frames * frameTime);
    std::cout << found << "\n" << std::flush;
    if (longest * frameTime < wanted) {
        throw Failure(fmt::format("{}, where it should stand {:.2f} s", found, wanted));
    }
}

const Command signRead("expect-sign-read SECONDS NAME [PATIENCE]",
                       "Runs until an element with that name or text shows, and fails unless the course sign stood "
                       "before that for SECONDS on end with its board whole above the footer and inside the screen",
                       &expectSignRead);

} // namespace

} // namespace drive
