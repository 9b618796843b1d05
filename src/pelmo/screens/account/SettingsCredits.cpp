// The credits.
#include "pelmo/screens/account/SettingsCredits.h"

#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/ui/scroll/NewDialogScrollComponent.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/UtilDisplay.h"

namespace {

// Turns the localized credit groups into images stacked in a scroll window, then rolls them by.
// The content is made while the dialog is built: the groups, a group with the player's name, and a
// closing block. Rolling starts once the dialog is ready and the scroll container has come in, at
// a pace set by the number of groups.
constexpr char LAYOUT[] = "link_credits_dialog";
constexpr char BLOCK[] = "link_credits_block";
constexpr char CLOSING_BLOCK[] = "link_credits_end";
constexpr double SECONDS_PER_GROUP = 1.8;
// Of the window's height.
constexpr double END_OFFSET = 0.4;

} // namespace

SettingsCredits::SettingsCredits()
    : NewDialogBase(LAYOUT) {
    setDialogTitle(L["SETTINGS_CREDITS"]);
}

void SettingsCredits::createDialogElements() {
    NewDialogBase::createDialogElements();
    _scrollWindow = prepareAndInstallScrollComponent(LAYOUT);
    // In a window 500 high the start offset is 500 and the end offset 200.
    _scrollWindow->setContentScrollStartOffset(toInt(_scrollWindow->getWindowHeight()));
    _scrollWindow->setContentScrollEndOffset(toInt(END_OFFSET * _scrollWindow->getWindowHeight()));
    // The list rolls by itself and takes no touches.
    _scrollWindow->setInteractive(false);

    for (const Value& group : L.list("SETTINGS_CREDIT_GROUPS").items()) {
        Lines texts;
        for (const Value& text : group.items()) texts.push_back(text.asString());
        // The first text is the header and the rest are names. An empty group is skipped, because
        // front() needs at least one text.
        if (!texts.empty()) addGroup(texts.front(), {texts.begin() + 1, texts.end()});
    }
    addGroup(L["SETTINGS_SPECIAL"], {LoginHelper::getLoginName()});
    addClosingBlock();
}

// The names stand in rows of two, and a last one that is alone stands in the middle.
void SettingsCredits::addGroup(const std::string& header, const Lines& names) {
    const auto block = createClip(BLOCK);
    const auto left = block->field("inst_col1");
    const auto right = block->field("inst_col2");
    Util::setText(block->field("inst_header"), header);
    for (size_t i = 0; i < names.size(); ++i) {
        const bool onLeft = i % 2 == 0;
        // A fresh clip is made for each name, and just its column field is taken, as a field can
        // stand in one place only.
        const auto name = createClip(BLOCK)->field(onLeft ? "inst_col1" : "inst_col2");
        const size_t row = i / 2;
        // With five names, index 4 is on the left and last. Columns at 100 and 300 put it at 200.
        if (onLeft && i + 1 == names.size()) name->setX((left->x() + right->x()) / 2);
        // Index 3 is in row 1, so it stands one field height below the first row.
        name->setY(name->y() + static_cast<double>(row) * name->height());
        block->addChild(name);
        Util::setText(name, names[i]);
    }
    // The empty column fields were needed for their positions until here, and must be gone before
    // the block is drawn.
    left->removeFromParent();
    right->removeFromParent();
    const auto picture = autoreleaseTexture(GlimUtils::displayObjectToTexture(block));
    _scrollWindow->addContentItem(make<GlimImage>(picture), picture->getBounds())->setLabel(header);
    ++_groups;
}

void SettingsCredits::addClosingBlock() {
    const auto picture = prepareComponent(CLOSING_BLOCK, 1,
                                          NewDialogModList()
                                              .setText("inst_message", L["SETTINGS_CREDITS_MESSAGE"])
                                              .setText("inst_notice", L["SETTINGS_CREDITS_COPYRIGHT"]));
    _scrollWindow->addContentItem(make<GlimImage>(picture), picture->getBounds())->setName("creditsEnd");
}

void SettingsCredits::onDialogReady() {
    NewDialogBase::onDialogReady();
    _scrollWindow->animateScrollContainerIn({this, &SettingsCredits::roll});
}

void SettingsCredits::roll() {
    // Ten groups take 18 seconds. The player's group counts as one, the closing block does not.
    if (!isClosing()) _scrollWindow->startScroll(true, _groups * SECONDS_PER_GROUP);
}
