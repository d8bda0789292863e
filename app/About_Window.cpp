/*
 * Builds the About box: a skinned form whose background comes from a compiled picture, labels for
 * the product name, build date, home page and contact, two clickable links and a close button. The
 * constructor creates the skin first, then the controls from a row table, then turns on auto-size.
 * The contact link opens a mail address. ApplyLanguage hands the form to the language module for
 * new captions.
 */
#include "app/About_Window.h"

#include "forms/FormBuilder.h"
#include "forms/ResPictures.h"
#include "core/Language.h"

// Global instance, null until the application creates the form; the main window tests it before
// showing or re-captioning it.
TAboutWindow* AboutWindow = nullptr;

namespace {

// Shared left edge, so both links line up in one column after their captions.
constexpr int kLinkLeft = 120;

}  // namespace

TAboutWindow::TAboutWindow(TComponent* AOwner) : TForm(AOwner) {
    SetName("AboutWindow");
    SetPosition(poScreenCenter);
    CreateSkin();
    CreateControls();
    SetAutoSize(true);
    AfterConstruction();
}

void TAboutWindow::CreateSkin() {
    suiSkinForm1 = NewSkinForm(this);
    TPicture background;
    // With the compiled background the skin's glyph gives the window its look; without it the
    // client area falls back to a fixed 434 by 245.
    if (LoadCompiledPicture(&background, "ABOUTBACKGROUND")) {
        suiSkinForm1->SetGlyph(background.GetBitmap());
        return;
    }
    SetClientWidth(434);
    SetClientHeight(245);
}

// The name twice: a white copy first and the black one over it, one pixel up and to the left,
// so the white shows as a light edge at the lower right.
void TAboutWindow::CreateControls() {
    using W = TAboutWindow;
    static constexpr TControlRow kRows[] = {
        Place<&W::Label1>("Label1", 48, 48, 0, 0, AboutTexts::ProductName),
        Place<&W::Label5>("Label5", 46, 47, 0, 0, AboutTexts::ProductName),
        Place<&W::Label2>("Label2", 320, 72, 0, 0, AboutTexts::BuildDate),
        Place<&W::Label3>("Label3", 48, 128, 0, 0, AboutTexts::HomeCaption),
        Place<&W::suiURLLabel2>("suiURLLabel2", kLinkLeft, 128, 0, 0, AboutTexts::HomeURL),
        Place<&W::Label4>("Label4", 48, 156, 0, 0, AboutTexts::ContactCaption),
        Place<&W::suiURLLabel1>("suiURLLabel1", kLinkLeft, 156, 0, 0, AboutTexts::ContactAddress),
        Place<&W::Label8>("Label8", 16, 224, 0, 0, AboutTexts::Publisher),
        Place<&W::suiImageButton_Cancel>("suiImageButton_Cancel", 406, 8, 18, 18, "ABOUTCLOSE"),
    };
    BuildControls(this, kRows);
    StyleTitle();
    StyleLinks();
    // The modal result ends ShowModal with mrCancel, and SetCancel lets Esc press the button too.
    suiImageButton_Cancel->SetModalResult(mrCancel);
    suiImageButton_Cancel->SetCancel(true);
}

void TAboutWindow::StyleTitle() {
    for (TLabel* label : {Label1, Label5}) {
        label->GetFont()->SetName("Tahoma");
        label->GetFont()->SetHeight(20);
        label->GetFont()->SetStyle({fsBold});
    }
    Label1->GetFont()->SetColor(clWhite);
    Label5->GetFont()->SetColor(clBlack);
}

void TAboutWindow::StyleLinks() {
    suiURLLabel2->SetURL(AboutTexts::HomeURL);
    // The home link opens the URL as it is; the contact address is prefixed with mailto: so a mail
    // client opens.
    suiURLLabel1->SetURL(String("mailto:") + AboutTexts::ContactAddress);
    for (TsuiURLLabel* link : {suiURLLabel2, suiURLLabel1}) {
        link->SetFontHoverColor(clRed);
        link->SetFontLinkColor(clBlue);
    }
    // Only the contact link is underlined.
    suiURLLabel1->GetFont()->SetStyle({fsUnderline});
}

void TAboutWindow::ApplyLanguage() { Language::ApplyLanguageToForm(this); }
