// The three reminder switches.
#include "pelmo/screens/account/NewNotificationsDialog.h"

#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/ui/widgets/NewCheckBox.h"

namespace {

// Builds one checkbox row for each entry of a table that holds the row's place, text, setting and
// report field. A tick is written to Settings at once, so closing has nothing to save. Closing
// hands the stored closure to the base class and reports the three states, read back from
// Settings, as one event.
constexpr char LAYOUT[] = "link_manageNotifications";

struct Switch {
    // The suffix of both clip names: "2" stands for notify_opt2 and inst_Check_Box2.
    const char* row;
    const char* textKey;
    const char* eventField;
    bool (*isOn)();
    void (*set)(bool);
};

constexpr Switch SWITCHES[] = {
    {"1", "NOTIFICATIONS_DIALOG_DAILY", "daily_challenges", &Settings::DailyChallengeLocalNotificationEnabled,
     &Settings::setDailyChallengeLocalNotificationEnabled},
    {"2", "NOTIFICATIONS_DIALOG_EVENTS", "events", &Settings::TournamentLocalNotificationEnabled,
     &Settings::setTournamentLocalNotificationEnabled},
    {"3", "NOTIFICATIONS_DIALOG_LIVES", "lives_refresh", &Settings::LocalNotificationEnabled,
     &Settings::setLocalNotificationEnabled},
};

} // namespace

NewNotificationsDialog::NewNotificationsDialog(const Callback<>& closure)
    : NewDialogBase(LAYOUT)
    , _onClosed(closure.retained()) {
    setDialogTitle(L["NOTIFICATIONS_DIALOG_HEADER"]);
}

void NewNotificationsDialog::close(const Callback<>& /*onClose*/) {
    // Read before the base class is called, which begins the closing. Read afterwards, it would be
    // true even the first time, and nothing would be reported.
    const bool closedBefore = isClosing();
    // The exchange leaves the member empty, so a second call passes on no closure.
    NewDialogBase::close(std::exchange(_onClosed, {}));
    if (closedBefore) return;
    Value::Object states;
    for (const Switch& choice : SWITCHES) states[choice.eventField] = choice.isOn() ? 1 : 0;
    EventUtils::customEvent("", 1, "1", "UI", "exit", "notifications", states);
}

void NewNotificationsDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    auto mods = NewDialogModList().setText("inst_instructions", L["NOTIFICATIONS_DIALOG_DESCRIPTION"]);
    for (const Switch& choice : SWITCHES) {
        const std::string row = choice.row;
        mods.setText("notify_opt" + row, L[choice.textKey]).hideElement("inst_Check_Box" + row);
    }
    prepareAndInstallComponent(LAYOUT, {}, 1, mods);

    for (const Switch& choice : SWITCHES) {
        const auto box = createAndInstallCheckbox("link_newCheckBox", std::string("inst_Check_Box") + choice.row);
        box->setChecked(choice.isOn());
        // Set after the first state, so that filling in the box neither writes the setting nor
        // plays the sound.
        box->setCallbackFunction([set = choice.set](bool on) {
            set(on);
            SoundEffects::play(SoundEffects::Button);
        });
    }
}
