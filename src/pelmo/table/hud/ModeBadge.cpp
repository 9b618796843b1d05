/*
 * Stacks two pictures bearing the same text and, while shown, swings the opacity of the upper one.
 * An ease that ends calls pulse again, so the swing goes on until stopPulse or until the badge is
 * off the stage.
 */
#include "pelmo/table/hud/ModeBadge.h"

#include "pelmo/table/hud/PartImage.h"
#include "platform/clips/Library.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

ModeBadge::ModeBadge(const clips::MovieClip& part, const std::string& text) {
    for (const int frame : {1, 2}) {
        const auto face = clips::Library::create(part.className(), frame);
        Util::setText(face->findField(part.name()), text);
        // The second pass overwrites the first, so _glow ends as frame 2.
        _glow = addChild(imageOfPart(face));
    }
    setName(part.name());
    setPosition(part.position());
    setVisible(false);
}

ModeBadge::~ModeBadge() = default;

void ModeBadge::setShown(bool shown) {
    if (shown == visible()) return;
    setVisible(shown);
    stopPulse();
    if (shown) pulse();
}

void ModeBadge::dispose() {
    stopPulse();
}

void ModeBadge::pulse() {
    if (!stage()) return;
    const double from = _glow->alpha();
    // From 1 the target is 0, and from 0 it is 1.
    _pulse = GenericEaser::ease(_glow, 1, GenericEaser::SINE, {this, &ModeBadge::pulse})
                 ->addProp("alpha", from, std::abs(from - 1));
}

void ModeBadge::stopPulse() {
    if (_pulse) _pulse->terminate();
    // From half-way the glow would hardly swing.
    _glow->setAlpha(1);
}
