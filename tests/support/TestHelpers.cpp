/*
 * Drives the toolkit's windows as a person would: synthetic mouse and key input, an event loop run
 * until a condition holds, and pixel reads. Mouse input goes through Send. Send maps a control's
 * point to its nearest windowed ancestor. While a button is held, it redirects moves and releases
 * to the window that took the press, tracking held buttons in g_held. PressWatch ends that grab
 * when the pressed window is freed. TDeathWatch collects freed components.
 */
#include "tests/support/TestHelpers.h"

#include <chrono>
#include <thread>

#include "platform/vcl/FormWindow.h"
#include "platform/vcl/PngWriter.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SyntheticInput.h"

namespace testing_vcl {

namespace {

// The window that takes a press keeps the following moves and the release, as the toolkit's
// implicit grab does.
TWinControl* g_pressed = nullptr;
// The mouse buttons now down; each synthetic event carries them as its shift state.
TShiftState g_held;

// A window freed while it holds the press (a test that ends on a press, a form closed by the
// press itself) ends the grab: the next input goes where it is aimed.
class TPressWatch : public TComponent {
public:
    TPressWatch() : TComponent(nullptr) {}
    // Holding the same window again is a no-op. The old window's free notification is removed, so
    // the watch follows only the one window it holds.
    void Hold(TWinControl* Window) {
        if (g_pressed == Window) return;
        if (g_pressed != nullptr) RemoveFreeNotification(g_pressed);
        g_pressed = Window;
        if (Window != nullptr) FreeNotification(Window);
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // Only the removal of the window holding the press ends the grab; other notifications pass
        // through.
        if (Operation != opRemove || AComponent != g_pressed) return;
        g_pressed = nullptr;
        // Held buttons are forgotten too, so the next event carries no button from the freed
        // window.
        g_held = {};
    }
};

// Made once and kept for the life of the program: static destruction order must not matter.
TPressWatch& PressWatch() {
    static TPressWatch* watch = new TPressWatch();
    return *watch;
}

// Walks up through non-windowed controls, adding each one's Left and Top to P, so P ends in the
// window's client coordinates. A label at (10,5) in a panel turns (3,4) into (13,9). Gives null
// when no windowed ancestor exists.
TWinControl* WindowOf(TControl* Control, TPoint& P) {
    TControl* c = Control;
    while (c != nullptr && !c->IsWindowed()) {
        P.x += c->GetLeft();
        P.y += c->GetTop();
        c = c->GetParent();
    }
    return static_cast<TWinControl*>(c);
}

TShiftStateE HeldFlag(TMouseButton b) { return b == mbRight ? ssRight : b == mbMiddle ? ssMiddle : ssLeft; }

void Send(TControl* Control, int X, int Y, TSyntheticMouse Kind, TMouseButton Button) {
    TPoint p{X, Y};
    TWinControl* w = WindowOf(Control, p);
    if (w == nullptr) return;
    // Only moves and releases are redirected. The point passes through screen coordinates into the
    // pressed window's client area.
    if (g_pressed != nullptr && g_pressed != w && (Kind == TSyntheticMouse::Move || Kind == TSyntheticMouse::Release)) {
        TPoint screen = w->ClientToScreen(p);
        p = g_pressed->ScreenToClient(screen);
        w = g_pressed;
    }
    // A double click counts as a press, so it starts or keeps the grab.
    if (Kind == TSyntheticMouse::Press || Kind == TSyntheticMouse::DoubleClick) {
        g_held << HeldFlag(Button);
        PressWatch().Hold(w);
    } else if (Kind == TSyntheticMouse::Release) {
        g_held >> HeldFlag(Button);
        // The grab ends only when left, right and middle are all up. Releasing left while right is
        // held keeps it.
        if (g_held * TShiftState{ssLeft, ssRight, ssMiddle} == TShiftState{}) PressWatch().Hold(nullptr);
    }
    // g_held is already updated here: a press includes its own button, and a release no longer
    // does.
    SendSyntheticMouse(w, Kind, p, Button, g_held);
}

}  // namespace

// The condition is checked before any message is processed, so a condition already true returns at
// once. The deadline is checked only after a false condition.
bool RunUntil(const std::function<bool()>& Condition, int TimeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    while (!Condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Zero or a negative Ms processes no messages at all.
void RunFor(int Ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
    while (std::chrono::steady_clock::now() < end) {
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The shift argument is ignored; buttons held come from g_held.
void MouseMoveTo(TControl* Control, int X, int Y, TShiftState) { Send(Control, X, Y, TSyntheticMouse::Move, mbLeft); }
void MousePress(TControl* Control, int X, int Y, TMouseButton Button) { Send(Control, X, Y, TSyntheticMouse::Press, Button); }
void MouseRelease(TControl* Control, int X, int Y, TMouseButton Button) { Send(Control, X, Y, TSyntheticMouse::Release, Button); }

void ClickAt(TControl* Control, int X, int Y, TMouseButton Button) {
    // The move comes first, so the control sees the pointer arrive before the press.
    MouseMoveTo(Control, X, Y);
    MousePress(Control, X, Y, Button);
    MouseRelease(Control, X, Y, Button);
}

void Click(TControl* Control, TMouseButton Button) {
    // The centre is found by integer division: a width of 101 gives x 50.
    ClickAt(Control, Control->GetClientWidth() / 2, Control->GetClientHeight() / 2, Button);
}

// A press and a release, then a double-click event and a second release: the sequence that two
// quick clicks produce.
void DoubleClickAt(TControl* Control, int X, int Y) {
    MousePress(Control, X, Y, mbLeft);
    MouseRelease(Control, X, Y, mbLeft);
    Send(Control, X, Y, TSyntheticMouse::DoubleClick, mbLeft);
    MouseRelease(Control, X, Y, mbLeft);
}

void PressKey(TCustomForm* Form, Word Key, TShiftState Shift, const String& Text) {
    // With no active control the form itself takes the key.
    TWinControl* target = Form->GetActiveControl() != nullptr ? Form->GetActiveControl() : Form;
    SendSyntheticKey(target, Key, Shift, Text, true);
}

void TypeText(TCustomForm* Form, const String& Text) {
    for (int at = 0; at < static_cast<int>(Text.size());) {
        const int next = NextCharPos(Text, at);
        const char ch = Text[static_cast<size_t>(at)];
        // A letter beyond ASCII comes as a keyboard layout gives it: one key, the whole letter.
        Word key = next - at > 1              ? Word{0}
                   : (ch >= 'a' && ch <= 'z') ? static_cast<Word>(ch - 'a' + 'A')
                                              : static_cast<Word>(static_cast<Byte>(ch));
        PressKey(Form, key, {}, Text.substr(static_cast<size_t>(at), static_cast<size_t>(next - at)));
        at = next;
    }
}

void Snapshot(TWinControl* Control, TBitmap* Out) {
    // The bitmap is made 32-bit and sized to the client area before painting.
    Out->SetPixelFormat(pf32bit);
    Out->SetSize(Control->GetClientWidth(), Control->GetClientHeight());
    Control->PaintTo(Out->GetCanvas(), 0, 0);
}

std::filesystem::path SaveRender(TWinControl* Control, const std::string& Folder, const std::string& File) {
    // Renders are saved under a "renders" folder two levels above TEST_PEER_DIR, one subfolder per
    // Folder.
    const std::filesystem::path folder = std::filesystem::path(TEST_PEER_DIR) / ".." / ".." / "renders" / Folder;
    std::filesystem::create_directories(folder);
    TBitmap shot;
    Snapshot(Control, &shot);
    SaveBitmapToPng(shot, (folder / File).string());
    return folder / File;
}

TColor PixelAt(TControl* Control, int X, int Y) {
    TPoint p{X, Y};
    TWinControl* w = WindowOf(Control, p);
    // clNone when the control has no windowed ancestor.
    if (w == nullptr) return clNone;
    TBitmap shot;
    // The whole window is painted, and the pixel is read at the point WindowOf translated.
    Snapshot(w, &shot);
    return static_cast<TColor>(shot.GetPixelColor(p.x, p.y));
}

TColor ShownPixel(TCustomForm* Form, int X, int Y) {
    TRect window;
    // This reads what the screen shows, so a window covering the form changes the answer. X and Y
    // count from the outer corner that GetWindowRect gives.
    if (!GetWindowRect(Form->GetHandle(), &window)) return clNone;
    TBitmap shot;
    if (!GrabScreen(Bounds(window.Left + X, window.Top + Y, 1, 1), &shot)) return clNone;
    return static_cast<TColor>(shot.GetPixelColor(0, 0));
}

TBitmap* SolidBitmap(int Width, int Height, TColor Colour) {
    // The caller owns the returned bitmap.
    auto* b = new TBitmap(Width, Height, pf24bit);
    b->GetCanvas()->GetBrush()->SetColor(Colour);
    b->GetCanvas()->FillRect(Rect(0, 0, Width, Height));
    return b;
}

void TDeathWatch::Watch(TComponent* C) {
    // A null component is ignored and not counted in watched.
    if (C == nullptr) return;
    FreeNotification(C);
    // watched counts calls, so watching one component twice counts two while gone holds it once.
    ++watched;
}

void TDeathWatch::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) gone.insert(AComponent);
}

}  // namespace testing_vcl
