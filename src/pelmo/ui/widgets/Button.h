// A button in one of the named styles, with a label; also the plain check box.
#pragma once

#include "pelmo/ui/widgets/ButtonBase.h"
#include "pelmo/ui/widgets/ButtonStyle.h"

class GenericEaser;

enum class ButtonCurrency { CURRENCY_NONE, CURRENCY_TOKEN };

struct ButtonOptions {
    // Kept free on each side of the label.
    int textMargin = 18;
    // One of TextStyles, or -1 for the button style's own format.
    int textStyle = -1;
    bool disableOnClick = false;
    ButtonCurrency currency = ButtonCurrency::CURRENCY_NONE;
    bool clickOnRelease = false;
};

//     addChild(make<Button>(ButtonStyle::RedX, "", TapCallback{this, &Dialog::close}));
class Button : public ButtonBase {
public:
    // Builds the atlas of all the styles' pictures, unless it exists.
    static void init();
    // The picture of a style.
    static Ref<GlimTexture> texture(const ButtonStyle& style);

    explicit Button(const ButtonStyle& style, const std::string& label = {}, const TapCallback& onClick = {},
                    const ButtonOptions& options = {});

    void setLabel(const std::string& label);
    // The token currency puts a token before the label.
    void setCurrencyType(ButtonCurrency currency);
    bool usesCurrencyIcon() const { return _currency != ButtonCurrency::CURRENCY_NONE; }
    void addChildToCenter(const Ref<GlimElement>& child);

    // Only for ButtonStyle::CheckBox.
    bool isChecked() const { return _isChecked; }
    void setChecked(bool checked);

    void setHit(const Ref<GlimElement>& source) override;
    void centerText() override;

private:
    void buildLabel();
    void buildCheckMark();
    void onToggle(MouseEvent& event);

    ButtonStyle _style;
    int _textMargin;
    int _textStyle;
    ButtonCurrency _currency;
    Ref<GlimImage> _currencyIcon;
    Ref<GlimImage> _check;
    WeakRef<GenericEaser> _checkTween;
    bool _isChecked = false;
};
