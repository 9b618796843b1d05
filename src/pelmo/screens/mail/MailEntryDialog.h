// One message of the mailbox in a pop-up, laid out by its kind, with arrows to the neighbouring messages.
#pragma once

#include "pelmo/ui/dialogs/ChainableDialog.h"

// Shown at once, not queued. Every text may name a string key ("L[KEY]{name:value}"); the header becomes the title.
class MailEntryDialog : public ChainableDialog {
public:
    using NewDialogBase::show;

    // The frames of link_mail_popup.
    enum Layout {
        FeatureLayout = 1,
        EventLayout = 2,
        BasicLayout = 3,
        BasicWithNoHeaderLayout = 4,
        BasicWithImageLayout = 5,
        PrizeLayout = 6,
        SplitWithFooter = 7,
    };

    struct Texts {
        std::string header, subHeader, body, subHeader2, body2, footer, button;
    };

    // The basic and split layouts have no action button, so their `onButton` is never used. `onClosed` runs on every
    // close: by the close button, after the action button, and when an arrow steps away.
    static Ref<MailEntryDialog> showBasic(const std::string& header, const std::string& subHeader,
                                          const std::string& body, const std::string& buttonText,
                                          const Callback<>& onButton, const std::string& imageName,
                                          const Callback<>& onClosed);
    static Ref<MailEntryDialog> showSplit(const std::string& header, const std::string& subHeaderA,
                                          const std::string& bodyA, const std::string& subHeaderB,
                                          const std::string& bodyB, const std::string& footer,
                                          const std::string& buttonText, const Callback<>& onButton,
                                          const Callback<>& onClosed);
    static Ref<MailEntryDialog> showFeatureUnlock(const std::string& feature, const std::string& header,
                                                  const std::string& subHeader, const std::string& body,
                                                  const std::string& buttonText, const Callback<>& onButton,
                                                  const Callback<>& onClosed);
    // The prize is "lives", "coins", "stars" or an item id; an empty one shows no picture.
    static Ref<MailEntryDialog> showMessageWithPrize(const std::string& header, const std::string& subHeader,
                                                     const std::string& body, const std::string& buttonText,
                                                     const Callback<>& onButton, const std::string& prizeName,
                                                     int prizeQuantity, const Callback<>& onClosed);

    static void setChainingNext() { ChainableDialog::setChainingNext(); }
    static void setChainingPrevious() { ChainableDialog::setChainingPrevious(); }

    MailEntryDialog(Layout layout, const Texts& texts, const Callback<>& onButton, std::string dataText, int dataNumber,
                    const Callback<>& onClosed);

    Layout layout() const { return _layout; }
    void close(const Callback<>& onClose = {}) override;

private:
    static Ref<MailEntryDialog> open(Layout layout, const Texts& texts, const Callback<>& onButton,
                                     const std::string& dataText, int dataNumber, const Callback<>& onClosed);

    void createDialogElements() override;
    void onDialogReady() override;
    NewDialogModList bodyChanges();
    void showFeature(NewDialogModList& mods) const;
    void showPrize(NewDialogModList& mods) const;
    void onActionButton();
    void loadImage();
    void onImageLoaded(const Ref<class clips::Bitmap>& bitmap);
    void addItemPicture();
    void addLitFuse();
    bool prizeIsItem() const;

    Layout _layout;
    Texts _texts;
    Callback<> _onButton;
    Callback<> _onClosed;
    std::string _dataText;
    int _dataNumber;
};
