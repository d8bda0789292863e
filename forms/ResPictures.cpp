/*
 * Loads window artwork into pictures, skinned buttons and skin forms, either from bitmaps compiled
 * into the program or from files under the RES folder beside it. Every loader leaves its target as
 * it was when the picture is missing. DrawSizeMark repaints a size mark's words over its own
 * background, and CloseOnEscape routes the Escape key of a whole form to one button.
 */
#include "forms/ResPictures.h"

#include "core/Pubfunction.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/SysUtils.h"

// The resource goes into a local bitmap first, so a missing name leaves Picture untouched; only
// EResNotFound is caught, so any other failure reaches the caller.
bool LoadCompiledPicture(TPicture* Picture, const String& ResourceName) {
    TBitmap bitmap;
    try {
        bitmap.LoadFromResourceName(HInstance, ResourceName);
    } catch (const EResNotFound&) {
        return false;
    }
    Picture->SetBitmap(&bitmap);
    return true;
}

// Each state loads on its own: a missing Base + "ON" leaves only the mouse-over picture as it was.
void LoadCompiledButton(TsuiImageButton* Button, const String& Base) {
    LoadCompiledPicture(Button->GetPicNormal(), Base);
    LoadCompiledPicture(Button->GetPicMouseOn(), Base + "ON");
    LoadCompiledPicture(Button->GetPicMouseDown(), Base + "DOWN");
}

void LoadResPicture(TPicture* Picture, const String& File) {
    const String path = ExePath + "RES/" + File;
    // The existence check is what keeps a missing file quiet; an existing file that fails to load
    // is not caught here.
    if (FileExists(path)) Picture->LoadFromFile(path);
}

void LoadResButton(TsuiImageButton* Button, const String& Base) {
    LoadResPicture(Button->GetPicNormal(), Base + ".bmp");
    LoadResPicture(Button->GetPicMouseOn(), Base + "_on.bmp");
    LoadResPicture(Button->GetPicMouseDown(), Base + "_down.bmp");
    LoadResPicture(Button->GetPicDisabled(), Base + "_dis.bmp");
}

TsuiSkinForm* NewSkinForm(TForm* Form) {
    auto* skin = new TsuiSkinForm(Form);
    skin->SetName("suiSkinForm1");
    skin->SetParent(Form);
    skin->SetTransparentColor(clFuchsia);
    return skin;
}

void ShowResSkin(TsuiSkinForm* Skin, const String& File) {
    TPicture picture;
    LoadResPicture(&picture, File);
    // A null graphic means LoadResPicture found no file, so the skin keeps whatever glyph it had.
    if (picture.GetGraphic() != nullptr) Skin->SetGlyph(picture.GetBitmap());
}

bool LoadResSkin(TsuiSkinForm* Skin, const String& File) {
    TPicture picture;
    LoadResPicture(&picture, File);
    const bool found = picture.GetGraphic() != nullptr;
    if (found) Skin->SetGlyph(picture.GetBitmap());
    // Hiding the skin lets the form fall back to its plain look instead of showing an empty skin.
    Skin->SetVisible(found);
    return found;
}

void DrawSizeMark(TImage* Mark, const String& Words, const TSizeMarkLook& Look) {
    TBitmap* picture = Mark->GetPicture()->GetBitmap();
    // An empty bitmap has no top-left pixel to take a background from, so nothing is drawn.
    if (picture->GetWidth() == 0 || picture->GetHeight() == 0) return;
    TCanvas* canvas = picture->GetCanvas();
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(static_cast<TColor>(picture->GetPixelColor(0, 0)));
    // Filling with the top-left pixel's colour wipes any words drawn before, and bsClear then
    // keeps the text from painting a box of its own.
    canvas->FillRect(TRect(0, 0, picture->GetWidth(), picture->GetHeight()));
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->GetFont()->SetName("DejaVu Sans");
    canvas->GetFont()->SetSize(Look.PointSize);
    canvas->GetFont()->SetColor(Look.Ink);
    canvas->GetFont()->SetStyle(TFontStyles{fsBold});
    canvas->TextOut(2, Look.Top, Words);
    Mark->Invalidate();
}

void CloseOnEscape(TForm* Form, TControl* Button, std::function<bool()> NothingToLose) {
    // With KeyPreview the form sees keys before the focused control does, so Escape works from any
    // control.
    Form->SetKeyPreview(true);
    TKeyEvent previous = Form->OnKeyDown;
    Form->OnKeyDown = [Button, previous, NothingToLose](TObject* Sender, Word& Key, TShiftState Shift) {
        // Other keys go to whatever OnKeyDown handler the form had before, so installing this
        // keeps earlier key handling.
        if (Key != VK_ESCAPE) {
            if (previous) previous(Sender, Key, Shift);
            return;
        }
        // Escape is swallowed even when the window refuses to close, so the focused control never
        // acts on it.
        Key = 0;
        if (NothingToLose && !NothingToLose()) return;
        if (Button->GetVisible() && Button->GetEnabled()) Button->Click();
    };
}
