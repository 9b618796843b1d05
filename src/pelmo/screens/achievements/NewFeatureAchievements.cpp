// Introduces the achievements once the player has earned the feature's own one, and announces that one.
#include "pelmo/screens/achievements/NewFeatureAchievements.h"

#include "base/Immortal.h"
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimImage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/model/achievements/AchievementEvent.h"
#include "pelmo/model/achievements/AchievementObjective.h"
#include "pelmo/model/achievements/Achievements.h"
#include "pelmo/model/achievements/PlayerAchievement.h"
#include "pelmo/screens/achievements/AchievementNotification.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/topbar/footer/FooterIcons.h"
#include "pelmo/ui/widgets/MultipartTextField.h"
#include "pelmo/ui/widgets/NewLightGroup.h"
#include "platform/clips/MovieClip.h"
#include "zeph/AppBase.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// A record that outlives the dialogs holds the achievement to announce: the check made before
// opening can fill it, and the button empties it. When the dialog is ready, its check mark moves
// to the stage's top layer, and from then on this class has to take it off itself. The button sets
// off a chain in which each step starts from the callback of the one before: the check's flight, a
// burst where it lands, the icon's flight to the footer, and the close. The later steps ask
// isClosing first, because the dialog can be on its way out while something still flies.
constexpr char LAYOUT[] = "link_newFeatureVedivor";
constexpr const char* BULBS[] = {"inst_bulb1.bulb_R2", "inst_bulb2.bulb_R2"};
constexpr double CHECK_FLIGHT_SECONDS = 0.33;
constexpr double CHECK_END_SCALE = 0.25;
constexpr double CHECK_END_Y = 20;
constexpr double BURST_SECONDS = 0.1;

// Nothing is kept while the achievement is null; the tier has no meaning without it.
struct Armed {
    Ref<PlayerAchievement> _vedivorUnlockedAchievement;
    int _vedivorUnlockedTier = 0;
};

// One instance serves every dialog, so what was stored before a dialog existed is still there when
// its button is pressed.
Armed& armed() {
    return immortal<Armed>();
}

// Reaches through the strip's instance, so callers must ask NotificationStrip::exists() first.
FooterIcons& footerIcons() {
    return NotificationStrip::instance()->icons();
}

} // namespace

// Replaces both values together, so a tier never stays behind with another achievement. A second
// call before the button is pressed overwrites the first.
void NewFeatureAchievements::setVedivorActivatedData(const Ref<PlayerAchievement>& achievement, int tier) {
    armed() = {._vedivorUnlockedAchievement = achievement, ._vedivorUnlockedTier = tier};
}

// More than a query: a match in the tracker's list is stored for the button. One already kept wins
// and the list is not searched, so a tier that a caller has set is not overwritten by the
// completed one.
bool NewFeatureAchievements::canShowVedivorNewFeatureDialog() {
    if (armed()._vedivorUnlockedAchievement) return true;
    // Matched by pointer, which requires the records to refer to the same objective objects that
    // fromValue returns.
    const auto* own = AchievementObjective::fromValue(AchievementObjective::VEDIVOR);
    for (const auto& record : Achievements::achievements()) {
        if (record->objective() != own) continue;
        setVedivorActivatedData(record, record->getTierCompleted());
        return true;
    }
    return false;
}

NewFeatureAchievements::NewFeatureAchievements(const Callback<>& onClose)
    : NewFeatureDialog(LAYOUT) {
    setName("achievementsIntro");
    setOnCloseFunction(onClose);
}

NewFeatureAchievements::~NewFeatureAchievements() = default;

void NewFeatureAchievements::show(const Callback<>& onShow) {
    // Hidden before the dialog appears, because the footer is told of the unlock only when the
    // flying icon arrives.
    if (NotificationStrip::exists()) footerIcons().hideAchievementsIcon();
    NewFeatureDialog::show(onShow);
}

void NewFeatureAchievements::createDialogElements() {
    NewFeatureDialog::createDialogElements();
    // The hidden parts are kept out of the installed picture because they are added separately
    // below: the check has to fly, the bulbs have to blink, and the two lines are put together
    // from several fields. Left visible, they would show twice.
    NewDialogModList mods;
    mods.setFrame("inst_header", LocalizedStrings::Language())
        .setText("inst_header1", L["VEDIVOR_TUTORIAL_HEADER"])
        .setText("inst_vedivor.inst_text1", L["VEDIVOR_TUTORIAL_HEADER2"])
        .hideElement("inst_greenCheck")
        .hideElement("inst_collectLine")
        .hideElement("inst_earnLine");
    for (const char* bulb : BULBS) mods.hideElement(bulb);
    installIntroduction(LAYOUT, "link_CheevoIcon", mods, {this, &NewFeatureAchievements::onClickButton});
    prepareAndInstallMultipartTextField("link_collectTextLine",
                                        {{"inst_collectText", L["VEDIVOR_TUTORIAL_COLLECT_1"]},
                                         {"inst_stickumText", L["VEDIVOR_TUTORIAL_COLLECT_2"]},
                                         {"inst_collectTextEnding", L["VEDIVOR_TUTORIAL_COLLECT_3"]}},
                                        "inst_collectLine");
    prepareAndInstallMultipartTextField("link_earnTextLine",
                                        {{"inst_earnText", L["VEDIVOR_TUTORIAL_EARN_1"]},
                                         {"inst_prizeText", L["VEDIVOR_TUTORIAL_EARN_2"]},
                                         {"inst_earnTextEnding", L["VEDIVOR_TUTORIAL_EARN_3"]}},
                                        "inst_earnLine");
    _iconCheck = addImage(prepareComponent("link_greenCheck_paint"));
    _iconCheck->setPosition(getElementPosition("inst_greenCheck"));
    _iconCheck->setScale(getElementScale("inst_greenCheck").x);
    // Japanese stops here: its bulbs stay hidden and no light group is made, which is why
    // onDialogReady tests the group before starting it.
    if (LocalizedStrings::Locale() == "ja") return;
    const auto layout = createClip(LAYOUT);
    const auto lights = createLightGroup("header_bulbs", NewLightGroup::BULB_ANIMATION_SYNC);
    for (size_t index = 0; index < std::size(BULBS); ++index) {
        const auto bulb = addChild(lights->addBulbMovie());
        // The bulb sits inside another clip, so its origin is carried up through its parents to
        // get a place in the layout.
        bulb->setPosition(layout->part(BULBS[index])->localToGlobal({}));
        // The second bulb is the first one mirrored.
        if (index == 1) bulb->setScaleX(-1);
    }
}

void NewFeatureAchievements::onDialogReady() {
    NewFeatureDialog::onDialogReady();
    if (const auto lights = getLightGroup("header_bulbs")) lights->startBulbAnimations();
    // Above the dialog, where it stays while the dialog leaves.
    const auto top = GlimStage::current()->getLayerTop();
    // Place and scale are read while the check still hangs in the dialog. After the move its
    // transform would be that of the new parent, and the check would jump.
    const Point place = top->globalToLocal(_iconCheck->localToGlobal());
    // The matrix's a entry equals the horizontal scale only while nothing above the check is
    // rotated.
    const double scale = _iconCheck->localToGlobalTransform().a;
    top->addChild(_iconCheck);
    _iconCheck->setPosition(place);
    _iconCheck->setScale(scale);
    addRaisedPart(_iconCheck);
}

void NewFeatureAchievements::onClickButton() {
    // Asked again for its side effect too: if nothing was kept, a match from the tracker's list is
    // stored now, and the next line takes it.
    if (canShowVedivorNewFeatureDialog()) {
        // The slot is emptied before anything is shown, while the local copy keeps the achievement
        // alive for the notification.
        const Armed shown = std::exchange(armed(), {});
        make<AchievementNotification>(*shown._vedivorUnlockedAchievement, shown._vedivorUnlockedTier)->show();
        TolvanePelmo::Singleton().dispatchEvent(AchievementEvent(AchievementEvent::AchievementUpdateEvent));
    }
    GenericEaser::wiggle(_iconCheck, 12, 0.25);
    const Point start = _iconCheck->position();
    const Point bend{AppBase::ScreenWidth / 2.0, start.y / 2};
    const Point end{AppBase::ScreenWidth / 2.0, CHECK_END_Y};
    make<BezierTranslate>(_iconCheck, start, bend, end, bend, CHECK_FLIGHT_SECONDS, GenericEaser::ACCEL,
                          Callback<>{this, &NewFeatureAchievements::onCheckArrival});
    GenericEaser::scaleTo(_iconCheck, CHECK_END_SCALE, CHECK_END_SCALE, CHECK_FLIGHT_SECONDS, GenericEaser::LINEAR);
}

void NewFeatureAchievements::onCheckArrival() {
    // The check is already gone if cleanup ran during the flight; then there is neither a burst
    // nor anything to remove.
    if (_iconCheck) {
        burstAt(GlimStage::current()->getLayerTop(), _iconCheck->position(), Particles::LuckyConfig, BURST_SECONDS);
        std::exchange(_iconCheck, {})->removeFromParent();
    }
    // The check is removed even for a closing dialog, but no new flight may start from one.
    if (isClosing()) return;
    const Point target = NotificationStrip::exists() ? footerIcons().getAchievementsIconPos() : Point{};
    flyIcon(target, 1, 0, 0.45);
}

void NewFeatureAchievements::onIconArrival() {
    _icon->setVisible(false);
    if (NotificationStrip::exists()) footerIcons().signalAchievementsUnlocked();
    if (!isClosing()) close();
}

void NewFeatureAchievements::cleanup() {
    // The check hangs in the top layer, not in the dialog, so it would stay on the stage if the
    // dialog went before the flight ended.
    if (_iconCheck) std::exchange(_iconCheck, {})->removeFromParent();
    // The counterpart of the call in show, made however far the chain got.
    if (NotificationStrip::exists()) footerIcons().hideAchievementsIcon(false);
    NewFeatureDialog::cleanup();
}
