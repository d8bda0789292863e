// The clip list editor's adding of files: each chosen file's information and first picture
// read through the media library, its clip made and its row added.
#include "app/SetupClip_Window.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "forms/NameRefusal.h"
#include "forms/Progress_Window.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "model/CustomClass.h"
#include "model/ClipRow.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr int kFewFilesForSubtitles = 3;  // fewer chosen files than this pick up ".srt" files
constexpr int kLargestSide = 8192;

// A clip the editor can work with: a size the picture arithmetic can divide by.
bool UsableSize(const TMediaInfoRecord& Record) {
    return Record.Width() >= 1 && Record.Width() <= kLargestSide && Record.Height() >= 1 && Record.Height() <= kLargestSide;
}

float WordAsFloat(std::int32_t Word) {
    float f = 0;
    static_assert(sizeof f == sizeof Word);
    std::memcpy(&f, &Word, sizeof f);
    return f;
}

TBitmap* BlackFrame(int Width, int Height) {
    auto* frame = new TBitmap(std::max(Width, 1), std::max(Height, 1), pf24bit);
    frame->GetCanvas()->GetBrush()->SetColor(clBlack);
    frame->GetCanvas()->FillRect(TRect(0, 0, frame->GetWidth(), frame->GetHeight()));
    return frame;
}

}  // namespace

// ---- adding -------------------------------------------------------------------------------------

void TSetupClipWindow::suiImageButton_AddFileClick(TObject*) { AddFiles(); }

void TSetupClipWindow::AddFiles() {
    if (Busy()) return;
    OpenDialog->SetFileName("");
    OpenDialog->SetFilter(OpenDialogFilter);
    if (!OpenDialog->Execute()) return;
    SetCurrentDir(ExePath);
    UnloadFrameGrabber();
    Update();
    std::vector<String> rejected;
    std::vector<String> files;
    for (int i = 0; i < OpenDialog->GetFiles()->Count(); ++i) files.push_back(OpenDialog->GetFiles()->Strings(i));
    if (files.empty() && !OpenDialog->GetFileName().empty()) files.push_back(OpenDialog->GetFileName());
    files = KeepUsableNames(files);
    i_ChosenFileCount = static_cast<int>(files.size());
    b_Busy = true;
    // Each file still loads and frees the library; held for the batch, it stays in memory in
    // between instead of being mapped and relocated again for every file.
    const std::unique_ptr<TMediaLibrary> heldForBatch = TMediaLibrary::Load(TMediaEntries::Information);
    if (files.size() > 1) {
        ProgressWindow = new TProgressWindow(this);
        ProgressWindow->Start(static_cast<int>(files.size()), Language::kMsgAddingClips);
    }
    for (const String& file : files) {
        TClipInfo* clip = CreateClipFromFile(file);
        if (clip == nullptr) rejected.push_back(file);
        else if (SelectedRow == nullptr) SelectClip(clip->ListRow);
        if (ProgressWindow != nullptr) ProgressWindow->StepIt();
    }
    if (ProgressWindow != nullptr) {
        ProgressWindow->Close();
        TObject::FreeAndNil(ProgressWindow);
    }
    Update();
    b_Busy = false;
    ReportAddedFiles(rejected, static_cast<int>(files.size()));
}

void TSetupClipWindow::ReportAddedFiles(const std::vector<String>& Rejected, int Chosen) {
    if (!Rejected.empty() && Chosen > 1) {
        String text = Language::GetMessageText(Language::kMsgUnsupportedFiles);
        for (const String& name : Rejected) text += name + "\n";
        MessageDlg(text, mtInformation, TMsgDlgButtons{mbOK});
    }
    if (!CheckDiscSize() && b_BuilderMode)
        MessageDlg(Language::GetMessageText(i_DVDType == 0 ? Language::kMsgOverDvd5 : Language::kMsgOverDvd9),
                   mtInformation, TMsgDlgButtons{mbOK});
}


// Null when the file is no clip the program can use; nothing is added then.
TClipInfo* TSetupClipWindow::ReadClip(TMediaLibrary& Library, const String& FileName) {
    TMediaInfoRecord record;
    if (Library.GetFileInfo(FileName, record) == -1 || !UsableSize(record)) return nullptr;
    auto clip = std::make_unique<TClipInfo>();
    clip->SetFileName(FileName);
    const auto& w = record.Words;
    clip->SetMediaInfo(w[0], WordAsFloat(w[1]), WordAsFloat(w[2]), w[3], w[4], w[5], w[6], w[7], WordAsFloat(w[8]), w[9]);
    clip->SetSubtitleFile("");
    PickUpSubtitle(clip.get(), FileName);
    // A first frame that can't be decoded, or whose call raised, leaves a black picture, so the
    // clip still gets its thumbnail, tile and title button.
    std::unique_ptr<TBitmap> frame;
    try {
        frame.reset(Library.GetFrame(record.Width(), record.Height(), "2.bmp"));
    } catch (const std::exception&) {
        frame.reset();
    }
    if (!frame) frame.reset(BlackFrame(clip->i_DisplayWidth, clip->i_DisplayHeight));
    clip->SetPicture(frame.get());
    clip->b_AddLetterBox = CheckBox_AddLetterBox->GetChecked();
    clip->RefreshListRow();
    return clip.release();
}

void TSetupClipWindow::PickUpSubtitle(TClipInfo* Clip, const String& FileName) {
    if (!b_BuilderMode || i_ChosenFileCount >= kFewFilesForSubtitles) return;
    // "Film.SRT" beside "Film.mpg" is its subtitle as much as "Film.srt" is.
    const String srt = Pubfunction::FindIgnoringCase(ChangeFileExt(FileName, ".srt"), Pubfunction::TEntryKind::File);
    if (!srt.empty()) Clip->SetSubtitleFile(srt);
}

TClipInfo* TSetupClipWindow::CreateClipFromFile(const String& FileName) {
    std::unique_ptr<TMediaLibrary> library = TMediaLibrary::Load(TMediaEntries::Information);
    if (!library) return nullptr;
    TClipInfo* clip = nullptr;
    try {
        clip = ReadClip(*library, FileName);
    } catch (const std::exception&) {
        clip = nullptr;
    }
    library.reset();
    Update();
    if (clip != nullptr) AddClipRow(clip);
    return clip;
}
