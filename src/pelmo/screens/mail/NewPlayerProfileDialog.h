// A player's card: stars, hole, picture and achievements, and for a friend the buttons for a life and a message.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class FriendData;
struct ServerError;

// Cards come as a set, in one scrolling list. Closing any of them closes the set.
class NewPlayerProfileDialog : public NewDialogBase {
public:
    // Chooses what a message is about: the places on the map, or the scores on a hole.
    enum class Mode { FromMap, FromLeaderboard };

    // A set holds the first of its players, no more than a hole's leaderboard shows: a pin where hundreds of friends
    // stand would otherwise build a card for each at once, and ask the server for the achievements of every one.
    static constexpr size_t MOST_CARDS = 10;

    // Replaces a set of other players. With a hole id of 0, each card shows its player's current hole.
    static void Show(const std::vector<Ref<FriendData>>& players, Mode mode, int leaderboardHoleID = 0);
    // Does nothing, and does not call back, without a set.
    static void CloseAllInstances(const Callback<>& onClose = {});
    // Until the set has flown out.
    static bool isShowing();

    NewPlayerProfileDialog(Ref<FriendData> player, Mode mode, int leaderboardHoleID, bool isFirst);

    void close(const Callback<>& onClose = {}) override;

private:
    static void onFlownOut();

    void createDialogElements() override;
    void animateDialogIn(const Callback<>& onShow) override;
    void onDialogReady() override;
    void addPortrait();
    void addFriendButtons();
    void addAchievementLines();
    void sayNoAchievements();
    void onSendLife();
    void onLifeAnswered(const ServerError* error);
    void showLifeSent();
    int messageType() const;
    void onBrag();

    Ref<FriendData> _playerProfile;
    Mode _messageMode;
    int _leaderboardHoleId;
    Component _lifeIcon;
    Component _greenCheck;
    Component _plus;
    Ref<ButtonBase> _bragButton;
};
