// The banner that drops in from the top when an achievement's tier is reached. One plays at a time.
#include "pelmo/screens/achievements/AchievementNotification.h"

#include "base/Immortal.h"
#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimMovieLayered.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/model/achievements/PlayerAchievement.h"
#include "pelmo/screens/achievements/AchievementModule.h"
#include "pelmo/ui/notices/BetweenCounters.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "platform/clips/MovieClip.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"

namespace {

constexpr char MOVIE[] = "vedivor_mod6";
constexpr char MODULE_LAYER[] = "module";
constexpr Point PLACE{250, -146};
// After the scheduler has dropped its calls, which stops the movie too.
constexpr double CLEAR_DELAY = 0.5;

struct State {
    Ref<AchievementNotification> current;
    std::deque<Ref<AchievementNotification>> waiting;
    int queueID = TopBarMessageQueue::NO_MESSAGE;
};

State& state() {
    return immortal<State>();
}

} // namespace

AchievementNotification::AchievementNotification(const PlayerAchievement& record, int tier)
    : _tier(tier) {
    setName("achievementDropDown");
    setInteractive(false);
    const auto clip = AchievementModule::draw(record, AchievementModule::BANNER_FRAME);
    clip->setScale(1);
    _drawnWidth = clip->bounds().width;
    _image = make<GlimImage>(GlimUtils::displayObjectToTexture(clip));
    _image->setLabel(record.name());
}

void AchievementNotification::show() {
    State& s = state();
    if (s.current && s.current != this) {
        s.waiting.emplace_back(this);
        if (s.waiting.size() > MaxQueueLength) {
            const auto dropped = s.waiting.front();
            s.waiting.pop_front();
            dropped->hide();
        }
        return;
    }
    s.current = this;
    const int id = TopBarMessageQueue::addToQueue({this, &AchievementNotification::startAchievementNotification},
                                                  {this, &AchievementNotification::onCutShort},
                                                  TopBarMessageQueue::MED_HIGH_PRIORITY);
    // On an idle queue it starts inside that call, and one that cannot play, as without its movie, ends there before
    // its entry has an id: the entry would hold the top bar for good.
    if (s.current != this) return TopBarMessageQueue::removeFromQueue(id);
    s.queueID = id;
}

void AchievementNotification::startAchievementNotification() {
    if (_movie || !_image) return;
    _movie = GlimMovieLayered::buildMovie(MOVIE);
    if (!_movie) return hide();
    _movie->setDisplayAllFrames(MODULE_LAYER, _image);
    _movie->setPosition(PLACE);
    _movie->callOnStop({this, &AchievementNotification::hide});
    _movie->playOnce();
    addChild(_movie);
    GlimStage::current()->getLayerTop()->addChild(this);
    placeBetweenCounters();
    // The counters may slide in after it, as they do when the map comes back.
    _following = TimeMan::frameListen({this, [this](UpdateEvent&) { placeBetweenCounters(); }});
    _clearing = TimeMan::addEventListener(TimeMan::CLEAR, {this, &AchievementNotification::onClear});
    SoundEffects::play(SoundEffects::ScoreUIGetStar3);
}

// The banner's middle is the screen's; it keeps clear of the counters at the corners, smaller on a 4:3 screen.
void AchievementNotification::placeBetweenCounters() {
    const auto layer = parent();
    if (!layer) return;
    const double middle = AppBase::ScreenWidth / 2.0;
    const auto spot = BetweenCounters::place(*layer, _drawnWidth, middle);
    setScale(spot.scale);
    setX(spot.middle - spot.scale * middle);
}

// Its turn was taken by a message before it, or dropped with the queue: it ends, or the ones after it would wait for
// good. The queue has let its entry go.
void AchievementNotification::onCutShort() {
    if (state().current == this) state().queueID = TopBarMessageQueue::NO_MESSAGE;
    hide();
}

void AchievementNotification::onClear() {
    TimeMan::callAfter({this, &AchievementNotification::hideSoon}, CLEAR_DELAY);
}

void AchievementNotification::hideSoon() {
    hide();
}

void AchievementNotification::hide() {
    State& s = state();
    const Ref<AchievementNotification> self = this;
    if (s.current == this && s.queueID != TopBarMessageQueue::NO_MESSAGE)
        TopBarMessageQueue::removeFromQueue(std::exchange(s.queueID, TopBarMessageQueue::NO_MESSAGE));
    _clearing.reset();
    _following.reset();
    TimeMan::cancelCall({this, &AchievementNotification::hideSoon});
    if (_movie) std::exchange(_movie, {})->callOnStop({});
    removeChildren();
    removeFromParent();
    if (_image) GlimUtils::disposeAtlases(std::exchange(_image, {}));
    std::erase(s.waiting, self);
    if (s.current != this) return;
    s.current = nullptr;
    if (!s.waiting.empty()) {
        const auto next = s.waiting.front();
        s.waiting.pop_front();
        next->show();
    }
}

Ref<AchievementNotification> AchievementNotification::current() {
    return state().current;
}

size_t AchievementNotification::numWaiting() {
    return state().waiting.size();
}

void AchievementNotification::clearAll() {
    for (const auto& waiting : std::exchange(state().waiting, {})) waiting->hide();
    if (const auto playing = state().current) playing->hide();
}
