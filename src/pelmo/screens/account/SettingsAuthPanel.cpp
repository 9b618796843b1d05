// The account panel of the options.
#include "pelmo/screens/account/SettingsAuthPanel.h"

#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/native/LocalNotification.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/screens/account/LoginReward.h"
#include "pelmo/screens/account/SettingsDialog.h"
#include "pelmo/ui/widgets/ButtonUtils.h"
#include "platform/clips/TextField.h"
#include "zeph/UtilDisplay.h"

namespace {

// Flattens the account clip, with its texts filled in, into one image and sets live buttons and
// the profile picture on top. The constructor does all of this in a fixed order: places are stored
// first, then texts are written and replaced parts hidden, then the clip is drawn. The buttons go
// straight to the settings dialog, which locks the panel while it works. The player's own picture
// may come later, and a default stands in until then.
constexpr char LAYOUT[] = "link_settings_playerInfo";
constexpr char PORTRAIT[] = "inst_icon.inst_default";
constexpr double PICTURE_DETAIL = 4;
constexpr double ID_GAP = 8;

// Drawn at the scale at which it will be seen, and shown at its own size.
Ref<GlimImage> sharpImage(const Ref<clips::DisplayObject>& clip, double seenAt) {
    // With seenAt 2, a clip 50 wide is drawn 100 wide and shown at half scale, so it measures 50
    // in its container. The container's scale of 2 then shows the 100 drawn pixels at their full
    // size. The scale must not be zero, as it is divided by below.
    clip->setScaleX(seenAt);
    clip->setScaleY(seenAt);
    const auto image = make<GlimImage>(GlimUtils::displayObjectToTexture(clip));
    image->setScale(1 / seenAt);
    return image;
}

} // namespace

SettingsAuthPanel::SettingsAuthPanel(SettingsDialog* settings) {
    const bool signedIn = LoginHelper::isLoggedIn();
    const int frame = signedIn ? 2 : 1;
    const auto source = createMc(LAYOUT, frame);
    // The places come from the same frame that is drawn. The add methods below look them up by
    // name.
    storeTransforms(source, frame);
    writeTexts(source, signedIn);
    // These parts are added live or left out below, so their drawn likenesses must not get into
    // the image.
    for (const char* place :
         {"inst_icon", "inst_manage_notifications", "inst_FB", "inst_FB_connect", "inst_emailAuth", "inst_gPlus"}) {
        hideElement(source, place);
    }
    if (signedIn) hideElement(source, "inst_manage_profile");
    // The image is a picture of the clip as it is now. Texts written or parts hidden after this
    // line would not show.
    addImage(GlimUtils::displayObjectToTexture(source))->setLabel(LoginHelper::getLoginName());

    if (LocalNotification::canSendLocalNotification()) {
        addTextButton("inst_manage_notifications", "SETTINGS_NOTIFICATIONS",
                      {settings, &SettingsDialog::onClickNotifications}, "purple");
    }
    if (signedIn)
        addTextButton("inst_manage_profile", "SETTINGS_MANAGE_PROFILE", {settings, &SettingsDialog::onClickProfile},
                      "blue");
    addFacebookButton({settings, &SettingsDialog::onClickFB});
    addIconButton("link_TVmail_icon", "inst_emailAuth", {settings, &SettingsDialog::onClickEmail});
    addIconButton("link_Gplus_icon", "inst_gPlus", {settings, &SettingsDialog::onClickGooglePlus});
    addPicture();
}

void SettingsAuthPanel::cleanup() {
    // Comes before removeChildren, while the images still hang in the panel.
    GlimUtils::disposeAtlases(this);
    for (const auto& button : std::exchange(_buttons, {})) button->cleanup();
    // An empty default image also tells onPicture that the panel is gone.
    _defaultIconImage.reset();
    removeChildren();
}

void SettingsAuthPanel::writeTexts(const Ref<clips::MovieClip>& source, bool signedIn) {
    const auto write = [&](std::string_view path, const std::string& text) {
        Util::setText(source->field(path), text);
    };
    if (signedIn) {
        write("inst_inviteFriends", L["SETTINGS_INVITE_FRIENDS"]);
    } else {
        write("inst_nonAuth_upsell_txt.inst_lives", L["SETTINGS_GET_MORE_LIVES"]);
        write("inst_nonAuth_upsell_txt.inst_progress", L["SETTINGS_SAVE_PROGRESS"]);
        write("inst_nonAuth_upsell_txt.inst_friends", L["SETTINGS_PLAY_WITH_FRIENDS"]);
    }
    // A missing or empty account ID hides the label and the number together.
    if (const Value& account = LocalStorage::Data()["accountID"]; account.asBool()) {
        write("inst_UID", L["SETTINGS_USER_ID"]);
        write("inst_UID_num", account.asString());
        // The label's length differs by language, and the number follows it at one gap.
        const auto label = source->field("inst_UID");
        const auto number = source->field("inst_UID_num");
        // A label at 10 with a text width of 60 and a scale of 0.5 ends at 40, so the number
        // starts at 48.
        if (label && number) number->setX(label->x() + label->textWidth() * label->scaleX() + ID_GAP);
    } else {
        hideElement(source, "inst_UID");
        hideElement(source, "inst_UID_num");
    }
    write("inst_playername", LoginHelper::getLoginName());
    write("inst_starCount", std::to_string(PlayerItems::getTotalStars()));
    write("inst_or", L["OR"]);
}

// The place must be one whose transform was stored from the current frame, since the result is
// dereferenced without a check.
Ref<ButtonBase> SettingsAuthPanel::addTextButton(const char* place, const char* captionKey, const TapCallback& onClick,
                                                 const char* color) {
    const auto button = addChild(make<StretchableButton>(*getTransformFromProperty(place), L[captionKey], onClick,
                                                         StretchableButton::Options{.color = color}));
    button->setName(place);
    return _buttons.emplace_back(button);
}

void SettingsAuthPanel::addIconButton(const char* clip, const char* place, const TapCallback& onClick) {
    _buttons.push_back(ButtonUtils::vaveImageToButton(addChild(createImage(clip, place)), onClick));
    _buttons.back()->setName(place);
}

void SettingsAuthPanel::addFacebookButton(const TapCallback& onClick) {
    // A known Facebook ID turns the caption from signing in to inviting.
    const char* caption = ZezeRerovivad::getFBUID().empty() ? "SETTINGS_SIGN_IN" : "SETTINGS_INVITE";
    const auto button = addTextButton("inst_FB_connect", caption, onClick, "green");
    // Frame 2 of the icon is for a login that still earns a reward, so a connected player gets
    // frame 1.
    const bool tempting = loginIsRewarded() && !LoginHelper::isFacebookConnected();
    const auto icon = button->addChild(createImage("link_login_friendsIcon", "inst_FB", false, tempting ? 2 : 1));
    // The stored place counts from the panel, but the icon is now the button's child. An icon at
    // 130 on a button at 100 must therefore stand at 30.
    icon->setPosition(icon->position() - getTransformFromProperty("inst_FB_connect")->position());
}

void SettingsAuthPanel::addPicture() {
    _profilePictureContainer = addChild(make<GlimElementContainer>());
    setTransformFromInfo(getTransformFromProperty("inst_icon"), _profilePictureContainer);
    const double scale = _profilePictureContainer->scaleX();
    // The portrait's place is stored under its path inside inst_icon, and is used within the
    // container that takes inst_icon's transform.
    const NewDialogElementInfo* portrait = getTransformFromProperty(PORTRAIT);
    _defaultIconImage = _profilePictureContainer->addChild(sharpImage(createMc("link_avatarBg", 1), scale));
    setPositionFromInfo(portrait, _defaultIconImage);
    _profilePictureContainer->addChild(sharpImage(createMc("link_mail_avatarFrame", 1), scale));
    // Without data for the player the default picture stays. A portrait 50 wide asks for a picture
    // of 200.
    if (const auto self = FriendsList::getSelfData())
        self->getProfilePic(toInt(PICTURE_DETAIL * portrait->bounds.width), {this, &SettingsAuthPanel::onPicture});
}

void SettingsAuthPanel::onPicture(const Ref<clips::DisplayObject>& picture) {
    // The answer may hold no picture, or come after cleanup has emptied the default image. In both
    // cases nothing is changed.
    if (!picture || !_defaultIconImage) return;
    _defaultIconImage->setVisible(false);
    // Index 0 puts the picture beneath the frame, which was added after the default image.
    const auto image =
        _profilePictureContainer->addChildAt(make<GlimImage>(GlimUtils::displayObjectToTexture(picture)), 0);
    setSizeFromInfo(getTransformFromProperty(PORTRAIT), image);
}
