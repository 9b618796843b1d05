// The login prompt.
#include "pelmo/screens/account/LoginScreen_v2.h"

#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/screens/account/LoginReward.h"
#include "pelmo/ui/notices/GenericNotification.h"
#include "pelmo/ui/widgets/NewLightGroup.h"
#include "zeph/TimeMan.h"

namespace {

constexpr char LAYOUT[] = "link_welcome_loginPrompt";
constexpr char FACEBOOK_ICON[] = "link_LoginMiniFacebookButton";
constexpr const char* BULBS[] = {"inst_header.inst_bulb1", "inst_header.inst_bulb2"};
constexpr uint32_t REMINDER_COLOR = 0x660000;
constexpr double INPUT_PAUSE_SECONDS = 3;

// The prompt now in existence, if there is one. The weak reference does not keep it alive.
WeakRef<LoginScreen_v2> existing;

} // namespace

// The order of the keys is the order of the lines, the first going to the clip's first bullet.
Ref<LoginScreen_v2> LoginScreen_v2::showPrompt(const Callback<>& onClose) {
    return showOnly({"UPSELL_MORELIVES", "UPSELL_PLAYWITHFRIENDS", "UPSELL_BACKUP"}, onClose);
}

Ref<LoginScreen_v2> LoginScreen_v2::showMailUpsell(const Callback<>& onClose) {
    return showOnly({"UPSELL_BACKUP", "MAIL_UPSELL_GET_LIVES", "MAIL_UPSELL_SIGN_IN"}, onClose);
}

Ref<LoginScreen_v2> LoginScreen_v2::dialog() {
    return existing.lock();
}

// Only one prompt may exist at a time. When there is one already, the new caller's `onClose` runs
// at once, so that whatever waits for it can go on, and the result is null. The existing prompt
// keeps its own bullets and callback.
Ref<LoginScreen_v2> LoginScreen_v2::showOnly(const Bullets& bullets, const Callback<>& onClose) {
    if (dialog()) {
        onClose();
        return {};
    }
    const auto prompt = make<LoginScreen_v2>(bullets, onClose);
    prompt->show();
    return prompt;
}

LoginScreen_v2::LoginScreen_v2(const Bullets& bullets, const Callback<>& onClose)
    : NewDialogBase(LAYOUT)
    , _bullets(bullets) {
    setName("loginPrompt");
    // Runs on every close, after a login or without one, so it asks for the login state at that
    // moment. The caller's callback goes first, and the reminder is queued only for a player who
    // is still not logged in.
    setOnCloseFunction([onClose = onClose.retained()] {
        onClose();
        if (LoginHelper::isLoggedIn()) return;
        GenericNotification::queueGenericNotification(L["CONTINUE_WITHOUT_BACKUP"], REMINDER_COLOR);
    });
    // Set here rather than in `show`, so a prompt counts as existing as soon as it is made.
    existing = this;
}

void LoginScreen_v2::show(const Callback<>& onShow) {
    NewDialogBase::show(onShow);
    // `cleanup` does not clear this, so it says that a prompt has been shown, not that one is
    // open.
    LoginShown = true;
}

void LoginScreen_v2::cleanup() {
    // Leaves the reference alone if it already points to another prompt.
    if (dialog().get() == this) existing = {};
    // The pause after a Facebook tap may still be running, and its call must not reach a prompt
    // that has been cleaned up.
    TimeMan::cancelCall({this, &LoginScreen_v2::takeInputAgain});
    NewDialogBase::cleanup();
}

void LoginScreen_v2::prepareDialogElements() {
    NewDialogBase::prepareDialogElements();
    // The header's frame depends on the language, and the positions of the bulbs are read from it.
    // It has to be the same frame that `addPicture` shows, or the lights would miss their places.
    readComponentPositionsFromMovieClip(LAYOUT, {}, 1,
                                        NewDialogModList().setFrame("inst_header", LocalizedStrings::Language()));
}

void LoginScreen_v2::createDialogElements() {
    NewDialogBase::createDialogElements();
    addPicture();
    addHeaderLights();

    const TapCallback facebook{this, &LoginScreen_v2::onFacebook};
    // Two small buttons, Facebook and Google, appear on this platform while logins earn no gift.
    // In all other cases there is one large Facebook button.
    if (!GameSettings::IncentivizeAuthentication && Platform::current().name() == "android-google") {
        addProviderButton("inst_fbButtonSmall", "CONNECT", facebook,
                          prepareComponent(FACEBOOK_ICON, 1, {}, "inst_fbIconSmall"), "inst_fbIconSmall");
        addProviderButton("inst_gpButtonSmall", "CONNECT", {this, &LoginScreen_v2::onGoogle},
                          prepareComponent("link_LoginGPlusButton", 1, {}, "inst_gpIconSmall"), "inst_gpIconSmall");
        return;
    }
    const auto look = NewDialogModList().setFrame("inst_FB_btn", loginIsRewarded() ? 2 : 1);
    addProviderButton("inst_fbButtonLarge", "CONNECT_NOW", facebook,
                      prepareComponent(FACEBOOK_ICON, 1, look, "inst_fbIconLarge"), "inst_fbIconLarge");
}

void LoginScreen_v2::addPicture() {
    NewDialogModList mods;
    mods.setFrame("inst_header", LocalizedStrings::Language()).setText("inst_logInNow_txt", L["LOG_IN_WIZZLE_OFF"]);
    for (const char* place : {"inst_fbButtonSmall", "inst_gpButtonSmall", "inst_fbButtonLarge", "inst_fbIconSmall",
                              "inst_gpIconSmall", "inst_fbIconLarge"}) {
        // The layout contains both sets of buttons and icons. All are hidden in the picture, since
        // `addProviderButton` puts live ones in the places that are used.
        mods.hideElement(place);
    }
    for (const std::string bulb : BULBS) mods.hideElement(bulb + ".bulb_R2");
    // The lines of one list read in one case, the capitals of the prompt's own, whatever case the strings of another
    // screen have: a lower case cannot be made of capitals in every language, as German's nouns keep theirs.
    for (size_t i = 0; i < _bullets.size(); ++i) {
        // The clip numbers its lines from 1, so `_bullets[0]` fills inst_BulletText1.
        mods.setText("inst_Upsell.inst_BulletText" + std::to_string(i + 1),
                     "- " + LocalizedStrings::toUpperCase(L[_bullets[i]]), {}, "bullets");
    }
    prepareAndInstallComponent(LAYOUT, {}, 1, mods);
}

void LoginScreen_v2::addHeaderLights() {
    const auto lights = createLightGroup("header_lights", NewLightGroup::BULB_ANIMATION_SYNC);
    for (const char* place : BULBS) {
        const auto bulb = addChild(lights->addBulbMovie());
        bulb->setPosition(getElementPosition("inst_header") + getElementPosition(place));
        // Mirrors the second bulb. Comparing pointers is enough here, because `place` is itself
        // taken from BULBS.
        if (place == BULBS[1]) bulb->setScaleX(-1);
    }
    lights->startBulbAnimations();
}

void LoginScreen_v2::addProviderButton(const char* buttonTag, const char* caption, const TapCallback& onClick,
                                       const Ref<GlimTexture>& icon, const char* iconTag) {
    const auto button = prepareAndInstallStretchableButton(buttonTag, onClick, L[caption], {.color = "blue"});
    button->setDisableOnClick(true);
    button->setRotation(getElementRotation(buttonTag));
    const auto image = button->addChild(make<GlimImage>(icon));
    // The icon is a child of the button, so the button's own position and rotation are taken off.
    // A button turned by 10 degrees and an icon by 15 leave 5 for the icon.
    image->setPosition(getElementPosition(iconTag) - getElementPosition(buttonTag));
    image->setRotation(getElementRotation(iconTag) - getElementRotation(buttonTag));
}

void LoginScreen_v2::onFacebook() {
    if (isClosing()) return;
    setInteractive(false);
    // Gives the input back after the pause even if the login has not ended, so the player is not
    // held by a login left unfinished.
    TimeMan::callAfter({this, &LoginScreen_v2::takeInputAgain}, INPUT_PAUSE_SECONDS);
    LoginHelper::startFacebookLogin({this, &LoginScreen_v2::onLoginEnded});
}

void LoginScreen_v2::onGoogle() {
    if (isClosing()) return;
    setInteractive(false);
    LoginHelper::startGoogleLogin({this, &LoginScreen_v2::onLoginEnded});
}

// Is told nothing of the outcome: closing leads to the close function, which checks the login
// itself. The prompt may already be closing, as the player can get the input back before the login
// ends.
void LoginScreen_v2::onLoginEnded() {
    if (!isClosing()) close();
}
