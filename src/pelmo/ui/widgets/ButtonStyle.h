// The named looks of Button: a picture of the shared atlas, and how the label is set on it.
#pragma once

#include "platform/clips/Filter.h"
#include "platform/clips/TextFormat.h"

class ButtonStyle {
public:
    enum class Type { Default, Large, Black };
    enum class Effect { Shadow, GreenGlow, OrangeGlow, WhiteShadow, GreyGlow, HardGreyGlow };

    static const ButtonStyle GreenXLarge, GreenLarge, GreenBig, GreenMed, GreenCircle, GreenX, RedX, InsetX, InsetInfo;
    static const ButtonStyle CheckBox, GreenCheck, OrangeXLarge, OrangeLarge, OrangeBig, OrangeMed, OrangeCircle;
    static const ButtonStyle WhiteXLarge, WhiteLarge, WhiteBig, WhiteMed, White2Big, White2Med;
    static const ButtonStyle BackToMap, Close, Replay, NewReplay, NewLeftArrow, NewRightArrow;

    // The parts of link_ButtonArray that the styles show, each once.
    static const std::vector<std::string>& getTextureNames();

    const char* textureName() const { return _textureName; }
    clips::TextFormat textFormat() const;
    clips::Filters textFilters() const;
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    bool isCircle() const;
    bool isCheckbox() const { return *this == CheckBox; }

    bool operator==(const ButtonStyle&) const = default;

private:
    explicit ButtonStyle(const char* textureName, Type type = Type::Default, Effect effect = Effect::Shadow,
                         double scaleX = 1, double scaleY = 1);

    const char* _textureName;
    Type _type;
    Effect _effect;
    double _scaleX;
    double _scaleY;
};
