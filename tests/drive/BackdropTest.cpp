// A dialog's backdrop after the window beneath it took another shape, beside the one that the dialog opens with there.
#include "drive/session/Session.h"
#include "pelmo/map/courses/CourseDialogs.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "platform/App.h"
#include "platform/Options.h"
#include "platform/clips/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Of the pixels in the rows and columns given, the share in which some channel differs by more than a tenth.
double shareThatDiffers(const clips::Bitmap& one, const clips::Bitmap& other, int left, int right, int top,
                        int bottom) {
    int differing = 0;
    int counted = 0;
    for (int y = top; y < bottom; y += 2) {
        for (int x = left; x < right; x += 2) {
            const uint32_t a = one.pixel(x, y);
            const uint32_t b = other.pixel(x, y);
            ++counted;
            for (const int shift : {0, 8, 16}) {
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 25) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return counted ? 1.0 * differing / counted : 0;
}

// The course picker over the map, open while the window widens from 16:9 to 32:9 and back, shows the map blurred
// from side to side as the picker opened at that size does: not the old picture with the scene sharp beside it.
TEST(Backdrop, AWidenedDialogsBackdropIsTheOneThatItOpensWithThere) {
    platform::options().width = 1365;
    platform::options().height = 768;
    drive::Session session({});
    session.reach(12);
    session.wait(3);
    while (DialogBase::closeAll() > 0) session.wait(3);
    for (const auto& [width, height] : {std::pair{3840, 1080}, std::pair{1365, 768}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        CourseDialogs::showPicker();
        session.wait(2);
        platform::resizeStage(width, height);
        session.wait(3);
        const auto widened = session.picture();
        ASSERT_EQ(widened->width(), width);
        DialogBase::closeAll();
        session.wait(2);
        CourseDialogs::showPicker();
        session.wait(2);
        const auto opened = session.picture();
        // Left of the picker, between the counters and the footer.
        const int left = width / 2 - 560;
        EXPECT_LT(shareThatDiffers(*widened, *opened, 0, left, height / 6, height * 5 / 6), 0.02);
        DialogBase::closeAll();
        session.wait(2);
    }
    session.finish();
}

} // namespace
