// A window just shown and painted at once (Update) while its caller keeps the thread busy, on a
// real display: the screen shows it before the loop runs again, and what was posted to the
// thread meanwhile waits for the loop.
#include <gtest/gtest.h>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/win32/Windows.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/xdisplay/XInput.h"

namespace {

using namespace testing_x;

constexpr UINT kPosted = WM_APP + 17;

TEST(UnexposedWindow, UpdateShowsItOnTheScreenWithoutTheLoop) {
    if (!OnRealDisplay()) GTEST_SKIP() << "no X display";
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(300, 260, 160, 90);
    auto* box = new TPaintBox(&form);
    box->SetParent(&form);
    box->SetBounds(0, 0, 160, 90);
    box->OnPaint = [box](TObject*) {
        box->GetCanvas()->GetBrush()->SetColor(clRed);
        box->GetCanvas()->FillRect(Rect(0, 0, 160, 90));
    };
    int posted = 0;
    const TWndMethod old = form.WindowProc;
    form.WindowProc = [&posted, old](TMessage& m) {
        if (m.Msg == kPosted) ++posted;
        old(m);
    };
    bool called = false;

    form.Show();
    ASSERT_TRUE(PostMessageA(form.GetHandle(), kPosted, 0, 0));
    Application->QueueCall([&called] { called = true; });
    form.Update();
    const TPoint centre = ScreenPointOf(&form, 80, 45);
    EXPECT_EQ(ScreenPixel(centre.x, centre.y), clRed) << "the screen shows the window at once";
    EXPECT_EQ(posted, 0);
    EXPECT_FALSE(called);

    EXPECT_TRUE(testing_vcl::RunUntil([&] { return posted == 1 && called; }, 3000));
    form.WindowProc = old;
}

}  // namespace
