// The dashboard of daily videos.
#include "pelmo/screens/video/DailyVideoDashboard.h"

#include "base/Immortal.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/daily/DailyVideoManager.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/video/DailyVideoLineItem.h"
#include "pelmo/screens/video/RewardedVideoInterface.h"
#include "pelmo/screens/video/VideoPopups.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "pelmo/ui/scroll/NewDialogScrollComponent.h"
#include "zeph/TimeMan.h"

namespace {

// Shows the daily videos with their rewards, closes itself to play one, and opens a new dashboard
// afterwards. open() loads the state first and then builds the dialog. What must outlive a single
// dialog lies in one shared Visit: the loading flag, the placement being watched, the hidden top
// bar and the close callbacks still owed. onClickWatch fills it and closes; onVideoComplete
// reopens or ends the visit. Once the list is in, the watched line plays its change, and a
// completion prize follows.
constexpr char LAYOUT[] = "feature_dailyVideo";
constexpr int SPACE_BEFORE_LINES = 10;
constexpr double SPINNER_DELAY = 0.5;
constexpr double PRIZE_DELAY = 0.3;

// What passes from a dashboard that closed for a video to the next.
struct Visit {
    // Set from open() until the state has loaded or the net has proved to be away, so a second
    // open() in that time is turned down.
    bool loading = false;
    // Set before the video starts. The reward is given for it, and the next dashboard finds the
    // watched line by it.
    std::string pendingPlacement;
    // Keeps the top bar hidden in between.
    Ref<HUDState> pendingHUDState;
    // Close callbacks of dashboards that closed for a video; they run when the whole visit ends.
    std::vector<Callback<>> pendingContinues;
};

Visit& visit() {
    return immortal<Visit>();
}

void releaseHeldHUDState() {
    // The member is emptied first, so the state is released once however often this is called.
    if (const auto state = std::exchange(visit().pendingHUDState, {})) TopBar::port().releaseHUDState(state);
}

void endVisit() {
    releaseHeldHUDState();
    // Taken out of the visit before they run, so a callback that starts a new visit adds to a
    // fresh list and not to the one being walked. The last added runs first: A, B is run as B, A.
    const auto continues = std::exchange(visit().pendingContinues, {});
    for (auto next = continues.rbegin(); next != continues.rend(); ++next) (*next)();
}

void stopLoading() {
    visit().loading = false;
    // If loading took less than the delay, the spinner has not come up yet, and this keeps it from
    // appearing later.
    TimeMan::cancelCall(&RefreshingData::showDimmed);
    RefreshingData::clear();
}

void loadState(const Callback<>& onLoaded) {
    using namespace DailyVideoManager;
    const auto progress = getDailyProgress();
    // With 3 of 3 videos watched but the day not yet marked complete, the completion is checked;
    // with 2 of 3, or without any progress, the videos are just reloaded.
    const bool bonusDue = !hasCompletedDailies() && progress && progress->complete >= progress->required;
    bonusDue ? checkDailyComplete(onLoaded) : reloadDailyVideo(onLoaded);
}

std::string placementOf(int type) {
    const std::string suffix = DailyVideoManager::getMonetizer() ? "Mon" : "";
    switch (type) {
    case msg::DailyVideo::RAND_POWERUP: return "hubPowerup" + suffix;
    case msg::DailyVideo::STICKEM_PACK: return "hubStickems" + suffix;
    case msg::DailyVideo::TOKEN_PACK: return "hubTokens" + suffix;
    // A type without a placement gives an empty name, which onClickWatch passes on to
    // playerCanGetVideo like the others.
    default: return {};
    }
}

// A class of its own so that isActive can tell whether this pop-up is already up.
class DailyVideoInfoPopup : public NewDialogBase {
public:
    DailyVideoInfoPopup()
        : NewDialogBase(INFO_LAYOUT) {
        setName("aboutVideos");
        setDialogTitle(L["DAILY_VIDEO_INFO_TITLE"]);
    }

private:
    static constexpr char INFO_LAYOUT[] = "link_collections_info";

    void createDialogElements() override {
        NewDialogBase::createDialogElements();
        readComponentPositionsFromMovieClip(INFO_LAYOUT, {"inst_textBounds"});
        prepareAndInstallBulletTextBoxWithTag(
            "inst_textBounds", "link_eventRulesCallout",
            {L["DAILY_VIDEO_INFO_1"], L["DAILY_VIDEO_INFO_2"], L["DAILY_VIDEO_INFO_3"], L["DAILY_VIDEO_INFO_4"]});
    }
};

} // namespace

void DailyVideoDashboard::open(const Callback<>& onClose) {
    // A refused open reports closed at once, so the caller still goes on.
    if (visit().loading || isActive<DailyVideoDashboard>()) return onClose();
    visit().loading = true;
    TimeMan::callAfter(&RefreshingData::showDimmed, SPINNER_DELAY);
    const auto onNetKnown = [closed = onClose.retained()](bool online) {
        if (!online) {
            stopLoading();
            // The net can be lost between two dashboards of one visit, so callbacks held from
            // earlier ones are run here, before this one's own.
            endVisit();
            return closed();
        }
        loadState([closed] {
            stopLoading();
            make<DailyVideoDashboard>(closed)->show();
            // The new dashboard has made its own hidden state in its constructor. Releasing the
            // old one only now keeps the top bar from flashing up in between.
            releaseHeldHUDState();
        });
    };
    ServerGate::ensureNetAvailable(onNetKnown, true, true);
}

DailyVideoDashboard::DailyVideoDashboard(const Callback<>& onClose)
    : NewDialogBase(LAYOUT) {
    setName("videoDashboard");
    setOnCloseFunction(onClose);
    setOnInfoFunction({this, &DailyVideoDashboard::showInfoPopup});
    _hudState = HUDState::createHiddenState(this);
}

void DailyVideoDashboard::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    readComponentPositionsFromMovieClip(DailyVideoLineItem::CLIP);
    const bool hasLines = DailyVideoManager::canViewDailyHubVideos();
    NewDialogModList mods;
    // The placeholder's place is taken by the real list. Without lines the list is not made and
    // the text stays.
    if (hasLines) mods.hideElement("inst_scroller").hideElement("inst_noWatchemText");
    prepareAndInstallComponent(LAYOUT, {}, 1, mods);
    if (hasLines) addLines();
}

void DailyVideoDashboard::addLines() {
    using namespace DailyVideoManager;
    _list = prepareAndInstallScrollComponent("link_dailyVideo_list");
    layoutComponentFromInstance(_list, "inst_scroller");
    _list->setContentScrollStartOffset(SPACE_BEFORE_LINES);

    const bool animate = GameSettings::AnimateDailyVideoCheck;
    if (getDailyCompletionBonusID() >= 0 && getDailyCompletionBonusQuantity() > 0) {
        _bonusLine = make<DailyVideoLineItem>(*this);
        addLine(_bonusLine);
        // With the animation on and a prize waiting, the bonus line is left as it is, for
        // onListShown to stamp.
        if (!animate || !getDailyCompletionPrize()) _bonusLine->updateState();
    }
    // The lines' buttons stand at one width, as wide as the widest wants.
    std::vector<std::pair<Ref<DailyVideoLineItem>, const msg::DailyVideo*>> lines;
    double buttonWidth = 0;
    for (const msg::DailyVideo& video : getDailyRequiredVideos()) {
        const int type = video.type();
        // A type without a reward description gets no line.
        if (getRewardDescription(type).empty()) continue;
        const auto& line = lines.emplace_back(
            make<DailyVideoLineItem>(*this, video, Callback<>{this, [this, type] { onClickWatch(type); }}), &video);
        buttonWidth = std::max(buttonWidth, line.first->wantedButtonWidth());
    }
    for (const auto& [line, video] : lines) {
        line->layOut(*this, buttonWidth);
        addLine(line);
        // Only the line whose last view was just completed waits for its animation: 3 of 3 views,
        // and of the type in the pending placement. The others show their state at once.
        if (animate && video->views_completed() == video->daily_views_required() &&
            getTypeByPlacement(visit().pendingPlacement) == video->type()) {
            _watchedLine = line;
        } else {
            line->updateState();
        }
    }
}

void DailyVideoDashboard::addLine(const Ref<DailyVideoLineItem>& line) {
    _list->addContentContainer(line, getElementBounds("inst_bounds"));
}

void DailyVideoDashboard::onDialogReady() {
    NewDialogBase::onDialogReady();
    if (!Settings::hasSeenInfo(Settings::INFO_POPUP_DAILYVIDEO)) {
        Settings::setSeenInfo(Settings::INFO_POPUP_DAILYVIDEO);
        showInfoPopup();
    }
    // onListShown has to run without a list too, because it clears the placement and presents the
    // prize.
    if (!_list || !_list->hasScrollElements()) return onListShown();
    SoundEffects::play(SoundEffects::Rocket);
    _list->animateScrollContainerIn({this, &DailyVideoDashboard::onListShown});
}

void DailyVideoDashboard::onListShown() {
    if (isClosing()) return;
    if (_watchedLine) _watchedLine->updateState(true);
    // Cleared after the lines have been matched with it, so that a later dashboard does not play
    // the same change again.
    visit().pendingPlacement.clear();
    if (!DailyVideoManager::getDailyCompletionPrize()) return;
    // The dialog takes no input until the prize pop-up calls back.
    setInteractive(false);
    const auto stamp = [this] {
        const Callback<> present{this, &DailyVideoDashboard::presentCompletionPrize};
        // The prize waits for the stamp on the bonus line; without that line it comes straight
        // after the delay.
        _bonusLine ? _bonusLine->updateState(true, present) : present();
    };
    TimeMan::callAfter({this, stamp}, PRIZE_DELAY);
}

void DailyVideoDashboard::presentCompletionPrize() {
    const auto& prize = DailyVideoManager::getDailyCompletionPrize();
    if (isClosing() || !prize) return;
    showRewardVideoDailyRewardPopup({prize->item_id(), prize->quantity()},
                                    {this, [this] { setInteractive(!isClosing()); }});
    // Called after the pop-up has been given the id and quantity, so nothing here reads the prize
    // once it is redeemed.
    DailyVideoManager::redeemDailyPrize();
}

void DailyVideoDashboard::onClickWatch(int type) {
    if (isClosing()) return;
    const std::string placement = placementOf(type);
    if (!RewardedVideoInterface::playerCanGetVideo(placement)) return showVideoUnavailable();
    visit().pendingPlacement = placement;
    if (!RewardedVideoInterface::showVideo(placement, &onVideoComplete)) return showVideoUnavailable();

    // Moved into the visit, so that this close does not tell the caller that the visit is over.
    if (_onCloseFunction) visit().pendingContinues.push_back(std::exchange(_onCloseFunction, {}));
    // A state held from an earlier round goes first, while this dashboard's own still hides the
    // bar. That one is then taken out of the dialog, so it lasts beyond the close.
    releaseHeldHUDState();
    visit().pendingHUDState = std::exchange(_hudState, {});
    close();
}

void DailyVideoDashboard::onVideoComplete() {
    if (RewardedVideoInterface::completedLastVideo()) {
        // Opened without a callback, as the ones still owed wait in the visit.
        return RewardedVideoInterface::giveVideoReward(visit().pendingPlacement, [] { open(); });
    }
    if (isActive<DailyVideoDashboard>()) return;
    // A video that was not finished still leads back to the dashboard, unless the net is away or
    // there was an error; then the held callbacks run instead.
    TolvanePelmo::netAvailable() && !RewardedVideoInterface::lastError() ? open() : endVisit();
}

void DailyVideoDashboard::showInfoPopup() {
    if (isActive<DailyVideoInfoPopup>()) return;
    const auto popup = make<DailyVideoInfoPopup>();
    _infoPopup = popup;
    popup->show();
}

void DailyVideoDashboard::close(const Callback<>& onClose) {
    // Keeps the dialog alive while the callbacks below run, as they might drop the last reference
    // to it.
    const Ref<DailyVideoDashboard> self = this;
    // Read before the base class starts closing. A close for a video leaves the visit open, and a
    // second close does not end it twice.
    const bool visitEnds = closedWithCloseButton() && !isClosing();
    removeFromOpenDialogList();
    if (visitEnds) endVisit();
    NewDialogBase::close(onClose);
}

void DailyVideoDashboard::cleanup() {
    // The info pop-up goes with the dashboard, unless it is gone or on its way out already.
    if (const auto popup = _infoPopup.lock(); popup && !popup->isClosing()) popup->close();
    _list = nullptr;
    _bonusLine = nullptr;
    _watchedLine = nullptr;
    NewDialogBase::cleanup();
}
