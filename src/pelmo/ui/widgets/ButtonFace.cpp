/*
 * Cuts the pictures of one button out of a library clip. The constructor sets the clip to the
 * wanted look, draws the socket, then the icon and the text, and last the body, each into an image
 * of its own. The order matters: the label takes its outline from a field inside the body, so it
 * is drawn before the body moves out of the clip into a separate sprite. Parts are measured in the
 * clip's own units and multiplied by the vertical scale when drawn; only the body's width follows
 * the horizontal scale.
 */
#include "pelmo/ui/widgets/ButtonFace.h"

#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/RedrawnBitmapSource.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/Util.h"
#include "zeph/UtilDisplay.h"

namespace {

using Options = StretchableButtonOptions;

// Between the icon and the label, before scaling.
constexpr double ICON_GAP = 3;

bool hasSocket(const Options& options) {
    return options.lives > 0 || options.tickets > 0 || options.backButton;
}

// A socket wins over both icons, and the token wins over the video: with lives set and
// showTokenIcon on, the result is still "socket".
const char* frameFor(const Options& options) {
    return hasSocket(options) ? "socket" : options.showTokenIcon ? "token" : options.showVideoIcon ? "video" : "plain";
}

// Moves the part to its origin and rescales it, so a caller must read the part's position before
// the call. The scale is set before drawing, so letters are drawn at their final size and not
// enlarged afterwards.
Ref<GlimImage> rasterise(const Ref<clips::DisplayObject>& part, double scale, Point place) {
    part->setPosition({});
    part->setScale(scale);
    part->setVisible(true);
    auto image = make<GlimImage>(GlimUtils::displayObjectToTexture(part));
    image->setPosition(place);
    image->setInteractive(false);
    return image;
}

// Draws the body at one scale, then pulls its halves apart and fills the gap with its middle column. The body is
// kept, so that the face is drawn again as the screen's density changes.
Ref<GlimImage> stretchBody(const Ref<clips::DisplayObject>& body, Point designed, double scale, double width) {
    const double density = GlimUtils::ScreenPixelDensity;
    const CustomTextureSource::SizedBuilder paint = [body, designed, pixelScale = scale * density](
                                                        int stretchedWidth, int, double bitmapScale) {
        const double drawnScale = pixelScale * bitmapScale;
        const auto drawn = make<clips::Bitmap>(ceilToInt(designed.x * drawnScale), ceilToInt(designed.y * drawnScale));
        drawn->draw(*body, Matrix::scaling(drawnScale, drawnScale));

        const auto stretched = make<clips::Bitmap>(stretchedWidth, drawn->height());
        // With 100 pixels drawn and 160 wanted, end is 50: the halves go to 0 and 110, and drawn
        // column 50 fills 50 to 109. With 60 wanted, end is 30, no gap is left, and the middle 40
        // drawn columns are dropped. Rounding up lets the halves of an odd width overlap by a
        // column instead of leaving one empty.
        const double end = ceilToInt(std::min(drawn->width(), stretched->width()) / 2.0);
        const double height = drawn->height();
        stretched->copyPixels(*drawn, {0, 0, end, height}, {});
        stretched->copyPixels(*drawn, {drawn->width() - end, 0, end, height}, {stretched->width() - end, 0});
        for (double x = end; x < stretched->width() - end; ++x) {
            stretched->copyPixels(*drawn, {end, 0, 1, height}, {x, 0});
        }
        return stretched;
    };
    const int pixelsAcross = roundToInt(width * density);
    // Rounded up as in the builder, so that a last partial row of the body still has a row to go
    // in.
    const int pixelsDown = ceilToInt(designed.y * scale * density);
    return make<GlimImage>(GlimTexture::fromAtlas(
        make<GlimTextureAtlas>(make<RedrawnBitmapSource>(paint, pixelsAcross, pixelsDown, density))));
}

void drawSocket(ButtonFace& face, const Ref<clips::MovieClip>& socket, double scale, const Options& options) {
    socket->gotoAndStop(options.lives > 0 ? "lives" : options.tickets > 0 ? "tickets" : "back");
    // Read before rasterise moves the socket to its origin. Both socket pictures are placed on
    // this one point, so either can stand in for the other.
    face.target = socket->position() * scale;
    if (const auto cost = socket->findField("inst_cost")) {
        // Follows the same order as the frame above: with 2 lives and 5 tickets asked for, the
        // socket shows lives and the number 2.
        Util::setText(cost, Util::numberFormat(options.lives > 0 ? options.lives : options.tickets));
    }
    if (const auto filled = socket->findClip("inst_target")) {
        const auto ticket = filled->findClip("inst_ticket");
        const auto event = TournamentEvent::getCurrentEvent();
        if (ticket && event) ticket->gotoAndStop(event->ticketArtIndex());
        face.filledSocket = rasterise(filled, scale, face.target);
        face.filledSocket->setVisible(false);
    }
    face.emptySocket = rasterise(socket, scale, face.target);
}

// The field keeps its distance from both ends of the button, and an icon stands in it beside the text.
struct FittedLabel {
    Ref<clips::TextField> field;
    Ref<clips::MovieClip> icon;
    Point corner;
};

FittedLabel fitLabel(const clips::MovieClip& clip, double extraWidth, const std::string& caption,
                     const Options& options) {
    auto icon = clip.findClip("inst_tokenText");
    if (!icon) icon = clip.findClip("inst_videoText");
    const auto field = (icon ? *icon : clip).field("inst_text");
    // The field may sit inside the icon's clip. Taken out first, it neither widens the icon's
    // bounds below nor appears in the icon's picture.
    field->removeFromParent();
    auto format = field->textFormat();
    // The outline comes from the body's current frame, so the body must already stand on the frame
    // of its colour.
    format.outline = clip.field("inst_body.inst_ink")->textFormat().outline;
    field->setTextFormat(format);
    const double iconWidth = icon ? icon->bounds().width + ICON_GAP : 0;

    const Point corner = field->position() + Point{iconWidth, 0};
    // What the icon takes on the left is taken off the width, so the right end stays put. A field
    // at 10, 100 wide, with an icon 20 wide starts at 33 and is 77 wide, plus the extra width. The
    // floor of 1 keeps the box from vanishing on a very narrow button.
    field->setBoxSize(std::max(1.0, field->boxWidth() + extraWidth - iconWidth), field->boxHeight());
    Util::setText(field, caption);
    // Compared after the text is set, and only ever lowers the size; 0 means no limit.
    if (options.largestTextSize > 0 && field->textFormat().size > options.largestTextSize) {
        field->setFontSize(options.largestTextSize);
    }
    return {field, icon, corner};
}

// An icon and the text are centred in the field together.
void drawLabel(ButtonFace& face, const clips::MovieClip& clip, double scale, double extraWidth,
               const Options& options) {
    const auto [field, icon, corner] = fitLabel(clip, extraWidth, face.caption, options);
    face.textSize = field->textFormat().size;
    if (icon) {
        const double textLeft = corner.x + (field->boxWidth() - field->textWidth()) / 2;
        // Puts the icon's right edge ICON_GAP before the first letter: with the text starting at
        // 60 and the icon's right bound at 20, the icon goes to 37 and ends at 57.
        face.icon = rasterise(icon, scale, Point{textLeft - ICON_GAP - icon->bounds().right(), 0} * scale);
    }
    face.label = rasterise(field, scale, corner * scale);
}

// The clip of the button in the look that the options ask for, and its size before scaling.
Ref<clips::MovieClip> buttonClip(const Options& options, Point& designed) {
    const auto clip = clips::Library::create("link_short_btn", "plain");
    // Measured before the frame for the look is chosen, so a socket or an icon does not change the
    // button's size.
    designed = clip->bounds().bottomRight();
    clip->gotoAndStop(frameFor(options));
    clip->clip("inst_body")->gotoAndStop(options.color);
    return clip;
}

} // namespace

ButtonFace::ButtonFace(Point scale, const std::string& labelText, const Options& options)
    : caption(LocalizedStrings::toUpperCase(labelText)) {
    Point designed;
    const auto clip = buttonClip(options, designed);
    size = {designed.x * scale.x, designed.y * scale.y};
    target = size / 2;

    if (hasSocket(options)) drawSocket(*this, clip->clip("inst_socket"), scale.y, options);
    // The extra width is in the clip's units, before the vertical scale. For a design 200 wide, a
    // scale of 1.5 by 1 gives 300 / 1 - 200 = 100, and an even 2 by 2 gives 400 / 2 - 200 = 0.
    drawLabel(*this, *clip, scale.y, size.x / scale.y - designed.x, options);

    const auto body = make<clips::Sprite>();
    body->addChild(clip->part("inst_body"));
    if (options.scrolls) {
        clip->part("inst_btnScroll")->setVisible(true);
        body->addChild(clip->part("inst_btnScroll"));
    }
    background = stretchBody(body, designed, scale.y, size.x);
}

// Fits the label just as the constructor does and stops before any drawing. The extra width must
// be worked out the same way in both, or the size reported here would differ from the one drawn.
double ButtonFace::fittedTextSize(Point scale, const std::string& labelText, const Options& options) {
    Point designed;
    const auto clip = buttonClip(options, designed);
    const double extraWidth = designed.x * scale.x / scale.y - designed.x;
    return fitLabel(*clip, extraWidth, LocalizedStrings::toUpperCase(labelText), options).field->textFormat().size;
}
