// The course picker: every course's name, in every language, stands whole in its tile's field, and the list scrolls as
// a desktop player expects.
#include "glimmet/GlimStage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/map/courses/CourseDialogs.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "pelmo/ui/scroll/ScrollContainer.h"
#include "pelmo/ui/widgets/NewDialogModList.h"
#include "platform/InputEvents.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "support/UiFixture.h"

using CourseNamesFit = UiFixture;

// Each look of the tile has a field of its own: the locked one is taller, the others share a picture beside it.
TEST_F(CourseNamesFit, EveryNameStandsWholeOnEveryTileInEveryLanguage) {
    MapCourses::init();
    for (const char* locale : {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"}) {
        LocalizedStrings::init(locale);
        for (const int frame : {1, 2, 3, 4, 5}) {
            for (const auto& course : MapCourses::getSortedCourses()) {
                const std::string name = course->name();
                SCOPED_TRACE(std::string(locale) + " frame " + std::to_string(frame) + " " + name);
                const auto tile = ClipLayout::createClip("link_courseMap_tile", frame);
                ClipLayout::applyModList(tile, NewDialogModList().setText("inst_courseName", name));
                const auto field = tile->findField("inst_courseName");
                ASSERT_TRUE(field);
                EXPECT_EQ(field->text(), name);
                EXPECT_FALSE(field->breaksAWord()) << "set at " << field->textFormat().size;
                EXPECT_LE(field->textHeight(), field->boxHeight() * std::abs(field->scaleY()));
                EXPECT_LE(field->textWidth(), field->boxWidth() * std::abs(field->scaleX()));
            }
        }
    }
    LocalizedStrings::init("en-US");
}

namespace {

ScrollContainer* listIn(GlimElement& element) {
    if (auto* list = dynamic_cast<ScrollContainer*>(&element)) return list;
    auto* container = dynamic_cast<GlimElementContainer*>(&element);
    if (!container) return nullptr;
    for (const auto& child : container->children()) {
        if (auto* list = listIn(*child)) return list;
    }
    return nullptr;
}

} // namespace

// Its list, which a drag scrolls, goes down by the wheel and Page Down with the pointer over it, and back up by Page
// Up.
TEST_F(CourseNamesFit, ThePickersListScrollsByTheWheelAndThePageKeys) {
    MapCourses::init();
    CourseDialogs::showPicker();
    advanceSeconds(3);
    ScrollContainer* list = listIn(*stage);
    ASSERT_TRUE(list);
    const auto position = [&] { return list->scrollContainer()->y(); };
    const double top = position();
    const auto page = [](int key) { platform::sendKey(platform::KeyEvent(platform::KEY_DOWN, key)); };
    // Over its first row.
    platform::movePointer(list->localToGlobal({150, 80}));
    platform::turnWheel(-1);
    advanceSeconds(1);
    const double wheeled = position();
    EXPECT_LT(wheeled, top) << "the wheel";
    page(platform::Key::PAGE_DOWN);
    advanceSeconds(1);
    EXPECT_LT(position(), wheeled) << "Page Down";
    page(platform::Key::PAGE_UP);
    page(platform::Key::PAGE_UP);
    advanceSeconds(1);
    EXPECT_EQ(position(), top) << "Page Up";
}
