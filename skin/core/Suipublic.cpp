/*
 * Shared helpers for the skinned controls. Bitmap helpers slice and stretch images (nine-part and
 * three-part drawing, frame extraction, rotation), building 32-bit pieces through Crop and drawing
 * them through DrawMasked, which keys out one colour. Other helpers cover focus cues,
 * bitmap-shaped window regions, placement and style propagation to child controls. Three User32
 * functions are reached through one process-wide TSystemBindings. The first call loads User32.dll,
 * and if that fails it registers this unit's WINAPI_ implementations under that name and loads
 * again, so later calls reach whichever library was found. SUIResetSystemBindings frees the
 * library and clears the bindings and failure flags.
 */
#include "skin/core/Suipublic.h"

#include <algorithm>
#include <vector>

#include "platform/vcl/FormWindow.h"
#include "platform/vcl/SysUtils.h"
#include "skin/core/SUIMgr.h"

bool g_SkinKitConverting = false;

namespace {

// ---- pixels ----

void PutPixel(TBitmap& Bitmap32, int X, int Y, COLORREF Color) {
    // Pixels are written in TRGBQuad order (blue, green, red, fourth byte 0), while COLORREF keeps
    // red in its low byte, hence the split. X and Y must lie inside the bitmap, since ScanLine
    // gives a raw row pointer.
    auto* row = static_cast<TRGBQuad*>(Bitmap32.ScanLine(Y));
    row[X] = {GetBValue(Color), GetGValue(Color), GetRValue(Color), 0};
}

TBitmap* NewBitmap32(int Width, int Height) {
    // The caller owns the new bitmap; every caller here puts it in a unique_ptr or hands it on at
    // once. Negative sizes become 0.
    auto* b = new TBitmap();
    b->SetPixelFormat(pf32bit);
    b->SetSize(std::max(0, Width), std::max(0, Height));
    return b;
}

// Target takes Source's size and pixels but keeps its own transparency settings, as drawing
// the temporary onto the target would.
void TakePixels(TBitmap* Target, TBitmap& Source) {
    bool transparent = Target->GetTransparent();
    TTransparentMode mode = Target->GetTransparentMode();
    TColor key = Target->GetTransparentColor();
    // Assign replaces the transparency settings too, hence they are saved first and put back
    // after. A key colour is restored only in fixed mode; any other mode goes back to automatic.
    Target->Assign(&Source);
    Target->SetTransparent(transparent);
    if (mode == tmFixed)
        Target->SetTransparentColor(key);
    else
        Target->SetTransparentMode(tmAuto);
}

// A bitmap holding the area Source of Bitmap, pixel for pixel.
std::unique_ptr<TBitmap> Crop(const TBitmap& Bitmap, const TRect& Source) {
    // Copying pixel by pixel through GetPixelColor yields a 32-bit piece whatever Bitmap's own
    // format is.
    std::unique_ptr<TBitmap> piece(NewBitmap32(Source.Width(), Source.Height()));
    for (int y = 0; y < piece->GetHeight(); ++y)
        for (int x = 0; x < piece->GetWidth(); ++x)
            PutPixel(*piece, x, y, Bitmap.GetPixelColor(Source.Left + x, Source.Top + y));
    return piece;
}

// Keeps a source area inside the bitmap and at least one pixel wide and high, so that a
// stretched piece never draws from nothing.
TRect AtLeastOnePixel(TRect r, int W, int H) {
    // Example with W 20: a Left of 25 becomes 19 and Right is forced to 20, giving one column. W
    // and H must be at least 1, which SpitDraw ensures by returning on an empty bitmap.
    r.Left = std::clamp(r.Left, 0, W - 1);
    r.Top = std::clamp(r.Top, 0, H - 1);
    r.Right = std::clamp(r.Right, r.Left + 1, W);
    r.Bottom = std::clamp(r.Bottom, r.Top + 1, H);
    return r;
}

void DrawMasked(TCanvas* Canvas, const TRect& Dest, TBitmap& Piece, bool Masked, TColor Key) {
    // Key is set only when masking; Masked decides whether pixels of that colour are left out of
    // the stretched copy.
    Piece.SetTransparent(Masked);
    if (Masked) Piece.SetTransparentColor(Key);
    Canvas->StretchDraw(Dest, &Piece);
}

// ---- SpitDraw pieces ----

enum class TCorner { TopLeft, BottomLeft, TopRight, BottomRight };
enum class TKeep { Start, End, Whole };  // which side of a too large source is kept

// Draws one corner and answers the area it covers.
TRect DrawCorner(TBitmap& Bitmap, TCanvas* Canvas, const TRect& Rect, TCorner Corner, TRect Source,
                 const TRect& Cap, bool Transparent) {
    // A corner keeps its source size but never exceeds the cap, which is about half the
    // destination. Example: a 20-wide bitmap gives a 10-wide source; a 12-wide destination caps it
    // at 6, so only the 6 columns next to the outer edge are used.
    int w = std::max(0, std::min(Source.Width(), Cap.Width()));
    int h = std::max(0, std::min(Source.Height(), Cap.Height()));
    bool left = Corner == TCorner::TopLeft || Corner == TCorner::BottomLeft;
    bool top = Corner == TCorner::TopLeft || Corner == TCorner::TopRight;
    if (left) Source.Right = Source.Left + w; else Source.Left = Source.Right - w;
    if (top) Source.Bottom = Source.Top + h; else Source.Top = Source.Bottom - h;
    // Left and top corners sit at 0, and right and bottom corners end at Rect.Right and
    // Rect.Bottom.
    TPoint at{left ? 0 : Rect.Right - w, top ? 0 : Rect.Bottom - h};
    TRect drawn = Bounds(at.x, at.y, w, h);
    // An empty corner still returns its rectangle, so the edges drawn later keep a valid bound.
    if (w > 0 && h > 0) {
        std::unique_ptr<TBitmap> piece = Crop(Bitmap, Source);
        DrawMasked(Canvas, drawn, *piece, Transparent, clFuchsia);
    }
    return drawn;
}

// Draws an edge or the centre stretched into Dest; a too large source is cut across the edge.
void DrawStretched(TBitmap& Bitmap, TCanvas* Canvas, TRect Source, const TRect& Dest, TKeep KeepX, TKeep KeepY) {
    // An empty destination draws nothing. The source is clamped to the bitmap. Then, if the
    // destination is smaller, only the kept side is used. Example: a 10-wide source into 4 pixels
    // keeps the left 4 columns with Start and the right 4 with End; Whole stretches all 10. These
    // pieces are keyed on fuchsia whatever Transparent SpitDraw got.
    if (Dest.Width() <= 0 || Dest.Height() <= 0) return;
    Source = AtLeastOnePixel(Source, Bitmap.GetWidth(), Bitmap.GetHeight());
    if (KeepX != TKeep::Whole && Dest.Width() < Source.Width()) {
        if (KeepX == TKeep::Start) Source.Right = Source.Left + Dest.Width(); else Source.Left = Source.Right - Dest.Width();
    }
    if (KeepY != TKeep::Whole && Dest.Height() < Source.Height()) {
        if (KeepY == TKeep::Start) Source.Bottom = Source.Top + Dest.Height(); else Source.Top = Source.Bottom - Dest.Height();
    }
    std::unique_ptr<TBitmap> piece = Crop(Bitmap, Source);
    DrawMasked(Canvas, Dest, *piece, true, clFuchsia);
}

// ---- the "User32.dll" answers ----

BOOL WINAPI_GetScrollBarInfo(HWND Window, LONG ObjectId, SCROLLBARINFO* Info) {
    // Failures behave like the system call: set the last error, then answer FALSE. The control
    // behind the handle must implement IsuiScrollBarInfoSource, which fills Info.
    if (Info == nullptr || Info->cbSize < 60) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* source = dynamic_cast<IsuiScrollBarInfoSource*>(FindControl(Window));
    if (source == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return source->GetSystemScrollBarInfo(ObjectId, *Info) ? TRUE : FALSE;
}

// The same checks as the scroll bar variant, with the combo box source filling Info.
BOOL WINAPI_GetComboBoxInfo(HWND Window, COMBOBOXINFO* Info) {
    if (Info == nullptr || Info->cbSize < 52) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* source = dynamic_cast<IsuiComboBoxInfoSource*>(FindControl(Window));
    if (source == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return source->GetSystemComboBoxInfo(*Info) ? TRUE : FALSE;
}

namespace {

// Frame length; PlaySlide divides the slide time by it to get the frame count.
constexpr DWORD SlideFrameMs = 15;

// Where a W x H window stands during a slide, after Shown of Total frames: Offset from its own
// place, and Visible, the part of it (window coordinates) still inside its own place. The
// window moves in from, or out towards, the edge the flags name, so only that part shows.
struct TSlideFrame {
    TPoint Offset;
    TRect Visible;
};

// Total must be at least 1. Example: H 100, Total 4, Shown 1 gives dy 75 when showing but 25 when
// hiding, since hiding counts down. The last frame of a show has dy 0 and the last frame of a hide
// has dy 100, fully outside. Vertical flags win over horizontal ones; with neither, the window
// stays in place, fully visible.
TSlideFrame SlideFrameAt(int W, int H, DWORD Flags, int Shown, int Total) {
    const bool hide = (Flags & AW_HIDE) != 0;
    const int k = hide ? Total - Shown : Shown;
    const int dy = H - H * k / Total, dx = W - W * k / Total;  // how far it is still out
    // Showing with AW_VER_NEGATIVE rises from the bottom edge; hiding with AW_VER_POSITIVE
    // sinks below it again.
    if ((Flags & (AW_VER_NEGATIVE | AW_VER_POSITIVE)) != 0) {
        // The window sits below its place when showing with AW_VER_NEGATIVE or hiding with
        // AW_VER_POSITIVE. Its top H - dy rows then show.
        const bool atBottom = ((Flags & AW_VER_NEGATIVE) != 0) != hide;
        return atBottom ? TSlideFrame{{0, dy}, Rect(0, 0, W, H - dy)} : TSlideFrame{{0, -dy}, Rect(0, dy, W, H)};
    }
    if ((Flags & (AW_HOR_NEGATIVE | AW_HOR_POSITIVE)) != 0) {
        // The same rule horizontally: it sits to the right when showing with AW_HOR_NEGATIVE or
        // hiding with AW_HOR_POSITIVE.
        const bool atRight = ((Flags & AW_HOR_NEGATIVE) != 0) != hide;
        return atRight ? TSlideFrame{{dx, 0}, Rect(0, 0, W - dx, H)} : TSlideFrame{{-dx, 0}, Rect(dx, 0, W, H)};
    }
    return {{0, 0}, Rect(0, 0, W, H)};
}

// Plays a slide over Time ms, synchronously as the system call does, keeping the messages
// flowing between frames. The window is on the screen from the first frame (also when the
// slide starts from its own OnShow) and moves, clipped to its own place, which it has again
// at the end.
void PlaySlide(TCustomForm* Form, DWORD Time, DWORD Flags) {
    // Example: Time 200 gives 13 frames of 15 ms each. Any Time below 15 still plays one frame.
    const int total = static_cast<int>(std::max<DWORD>(1, Time / SlideFrameMs));
    const HWND window = Form->GetHandle();
    const TRect place = Form->GetBoundsRect();
    constexpr UINT Quiet = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    for (int i = 1; i <= total; ++i) {
        TSlideFrame f = SlideFrameAt(place.Width(), place.Height(), Flags, i, total);
        // The region is in window coordinates and keeps visible only the part over the window's
        // own place.
        Form->SetWindowRegion(CreateRectRgn(f.Visible.Left, f.Visible.Top, f.Visible.Right, f.Visible.Bottom));
        // The first frame of a show adds SWP_SHOWWINDOW, so the window appears already offset and
        // clipped rather than at its final place.
        SetWindowPos(window, nullptr, place.Left + f.Offset.x, place.Top + f.Offset.y, 0, 0,
                     Quiet | (i == 1 && (Flags & AW_HIDE) == 0 ? SWP_SHOWWINDOW : 0));
        if (Application != nullptr) Application->ProcessMessages();
        Sleep(Time / static_cast<DWORD>(total));
    }
    // After the last frame the exact place is restored and the region dropped, so a shown window
    // ends whole.
    SetWindowPos(window, nullptr, place.Left, place.Top, 0, 0, Quiet);
    Form->SetWindowRegion(nullptr);
}

}  // namespace

// As the system call, showing a window on the screen or hiding one that is not fails (a form
// sliding in from its own OnShow is not on the screen yet). A slide plays for Time ms; other
// effects happen at once.
BOOL WINAPI_AnimateWindow(HWND Window, DWORD Time, DWORD Flags) {
    TWinControl* control = FindControl(Window);
    if (control == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bool hide = (Flags & AW_HIDE) != 0;
    if ((IsWindowVisible(Window) != FALSE) != hide) return FALSE;
    auto* form = dynamic_cast<TCustomForm*>(control);
    try {
        // Only forms slide, and only with AW_SLIDE and a non-zero Time. Every other case shows or
        // hides at once.
        if ((Flags & AW_SLIDE) != 0 && Time > 0 && form != nullptr) PlaySlide(form, Time, Flags);
        if (hide)
            control->SetVisible(false);
        else if (form != nullptr && !form->GetVisible())
            form->Show();
        else
            control->SetVisible(true);
    } catch (...) {
        // Exceptions from the slide or the show and hide calls become FALSE, as a WINAPI-style
        // function answers.
        return FALSE;
    }
    return TRUE;
}

using TGetScrollBarInfo = BOOL (*)(HWND, LONG, SCROLLBARINFO*);
using TGetComboBoxInfo = BOOL (*)(HWND, COMBOBOXINFO*);
using TAnimateWindow = BOOL (*)(HWND, DWORD, DWORD);

// The unit's run-time bindings; the library is freed when the process ends.
struct TSystemBindings {
    // Loaded once by the first Bind and freed by Reset.
    HMODULE library = nullptr;
    TGetScrollBarInfo getScrollBarInfo = nullptr;
    TGetComboBoxInfo getComboBoxInfo = nullptr;
    TAnimateWindow animateWindow = nullptr;
    // Shared by both info functions: once a lookup for either fails, both answer false until
    // Reset.
    bool infoUnavailable = false;
    bool animateUnavailable = false;

    ~TSystemBindings() { Reset(); }
    // Also clears the failure flags, so after Reset binding is tried again from the start.
    void Reset() {
        if (library != nullptr) FreeLibrary(library);
        library = nullptr;
        getScrollBarInfo = nullptr;
        getComboBoxInfo = nullptr;
        animateWindow = nullptr;
        infoUnavailable = false;
        animateUnavailable = false;
    }
};

TSystemBindings& Bindings() {
    // A function-local static is built on first use and destroyed at process end, when its
    // destructor frees the library.
    static TSystemBindings bindings;
    return bindings;
}

// Binds Name into Proc; false (and Unavailable set) when the library or the function is missing.
template <class Fn>
bool Bind(Fn& Proc, const char* Name, bool& Unavailable) {
    TSystemBindings& b = Bindings();
    // A remembered failure stops every retry until Reset.
    if (Unavailable) return false;
    if (Proc != nullptr) return true;
    if (b.library == nullptr) b.library = LoadLibraryA("User32.dll");
    if (b.library == nullptr) {
        // No system library here: our own answers stand in for it.
        SUIRegisterUser32Module();
        b.library = LoadLibraryA("User32.dll");
    }
    // With no library even after registering, the lookup fails as a missing function does.
    FARPROC p = b.library != nullptr ? GetProcAddress(b.library, Name) : nullptr;
    if (p == nullptr) {
        Unavailable = true;
        return false;
    }
    Proc = reinterpret_cast<Fn>(p);
    return true;
}

}  // namespace

// ---- drawing ----

void DoTrans(TCanvas* Canvas, TWinControl* Control) {
    // The parent's erase and paint handlers get the canvas in WPARAM. A control without a parent
    // gets nothing painted.
    if (Canvas == nullptr || Control == nullptr) return;
    TWinControl* parent = Control->GetParent();
    if (parent == nullptr) return;
    int level = Canvas->SaveDC();
    TPoint origin = Canvas->GetOrigin();
    // Shifting the origin by the control's position puts the parent's pixels under the control.
    // Example: for a control at (50,20), parent point (50,20) lands at canvas (0,0).
    Canvas->SetOrigin({origin.x - Control->GetLeft(), origin.y - Control->GetTop()});
    Canvas->IntersectClipRect(Rect(0, 0, parent->GetClientWidth(), parent->GetClientHeight()));
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(Canvas), 0);
    parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(Canvas), 0);
    // RestoreDC undoes both the origin shift and the extra clip, leaving the caller's canvas as it
    // was.
    Canvas->RestoreDC(level);
}

void TileDraw(TCanvas* Canvas, TPicture* Picture, const TRect& Rect) {
    if (Canvas == nullptr || Picture == nullptr || Picture->GetGraphic() == nullptr) return;
    // An empty picture would loop forever with step 0, hence the size test.
    int w = Picture->GetWidth();
    int h = Picture->GetHeight();
    if (w <= 0 || h <= 0) return;
    // Tiles start at the canvas origin, and the loop runs one tile past the width and height.
    // Example: 30-wide tiles and a 100-wide Rect draw at x 0, 30, 60, 90 and 120.
    for (int x = 0; x < w + Rect.Width(); x += w)
        for (int y = 0; y < h + Rect.Height(); y += h) Canvas->Draw(x, y, Picture->GetGraphic());
}

// Nine-part drawing: four corners at their own size (capped at about half the destination), then
// edges and centre stretched between the corner rectangles. Left corners come first, then the left
// edge; right corners, then the right edge; then the top, the centre and the bottom. The later
// pieces use the corner rectangles returned before them.
void SpitDraw(TBitmap* Bitmap, TCanvas* Canvas, const TRect& Rect, bool Transparent) {
    if (Bitmap == nullptr || Canvas == nullptr || Bitmap->GetEmpty()) return;
    TBitmap& b = *Bitmap;
    const int W = b.GetWidth(), H = b.GetHeight();
    const int dw = Rect.Width(), dh = Rect.Height();
    // Example: a 20x20 bitmap into a 100x40 Rect gives source halves of 10 and destination halves
    // of 50 and 20, so the top-left corner is a 10x10 piece at (0,0).
    const int w2 = W / 2, h2 = H / 2, dw2 = dw / 2, dh2 = dh / 2;

    TRect TL = DrawCorner(b, Canvas, Rect, TCorner::TopLeft, {0, 0, w2, h2}, {0, 0, dw2, dh2}, Transparent);
    TRect BL = DrawCorner(b, Canvas, Rect, TCorner::BottomLeft, {0, H - h2 + 1, w2, H}, {0, dh - dh2 + 1, dw2, dh},
                          Transparent);
    DrawStretched(b, Canvas, {0, h2, w2, H - h2}, {0, TL.Bottom, TL.Right, BL.Top}, TKeep::Start, TKeep::Whole);
    TRect TR = DrawCorner(b, Canvas, Rect, TCorner::TopRight, {W - w2 + 1, 0, W, h2}, {dw - dw2 + 1, 0, dw, dh2},
                          Transparent);
    TRect BR = DrawCorner(b, Canvas, Rect, TCorner::BottomRight, {W - w2 + 1, H - h2 + 1, W, H},
                          {dw - dw2 + 1, dh - dh2 + 1, dw, dh}, Transparent);
    DrawStretched(b, Canvas, {W - w2 + 1, H - h2, W, h2 + 2}, {TR.Left, TR.Bottom, TR.Right, BR.Top}, TKeep::End,
                  TKeep::Whole);
    DrawStretched(b, Canvas, {w2, 0, W - w2 + 1, h2}, {TL.Right, 0, TR.Left, TL.Bottom}, TKeep::Whole, TKeep::Start);
    DrawStretched(b, Canvas, {w2, h2, W - w2 + 1, H - h2}, {TL.Right, TL.Bottom, TR.Left, BR.Top - 1}, TKeep::Whole,
                  TKeep::Whole);
    DrawStretched(b, Canvas, {w2, H - h2, W - w2 + 1, H}, {TL.Right - 1, BL.Top - 1, BR.Left, BR.Bottom},
                  TKeep::Whole, TKeep::End);
}

// Three-part drawing: the bitmap is cut into three equal columns, with any remainder columns
// unused. The ends are drawn at their own width and height at Rect's left and right. The middle is
// stretched over the rest, to Rect's full height.
void SpitDrawHorizontal(TBitmap* Bitmap, TCanvas* Canvas, const TRect& Rect, bool MaskFromTop, bool UseCornerColor) {
    if (Bitmap == nullptr || Canvas == nullptr || Bitmap->GetEmpty()) return;
    const int third = Bitmap->GetWidth() / 3;
    const int h = Bitmap->GetHeight();
    // A bitmap narrower than 3 pixels has no thirds and draws nothing.
    if (third <= 0) return;
    TColor key = clFuchsia;
    // With UseCornerColor the key is the left pixel of the top or bottom row; otherwise it is
    // fuchsia.
    if (UseCornerColor) key = static_cast<TColor>(Bitmap->GetPixelColor(0, MaskFromTop ? 0 : h - 1));
    std::unique_ptr<TBitmap> left = Crop(*Bitmap, Bounds(0, 0, third, h));
    std::unique_ptr<TBitmap> middle = Crop(*Bitmap, Bounds(third, 0, third, h));
    std::unique_ptr<TBitmap> right = Crop(*Bitmap, Bounds(2 * third, 0, third, h));
    DrawMasked(Canvas, Bounds(Rect.Left, Rect.Top, third, h), *left, true, key);
    DrawMasked(Canvas, Bounds(Rect.Right - third, Rect.Top, third, h), *right, true, key);
    TRect stretch{Rect.Left + third, Rect.Top, Rect.Right - third, Rect.Bottom};
    if (stretch.Width() > 0 && stretch.Height() > 0) DrawMasked(Canvas, stretch, *middle, true, key);
}

// Cuts Source into Count equal-width frames and puts frame Index (counted from 1) into Target.
// Example: a 64-wide strip with Count 4 and Index 3 takes the 16 columns from x 32.
void SpitBitmap(TBitmap* Source, TBitmap* Target, int Count, int Index) {
    if (Source == nullptr || Target == nullptr) return;
    std::unique_ptr<TBitmap> frame;
    if (Count < 1 || Index < 1 || Index > Count) {
        // A bad Count or Index leaves Target empty, keeping its transparency settings.
        frame.reset(NewBitmap32(0, 0));
    } else {
        int w = Source->GetWidth() / Count;
        frame = Crop(*Source, Bounds((Index - 1) * w, 0, w, Source->GetHeight()));
    }
    TakePixels(Target, *frame);
}

// Turns the picture a quarter counter-clockwise: the target is H wide and W high, and the
// top-right pixel becomes the top-left one.
void RoundPicture(TBitmap* Bitmap) {
    if (Bitmap == nullptr) return;
    const int W = Bitmap->GetWidth(), H = Bitmap->GetHeight();
    std::unique_ptr<TBitmap> t(NewBitmap32(H, W));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) PutPixel(*t, y, W - 1 - x, Bitmap->GetPixelColor(x, y));
    TakePixels(Bitmap, *t);
}

// Turns the picture half a turn: pixel (x,y) moves to (W-1-x, H-1-y), at the same size.
void RoundPicture2(TBitmap* Bitmap) {
    if (Bitmap == nullptr) return;
    const int W = Bitmap->GetWidth(), H = Bitmap->GetHeight();
    std::unique_ptr<TBitmap> t(NewBitmap32(W, H));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) PutPixel(*t, W - 1 - x, H - 1 - y, Bitmap->GetPixelColor(x, y));
    TakePixels(Bitmap, *t);
}

// Turns the picture a quarter clockwise: the target is H wide and W high, and the top-left pixel
// becomes the top-right one.
void RoundPicture3(TBitmap* Bitmap) {
    if (Bitmap == nullptr) return;
    const int W = Bitmap->GetWidth(), H = Bitmap->GetHeight();
    std::unique_ptr<TBitmap> t(NewBitmap32(H, W));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) PutPixel(*t, H - 1 - y, x, Bitmap->GetPixelColor(x, y));
    TakePixels(Bitmap, *t);
}

// Frames the control's full bounds one pixel wide, with an optional second frame just inside. The
// caller's brush is saved and restored; ColorToRGB turns system colours into plain RGB first.
void DrawControlBorder(TWinControl* Control, TCanvas* Canvas, TColor BorderColor, TColor InnerColor, bool DrawInner) {
    if (Control == nullptr || Canvas == nullptr) return;
    TRect r = Rect(0, 0, Control->GetWidth(), Control->GetHeight());
    TBrush saved;
    saved.Assign(Canvas->GetBrush());
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(static_cast<TColor>(ColorToRGB(BorderColor)));
    Canvas->FrameRect(r);
    if (DrawInner) {
        InflateRect(r, -1, -1);
        Canvas->GetBrush()->SetColor(static_cast<TColor>(ColorToRGB(InnerColor)));
        Canvas->FrameRect(r);
    }
    Canvas->GetBrush()->Assign(&saved);
}

// ---- focus ----

bool SUIHoldsFocus(TWinControl* Control) {
    TCustomForm* form = GetParentForm(Control);
    // True when the form's active control is Control or lies inside it; false without a control or
    // a parent form.
    return Control != nullptr && form != nullptr && Control->ContainsControl(form->GetActiveControl());
}

bool SUIShowsFocusCues(TControl* Control) {
    TCustomForm* form = GetParentForm(Control);
    // Without a parent form no focus cues are shown.
    return form != nullptr && form->GetShowFocusCues();
}

// Weights the channels 299, 587 and 114, so the threshold 128000 is a brightness of 128 scaled by
// 1000. Example: white scores 255000 and gets black dots; pure blue scores 29070 and gets white
// ones.
TColor SUIFocusDotColor(TColor Under) {
    const COLORREF rgb = ColorToRGB(Under);
    const int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    return r * 299 + g * 587 + b * 114 >= 128000 ? clBlack : clWhite;
}

// Dots go only where x + y is even, giving a checker dotted frame. The side loops skip the top and
// bottom rows, which are already done. Example: Rect (0,0)-(4,3) marks (0,0), (2,0), (0,2), (2,2)
// and (3,1).
void SUIDrawFocusFrame(TCanvas* Canvas, const TRect& Rect, TColor Under) {
    if (Canvas == nullptr || Rect.Width() <= 0 || Rect.Height() <= 0) return;
    const TColor dot = SUIFocusDotColor(Under);
    auto put = [&](int x, int y) {
        if (((x + y) & 1) == 0) Canvas->SetPixels(x, y, dot);
    };
    for (int x = Rect.Left; x < Rect.Right; ++x) {
        put(x, Rect.Top);
        put(x, Rect.Bottom - 1);
    }
    for (int y = Rect.Top + 1; y < Rect.Bottom - 1; ++y) {
        put(Rect.Left, y);
        put(Rect.Right - 1, y);
    }
}

// ---- window shapes ----

HRGN CreateBitmapRegion(TBitmap* Bitmap, TColor TransparentColor) {
    // The caller owns the returned region; a null bitmap yields an empty one.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (Bitmap == nullptr) return region;
    const COLORREF key = ColorToRGB(TransparentColor);
    const int W = Bitmap->GetWidth(), H = Bitmap->GetHeight();
    for (int y = 0; y < H; ++y) {
        int x = 0;
        while (x < W) {
            while (x < W && Bitmap->GetPixelColor(x, y) == key) ++x;
            int start = x;
            while (x < W && Bitmap->GetPixelColor(x, y) != key) ++x;
            if (x > start) {
                HRGN run = CreateRectRgn(start, y, x, y + 1);
                CombineRgn(region, region, run, RGN_OR);
                DeleteObject(run);
            }
        }
    }
    return region;
}

void SetBitmapWindow(HWND Window, TBitmap* Bitmap, TColor TransparentColor) {
    HRGN region = CreateBitmapRegion(Bitmap, TransparentColor);
    // On failure SetWindowRgn has deleted the region already; deleting again is harmless.
    if (SetWindowRgn(Window, region, TRUE) == 0) DeleteObject(region);
}

void SetWinControlTransparent(TWinControl* Control) {
    // Clearing csOpaque means the control no longer claims to fill its whole client area.
    if (Control != nullptr) Control->ControlStyle().Exclude(csOpaque);
}

// ---- geometry and placement ----

bool InRect(int X, int Y, const TRect& Rect) {
    // Edges count as inside. Example: for Rect (0,0)-(10,10), the point (10,10) is inside.
    return X >= Rect.Left && X <= Rect.Right && Y >= Rect.Top && Y <= Rect.Bottom;
}

bool InRect(TPoint Point, const TRect& Rect) { return InRect(Point.x, Point.y, Rect); }

TRect GetWorkAreaRect() {
    if (Screen == nullptr) return TRect{};
    TCustomForm* main = Application != nullptr ? Application->GetMainForm() : nullptr;
    // With a main form, this uses the work area of the monitor nearest to it; without a Screen the
    // rect is empty.
    return main != nullptr ? Screen->WorkAreaNearest(main->GetBoundsRect()) : Screen->GetWorkAreaRect();
}

void PlaceControl(TControl* Control, TPoint Point) {
    if (Control == nullptr) return;
    Control->SetLeft(Point.x);
    Control->SetTop(Point.y);
}

// The control moves first and then resizes; each setter applies on its own.
void PlaceControl(TControl* Control, const TRect& Rect) {
    if (Control == nullptr) return;
    Control->SetLeft(Rect.Left);
    Control->SetTop(Rect.Top);
    Control->SetWidth(Rect.Right - Rect.Left);
    Control->SetHeight(Rect.Bottom - Rect.Top);
}

// A null pointer becomes an empty String.
String PCharToStr(const char* P) { return P == nullptr ? String() : String(P); }

// ---- published properties by name ----

bool IsHasProperty(TComponent* Component, const String& PropertyName) {
    // Only the names UIStyle and FileTheme, compared without regard to case, ever answer true.
    if (!SameText(PropertyName, "UIStyle") && !SameText(PropertyName, "FileTheme")) return false;
    // The skinned controls and the theme manager are what publish the style pair.
    return dynamic_cast<IsuiStyled*>(Component) != nullptr || dynamic_cast<TsuiThemeManager*>(Component) != nullptr;
}

void ContainerApplyUIStyle(TWinControl* Container, TsuiUIStyle UIStyle, TsuiFileTheme* FileTheme) {
    if (Container == nullptr) return;
    // Only direct children are visited; nested containers are not walked here. FileTheme is set
    // before UIStyle on each.
    for (int i = 0; i < Container->ControlCount(); ++i) {
        TControl* child = Container->Controls(i);
        if (!IsHasProperty(child, "FileTheme") || !IsHasProperty(child, "UIStyle")) continue;
        auto* styled = dynamic_cast<IsuiStyled*>(child);
        styled->SetFileTheme(FileTheme);
        styled->SetUIStyle(UIStyle);
    }
}

// Without a main form, the form's own Active decides. An MDI main form counts as focused when it
// is the form asked about. Otherwise nothing has focus while the application has no active form;
// then a null form or the main form counts as focused, and any other form needs Active.
bool FormHasFocus(TCustomForm* Form) {
    TCustomForm* main = Application != nullptr ? Application->GetMainForm() : nullptr;
    if (main == nullptr) return Form != nullptr && Form->Active();
    if (main->GetFormStyle() == fsMDIForm && main == Form) return true;
    // The application is active while one of its forms is.
    if (Screen == nullptr || Screen->GetActiveForm() == nullptr) return false;
    if (Form == nullptr || Form == main) return true;
    // No MDI client windows here: an MDI child counts as active when it is the active form.
    return Form->Active();
}

// ---- "User32.dll" ----

bool SUIGetScrollBarInfo(HWND Window, LONG ObjectId, SCROLLBARINFO* Info) {
    TSystemBindings& b = Bindings();
    // Answers false when the function cannot be bound, without calling anything.
    if (!Bind(b.getScrollBarInfo, "GetScrollBarInfo", b.infoUnavailable)) return false;
    return b.getScrollBarInfo(Window, ObjectId, Info) != 0;
}

bool SUIGetComboBoxInfo(HWND Window, COMBOBOXINFO* Info) {
    TSystemBindings& b = Bindings();
    // Uses the same failure flag as GetScrollBarInfo.
    if (!Bind(b.getComboBoxInfo, "GetComboBoxInfo", b.infoUnavailable)) return false;
    return b.getComboBoxInfo(Window, Info) != 0;
}

bool SUIAnimateWindow(HWND Window, DWORD Time, DWORD Flags) {
    TSystemBindings& b = Bindings();
    // Has its own failure flag, independent of the two info functions.
    if (!Bind(b.animateWindow, "AnimateWindow", b.animateUnavailable)) return false;
    return b.animateWindow(Window, Time, Flags) != 0;
}

bool IsWinXP() {
    // Worked out once and cached. True only for the NT platform with major version 5 or more and a
    // non-zero minor version.
    static const bool winXP = [] {
        OSVERSIONINFOA info;
        if (!GetVersionExA(&info)) return false;
        return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion >= 5 && info.dwMinorVersion != 0;
    }();
    return winXP;
}

void SUIRegisterUser32Module() {
    // Registers this unit's three implementations under the User32.dll name; Bind calls it when
    // the system library cannot be loaded.
    Win32_RegisterModule("User32.dll",
                         {{"GetScrollBarInfo", reinterpret_cast<FARPROC>(&WINAPI_GetScrollBarInfo)},
                          {"GetComboBoxInfo", reinterpret_cast<FARPROC>(&WINAPI_GetComboBoxInfo)},
                          {"AnimateWindow", reinterpret_cast<FARPROC>(&WINAPI_AnimateWindow)}});
}

// The next wrapper call loads and binds again.
void SUIResetSystemBindings() { Bindings().Reset(); }
