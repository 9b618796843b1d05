// One row of the mailbox: an icon, a header, a shortened message and one button; a tick once it has been dealt with.
#pragma once

#include "base/Value.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "pelmo/ui/widgets/ButtonBase.h"

#include <optional>

class GlimImage;
class GlimTextRendered;
class GlimTexture;
class MailDialog;
class StretchableButton;
namespace clips {
class DisplayObject;
}

// Replies, pictures and flights may reach a row after its mailbox has closed; a row that has been cleaned up ignores
// them.
class InboxEntry : public GlimElementContainer {
public:
    static constexpr char MESSAGE_NOTIFICATION[] = "notification";
    static constexpr char MESSAGE_GIFT[] = "player_gift";
    static constexpr char MESSAGE_TOURNAMENT_ENDED[] = "tournament_end";
    static constexpr char MESSAGE_AUTOMATIC[] = "auto";
    static constexpr char MESSAGE_AUTOMATIC_CHEEVO[] = "auto_cheevo";
    static constexpr char MESSAGE_AUTOMATIC_STICKEMS[] = "auto_stickems";
    static constexpr char MESSAGE_AUTOMATIC_WIBOOSTS[] = "auto_wiboosts";
    static constexpr char MESSAGE_AUTOMATIC_DAILY[] = "auto_daily";
    static constexpr char MESSAGE_AUTOMATIC_TOURNEE[] = "auto_tournee";
    static constexpr char MESSAGE_AUTOMATIC_PURCHASE[] = "auto_purchase";
    static constexpr char MESSAGE_AUTOMATIC_ONBOARD[] = "auto_onboard";

    static constexpr int SORT_PRIORITY_PRIZE_HIGH = 5;
    static constexpr int SORT_PRIORITY_PRIZE_MEDIUM = 4;
    static constexpr int SORT_PRIORITY_HIGH = 3;
    static constexpr int SORT_PRIORITY_MEDIUM = 2;
    static constexpr int SORT_PRIORITY_LOW = 1;
    static constexpr int SORT_PRIORITY_READ = 0;

    static constexpr char SENDER_NOT_FOUND[] = "0";
    static constexpr char SENDER_AUTOMATED[] = "1";
    static constexpr char SENDER_WIZZLE_TEAM[] = "2";

    // The message line shows this many characters before it is cut, at a break found before the longer one.
    static constexpr int SHORTEST_MESSAGE = 18;
    static constexpr int LONGEST_MESSAGE = 24;

    // The name of the read event: the header's first 50 characters, with anything but letters, digits, "_" and "-"
    // turned into "_".
    static std::string eventName(const std::string& header);

    InboxEntry(MailDialog& mailbox, std::string messageType, std::string senderType, std::string iconStyle,
               std::string header, std::string message, bool hasRead,
               std::optional<std::string> messageID = std::nullopt);

    int sortPriority() const { return _sortPriority; }
    const std::optional<std::string>& messageID() const { return _messageID; }
    bool hasRead() const { return _hasRead; }
    const std::string& messageText() const { return _message; }
    // What the message line shows.
    const std::string& shownMessageText() const;
    const std::string& headerText() const { return _header; }
    // The size at which the header is set in its row, smaller than its style's where its words need the room.
    double headerSize() const;
    // What its style sets a header at.
    double headerStyleSize() const { return _headerStyleSize; }
    // Set at that size where it stood larger, as the list's headers stand at one size.
    void limitHeaderSize(double size);
    // The button's action as if it had been tapped, enabled or not.
    void click();
    virtual void cleanup();

    // Replaces the icon with the picture in the avatar's frame.
    void addProfilePic(const Ref<clips::DisplayObject>& picture);

protected:
    void createButton(const std::string& caption, const Callback<>& onClick, bool enabled = true);
    void createCheckMark();
    void disableButton();
    // Shortened unless asked for in full.
    void setMessageText(const std::string& text, bool inFull = false);
    void markMessageRead();
    // For a header that names a player: cut short with an ellipsis rather than shrunk far below the other rows'.
    void cutHeader();
    void setIconStyle(const std::string& style);
    const std::string& iconStyle() const { return _iconStyle; }
    void setStartDate(std::string date) { _startDate = std::move(date); }
    void setEndDate(std::string date) { _endDate = std::move(date); }
    void setExpiryDate(std::string date) { _expiryDate = std::move(date); }
    void setSenderType(std::string sender) { _senderType = std::move(sender); }
    void setSortPriority(int priority) { _sortPriority = priority; }
    // Empty once the row has been cleaned up, or its mailbox has gone.
    Ref<MailDialog> mailbox() const;
    bool cleanedUp() const { return _cleanedUp; }
    const Ref<StretchableButton>& button() const { return _button; }
    Ref<GlimElementContainer> iconHolder() const { return _icon; }

private:
    void layOut();

    WeakRef<MailDialog> _mailbox;
    std::string _messageType, _senderType, _iconStyle, _header, _message;
    std::optional<std::string> _messageID;
    std::string _startDate, _endDate, _expiryDate;
    bool _hasRead;
    int _sortPriority;
    Callback<> _onClick;
    Ref<StretchableButton> _button;
    Ref<GlimImage> _checkMark;
    Ref<GlimTextRendered> _headerField, _messageField;
    double _headerStyleSize = 0;
    Ref<GlimElementContainer> _icon;
    Ref<GlimTexture> _profilePicTexture;
    bool _cleanedUp = false;
};
