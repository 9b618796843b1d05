// The footer's icons: when each shows, what its badge says and what a tap opens.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

#include <string>

class DailyStripIcon;
class MapFooter;
class StripIcon;
class TimedStripIcon;

// Reached through NotificationStrip::icons.
class FooterIcons : public RefCounted {
public:
    explicit FooterIcons(Ref<MapFooter> footer);
    ~FooterIcons() override;

    // ---- Refreshes

    // All but the locate icon; while the footer is hidden, only the login icon and the collections' mark.
    void update();
    void updateLifeMessages();
    void updateNotificationsButton() { updateLifeMessages(); }
    void updateAchievements();
    void updateAchievementNotificationCount();
    void updateCollections();
    void updateCollectionRewardCount();
    void checkForUnseenQuestables();
    void updateBundle();
    void updateIAPStore();
    void updateCoursePicker();
    void updateDailyReward();
    void updateTournament();
    void updatePerksBuffsIcon();
    void updateRewardVideo();
    void updateLogin();
    void updateLocate();
    void stopTimers();

    // ---- Introductions: a dialog hides an icon, flies its own picture there, and then signals it.

    void hideDailyIcon(bool hidden = true);
    void hideAchievementsIcon(bool hidden = true);
    void hideCollectionsIcon(bool hidden = true);
    void hidePerksBuffsIcon(bool hidden = true);
    void hideTournamentIcon(bool hidden = true);
    // Adds it unseen.
    void addCourseMenuIcon();

    void signalDailyUnlocked();
    void signalAchievementsUnlocked();
    void signalCollectionsUnlocked();
    void signalPerksBuffsUnlocked();
    void signalCourseMenuAvailable();
    void annoyUserPerksBuffs(int times);

    // The middle of each icon, in the space of the footer's layer.
    Point getCollectionsIconPos() const;
    Point getAchievementsIconPos() const;
    Point getCoursePickerIconPos() const;
    Point getPerksBuffsIconPos() const;
    Point getDailyIconPos() const;
    Point getTournamentIconPos() const;

private:
    static bool hasBundleOffer();
    // Returns `shown`.
    bool setShown(const Ref<StripIcon>& icon, bool shown);
    void showVariant(Ref<StripIcon>& current, const Ref<StripIcon>& wanted);
    Point placeOf(const Ref<StripIcon>& icon) const;

    void onClickMail();
    void onClickLogin();
    void onClickAchievements();
    void onClickCollections();
    void onClickBundle();
    void onClickCoursePicker();
    void onClickDaily();
    void onClickTournament();
    void onClickPerksBuffs();
    void onClickRewardVideo();
    void onClickLocate();
    void onClickIAPStore();

    Ref<MapFooter> _footer;
    Ref<DailyStripIcon> _iconDailyReward;
    Ref<StripIcon> _iconLifeMessages;
    Ref<StripIcon> _iconLogin;
    Ref<StripIcon> _iconIncentivizedLogin;
    Ref<StripIcon> _iconAchievements;
    Ref<StripIcon> _iconCollections;
    Ref<StripIcon> _iconBundle;
    Ref<StripIcon> _iconCoursePicker;
    Ref<StripIcon> _iconLocate;
    Ref<StripIcon> _iconIAPStore;
    Ref<StripIcon> _iconRewardVideo;
    Ref<StripIcon> _iconPerksBuffs;
    Ref<TimedStripIcon> _iconPerksBuffsTimer;
    Ref<StripIcon> _iconTournamentPrize;
    Ref<StripIcon> _iconTournament;
    Ref<TimedStripIcon> _iconTournamentTimer;
    // The variants in the row, or empty.
    Ref<StripIcon> _currentPerksIcon;
    Ref<StripIcon> _currentTournamentIcon;
    int _lastUnclaimedRewards = 0;
};
