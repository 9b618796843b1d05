// The turning wheel and its lights.
#include "pelmo/screens/wheel/Wheel.h"

#include "glimmet/GlimUtils.h"
#include "messages/proto/common.pb.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/screens/wheel/WheelArt.h"
#include "pelmo/screens/wheel/WheelSlots.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>

#include <fmt/format.h>

namespace {

constexpr double OCTANT = 45;
constexpr double ICON_JITTER = 5;
constexpr int LAST_TOKEN_ICON = 7;
// Between a multiplier's words and its wedge's edges, and how far beyond the coins they may move.
constexpr double WEDGE_MARGIN = 4;
constexpr double MULTIPLIER_REACH = 60;

// Spins and items have pictures of their own on the paid wheel only; the free wheel shows its slot's icon for them.
Ref<GlimImage> iconFor(WheelArt& art, const WheelSlot& slot, bool free) {
    if (slot.type == msg::Prize::MULTIPLIER && (slot.quantity == 5 || slot.quantity == 2)) {
        return make<GlimImage>(art.texture(fmt::format("multiplier_{}x", slot.quantity)));
    }
    if (slot.type == msg::Prize::SPINS && !free) return make<GlimImage>(art.texture("spinToken_1"));
    if (const auto card =
            slot.type == msg::Prize::ITEM && !free ? Textures::getPremiumItemIconSmallTexture(slot.itemID) : nullptr) {
        const auto icon = make<GlimImage>(card);
        icon->center();
        return icon;
    }
    const int number = slot.type == msg::Prize::TEES ? 11 : std::clamp(slot.icon, 1, LAST_TOKEN_ICON);
    return make<GlimImage>(art.texture(fmt::format("wheelToken_{}", number)));
}

// A multiplier's words run out along its wedge, which may be too narrow for their height at the coins' distance: they
// move out towards the rim, and shrink only if they do not fit there either. They are not tilted. So do the coins of
// the free wheel, whose wedges are narrow, `outward` further still.
void fitInWedge(GlimImage& icon, const WheelSlot& slot, double outward = 0) {
    const Rect box = icon.getBounds(Ref<GlimElement>(&icon));
    const double halfHeight = std::max(-box.y, box.bottom());
    const double spread = std::tan(toRadians(slot.width / 2));
    // The distance at which the end nearer the hub is as wide as the words are high.
    double scale = icon.scaleX();
    double distance = std::max(Wheel::SLOT_DIST, (halfHeight * scale + WEDGE_MARGIN) / spread - box.x * scale);
    if (const double farthest = Wheel::SLOT_DIST + MULTIPLIER_REACH; distance > farthest) {
        scale = (farthest * spread - WEDGE_MARGIN) / (halfHeight - box.x * spread);
        distance = farthest;
    }
    icon.setScale(scale);
    icon.setPosition(Point::polar(distance + outward, toRadians(slot.angle)));
    icon.setRotation(slot.angle);
}

std::string wedgeFor(int icon) {
    if (icon == 0) return "goldWedge";
    if (icon == 1) return fmt::format("greenWedge_{}", Util::randRangeInt(1, 4));
    return icon == 2 ? "blueWedge" : "pplWedge";
}

// An icon that has been lifted off its wheel, following its place there.
class LiftedIcon : public RefCounted {
public:
    LiftedIcon(const Ref<Wheel>& wheel, const Ref<GlimImage>& icon)
        : _wheel(wheel)
        , _icon(icon)
        , _index(wheel->getChildIndex(icon))
        , _place(icon->position())
        , _rotation(icon->rotation())
        , _scale(icon->scaleX()) {
        wheel->parent()->addChildAt(icon, wheel->parent()->numChildren() - 1);
        icon->setRotation(_rotation + wheel->rotation());
        follow();
        _frames = TimeMan::frameListen({this, &LiftedIcon::follow});

        std::vector<double> rocking;
        for (int swing = 7; swing >= 3; --swing)
            rocking.insert(rocking.end(), {icon->rotation() + swing, icon->rotation() - swing});
        rocking.push_back(icon->rotation());
        _rocking = GenericEaser::stepProp(icon, "rotation", rocking, std::vector<double>(rocking.size(), 0.1));
        GenericEaser::scaleTo(icon, _scale * 1.5, _scale * 1.5, 0.2);
        TimeMan::callAfter(
            [icon, scale = _scale] { GenericEaser::scaleTo(icon, scale, scale, 0.8, GenericEaser::ELASTIC); }, 0.5);
    }

private:
    void follow() {
        if (_wheel->stage() && !_wheel->rotating())
            return _icon->setPosition(_wheel->getLocalTransform().transform(_place));
        _frames.reset();
        if (_rocking) _rocking->terminate();
        _wheel->addChildAt(_icon, std::min(_index, _wheel->numChildren()));
        _icon->setPosition(_place);
        _icon->setRotation(_rotation);
        _icon->setScale(_scale);
    }

    Ref<Wheel> _wheel;
    Ref<GlimImage> _icon;
    int _index;
    Point _place;
    double _rotation;
    double _scale;
    WeakRef<GenericEaser> _rocking;
    Subscription _frames;
};

} // namespace

Wheel::Wheel(WheelArt& art, bool free)
    : _free(free) {
    setName(free ? "freeWheel" : "paidWheel");
    free ? addWedges(art) : static_cast<void>(addImage(art.texture("DailySpin_Wheel")));
    for (const WheelSlot& slot : WheelSlots::of(free)) {
        const auto icon = addChild(iconFor(art, slot, free));
        icon->setInteractive(false);
        const double distance = SLOT_DIST + Util::randSpread(ICON_JITTER);
        const double tilt = Util::randSpread(ICON_JITTER);
        icon->setScale(free ? 0.8 : 1);
        if (slot.type == msg::Prize::MULTIPLIER) {
            fitInWedge(*icon, slot);
        } else if (free) {
            // Only outwards, and untilted, so that no coin reaches over its wedge's borders.
            fitInWedge(*icon, slot, distance - SLOT_DIST + ICON_JITTER);
        } else {
            icon->setPosition(Point::polar(distance, toRadians(slot.angle)));
            icon->setRotation(slot.angle + tilt);
        }
        _icons.push_back(icon);
    }
}

void Wheel::addWedges(WheelArt& art) {
    for (const WheelSlot& slot : WheelSlots::of(true))
        addImage(art.texture(wedgeFor(slot.icon)))->setRotation(slot.angle);
    const double firstEdge = -WheelSlots::of(true).front().width / 2;
    for (int octant = 0; octant < 8; ++octant)
        addImage(art.texture("wheelDivider"))->setRotation(firstEdge + octant * OCTANT);
}

Ref<GlimImage> Wheel::getPrizeImage(int index) const {
    return index >= 0 && index < std::ssize(_icons) ? _icons[index] : nullptr;
}

void Wheel::animatePrizeIcon(int index) {
    const auto icon = getPrizeImage(index);
    if (icon && parent() && icon->parent() == this) make<LiftedIcon>(this, icon);
}

void Wheel::setRotation(double degrees) {
    _turned = degrees;
    GlimElementContainer::setRotation(degrees);
}

void Wheel::setRotating(bool rotating) {
    _rotating = rotating;
    if (!rotating) _turned = Util::normalizeAngle(_turned);
}

void Wheel::setDarken(double level) {
    _brightness = level;
    GlimUtils::setObjectColor(this, level, level, level);
}

PipeLights::PipeLights(WheelArt& art) {
    for (auto& pipe : _pipes) {
        pipe = make<GlimElementContainer>();
        pipe->setVisible(false);
        for (const double alpha : {1.0, 1.0, 1.0, 1.0, 1.0, 0.8, 0.5}) {
            pipe->addImage(art.texture("pipe_light"), 83 + 25 * pipe->numChildren())->setAlpha(alpha);
        }
    }
}

void PipeLights::addToWheel(Wheel& wheel) {
    for (const auto& pipe : _pipes) wheel.addChild(pipe);
}

void PipeLights::start(int segment) {
    _pipes[0]->setRotation((segment - 0.5) * OCTANT);
    _pipes[1]->setRotation((segment + 0.5) * OCTANT);
    for (const auto& pipe : _pipes) pipe->setVisible(true);
    _chasing = TimeMan::frameListen({this, &PipeLights::chase});
}

void PipeLights::stop() {
    for (const auto& pipe : _pipes) pipe->setVisible(false);
    _chasing.reset();
}

void PipeLights::chase() {
    const int phase = static_cast<int>(++_frames / 4 % 3);
    for (const auto& pipe : _pipes) {
        for (int light = 0; light < pipe->numChildren(); ++light)
            pipe->getChildAt(light)->setVisible(light % 3 == phase);
    }
}
