// The footer's captions: read at the size of the smallest labels, and clear of their neighbours in every language.
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/topbar/footer/StripIcon.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "support/UiFixture.h"

using FooterLabels = UiFixture;

namespace {

// Compared with the size a caption has on the stage, so after the icon's own scale is applied.
constexpr double SMALLEST_LABEL = 15;
// Stage pixels of lawn between two captions side by side.
constexpr double LEAST_GAP = 8;

// Both numbers are stage pixels. A width of 0 marks a frame whose clip has no caption field, which
// the test treats as a failure.
struct Caption {
    std::string frame;
    double width, size;
};

// A caption's laid-out width and letter size on the stage.
Caption captionOf(const std::string& frame) {
    const auto clip = clips::Library::create("link_hudArray", 1);
    // The footer draws its icons at the tablet layout's scale, so what is measured in the clip is
    // multiplied by it.
    const double scale = clip->data("layout_tablet")["icon_scale"].asNumber();
    clip->gotoAndStop(frame);
    const auto field = clip->findField("inst_label");
    if (!field) return {frame, 0, 0};
    // The field may be squeezed sideways to fit, so scaleX narrows the width but leaves the letter
    // size alone. A text 60 wide with scaleX 0.8 and an icon scale of 1.5 comes to 60 * 0.8 * 1.5
    // = 72.
    return {frame, field->textWidth() * field->scaleX() * scale, field->textFormat().size * scale};
}

} // namespace

TEST_F(FooterLabels, CaptionsAreLabelSizedAndApartInEveryLanguage) {
    const std::vector<std::string> frames = {"daily", "mail",  "fb_login", "vedivor", "stickems", "courseMap",
                                             "map",   "video", "wiboost",  "prize",   "tournee"};
    for (const char* locale : {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"}) {
        // The language is set before any clip or icon is made, so each caption is laid out in it.
        LocalizedStrings::init(locale);
        std::vector<std::pair<Caption, Ref<StripIcon>>> row;
        for (const auto& frame : frames) {
            const Caption caption = captionOf(frame);
            SCOPED_TRACE(std::string(locale) + " " + frame);
            ASSERT_GT(caption.width, 0) << "every one of these icons has a caption";
            EXPECT_GE(caption.size, SMALLEST_LABEL);
            row.emplace_back(caption, make<StripIcon>(StripIcon::Look{frame, StripIcon::LOCATION_LEFT}, Callback<>()));
        }
        // Ordered pairs, since an icon's left and right spacing may differ. An icon is also paired
        // with itself, which asks no less of it.
        for (const auto& [left, leftIcon] : row) {
            for (const auto& [right, rightIcon] : row) {
                SCOPED_TRACE(std::string(locale) + " " + left.frame + " beside " + right.frame);
                const double apart = leftIcon->rightSpacing() + rightIcon->leftSpacing();
                // The spacings give the distance between the two middles, and each caption reaches
                // half its width from its own. With 100 between them and widths of 90 and 80, 100
                // - 45 - 40 leaves a gap of 15.
                EXPECT_GE(apart - left.width / 2 - right.width / 2, LEAST_GAP);
            }
        }
    }
    // The language outlives the loop, which ends in Spanish.
    LocalizedStrings::init("en-US");
}
