// The message box: a title, a text and up to two buttons.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

// Only one exists at a time: making another closes it, whether it is on screen or still queued.
//
//     SimpleTextDialogBase::show({.title = L["QUIT"], .body = text,
//                                 .button1 = {L["YES"], {this, &Table::quit}}, .button2 = {L["NO"]}});
class SimpleTextDialogBase : public NewDialogBase {
public:
    struct Choice {
        // No caption, no button.
        std::string label{};
        Callback<> callback{};
        bool closeOnPress = true;
    };

    struct Options {
        NewDialogStyle style = NewDialogStyle::Popup_1;
        std::string title{};
        std::string body{};
        Choice button1{};
        Choice button2{};
        // Runs once, when the dialog has flown out.
        Callback<> onClose{};
    };

    explicit SimpleTextDialogBase(const Options& options);

    using NewDialogBase::queue;
    using NewDialogBase::show;
    static Ref<SimpleTextDialogBase> show(const Options& options, const Callback<>& onShow = {});
    static Ref<SimpleTextDialogBase> queue(const Options& options, const Callback<>& onShow = {});
    // With one OKAY button.
    static Ref<SimpleTextDialogBase> showBasic(const std::string& title, const std::string& body,
                                               const Callback<>& onShow = {}, const Callback<>& onClose = {});
    static Ref<SimpleTextDialogBase> queueBasic(const std::string& title, const std::string& body,
                                                const Callback<>& onShow = {}, const Callback<>& onClose = {});

    // With one OKAY button.
    static Options basic(const std::string& title, const std::string& body, const Callback<>& onClose = {});

    // From its construction until it begins to close.
    static bool isOpen();
    // The one open, as long as it is.
    static Ref<SimpleTextDialogBase> openDialog();
    static void closeOpenDialog();
    // As the player does with the Back key.
    static void dismissOpenDialog();

    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;
    // Dismisses it, as dismissOpenDialog does.
    bool backOut() override;
    // Closed by a dialog that took its place as it showed, not by the player or the game.
    bool displaced() const { return _displaced; }
    // Closed by the player: by one of its buttons, its close button or the Back key.
    bool answered() const { return _answered || closedWithCloseButton(); }
    // Whether it tells just that, as it was given.
    bool says(const std::string& title, const std::string& body) const { return _title == title && _body == body; }

protected:
    void prepareDialogElements() override;
    void createDialogElements() override;

private:
    void addButton(GlimElementContainer& row, const Choice& choice, std::string_view tagName, const char* color);
    void onPress(const Choice& choice);

    std::string _title;
    std::string _body;
    bool _displaced = false;
    bool _answered = false;
    Choice _button1;
    Choice _button2;
    Callback<> _onDialogClose;
};
