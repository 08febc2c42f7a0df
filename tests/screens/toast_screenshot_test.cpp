// Toasts drawn with real GL on SDL's offscreen driver, saved as pictures and read back: the
// text sits in the middle of its box. TAMBERK_KEEP_SHOTS=<folder> keeps the pictures.

#include "app/ui/ToastMessage.h"
#include "app/ui/ToastMessageItem.h"
#include "tests/support/OffscreenGameTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class ToastScreenshot : public testsupport::OffscreenGameTest {};

TEST_F(ToastScreenshot, TheTextIsCentredInItsBox)
{
    const GameColor back(0.1f, 0.1f, 0.3f, 1.0f);
    for (char const* text : {"+ 500 coins", "Not enough gems", "I'm back"}) {
        ToastMessage toasts;
        toasts.ShowMessage(text, 3.5f, b2Vec2(0.0f, 0.0f), 180.0f, 0.0f, true);
        ToastMessageItem* toast = toasts.items.back();
        toast->opacity = 1.0f;
        const std::string file = std::string("toast_") + std::to_string(std::string(text).size()) + ".png";
        platform::Image shot;
        // The first draw measures the text; the box comes with the second.
        ASSERT_TRUE(Shoot(file.c_str(), shot,
                          [&](GameGraphic* graphic) {
                              toasts.Draw(graphic);
                              toasts.Draw(graphic);
                          },
                          back));
        if (const char* keep = std::getenv("TAMBERK_KEEP_SHOTS"))
            std::system(("cp " + dir.Path() + file + " " + keep + "/").c_str());
        // Columns of the box (it darkens the background) and of the white text.
        int boxLeft = kWidth, boxRight = -1, textLeft = kWidth, textRight = -1;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = shot.Data() + (static_cast<size_t>(y) * kWidth + x) * 4;
                if (p[0] > 230 && p[1] > 230 && p[2] > 230) {
                    textLeft = std::min(textLeft, x);
                    textRight = std::max(textRight, x);
                } else if (p[2] < 50) {
                    boxLeft = std::min(boxLeft, x);
                    boxRight = std::max(boxRight, x);
                }
            }
        }
        ASSERT_GE(textRight, 0) << text;
        ASSERT_GE(boxRight, 0) << text;
        const float boxMiddle = 0.5f * (boxLeft + boxRight);
        const float textMiddle = 0.5f * (textLeft + textRight);
        EXPECT_NEAR(textMiddle, boxMiddle, 3.0f) << text << ": box " << boxLeft << ".." << boxRight << ", text "
                                                 << textLeft << ".." << textRight;
        EXPECT_NEAR(boxMiddle, 0.5f * kWidth, 3.0f) << text << ": the box stands where it was asked";
        EXPECT_GT(textLeft, boxLeft) << text;
        EXPECT_LT(textRight, boxRight) << text;
    }
}

}  // namespace
