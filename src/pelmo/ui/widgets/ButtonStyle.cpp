/*
 * Defines the fixed set of button looks and gathers the names of the pictures they use. Each look,
 * as it is constructed before main, adds its picture's name to one shared registry unless the name
 * is there already, and getTextureNames hands out that list. A look stores just a name, a type, an
 * effect and two scales; the text format and the filters are worked out from these on each call.
 */
#include "pelmo/ui/widgets/ButtonStyle.h"

#include "base/Immortal.h"
#include "pelmo/assets/TextStyles.h"

#include <algorithm>

namespace {

using Type = ButtonStyle::Type;
using enum ButtonStyle::Effect;

// Filled as the styles are made, before main, and so kept for the whole process.
struct Registry {
    std::vector<std::string> textureNames;
};

// Carried by the large green and orange looks. The large white ones keep 1 by 1 and differ from
// the default type in their letters.
constexpr double LARGE_X = 1.12;
constexpr double LARGE_Y = 1.25;

clips::Filters glow(uint32_t color, double strength) {
    return {clips::Filter::glow(color, 1, 5, 5, strength)};
}

clips::Filters shadow(uint32_t color) {
    return {clips::Filter::dropShadow(2, 45, color, 0.6, 2, 2, 5)};
}

} // namespace

// The registry lists names in the order of these definitions. Static objects of other source files
// may be constructed earlier than these, so their constructors must not use a style or count on a
// full list.
const ButtonStyle ButtonStyle::GreenXLarge("inst_Green_Big", Type::Large, GreenGlow, LARGE_X, LARGE_Y);
const ButtonStyle ButtonStyle::GreenLarge("inst_Green_Med", Type::Large, GreenGlow, LARGE_X, LARGE_Y);
const ButtonStyle ButtonStyle::GreenBig("inst_Green_Big", Type::Default, GreenGlow);
const ButtonStyle ButtonStyle::GreenMed("inst_Green_Med", Type::Default, GreenGlow);
const ButtonStyle ButtonStyle::GreenCircle("inst_Green_Circle");
const ButtonStyle ButtonStyle::GreenX("inst_Green_X");
const ButtonStyle ButtonStyle::RedX("inst_Red_X");
const ButtonStyle ButtonStyle::InsetX("inst_InsetX");
const ButtonStyle ButtonStyle::InsetInfo("inst_info");
const ButtonStyle ButtonStyle::CheckBox("inst_Check_Box");
const ButtonStyle ButtonStyle::GreenCheck("inst_Green_Check");
const ButtonStyle ButtonStyle::OrangeXLarge("inst_Orange_Big", Type::Large, OrangeGlow, LARGE_X, LARGE_Y);
const ButtonStyle ButtonStyle::OrangeLarge("inst_Orange_Med", Type::Large, OrangeGlow, LARGE_X, LARGE_Y);
const ButtonStyle ButtonStyle::OrangeBig("inst_Orange_Big", Type::Default, OrangeGlow);
const ButtonStyle ButtonStyle::OrangeMed("inst_Orange_Med", Type::Default, OrangeGlow);
const ButtonStyle ButtonStyle::OrangeCircle("inst_Orange_Circle");
const ButtonStyle ButtonStyle::WhiteXLarge("inst_White_Big", Type::Large, WhiteShadow);
const ButtonStyle ButtonStyle::WhiteLarge("inst_White_Med", Type::Large, WhiteShadow);
const ButtonStyle ButtonStyle::WhiteBig("inst_White_Big", Type::Black, WhiteShadow);
const ButtonStyle ButtonStyle::WhiteMed("inst_White_Med", Type::Black, WhiteShadow);
const ButtonStyle ButtonStyle::White2Big("inst_White_Big", Type::Default, GreyGlow);
const ButtonStyle ButtonStyle::White2Med("inst_White_Med", Type::Default, HardGreyGlow);
const ButtonStyle ButtonStyle::BackToMap("inst_backToMap");
const ButtonStyle ButtonStyle::Close("inst_Close");
const ButtonStyle ButtonStyle::Replay("inst_Replay");
const ButtonStyle ButtonStyle::NewReplay("inst_newReplay");
const ButtonStyle ButtonStyle::NewLeftArrow("inst_newLeftArrow");
const ButtonStyle ButtonStyle::NewRightArrow("inst_newRightArrow");

ButtonStyle::ButtonStyle(const char* textureName, Type type, Effect effect, double scaleX, double scaleY)
    : _textureName(textureName)
    , _type(type)
    , _effect(effect)
    , _scaleX(scaleX)
    , _scaleY(scaleY) {
    auto& names = lifelong<Registry>().textureNames;
    // Compares the text, not the pointer: GreenXLarge adds inst_Green_Big, and GreenBig, which
    // shows the same picture, adds nothing. The style itself keeps the bare pointer, so the name
    // must be a literal or live as long.
    if (std::ranges::find(names, textureName) == names.end()) names.emplace_back(textureName);
}

const std::vector<std::string>& ButtonStyle::getTextureNames() {
    return lifelong<Registry>().textureNames;
}

// Type decides both size and colour, so a look cannot be large and black at once: Large gives 42
// in the pale colour, Black gives 38 in black.
clips::TextFormat ButtonStyle::textFormat() const {
    clips::TextFormat format;
    format.font = TextStyles::EMBEDDED_FONT_STANDARD;
    format.size = _type == Type::Large ? 42 : 38;
    format.color = _type == Type::Black ? 0x000000 : 0xFFFFD0;
    return format;
}

clips::Filters ButtonStyle::textFilters() const {
    // There is no default case, so a compiler that warns about unhandled enumerators will point
    // here when an Effect is added. The return below serves a value outside the enumeration.
    switch (_effect) {
    case Shadow: return shadow(0x000000);
    case WhiteShadow: return shadow(0xFFFFFF);
    case GreenGlow: return glow(0x0E7F00, 10);
    case OrangeGlow: return glow(0xE62E00, 10);
    case GreyGlow: return glow(0x333333, 10);
    case HardGreyGlow: return glow(0x333333, 100);
    }
    return {};
}

// Equality covers all five members, the name by its pointer. The constructor is private, so a
// style held elsewhere is a copy of one defined above and still equals it. A new round look has to
// be added to this list by hand.
bool ButtonStyle::isCircle() const {
    return *this == OrangeCircle || *this == GreenCircle || *this == BackToMap || *this == Replay;
}
