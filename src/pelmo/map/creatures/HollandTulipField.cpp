/*
 * Fills a field with the flowers of one tulip group, one clip for each matrix and all of the
 * group's colour. The constructor picks the group, places the field and starts the flowers; each
 * flower's end then counts down to the field's own.
 */
#include "pelmo/map/creatures/HollandTulipField.h"

#include "pelmo/map/creatures/MapAnimationGroup.h"

namespace {

constexpr double FIELD_SCALE = 0.5;
constexpr double DEBUG_FRAMES_PER_SECOND = 48;

int chooseVersion() {
    if (!MapAnimation::GlobalDebug) {
        return MapAnimation::RollDieMinMax(HollandTulipField::MIN_VERSION, HollandTulipField::MAX_VERSION);
    }
    if (HollandTulipField::DebugVersion > HollandTulipField::MAX_VERSION) {
        HollandTulipField::DebugVersion = HollandTulipField::MIN_VERSION;
    }
    // The counter moves on after use: version 42 leaves it at 43, and the next call wraps it to 1
    // before taking it.
    return HollandTulipField::DebugVersion++;
}

} // namespace

// Red is the fallback, so an unknown colour gets the red clip too.
std::string HollandTulipField::clipOf(std::string_view colour) {
    if (colour == COLOR_PURPLE) return "ma_tulipPurple";
    if (colour == COLOR_ORANGE) return "ma_tulipOrange";
    if (colour == COLOR_WHITE) return "ma_tulipWhite";
    if (colour == COLOR_YELLOW) return "ma_tulipYellow";
    return "ma_tulipRed";
}

HollandTulipField::HollandTulipField(int /*number*/, MapAnimationGroup& group)
    : _tulipGroup(&MapPositionsHolland::forVersion(chooseVersion())) {
    setName(std::string(_tulipGroup->constant));
    setPosition(group.pointOf("inst_tulipField" + std::to_string(_tulipGroup->field)));
    // The matrices are relative to the bed's point and shrink with the field: a tx of 100 puts a
    // flower 50 from that point.
    setScale(FIELD_SCALE);
    const std::string clip = clipOf(_tulipGroup->colour);
    for (const Matrix& matrix : MapPositionsHolland::flowers(*_tulipGroup)) {
        ++_flowersPlaying;
        const Ref<Animation> flower = _flowers.emplace_back(group.getAutoAnimation(clip));
        flower->SetOnComplete({this, &HollandTulipField::checkForComplete});
        flower->applyMatrix2DValues(matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty);
        if (GlobalDebug) flower->SetFramesPerSecond(DEBUG_FRAMES_PER_SECOND);
        addAnimation(flower);
        flower->Play();
    }
}

void HollandTulipField::checkForComplete() {
    if (--_flowersPlaying <= 0) complete();
}
