/*
 * Runs a dialog for editing one clip's chapter times, with a TChapterList in Chapters holding the
 * data and the window only mirroring it. SetupClip seeds Chapters from the clip's trim bounds and
 * chapter-menu button times, then fills the list box, the hour/minute/second spins and the
 * auto-split combo. Each edit handler passes the spin values or the list selection to Chapters and
 * gets back a result code. Any code other than ChapterEditDone is shown in a message box and the
 * list is left as drawn; on success the list is redrawn.
 */
#include "menu/SetupChapter_Window.h"

#include <vector>

#include "model/CustomClass.h"
#include "forms/FormBuilder.h"
#include "core/Language.h"
#include "forms/ResPictures.h"
#include "model/MenuObjects.h"
#include "platform/vcl/Dialogs.h"

// Global instance pointer; the destructor clears it only when it still points at the window being
// destroyed.
TSetupChapterWindow* SetupChapterWindow = nullptr;

namespace {

// Each spin starts at zero; the callers' maxima of 23, 59 and 59 keep one entry below 24 hours.
void SetSpinRange(TsuiSpinEdit* Spin, int MaxValue) {
    Spin->SetMinValue(0);
    Spin->SetMaxValue(MaxValue);
    Spin->SetValue(0);
}

// Collects the chapter time of each button on the clip's chapter menu, in button order; a clip
// without a chapter menu yields an empty list.
std::vector<int> ButtonTimes(const TClipInfo* Clip) {
    std::vector<int> times;
    if (Clip->ChapterMenu == nullptr) return times;
    for (const TSubButtonImage* button : Clip->ChapterMenu->Buttons) times.push_back(button->i_ChapterTime);
    return times;
}

}  // namespace

// Order matters: the controls must exist before handlers are attached and button words are set,
// and Escape is tied to suiImageButton1, the button given mrCancel.
TSetupChapterWindow::TSetupChapterWindow(TComponent* AOwner) : TForm(AOwner) {
    SetName("SetupChapterWindow");
    SetPosition(poScreenCenter);
    SetClientWidth(465);
    SetClientHeight(339);
    suiSkinForm1 = NewSkinForm(this);
    // Without its artwork the dialog keeps the window system's frame.
    if (!LoadResSkin(suiSkinForm1, "chapter_skin.bmp")) SetBorderStyle(bsDialog);
    CreateControls();
    InstallHandlers();
    ShowButtonWords();
    CloseOnEscape(this, suiImageButton1);
    AfterConstruction();
}

TSetupChapterWindow::~TSetupChapterWindow() {
    if (SetupChapterWindow == this) SetupChapterWindow = nullptr;
}

void TSetupChapterWindow::CreateControls() {
    using W = TSetupChapterWindow;
    // Each row names the member to fill, its x, y, width and height, and an optional caption.
    static constexpr TControlRow kRows[] = {
        // Below the skin's title band, level with the auto-split caption beside it.
        Place<&W::Label1>("Label1", 16, 36, 0, 0, "Current Chapter List :"),
        Place<&W::suiListBox_Time>("suiListBox_Time", 16, 52, 160, 226),
        Place<&W::Label6>("Label6", 200, 36, 0, 0, "Auto Split Chapter"),
        Place<&W::suiComboBox_Auto>("suiComboBox_Auto", 200, 56, 80, 21),
        Place<&W::Label2>("Label2", 200, 144, 0, 0, "Input Split Chapter Time :"),
        Place<&W::Label3>("Label3", 200, 168, 0, 0, "Hour :"),
        Place<&W::Label4>("Label4", 264, 168, 0, 0, "Min. :"),
        Place<&W::Label5>("Label5", 328, 168, 0, 0, "Sec. :"),
        Place<&W::suiSpinEdit_Hour>("suiSpinEdit_Hour", 200, 186, 56, 21),
        Place<&W::suiSpinEdit_Min>("suiSpinEdit_Min", 264, 186, 56, 21),
        Place<&W::suiSpinEdit_Sec>("suiSpinEdit_Sec", 328, 186, 56, 21),
        Place<&W::suiButton_Insert>("suiButton_Insert", 200, 224, 72, 26, "CHAPTERINSERT"),
        Place<&W::suiButton_Modify>("suiButton_Modify", 280, 224, 72, 26, "CHAPTERMODIFY"),
        Place<&W::suiButton_Delete>("suiButton_Delete", 360, 224, 72, 26, "CHAPTERDELETE"),
        Place<&W::suiImageButton2>("suiImageButton2", 408, 284, 42, 42, "CHAPTEROK"),
        Place<&W::suiImageButton1>("suiImageButton1", 360, 284, 42, 42, "CHAPTERCANCEL"),
    };
    BuildControls(this, kRows);
    // Fixed-height owner-drawn rows of 16 pixels each.
    suiListBox_Time->SetStyle(lbOwnerDrawFixed);
    suiListBox_Time->SetItemHeight(16);
    suiListBox_Time->SetUIStyle(WinXP);
    suiListBox_Time->SetBorderColor(static_cast<TColor>(0x686868));  // after the look, which sets its own
    // A drop-down list lets the user only pick one of Chapters' auto-split items, never type a
    // value.
    suiComboBox_Auto->SetStyle(csDropDownList);
    SetSpinRange(suiSpinEdit_Hour, 23);
    SetSpinRange(suiSpinEdit_Min, 59);
    SetSpinRange(suiSpinEdit_Sec, 59);
    // Either image button closes the modal dialog, with OK or Cancel as its result.
    suiImageButton2->SetModalResult(mrOk);
    suiImageButton1->SetModalResult(mrCancel);
}

void TSetupChapterWindow::InstallHandlers() {
    suiListBox_Time->OnClick = [this](TObject* s) { suiListBox_TimeClick(s); };
    suiComboBox_Auto->OnChange = [this](TObject* s) { suiComboBox_AutoChange(s); };
    suiButton_Insert->OnClick = [this](TObject* s) { suiButton_InsertClick(s); };
    suiButton_Modify->OnClick = [this](TObject* s) { suiButton_ModifyClick(s); };
    suiButton_Delete->OnClick = [this](TObject* s) { suiButton_DeleteClick(s); };
}

// The button words come from message texts, so they are set again after the form-wide language
// pass.
void TSetupChapterWindow::ApplyLanguage() {
    Language::ApplyLanguageToForm(this);
    ShowButtonWords();
}

void TSetupChapterWindow::ShowButtonWords() {
    Language::ApplyMessageCaptions({{suiButton_Insert, Language::kMsgInsertWord},
                                    {suiButton_Modify, Language::kMsgModifyWord},
                                    {suiButton_Delete, Language::kMsgDeleteWord}});
}

bool TSetupChapterWindow::SetupClip(TClipInfo* AClip) {
    // A null clip returns false and leaves Clip, Chapters and the controls as they were.
    if (AClip == nullptr) return false;
    Clip = AClip;
    Chapters.SetupClip(Clip->i_TrimStart, Clip->i_TrimEnd, ButtonTimes(Clip));
    ShowList();
    ShowAutoItems();
    return true;
}

// Only the list is redrawn; the auto-split combo keeps its items and selection.
void TSetupChapterWindow::SetChapterList(const int* NewTimes, int N) {
    Chapters.SetChapterList(NewTimes, N);
    ShowList();
}

void TSetupChapterWindow::ShowList() {
    TStrings* items = suiListBox_Time->GetItems();
    items->Clear();
    for (const String& text : Chapters.ListTexts()) items->Add(text);
    ShowSelection();
}

void TSetupChapterWindow::ShowSelection() {
    // With no chapters the list shows no selection, while the spins still take whatever Chapters
    // reports.
    suiListBox_Time->SetItemIndex(Chapters.Count > 0 ? Chapters.SelectedIndex : -1);
    suiSpinEdit_Hour->SetValue(Chapters.SpinHours());
    suiSpinEdit_Min->SetValue(Chapters.SpinMinutes());
    suiSpinEdit_Sec->SetValue(Chapters.SpinSeconds());
}

void TSetupChapterWindow::ShowAutoItems() {
    TStrings* items = suiComboBox_Auto->GetItems();
    items->Clear();
    for (const String& text : Chapters.AutoItems) items->Add(text);
    suiComboBox_Auto->SetItemIndex(Chapters.AutoItemIndex);
}

// When nothing is highlighted the index is -1, so Chapters keeps its previous selection.
void TSetupChapterWindow::TakeSelection() {
    const int index = suiListBox_Time->GetItemIndex();
    if (index >= 0) Chapters.SelectItem(index);
}

int TSetupChapterWindow::EnteredTime() const {
    return TChapterList::EnteredTime(suiSpinEdit_Hour->GetValue(), suiSpinEdit_Min->GetValue(),
                                     suiSpinEdit_Sec->GetValue());
}

void TSetupChapterWindow::Report(int Refusal) {
    // ChapterEditDone means the edit went through, so no message is shown; any other code is
    // looked up as a message text.
    if (Refusal == ChapterEditDone) return;
    MessageDlg(Language::GetMessageText(Refusal), mtInformation, TMsgDlgButtons{mbOK});
}

void TSetupChapterWindow::suiListBox_TimeClick(TObject*) {
    TakeSelection();
    ShowSelection();
}

// An index of -1 means no item is chosen, so nothing is split.
void TSetupChapterWindow::suiComboBox_AutoChange(TObject*) {
    const int index = suiComboBox_Auto->GetItemIndex();
    if (index < 0) return;
    Chapters.AutoSplit(index);
    ShowList();
}

// Insert uses only the spin values and does not read the list's highlight first.
void TSetupChapterWindow::suiButton_InsertClick(TObject*) {
    const int refusal = Chapters.Insert(EnteredTime());
    Report(refusal);
    if (refusal == ChapterEditDone) ShowList();
}

void TSetupChapterWindow::suiButton_ModifyClick(TObject*) {
    // The highlighted row is pushed into Chapters first so Modify acts on what the user sees
    // selected.
    TakeSelection();
    const int refusal = Chapters.Modify(EnteredTime());
    Report(refusal);
    if (refusal == ChapterEditDone) ShowList();
}

void TSetupChapterWindow::suiButton_DeleteClick(TObject*) {
    // As with Modify, the highlighted row is taken first so Delete removes that chapter.
    TakeSelection();
    const int refusal = Chapters.Delete();
    Report(refusal);
    if (refusal == ChapterEditDone) ShowList();
}
