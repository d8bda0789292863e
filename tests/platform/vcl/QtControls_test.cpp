// Painting a window at once (Update) before the window system has exposed it: the window is
// painted, and nothing queued for the thread runs inside the caller's operation.
#include "platform/vcl/Controls.h"

#include <gtest/gtest.h>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/win32/Windows.h"
#include "tests/support/TestHelpers.h"

namespace {

constexpr UINT kPosted = WM_APP + 17;

// A form filled red by a paint box, counting the box's paints and the posted messages it gets.
struct TRedForm {
    TForm form{nullptr};
    TPaintBox* box = nullptr;
    int paints = 0;
    int posted = 0;

    TRedForm() {
        form.SetBorderStyle(bsNone);
        form.SetBounds(60, 60, 120, 80);
        box = new TPaintBox(&form);
        box->SetParent(&form);
        box->SetBounds(0, 0, 120, 80);
        box->OnPaint = [this](TObject*) {
            ++paints;
            box->GetCanvas()->GetBrush()->SetColor(clRed);
            box->GetCanvas()->FillRect(Rect(0, 0, 120, 80));
        };
        const TWndMethod old = form.WindowProc;
        form.WindowProc = [this, old](TMessage& m) {
            if (m.Msg == kPosted) ++posted;
            old(m);
        };
    }
};

TEST(UnexposedWindow, UpdatePaintsItAndRunsNothingQueued) {
    TRedForm red;
    red.form.Show();   // the window system exposes it only when the loop runs
    ASSERT_TRUE(PostMessageA(red.form.GetHandle(), kPosted, 0, 0));
    bool called = false;
    Application->QueueCall([&called] { called = true; });

    red.form.Update();
    EXPECT_GT(red.paints, 0) << "the window is painted without the loop";
    EXPECT_EQ(red.posted, 0) << "a posted message waits for the loop";
    EXPECT_FALSE(called) << "a queued call waits for the loop";

    const int before = red.paints;
    red.form.Update();
    EXPECT_GT(red.paints, before) << "every Update paints while the window is not exposed";
    EXPECT_EQ(red.posted, 0);

    EXPECT_TRUE(testing_vcl::RunUntil([&] { return red.posted == 1 && called; }, 3000))
        << "the loop delivers them afterwards";
    EXPECT_EQ(testing_vcl::ShownPixel(&red.form, 60, 40), clRed);
}

}  // namespace
