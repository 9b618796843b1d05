// What nobody sees: a draw call on the screen that lies wholly where a later one paints every pixel over.
#include "platform/gpu/Context.h"

#include <algorithm>

namespace platform::gpu {

namespace {

// Of the calls that paint over, only the largest so many are weighed against those before them.
constexpr size_t MOST_COVERS = 8;

bool within(const Rect& inner, const Rect& outer) {
    return inner.left() >= outer.left() && inner.top() >= outer.top() && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

double area(const Rect& rect) {
    return rect.width * rect.height;
}

void keepLargest(std::vector<Rect>& covers, const Rect& cover) {
    if (covers.size() < MOST_COVERS) return covers.push_back(cover);
    const auto smallest = std::ranges::min_element(covers, {}, area);
    if (area(*smallest) < area(cover)) *smallest = cover;
}

} // namespace

void leaveOutHidden(Recorder& recorder) {
    std::vector<Recorder::Drawn>& drawn = recorder.drawn;
    std::vector<Rect>& covers = recorder.covers;
    std::vector<bool>& hidden = recorder.hidden;
    covers.clear();
    hidden.assign(drawn.size(), false);
    bool anyHidden = false;
    for (size_t index = drawn.size(); index-- > 0;) {
        const Recorder::Drawn& draw = drawn[index];
        if (std::ranges::any_of(covers, [&](const Rect& cover) { return within(draw.bounds, cover); })) {
            hidden[index] = true;
            anyHidden = true;
            ++recorder.damage.hidden;
        } else if (!draw.hides.isEmpty()) {
            keepLargest(covers, draw.hides);
        }
    }
    if (!anyHidden) return;

    // The state that the hidden calls set stays: the calls after them draw with it.
    size_t drawIndex = 0;
    size_t kept = 0;
    for (size_t index = 0; index < recorder.calls.size(); ++index) {
        const Recorder::Op op = recorder.calls[index].op;
        if ((op == Recorder::Op::Draw || op == Recorder::Op::Clear) && hidden[drawIndex++]) continue;
        if (kept != index) recorder.calls[kept] = std::move(recorder.calls[index]);
        ++kept;
    }
    recorder.calls.erase(recorder.calls.begin() + static_cast<std::ptrdiff_t>(kept), recorder.calls.end());
    kept = 0;
    for (size_t index = 0; index < drawn.size(); ++index) {
        if (!hidden[index]) drawn[kept++] = drawn[index];
    }
    drawn.erase(drawn.begin() + static_cast<std::ptrdiff_t>(kept), drawn.end());
}

} // namespace platform::gpu
