// One message of the mailbox in a pop-up, laid out by its kind, with arrows to the neighbouring messages.
#include "pelmo/screens/mail/MailEntryDialog.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/screens/boosts/BoostLook.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/Picture.h"
#include "zeph/Util.h"
#include "zeph/res/ResLoader.h"

#include <charconv>

namespace {

// Shows one message as a pop-up whose look is a frame of a single clip, picked by the layout
// number. The static show functions pack their arguments into one Texts plus one text and one
// number, and open() makes and shows the dialog. The constructor localizes the texts,
// createDialogElements turns them into changes to the clip's parts, and onDialogReady adds what
// has to be live: a loaded image, an item's picture or a burning fuse. The data text is an image,
// feature or prize name depending on the layout, so it has to be read together with _layout.
constexpr char LAYOUT[] = "link_mail_popup";
// The frame of inst_prize1 for a buff. showPrize sets it on the drawn part and addLitFuse on a
// second copy of the clip, so both must use the same frame for the fuse to sit on the bomb.
constexpr int BOMB_FRAME = 4;
constexpr char PRIZE[] = "inst_prize1";

// The frame of link_prizeTypes for each prize that is not an item.
int prizeFrame(const std::string& prizeName) {
    // 0 stands for "none of these", and callers test the result as a truth value, so a named prize
    // can't use frame 0.
    if (prizeName == "lives") return 3;
    if (prizeName == "coins") return 2;
    if (prizeName == "stars") return 6;
    return 0;
}

// An empty or unreadable name is item 0, which has no picture.
int itemOf(const std::string& prizeName) {
    int id = 0;
    // from_chars reads leading digits, ignores what follows and leaves id untouched on failure:
    // "12x" gives 12, while "coins" or a number too big for an int gives 0.
    std::from_chars(prizeName.data(), prizeName.data() + prizeName.size(), id);
    return id;
}

// Ties the feature name carried by a message to the string key of its title and to its frame in
// inst_feature_icon.
struct Feature {
    const char* name;
    const char* titleKey;
    int iconFrame;
};
constexpr Feature FEATURES[]{
    {"vedivor", "ACHIEVEMENT_TITLE", 1}, {"daily", "DAILY_CHALLENGE", 4}, {"stickems", "COLLECTIONS", 5},
    {"dovavivu", "TOURNAMENTS", 2},      {"boosts", "PERKS_BUFFS", 6},
};

std::string localized(const std::string& text) {
    return LocalizedStrings::localizeRemoteString(text);
}

} // namespace

// ---- Entry points

Ref<MailEntryDialog> MailEntryDialog::open(Layout layout, const Texts& texts, const Callback<>& onButton,
                                           const std::string& dataText, int dataNumber, const Callback<>& onClosed) {
    // The meaning of the data pair depends on the layout: a prize message may pass "coins" and 50,
    // a basic one an image name and 0.
    const auto dialog = make<MailEntryDialog>(layout, texts, onButton, dataText, dataNumber, onClosed);
    dialog->show();
    return dialog;
}

Ref<MailEntryDialog> MailEntryDialog::showBasic(const std::string& header, const std::string& subHeader,
                                                const std::string& body, const std::string& buttonText,
                                                const Callback<>& onButton, const std::string& imageName,
                                                const Callback<>& onClosed) {
    // An image name decides first, so a message with an image gets the image layout even when its
    // sub-header is empty. The test sees the raw sub-header, before localization.
    const Layout layout = !imageName.empty()  ? BasicWithImageLayout
                          : subHeader.empty() ? BasicWithNoHeaderLayout
                                              : BasicLayout;
    // Texts is filled by position: the three empty braces are subHeader2, body2 and footer.
    // Without them the button's text would land in subHeader2.
    return open(layout, {header, subHeader, body, {}, {}, {}, buttonText}, onButton, imageName, 0, onClosed);
}

Ref<MailEntryDialog> MailEntryDialog::showSplit(const std::string& header, const std::string& subHeaderA,
                                                const std::string& bodyA, const std::string& subHeaderB,
                                                const std::string& bodyB, const std::string& footer,
                                                const std::string& buttonText, const Callback<>& onButton,
                                                const Callback<>& onClosed) {
    return open(SplitWithFooter, {header, subHeaderA, bodyA, subHeaderB, bodyB, footer, buttonText}, onButton, {}, 0,
                onClosed);
}

Ref<MailEntryDialog> MailEntryDialog::showFeatureUnlock(const std::string& feature, const std::string& header,
                                                        const std::string& subHeader, const std::string& body,
                                                        const std::string& buttonText, const Callback<>& onButton,
                                                        const Callback<>& onClosed) {
    return open(FeatureLayout, {header, subHeader, body, {}, {}, {}, buttonText}, onButton, feature, 0, onClosed);
}

Ref<MailEntryDialog> MailEntryDialog::showMessageWithPrize(const std::string& header, const std::string& subHeader,
                                                           const std::string& body, const std::string& buttonText,
                                                           const Callback<>& onButton, const std::string& prizeName,
                                                           int prizeQuantity, const Callback<>& onClosed) {
    // A quantity of 0 or less is accepted; bodyChanges then hides the drawn count.
    return open(PrizeLayout, {header, subHeader, body, {}, {}, {}, buttonText}, onButton, prizeName, prizeQuantity,
                onClosed);
}

// ---- Building

MailEntryDialog::MailEntryDialog(Layout layout, const Texts& texts, const Callback<>& onButton, std::string dataText,
                                 int dataNumber, const Callback<>& onClosed)
    : ChainableDialog(LAYOUT, static_cast<int>(layout))
    , _layout(layout)
    , _texts{localized(texts.header), localized(texts.subHeader), localized(texts.body),  localized(texts.subHeader2),
             localized(texts.body2),  localized(texts.footer),    localized(texts.button)}
    , _onButton(onButton.retained())
    , _onClosed(onClosed.retained())
    , _dataText(std::move(dataText))
    , _dataNumber(dataNumber) {
    setName("letter");
    _dialogStyle.showCloseButton = true;
    // Takes the header from _texts, where string keys are already resolved. Upper-casing the raw
    // argument would spoil a key before it could be looked up.
    setDialogTitle(LocalizedStrings::toUpperCase(_texts.header), false);
}

// An item is what remains when the prize has no frame of its own and its number is no buff. An
// empty or unreadable name passes too, as item 0, so callers still check that there is a picture.
bool MailEntryDialog::prizeIsItem() const {
    return _layout == PrizeLayout && prizeFrame(_dataText) == 0 && !BuffDefHandler::isBuff(itemOf(_dataText));
}

// Collects the changes in one list, which is applied as the body is installed. Parts set or hidden
// here are those of the drawn body; live parts are added on top later.
NewDialogModList MailEntryDialog::bodyChanges() {
    NewDialogModList mods;
    // A layout draws only some of the texts.
    const auto setText = [this, &mods](const char* part, const std::string& text) {
        if (getElementInfo(part)) mods.setText(part, text);
    };
    setText("inst_subheader", _texts.subHeader);
    setText("inst_body", _texts.body);
    setText("inst_description", L["YOU_JUST_UNLOCKED"]);
    // These parts serve as place marks in the drawn body. The live action button is put at
    // inst_button, and onImageLoaded fits its picture into the bounds of inst_placeholder.
    for (const char* part : {"inst_button", "inst_placeholder", "inst_next_button", "inst_previous_button",
                             "inst_descriptionTxt_bounds"}) {
        mods.hideElement(part);
    }
    // An item's live count is drawn over the picture instead.
    if (_dataNumber > 0 && !(prizeIsItem() && !PremiumItems::ImageClassMap(itemOf(_dataText)).empty())) {
        // Reached with a positive number for lives, coins, stars and buffs, and for an item that
        // has no picture to carry a live count.
        setText("inst_count1", Util::quantityFormat(_dataNumber));
    } else {
        mods.hideElement("inst_count1");
    }
    if (_layout == SplitWithFooter) {
        // The halves get a heading each or none. With an empty second sub-header the first one
        // stays in the common inst_subheader, set above; otherwise the common heading gives way to
        // the pair.
        if (_texts.subHeader2.empty()) {
            mods.hideElement("inst_subheaderA").hideElement("inst_subheaderB");
        } else {
            mods.hideElement("inst_subheader")
                .setText("inst_subheaderA", _texts.subHeader)
                .setText("inst_subheaderB", _texts.subHeader2);
        }
        mods.setText("inst_bodyA", _texts.body)
            .setText("inst_bodyB", _texts.body2)
            .setText("inst_footer", _texts.footer);
    }
    if (_layout != FeatureLayout && _layout != PrizeLayout) mods.hideElement("inst_buttonShadow");
    if (_layout == FeatureLayout) showFeature(mods);
    if (_layout == PrizeLayout) showPrize(mods);
    return mods;
}

void MailEntryDialog::showFeature(NewDialogModList& mods) const {
    for (const Feature& feature : FEATURES) {
        // Names must match exactly: "daily" sets the DAILY_CHALLENGE title and icon frame 4. An
        // unknown name changes nothing, and the clip keeps its own title and icon.
        if (_dataText != feature.name) continue;
        mods.setText("inst_feature", L[feature.titleKey]).setFrame("inst_feature_icon", feature.iconFrame);
    }
}

void MailEntryDialog::showPrize(NewDialogModList& mods) const {
    // Named prizes are tried before numbers, because itemOf would read "coins" as item 0.
    // onDialogReady sorts prizes by the same rule.
    if (const int frame = prizeFrame(_dataText)) {
        mods.setFrame(PRIZE, frame);
        return;
    }
    if (const msg::PerkBuff* buff = BuffDefHandler::getBuff(itemOf(_dataText))) {
        mods.setFrame(PRIZE, BOMB_FRAME);
        BoostLook::showKind(mods, std::string(PRIZE) + ".inst_bomb", *buff);
        return;
    }
    // The item's picture is added when the dialog is shown.
    mods.setFrame(PRIZE, 1).hideElement(PRIZE);
}

void MailEntryDialog::createDialogElements() {
    ChainableDialog::createDialogElements();
    // Positions are read before bodyChanges runs, since it asks getElementInfo which parts exist.
    // Reading, installing and the list of changes all have to concern the same frame.
    readComponentPositionsFromMovieClip(LAYOUT, {}, static_cast<int>(_layout));
    prepareAndInstallComponent(LAYOUT, {}, static_cast<int>(_layout), bodyChanges());
    if (_layout == FeatureLayout || _layout == EventLayout || _layout == PrizeLayout) {
        prepareAndInstallStretchableButton("inst_button", {this, &MailEntryDialog::onActionButton}, _texts.button);
    }
    installMailArrows();
}

void MailEntryDialog::onDialogReady() {
    ChainableDialog::onDialogReady();
    if (_layout == BasicWithImageLayout && !_dataText.empty()) loadImage();
    if (_layout != PrizeLayout) return;
    // isBuff alone would not do: a named prize also reads as item 0, so prizeFrame has to rule it
    // out first.
    if (BuffDefHandler::isBuff(itemOf(_dataText)) && prizeFrame(_dataText) == 0) return addLitFuse();
    if (prizeIsItem()) addItemPicture();
}

// ---- Pictures

void MailEntryDialog::loadImage() {
    ResLoader::getResource(_dataText, ResLoader::BITMAP, {this, &MailEntryDialog::onImageLoaded}, false);
}

void MailEntryDialog::onImageLoaded(const Ref<clips::Bitmap>& bitmap) {
    // The bitmap may be missing, or arrive when the dialog is already closing. Empty sizes are
    // turned away because the scale divides by both of them.
    if (!bitmap || isClosing() || bitmap->width() <= 0 || bitmap->height() <= 0) return;
    const Rect place = getElementBounds("inst_placeholder");
    // The smaller ratio fits the whole image without distortion: 400 by 200 in a place of 200 by
    // 200 takes min(0.5, 1) = 0.5 and is drawn 200 by 100.
    const double scale = std::min(place.width / bitmap->width(), place.height / bitmap->height());
    const auto image =
        addChild(make<GlimImage>(autoreleaseTexture(GlimUtils::displayObjectToTexture(make<clips::Picture>(bitmap)))));
    image->setScale(scale);
    // Half the spare room goes on each side. In the same example that is 0 across and 50 down.
    image->setPosition({place.x + (place.width - bitmap->width() * scale) / 2,
                        place.y + (place.height - bitmap->height() * scale) / 2});
    image->setInteractive(false);
}

void MailEntryDialog::addItemPicture() {
    const std::string linkage = PremiumItems::ImageClassMap(itemOf(_dataText));
    // bodyChanges tests the same map, so an item that stops here has kept its drawn count.
    if (linkage.empty()) return;
    const auto holder = addChild(make<GlimElementContainer>());
    // The holder takes the placement of inst_prize1, which showPrize hid, so the picture below is
    // positioned relative to that part and not to the dialog.
    layoutComponentFromInstance(holder, PRIZE);
    const auto texture = prepareComponent(linkage);
    const Rect size = texture->getBounds();
    if (size.width <= 0 || size.height <= 0) return;
    const auto picture = holder->addImage(texture);
    const Rect cards = getElementBounds(std::string(PRIZE) + ".inst_cardArray");
    const double scale = std::min(cards.width / size.width, cards.height / size.height);
    picture->setScale(scale);
    // Puts the picture's middle on the holder's origin, even when its bounds don't start at 0: x
    // -10, width 100 and scale 0.5 give -(-10 + 50) * 0.5 = -20.
    picture->setPosition(Point{-(size.x + size.width / 2) * scale, -(size.y + size.height / 2) * scale});
    const auto count = createAndInstallLiveTextField(LAYOUT, "inst_count1", static_cast<int>(_layout));
    count->setText(Util::quantityFormat(_dataNumber));
}

void MailEntryDialog::addLitFuse() {
    // A second copy of the layout, used to find the fuse's place inside the bomb. The copy itself
    // is not added to the dialog; the fuse made from it is.
    const auto clip = ClipLayout::createClip(LAYOUT, static_cast<int>(_layout));
    const auto prize = clip->find(PRIZE).as<clips::MovieClip>();
    if (!prize) return;
    // The prize part has to stand on the bomb's frame before the search below, because the fuse
    // belongs to the bomb shown there.
    prize->gotoAndStop(BOMB_FRAME);
    // Without a spark in the art no fuse is added, and the bomb stays as showPrize set it.
    if (!clip->find(std::string(PRIZE) + ".inst_bomb.inst_fuse.inst_spark")) return;
    const auto fuse = BoostLook::makeFuse(*clip, std::string(PRIZE) + ".inst_bomb.inst_fuse");
    addChild(fuse);
    BoostLook::startAtRandomFrame(*fuse);
}

// ---- Going

void MailEntryDialog::onActionButton() {
    if (isClosing()) return;
    // The action may close this dialog itself, so the state is asked again before closing. The
    // check above keeps a press during closing from running the action.
    _onButton();
    if (!isClosing()) close();
}

void MailEntryDialog::close(const Callback<>& onClose) {
    // Once closing has begun, a further call goes straight to the base class, so _onClosed isn't
    // run again.
    if (isClosing()) return ChainableDialog::close(onClose);
    // Before the step is taken off, so that the message knows whether the mailbox is moving on.
    _onClosed();
    ChainableDialog::close(onClose);
}
