/*
 * Gives the class library its default interaction service on top of Qt widgets: message boxes,
 * file, folder and colour dialogs, with popup menus handed on to the QtMenus functions. A VCL
 * filter string is split into Qt name filters, and PrepareFileDialog applies a TFileDialogRequest
 * to a QFileDialog. TQtInteraction runs each dialog modally and maps the toolkit's answer back to
 * a modal result or an answer record. The Describe and Render functions build the same boxes and
 * dialogs without waiting for the user, to read their words or grab their pixels.
 * SetToolkitDialogLanguage swaps the Qt translator, which changes the words these dialogs show.
 */
#include "platform/vcl/QtDialogs.h"

#include <algorithm>

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtGraphics.h"
#include "platform/vcl/SysUtils.h"

// ---- filters ----------------------------------------------------------------------------------

namespace {

// Keeps empty pieces and always returns at least one: "a||b" gives {"a", "", "b"}, and "" gives
// {""}.
std::vector<String> SplitOn(const String& s, char sep) {
    std::vector<String> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == String::npos ? String::npos : at - start));
        if (at == String::npos) break;
        start = at + 1;
    }
    return parts;
}

// "*.a;*.b" as "*.a *.b"; "*.*" matches every name, dotted or not.
String QtPatterns(const String& vclPatterns) {
    // Blank pieces are skipped and the rest are joined with single spaces: " *.a ; *.* " gives
    // "*.a *". A list with no patterns at all falls back to "*".
    String out;
    for (const String& raw : SplitOn(vclPatterns, ';')) {
        String p = Trim(raw);
        if (p.empty()) continue;
        if (p == "*.*") p = "*";
        if (!out.empty()) out += ' ';
        out += p;
    }
    return out.empty() ? String("*") : out;
}

// A name's own trailing "(*.jpg)" would be shown twice once the patterns are appended.
String WithoutTrailingPatternList(const String& name) {
    String n = TrimRight(name);
    // Works on the right-trimmed copy but returns the name untouched when it has no closing
    // parenthesis, or no opening one before it.
    if (n.empty() || n.back() != ')') return name;
    size_t open = n.rfind('(');
    if (open == String::npos) return name;
    // The text between the last "(" and the final ")": for "JPEG (*.jpg)" this is "*.jpg", which
    // holds a '*', so "JPEG" is returned. "Version (2)" has no '*' and is kept whole.
    String inner = n.substr(open + 1, n.size() - open - 2);
    if (inner.find('*') == String::npos) return name;
    return TrimRight(n.substr(0, open));
}

}  // namespace

std::vector<String> VclFilterToQtFilters(const String& Filter) {
    std::vector<String> out;
    if (Filter.empty()) return out;
    std::vector<String> parts = SplitOn(Filter, '|');
    // Walks the pieces in name and pattern pairs. With an odd count, the last name has no partner
    // and the loop stops before it.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        String name = WithoutTrailingPatternList(Trim(parts[i]));
        String patterns = QtPatterns(parts[i + 1]);
        // A name that becomes empty after stripping still gets a usable entry, "(*.txt)".
        out.push_back(name.empty() ? "(" + patterns + ")" : name + " (" + patterns + ")");
    }
    return out;
}

// An empty filter gives an empty string, because no pieces are added.
String VclFilterToQt(const String& Filter) {
    String out;
    for (const String& f : VclFilterToQtFilters(Filter)) {
        if (!out.empty()) out += ";;";
        out += f;
    }
    return out;
}

// ---- the service ------------------------------------------------------------------------------

namespace {

// Converts between the library's UTF-8 String and QString in both directions. The explicit size
// keeps embedded zero bytes.
QString Q(const String& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
String S(const QString& s) { return s.toUtf8().toStdString(); }

// The dialog is centred on whichever window is active. With none active, the dialog is top-level
// on its own.
QWidget* DialogParent() { return QApplication::activeWindow(); }

// mtCustom and any unlisted type show no icon.
QMessageBox::Icon IconOf(TMsgDlgType type) {
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

// One row per VCL button: the Qt standard button that stands for it and the modal result a click
// on it returns.
struct ButtonMap {
    TMsgDlgBtn button;
    QMessageBox::StandardButton qt;
    TModalResult result;
};

// Dialog order as the VCL lays the buttons out.
constexpr ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
    {mbAll, QMessageBox::NoButton, mrAll},
    {TMsgDlgBtn::mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
    {TMsgDlgBtn::mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    {mbHelp, QMessageBox::Help, mrNone},
};

using TBoxButtons = std::vector<std::pair<QAbstractButton*, TModalResult>>;

// Adds the buttons asked for, in the VCL's order, each with the word of the interface
// language (the toolkit's own words would stay English), and answers what each one returns.
TBoxButtons AddMessageBoxButtons(QMessageBox& box, TMsgDlgButtons Buttons) {
    TBoxButtons results;
    // An empty set still gets one button, OK, so the box can always be closed by a click.
    if (Buttons.Empty()) Buttons = {mbOK};
    for (const ButtonMap& m : kButtons) {
        if (!Buttons.Contains(m.button)) continue;
        const QString word = Q(MessageDlgButtonCaption(m.button));
        // mbAll has no Qt standard button, so it is added as a custom button with the accept role,
        // captioned with the translated word.
        QAbstractButton* b = m.qt != QMessageBox::NoButton
                                 ? static_cast<QAbstractButton*>(box.addButton(m.qt))
                                 : static_cast<QAbstractButton*>(box.addButton(word, QMessageBox::AcceptRole));
        // The caption is overwritten even on standard buttons, so Qt's own labels never show.
        b->setText(word);
        results.emplace_back(b, m.result);
    }
    return results;
}

// Sets Dialog up as Request asks; the toolkit's name filters it offers, in order.
QStringList PrepareFileDialog(QFileDialog& Dialog, const TFileDialogRequest& Request) {
    // Save always takes any name. Open takes several existing files, one existing file, or any
    // name, depending on the request.
    Dialog.setAcceptMode(Request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (Request.Save) Dialog.setFileMode(QFileDialog::AnyFile);
    else if (Request.MultiSelect) Dialog.setFileMode(QFileDialog::ExistingFiles);
    else Dialog.setFileMode(Request.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (Request.Save && !Request.OverwritePrompt) Dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    QStringList qtFilters;
    for (const String& f : VclFilterToQtFilters(Request.Filter)) qtFilters << Q(f);
    if (!qtFilters.isEmpty()) {
        Dialog.setNameFilters(qtFilters);
        // FilterIndex is 1-based and is clamped into range: 0 with two filters selects the first,
        // and 9 selects the last.
        int index = std::clamp(Request.FilterIndex, 1, static_cast<int>(qtFilters.size()));
        Dialog.selectNameFilter(qtFilters[index - 1]);
    }
    // Without an initial folder, the folder part of FileName is used, and only the bare name is
    // preselected below.
    String dir = Request.InitialDir.empty() ? ExtractFileDir(Request.FileName) : Request.InitialDir;
    if (!dir.empty()) Dialog.setDirectory(Q(dir));
    if (!Request.FileName.empty()) Dialog.selectFile(Q(ExtractFileName(Request.FileName)));
    String ext = Request.DefaultExt;
    // ".txt" and "txt" both become the suffix "txt", appended to names typed without one.
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    if (!ext.empty()) Dialog.setDefaultSuffix(Q(ext));
    return qtFilters;
}

class TQtInteraction : public TInteractionService {
public:
    TModalResult MessageBox(const String& Text, const String& Caption, TMsgDlgType DlgType,
                            TMsgDlgButtons Buttons) override {
        // A stack-local box starts with no buttons. AddMessageBoxButtons supplies them all, so
        // kButtons' order holds.
        QMessageBox box(IconOf(DlgType), Q(Caption), Q(Text), QMessageBox::NoButton, DialogParent());
        const TBoxButtons results = AddMessageBoxButtons(box, Buttons);
        box.exec();
        // clickedButton is compared against the buttons just added. A box closed without any of
        // them, such as by Escape with no Cancel, falls through to mrCancel.
        QAbstractButton* clicked = box.clickedButton();
        for (auto& [button, result] : results)
            if (button == clicked) return result;
        return mrCancel;
    }

    bool FileDialog(const TFileDialogRequest& Request, TFileDialogAnswer& Answer) override {
        QFileDialog dialog(DialogParent(), Q(Request.Title));
        const QStringList qtFilters = PrepareFileDialog(dialog, Request);
        if (dialog.exec() != QDialog::Accepted) return false;
        Answer.Files.clear();
        for (const QString& f : dialog.selectedFiles()) Answer.Files.push_back(S(f));
        // The chosen filter is reported back 1-based. If it is not in the list, for example when
        // there were no filters, the request's own index is kept.
        int chosen = static_cast<int>(qtFilters.indexOf(dialog.selectedNameFilter()));
        Answer.FilterIndex = chosen >= 0 ? chosen + 1 : Request.FilterIndex;
        return !Answer.Files.empty();
    }

    bool SelectDirectory(const String& Caption, const String& Root, String& Directory) override {
        (void)Root;  // the toolkit's dialog starts wherever Directory says, from the whole tree
        // An empty result means the folder dialog was cancelled, and Directory is then left as it
        // was.
        QString chosen = QFileDialog::getExistingDirectory(DialogParent(), Q(Caption), Q(Directory));
        if (chosen.isEmpty()) return false;
        Directory = S(chosen);
        return true;
    }

    bool ChooseColor(TColor& Color) override {
        // QColorDialog returns an invalid colour on cancel, which leaves Color unchanged.
        QColor chosen = QColorDialog::getColor(ColorToQColor(Color), DialogParent());
        if (!chosen.isValid()) return false;
        Color = QColorToColor(chosen);
        return true;
    }

    // Qt has nothing to add around a modal form, so the caller's own loop is run and its result
    // returned.
    TModalResult ShowModal(TCustomForm* Form, const std::function<TModalResult()>& RunLoop) override {
        (void)Form;
        return RunLoop();
    }

    // Popup menus are delegated to the QtMenus functions.
    TMenuItem* TrackPopupMenu(TPopupMenu* Menu, int X, int Y) override { return QtMenus_TrackPopup(Menu, X, Y); }
    void CancelPopupMenu(TPopupMenu* Menu) override { QtMenus_CancelPopup(Menu); }

    void CancelOpenQuestions() override {
        // Each open box or dialog waits in its own loop, the last opened innermost: rejecting
        // them all lets every loop end as the calls return.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog != nullptr && dialog->isVisible())
                dialog->reject();
    }
};

}  // namespace

// A single function-local instance, built on the first call and returned on every later call.
TInteractionService* QtInteractionService() {
    static TQtInteraction service;
    return &service;
}

std::vector<String> QtDialogs_DescribeMessageBox(const String& Caption, TMsgDlgButtons Buttons) {
    // The box has no parent and is never shown. Only its title and its buttons' words are read
    // back.
    QMessageBox box(QMessageBox::NoIcon, Q(Caption), QString(), QMessageBox::NoButton);
    std::vector<String> lines{S(box.windowTitle())};
    for (const auto& [button, result] : AddMessageBoxButtons(box, Buttons)) lines.push_back(S(button->text()));
    return lines;
}

void QtDialogs_RenderMessageBox(const String& Text, const String& Caption, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                TBitmap* Out) {
    QMessageBox box(IconOf(DlgType), Q(Caption), Q(Text), QMessageBox::NoButton);
    AddMessageBoxButtons(box, Buttons);
    box.show();   // the box wraps its text and takes its size as it shows
    // Runs pending events so that layout and painting finish before grab copies the pixels.
    QApplication::processEvents();
    QImage image = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    box.hide();
    QImageToBitmap(image, *Out);
}

// The toolkit's own file dialog as FileDialog shows it where the toolkit draws it itself.
struct TDrawnFileDialog {
    QFileDialog dialog;
    // Qt's widget-based dialog rather than the system's, so its labels and buttons exist as child
    // widgets that can be searched and grabbed.
    explicit TDrawnFileDialog(const TFileDialogRequest& Request) : dialog(nullptr, Q(Request.Title)) {
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        PrepareFileDialog(dialog, Request);
    }
};

std::vector<String> QtDialogs_DescribeFileDialog(const TFileDialogRequest& Request) {
    TDrawnFileDialog drawn(Request);
    std::vector<String> words{S(drawn.dialog.windowTitle())};
    for (QLabel* label : drawn.dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty()) words.push_back(S(label->text()));
    for (QPushButton* button : drawn.dialog.findChildren<QPushButton*>())
        if (!button->text().isEmpty()) words.push_back(S(button->text()));
    return words;
}

void QtDialogs_RenderFileDialog(const TFileDialogRequest& Request, TBitmap* Out) {
    TDrawnFileDialog drawn(Request);
    // A fixed size, so each render of the same request has the same dimensions.
    drawn.dialog.resize(640, 420);
    drawn.dialog.show();
    QApplication::processEvents();
    QImage image = drawn.dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    drawn.dialog.hide();
    QImageToBitmap(image, *Out);
}

// ---- the toolkit's own words ------------------------------------------------------------------

namespace {

// The toolkit's translations installed for the interface language; they belong to the application.
std::vector<QPointer<QTranslator>> g_toolkitTranslators;

}  // namespace

void SetToolkitDialogLanguage(const String& Locale) {
    // Removes and deletes the translators from the previous call. An entry the application already
    // deleted as parent is null and is skipped.
    for (QPointer<QTranslator>& t : g_toolkitTranslators) {
        if (t.isNull()) continue;
        QCoreApplication::removeTranslator(t);
        delete t.data();
    }
    g_toolkitTranslators.clear();
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || Locale.empty()) return;
    // Looks for "qtbase_" plus the locale in Qt's translation folder. The translator is parented
    // to the application, and on a failed load or install it is deleted at once, so an empty list
    // means Qt's default words.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(app);
    if (translator->load("qtbase_" + Q(Locale), folder) && QCoreApplication::installTranslator(translator))
        g_toolkitTranslators.push_back(translator);
    else
        delete translator;
}
