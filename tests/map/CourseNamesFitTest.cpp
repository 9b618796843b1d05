// The course picker's tiles: every course's name, in every language, stands whole in its field.
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "pelmo/ui/widgets/NewDialogModList.h"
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
