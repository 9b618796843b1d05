// The mailbox: friends' lives and requests, the server's notifications and the game's own messages, in one list.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

#include <map>

class InboxEntry;
class NewDialogScrollComponent;

// One at a time: it exists from `show` (while it waits in the queue) until its clean-up. The rows are its own; their
// order is that of the previous and next steps.
class MailDialog : public NewDialogBase {
public:
    using NewDialogBase::show;

    static constexpr char LAYOUT[] = "link_mail";
    static constexpr char ROW_TILE[] = "link_mail_RowTile";
    static constexpr Rect ROW_BOX{0, 0, 600, 95};
    // Client messages that the first building takes; the rest come in fives as the list nears its end.
    static constexpr int FIRST_CLIENT_ROWS = 10;
    static constexpr int MORE_CLIENT_ROWS = 5;

    // Queues one unless one exists. `onClose` hears whether it was left by its close button.
    static void show(const Callback<bool>& onClose);
    static Ref<MailDialog> instance();
    // A prize waits in the inbox, or a friend's life that the player has room for.
    static bool hasUnclaimedGifts();

    MailDialog();

    // ---- For the rows and the dialogs that step through them

    void setCurrentMessageDisplayed(const InboxEntry* row);
    bool previousMessageAvailable() const;
    bool nextMessageAvailable() const;
    void gotoNextMessage();
    void gotoPreviousMessage();
    void rebuildMesssageList();
    // Shows or hides the lives counter; `onChange` runs when the top bar has done so.
    void showLives(bool visible, const Callback<>& onChange = {});
    const std::vector<Ref<InboxEntry>>& rows() const { return _scrollItems; }

    // The pictures that all rows share: the tile, and the icons by style ("frame" is the avatar's frame alone).
    struct RowArt {
        Ref<GlimTexture> tile;
        Ref<GlimTexture> check;
        std::map<std::string, Ref<GlimTexture>, std::less<>> icons;
        Point avatarPosition, framePosition, frameScale{1, 1}, heartPosition;
    };
    RowArt& rowArt();
    const Ref<GlimTexture>& icon(const std::string& style);

    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;

private:
    void createDialogElements() override;
    void onDialogReady() override;
    void onClickInfo() override;
    void buildMessageList();
    void addRow(const Ref<InboxEntry>& row);
    // Sets every row's header at the size of the smallest among them.
    void matchHeaders();
    void onListBuilt();
    void onScroll();
    void clearRows();
    bool isListed(const std::string& messageID) const;
    void onAskLives();
    void onInvite();
    void step(int by);

    Callback<bool> _onClose;
    Ref<NewDialogScrollComponent> _scrollComponent;
    std::vector<Ref<InboxEntry>> _scrollItems;
    Ref<StretchableButton> _askLivesButton;
    Ref<StretchableButton> _inviteButton;
    std::optional<RowArt> _rowArt;
    int _currentMessageIndex = -1;
    bool _hasMail = false;
    bool _listBuilt = false;
};

// What the mailbox is for, in four bullets.
class MailInfoPopup : public NewDialogBase {
public:
    using NewDialogBase::show;
    static void showInfo(const Callback<>& onDone = {});

    MailInfoPopup();

private:
    void createDialogElements() override;
};
