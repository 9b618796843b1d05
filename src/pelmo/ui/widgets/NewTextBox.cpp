/*
 * Stacks copies of a line clip, measures their text and rasterises the block into one texture.
 * Both boxes build a LineStack for each texture; the plain one draws it as it is, while the bullet
 * one first shrinks the type until the block fits. The bullet box then keeps the format, filters,
 * text bounds and bulb places that came out of that drawing. Its getters and addLights read those,
 * so createTexture has to run before them. The lights belong to a group handed in by the caller,
 * which the box merely starts and stops.
 */
#include "pelmo/ui/widgets/NewTextBox.h"

#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "pelmo/ui/widgets/NewLightGroup.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/UtilDisplay.h"

#include <algorithm>

namespace {

constexpr double SMALLEST_FONT_SIZE = 8;

// Copies of a line clip, one under the other. Sizes and places are whole units.
class LineStack {
public:
    struct Line {
        Ref<clips::MovieClip> clip;
        Ref<clips::TextField> field;
    };

    LineStack(const std::string& linkage, const std::vector<std::string>& texts, int leading)
        : _leading(leading) {
        for (const auto& text : texts) {
            const auto clip = clips::Library::create(linkage);
            const auto field = clip->field("inst_text");
            // The stacking goes by text height alone, so the text has to begin at the top of its
            // field.
            field->setVerticalAlign(clips::VerticalAlign::Top);
            Util::setText(field, text);
            lines.push_back({clip, field});
        }
    }

    int width() const {
        int widest = 0;
        for (const auto& line : lines) widest = std::max(widest, toInt(line.field->textWidth()));
        return widest;
    }

    int height() const {
        // Starting at minus one leading leaves gaps only between lines: three lines of 30 with a
        // leading of 20 give 130.
        int total = -_leading;
        for (const auto& line : lines) total += toInt(line.field->textHeight()) + _leading;
        return total;
    }

    void setFormat(const clips::TextFormat& format) const {
        for (const auto& line : lines) line.field->setTextFormat(format);
    }

    // Places the lines, centred in that height, and rasterises them.
    Ref<GlimTexture> draw(int left, double containerHeight) const {
        const auto block = make<clips::Sprite>();
        // That block of 130 in a container of 200 starts at 35, with lines at 35, 85 and 135. A
        // block taller than the container gets a negative top and sticks out at both ends.
        double top = toInt((containerHeight - height()) / 2);
        for (const auto& line : lines) {
            line.clip->setPosition({static_cast<double>(left), top});
            block->addChild(line.clip);
            top += toInt(line.field->textHeight()) + _leading;
        }
        return GlimUtils::displayObjectToTexture(block);
    }

    std::vector<Line> lines;

private:
    int _leading;
};

} // namespace

NewTextBox::NewTextBox(const Rect& containerBounds, std::string textLinkage, std::vector<std::string> textArray,
                       int leading)
    : _container(containerBounds)
    , _linkage(std::move(textLinkage))
    , _lines(std::move(textArray))
    , _leading(leading) {}

Ref<GlimTexture> NewTextBox::createTexture() const {
    // The lines start at the left edge and are not shrunk, whatever the container's width.
    return LineStack(_linkage, _lines, _leading).draw(0, _container.height);
}

NewBulletTextBox::NewBulletTextBox(const Rect& containerBounds, std::string bulletLinkage,
                                   std::vector<std::string> textArray, int leading)
    : _container(containerBounds)
    , _linkage(std::move(bulletLinkage))
    , _lines(std::move(textArray))
    , _leading(leading) {
    // createTexture takes the first line and the smallest of all, and neither exists in an empty
    // list.
    if (_lines.empty()) throw std::invalid_argument("A bullet list needs at least one line");
}

Ref<GlimTexture> NewBulletTextBox::createTexture() {
    const LineStack stack(_linkage, _lines, _leading);
    const auto sizeOf = [](const LineStack::Line& line) { return line.field->textFormat().size; };
    _filters = stack.lines.front().field->filters();
    // Starting from the smallest size among the lines means that none of them grows when they are
    // made alike.
    _format = std::ranges::min(stack.lines, {}, sizeOf).field->textFormat();
    stack.setFormat(_format);
    // Each pass measures the lines again at the new size. A step is taken only from 9 or more, so
    // 10.5 goes to 9.5 and 8.5 and stops there, even if the block still does not fit.
    while ((stack.height() > _container.height || stack.width() > _container.width) &&
           _format.size >= SMALLEST_FONT_SIZE + 1) {
        _format.size -= 1;
        stack.setFormat(_format);
    }

    // A bulb that the art shows only marks the place of the live one.
    for (const auto& line : stack.lines) line.clip->part("inst_bulb")->setVisible(false);
    // The width counts the text alone, so the bullets have no part in the centring.
    auto texture = stack.draw(toInt((_container.width - stack.width()) / 2), _container.height);
    // Cleared so that a second call replaces the measurements and does not add to them.
    _textBounds.clear();
    _bulbPositions.clear();
    // This has to follow draw, which gives the clips their final positions.
    for (const auto& [clip, field] : stack.lines) {
        _textBounds.push_back({clip->x(), clip->y(), field->textWidth(), field->textHeight()});
        _bulbPositions.push_back(clip->position() + clip->part("inst_bulb")->position());
    }
    return texture;
}

std::optional<Rect> NewBulletTextBox::getTextBounds(int line) const {
    if (_textBounds.empty()) return {};
    // With three lines, 0 gives the first and 9 the third. The check for empty comes first because
    // clamp needs its upper bound to be no less than 1.
    return _textBounds[std::clamp(line, 1, static_cast<int>(_textBounds.size())) - 1];
}

int NewBulletTextBox::size() const {
    return toInt(_format.size);
}

void NewBulletTextBox::addLights(const Ref<NewLightGroup>& lights, const Ref<GlimElementContainer>& backgroundContainer,
                                 double sequenceSpeed) {
    _lights = lights;
    _lights->sequenceSpeed = sequenceSpeed;
    // The positions are in the texture's space, so the container's origin has to match the
    // texture's. Before createTexture there are none, and no bulb is added.
    for (const Point position : _bulbPositions)
        backgroundContainer->addChild(_lights->addBulbMovie())->setPosition(position);
}

void NewBulletTextBox::startBulbAnimation() {
    if (_lights) _lights->startLightSequence();
}

void NewBulletTextBox::stopBulbAnimation() {
    if (_lights) _lights->stopLightSequence();
}
