// The options, the dialogs behind them and the login prompt, by real taps.
#include "base/Text.h"
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimImage.h"
#include "pelmo/assets/CardImages.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/native/TVLIDInterface.h"
#include "pelmo/screens/account/LoginScreen_v2.h"
#include "pelmo/screens/account/NewNotificationsDialog.h"
#include "pelmo/screens/account/SettingsAboutDialog.h"
#include "pelmo/screens/account/SettingsAuthPanel.h"
#include "pelmo/screens/account/SettingsCredits.h"
#include "pelmo/screens/account/SettingsDialog.h"
#include "pelmo/ui/scroll/ScrollDialogLineItem.h"
#include "pelmo/ui/widgets/ButtonBase.h"
#include "pelmo/ui/widgets/NewCheckBox.h"
#include "pelmo/ui/widgets/StretchableButton.h"
#include "platform/InputEvents.h"
#include "platform/Locale.h"
#include "support/UiFixture.h"

#include <functional>

namespace {

class AccountDialogs : public UiFixture {
protected:
    static Ref<SettingsDialog> openOptions(double seconds = 1.5) {
        const auto options = make<SettingsDialog>();
        options->show();
        // Gives the dialog time to come in before anything on it is tapped; a shorter time catches
        // it on its way.
        advanceSeconds(seconds);
        return options;
    }

    // From a point in the named element's own space.
    void dragSideways(std::string_view name, Point grip, double distance) {
        const Point from = stage->findChildByName(name)->localToGlobal(grip);
        constexpr int STEPS = 20;
        platform::pressPointer(from);
        for (int step = 1; step <= STEPS; ++step) {
            // A frame passes before each move, so the element sees a drag in twenty small steps
            // and not one jump.
            stepFrames();
            platform::movePointer(from + Point{distance * step / STEPS, 0});
        }
        // The pointer rests at the end of its way, so the release comes from a standstill; the two
        // seconds after it let the element come to rest as well.
        advanceSeconds(0.5);
        platform::releasePointer(from + Point{distance, 0});
        advanceSeconds(2);
    }
};

TEST_F(AccountDialogs, EachSliderSetsItsOwnVolumeFromEndToEnd) {
    openOptions();
    dragSideways("inst_music_slider", {163, 44}, -150);
    dragSideways("inst_fx_slider", {163, 116}, 300);
    // Read after both drags, so this also shows that moving the effects slider leaves the music
    // alone.
    EXPECT_EQ(Settings::MusicVolume(), 0);
    EXPECT_EQ(Settings::EffectsVolume(), 1);
    // A drag over no distance is a press at the grip, which sets the volume of that point, the
    // middle of the slider.
    dragSideways("inst_fx_slider", {163, 116}, 0);
    EXPECT_NEAR(Settings::EffectsVolume(), 0.5, 0.05);
}

TEST_F(AccountDialogs, ACardBackIsChosenByTapOrDragAndStoredOnClosing) {
    Settings::setCardBack(3);
    // Closing stores the card back, so a dialog closed while it is still opening must store the
    // one it was given and not some place the strip was passing through.
    for (const double seconds : {0.1, 0.7}) {
        openOptions(seconds)->close();
        advanceSeconds(1);
        EXPECT_EQ(Settings::CardBack(), 3) << "closed after " << seconds;
    }

    openOptions();
    tapElement("cardBack5");
    advanceSeconds(1);
    // The tap moves the strip only; the setting changes with the closing, at once and without
    // waiting for the dialog to leave.
    EXPECT_EQ(Settings::CardBack(), 3);
    tapElement("close");
    EXPECT_EQ(Settings::CardBack(), 5);
    advanceSeconds(1);

    openOptions();
    // One place on the strip is 105 wide, so 210 to the right goes back by two, from 5 to 3.
    dragSideways("cardBack5", {50, 70}, 210);
    tapElement("close");
    EXPECT_EQ(Settings::CardBack(), 3);
}

TEST_F(AccountDialogs, TheCardBackStripIsFullAtItsEndsAndATapThereChoosesTheBackShown) {
    // The first back in the frame: the two places to its left show the last two.
    Settings::setCardBack(0);
    openOptions();
    const Rect first = stage->findChildByName("cardBack0").as<GlimImage>()->getBounds();
    // One and a half widths left of the first back is about the middle of the second place beside
    // it.
    const Point farLeft{first.x - 1.5 * first.width, first.y + first.height / 2};
    // Makes sure that something lies under the point, so that a gap in the strip is told apart
    // from a wrong choice.
    ASSERT_TRUE(stage->hitTest(farLeft.x, farLeft.y)) << "a bare well";
    tap(farLeft.x, farLeft.y);
    advanceSeconds(1);
    tapElement("close");
    // The last back stands right beside the first, so the second place holds the last but one: of
    // n backs, index n - 2.
    EXPECT_EQ(Settings::CardBack(), static_cast<int>(CardImages::getCardbackTextures().size()) - 2);
}

TEST_F(AccountDialogs, TheCardBacksInTheWindowStandWholeInsideItsRim) {
    // With back 2 in the frame, the five that the window shows are 0 to 4, the ones the loop goes
    // through.
    Settings::setCardBack(2);
    openOptions();
    const Rect window = stage->findChildByName("inst_socket").as<GlimImage>()->getBounds();
    // The frame's rim, 12 wide on its line, covers half of that of the window.
    constexpr double RIM = 6;
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        const Rect card = stage->findChildByName("cardBack" + std::to_string(index)).as<GlimImage>()->getBounds();
        EXPECT_GE(card.x, window.x + RIM);
        EXPECT_LE(card.right(), window.right() - RIM);
    }
}

TEST_F(AccountDialogs, TheSignInButtonStandsClearOfItsFriendsIcon) {
    openOptions();
    const auto button = stage->findChildByName("inst_FB_connect").as<ButtonBase>();
    ASSERT_TRUE(button);
    const Rect face = button->background()->getBounds();
    // It rides on the button, which lays it last.
    const auto icon = button->children().back().as<GlimImage>();
    // A button without an icon could have its background as the last child, and the check below
    // would then compare it with itself.
    ASSERT_TRUE(icon && icon != button->background());
    const Rect picture = icon->getBounds();
    EXPECT_LE(picture.x + picture.width, face.x) << "the icon covers the button";
}

// The account's buttons and the icons that ride on them stand clear of each other, for a guest and for a player who is
// signed in ("VERWALTEN" beside the friends' icon), in every language and at both screens.
TEST_F(AccountDialogs, TheAccountsButtonsAndTheirIconsCoverNoneOfEachOther) {
    // Less than this is a rounding of the layout.
    constexpr double SLACK = 1;
    // The panel is built by the state of the token, so this is set before the dialogs are opened.
    for (const bool signedIn : {false, true}) {
        TVLIDInterface::AccessToken = signedIn ? "token" : "";
        atEveryScreenInEveryLanguage([&](const std::string& where) {
            // Opened anew at each screen and in each language, as the layout is made for both.
            const auto options = openOptions();
            std::vector<Ref<ButtonBase>> buttons;
            std::function<void(const Ref<GlimElement>&)> collect = [&](const Ref<GlimElement>& element) {
                // The search stops at a button and does not look inside it, so what rides on it is
                // measured as part of it.
                if (const auto button = element.as<ButtonBase>()) return buttons.push_back(button);
                if (const auto container = element.as<GlimElementContainer>()) {
                    for (const auto& child : container->children()) collect(child);
                }
            };
            for (const auto& child : options->children()) {
                // The other children of the options are left out: the rule is about the account's
                // panel.
                if (child.as<SettingsAuthPanel>()) collect(child);
            }
            // With fewer than two buttons found, the loops below would compare nothing and pass.
            EXPECT_GE(buttons.size(), signedIn ? 3U : 2U) << where;
            // All that a button draws, the icon on it too.
            std::function<Rect(const Ref<GlimElement>&)> drawn = [&](const Ref<GlimElement>& element) {
                if (const auto image = element.as<GlimImage>()) return image->getBounds();
                // An element that is neither a picture nor a container gives this empty box, so
                // texts are not measured.
                Rect box;
                if (const auto container = element.as<GlimElementContainer>()) {
                    for (const auto& child : container->children()) box = box.united(drawn(child));
                }
                return box;
            };
            for (size_t one = 0; one < buttons.size(); ++one) {
                // Starting behind the first button takes each pair once and never a button with
                // itself.
                for (size_t other = one + 1; other < buttons.size(); ++other) {
                    const Rect overlap = drawn(buttons[one]).intersection(drawn(buttons[other]));
                    // Being thin in one direction is enough: boxes that touch along an edge
                    // overlap by, say, 40 x 0.5 and pass, while 40 x 3 fails.
                    EXPECT_TRUE(overlap.width <= SLACK || overlap.height <= SLACK)
                        << buttons[one]->name() << " and " << buttons[other]->name() << " cover each other by "
                        << overlap.width << " px, " << where << (signedIn ? ", signed in" : ", a guest");
                }
            }
            options->close();
            advanceSeconds(1);
        });
    }
    // The token is static and would otherwise stay signed in for the tests that follow.
    TVLIDInterface::AccessToken = "";
}

TEST_F(AccountDialogs, ReminderSwitchesAreStoredAtOnceAndThePanelWakesAfterwards) {
    // Set before the options open, so that they find the reminders already registered.
    LocalStorage::GameData().set("pushNotificationsRegistered", true);
    openOptions();
    tapElement("inst_manage_notifications");
    advanceSeconds(1);
    // The second tap falls into the first one's bounce.
    tapElement("inst_Check_Box2");
    tapElement("inst_Check_Box2");
    // Had both taps counted, the switch would be on again.
    EXPECT_FALSE(Settings::TournamentLocalNotificationEnabled());
    // The other two reminders have to stay as they were.
    EXPECT_TRUE(Settings::LocalNotificationEnabled() && Settings::DailyChallengeLocalNotificationEnabled());
    // Closes the reminders alone; the options stay open beneath and must take the next tap on
    // their button.
    DialogBase::closeCurrent();
    advanceSeconds(1);

    tapElement("inst_manage_notifications");
    advanceSeconds(1);
    ASSERT_TRUE(DialogBase::isActive<NewNotificationsDialog>());
    // This is a new dialog, so the box can know its state from the stored setting alone.
    EXPECT_FALSE(stage->findChildByName("inst_Check_Box2").as<NewCheckBox>()->isChecked());
    tapElement("inst_Check_Box2");
    EXPECT_TRUE(Settings::TournamentLocalNotificationEnabled());
}

TEST_F(AccountDialogs, TheCreditsRollUntilTheirLastBlockStandsInTheWindow) {
    openOptions();
    // The first button opens the dialog that holds the second, hence the wait after each tap.
    for (const char* button : {"inst_creditsBtn", "inst_credits"}) {
        tapElement(button);
        advanceSeconds(1);
    }
    ASSERT_TRUE(DialogBase::isActive<SettingsCredits>());
    // Long enough for the roll to reach its end. The last block then rests at 150 + 0.6 x 476,
    // about 436.
    advanceSeconds(60);
    const auto last = stage->findChildByName("creditsEnd").as<ScrollDialogLineItem>();
    // Six tenths down a window that runs from 150 to 626.
    EXPECT_NEAR(last->localToGlobal(last->bounds().bottomRight()).y, 436, 5);
}

// Every heading and name of the credits, which shrink to fit their columns, still reads at a label's size in every
// language.
TEST_F(AccountDialogs, EveryCreditReadsAtALabelsSize) {
    constexpr double SMALLEST_LABEL = 15;
    for (const char* locale : {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"}) {
        // The language is set before the dialog is made, as its texts are fitted when it is built.
        LocalizedStrings::init(locale);
        const auto credits = make<SettingsCredits>();
        credits->show();
        advanceSeconds(1);
        const auto texts = drawnTexts(credits);
        // Guards the loop below, which would pass with no text at all.
        EXPECT_GT(texts.size(), 30U) << "every group";
        for (const auto& [text, size] : texts) EXPECT_GE(size, SMALLEST_LABEL) << locale << ": " << text;
        credits->close();
        advanceSeconds(1);
    }
    // The language is shared by the whole program, so the tests that follow get English back.
    LocalizedStrings::init("en-US");
}

// The about dialog's four buttons read at one size, though "CONFIDENTIALITÉ" needs smaller letters than "AIDE", and
// that size stays a label's.
TEST_F(AccountDialogs, TheButtonsSideBySideShareOneSizeOfLetters) {
    for (const char* locale : {"en-US", "fr-FR", "de-DE", "es-ES", "it-IT"}) {
        SCOPED_TRACE(locale);
        LocalizedStrings::init(locale);
        const auto about = make<SettingsAboutDialog>();
        about->show();
        advanceSeconds(1);
        std::vector<double> sizes;
        // Looks at the dialog's direct children only, where its four buttons stand.
        for (const auto& child : about->children()) {
            if (const auto button = child.as<StretchableButton>()) sizes.push_back(button->drawnTextSize());
        }
        // Has to hold before the sizes are compared: with an empty list, the smallest and largest
        // could not be read.
        ASSERT_EQ(sizes.size(), 4u);
        const auto [smallest, largest] = std::minmax_element(sizes.begin(), sizes.end());
        EXPECT_NEAR(*largest, *smallest, 0.1);
        EXPECT_GE(*smallest, 15);
        about->close();
        advanceSeconds(1);
    }
    LocalizedStrings::init("en-US");
}

TEST_F(AccountDialogs, ThereIsOneLoginPromptUntilItHasFlownOut) {
    int closes = 0;
    const auto count = [&] { ++closes; };
    // Both prompts share one counter, so the numbers below are the closes of the two together.
    ASSERT_TRUE(LoginScreen_v2::showPrompt(count));
    EXPECT_TRUE(LoginScreen_v2::LoginShown);
    advanceSeconds(1);
    tapElement("close");
    EXPECT_EQ(closes, 1);
    // The first prompt is closed but still flying out, and until it is gone a second one is
    // refused with an empty reference.
    EXPECT_FALSE(LoginScreen_v2::showMailUpsell(count));
    advanceSeconds(1);
    // The count has gone on to 2, although the second prompt was never shown.
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(LoginScreen_v2::showMailUpsell());
}

} // namespace

// Each of its lines is worded as its string has it and all read in capitals, in each language, though the mailbox's
// prompt borrows two sentences of the mailbox.
TEST_F(AccountDialogs, TheLoginPromptsLinesAreWordedAsTheirStringsInOneCase) {
    using Show = Ref<LoginScreen_v2> (*)(const Callback<>&);
    // The keys stand in the order of the lines on the prompt, as the lists are compared place by
    // place.
    const std::vector<std::pair<Show, std::vector<const char*>>> prompts{
        {&LoginScreen_v2::showPrompt, {"UPSELL_MORELIVES", "UPSELL_PLAYWITHFRIENDS", "UPSELL_BACKUP"}},
        {&LoginScreen_v2::showMailUpsell, {"UPSELL_BACKUP", "MAIL_UPSELL_GET_LIVES", "MAIL_UPSELL_SIGN_IN"}},
    };
    for (const char* locale : {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"}) {
        SCOPED_TRACE(locale);
        LocalizedStrings::init(locale);
        for (const auto& [show, keys] : prompts) {
            ASSERT_TRUE(show({}));
            advanceSeconds(1);
            const auto picture = stage->findChildByName("link_welcome_loginPrompt");
            ASSERT_TRUE(picture);
            std::vector<std::string> lines;
            // The picture's label joins its texts with " / "; those that begin with a dash are the
            // lines of the list, and the rest is passed over.
            for (const std::string& text : Text::split(picture->label(), " / ")) {
                if (text.starts_with("- ")) lines.push_back(text);
            }
            std::vector<std::string> worded;
            // Looked up and put in capitals in the language of this round, with the dash that the
            // prompt sets before each line.
            for (const char* key : keys) worded.push_back("- " + LocalizedStrings::toUpperCase(L[key]));
            EXPECT_EQ(lines, worded);
            DialogBase::closeCurrent();
            // The next prompt would be refused while this one is still on its way out.
            advanceSeconds(2);
        }
    }
    LocalizedStrings::init("en-US");
}
