// The Buy / Cancel sheet of the billing stand-in.
#include "platform/services/BillingSheet.h"

#include "platform/InputEvents.h"
#include "platform/clips/InputEvents.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"
#include "platform/services/Sheets.h"

namespace platform {
namespace {

// Between the foot of the frame's shadow and the screen's foot, in the units of its page.
constexpr double FOOT_MARGIN = 12;

} // namespace

BillingSheet::BillingSheet(const std::string& price, const Callback<bool>& onClosed)
    : _onClosed(onClosed) {
    setName("billingSheet");
    const Ref<clips::MovieClip> page = Sheets::open(*this, "link_billingSheet");
    // It rises from the screen's foot, as a store's own sheet does: over the sign that tells of the purchase there,
    // and clear of the title of the dialog that sells, above. Its frame stands whole, with its lower rim and shadow,
    // just above that foot.
    const auto sheet = page->parent();
    const clips::Stage& screen = clips::Stage::instance();
    sheet->setY(screen.stageHeight() - (page->getBounds(*page).bottom() + FOOT_MARGIN) * sheet->scaleY());
    page->field("inst_price")->setText(price);
    Sheets::wireButton(page->clip("inst_buy"), {this, [this] { close(true); }});
    Sheets::wireButton(page->clip("inst_cancel"), {this, [this] { close(false); }});
    _keys = clips::Stage::instance().addEventListener(clips::KeyEvent::KEY_DOWN, {this, &BillingSheet::onKey});
}

void BillingSheet::onKey(clips::KeyEvent& event) {
    event.preventDefault();
    if (event.keyCode == Key::BACK) close(false);
}

void BillingSheet::close(bool confirmed) {
    const Ref<BillingSheet> self = this;
    _keys.reset();
    removeFromParent();
    std::exchange(_onClosed, {})(confirmed);
}

} // namespace platform
