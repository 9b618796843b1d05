// The gallery's check of the case of lines of one kind, fed rows of a list in mixed cases and rows in one.
#include "ScreenCases.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/core/LocalizedStrings.h"
#include "support/UiFixture.h"

#include <gmock/gmock.h>

namespace {

struct Rows {
    const char* what;
    const char* locale;
    std::vector<std::string> lines;
    // Empty where the rows pass.
    const char* named;
};

class ScreenCases : public UiFixture, public testing::WithParamInterface<Rows> {
protected:
    ~ScreenCases() override { LocalizedStrings::init("en-US"); }

    // Rows of a list, numbered as a layout numbers them, in one look.
    void addRows(const std::vector<std::string>& lines, uint32_t color = 0x6B3514) {
        const auto list = layer->addChild(make<GlimElementContainer>());
        list->setName("inst_tasks");
        for (size_t row = 0; row < lines.size(); ++row) {
            auto format = TextStyles::getTextFormat(TextStyles::YELLOW_GAME, 24, clips::TextAlign::Left);
            format.color = color;
            const auto text = list->addChild(make<GlimTextRendered>(500, 40, lines[row], format));
            text->setName("inst_row" + std::to_string(row + 1));
            text->setPosition({100, 100 + 50.0 * static_cast<double>(row)});
        }
    }
};

TEST_P(ScreenCases, RowsOfOneKindInMixedCasesAreNamed) {
    const Rows& rows = GetParam();
    LocalizedStrings::init(rows.locale);
    addRows(rows.lines);
    const std::string found = listsOfMixedCase();
    if (std::string(rows.named).empty()) {
        EXPECT_EQ(found, "");
    } else {
        EXPECT_THAT(found, testing::HasSubstr(rows.named));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ScreenCases,
    testing::Values(
        Rows{"capitals beside a sentence", "de-DE", {"- SICHERE DEINEN SPIELSTAND", "- Hol Dir Leben"}, "capitals"},
        Rows{"a title's case beside a sentence's",
             "en-US",
             {"Play 2 cards in a row", "Clear All Cards"},
             "title case: \"Clear All Cards\""},
        Rows{"all in capitals", "fr-FR", {"JOUE 2 CARTES", "VIDE LE PLATEAU"}, ""},
        // A name joined by hyphens, and a title's small words, tell no case.
        Rows{"sentences with a name", "en-US", {"Welcome to Wizzle-o-Gram", "Ten tokens, on us."}, ""},
        Rows{"titles with small words", "en-US", {"The Gopher with the Ray Machine", "The Explosive Shot"}, ""},
        Rows{"an ordinal among capitals", "en-US", {"1st PRIZE", "2nd PRIZE", "TOP 10"}, ""},
        Rows{"a row alone", "en-US", {"Clear All Cards"}, ""}),
    [](const testing::TestParamInfo<Rows>& info) {
        std::string name = info.param.what;
        std::erase_if(name, [](char letter) { return !std::isalnum(static_cast<unsigned char>(letter)); });
        return name;
    });

// Rows of another look are of another kind, and a dialog's title stands in capitals whatever stands beside it.
TEST_F(ScreenCases, OnlyRowsOfOneLookAreOfOneKindAndATitleReadsInCapitals) {
    addRows({"EVERYWHERE"}, 0x2F9A22);
    addRows({"Lives refresh every 5 minutes!"});
    EXPECT_EQ(listsOfMixedCase(), "");
    const auto title = layer->addChild(make<GlimTextRendered>(
        500, 60, "MEGA Reward", TextStyles::getTextFormat(TextStyles::YELLOW_GAME, 40, clips::TextAlign::Center)));
    title->setName("inst_titleText");
    EXPECT_THAT(listsOfMixedCase(), testing::HasSubstr("a title not in capitals, as every other is: \"MEGA Reward\""));
}

} // namespace
