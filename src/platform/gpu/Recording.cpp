// Frames drawn by their damage: the screen's draw calls are kept, told apart from the last frame's by all that they
// draw with, and drawn again only inside the rectangles where the two lists differ.
#include "base/Log.h"
#include "base/Numbers.h"
#include "platform/gpu/Context.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform::gpu {

namespace {

// Damage is drawn in at most this many rectangles, each a pass over the frame's calls; more are joined, those that
// waste the fewest pixels first.
constexpr size_t MAX_AREAS = 16;
// Two rectangles are drawn as one where that draws fewer pixels more than a pass of its own costs, its calls issued
// again: under the software renderer, about this share of the screen's pixels (4096 at 1024x768).
constexpr double PASS_SHARE = 1.0 / 192;
// Filtering and rounding can reach a little beyond a draw's geometry.
constexpr double BOUNDS_MARGIN = 1;

Rect targetRect() {
    const Texture& target = context().currentTarget();
    return {0, 0, 1.0 * target.width(), 1.0 * target.height()};
}

Rect wholePixels(const Rect& rect) {
    return Rect::fromEdges(std::floor(rect.left()), std::floor(rect.top()), std::ceil(rect.right()),
                           std::ceil(rect.bottom()));
}

// The pixels wholly inside; empty when there are none.
Rect innerPixels(const Rect& rect) {
    const Rect inner = Rect::fromEdges(std::ceil(rect.left()), std::ceil(rect.top()), std::floor(rect.right()),
                                       std::floor(rect.bottom()));
    return inner.width > 0 && inner.height > 0 ? inner : Rect{};
}

double area(const Rect& rect) {
    return rect.isEmpty() ? 0 : rect.width * rect.height;
}

uint64_t digestOfRect(const Rect& rect) {
    const float values[] = {static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
                            static_cast<float>(rect.height)};
    return digestOf(values);
}

// The digest of all that a draw call draws with, and where it can reach; its parts go to the frame's list.
Recorder::Drawn describeDraw(const Recorder::Call& call) {
    Recorder& recorder = context().recorder;
    Rect within = targetRect();
    if (recorder.scissor) within = within.intersection(wholePixels(*recorder.scissor));
    Rect bounds = recorder.bounds.value_or(targetRect()).intersection(within);
    const auto firstPart = static_cast<uint32_t>(recorder.parts.size());
    if (recorder.hasParts) {
        bounds = {};
        for (const Rect& part : recorder.boundsParts) {
            const Rect reached = part.intersection(within);
            if (reached.isEmpty()) continue;
            recorder.parts.push_back(reached);
            bounds = bounds.united(reached);
        }
    }
    const auto partCount = static_cast<uint32_t>(recorder.parts.size()) - firstPart;

    const Program& program = *context().program;
    uint64_t digest = mixDigest(program.content(), program.uniformDigest());
    // A texture left set on a unit that the program does not read changes nothing that it draws.
    for (size_t sampler = 0; sampler < recorder.textures.size(); ++sampler) {
        if (program.reads(sampler)) digest = mixDigest(digest, recorder.textures[sampler]);
    }
    for (int index = 0; index < program.attributeCount(); ++index) {
        digest = mixDigest(digest, recorder.attributes[static_cast<size_t>(index)]);
    }
    digest = mixDigest(digest, recorder.blend);
    digest = mixDigest(digest, call.object->content());
    digest = mixDigest(digest, static_cast<uint64_t>(call.first) << 32 | static_cast<uint32_t>(call.second));
    digest = mixDigest(digest, digestOfRect(bounds));
    Rect hides;
    const std::optional<Rect> painted = recorder.paintsOver ? recorder.bounds : recorder.hides;
    if (painted && recorder.bounds) {
        hides = innerPixels(painted->inflated(-BOUNDS_MARGIN, -BOUNDS_MARGIN));
        if (recorder.scissor) hides = hides.intersection(innerPixels(*recorder.scissor));
        hides = innerPixels(hides.intersection(targetRect()));
    }
    return {digest, bounds, firstPart, partCount, hides, recorder.ambientDepth > 0};
}

bool isReadyToRecord(const Recorder& recorder) {
    const Ref<Program>& program = context().program;
    if (!program || !program->isValid()) return false;
    return std::all_of(recorder.attributes.begin(), recorder.attributes.begin() + program->attributeCount(),
                       [](uint64_t attribute) { return attribute != 0; });
}

// What drawing the two as one rectangle draws beyond them.
double wasteOfJoining(const Rect& one, const Rect& other) {
    return area(one.united(other)) - area(one) - area(other) + area(one.intersection(other));
}

// The areas stay apart, so that no pixel is drawn twice: a rectangle that overlaps one adds only what lies outside it,
// while there is room for its pieces and joining the two costs more. Otherwise, and when joined to bring their number
// down, they take in whatever they overlap.
void addArea(std::vector<Rect>& areas, Rect rect, bool splits = true) {
    rect = wholePixels(rect).intersection(targetRect());
    if (rect.isEmpty()) return;
    splits = splits && areas.size() + 4 <= MAX_AREAS;
    const double passPixels = area(targetRect()) * PASS_SHARE;
    // Joined in splitting, two may not come to overlap a third, which would split them again.
    const auto overlapsAnother = [&](const Rect& joined, size_t except) {
        for (size_t index = 0; index < areas.size(); ++index) {
            if (index != except && areas[index].intersects(joined)) return true;
        }
        return false;
    };
    for (size_t index = 0; index < areas.size();) {
        const Rect& other = areas[index];
        if (other.intersection(rect) == rect) return;
        const bool overlaps = other.intersects(rect);
        const bool cheap =
            wasteOfJoining(other, rect) <= passPixels && (!splits || !overlapsAnother(rect.united(other), index));
        if (other.intersection(rect) == other || cheap || (overlaps && !splits)) {
            rect = rect.united(other);
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(index));
            index = 0;
            continue;
        }
        if (overlaps) {
            // Copied, for the areas change as the pieces go in.
            const Rect hole = other;
            const double top = std::max(rect.top(), hole.top());
            const double bottom = std::min(rect.bottom(), hole.bottom());
            addArea(areas, Rect::fromEdges(rect.left(), rect.top(), rect.right(), top));
            addArea(areas, Rect::fromEdges(rect.left(), bottom, rect.right(), rect.bottom()));
            addArea(areas, Rect::fromEdges(rect.left(), top, hole.left(), bottom));
            addArea(areas, Rect::fromEdges(hole.right(), top, rect.right(), bottom));
            return;
        }
        ++index;
    }
    areas.push_back(rect);
    while (areas.size() > MAX_AREAS) {
        size_t bestFirst = 0;
        size_t bestSecond = 1;
        double bestWaste = INFINITY;
        for (size_t first = 0; first < areas.size(); ++first) {
            for (size_t second = first + 1; second < areas.size(); ++second) {
                const double waste = wasteOfJoining(areas[first], areas[second]);
                if (waste < bestWaste) std::tie(bestFirst, bestSecond, bestWaste) = std::tuple(first, second, waste);
            }
        }
        const Rect joined = areas[bestFirst].united(areas[bestSecond]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestSecond));
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestFirst));
        addArea(areas, joined, false);
    }
}

// Where a draw call reaches: its parts, or else its bounds.
void addReach(std::vector<Recorder::Reach>& reaches, const Recorder::Drawn& drawn, const std::vector<Rect>& parts,
              bool now, size_t index) {
    if (drawn.partCount == 0) return reaches.push_back({drawn.bounds, now, index});
    for (uint32_t part = 0; part < drawn.partCount; ++part) {
        reaches.push_back({parts[drawn.firstPart + part], now, index});
    }
}

// Of the calls that hide what lies beneath them in both frames, only the largest so many are weighed.
constexpr size_t MOST_COVERING = 8;

void addCover(std::vector<Recorder::Cover>& covering, const Recorder::Drawn& now, const Recorder::Drawn& last,
              size_t nowIndex, size_t lastIndex) {
    if (now.hides.isEmpty() || now.hides != last.hides) return;
    if (covering.size() < MOST_COVERING) return covering.push_back({now.hides, nowIndex, lastIndex});
    const auto smallest =
        std::ranges::min_element(covering, {}, [](const Recorder::Cover& cover) { return area(cover.rect); });
    if (area(smallest->rect) < area(now.hides)) *smallest = {now.hides, nowIndex, lastIndex};
}

// What is left of the pieces outside the rectangle.
void cutAway(std::vector<Rect>& pieces, const Rect& hole) {
    for (size_t index = 0; index < pieces.size();) {
        const Rect piece = pieces[index];
        if (!piece.intersects(hole)) {
            ++index;
            continue;
        }
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(index));
        const double top = std::max(piece.top(), hole.top());
        const double bottom = std::min(piece.bottom(), hole.bottom());
        for (const Rect& left : {Rect::fromEdges(piece.left(), piece.top(), piece.right(), top),
                                 Rect::fromEdges(piece.left(), bottom, piece.right(), piece.bottom()),
                                 Rect::fromEdges(piece.left(), top, hole.left(), bottom),
                                 Rect::fromEdges(hole.right(), top, piece.right(), bottom)}) {
            if (left.width > 0 && left.height > 0)
                pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(index++), left);
        }
    }
}

// A pixel that a call of both frames, unchanged and in its place, hides in each shows what that call and those above
// it draw: a change beneath it there shows nothing, and only what is left outside such covers is damaged.
void addUncovered(Recorder& recorder, std::vector<Rect>& areas) {
    for (const Recorder::Reach& reach : recorder.reaches) {
        std::vector<Rect>& pieces = recorder.pieces;
        pieces.assign(1, reach.rect);
        for (const Recorder::Cover& cover : recorder.covering) {
            if ((reach.now ? cover.now : cover.last) > reach.index) cutAway(pieces, cover.rect);
        }
        if (reach.now) recorder.changed[reach.index] = true;
        for (const Rect& piece : pieces) addArea(areas, piece);
    }
}

// A cover with more changes above it than this is left as the areas have it.
constexpr size_t MOST_CHANGED_ABOVE = 16;

double pixelsOf(const std::vector<Rect>& areas) {
    double pixels = 0;
    for (const Rect& rect : areas) pixels += area(rect);
    return pixels;
}

// Joining pieces into areas takes in pixels between them, some of them beneath covers: where nothing above a cover
// changed, in either frame, its pixels show what they showed, and the areas leave them out again, where that spares
// more pixels than the passes that it adds cost.
void leaveOutCovered(Recorder& recorder, std::vector<Rect>& areas) {
    const double passPixels = area(targetRect()) * PASS_SHARE;
    std::vector<Rect>& above = recorder.changedAbove;
    std::vector<Rect>& unchanged = recorder.pieces;
    std::vector<Rect>& cut = recorder.cutAreas;
    for (const Recorder::Cover& cover : recorder.covering) {
        above.clear();
        for (const Recorder::Reach& reach : recorder.reaches) {
            if (reach.index > (reach.now ? cover.now : cover.last) && reach.rect.intersects(cover.rect)) {
                above.push_back(wholePixels(reach.rect));
            }
        }
        if (above.size() > MOST_CHANGED_ABOVE) continue;
        unchanged.assign(1, cover.rect);
        for (const Rect& changed : above) cutAway(unchanged, changed);
        cut = areas;
        for (const Rect& piece : unchanged) cutAway(cut, piece);
        const double passes = static_cast<double>(cut.size()) - static_cast<double>(areas.size());
        if (pixelsOf(areas) - pixelsOf(cut) > passes * passPixels) std::swap(areas, cut);
    }
}

// Where this frame's draw calls and the last frame's differ: a call that either frame lacks, and one that changed
// places with another, draws again where it lies now and where it lay. Without the last frame's picture, everywhere.
void findDamage(Recorder& recorder, std::vector<Rect>& areas, std::span<const Recorder::Drawn> last,
                std::span<const Recorder::Drawn> now, bool kept) {
    areas.clear();
    recorder.changed.assign(now.size(), false);
    if (!kept) return addArea(areas, targetRect());
    const auto same = [](const Recorder::Drawn& one, const Recorder::Drawn& other) {
        return one.digest == other.digest && one.bounds == other.bounds;
    };
    size_t front = 0;
    while (front < last.size() && front < now.size() && same(last[front], now[front])) ++front;
    if (front == last.size() && front == now.size()) return;
    size_t back = 0;
    while (back < last.size() - front && back < now.size() - front &&
           same(last[last.size() - 1 - back], now[now.size() - 1 - back])) {
        ++back;
    }
    recorder.reaches.clear();
    recorder.covering.clear();
    for (size_t index = 0; index < back; ++index) {
        const size_t nowIndex = now.size() - 1 - index;
        const size_t lastIndex = last.size() - 1 - index;
        addCover(recorder.covering, now[nowIndex], last[lastIndex], nowIndex, lastIndex);
    }

    auto& sorted = recorder.sortedLast;
    sorted.clear();
    for (size_t index = front; index < last.size() - back; ++index) sorted.emplace_back(last[index].digest, index);
    std::ranges::sort(sorted);
    recorder.matched.assign(last.size(), false);
    size_t latestMatched = 0;
    for (size_t index = front; index < now.size() - back; ++index) {
        const Recorder::Drawn& drawn = now[index];
        auto found = std::ranges::lower_bound(sorted, std::pair(drawn.digest, size_t{0}));
        while (found != sorted.end() && found->first == drawn.digest &&
               (recorder.matched[found->second] || !same(last[found->second], drawn))) {
            ++found;
        }
        if (found == sorted.end() || found->first != drawn.digest) {
            addReach(recorder.reaches, drawn, recorder.parts, true, index);
            continue;
        }
        recorder.matched[found->second] = true;
        if (found->second < latestMatched) {
            addReach(recorder.reaches, drawn, recorder.parts, true, index);
        } else {
            latestMatched = found->second;
            addCover(recorder.covering, drawn, last[found->second], index, found->second);
        }
    }
    for (size_t index = front; index < last.size() - back; ++index) {
        if (!recorder.matched[index]) addReach(recorder.reaches, last[index], recorder.lastParts, false, index);
    }
    addUncovered(recorder, areas);
    leaveOutCovered(recorder, areas);
}

std::span<const float> valuesOf(const Recorder& recorder, const Recorder::Call& call, size_t count) {
    return {recorder.floats.data() + call.values, count};
}

size_t uniformSize(const Recorder::Call& call) {
    using enum Recorder::UniformKind;
    switch (static_cast<Recorder::UniformKind>(call.second)) {
    case UNIFORM_FLOAT: return 1;
    case UNIFORM_VECTOR: return 4;
    case UNIFORM_MATRIX: return 16;
    case UNIFORM_VECTORS: return static_cast<size_t>(call.third);
    }
    return 0;
}

void replayUniform(const Recorder& recorder, const Recorder::Call& call) {
    using enum Recorder::UniformKind;
    const auto values = valuesOf(recorder, call, uniformSize(call));
    switch (static_cast<Recorder::UniformKind>(call.second)) {
    case UNIFORM_FLOAT: return setUniform(call.first, values[0]);
    case UNIFORM_VECTOR: return setUniform(call.first, values[0], values[1], values[2], values[3]);
    case UNIFORM_VECTORS: return setUniform(call.first, values);
    case UNIFORM_MATRIX: {
        std::array<float, 16> columns{};
        std::ranges::copy(values, columns.begin());
        return setUniformMatrix(call.first, columns);
    }
    }
}

void replayScissor(const Recorder& recorder, const Recorder::Call& call, const Rect& within) {
    if (!call.hasRect) return setScissor(within);
    const auto box = valuesOf(recorder, call, 4);
    setScissor(Rect{box[0], box[1], box[2], box[3]}.intersection(within));
}

// The call of the kind noted, if any, and none noted after.
size_t takeDue(size_t& noted) {
    return std::exchange(noted, Recorder::Due::NONE);
}

// Sets the state of the calls that came since the last draw that was made, the latest of each kind: the program's
// uniforms as it was given them, when it is the one that draws.
void applyDue(Recorder& recorder, const Rect& within) {
    using Due = Recorder::Due;
    Due& due = recorder.due;
    const auto& calls = recorder.calls;
    if (const size_t index = takeDue(due.program); index != Due::NONE) {
        setProgram(static_cast<gpu::Program&>(*calls[index].object));
    }
    const Resource* const program = context().program.get();
    for (Due::Uniform& uniform : due.uniforms) {
        if (uniform.due && uniform.program == program) {
            replayUniform(recorder, calls[uniform.call]);
            uniform.due = false;
        }
    }
    for (size_t& texture : due.textures) {
        const size_t index = takeDue(texture);
        if (index == Due::NONE) continue;
        const Recorder::Call& call = calls[index];
        setTexture(call.first, static_cast<gpu::Texture&>(*call.object), static_cast<Filter>(call.second));
    }
    for (size_t& attribute : due.attributes) {
        const size_t index = takeDue(attribute);
        if (index == Due::NONE) continue;
        const Recorder::Call& call = calls[index];
        setAttribute(call.first, static_cast<VertexBuffer&>(*call.object), call.second, call.third);
    }
    if (const size_t index = takeDue(due.blend); index != Due::NONE) {
        setBlend(static_cast<BlendFactor>(calls[index].first), static_cast<BlendFactor>(calls[index].second));
    }
    if (const size_t index = takeDue(due.scissor); index != Due::NONE) replayScissor(recorder, calls[index], within);
}

// Draws the calls again inside the area, into the current target; with no area, only the programs' uniforms are
// brought up to date, which the programs' own users take as set. The calls before `from` only set their state, and
// those from `to` on are left. State is set only as a draw that is made needs it, for most calls lie outside the area.
void replay(Recorder& recorder, const std::optional<Rect>& area, size_t from = 0,
            size_t to = std::numeric_limits<size_t>::max()) {
    if (!area) {
        for (const Recorder::Call& call : recorder.calls) {
            if (call.op == Recorder::Op::Program) setProgram(static_cast<gpu::Program&>(*call.object));
            if (call.op == Recorder::Op::Uniform) replayUniform(recorder, call);
        }
        return;
    }
    const Rect within = *area;
    setScissor(within);
    Recorder::Due& due = recorder.due;
    due.program = due.blend = due.scissor = Recorder::Due::NONE;
    due.textures.fill(Recorder::Due::NONE);
    due.attributes.fill(Recorder::Due::NONE);
    due.uniforms.clear();
    const Resource* program = nullptr;
    const size_t end = std::min(to, recorder.calls.size());
    size_t drawIndex = 0;
    for (size_t index = 0; index < end; ++index) {
        const Recorder::Call& call = recorder.calls[index];
        const bool draws = index >= from;
        using enum Recorder::Op;
        switch (call.op) {
        case Program:
            due.program = index;
            program = call.object.get();
            break;
        case Uniform: {
            // Before the list names a program, it goes to whichever is in use, as it did when it was made.
            if (!program) {
                replayUniform(recorder, call);
                break;
            }
            const auto found = std::ranges::find_if(due.uniforms, [&](const Recorder::Due::Uniform& uniform) {
                return uniform.program == program && uniform.location == call.first;
            });
            if (found == due.uniforms.end()) {
                due.uniforms.push_back({program, call.first, index, true});
            } else {
                found->call = index;
                found->due = true;
            }
            break;
        }
        case Texture: due.textures.at(static_cast<size_t>(call.first)) = index; break;
        case Attribute: due.attributes.at(static_cast<size_t>(call.first)) = index; break;
        case Blend: due.blend = index; break;
        case Scissor: due.scissor = index; break;
        case Clear: {
            const auto color = valuesOf(recorder, call, 4);
            if (draws) {
                if (const size_t scissor = takeDue(due.scissor); scissor != Recorder::Due::NONE) {
                    replayScissor(recorder, recorder.calls[scissor], within);
                }
                clearScissored(color[0], color[1], color[2], color[3]);
            }
            ++drawIndex;
            break;
        }
        case Draw:
            if (recorder.drawn[drawIndex++].bounds.intersects(within) && draws) {
                applyDue(recorder, within);
                issueDraw(static_cast<const IndexBuffer&>(*call.object), call.first, call.second);
            }
            break;
        case Beneath: break;
        }
    }
    // Every program is left with the uniforms that it was last given, and the last one in use, as drawing them all
    // would leave them.
    if (end < recorder.calls.size()) return;
    for (const Recorder::Due::Uniform& uniform : due.uniforms) {
        if (!uniform.due) continue;
        setProgram(*static_cast<gpu::Program*>(const_cast<Resource*>(uniform.program))); // NOLINT
        replayUniform(recorder, recorder.calls[uniform.call]);
    }
    if (program) setProgram(*static_cast<gpu::Program*>(const_cast<Resource*>(program))); // NOLINT
}

// Where the list is split, as the index of its Beneath and the number of draw calls and clears before that.
std::optional<std::pair<size_t, size_t>> beneathSplit(const Recorder& recorder) {
    size_t draws = 0;
    for (size_t index = 0; index < recorder.calls.size(); ++index) {
        const Recorder::Op op = recorder.calls[index].op;
        if (op == Recorder::Op::Beneath) return std::pair(index, draws);
        if (op == Recorder::Op::Draw || op == Recorder::Op::Clear) ++draws;
    }
    return std::nullopt;
}

// The busy layer over what is kept beneath, such as rain, changes in every frame, and the damage is where it lies now
// and lay: so the first draw call after the mark, when it changed, can draw once for all the areas in place of once
// in each, as its geometry keeps it within them, or else beneath covers that took its damage away. The index of that
// call in the list.
std::optional<size_t> drawnOnce(const Recorder& recorder, std::pair<size_t, size_t> split) {
    const auto [calls, draws] = split;
    if (draws >= recorder.drawn.size() || !recorder.changed[draws]) return std::nullopt;
    for (size_t index = calls; index < recorder.calls.size(); ++index) {
        const Recorder::Op op = recorder.calls[index].op;
        if (op == Recorder::Op::Clear || op == Recorder::Op::Scissor) return std::nullopt;
        if (op == Recorder::Op::Draw) return index;
    }
    return std::nullopt;
}

// Where the call drawn once for all the areas can reach beneath the covers above it that took its damage away: the
// pixels there outside the areas, which show this frame what they showed the last. They are kept aside before it
// draws, and put back after.
void findHiddenReach(Recorder& recorder, size_t drawIndex, const Rect& all) {
    std::vector<Rect>& pieces = recorder.hiddenReach;
    pieces.clear();
    const Rect bounds = wholePixels(recorder.drawn[drawIndex].bounds).intersection(all);
    for (const Recorder::Cover& cover : recorder.covering) {
        if (cover.now <= drawIndex) continue;
        std::vector<Rect>& cut = recorder.pieces;
        cut.assign(1, cover.rect.intersection(bounds));
        if (cut.front().isEmpty()) continue;
        for (const Rect& area : recorder.areas) cutAway(cut, area);
        pieces.insert(pieces.end(), cut.begin(), cut.end());
    }
}

void keepHiddenReach(Recorder& recorder) {
    if (recorder.hiddenReach.empty()) return;
    const Texture& screen = *context().own.screen;
    if (!recorder.hiddenKept || !recorder.hiddenKept->isValid() || recorder.hiddenKept->width() != screen.width() ||
        recorder.hiddenKept->height() != screen.height()) {
        recorder.hiddenKept = make<Texture>(screen.width(), screen.height(), Texture::Use::RenderTarget);
    }
    setRenderTarget(recorder.hiddenKept.get());
    for (const Rect& piece : recorder.hiddenReach) copyPixels(screen, piece);
    setRenderTarget(nullptr);
}

// Brings the picture of what lies beneath up to this frame, where its own calls changed.
void drawBeneath(Recorder& recorder, size_t calls, size_t draws) {
    const Texture& screen = *context().own.screen;
    if (!recorder.beneath || !recorder.beneath->isValid() || recorder.beneath->width() != screen.width() ||
        recorder.beneath->height() != screen.height()) {
        recorder.beneath = make<Texture>(screen.width(), screen.height(), Texture::Use::RenderTarget);
        recorder.beneathKept = false;
    }
    findDamage(recorder, recorder.beneathAreas, recorder.lastBeneath, std::span(recorder.drawn).first(draws),
               recorder.beneathKept && recorder.screenKept);
    setRenderTarget(recorder.beneath.get());
    for (const Rect& area : recorder.beneathAreas) replay(recorder, area, 0, calls);
    setRenderTarget(nullptr);
    recorder.beneathKept = true;
}

// Whether every change from the last frame's picture is an ambient draw call's, as the comparison found them.
bool onlyAmbientChanged(const Recorder& recorder) {
    if (!recorder.screenKept || recorder.reaches.empty()) return false;
    return std::ranges::all_of(recorder.reaches, [&](const Recorder::Reach& reach) {
        return (reach.now ? recorder.drawn : recorder.lastDrawn)[reach.index].ambient;
    });
}

// Draws the frame once more in full, beside the screen, and tells the first pixel in which the two differ.
void checkDamage(Recorder& recorder) {
    const Texture& screen = *context().own.screen;
    if (!recorder.checkTarget || !recorder.checkTarget->isValid() || recorder.checkTarget->width() != screen.width() ||
        recorder.checkTarget->height() != screen.height()) {
        recorder.checkTarget = make<Texture>(screen.width(), screen.height(), Texture::Use::RenderTarget);
    }
    setRenderTarget(recorder.checkTarget.get());
    // With nothing left out either.
    std::swap(recorder.calls, recorder.allCalls);
    std::swap(recorder.drawn, recorder.allDrawn);
    replay(recorder, targetRect());
    std::swap(recorder.calls, recorder.allCalls);
    std::swap(recorder.drawn, recorder.allDrawn);
    // Read as they lie, and compared as memory: the red and blue of the two pixels told are put in order only then.
    std::vector<uint32_t>& whole = recorder.checkWhole;
    std::vector<uint32_t>& byDamage = recorder.checkByDamage;
    const bool redFirst = readRawPixels(whole);
    setRenderTarget(nullptr);
    readRawPixels(byDamage);
    if (std::memcmp(whole.data(), byDamage.data(), whole.size() * sizeof(uint32_t)) == 0) return;
    const auto [wholeAt, damageAt] = std::ranges::mismatch(whole, byDamage);
    const auto index = wholeAt - whole.begin();
    std::array<uint32_t, 2> told{*damageAt, *wholeAt};
    if (redFirst) swapRedAndBlue(told);
    Log::error(fmt::format("The frame drawn by its damage differs from the whole frame at ({}, {}): {:08X} in place "
                           "of {:08X}",
                           index % screen.width(), index / screen.width(), told[0], told[1]));
}

} // namespace

bool isRecording() {
    const Context& gpu = context();
    return gpu.recorder.recording && !gpu.target && gpu.drawsWithGl() && gpu.screenDrawing;
}

void recordCall(Recorder::Call call, std::span<const float> values) {
    Recorder& recorder = context().recorder;
    if (!values.empty()) {
        call.values = recorder.floats.size();
        call.third = call.op == Recorder::Op::Uniform ? static_cast<int>(values.size()) : call.third;
        recorder.floats.insert(recorder.floats.end(), values.begin(), values.end());
    }
    if (call.op == Recorder::Op::Draw) {
        if (!isReadyToRecord(recorder)) return;
        const Recorder::Drawn drawn = describeDraw(call);
        if (drawn.bounds.isEmpty()) return;
        recorder.drawn.push_back(drawn);
    } else if (call.op == Recorder::Op::Beneath) {
        if (std::ranges::find(recorder.calls, Recorder::Op::Beneath, &Recorder::Call::op) != recorder.calls.end()) {
            return;
        }
    } else if (call.op == Recorder::Op::Clear) {
        // Whatever was drawn before is cleared away, and the calls before it need not draw.
        std::erase_if(recorder.calls, [](const Recorder::Call& earlier) {
            return earlier.op == Recorder::Op::Draw || earlier.op == Recorder::Op::Clear ||
                   earlier.op == Recorder::Op::Beneath;
        });
        recorder.drawn.clear();
        recorder.parts.clear();
        const auto color = valuesOf(recorder, call, 4);
        recorder.drawn.push_back({digestOf(color), targetRect()});
    }
    recorder.calls.push_back(std::move(call));
}

void setUniformValue(int location, int kind, std::span<const float> values) {
    Program* program = context().program.get();
    if (!program) return;
    const uint64_t entry =
        mixDigest(mixDigest(static_cast<uint64_t>(location), static_cast<uint64_t>(kind)), digestOf(values));
    auto found = std::ranges::find(program->_uniformValues, location, &Program::UniformValue::location);
    if (found == program->_uniformValues.end()) {
        found = program->_uniformValues.insert(found, {location, kind, {}, 0});
    }
    program->_uniformDigest ^= found->digest ^ entry;
    found->kind = kind;
    found->values.assign(values.begin(), values.end());
    found->digest = entry;
}

uint64_t digestOf(std::span<const float> values) {
    uint64_t digest = values.size();
    for (const float value : values) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        digest = mixDigest(digest, bits);
    }
    return digest;
}

void beginScreenFrame() {
    Recorder& recorder = context().recorder;
    recorder.calls.clear();
    recorder.floats.clear();
    recorder.drawn.clear();
    recorder.parts.clear();
    recorder.programsUsed.clear();
    recorder.recording = true;
    setRenderTarget(nullptr);
}

bool endScreenFrame() {
    Context& gpu = context();
    Recorder& recorder = gpu.recorder;
    const bool recorded = recorder.recording && gpu.drawsWithGl();
    recorder.recording = false;
    if (!recorded || !gpu.screenDrawing) {
        recorder.screenKept = false;
        return gpu.drawsWithGl() && gpu.screenDrawing;
    }
    setRenderTarget(nullptr);
    if (recorder.checking) {
        recorder.allCalls = recorder.calls;
        recorder.allDrawn = recorder.drawn;
    }
    leaveOutHidden(recorder);
    const auto split = beneathSplit(recorder);
    findDamage(recorder, recorder.areas, recorder.lastDrawn, recorder.drawn, recorder.screenKept);
    if (recorder.ambientHeld && !recorder.checking && !recorder.areas.empty() && onlyAmbientChanged(recorder)) {
        // The screen, the list that it shows and what lies beneath stay as they were.
        replay(recorder, std::nullopt);
        ++recorder.damage.frames;
        ++recorder.damage.held;
        return false;
    }
    const std::optional<size_t> once = split ? drawnOnce(recorder, *split) : std::nullopt;
    Rect all;
    for (const Rect& area : recorder.areas) all = all.united(area);
    // Before the comparison of what lies beneath takes the place of this one's covers.
    recorder.hiddenReach.clear();
    if (split && once && !recorder.areas.empty()) findHiddenReach(recorder, split->second, all);
    if (split && !recorder.areas.empty()) drawBeneath(recorder, split->first, split->second);
    if (recorder.areas.empty()) replay(recorder, std::nullopt);
    // All the copies first: each one waits for what was drawn before it to be done.
    if (split) {
        for (const Rect& area : recorder.areas) copyPixels(*recorder.beneath, area);
    }
    size_t from = split ? split->first : 0;
    if (once && !recorder.areas.empty()) {
        keepHiddenReach(recorder);
        replay(recorder, all, from, *once + 1);
        from = *once + 1;
    }
    for (const Rect& area : recorder.areas) {
        replay(recorder, area, from);
        recorder.damage.pixels += static_cast<int64_t>(area.width * area.height);
    }
    // Drawn, not copied, for a copy would wait here for all that the frame drew before it.
    for (const Rect& piece : recorder.hiddenReach) drawPixels(*recorder.hiddenKept, piece);
    if (split) {
        recorder.lastBeneath.assign(recorder.drawn.begin(),
                                    recorder.drawn.begin() + static_cast<std::ptrdiff_t>(split->second));
    } else {
        recorder.beneath.reset();
        recorder.beneathKept = false;
    }
    ++recorder.damage.frames;
    recorder.damage.framesDrawn += recorder.areas.empty() ? 0 : 1;
    recorder.damage.areas += static_cast<int64_t>(recorder.areas.size());
    setRenderTarget(nullptr);
    if (recorder.checking) checkDamage(recorder);
    std::swap(recorder.lastDrawn, recorder.drawn);
    std::swap(recorder.lastParts, recorder.parts);
    recorder.screenKept = true;
    return !recorder.areas.empty();
}

void invalidateScreen() {
    context().recorder.screenKept = false;
}

void keepWhatLiesBeneath() {
    if (isRecording()) recordCall({.op = Recorder::Op::Beneath});
}

AmbientDraws::AmbientDraws() {
    ++context().recorder.ambientDepth;
}

AmbientDraws::~AmbientDraws() {
    --context().recorder.ambientDepth;
}

void setAmbientHeld(bool held) {
    context().recorder.ambientHeld = held;
}

void setDamageCheck(bool enabled) {
    context().recorder.checking = enabled;
}

bool isDamageChecked() {
    return context().recorder.checking;
}

const Damage& damage() {
    return context().recorder.damage;
}

namespace {

// In pixels of the target, with the margin that filtering and rounding can reach.
Rect pixelsOf(const Rect& clipSpace, const Rect& target) {
    const double left = (clipSpace.left() + 1) / 2 * target.width;
    const double right = (clipSpace.right() + 1) / 2 * target.width;
    const double top = (1 - clipSpace.bottom()) / 2 * target.height;
    const double bottom = (1 - clipSpace.top()) / 2 * target.height;
    return Rect::fromEdges(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom))
        .inflated(BOUNDS_MARGIN, BOUNDS_MARGIN);
}

} // namespace

DrawBounds::DrawBounds(const Rect& clipSpace, bool paintsOver) {
    Recorder& recorder = context().recorder;
    _outer = recorder.bounds;
    _outerPaintsOver = recorder.paintsOver;
    _outerHides = recorder.hides;
    if (!isRecording()) return;
    recorder.paintsOver = paintsOver;
    recorder.hides.reset();
    recorder.bounds = pixelsOf(clipSpace, targetRect());
}

DrawBounds::DrawBounds(const Rect& clipSpace, const Rect& clipSpaceHides)
    : DrawBounds(clipSpace) {
    if (!isRecording()) return;
    Recorder& recorder = context().recorder;
    const Rect hides = pixelsOf(clipSpaceHides, targetRect());
    recorder.hides = recorder.bounds ? hides.intersection(*recorder.bounds) : hides;
}

DrawBounds::DrawBounds(const Rect& clipSpace, std::span<const Rect> clipSpaceParts)
    : DrawBounds(clipSpace) {
    if (!isRecording()) return;
    Recorder& recorder = context().recorder;
    const Rect target = targetRect();
    recorder.hasParts = true;
    recorder.boundsParts.clear();
    for (const Rect& part : clipSpaceParts) recorder.boundsParts.push_back(pixelsOf(part, target));
}

DrawBounds::~DrawBounds() {
    Recorder& recorder = context().recorder;
    recorder.bounds = _outer;
    recorder.paintsOver = _outerPaintsOver;
    recorder.hides = _outerHides;
    recorder.hasParts = false;
}

} // namespace platform::gpu
