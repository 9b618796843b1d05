// The test store.
#include "pelmo/screens/store/TestIAPDialog.h"

#include "base/HeldCallback.h"
#include "base/Json.h"
#include "base/Text.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/text/GlimTextRendered.h"
#include "glimmet/texture/GlimTexture.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/ui/dialogs/MustRead.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "pelmo/ui/scroll/TouchScroll.h"
#include "pelmo/ui/widgets/Button.h"
#include "pelmo/ui/widgets/ButtonStyle.h"
#include "platform/clips/MovieClip.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"

#include <algorithm>
#include <cmath>

namespace {

// Lists the money products named in a setting, each with a buy button, on a page that drops in and
// scrolls. open() makes sure that the billing service and then the network are there before it
// builds the dialog. The rows are added only after the page has landed and the first product has
// been looked up. Closing takes the rows away, lifts the page out, and then runs the caller's
// callback and releases the buttons and textures.
constexpr Point PLACE{40, 120};
// The list's art has a frame for each count of rows up to this, the last one for as many as scroll.
constexpr int FRAMES = 5;
constexpr Point LIST_PLACE{80, 100};
constexpr int VIEWPORT_Y = 60;
constexpr int VIEWPORT_HEIGHT = 460;
constexpr double ROW_GAP = 20;
constexpr double BUTTON_X = 640;
// The negative y starts the label 16 above the top of its row.
constexpr Rect LABEL_BOX{20, -16, 520, 70};
constexpr double LABEL_SIZE = 48;
// A network check that answers sooner than this shows no spinner.
constexpr double SPINNER_DELAY = 0.3;

// Covers the refresh that open() starts while billing is not ready, so that further calls do not
// start another.
bool WaitingForServer = false;

// The setting keeps each of its records as JSON text.
std::vector<Value> listedProducts() {
    std::vector<Value> records;
    // Text that does not parse leaves a default Value in its place, so the list always has as many
    // entries as the setting.
    for (const std::string& text : GameSettings::TestIAPSkus) records.push_back(Json::parse(text).value_or(Value()));
    return records;
}

// A record makes a row when it has both an SKU and a name.
int rowsListed() {
    // The constructor sizes the page by this count, so the test must stay the same as the one in
    // addRows().
    return static_cast<int>(std::ranges::count_if(listedProducts(), [](const Value& record) {
        return !record["sku"].asString().empty() && !record["name"].asString().empty();
    }));
}

void onRefreshed() {
    WaitingForServer = false;
    // Goes through open() again, so its checks are repeated; with billing now ready it moves on to
    // the network check and does not refresh again.
    if (InAppPurchase::Initted()) return TestIAPDialog::open();
    MustRead::tellFailure(SimpleTextDialogBase::basic(L["CONNECTION_DISRUPTED_TITLE"], L["NETCHECK_FAILED"]));
}

void onNetChecked(bool online) {
    // The delayed spinner is cancelled before the visible one is cleared; otherwise it could still
    // come up after the check and stay.
    TimeMan::cancelCall(&RefreshingData::showDimmed);
    RefreshingData::clear();
    if (online) make<TestIAPDialog>()->show();
}

} // namespace

void TestIAPDialog::open() {
    if (GameSettings::TestIAPSkus.empty()) return TopBar::port().updateNotificationStrip();
    if (WaitingForServer || isActive<TestIAPDialog>()) return;
    if (!InAppPurchase::Initted()) {
        WaitingForServer = true;
        return AppFlows::port().refreshAfterSleep(false, true, &onRefreshed);
    }
    TimeMan::callAfter(&RefreshingData::showDimmed, SPINNER_DELAY);
    ServerGate::ensureNetAvailable(&onNetChecked, true, true);
}

TestIAPDialog::TestIAPDialog()
    : DialogBase(true, true) {
    setName("testStore");
    // The page is as tall as its rows, so that a short list leaves no empty page beneath it.
    const auto layout = ClipLayout::createClip("link_vedivor_list", std::clamp(rowsListed(), 1, FRAMES));
    const double fullHeight = ClipLayout::createClip("link_vedivor_list", FRAMES)->height();
    const auto back = make<Button>(ButtonStyle::BackToMap, "", TapCallback{this, [this] { close(); }});
    back->setName("inst_backToMap");
    pressedByBack(back);
    back->setPosition(layout->find("inst_backToMap")->position());
    _buttons.push_back(back);
    _dialogContent = addChild(GlimUtils::spriteToGlimElement(layout));
    _dialogContent->setName("background");
    _iapContainer->setName("rows");
    const auto holder = addChild(make<GlimElementContainer>());
    // The offset sits on a holder, which leaves the position of the rows' own container at zero.
    holder->setPosition(LIST_PLACE);
    holder->addChild(_iapContainer);
    addChild(back);
    // A shorter page stands in the middle of the room that the whole one takes.
    setPosition({PLACE.x, PLACE.y + std::round((fullHeight - layout->height()) / 2)});
}

void TestIAPDialog::show(const Callback<>& onShow) {
    DialogBase::show();
    setInteractive(false);
    // The list stays clipped to where it will rest, so its rows wait for the landing.
    dropIn(Bounce(), 0.5,
           {this, [this, shown = onShow.retained()] {
                // The dialog can be closed while it drops; then neither the caller's callback nor
                // the product lookup runs.
                if (isClosing()) return;
                setInteractive(true);
                shown();
                const std::vector<Value> records = listedProducts();
                const auto first =
                    std::ranges::find_if(records, [](const Value& record) { return record["sku"].asBool(); });
                // With no SKU in the list the page stays empty, and no spinner is put up that
                // nothing would take down.
                if (first == records.end()) return;
                RefreshingData::show(false);
                // One product is asked for, and its answer is the signal to build all the rows.
                InAppPurchase::getProductBySkuWithCallback((*first)["sku"].asString(), {this, [this] { addRows(); }});
            }});
}

void TestIAPDialog::addRows() {
    // close() has already cleared the spinner in this case.
    if (isClosing()) return;
    RefreshingData::clear();
    std::string previous;
    for (const Value& record : listedProducts()) {
        const std::string sku = record["sku"].asString();
        const std::string name = record["name"].asString();
        // An SKU that contains the one just before it is marked as a variant. For "pack",
        // "pack_x", "pack_y" the second gets " B", while the third does not, because it is
        // compared with "pack_x".
        const bool variant = !previous.empty() && Text::contains(sku, previous);
        if (!sku.empty() && !name.empty())
            addRow(sku, LocalizedStrings::toUpperCase(L.orKey(name)) + (variant ? " B" : ""));
        // Updated for skipped records too, so the comparison is with the previous record and not
        // with the previous row.
        previous = sku;
    }
    startScrolling();
}

void TestIAPDialog::addRow(const std::string& sku, const std::string& name) {
    if (!_rowCard) _rowCard = GlimUtils::displayObjectToTexture(ClipLayout::createClip("link_testStoreRow"));
    _iapContainer->addChild(make<GlimImage>(_rowCard))->setPosition(0, _iapHeight);
    const auto button = make<Button>(ButtonStyle::GreenMed, InAppPurchase::getProductBySKU(sku)->localizedPrice(),
                                     TapCallback{this, [this, sku] { buy(sku); }});
    button->setPosition({BUTTON_X, _iapHeight});
    _buttons.push_back(_iapContainer->addChild(button));

    const auto format = TextStyles::getTextFormat(0, LABEL_SIZE, clips::TextAlign::Left);
    const auto label = _iapContainer->addChild(make<GlimTextRendered>(LABEL_BOX.width, LABEL_BOX.height, name, format));
    label->setFilters(TextStyles::getTextFilters(0, LABEL_SIZE));
    label->setPosition({LABEL_BOX.x, _iapHeight + LABEL_BOX.y});
    // Holds the top of the next row. With buttons 80 high the rows start at 0, 100 and 200, and
    // the total is then 300, to which startScrolling() adds one more gap.
    _iapHeight += button->height() + ROW_GAP;
}

void TestIAPDialog::startScrolling() {
    // The clip depends on where the page stands: with y() at 120 it runs from 180 to 640. It is
    // not updated later, so the page must be at rest here.
    _iapContainer->setScissorRect(Rect(0, y() + VIEWPORT_Y, AppBase::VisibleWidth, VIEWPORT_HEIGHT));
    TouchScroll::setTouchScroll(_iapContainer, VIEWPORT_HEIGHT, _iapHeight + ROW_GAP, {.eventSource = this});
}

void TestIAPDialog::buy(const std::string& sku) {
    if (isClosing() || !interactive()) return;
    setInteractive(false);
    // Success and failure both just unlock the list, and the dialog stays open for another
    // purchase.
    InAppPurchase::buyProduct(sku, {this, [this] { setInteractive(true); }});
}

void TestIAPDialog::close(const Callback<>& onClose) {
    // A repeated call still runs its own callback, at once, without starting a second rise.
    if (isClosing()) return onClose();
    TouchScroll::clearTouchScroll(_iapContainer);
    // The clip was set for the page at rest and would not follow it upwards, so the rows are
    // hidden before the page moves.
    _iapContainer->setVisible(false);
    RefreshingData::clear();
    DialogBase::close();
    // The callback runs after the rise and before cleanup(), while the dialog's contents still
    // exist.
    riseUp({this, [this, closed = heldBy(this, onClose)] {
                closed();
                cleanup();
            }});
}

void TestIAPDialog::cleanup() {
    // The list is emptied as it is read, so a second cleanup finds no buttons to release; the row
    // texture below is handled in the same way.
    for (const auto& button : std::exchange(_buttons, {})) button->cleanup();
    GlimUtils::disposeAtlases(_dialogContent);
    if (_rowCard) std::exchange(_rowCard, {})->atlas()->dispose();
    DialogBase::cleanup();
}
