// Introduces the collections with a free sticker.
#include "pelmo/screens/collections/NewFeatureCollections.h"

#include "base/Log.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/collections/Collections.h"
#include "pelmo/model/collections/PlayerCollection.h"
#include "pelmo/screens/collections/CollectionGoober.h"
#include "pelmo/screens/collections/CollectionUIManager.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/topbar/footer/FooterIcons.h"
#include "pelmo/ui/widgets/MultipartTextField.h"
#include "zeph/TimeMan.h"

namespace {

// Runs an introduction that waits for two things in either order: the dialog becoming ready and
// the set arriving through showPlayerCollection. Whichever comes second lets addPlayerCollection
// lay out the stickers. A click sends the free sticker off to be collected and then flies an icon
// to the footer, and the arrival of that icon signals the unlocking and closes the dialog. The
// footer's own icon is hidden from show until cleanup, so the two calls belong together.
constexpr char LAYOUT[] = "link_newFeatureStickems";
constexpr int FREE_ITEM = 2;
constexpr CollectionGoober::Route FREE_ROUTE{{425, 410}, {425, 410}, {655, 710}, {655, 710}};
constexpr double FREE_DELAY = 0.1;
constexpr double FREE_SCALE = 1.4;
constexpr double MISSING_SCALE = 0.8;
constexpr double ICON_DELAY = 1;

FooterIcons& footerIcons() {
    return NotificationStrip::instance()->icons();
}

} // namespace

NewFeatureCollections::NewFeatureCollections(const Callback<>& onClose)
    : NewFeatureDialog(LAYOUT) {
    setName("stickersIntro");
    setOnCloseFunction(onClose);
}

NewFeatureCollections::~NewFeatureCollections() = default;

void NewFeatureCollections::show(const Callback<>& onShow) {
    Collections::giveCollectionItemForTutorial();
    footerIcons().hideCollectionsIcon();
    NewFeatureDialog::show(onShow);
}

void NewFeatureCollections::createDialogElements() {
    NewFeatureDialog::createDialogElements();
    installIntroduction(LAYOUT, "link_iconStickems",
                        NewDialogModList().setFrame("inst_header", LocalizedStrings::Language()),
                        {this, &NewFeatureCollections::onClickButton});
    prepareAndInstallMultipartTextField("link_collectTextLine",
                                        {{"inst_collectText", L["COLLECTION_TUTORIAL_COLLECT_1"]},
                                         {"inst_stickumText", L["COLLECTION_TUTORIAL_COLLECT_2"]},
                                         {"inst_collectTextEnding", L["COLLECTION_TUTORIAL_COLLECT_3"]}},
                                        "inst_collectLine");
    prepareAndInstallMultipartTextField("link_earnTextLine",
                                        {{"inst_earnText", L["COLLECTION_TUTORIAL_EARN_1"]},
                                         {"inst_prizeText", L["COLLECTION_TUTORIAL_EARN_2"]},
                                         {"inst_earnTextEnding", L["COLLECTION_TUTORIAL_EARN_3"]}},
                                        "inst_earnLine");
}

void NewFeatureCollections::onDialogReady() {
    NewFeatureDialog::onDialogReady();
    _ready = true;
    addPlayerCollection();
}

void NewFeatureCollections::showPlayerCollection(const Ref<PlayerCollection>& set) {
    Log::info(std::string("showPlayerCollection! Finished loading: ") +
              (Collections::finishedLoading() ? "true" : "false"));
    _waitingSet = set;
    addPlayerCollection();
}

void NewFeatureCollections::addPlayerCollection() {
    // Both onDialogReady and showPlayerCollection call this, and the first of them finds the other
    // half still lacking.
    if (!_ready || !_waitingSet) return;
    // With the flag cleared the stickers are built once: a later showPlayerCollection replaces
    // _waitingSet but adds no second row of icons.
    _ready = false;
    // Ids start at 1, and an id the set lacks leaves its place empty. Item 2 becomes the free
    // sticker on its route, while item 3 becomes a dimmed icon at inst_item3, or nothing if its
    // picture cannot be had.
    for (int itemId = 1; itemId <= PlayerCollection::NUM_ITEMS; ++itemId) {
        const Collectable* item = _waitingSet->getItemByID(itemId);
        if (!item) continue;
        if (itemId == FREE_ITEM) {
            _freeSticker = make<CollectionGoober>(*item, FREE_ROUTE);
            CollectionUIManager::addTutorialGoober(_freeSticker);
            _freeSticker->show(FREE_DELAY, FREE_SCALE);
        } else if (const auto icon = StickerIcon::create(*item)) {
            _missingStickers.push_back(addChild(icon));
            icon->setPosition(getElementPosition("inst_item" + std::to_string(itemId)));
            icon->setScale(MISSING_SCALE);
            icon->setDimmed(true);
        }
    }
}

void NewFeatureCollections::onClickButton() {
    // A set that arrives after the click must not add stickers any more.
    _ready = false;
    // If no set has come there is no sticker to wait for, so the icon flies at once instead of a
    // second later.
    if (!_freeSticker) return sendIcon();
    // The sticker stays in _freeSticker, so cleanup hands the same one to collectItem again.
    CollectionUIManager::collectItem(_freeSticker);
    TimeMan::callAfter({this, &NewFeatureCollections::sendIcon}, ICON_DELAY);
}

void NewFeatureCollections::sendIcon() {
    // The delayed call can find the dialog already closing, and then no icon may set out.
    if (!isClosing()) flyIcon(footerIcons().getCollectionsIconPos(), 1, -8, 0.45);
}

void NewFeatureCollections::onIconArrival() {
    _icon->setVisible(false);
    footerIcons().signalCollectionsUnlocked();
    if (!isClosing()) close();
}

void NewFeatureCollections::cleanup() {
    // Closed by somebody else, it must leave neither the sticker on the screen nor the footer without its icon.
    if (_freeSticker) CollectionUIManager::collectItem(std::exchange(_freeSticker, {}));
    // footerIcons goes through the strip's instance, so the strip has to exist before it is asked.
    if (NotificationStrip::exists()) footerIcons().hideCollectionsIcon(false);
    for (const auto& icon : std::exchange(_missingStickers, {})) icon->cleanup();
    NewFeatureDialog::cleanup();
}
