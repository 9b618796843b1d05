// Util's fitting of text into fields, and its font tables.
#include "base/Immortal.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "platform/clips/Fonts.h"
#include "platform/clips/Picture.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"
#include "zeph/UtilDisplay.h"
#include "zeph/console/Console.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

using clips::TextField;
using clips::TextFormat;

namespace {

struct FontMappingInfo {
    std::string Font;
    bool Embedded = false;
};

// The fonts that each text may use, as the language chose them.
struct Fonts {
    std::map<std::string, FontMappingInfo> FontMapping;
    std::optional<FontMappingInfo> CatchAllFontMapping;
    std::map<std::string, std::string> SystemFontMapping;
    std::set<std::string> ValidSystemFonts;
    std::set<std::string> ValidEmbeddedFonts;
    std::string textLocale;
};

Fonts& fonts() {
    return immortal<Fonts>();
}

void ensureFontsListed() {
    if (fonts().ValidSystemFonts.empty() && fonts().ValidEmbeddedFonts.empty()) Util::initValidSystemFonts();
}

// Maps the font to that of the language, and lowers the accented capitals that it lacks.
void localise(TextFormat& format, std::string& text) {
    if (fonts().CatchAllFontMapping) {
        format.font = fonts().CatchAllFontMapping->Font;
    } else if (const auto mapping = fonts().FontMapping.find(format.font); mapping != fonts().FontMapping.end()) {
        format.font = mapping->second.Font;
    }
    static constexpr std::pair<const char*, const char*> LOWERED[] = {
        {"À", "à"}, {"Ë", "ë"}, {"Ä", "ä"}, {"Ö", "ö"}, {"Ü", "ü"}};
    for (const auto& [capital, small] : LOWERED) {
        if (Text::contains(text, capital) && !clips::Fonts::hasGlyphs(format.font, capital)) {
            text = Text::replaceAll(text, capital, small);
        }
    }
}

// Gives the field the format, in a device font when the embedded one lacks a glyph.
void applyFormatFor(TextField& field, TextFormat format, std::string text) {
    ensureFontsListed();
    std::ranges::replace_if(
        text, [](char letter) { return letter == '\n' || letter == '\r'; }, ',');
    field.setEmbedFonts(fonts().ValidEmbeddedFonts.contains(format.font) && clips::Fonts::hasGlyphs(format.font, text));
    if (!field.embedFonts()) {
        format.font = Util::findValidSystemFont(format.font);
        format.bold = format.italic = false;
    }
    field.setTextFormat(std::move(format));
}

// The room that several lines leave free below them, in font sizes.
double getDiffOffset(const std::string& font) {
    const auto is = [&](const char* name, const char* locale) {
        return Text::contains(font, name) && Text::contains(fonts().textLocale, locale);
    };
    if (is("Arial", "ja") || is("Arial", "ko")) return 1;
    return is("Carto", "") || is("Impact", "ru") ? 0.95 : 0.3;
}

void shrinkLines(TextField& field) {
    constexpr double STEP = 2;
    constexpr double SMALLEST = 12;
    constexpr double SIDE_ROOM = 6;
    const double freeRoom = getDiffOffset(field.textFormat().font);
    // A word too long for a line is shrunk rather than broken.
    const auto overflows = [&] {
        const bool unbroken = field.numLines() == 1 || !field.wordWrap();
        return field.textHeight() > field.boxHeight() * std::abs(field.scaleY()) - field.textFormat().size * freeRoom ||
               (unbroken && field.textWidth() > field.boxWidth() * std::abs(field.scaleX()) - SIDE_ROOM) ||
               field.breaksAWord();
    };
    while (field.textFormat().size - STEP >= SMALLEST && overflows()) field.setFontSize(field.textFormat().size - STEP);
}

void shrinkLine(TextField& field, double filterWidth) {
    constexpr double SMALLEST = 8;
    constexpr double SMALLEST_TO_SHRINK = 10;
    const auto overflows = [&] {
        return field.maxScrollH() > 0 || field.textWidth() * field.scaleX() + filterWidth > field.width();
    };
    for (double size = field.textFormat().size; size >= SMALLEST_TO_SHRINK && overflows();) {
        const double share = field.width() / (field.width() + field.maxScrollH() + filterWidth);
        const double smaller = std::max(SMALLEST, std::floor(size * share));
        if (smaller >= size) return;
        field.setFontSize(size = smaller);
    }
}

// The most characters that a field of a fixed box can show: as many of the narrowest letters, a fifth of their size
// wide, as fill its lines at the smallest size that it shrinks to. What lies beyond never shows, and laying it out
// would cost as much as its length on every step of the shrinking.
int mostShownCharacters(const TextField& field) {
    constexpr double SMALLEST = 8;
    constexpr double NARROWEST = 0.2;
    const double perLine = std::ceil(std::max(field.boxWidth(), 1.0) / (SMALLEST * NARROWEST));
    const double lines = field.multiline() ? std::ceil(std::max(field.boxHeight(), 1.0) / SMALLEST) : 1;
    return toInt(std::min(perLine * lines, 1e6));
}

Ref<clips::DisplayObject> replaceByPicture(const Ref<TextField>& field) {
    const auto parent = field->parent();
    const std::string name = field->name() + "_bitmap";
    parent->removeChild(parent->getChildByName(name));

    const Matrix scale = Matrix::scaling(field->scaleX(), field->scaleY());
    const Rect bounds = field->boundsUnder(scale);
    auto bitmap = make<clips::Bitmap>(ceilToInt(bounds.width), ceilToInt(bounds.height));
    bitmap->draw(*field, Matrix::translation(-bounds.x, -bounds.y) * scale);

    auto picture = make<clips::Picture>(bitmap);
    picture->setName(name);
    picture->setPosition(field->position());
    picture->setRotation(field->rotation());
    parent->addChildAt(picture, parent->getChildIndex(field));
    field->setText("");
    return picture;
}

Ref<clips::DisplayObject> settleDeviceFont(const Ref<TextField>& field, bool mayStayTurned) {
    constexpr double UPRIGHT_DEGREES = 0.01;
    double turn = 0;
    for (Ref<clips::DisplayObject> step = field; step && !step.as<clips::Stage>(); step = step->parent()) {
        turn += step->rotation();
    }
    if (mayStayTurned && std::abs(turn) >= UPRIGHT_DEGREES) return replaceByPicture(field);
    if (turn != 0) field->setRotation(field->rotation() - turn);
    return field;
}

// Cuts the whole clip to a picture of the field's letters.
void maskByPicture(const Ref<clips::Sprite>& clip, TextField& field) {
    constexpr double MARGIN = 5;
    constexpr double SHRUNK = 0.9;
    const auto gradient = clip->part("inst_gradient");
    auto picture = clip->getChildByName("mask_text").as<clips::Picture>();
    if (!picture) {
        picture = make<clips::Picture>(
            make<clips::Bitmap>(toInt(gradient->width() + 2 * MARGIN), toInt(gradient->height() + 2 * MARGIN)));
        picture->setName("mask_text");
    }
    const Rect bounds = field.bounds();
    field.setFontSize(field.textFormat().size * SHRUNK);
    const double left = bounds.x - bounds.width * (1 - SHRUNK) / 2;
    picture->bitmap()->clear();
    picture->bitmap()->draw(field,
                            Matrix::scaling(field.scaleX(), field.scaleY()) * Matrix::translation(-left, -bounds.y));

    picture->setBlendMode(clips::BlendMode::Alpha);
    picture->setPosition(gradient->position() - Point{MARGIN, MARGIN});
    clip->setBlendMode(clips::BlendMode::Layer);
    clip->addChild(picture);
}

// Whether some of the laid-out text lies outside the field's box: a line that runs past its sides, or lines below the
// last that it shows. A field that follows its text never does.
bool runsPastItsBox(const TextField& field) {
    if (field.autoSize() != clips::AutoSize::None) return false;
    const bool unbroken = !field.multiline() || field.numLines() == 1 || !field.wordWrap();
    return (unbroken && field.maxScrollH() > 0) || (field.multiline() && field.maxScrollV() > 1);
}

// The longest start of the part that, with an ellipsis after it and the rest of the text around, fits inside the box
// at `least` at least; the ellipsis alone when none does. The part is the whole text unless it is found in it.
void cutToFit(TextField& field, const std::string& text, std::string_view part, double designed, double least,
              const std::function<void()>& fit) {
    const bool hasEllipsis = !field.embedFonts() || clips::Fonts::hasGlyphs(field.textFormat().font, "\u2026");
    const std::string ellipsis = hasEllipsis ? "\u2026" : "...";
    const size_t at = part.empty() ? std::string::npos : text.find(part);
    const std::string before = at == std::string::npos ? "" : text.substr(0, at);
    const std::string after = at == std::string::npos ? "" : text.substr(at + part.size());
    const std::u32string letters = Text::decode(at == std::string::npos ? std::string_view(text) : part);
    const auto tryLength = [&](size_t count) {
        std::u32string start = letters.substr(0, count);
        while (!start.empty() && (start.back() == U' ' || start.back() == U'\u00A0')) start.pop_back();
        field.setFontSize(designed);
        field.setText(before + Text::encode(start) + ellipsis + after);
        fit();
        return field.textFormat().size >= least && !runsPastItsBox(field);
    };
    // Fewer letters never need a smaller size.
    size_t fits = 0;
    size_t fails = letters.size();
    while (fails - fits > 1) {
        const size_t middle = (fits + fails) / 2;
        (tryLength(middle) ? fits : fails) = middle;
    }
    tryLength(fits);
    field.setFontSize(std::max(field.textFormat().size, std::min(least, designed)));
}

} // namespace

void Util::initValidSystemFonts() {
    for (const std::string& name : clips::Fonts::deviceNames()) fonts().ValidSystemFonts.insert(name);
    for (const std::string& name : clips::Fonts::embeddedNames()) {
        fonts().ValidEmbeddedFonts.insert(name);
        // A friend's name in another script is no error.
        fonts().SystemFontMapping.emplace(name, clips::Fonts::SANS);
    }
}

void Util::addFontMapping(const std::string& from, const std::string& to, bool embedded) {
    const FontMappingInfo mapping{to, embedded};
    if (from == "*") {
        fonts().CatchAllFontMapping = mapping;
    } else {
        fonts().FontMapping[from] = mapping;
    }
}

void Util::addSystemFontMapping(const std::string& from, const std::vector<std::string>& to) {
    ensureFontsListed();
    if (fonts().ValidSystemFonts.contains(from)) return;
    for (const std::string& candidate : to) {
        if (fonts().ValidSystemFonts.contains(candidate)) fonts().SystemFontMapping[from] = candidate;
    }
}

std::string Util::findValidSystemFont(const std::string& fontName) {
    ensureFontsListed();
    if (fontName == clips::Fonts::SANS || fonts().ValidSystemFonts.contains(fontName)) return fontName;
    if (const auto mapped = fonts().SystemFontMapping.find(fontName); mapped != fonts().SystemFontMapping.end())
        return mapped->second;
    Console::error("Couldn't find suitable replacement for " + fontName);
    return "Arial";
}

void Util::setTextLocale(std::string locale) {
    fonts().textLocale = std::move(locale);
}

namespace {

// Fits a text as setText does; with `leastShare`, a text that would shrink below that share of its designed size is
// cut short instead, at the end of `cutPart` or of the whole, and shrinks no further than that. Either way a text that
// its box cannot hold at the smallest size is cut so.
Ref<clips::DisplayObject> fitText(const Ref<TextField>& textField, std::string text, bool useLocale,
                                  bool rotateSystemFonts, bool considerParentFilters, bool autoSize,
                                  std::optional<double> leastShare, std::string_view cutPart = {}) {
    if (!textField) return {};
    if (text.empty()) {
        textField->setText("");
        return textField;
    }
    textField->setMouseEnabled(false);
    Util::fixBevelFilters(textField);

    if (autoSize && textField->autoSize() == clips::AutoSize::None) {
        if (const int most = mostShownCharacters(*textField); Text::length(text) > most) text = Text::left(text, most);
    }
    TextFormat format = textField->textFormat();
    if (useLocale) localise(format, text);
    format.size = textField->designedSize().value_or(format.size);
    textField->setDesignedSize(format.size);
    const double designed = format.size;
    applyFormatFor(*textField, std::move(format), text);
    textField->setText(text);

    const auto fit = [&] {
        if (autoSize && !textField->multiline()) {
            shrinkLine(*textField, Util::getFilterWidth(textField, considerParentFilters));
        } else if (autoSize && textField->autoSize() == clips::AutoSize::None) {
            shrinkLines(*textField);
        }
    };
    fit();
    if (autoSize && leastShare && textField->textFormat().size < designed * *leastShare)
        cutToFit(*textField, text, cutPart, designed, designed * *leastShare, fit);
    // A text too long for the box even at the smallest size that it shrinks to loses its end instead of running out,
    // and, cut as it is anyway, keeps the size of a cut name, so that what is left can be read.
    if (autoSize && runsPastItsBox(*textField)) {
        const double least = std::max(textField->textFormat().size, designed * Util::LEAST_SHARE_BEFORE_CUTTING);
        cutToFit(*textField, text, cutPart, designed, least, fit);
    }
    if (textField->embedFonts() || !textField->parent() || textField->isInput()) return textField;
    return settleDeviceFont(textField, rotateSystemFonts);
}

} // namespace

Ref<clips::DisplayObject> Util::setText(const Ref<TextField>& textField, std::string text, bool useLocale,
                                        bool rotateSystemFonts, bool considerParentFilters, bool autoSize) {
    return fitText(textField, std::move(text), useLocale, rotateSystemFonts, considerParentFilters, autoSize, {});
}

Ref<clips::DisplayObject> Util::setCutText(const Ref<TextField>& textField, std::string text, std::string_view part,
                                           double leastShare, bool useLocale) {
    return fitText(textField, std::move(text), useLocale, true, false, true, leastShare, part);
}

void Util::setMaskText(const Ref<clips::Sprite>& clip, const std::string& text, bool useLocale) {
    const auto field = clip->field("inst_text");
    setText(field, text, useLocale, true, true);
    fixBevelFilters(clip);
    const auto gradient = clip->getChildByName("inst_gradient");
    // A field that has a gradient of its own needs no mask, in any font.
    if (!gradient) return;
    field->embedFonts() ? gradient->setMask(field) : maskByPicture(clip, *field);
}

Ref<TextField> Util::setHtmlText(const Ref<TextField>& textField, const std::string& text, bool mouse_enabled) {
    if (!textField) return {};
    textField->setMouseEnabled(mouse_enabled);
    TextFormat format = textField->textFormat();
    std::string html = text;
    localise(format, html);
    textField->setTextFormat(format);
    textField->setHtmlText(html);
    checkForValidFontWithText(textField);

    constexpr double GUTTERS = 2 * TextField::GUTTER;
    const double scale = std::min(textField->width() / (textField->textWidth() + GUTTERS + getFilterWidth(textField)),
                                  textField->height() / (textField->textHeight() + GUTTERS));
    if (scale >= 1) return textField;
    textField->setScale(scale);
    using enum clips::TextAlign;
    textField->setAutoSize(format.align == Left    ? clips::AutoSize::Left
                           : format.align == Right ? clips::AutoSize::Right
                                                   : clips::AutoSize::Center);
    return textField;
}

void Util::checkForValidFontWithText(const Ref<TextField>& textField, std::optional<std::string> text) {
    if (!textField || (!text && textField->text().empty())) return;
    applyFormatFor(*textField, textField->textFormat(), text.value_or(textField->text()));
    if (!textField->embedFonts()) textField->setRotation(0);
}
