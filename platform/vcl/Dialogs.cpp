/*
 * Puts up VCL-style message boxes, directory pickers, file dialogs and colour dialogs by passing
 * each request to the interaction service. Message and button captions come from one shared word
 * table that SetMsgDlgWords replaces as a whole. Each dialog's Execute runs DoShow, then the
 * service call, then DoClose, and copies results back only when the service reports success.
 */
#include "platform/vcl/Dialogs.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"

namespace {
// The VCL keeps these words as resource strings a translated program replaces; so do we.
TMsgDlgWords g_msgDlgWords;
}  // namespace

void SetMsgDlgWords(const TMsgDlgWords& Words) { g_msgDlgWords = Words; }

const TMsgDlgWords& GetMsgDlgWords() { return g_msgDlgWords; }

// mtCustom, and any value not listed, falls through to the application title, or to an empty
// string when there is no Application.
String MessageDlgCaption(TMsgDlgType DlgType) {
    switch (DlgType) {
    case mtWarning: return g_msgDlgWords.Warning;
    case mtError: return g_msgDlgWords.Error;
    case mtInformation: return g_msgDlgWords.Information;
    case mtConfirmation: return g_msgDlgWords.Confirm;
    case mtCustom: break;
    }
    return Application != nullptr ? Application->GetTitle() : String();
}

// A value not listed here gets an empty caption.
String MessageDlgButtonCaption(TMsgDlgBtn Button) {
    const TMsgDlgWords& w = g_msgDlgWords;
    switch (Button) {
    case TMsgDlgBtn::mbYes: return w.Yes;
    case TMsgDlgBtn::mbNo: return w.No;
    case TMsgDlgBtn::mbOK: return w.OK;
    case TMsgDlgBtn::mbCancel: return w.Cancel;
    case TMsgDlgBtn::mbAbort: return w.Abort;
    case TMsgDlgBtn::mbRetry: return w.Retry;
    case TMsgDlgBtn::mbIgnore: return w.Ignore;
    case TMsgDlgBtn::mbAll: return w.All;
    case TMsgDlgBtn::mbNoToAll: return w.NoToAll;
    case TMsgDlgBtn::mbYesToAll: return w.YesToAll;
    case TMsgDlgBtn::mbHelp: return w.Help;
    }
    return String();
}

// HelpCtx is ignored. An empty button set becomes OK alone, so the box always has a button to
// close it.
int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
    (void)HelpCtx;
    if (Buttons.Empty()) Buttons = {mbOK};
    return GetInteractionService()->MessageBox(Msg, MessageDlgCaption(DlgType), DlgType, Buttons);
}

void ShowMessage(const String& Msg) {
    GetInteractionService()->MessageBox(Msg, MessageDlgCaption(mtCustom), mtCustom, {mbOK});
}

// The service works on a copy, so Directory keeps its old value when the service returns false.
bool SelectDirectory(const String& Caption, const String& Root, String& Directory) {
    String chosen = Directory;
    if (!GetInteractionService()->SelectDirectory(Caption, Root, chosen)) return false;
    Directory = chosen;
    return true;
}

// ---- file dialogs -----------------------------------------------------------------------------

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner), m_files(new TStringList) {}

TOpenDialog::~TOpenDialog() { delete m_files; }

// Each option applies only to the matching dialog kind: multi-select and must-exist only to open
// dialogs, the overwrite prompt only to save dialogs.
TFileDialogRequest TOpenDialog::MakeRequest() const {
    TFileDialogRequest r;
    r.Save = IsSaveDialog();
    r.Title = m_title;
    r.Filter = m_filter;
    r.FilterIndex = m_filterIndex;
    r.InitialDir = m_initialDir;
    r.FileName = m_fileName;
    r.DefaultExt = m_defaultExt;
    r.MultiSelect = !r.Save && m_options.Contains(ofAllowMultiSelect);
    r.OverwritePrompt = r.Save && m_options.Contains(ofOverwritePrompt);
    r.FileMustExist = !r.Save && m_options.Contains(ofFileMustExist);
    return r;
}

// With DefaultExt "txt" or ".txt", "notes" becomes "notes.txt". "notes.md" and an empty name are
// returned unchanged.
String TOpenDialog::WithDefaultExt(const String& File) const {
    if (m_defaultExt.empty() || File.empty() || !ExtractFileExt(File).empty()) return File;
    String ext = m_defaultExt[0] == '.' ? m_defaultExt : "." + m_defaultExt;
    return File + ext;
}

// FileName becomes the first returned file, after the default extension has been added.
void TOpenDialog::TakeAnswer(const TFileDialogAnswer& Answer) {
    m_files->BeginUpdate();
    m_files->Clear();
    for (const String& f : Answer.Files) m_files->Add(WithDefaultExt(f));
    m_files->EndUpdate();
    m_fileName = m_files->Count() > 0 ? m_files->Strings(0) : String();
    m_filterIndex = Answer.FilterIndex;
}

// The answer starts with the current FilterIndex, so it stays the same if the service leaves it
// alone. An answer with no files counts as a cancel, and all fields are left as they were.
bool TOpenDialog::Execute() {
    DoShow();
    TFileDialogAnswer answer;
    answer.FilterIndex = m_filterIndex;
    bool ok = GetInteractionService()->FileDialog(MakeRequest(), answer) && !answer.Files.empty();
    if (ok) TakeAnswer(answer);
    DoClose();
    return ok;
}

// ---- colours ----------------------------------------------------------------------------------

TColorDialog::TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner), m_customColors(new TStringList) {}

TColorDialog::~TColorDialog() { delete m_customColors; }

// The colour is written back only when the service reports success.
bool TColorDialog::Execute() {
    DoShow();
    TColor c = m_color;
    bool ok = GetInteractionService()->ChooseColor(c);
    if (ok) m_color = c;
    DoClose();
    return ok;
}
