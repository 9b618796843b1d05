// Dialogs opening, stacking, queueing and closing.
#include "base/Numbers.h"
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimRect.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/ui/dialogs/BlurOverlays.h"
#include "pelmo/ui/dialogs/DialogAlerts.h"
#include "pelmo/ui/dialogs/ErrorConnectDialog.h"
#include "pelmo/ui/dialogs/MustRead.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "pelmo/ui/notices/GenericNotification.h"
#include "pelmo/ui/notices/PushEnrollDialog.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "platform/Overlay.h"
#include "platform/clips/Stage.h"
#include "support/UiFixture.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"

#include <gmock/gmock.h>

#include <functional>
#include <typeinfo>

using testing::ElementsAre;

namespace {

const NewDialogStyle FULL{.showCloseButton = true, .darkenBehindDialog = true};
const NewDialogStyle POPUP{.closeOpenDialogs = false};

// What the dialogs and the taps of the running test have told.
std::vector<std::string> events;

template <class Fixture>
class Noting : public Fixture {
protected:
    Noting() { events.clear(); }
};

Callback<> note(const std::string& what) {
    return [what] { events.push_back(what); };
}

class Probe : public NewDialogBase {
public:
    Probe(const std::string& name, const NewDialogStyle& style)
        : NewDialogBase(style) {
        setName(name);
    }
    using NewDialogBase::_hudState;
    using NewDialogBase::_supressAddBlur;
    using NewDialogBase::_supressRemoveBlur;
    using NewDialogBase::returnBackdrop;

private:
    void onGotFocus() override { events.push_back(name() + " in front"); }
    void onLostFocus() override { events.push_back(name() + " covered"); }
};

Ref<Probe> open(const std::string& name, const NewDialogStyle& style) {
    auto dialog = make<Probe>(name, style);
    dialog->show();
    return dialog;
}

using DialogLife = Noting<UiFixture>;

// A dialog that is not laid out from a clip; it stays on its layer until cleaned up.
class Legacy : public DialogBase {
public:
    explicit Legacy(bool darken = false)
        : DialogBase(darken, false) {}
    using DialogBase::_darken;
};
class LegacyKin : public Legacy {};

// Plays its own farewell before the base lets it go, and stays on the stack meanwhile.
class Lingering : public Legacy {
public:
    void close(const Callback<>&) override { ++asked; }
    void finish() { DialogBase::close(); }
    int asked = 0;
};

template <class T>
Ref<T> openLegacy() {
    auto dialog = make<T>();
    dialog->show();
    return dialog;
}

TEST_F(DialogLife, ALegacyPopupReplacesOnlyDialogsOfExactlyItsClass) {
    const auto first = openLegacy<Legacy>();
    const auto kin = openLegacy<LegacyKin>();
    EXPECT_THAT(DialogBase::openDialogs(), ElementsAre(first, kin));
    const auto second = openLegacy<Legacy>();
    EXPECT_THAT(DialogBase::openDialogs(), ElementsAre(kin, second));
    EXPECT_TRUE(first->isClosing());

    second->close();
    EXPECT_TRUE(DialogBase::isActive<Legacy>()) << "a subclass counts as its base";
    EXPECT_FALSE(DialogBase::isActive<Lingering>());
    DialogBase::closeAll();
    for (const Ref<Legacy>& dialog : std::vector<Ref<Legacy>>{first, kin, second}) dialog->cleanup();
}

TEST_F(DialogLife, CloseAllAsksEachOnceAndLeavesALingeringFarewellToFinish) {
    const auto bottom = openLegacy<Legacy>();
    const auto lingering = openLegacy<Lingering>();
    const auto top = openLegacy<LegacyKin>();
    EXPECT_EQ(DialogBase::closeAll(), 3);
    EXPECT_EQ(lingering->asked, 1);
    EXPECT_THAT(DialogBase::openDialogs(), ElementsAre(lingering));
    EXPECT_TRUE(bottom->isClosing());
    EXPECT_TRUE(top->isClosing());
    lingering->finish();
    EXPECT_FALSE(DialogBase::isActive());
    EXPECT_EQ(DialogBase::closeAll(), 0);
    for (const Ref<Legacy>& dialog : std::vector<Ref<Legacy>>{bottom, lingering, top}) dialog->cleanup();
}

TEST_F(DialogLife, DarkeningGoesDirectlyUnderTheDialogOnItsLayerAndTheBackdropStaysInTheMiddle) {
    const auto dialog = make<Legacy>(true);
    dialog->setDisplayStageLayer(GlimStage::LAYER_TOP);
    dialog->show();
    const auto& top = stage->getLayer(GlimStage::LAYER_TOP);
    const auto darken = dialog->_darken;
    ASSERT_EQ(top->numChildren(), 2);
    EXPECT_EQ(top->getChildAt(0), darken);
    EXPECT_EQ(top->getChildAt(1), dialog);
    EXPECT_EQ(layer->numChildren(), 1) << "the blurred backdrop";
    advanceSeconds(0.4);
    EXPECT_NEAR(darken->alpha(), 0.4, 1e-6);

    dialog->close();
    advanceSeconds(0.1);
    EXPECT_GT(darken->alpha(), 0);
    EXPECT_TRUE(darken->parent());
    advanceSeconds(0.2);
    EXPECT_FALSE(darken->parent());
    dialog->cleanup();
    EXPECT_EQ(top->numChildren(), 0);
}

TEST_F(DialogLife, WithoutABackdropTheDarkeningAloneKeepsTapsFromWhatLiesBehind) {
    struct Unblurred : Legacy {
        Unblurred()
            : Legacy(true) {
            _blurEnabled = false;
        }
    };
    const auto table = stage->getLayerBase()->addChild(make<GlimImage>(solidTexture(0xFFC86432, 1024, 768)));
    table->keep(table->addEventListener(MouseEvent::MOUSE_DOWN, [] { events.emplace_back("table tapped"); }));
    const auto dialog = make<Unblurred>();
    dialog->show();
    EXPECT_EQ(BlurOverlays::useCount() + BlurOverlays::popupCount(), 0);
    tap(30, 400);
    EXPECT_THAT(events, ElementsAre());
    dialog->close();
    dialog->cleanup();
    tap(30, 400);
    EXPECT_THAT(events, ElementsAre("table tapped"));
}

// One open as the stage widens, and one made before and shown after, darken the band that a dialog opened at the new
// width darkens; and back.
TEST_F(DialogLife, ADialogDarkensTheVisibleBandOfTheStageAsItIsNow) {
    const auto widen = [](int width) {
        AppBase::fitVisibleBand(width, AppBase::ScreenHeight);
        TolvanePelmo::Singleton().dispatchEvent(Event(GameEvents::STAGE_REFITTED));
    };
    const auto darkened = [&](const Legacy& dialog) { return dialog._darken->getBounds(stage); };
    for (const auto& [from, to] : {std::pair{1024, 1365}, std::pair{1365, 1024}}) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        widen(to);
        const auto opened = make<Legacy>(true);
        opened->show();
        const Rect expected = darkened(*opened);
        opened->close();
        opened->cleanup();

        widen(from);
        const auto open = make<Legacy>(true);
        open->show();
        const auto waiting = make<Legacy>(true);
        widen(to);
        waiting->show();
        for (const Legacy* dialog : {open.get(), waiting.get()}) {
            EXPECT_NEAR(darkened(*dialog).x, expected.x, 0.5) << (dialog == open.get() ? "open" : "waiting");
            EXPECT_NEAR(darkened(*dialog).width, expected.width, 0.5) << (dialog == open.get() ? "open" : "waiting");
        }
        DialogBase::closeAll();
        open->cleanup();
        waiting->cleanup();
    }
    widen(AppBase::ScreenWidth);
}

TEST_F(DialogLife, DropsToTheMiddleHoldsTheTopBarAndClosesByItsButton) {
    struct Bar : TopBar {
        void setCurrentHUDState(const Ref<HUDState>&) override { events.emplace_back("bar taken"); }
        void releaseHUDState(const Ref<HUDState>&) override { events.emplace_back("bar released"); }
    } bar;
    TopBar::plug(bar);
    NewDialogStyle raised = FULL;
    raised.verticalOffset = 55;
    const auto dialog = make<Probe>("dialog", raised);
    dialog->_hudState = HUDState::createHiddenState(dialog.get());
    dialog->setOnCloseFunction(note("closing"));
    dialog->setOnInfoFunction(note("info"));
    dialog->show(note("arrived"));
    EXPECT_LT(dialog->y(), 0);
    advanceSeconds(0.6);
    EXPECT_NEAR(dialog->x(), 512, 1);
    EXPECT_NEAR(dialog->y(), 384 - 55, 1);

    tapElement("info");
    advanceSeconds(0.6);
    tapElement("info");
    tapElement("close");
    advanceSeconds(0.3);
    EXPECT_TRUE(dialog->closedWithCloseButton());
    EXPECT_THAT(events, ElementsAre("bar taken", "arrived", "info", "info", "bar released", "closing"));
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(DialogLife, PopupsStackAndAFullDialogClosesThemAll) {
    const auto first = open("first", FULL);
    open("popup", POPUP)->close();
    EXPECT_THAT(events, ElementsAre("first covered", "first in front"));
    advanceSeconds(0.6);
    EXPECT_TRUE(layer->getChildAt(0)->visible()) << "a pop-up gone before its backdrop settled hid the one beneath";

    const auto popup = open("popup", POPUP);
    advanceSeconds(0.6);
    EXPECT_FALSE(layer->getChildAt(0)->visible()) << "only the top backdrop is drawn";
    EXPECT_TRUE(DialogAlerts().backOutOfTopDialog());
    EXPECT_FALSE(popup->isClosing()) << "it has no close button";

    const auto second = open("second", FULL);
    EXPECT_THAT(DialogBase::openDialogs(), ElementsAre(second));
    EXPECT_EQ(BlurOverlays::useCount(), 1);
    EXPECT_EQ(BlurOverlays::popupCount(), 0);
    DialogAlerts().backOutOfTopDialog();
    EXPECT_FALSE(DialogBase::isActive());
}

TEST_F(DialogLife, ReturnsOnlyTheBackdropThatItTookOrAdopted) {
    const auto bystander = open("bystander", POPUP);
    make<Probe>("never shown", POPUP)->close(note("gone at once"));
    const auto twice = open("twice", POPUP);
    twice->close();
    twice->close();
    EXPECT_EQ(BlurOverlays::popupCount(), 1);
    EXPECT_THAT(events, testing::Contains("gone at once"));

    bystander->_supressRemoveBlur = true;
    bystander->close();
    const auto heir = make<Probe>("heir", POPUP);
    heir->_supressAddBlur = true;
    heir->show();
    EXPECT_EQ(BlurOverlays::popupCount(), 1);
    heir->close();
    EXPECT_EQ(BlurOverlays::popupCount(), 0);
}

// Drops in and rises away by tweens of its own, darkened, as a dialog not laid out from a clip does.
class Rising : public Legacy {
public:
    Rising()
        : Legacy(true) {}
    void show(const Callback<>& = {}) override {
        DialogBase::show();
        dropIn();
    }
    void close(const Callback<>& = {}) override {
        if (isClosing()) return;
        DialogBase::close();
        riseUp({this, [this] { cleanup(); }});
    }
};

const NewDialogStyle DARK_POPUP{.darkenBehindDialog = true, .closeOpenDialogs = false};

// A dialog that takes over the backdrop that another has left behind, as the next message of a chain does.
Ref<Probe> heir(const NewDialogStyle& style) {
    auto dialog = make<Probe>("heir", style);
    dialog->_supressAddBlur = true;
    dialog->show();
    return dialog;
}

void leaveBackdrop(const Ref<Probe>& dialog) {
    dialog->_supressRemoveBlur = true;
    dialog->close();
}

void clearGameClock() {
    TimeMan::clearAllCalls();
    TimeMan::clearAllListeners(false);
}

struct Order {
    const char* name;
    std::function<void()> run;
};

void PrintTo(const Order& order, std::ostream* out) {
    *out << order.name;
}

const Order ORDERS[] = {
    {"PopupsClosedInOneFrameLowerFirst",
     [] {
         const auto lower = open("lower", DARK_POPUP);
         const auto upper = open("upper", POPUP);
         PlatformFixture::advanceSeconds(1);
         lower->close();
         upper->close();
     }},
    {"PopupsClosedInOneFrameUpperFirst",
     [] {
         const auto lower = open("lower", POPUP);
         const auto upper = open("upper", DARK_POPUP);
         PlatformFixture::advanceSeconds(1);
         upper->close();
         lower->close();
     }},
    {"APopupClosedAsAnotherOpens",
     [] {
         const auto first = open("first", DARK_POPUP);
         PlatformFixture::advanceSeconds(1);
         first->close();
         const auto second = open("second", POPUP);
         PlatformFixture::advanceSeconds(1);
         second->close();
     }},
    {"APopupClosedBeneathOneOnItsWayIn",
     [] {
         const auto lower = open("lower", POPUP);
         const auto upper = open("upper", DARK_POPUP);
         PlatformFixture::stepFrames(3);
         lower->close();
         PlatformFixture::advanceSeconds(1);
         upper->close();
     }},
    {"AFullDialogDisplacesAFullOneAndItsPopups",
     [] {
         open("full", FULL);
         open("popup", DARK_POPUP);
         PlatformFixture::advanceSeconds(1);
         const auto displacing = open("displacing", FULL);
         PlatformFixture::advanceSeconds(1);
         displacing->close();
     }},
    {"CloseAll",
     [] {
         open("full", FULL);
         open("dark", DARK_POPUP);
         openLegacy<Rising>();
         open("popup", POPUP);
         PlatformFixture::stepFrames(10);
         DialogBase::closeAll();
     }},
    {"ClosedBeforeTheirDropsEnd",
     [] {
         const auto full = open("full", FULL);
         const auto popup = open("popup", DARK_POPUP);
         const auto rising = openLegacy<Rising>();
         PlatformFixture::stepFrames(3);
         rising->close();
         popup->close();
         full->close();
     }},
    {"TheGameClockClearedAsTheyClose",
     [] {
         const auto full = open("full", FULL);
         const auto popup = open("popup", DARK_POPUP);
         PlatformFixture::advanceSeconds(1);
         popup->close();
         full->close();
         PlatformFixture::stepFrames(2);
         clearGameClock();
     }},
    {"TheGameClockClearedAsAnUnclippedOneRisesAway",
     [] {
         const auto rising = openLegacy<Rising>();
         PlatformFixture::advanceSeconds(1);
         rising->close();
         PlatformFixture::stepFrames(2);
         clearGameClock();
     }},
    {"TheGameClockClearedAsAnUnclippedOneDropsIn",
     [] {
         const auto rising = openLegacy<Rising>();
         PlatformFixture::stepFrames(2);
         clearGameClock();
         PlatformFixture::advanceSeconds(1);
         rising->close();
     }},
    {"ABackdropTakenOverByTheNext",
     [] {
         leaveBackdrop(open("first", POPUP));
         const auto next = heir(POPUP);
         PlatformFixture::advanceSeconds(1);
         next->close();
     }},
    {"ABackdropLeftForANextThatNeverComes",
     [] {
         const auto first = open("first", POPUP);
         PlatformFixture::advanceSeconds(1);
         leaveBackdrop(first);
     }},
    {"AFullDialogsBackdropLeftForANextThatNeverComes",
     [] {
         const auto first = open("first", FULL);
         PlatformFixture::advanceSeconds(1);
         leaveBackdrop(first);
     }},
    {"APopupClosedWhileABackdropWaitsForTheNext",
     [] {
         const auto beneath = open("beneath", POPUP);
         const auto first = open("first", POPUP);
         PlatformFixture::advanceSeconds(1);
         leaveBackdrop(first);
         beneath->close();
         const auto next = heir(POPUP);
         PlatformFixture::advanceSeconds(1);
         next->close();
     }},
    {"TwoBackdropsLeftForOneNext",
     [] {
         const auto first = open("first", POPUP);
         const auto second = open("second", FULL);
         const auto third = open("third", POPUP);
         PlatformFixture::advanceSeconds(1);
         leaveBackdrop(third);
         leaveBackdrop(second);
         const auto next = heir(POPUP);
         PlatformFixture::advanceSeconds(1);
         next->close();
         first->close();
     }},
    {"ANextThatLeavesTheBackdropInTurn",
     [] {
         leaveBackdrop(open("first", POPUP));
         const auto next = heir(POPUP);
         PlatformFixture::advanceSeconds(1);
         leaveBackdrop(next);
     }},
    {"ABackdropGivenBackEarlyUnderAnotherPopup",
     [] {
         const auto early = open("early", DARK_POPUP);
         PlatformFixture::advanceSeconds(1);
         early->returnBackdrop();
         const auto above = open("above", POPUP);
         PlatformFixture::advanceSeconds(1);
         early->close();
         above->close();
     }},
};

class BackdropOrders : public Noting<UiFixture>, public testing::WithParamInterface<Order> {
protected:
    // What lies on each layer, by name or else by class.
    std::vector<std::string> layered() const {
        std::vector<std::string> found;
        for (int index = 0; index < GlimStage::LAYER_NUM; ++index) {
            for (const auto& child : stage->getLayer(index)->children()) {
                const GlimElement& element = *child;
                found.push_back(std::to_string(index) + " " +
                                (element.name().empty() ? typeid(element).name() : element.name()));
            }
        }
        return found;
    }
};

// However the dialogs open, close, hand their backdrops on and lose their clock, once every one has gone no backdrop
// or darkening is left, and the screen beneath takes taps again.
TEST_P(BackdropOrders, LeaveNothingOverTheScreenOnceEveryDialogHasGone) {
    const auto table = stage->getLayerBase()->addChild(make<GlimImage>(solidTexture(0xFFC86432, 1024, 768)));
    table->keep(table->addEventListener(MouseEvent::MOUSE_DOWN, [] { events.emplace_back("table tapped"); }));
    const auto before = layered();
    GetParam().run();
    advanceSeconds(2);
    EXPECT_THAT(DialogBase::openDialogs(), ElementsAre());
    EXPECT_EQ(BlurOverlays::useCount(), 0);
    EXPECT_EQ(BlurOverlays::popupCount(), 0);
    EXPECT_EQ(layered(), before);
    events.clear();
    tap(30, 400);
    EXPECT_THAT(events, ElementsAre("table tapped"));
}

INSTANTIATE_TEST_SUITE_P(, BackdropOrders, testing::ValuesIn(ORDERS),
                         [](const testing::TestParamInfo<Order>& order) { return order.param.name; });

TEST_F(DialogLife, ABackdropLostWithTheGpuIsTakenAgainWhileTheGameClockIsPaused) {
    const auto images = [] {
        std::vector<Ref<GlimElement>> found;
        for (const auto& child : TolvanePelmo::GameStage->getDefaultUILayer()->children()) {
            if (child.as<GlimImage>()) found.push_back(child);
        }
        return found;
    };
    // The pause menu is a pop-up.
    for (const auto& style : {FULL, POPUP}) {
        SCOPED_TRACE(style.closeOpenDialogs ? "full" : "pop-up");
        const auto before = images();
        const auto dialog = open("pause menu", style);
        advanceSeconds(1);
        const auto backdrop = images();
        ASSERT_EQ(backdrop.size(), before.size() + 1);

        TimeMan::pause();
        BlurOverlays::onLostGpuContext();
        advanceSeconds(2);
        const auto after = images();
        TimeMan::unpause();
        ASSERT_EQ(after.size(), backdrop.size());
        EXPECT_NE(after, backdrop) << "the old picture is still there";
        EXPECT_LT(TolvanePelmo::GameStage->getDefaultUILayer()->getChildIndex(after.back()),
                  TolvanePelmo::GameStage->getDefaultUILayer()->getChildIndex(dialog))
            << "beneath the dialog";
        dialog->close();
        advanceSeconds(1);
    }
}

TEST_F(DialogLife, ClosedOnItsWayInItNeverArrives) {
    const auto dialog = make<Probe>("dialog", FULL);
    dialog->show(note("arrived"));
    stepFrames(5);
    dialog->close(note("gone"));
    advanceSeconds(1);
    EXPECT_THAT(events, ElementsAre("gone"));
}

TEST_F(DialogLife, AClockClearedOnItsWayInLandsItAtOnce) {
    const auto dialog = make<Probe>("dialog", FULL);
    dialog->show(note("arrived"));
    stepFrames(2);
    // As a hole that ends does, dropping every tween of the game clock.
    TimeMan::clearAllCalls();
    TimeMan::clearAllListeners(false);
    EXPECT_THAT(events, ElementsAre("arrived"));
    EXPECT_NEAR(dialog->y(), 384, 1);
    advanceSeconds(1);
    EXPECT_THAT(events, ElementsAre("arrived")) << "it arrives once";
}

// A store that fails to save as the hole ends tells the player from inside the clearing itself.
TEST_F(DialogLife, ADialogShownWhileTheClockIsClearedLandsAtOnce) {
    Ref<Probe> dialog;
    const Subscription telling = TimeMan::addEventListener(TimeMan::CLEAR, [&] {
        dialog = make<Probe>("dialog", POPUP);
        dialog->show(note("arrived"));
    });
    TimeMan::clearAllCalls();
    TimeMan::clearAllListeners(false);
    advanceSeconds(1);
    EXPECT_THAT(events, ElementsAre("arrived"));
    EXPECT_NEAR(dialog->y(), 384, 1);
}

TEST_F(DialogLife, AClockClearedOnItsWayOutTakesItAwayAtOnce) {
    const auto dialog = open("dialog", FULL);
    advanceSeconds(1);
    dialog->close(note("gone"));
    stepFrames(2);
    TimeMan::clearAllCalls();
    TimeMan::clearAllListeners(false);
    EXPECT_THAT(events, ElementsAre("gone"));
    EXPECT_EQ(dialog->parent(), nullptr);
    advanceSeconds(1);
    EXPECT_THAT(events, ElementsAre("gone")) << "it goes once";
}

// A dialog on its way out keeps the callbacks that it was given, and their owners, until it has gone; one of its own,
// as a dialog that closes itself passes, does not keep it alive: once what moves it has gone without ending, as the
// scheduler goes when the managers start over, the dialog goes with its last holder.
TEST_F(DialogLife, ItsOwnCallbackDoesNotKeepALeavingDialogAlive) {
    const std::pair<const char*, std::function<Ref<DialogBase>()>> moves[] = {
        {"on its way out",
         [] {
             const auto dialog = open("dialog", FULL);
             advanceSeconds(1);
             dialog->close({dialog, [] {}});
             return dialog;
         }},
        {"rising out of sight",
         [] {
             const Ref<DialogBase> dialog = openLegacy<Legacy>();
             advanceSeconds(1);
             dialog->close();
             dialog->riseUp({dialog, [] {}});
             return dialog;
         }},
        {"a message box on its way out",
         [] {
             const Ref<DialogBase> dialog = SimpleTextDialogBase::showBasic("Title", "Body");
             advanceSeconds(1);
             dialog->close({dialog, [] {}});
             return dialog;
         }},
    };
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        Ref<DialogBase> dialog = move();
        stepFrames(2);
        ASSERT_TRUE(dialog->parent());
        TimeMan::clearAllListeners(false);
        dialog->removeFromParent();
        const WeakRef<DialogBase> watcher = dialog;
        dialog.reset();
        EXPECT_FALSE(watcher);
        DialogBase::closeAll();
        advanceSeconds(1);
    }
}

TEST_F(DialogLife, TheQueueShowsOneAtATime) {
    std::vector<Ref<Probe>> dialogs;
    for (int i = 0; i < 5; ++i) dialogs.emplace_back(make<Probe>("queued", POPUP))->queue();
    EXPECT_FALSE(DialogBase::isActive());
    NewDialogQueue::unsuspendQueue();
    dialogs[1]->close();
    open("direct", POPUP)->close();
    EXPECT_THAT(DialogBase::openDialogs(), ElementsAre(dialogs[0]));
    dialogs[0]->close();
    EXPECT_THAT(DialogBase::openDialogs(), ElementsAre(dialogs[2]));

    NewDialogQueue::clearAllQueuedDialogs();
    EXPECT_TRUE(NewDialogQueue::isEmpty());
    EXPECT_TRUE(dialogs[4]->isClosing());
    EXPECT_THAT(DialogBase::openDialogs(), ElementsAre(dialogs[2]));

    for (int i = 0; i < 2; ++i) make<Probe>("late", POPUP)->queue();
    EXPECT_EQ(DialogBase::closeAll(), 3);
}

TEST_F(DialogLife, AMessageBoxRunsThePressedChoice) {
    SimpleTextDialogBase::show({.title = "Title",
                                .body = "Body",
                                .button1 = {"Yes", note("yes")},
                                .button2 = {"Stay", note("stay"), false},
                                .onClose = note("closed")});
    advanceSeconds(0.6);
    tapElement("inst_button2");
    EXPECT_TRUE(SimpleTextDialogBase::isOpen());
    tapElement("inst_button1");
    advanceSeconds(0.3);
    EXPECT_THAT(events, ElementsAre("stay", "yes", "closed"));
}

// The loading screen lies above the whole GPU stage and would hide the question and take its taps.
TEST_F(DialogLife, AQuestionDuringLoadingIsSeenAndAnsweredAboveTheLoadingScreen) {
    const auto overlay = make<platform::Overlay>();
    const auto loading = make<clips::Sprite>();
    loading->graphics().fillRect({0, 0, TolvanePelmo::StageWidth, TolvanePelmo::StageHeight}, 0x123456);
    TolvanePelmo::ModalOverlay = loading;
    clips::Stage::instance().addChild(loading);
    // What else the overlay may hold: a picture, and an empty holder.
    const auto still = make<clips::Sprite>();
    still->graphics().fillRect({0, 0, 1024, 768}, 0x654321);
    loading->addChild(still);
    loading->addChild(make<clips::Sprite>());

    // Behind it, the GPU stage holds nothing yet: a picture of the loading screen stands there in its stead.
    const auto& layer = TolvanePelmo::GameStage->getLayer(GlimStage::LAYER_OVERLAY_UI);
    for (const char* button : {"inst_button1", "inst_button2"}) {
        DialogAlerts().askDuringLoading("Slow", "Wait on?", note("wait on"), note("go on"));
        advanceSeconds(0.6);
        EXPECT_FALSE(loading->visible());
        const auto picture = layer->getChildByName("overlayPicture");
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture.as<GlimElementContainer>()->children().size(), 2u);
        EXPECT_LT(layer->getChildIndex(picture), layer->getChildIndex(DialogBase::currentDialog()));
        tapElement(button);
        advanceSeconds(0.6);
        EXPECT_FALSE(SimpleTextDialogBase::isOpen());
        EXPECT_TRUE(loading->visible());
        EXPECT_FALSE(layer->getChildByName("overlayPicture"));
    }
    EXPECT_THAT(events, ElementsAre("wait on", "go on"));

    // A second wait's question replaces the first one, and stays in sight.
    DialogAlerts().askDuringLoading("Slow", "Wait on?", note("first"), {});
    advanceSeconds(0.6);
    DialogAlerts().askDuringLoading("Slow", "Still waiting?", note("second"), {});
    advanceSeconds(0.6);
    EXPECT_FALSE(loading->visible());
    tapElement("inst_button1");
    advanceSeconds(0.6);
    EXPECT_TRUE(loading->visible());
    EXPECT_EQ(events.back(), "second");
    loading->removeFromParent();
    TolvanePelmo::ModalOverlay = nullptr;
}

TEST_F(DialogLife, AMessageBoxReplacesTheOneBeforeIt) {
    ErrorConnectDialog::queue("Title", "Still waiting", note("shown"), note("error dropped"));
    EXPECT_TRUE(ErrorConnectDialog::isShowing());
    const Callback<> next = [] { SimpleTextDialogBase::showBasic("Title", "Second"); };
    SimpleTextDialogBase::show({.body = "First", .button1 = {"Next", next}, .onClose = note("first closed")});
    EXPECT_FALSE(ErrorConnectDialog::isShowing());
    advanceSeconds(0.6);
    tapElement("inst_button1");
    advanceSeconds(0.6);
    EXPECT_THAT(events, ElementsAre("error dropped", "first closed"));
    EXPECT_TRUE(SimpleTextDialogBase::isOpen());
    EXPECT_EQ(BlurOverlays::popupCount(), 1);
}

// A message box that a full dialog closes as it shows was never read: its owner may tell it again. One closed by its
// button, or by the game, was.
TEST_F(DialogLife, AMessageBoxKnowsWhetherADialogTookItsPlace) {
    const auto displaced = SimpleTextDialogBase::show({.body = "Displaced", .button1 = {"OK"}});
    advanceSeconds(0.6);
    open("full", FULL);
    EXPECT_TRUE(displaced->displaced());
    DialogBase::closeAll();
    advanceSeconds(0.6);

    const auto answered = SimpleTextDialogBase::show({.body = "Answered", .button1 = {"OK"}});
    advanceSeconds(0.6);
    tapElement("inst_button1");
    const auto cleared = SimpleTextDialogBase::show({.body = "Cleared", .button1 = {"OK"}});
    advanceSeconds(0.6);
    DialogBase::closeAll();
    EXPECT_FALSE(answered->displaced());
    EXPECT_FALSE(cleared->displaced());
}

// A message of the game itself waits for the message box before it and for a moment of calm, then opens over the
// dialogs that stand, as a hole's summary left on the map; it is told once however often it is told, opens again if
// anything but the player closes it, and one that nothing can follow opens at once over any other.
TEST_F(DialogLife, AMessageThatMustBeReadOpensOverWhatStandsOnceTheScreenIsCalm) {
    std::vector<Ref<SimpleTextDialogBase>> made;
    const auto maker = [&](const std::string& body) {
        return
            [&, body] { return made.emplace_back(make<SimpleTextDialogBase>(SimpleTextDialogBase::basic("", body))); };
    };
    const auto standing = open("summary", FULL);
    SimpleTextDialogBase::showBasic("", "Before it");
    for (int i = 0; i < 2; ++i) MustRead::tell("", "Unsaved", maker("Unsaved"));
    advanceSeconds(2);
    EXPECT_TRUE(made.empty()) << "behind the message box before it";
    tapElement("inst_button1");
    advanceSeconds(0.5);
    EXPECT_TRUE(made.empty()) << "before the calm";
    advanceSeconds(1);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(DialogBase::currentDialog(), made.back());
    EXPECT_FALSE(standing->isClosing());

    DialogBase::closeAll();
    advanceSeconds(2);
    ASSERT_EQ(made.size(), 2u) << "closed unread";
    EXPECT_EQ(DialogBase::currentDialog(), made.back());
    tapElement("inst_button1");
    advanceSeconds(2);
    EXPECT_EQ(made.size(), 2u);
    EXPECT_FALSE(MustRead::unread("", "Unsaved"));

    MustRead::tell("", "Later", maker("Later"));
    SimpleTextDialogBase::showBasic("", "Unanswerable");
    // As under a hole's pause menu, whose game clock stands.
    TimeMan::pause();
    MustRead::tellAtOnce("", "Update", maker("Update"));
    stepFrames(3);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(DialogBase::currentDialog(), made.back()) << "at once, over the message box";
    EXPECT_GE(made.back()->y(), 0) << "in sight, though the game clock stands";
    TimeMan::unpause();
    advanceSeconds(0.6);
    tapElement("inst_button1");
    advanceSeconds(2);
    ASSERT_EQ(made.size(), 4u) << "the others after it";
    EXPECT_TRUE(MustRead::unread("", "Later"));
    DialogBase::closeAll();
}

// A screen opened through the queue, as the store, stands until the player leaves it, and the dialogs queued behind it
// wait for that: a message of the game does not.
TEST_F(DialogLife, AMessageThatMustBeReadOpensOverAScreenThatHoldsTheQueue) {
    NewDialogQueue::unsuspendQueue();
    const auto store = make<Probe>("store", FULL);
    store->queue();
    const auto news = make<Probe>("news", POPUP);
    news->queue();
    ASSERT_EQ(DialogBase::currentDialog(), store);
    MustRead::tell("", "Unsaved");
    advanceSeconds(2);
    ASSERT_TRUE(SimpleTextDialogBase::isOpen()) << "over the screen that holds the queue";
    EXPECT_FALSE(store->isClosing());
    EXPECT_FALSE(news->stage());
    tapElement("inst_button1");
    advanceSeconds(1);
    EXPECT_FALSE(MustRead::unread("", "Unsaved"));
    store->close();
    EXPECT_EQ(DialogBase::currentDialog(), news);

    DialogBase::closeAll();
}

// The failure of what the player asked for opens at once and calls back as it first closes, as any message box; one
// that the screen took away unread, as a dialog that takes the screen, the end of a hole or another message box do,
// comes back to be read, with its button alone.
TEST_F(DialogLife, AFailureThatTheScreenTookAwayUnreadComesBackToBeRead) {
    const std::vector<std::pair<const char*, std::function<void()>>> kinds{
        {"a request's failure", [] { DialogAlerts().tellFailure("SERVER ERROR", "Failed", note("called back")); }},
        {"a screen that could not connect",
         [] {
             MustRead::tellFailure({.style = NewDialogStyle::Legacy_Popup,
                                    .title = "SERVER ERROR",
                                    .body = "Failed",
                                    .button1 = {"OK", note("pressed")},
                                    .onClose = note("called back")});
         }},
    };
    const std::vector<std::pair<const char*, std::function<void()>>> closers{
        {"a dialog that takes the screen", [] { open("full", FULL); }},
        {"the end of a hole", [] { DialogBase::closeAll(); }},
        {"another message box", [] { SimpleTextDialogBase::showBasic("", "Other"); }},
    };
    for (const auto& [kind, tell] : kinds) {
        for (const auto& [closer, close] : closers) {
            events.clear();
            tell();
            ASSERT_TRUE(SimpleTextDialogBase::isOpen()) << kind << ": at once";
            advanceSeconds(0.6);
            close();
            advanceSeconds(0.6);
            EXPECT_THAT(events, testing::Contains("called back").Times(1)) << kind << ", " << closer;
            if (SimpleTextDialogBase::isOpen()) tapElement("inst_button1");
            advanceSeconds(2);
            EXPECT_TRUE(MustRead::unread("SERVER ERROR", "Failed")) << kind << ", " << closer << ": shown again";
            ASSERT_TRUE(SimpleTextDialogBase::isOpen()) << kind << ", " << closer;
            tapElement("inst_button1");
            advanceSeconds(1);
            EXPECT_FALSE(MustRead::unread("SERVER ERROR", "Failed")) << kind << ", " << closer;
            EXPECT_THAT(events, testing::Contains("called back").Times(1)) << kind << ", " << closer << ": once";
            EXPECT_THAT(events, testing::Not(testing::Contains("pressed"))) << kind << ", " << closer;
            DialogBase::closeAll();
            advanceSeconds(1);
        }
    }
}

// A message box of the same words that takes the place of a message to be read is read in its stead: its OKAY ends
// both, under a standing game clock too, as under a hole's pause menu; one that the screen takes away unread brings
// the message back once.
TEST_F(DialogLife, AMessageBoxOfTheSameWordsIsReadInTheStead) {
    const std::vector<std::pair<const char*, std::function<void()>>> kinds{
        {"a failure", [] { MustRead::tellFailure(SimpleTextDialogBase::basic("SERVER ERROR", "Failed")); }},
        {"news of the game", [] { MustRead::tell("SERVER ERROR", "Failed"); }},
    };
    for (const auto& [kind, tell] : kinds) {
        for (const bool paused : {false, true}) {
            SCOPED_TRACE(std::string(kind) + (paused ? ", paused" : ""));
            if (paused) TimeMan::pause();
            tell();
            advanceSeconds(2);
            ASSERT_TRUE(MustRead::unread("SERVER ERROR", "Failed"));
            SimpleTextDialogBase::showBasic("SERVER ERROR", "Failed");
            advanceSeconds(0.6);
            tapElement("inst_button1");
            advanceSeconds(3);
            EXPECT_FALSE(SimpleTextDialogBase::isOpen()) << "read once";
            EXPECT_FALSE(MustRead::unread("SERVER ERROR", "Failed"));
            EXPECT_TRUE(DialogBase::openDialogs().empty());

            tell();
            advanceSeconds(2);
            SimpleTextDialogBase::showBasic("SERVER ERROR", "Failed");
            advanceSeconds(0.6);
            DialogBase::closeAll();
            advanceSeconds(3);
            ASSERT_TRUE(SimpleTextDialogBase::isOpen()) << "taken away unread, it comes back";
            tapElement("inst_button1");
            advanceSeconds(3);
            EXPECT_FALSE(SimpleTextDialogBase::isOpen());
            EXPECT_FALSE(MustRead::unread("SERVER ERROR", "Failed"));
            if (paused) TimeMan::unpause();
            DialogBase::closeAll();
            advanceSeconds(1);
        }
    }
}

// A message box or a question opened while the game clock stands, as over a hole's pause menu, is in sight and
// answered at once, and the menu beneath takes its taps again: its drop and darkening would wait for the clock.
TEST_F(DialogLife, AMessageBoxOverAStandingClockIsAnsweredAndLeavesTheMenuItsTaps) {
    const std::vector<std::pair<const char*, std::function<void()>>> kinds{
        {"a message box", [] { SimpleTextDialogBase::showBasic("", "Told"); }},
        {"a question", [] { DialogAlerts().confirm("", "Sure?", {}, {}); }},
        {"a failure", [] { DialogAlerts().tellFailure("", "Failed", {}); }},
        {"a retry", [] { DialogAlerts().showWithButton("", "Failed", "RETRY", {}); }},
    };
    for (const auto& [kind, show] : kinds) {
        SCOPED_TRACE(kind);
        const auto menu = open("menu", FULL);
        advanceSeconds(1);
        TimeMan::pause();
        show();
        stepFrames(2);
        const auto box = SimpleTextDialogBase::openDialog();
        ASSERT_TRUE(box);
        EXPECT_GE(box->y(), 0) << "in sight";
        tapElement("inst_button1");
        advanceSeconds(1);
        EXPECT_FALSE(SimpleTextDialogBase::isOpen());
        tapElement("close");
        advanceSeconds(1);
        EXPECT_TRUE(menu->isClosing()) << "the menu takes its taps";
        TimeMan::unpause();
        DialogBase::closeAll();
        advanceSeconds(2);
    }
}

// A network check that keeps failing tells its failure again and again, over a screen such as the settings, and
// another failure may come between: there is never more than one message box, each OKAY closes one, what the player
// has read does not come back, and then the screen beneath can be left.
TEST_F(DialogLife, FailuresToldAgainAndAgainLeaveOneBoxAtATimeAndLetThePlayerLeave) {
    const auto boxes = [] {
        return std::ranges::count_if(DialogBase::openDialogs(), [](const Ref<DialogBase>& dialog) {
            return dialog.as<SimpleTextDialogBase>() && !dialog->isClosing();
        });
    };
    const auto settings = open("settings", FULL);
    DialogAlerts alerts;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        alerts.tellFailure("UNABLE TO CONNECT", "Check failed", {});
        advanceSeconds(0.3);
        alerts.tellFailure("UNABLE TO CONNECT", "Check failed", {});
        if (round % 2 == 1) alerts.tellFailure("SERVER ERROR", "Request failed", {});
        advanceSeconds(1);
        for (int read = 0; read < 1 + round % 2; ++read) {
            ASSERT_EQ(boxes(), 1) << "read " << read;
            tapElement("inst_button1");
            advanceSeconds(2);
        }
        EXPECT_EQ(boxes(), 0);
        EXPECT_FALSE(MustRead::unread("UNABLE TO CONNECT", "Check failed"));
        EXPECT_FALSE(MustRead::unread("SERVER ERROR", "Request failed"));
        EXPECT_EQ(DialogBase::currentDialog(), settings);
    }
    tapElement("close");
    advanceSeconds(1);
    EXPECT_TRUE(DialogBase::openDialogs().empty());
}

// A hole that ends late, as one whose start was answered only after the player had left it, clears every timed call,
// also those of the screens over the map: a message box's OKAY and a dialog's info button tapped a moment before still
// answer, and the info button takes taps again.
TEST_F(DialogLife, ADialogsButtonsTappedJustBeforeAHoleClearsTheTimedCallsStillAnswer) {
    const auto tapThenClear = [](std::string_view name) {
        const auto button = TolvanePelmo::GameStage->findChildByName(name);
        ASSERT_TRUE(button) << name;
        const Point middle = picturesOf(button).center();
        tap(middle.x, middle.y);
        advanceSeconds(0.05);
        TimeMan::clearAllCalls();
        advanceSeconds(1);
    };
    SimpleTextDialogBase::showBasic("UNABLE TO CONNECT", "Check failed", {}, note("closed"));
    advanceSeconds(1);
    tapThenClear("inst_button1");
    EXPECT_THAT(events, ElementsAre("closed"));
    EXPECT_FALSE(SimpleTextDialogBase::isOpen());

    events.clear();
    const auto dialog = make<Probe>("dialog", FULL);
    dialog->setOnInfoFunction(note("info"));
    dialog->show();
    advanceSeconds(1);
    tapThenClear("info");
    tapElement("info");
    advanceSeconds(1);
    EXPECT_THAT(events, ElementsAre("info", "info"));
    DialogBase::closeAll();
}

TEST_F(DialogLife, AHundredShowingsLeaveNothingBehind) {
    NewDialogStyle festive = FULL;
    festive.dialogEffectStyle = NewRayEffectStyle::DefaultRayAnimationStyle;
    const std::vector<std::function<void()>> dialogs{
        [&] { SimpleTextDialogBase::show({.style = festive, .title = "Title", .body = "Body", .button1 = {"Okay"}}); },
        [] { ErrorConnectDialog::queue("Title", "Body"); },
        [] { PushEnrollDialog::debugShow(PushEnrollDialog::PUSH_DIALOG_MESSAGE_2); },
    };
    for (size_t kind = 0; kind < dialogs.size(); ++kind) {
        const auto census = [&](int showings) {
            for (int i = 0; i < showings; ++i) {
                dialogs[kind]();
                // Some are closed on their way in.
                stepFrames(i % 10 == 0 ? 40 : 2);
            }
            DialogBase::closeAll();
            advanceSeconds(2);
            return std::tuple(RefCounted::liveCount(), TimeMan::pendingCount(),
                              GlimTextureAtlas::boundAtlases().size());
        };
        // The first round also loads what all dialogs share.
        const auto before = census(30);
        EXPECT_EQ(census(100), before) << kind;
    }
}

using DialogBackdrop = Noting<DrawnUiFixture>;

TEST_F(DialogBackdrop, DarkensTheScreenAndKeepsTapsFromIt) {
    const auto table = stage->getLayerBase()->addChild(make<GlimImage>(solidTexture(0xFFC86432, 1024, 768)));
    table->keep(table->addEventListener(MouseEvent::MOUSE_DOWN, [] { events.emplace_back("table tapped"); }));
    const auto cornerAfterATap = [] {
        advanceSeconds(0.6);
        tap(30, 400);
        drawFrame();
        return pixelAt(30, 400);
    };
    open("dialog", POPUP);
    EXPECT_TRUE(colorsMatch(cornerAfterATap(), 0xFF783C1E));
    EXPECT_THAT(events, ElementsAre());
    DialogBase::closeCurrent();
    EXPECT_TRUE(colorsMatch(cornerAfterATap(), 0xFFC86432));
    EXPECT_THAT(events, ElementsAre("table tapped"));
}

TEST_F(DialogBackdrop, OverAnEmptyScenePicturesTheBackdropBeneath) {
    const auto table = stage->getLayerBase()->addChild(make<GlimImage>(solidTexture(0xFFC86432, 1024, 768)));
    open("first", POPUP);
    advanceSeconds(0.6);
    // The scene beneath leaves while the first dialog stands, as the intro does before the map comes.
    table->removeFromParent();
    open("second", POPUP);
    advanceSeconds(0.6);
    drawFrame();
    EXPECT_TRUE(colorsMatch(pixelAt(30, 400), 0xFF482412));
}

// The title's welcome closes, still rising away, as the title gives way to the map, which fades in; a message that
// opens meanwhile stands over the map, not over the welcome and the title.
TEST_F(DialogBackdrop, PicturesTheSceneThatIsComingAndNotADialogOnItsWayOut) {
    const auto title = stage->getLayerBase()->addChild(make<GlimImage>(solidTexture(0xFFC86432, 1024, 768)));
    const auto welcome = make<Legacy>();
    welcome->addChild(make<GlimImage>(solidTexture(0xFF3264C8, 1024, 768)));
    welcome->show();
    advanceSeconds(0.6);
    welcome->close();
    title->removeFromParent();
    const auto map = stage->getLayerBase()->addChild(make<GlimImage>(solidTexture(0xFF32C864, 1024, 768)));
    map->setAlpha(0);
    BlurOverlays::markArriving(map);
    open("message", POPUP);
    advanceSeconds(0.6);
    drawFrame();
    EXPECT_TRUE(colorsMatch(pixelAt(30, 400), 0xFF1E783C));
    BlurOverlays::markSettled(map);
    welcome->cleanup();
}

// A banner passes over the screen for a few seconds: a dialog that opens while it shows, as the hole's dialog does
// when the map comes, keeps no picture of it beneath once it has flown out.
TEST_F(DialogBackdrop, KeepsNoPictureOfABannerThatHasFlownOut) {
    stage->getLayerBase()->addChild(make<GlimImage>(solidTexture(0xFFC86432, 1024, 768)));
    TopBarMessageQueue::init();
    GenericNotification::queueGenericNotification("YOU ARE CONTINUING WITHOUT BACKUP!");
    advanceSeconds(1);
    ASSERT_EQ(stage->getLayerTop()->numChildren(), 1);
    const Rect banner = picturesOf(stage->getLayerTop()->getChildAt(0));
    open("dialog", POPUP);
    advanceSeconds(6);
    ASSERT_EQ(stage->getLayerTop()->numChildren(), 0) << "the banner is still there";
    drawFrame();
    const Point middle = banner.center();
    EXPECT_TRUE(colorsMatch(pixelAt(toInt(middle.x), toInt(middle.y)), 0xFF783C1E))
        << std::hex << pixelAt(toInt(middle.x), toInt(middle.y));
    DialogBase::closeCurrent();
    advanceSeconds(1);
}

} // namespace
