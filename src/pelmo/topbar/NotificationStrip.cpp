// The top bar's parts, its taps and its ties to the model.
#include "pelmo/topbar/NotificationStrip.h"

#include "base/Immortal.h"
#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/MouseEvent.h"
#include "glimmet/text/GlimTextRendered.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/MailScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/player/PlayerItemsEvent.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/topbar/CrossPromoIcon.h"
#include "pelmo/topbar/PerkBuffRow.h"
#include "pelmo/topbar/footer/FooterIcons.h"
#include "pelmo/topbar/footer/MapFooter.h"
#include "pelmo/ui/widgets/ButtonUtils.h"
#include "pelmo/ui/widgets/HUDState.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <functional>

namespace {

// Draws the top bar from one clip, keeps its counters in step with the model and answers their
// taps. instance() makes the single strip on first use; afterConstruction then builds the atlas,
// the footer and the sliding groups, and starts listening. Model events refresh single counters
// while the bar is visible, and update() refreshes them together. A tap shuts the bar for a second
// and opens a screen through a port. The end of a hole clears the scheduler, so the countdowns are
// started again there, and destroy() takes everything down.
constexpr char BAR_CLIP[] = "link_upperHUD_group";
// Marks where the ticket picture goes. The mark itself is never drawn; its position serves
// refreshTicketArt and getTicketsIconsPos.
constexpr char TICKET_PLACEHOLDER[] = "inst_HUD_tickets_main.inst_ticketSwap";
constexpr double LEFT_GROUP_X = -8;
constexpr double PLUS_SCALE = 0.5;
constexpr double TICKET_SCALE = 0.9;
// Neighbouring pieces overlap by this much, so that no seam shows.
constexpr double OVERLAP = 1;

// Empty before the first instance() and again after destroy().
Ref<NotificationStrip>& theStrip() {
    return immortal<Ref<NotificationStrip>>();
}

// It bounces about its middle.
Ref<GlimTextRendered> liveText(const Ref<clips::TextField>& field, const std::string& name) {
    const auto text = GlimTextRendered::fromTextField(field);
    text->setName(name);
    // The position moves by as much as the offset, so the text stays where the clip had it. A text
    // 40 wide at x 100 gets offset 20 and x 120, and still covers 100 to 140. From here on its x
    // means its middle.
    text->setOffsetX(text->width() / 2);
    text->setOffsetY(text->height() / 2);
    text->setPosition(text->x() + text->offsetX(), text->y() + text->offsetY());
    return text;
}

// The centre of a counter's spot for its plus sign, in the counter's own units.
Point plusSpot(const Ref<clips::MovieClip>& clip, const std::string& counter) {
    const auto spot = clip->part(counter + ".inst_plusSpot");
    return spot->position() + spot->bounds().center();
}

// The distances are in the units of the element's parent, so the element's own scale does not
// change them.
Point globalPoint(const Ref<GlimElement>& element, double dx, double dy) {
    return element->parent()->localToGlobal({element->x() + dx, element->y() + dy});
}

} // namespace

// Asking for the strip builds it, so a caller that must not do that asks exists() first.
const Ref<NotificationStrip>& NotificationStrip::instance() {
    // The reference is set after make returns. Code that runs inside make must not call
    // instance(), which would find it empty and make a second strip.
    if (!exists()) theStrip() = make<NotificationStrip>();
    return theStrip();
}

bool NotificationStrip::exists() {
    return static_cast<bool>(theStrip());
}

NotificationStrip::NotificationStrip() = default;
NotificationStrip::~NotificationStrip() = default;

void NotificationStrip::afterConstruction() {
    setName("topBar");
    setX(AppBase::VisibleOffset);
    // Comes before buildGroups, whose images are all taken from this atlas.
    buildAtlas();
    _footer = make<MapFooter>();
    _icons = make<FooterIcons>(_footer);
    GlimStage::current()->getLayerTop()->addChild(this);
    // A fresh clip, because buildAtlas hides the text fields in its own, and the live texts are
    // modelled on these.
    buildGroups(clips::Library::create(BAR_CLIP, 1));
    updateStars();
    updateTimeToNextLife();
    // The bar starts hidden, and onModelEvent ignores what comes in until it is shown.
    setVisible(false);
    listenToModel();
    listenForClear();
}

// Assigning the new listener lets go of the former one, so this may run again after each clear.
void NotificationStrip::listenForClear() {
    _clearing = TimeMan::addEventListener(TimeMan::CLEAR, {this, &NotificationStrip::onSchedulerCleared});
}

// A hole that ends drops every timed call, the bar's countdowns among them; the bar outlives it and counts on.
void NotificationStrip::onSchedulerCleared() {
    TimeMan::callAfter({this, &NotificationStrip::updateTimeToNextLife}, 1, 0);
    // Also run at once, so that the time shown is right during the first second.
    updateTimeToNextLife();
    onTicketsTick();
    // Right after the calls the hole drops every listener of the scheduler's events, this one too, and the next hole
    // would end with the bar's countdowns standing still.
    TimeMan::callAfterNextFrame({this, &NotificationStrip::listenForClear});
    // The bar's slides go with those listeners, and whatever waits for them would wait for good: a dialog over the map
    // that waits for its counters, for one. They land in the next frame, unless another slide has taken over.
    std::vector<std::pair<Group, Ref<GenericEaser>>> sliding;
    for (const Group group : {STARS, LIVES, TICKETS, PERKS_BUFFS, TOKENS}) {
        // Holding the slide until the next frame keeps its address from being reused, so the
        // comparison there cannot mistake a newer slide for this one.
        if (const auto slide = _groups[group].slide.lock()) sliding.emplace_back(group, slide);
    }
    if (sliding.empty()) return;
    TimeMan::callAfterNextFrame({this, [this, sliding] {
                                     for (const auto& [group, slide] : sliding) {
                                         if (_groups[group].slide.lock() == slide) slide->stop();
                                     }
                                 }});
}

// Without a strip nothing happens, so it may be called twice.
void NotificationStrip::destroy() {
    // The shared reference is emptied first, so exists() is false during the teardown, while the
    // local one keeps the strip alive to the end.
    const auto strip = std::exchange(theStrip(), {});
    if (!strip) return;
    // Given up early, so that a clear cannot start the countdowns again on a strip that is going.
    strip->_clearing.reset();
    TimeMan::cancelCall({strip, &NotificationStrip::updateTimeToNextLife});
    TimeMan::cancelCall({strip, &NotificationStrip::onTicketsTick});
    strip->_icons->stopTimers();
    for (SlidingGroup& group : strip->_groups) {
        // A slide left running would go on moving a container that is off the stage.
        group.stop();
        group.container->removeFromParent();
    }
    strip->footer()->removeFromParent();
    strip->removeFromParent();
    // Comes last, when the images that use its textures have left the stage.
    strip->_atlas->dispose();
}

void NotificationStrip::buildAtlas() {
    const auto clip = clips::Library::create(BAR_CLIP, 1);
    // Counts, times and the ticket picture change while the game runs. They are hidden here so
    // that the drawn art holds none of the clip's samples, and live ones are laid over it later.
    for (const char* live : {"inst_HUD_lives_main.inst_heartCount", "inst_HUD_stars.inst_starCount",
                             "inst_HUD_tokens.inst_starCount", "inst_HUD_tickets_main.inst_ticketCOunt",
                             "inst_HUD_lives_time.inst_timer", "inst_HUD_tickets_time.inst_timer", TICKET_PLACEHOLDER})
        clip->part(live)->setVisible(false);
    _atlas =
        GlimUtils::buildTextureAtlas(clip,
                                     {"inst_HUD_lives_main", "inst_HUD_lives_time", "inst_HUD_tickets_main",
                                      "inst_HUD_tickets_time", "inst_HUD_stars", "inst_HUD_tokens", "inst_livesBookend",
                                      "inst_timerBookend", "inst_ticketsBookend", "inst_plus"},
                                     1024, 500);
}

Ref<GlimImage> NotificationStrip::image(const std::string& name) const {
    return make<GlimImage>(_atlas->getTexture(name));
}

// The part names are put together from the kind: "lives" gives inst_HUD_lives_main,
// inst_HUD_lives_time and inst_livesBookend. A new kind needs these three parts in the clip and in
// the list of buildAtlas. The countdown is added last and so lies above the rest.
NotificationStrip::TimedCounter NotificationStrip::buildTimedCounter(const Ref<clips::MovieClip>& clip,
                                                                     const std::string& kind,
                                                                     const std::string& countField) {
    const std::string main = "inst_HUD_" + kind + "_main";
    const std::string time = "inst_HUD_" + kind + "_time";
    TimedCounter counter;
    counter.group = make<GlimElementContainer>();
    counter.group->setName(kind);
    counter.group->setX(LEFT_GROUP_X);
    const Point size = counter.group->addChild(image(main))->pictureSize();
    // A main piece 120 wide gives 119, where both the bookend and the countdown begin.
    counter.width = size.x - OVERLAP;
    counter.bookend = counter.group->addChild(image("inst_" + kind + "Bookend"));
    counter.bookend->setX(counter.width);
    counter.count = counter.group->addChild(liveText(clip->field(main + "." + countField), kind + "Count"));
    counter.plus = counter.group->addChild(image("inst_plus"));
    counter.plus->setName(kind + "Plus");
    // Centred so that it can be placed by its middle, which is what plusSpot returns.
    counter.plus->center();
    counter.plus->setScale(PLUS_SCALE);
    counter.plus->setPosition(plusSpot(clip, main));

    counter.countdown = counter.group->addChild(make<GlimElementContainer>());
    counter.countdown->setName(kind + "Countdown");
    counter.countdown->setX(counter.width);
    counter.countdownWidth = counter.countdown->addChild(image(time))->pictureSize().x - OVERLAP;
    counter.time = counter.countdown->addChild(liveText(clip->field(time + ".inst_timer"), kind + "Time"));
    return counter;
}

void NotificationStrip::buildGroups(const Ref<clips::MovieClip>& clip) {
    // Tickets are left out, as their counter's own group serves as the container below. The others
    // get an empty holder that slides, and their counter moves within it.
    for (const Group group : {LIVES, STARS, PERKS_BUFFS, TOKENS}) {
        _groups[group].container = addChild(make<GlimElementContainer>());
        _groups[group].container->setY(TOP_HUD_CLOSED_Y);
    }

    _lives = buildTimedCounter(clip, "lives", "inst_heartCount");
    // Closes the countdown at its right end. It is a child of the countdown, so it moves and hides
    // with it.
    _livesCounterBookend = _lives.countdown->addChild(image("inst_timerBookend"));
    _livesCounterBookend->setX(_lives.countdownWidth);
    // The resting place of the count, taken while nothing has moved it yet.
    _livesCountX = _lives.count->x();
    _groups[LIVES].container->addChild(_lives.group);
    keep(_lives.group->addEventListener(MouseEvent::MOUSE_DOWN, {this, &NotificationStrip::onClickLives}));

    _tickets = buildTimedCounter(clip, "tickets", "inst_ticketCOunt");
    // Kept from the clip, as the picture itself is made later by refreshTicketArt.
    _ticketsArtPlace = clip->part(TICKET_PLACEHOLDER)->position();
    _groups[TICKETS].container = addChild(_tickets.group);
    _tickets.group->setY(TICKETS_CLOSED_Y);
    _tickets.group->setVisible(false);
    keep(_tickets.group->addEventListener(MouseEvent::MOUSE_DOWN, {this, &NotificationStrip::onClickTickets}));

    _starsHUD = _groups[STARS].container->addChild(make<GlimElementContainer>());
    _starsHUD->addChild(image("inst_HUD_stars"));
    _stars = _starsHUD->addChild(liveText(clip->field("inst_HUD_stars.inst_starCount"), "starsCount"));

    _perksBuffsHUD = _groups[PERKS_BUFFS].container->addChild(make<PerkBuffRow>());
    buildTokens(clip);
}

// The counter hangs from the right end of the screen, so its pieces lie at negative x.
void NotificationStrip::buildTokens(const Ref<clips::MovieClip>& clip) {
    _tokensHUD = _groups[TOKENS].container->addChild(make<GlimElementContainer>());
    _tokensHUD->setName("tokens");
    _tokensHUD->setPosition(AppBase::VisibleWidth + 4, -2);
    keep(_tokensHUD->addEventListener(MouseEvent::MOUSE_DOWN, {this, &NotificationStrip::onClickTokens}));
    const auto background = _tokensHUD->addChild(image("inst_HUD_tokens"));
    const Point size = background->pictureSize();
    background->setX(-size.x);
    _tokens = _tokensHUD->addChild(liveText(clip->field("inst_HUD_tokens.inst_starCount"), "tokensCount"));
    // Moved left by the background's width, like the background: with a width of 200, a count at
    // 120 in the clip comes to -80.
    _tokens->setX(_tokens->x() - size.x);
    _tokensCountX = _tokens->x();
    _tokenPlus = _tokensHUD->addChild(image("inst_plus"));
    _tokenPlus->setName("tokensPlus");
    _tokenPlus->center();
    _tokenPlus->setScale(PLUS_SCALE);
    _tokenPlus->setPosition(plusSpot(clip, "inst_HUD_tokens") - Point{size.x, 0});

    // Placed by its middle, half a counter's width in from the right and one counter's height
    // below the counter's top.
    _crossPromo = make<CrossPromoIcon>(size.x / 2);
    _crossPromo->setPosition(AppBase::VisibleWidth - size.x / 2 - 4, _tokensHUD->y() + size.y);
}

// Draws the ticket picture for a frame of the clip. The first call makes the image, and later ones
// exchange its texture.
void NotificationStrip::refreshTicketArt(int index) {
    // The new index is stored in the same step, so asking for the picture already shown draws
    // nothing.
    if (index == std::exchange(_ticketArtIndex, index)) return;
    const auto clip = clips::Library::create("link_HUD_ticket");
    clip->clip("inst_ticket")->gotoAndStop(index);
    const auto texture = GlimUtils::displayObjectToTexture(clip);
    if (_ticketsArt) {
        // Each picture has an atlas of its own, which can be reached through the image just until
        // the new texture is set.
        _ticketsArt->texture()->atlas()->dispose();
        return _ticketsArt->setTexture(texture);
    }
    // Beneath the count, whose first figure its corner reaches.
    _ticketsArt = _tickets.group->addChildAt(make<GlimImage>(texture), _tickets.group->getChildIndex(_tickets.count));
    _ticketsArt->setPosition(_ticketsArtPlace);
    _ticketsArt->setScale(TICKET_SCALE);
    // Added again to bring it to the front of the group, above the new picture.
    _tickets.group->addChild(_tickets.plus);
}

// The listeners are handed to keep(), so they last as long as the strip does.
void NotificationStrip::listenToModel() {
    using namespace GameEvents;
    TolvanePelmo& bus = TolvanePelmo::Singleton();
    for (const char* type : {BUCKS_UPDATED, LIVES_UPDATED, STARS_UPDATED, TICKETS_UPDATED, GIFTS_UPDATED,
                             SEGMENTATION_BUNDLE_UPDATED, ACHIEVEMENT_UPDATED})
        keep(bus.addEventListener(type, {this, &NotificationStrip::onModelEvent}));
    // These have a handler of their own that does not ask whether the bar is visible, so perks and
    // buffs are kept up to date on a hidden bar too.
    for (const char* type : {ITEMS_UPDATED, PERK_BUFF_UPDATED})
        keep(bus.addEventListener(type, {this, &NotificationStrip::onPerkBuffUpdated}));
    keep(bus.addEventListener(STAGE_REFITTED, {this, &NotificationStrip::refit}));
}

// Runs when the stage has been fitted to a new size, and can be repeated: with an unchanged width
// the right end moves by 0.
void NotificationStrip::refit() {
    setX(AppBase::VisibleOffset);
    // What stands at the right end moves as far as that end did.
    const double widening = AppBase::VisibleWidth + 4 - _tokensHUD->x();
    // When the visible width grows from 800 to 900, the counter goes from 804 to 904, and the
    // promotion below it moves by the same 100.
    _tokensHUD->setX(_tokensHUD->x() + widening);
    _crossPromo->setX(_crossPromo->x() + widening);
    placePerkBuffRow();
    _footer->refit();
}

void NotificationStrip::onModelEvent(Event& event) {
    using namespace GameEvents;
    // A hidden bar skips the work. Whoever shows it must call update(), as the events missed
    // meanwhile are not repeated.
    if (!visible()) return;
    if (event.type == BUCKS_UPDATED) updateTokens();
    if (event.type == LIVES_UPDATED) updateLives();
    if (event.type == STARS_UPDATED) updateStars();
    if (event.type == TICKETS_UPDATED) updateTickets();
    if (event.type == GIFTS_UPDATED) _icons->updateLifeMessages();
    if (event.type == SEGMENTATION_BUNDLE_UPDATED) _icons->updateBundle();
    if (event.type == ACHIEVEMENT_UPDATED) _icons->updateAchievementNotificationCount();
}

void NotificationStrip::onPerkBuffUpdated(Event& event) {
    if (event.type == GameEvents::PERK_BUFF_UPDATED) return updatePerkBuffUI();
    // An event of another class gives null and is passed over, as is an item that is no buff.
    const auto* item = dynamic_cast<PlayerItemsEvent*>(&event);
    if (item && BuffDefHandler::isBuff(item->Data.ID)) _icons->updatePerksBuffsIcon();
}

// The current HUD state can hold the counters still, for instance while something else moves them;
// without a state they are refreshed. The footer's icons are refreshed either way.
void NotificationStrip::update() {
    const auto state = getCurrentHUDState();
    if (!state || state->allowUpdates()) {
        updateLives();
        updateTickets();
        updateStars();
        updatePerkBuffUI();
        updateTokens();
    }
    _icons->update();
}

Point NotificationStrip::getLivesIconsPos() const {
    return globalPoint(_lives.group, 55, 35);
}

Point NotificationStrip::getStarsIconPos() const {
    return globalPoint(_starsHUD, 45, 40);
}

// The distance is negative because the counter's pieces lie to the left of its x.
Point NotificationStrip::getTokensIconPos() const {
    return globalPoint(_tokensHUD, -155, 36);
}

Point NotificationStrip::getTicketsIconsPos() const {
    // Starts from the stored place and not from the picture, so it works before there is one.
    return _tickets.group->localToGlobal(_ticketsArtPlace);
}

Point NotificationStrip::getPerksBuffsHUDPos() const {
    return globalPoint(_perksBuffsHUD, 0, 0);
}

// Does nothing while the store is open or the mail screen answers for the tap. The store opens
// from the callback of the lives' jiggle; the stars jiggle along without one.
void NotificationStrip::onClickLives() {
    if (StoreScreens::port().livesStoreShowing() || MailScreens::port().askForLivesOpen()) return;
    // Shuts the bar for a second, so that a double tap cannot open two screens.
    disable(1);
    sendClickEvent("life");
    ButtonUtils::jiggleButton(_groups[LIVES].container, [] { StoreScreens::port().showGetMoreLives({}); });
    ButtonUtils::jiggleButton(_groups[STARS].container);
}

void NotificationStrip::onClickTickets() {
    disable(1);
    ButtonUtils::jiggleButton(_tickets.group, [] { TournamentScreens::port().showGetMoreTickets({}); });
}

void NotificationStrip::onClickTokens() {
    // Checked before the bar is shut, so a tap that opens nothing leaves it open.
    if (StoreScreens::port().tokenStoreShowing()) return;
    disable(1);
    sendClickEvent("token_store");
    SoundEffects::play(SoundEffects::Rocket);
    ButtonUtils::jiggleButton(_tokensHUD, [] { StoreScreens::port().showTokenStore(); });
}

void NotificationStrip::sendClickEvent(const std::string& location) {
    EventUtils::customEvent(location, 1, "1", "UI", "open", location);
}

// The footer is no child of the strip and has to be switched along with it.
void NotificationStrip::setTakesTaps(bool takesTaps) {
    setInteractive(takesTaps);
    footer()->setInteractive(takesTaps);
}

// With a positive time the bar opens again by itself and keeps its plus signs. With 0 or less it
// stays shut, without them, until enable().
void NotificationStrip::disable(double seconds) {
    setTakesTaps(false);
    if (seconds <= 0) return hidePlusIcons();
    TimeMan::callAfter({this, [this] { setTakesTaps(true); }}, seconds);
}

void NotificationStrip::enable() {
    setTakesTaps(true);
    showPlusIcons();
}

// Shuts just the strip and leaves the footer as it is. Without a dialog there is no removal to
// wait for, and the strip stays shut until another call opens it.
void NotificationStrip::disableWhileDialogShown(const Ref<GlimElement>& dialog) {
    setInteractive(false);
    if (!dialog) return;
    const auto waiting = std::make_shared<bool>(true);
    // Held by the dialog, as the strip sees many dialogs come and go.
    dialog->keep(dialog->addEventListener(REMOVED_FROM_STAGE, {this, [this, waiting] {
                                                                   // Just the first removal counts: a dialog put back
                                                                   // and taken away again must not open a strip that
                                                                   // was shut for another reason since.
                                                                   if (std::exchange(*waiting, false))
                                                                       setInteractive(true);
                                                               }}));
}

void NotificationStrip::showFooter() {
    // The counters are refreshed when showAbove reports true, not on every call.
    if (_footer->showAbove(MapView::port().screen())) update();
}

void NotificationStrip::hideFooter() {
    // The icons' timers stop along with a footer that was really hidden.
    if (_footer->hide()) _icons->stopTimers();
}

bool NotificationStrip::isFooterVisible() const {
    return _footer->showing();
}

Ref<GlimElementContainer> NotificationStrip::footer() const {
    return _footer->container();
}

double NotificationStrip::footerHeight() const {
    return _footer->height();
}

std::pair<double, double> NotificationStrip::footerRoom() const {
    return _footer->roomBetweenRows();
}

std::vector<Rect> NotificationStrip::footerIcons() const {
    return _footer->iconsAtRest();
}

// The lowest edge of the images in the lives, stars and tokens groups; tickets and texts do not
// count. Hidden images do, so the height stays the same when a countdown or a plus sign goes.
double NotificationStrip::barHeight() const {
    double height = 0;
    for (const Group group : {LIVES, STARS, TOKENS}) {
        const auto& holder = _groups[group].container;
        // Its own y is the slide's; shown, it stands at 0.
        const std::function<void(const Ref<GlimElement>&)> reach = [&](const Ref<GlimElement>& element) {
            if (const auto image = element.as<GlimImage>()) {
                // Measured against the holder, so a group that is half-way through its slide gives
                // the same height as one at rest.
                height = std::max(height, image->getBounds(holder).bottom());
            } else if (const auto container = element.as<GlimElementContainer>()) {
                for (const auto& child : container->children()) reach(child);
            }
        };
        for (const auto& child : holder->children()) reach(child);
    }
    return height;
}

// The free stretch between the counters at the left and the tokens at the right, from what is
// drawn at the moment.
std::optional<std::pair<double, double>> NotificationStrip::roomBetweenCounters() const {
    const auto drawn = [this](Group group) {
        Rect box;
        const std::function<void(const Ref<GlimElement>&)> reach = [&](const Ref<GlimElement>& element) {
            // A hidden container is skipped with all it holds, unlike in barHeight, as room is
            // taken up just by what can be seen.
            if (!element->visible()) return;
            if (const auto image = element.as<GlimImage>()) {
                box = box.united(image->getBounds());
            } else if (const auto container = element.as<GlimElementContainer>()) {
                for (const auto& child : container->children()) reach(child);
            }
        };
        // A group that is not showing leaves its box empty.
        if (_groups[group].showing) reach(_groups[group].container);
        return box;
    };
    const Rect left = drawn(LIVES).united(drawn(STARS));
    const Rect right = drawn(TOKENS);
    // No room is reported when a side shows nothing or the two meet. With the left side ending at
    // 300, a right side from 620 gives 300 and 620, and one from 280 gives nothing.
    if (left.isEmpty() || right.isEmpty() || right.x <= left.right()) return {};
    return std::pair{left.right(), right.x};
}

// The icons belong to the strip, so the reference must not be kept beyond destroy().
FooterIcons& NotificationStrip::icons() const {
    return *_icons;
}

// Tied to the strip's life in the same way; ask again through instance() and do not store it.
CrossPromoIcon& NotificationStrip::crossPromo() const {
    return *_crossPromo;
}
