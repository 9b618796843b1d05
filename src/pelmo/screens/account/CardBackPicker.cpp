// The strip of card backs.
#include "pelmo/screens/account/CardBackPicker.h"

#include "base/Numbers.h"
#include "glimmet/MouseEvent.h"
#include "pelmo/assets/CardImages.h"
#include "pelmo/core/Settings.h"

#include <algorithm>
#include <cmath>

namespace {

// The window shows the selected back in its middle and two on either side, all whole inside the frame's rim, which
// covers this much of the window at each end.
constexpr int SHOWN_BACKS = 5;
constexpr double RIM = 6;
constexpr int BOTTOM_MARGIN = 10;
constexpr double HIDE_DISTANCE = 8;

} // namespace

CardBackPicker::CardBackPicker()
    : NewDialogScrollComponent(CLIP, 1, SCROLL_HORIZONTAL)
    , _cardIndex(Settings::CardBack()) {
    // Cards grow on wide screens, but here they must fit the frame in the window's middle.
    _cardWidth = std::floor((getWindowHeight() - 2 * RIM) / SHOWN_BACKS);
    const int offset = toInt((getWindowHeight() - _cardWidth) / 2);
    setContentScrollStartOffset(offset);
    setContentScrollEndOffset(offset);
    setContentAlignment(ALIGN_BOTTOM);
    setContentAlignmentMargin(BOTTOM_MARGIN);
    hideDistance = HIDE_DISTANCE;

    const auto backs = CardImages::getCardbackTextures();
    const Rect size{0, 0, _cardWidth, _cardWidth * backs.at(0)->height() / backs.at(0)->width()};
    for (int index = 0; index < std::ssize(backs); ++index) {
        const auto card = makeCard(index, size);
        card->setName("cardBack" + std::to_string(index));
        addContentContainer(card, size);
        addSnapPoint(-_cardWidth * index);
        ++_cardCount;
    }
    addRingEnds(offset, size);
}

Ref<GlimImage> CardBackPicker::makeCard(int index, const Rect& size) {
    const Ref<GlimTexture> back = CardImages::getCardbackTextures().at(static_cast<size_t>(index));
    const auto card = make<GlimImage>(back);
    card->setScale(size.width / back->width(), size.height / back->height());
    card->setPosition(-back->getBounds().x * card->scaleX(), -back->getBounds().y * card->scaleY());
    keep(card->addEventListener(MouseEvent::MOUSE_DOWN, {this, [this, index] { _cardBackDragged = index; }}));
    keep(card->addEventListener(MouseEvent::MOUSE_UP, {this, [this, index] { onCardReleased(index); }}));
    return card;
}

// The window holds the selected back and two on either side: beside the first and the last, the strip shows the
// backs of its other end, as a ring would, rather than a bare well. They are pictures only, and a tap on one chooses
// the back that it shows.
void CardBackPicker::addRingEnds(int offset, const Rect& size) {
    const auto cards = scrollElements();
    if (cards.empty()) return;
    const int spares = std::min(_cardCount, toInt(std::ceil(offset / _cardWidth)));
    for (int step = 1; step <= spares; ++step) {
        const auto place = [&](const Ref<GlimElement>& beside, int index, double along) {
            const auto holder = scrollContainer()->addChild(make<GlimElementContainer>());
            holder->addChild(makeCard(index, size));
            holder->setPosition(beside->x() + along, beside->y());
        };
        place(cards.front(), _cardCount - step, -step * _cardWidth);
        place(cards.back(), step - 1, step * _cardWidth);
    }
}

void CardBackPicker::start() {
    setContentCursor(_cardIndex);
    // Only from the landing on: the backs that pass the frame on the way in are no choice of the player's.
    animateScrollContainerIn({this, [this] { setScrollUpdate({this, &CardBackPicker::onCardScrolled}); }});
}

void CardBackPicker::onCardScrolled() {
    const int nearest = getCardScrollIndex();
    if (nearest != _cardIndex) _cardIndex = _cardBackDragged = nearest;
}

void CardBackPicker::onCardReleased(int index) {
    if (index != _cardBackDragged || isAnimatingInOut()) return;
    _cardIndex = index;
    scrollToElementByIndex(index);
}

// The lower index wins a tie.
int CardBackPicker::getCardScrollIndex() const {
    return std::clamp(toInt(std::ceil(-scrollContainer()->x() / _cardWidth - 0.5)), 0, _cardCount - 1);
}
