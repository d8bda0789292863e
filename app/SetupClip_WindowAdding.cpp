// The clip list editor's adding of files: each chosen file's information and first picture
// read through the media library, its clip made and its row added.
#include "app/SetupClip_WindowAdding.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/SetupClip_Window.h"
#include "app/SetupClip_WindowList.h"
#include "app/SetupClip_WindowTrim.h"
#include "forms/NameRefusal.h"
#include "forms/Progress_Window.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "core/WorkAside.h"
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

// What the library told of one file.
struct TFileReading {
    bool Usable = false;              // a clip the editor can work with
    TMediaInfoRecord Record;
    std::unique_ptr<TBitmap> Frame;   // the first picture; null when none could be decoded
};

// The library's calls for one file, on whatever thread: nothing here touches a window.
TFileReading ReadFileWithLibrary(const String& FileName) {
    TFileReading reading;
    try {
        const std::unique_ptr<TMediaLibrary> library = TMediaLibrary::Load(TMediaEntries::Information);
        if (!library || library->GetFileInfo(FileName, reading.Record) == -1 || !UsableSize(reading.Record)) return reading;
        reading.Usable = true;
        // A first-picture call that raised leaves the clip a black picture, as one that failed.
        try {
            reading.Frame.reset(library->GetFrame(reading.Record.Width(), reading.Record.Height(), "2.bmp"));
        } catch (...) {
            reading.Frame.reset();
        }
    } catch (...) {
        // Nothing may leave a worker; a call that raised reads as a file that is not supported.
        reading.Usable = false;
    }
    return reading;
}

}  // namespace

// ---- adding -------------------------------------------------------------------------------------

void TSetupClipAdding::suiImageButton_AddFileClick(TObject*) { AddFiles(); }

void TSetupClipAdding::AddFiles() {
    if (W.Busy()) return;
    TOpenDialog* dialog = W.OpenDialog;
    dialog->SetFileName("");
    dialog->SetFilter(OpenDialogFilter);
    if (!dialog->Execute()) return;
    SetCurrentDir(ExePath);
    W.Trim().UnloadFrameGrabber();
    W.Update();
    std::vector<String> rejected;
    std::vector<String> files;
    for (int i = 0; i < dialog->GetFiles()->Count(); ++i) files.push_back(dialog->GetFiles()->Strings(i));
    if (files.empty() && !dialog->GetFileName().empty()) files.push_back(dialog->GetFileName());
    files = KeepUsableNames(files);
    i_ChosenFileCount = static_cast<int>(files.size());
    W.b_Busy = true;
    // Each file still loads and frees the library; held for the batch, it stays in memory in
    // between instead of being mapped and relocated again for every file.
    const std::unique_ptr<TMediaLibrary> heldForBatch = TMediaLibrary::Load(TMediaEntries::Information);
    if (files.size() > 1) {
        ProgressWindow = new TProgressWindow(&W);
        ProgressWindow->Start(static_cast<int>(files.size()), Language::kMsgAddingClips);
    }
    for (const String& file : files) {
        TClipInfo* clip = CreateClipFromFile(file);
        if (clip == nullptr) rejected.push_back(file);
        else if (W.SelectedRow == nullptr) W.List().SelectClip(clip->ListRow);
        if (ProgressWindow != nullptr) ProgressWindow->StepIt();
    }
    if (ProgressWindow != nullptr) {
        ProgressWindow->Close();
        TObject::FreeAndNil(ProgressWindow);
    }
    W.Update();
    W.b_Busy = false;
    ReportAddedFiles(rejected);
}

// A file that could not be added is named even when it was chosen alone: otherwise the person's
// choice comes to nothing without a word.
void TSetupClipAdding::ReportAddedFiles(const std::vector<String>& Rejected) {
    if (!Rejected.empty()) {
        String text = Language::GetMessageText(Language::kMsgUnsupportedFiles);
        for (const String& name : Rejected) text += name + "\n";
        MessageDlg(text, mtInformation, TMsgDlgButtons{mbOK});
    }
    if (!W.Trim().CheckDiscSize() && W.IsBuilderMode())
        MessageDlg(Language::GetMessageText(i_DVDType == 0 ? Language::kMsgOverDvd5 : Language::kMsgOverDvd9),
                   mtInformation, TMsgDlgButtons{mbOK});
}

// A clip of the file the library read: its information and its first picture. A first picture
// that could not be decoded leaves a black one, so the clip still gets its thumbnail, tile and
// title button.
TClipInfo* TSetupClipAdding::MakeClip(const String& FileName, const TMediaInfoRecord& Record, std::unique_ptr<TBitmap> Frame) {
    auto clip = std::make_unique<TClipInfo>();
    clip->SetFileName(FileName);
    const auto& w = Record.Words;
    clip->SetMediaInfo(w[0], WordAsFloat(w[1]), WordAsFloat(w[2]), w[3], w[4], w[5], w[6], w[7], WordAsFloat(w[8]), w[9]);
    clip->SetSubtitleFile("");
    PickUpSubtitle(clip.get(), FileName);
    if (!Frame) Frame.reset(BlackFrame(clip->i_DisplayWidth, clip->i_DisplayHeight));
    clip->SetPicture(Frame.get());
    clip->b_AddLetterBox = W.CheckBox_AddLetterBox->GetChecked();
    clip->RefreshListRow();
    return clip.release();
}

void TSetupClipAdding::PickUpSubtitle(TClipInfo* Clip, const String& FileName) {
    if (!W.IsBuilderMode() || i_ChosenFileCount >= kFewFilesForSubtitles) return;
    // "Film.SRT" beside "Film.mpg" is its subtitle as much as "Film.srt" is.
    const String srt = Pubfunction::FindIgnoringCase(ChangeFileExt(FileName, ".srt"), Pubfunction::TEntryKind::File);
    if (!srt.empty()) Clip->SetSubtitleFile(srt);
}

// The library's calls, which read the file and may take long on a large file or a slow disk,
// run on a worker; the window goes on repainting and the progress window moving meanwhile.
TClipInfo* TSetupClipAdding::CreateClipFromFile(const String& FileName) {
    TFileReading reading;
    WorkAside::Run([&reading, &FileName] { reading = ReadFileWithLibrary(FileName); });
    TClipInfo* clip = nullptr;
    if (reading.Usable) {
        try {
            clip = MakeClip(FileName, reading.Record, std::move(reading.Frame));
        } catch (const std::exception&) {
            clip = nullptr;
        }
    }
    W.Update();
    if (clip != nullptr) W.List().AddClipRow(clip);
    return clip;
}
