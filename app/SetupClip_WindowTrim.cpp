// The clip list editor's trim slider, time edits, preview, snapshot and disc-size bar.
#include "app/SetupClip_WindowTrim.h"

#include <cstdio>
#include <memory>

#include "app/SetupClip_Window.h"
#include "app/SetupClip_WindowList.h"
#include "model/CustomClass.h"
#include "model/DiscSize.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "model/ClipRow.h"
#include "menu/SetupMenu_Window.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/SysUtils.h"

namespace {

// kEditColour is an edit's normal colour, kDragColour marks values shown during a drag, and
// kBadColour marks an entry that fails validation. suiEdit_StartExit reads kBadColour back as the
// invalid flag.
constexpr TColor kEditColour = static_cast<TColor>(0xE8E8E8);
constexpr TColor kDragColour = static_cast<TColor>(0x00FF00);
constexpr TColor kBadColour = static_cast<TColor>(255);
constexpr int kNoFrameMessage = Language::kMsgNoFrameForSnapshot;

}  // namespace

// ---- the grabber ----------------------------------------------------------------------------------

TSetupClipTrim::TSetupClipTrim(TSetupClipWindow& Window) : W(Window), m_grabber(std::make_unique<TFrameGrabberClient>()) {
    // The grabber's messages and its timeout come back into this object. A timeout returns the
    // window to idle.
    m_grabber->OnMessage = [this](UINT m, WPARAM w, LPARAM l) { OnGrabberMessage(m, w, l); };
    m_grabber->OnTimeOut = [this] { SetPreviewIdle(true); };
}

TSetupClipTrim::~TSetupClipTrim() { EndPreview(); }

// Resetting destroys the grabber. UnloadFrameGrabber returns early when it is null.
void TSetupClipTrim::EndPreview() { m_grabber.reset(); }

// ---- slider -------------------------------------------------------------------------------------

ClipTrim::TTrimHandles TSetupClipTrim::CurrentHandles() const {
    // Copies the slider controls' positions into a value that the ClipTrim functions compute on.
    // ShowHandles writes the result back.
    ClipTrim::TTrimHandles h;
    h.StartLeft = W.Image_Left->GetLeft();
    h.EndLeft = W.Image_Right->GetLeft();
    h.Enabled = W.Image_Left->GetEnabled();
    h.BarLeft = W.Image_Stretch->GetLeft();
    h.BarWidth = W.Image_Stretch->GetWidth();
    return h;
}

void TSetupClipTrim::ShowHandles(const ClipTrim::TTrimHandles& Handles) {
    W.Image_Left->SetLeft(Handles.StartLeft);
    W.Image_Right->SetLeft(Handles.EndLeft);
    W.Image_Left->SetEnabled(Handles.Enabled);
    W.Image_Right->SetEnabled(Handles.Enabled);
    // The range bar stays 8 pixels high at top 3, and a negative width is shown as 0.
    W.Image_Stretch->SetBounds(Handles.BarLeft, 3, std::max(Handles.BarWidth, 0), 8);
}

void TSetupClipTrim::PlaceTrimHandles(double StartRatio, double EndRatio) {
    ShowHandles(ClipTrim::PlaceTrimHandles(StartRatio, EndRatio));
}

void TSetupClipTrim::GetTrimRatios(double* StartRatio, double* EndRatio) const {
    const ClipTrim::TTrimRatios r = ClipTrim::GetTrimRatios(CurrentHandles());
    if (StartRatio != nullptr) *StartRatio = r.Start;
    if (EndRatio != nullptr) *EndRatio = r.End;
}

void TSetupClipTrim::UpdateRangeBar() {
    // Read, update, write: the bar is recomputed from the handles as they stand.
    ClipTrim::TTrimHandles h = CurrentHandles();
    ClipTrim::UpdateRangeBar(h);
    ShowHandles(h);
}

void TSetupClipTrim::SyncTrimHandles(TClipInfo* Clip) {
    if (Clip == nullptr) {
        // No clip places the handles from ratios of -1, the same call the slider uses for any
        // other ratios.
        ShowHandles(ClipTrim::PlaceTrimHandles(-1, -1));
        return;
    }
    ShowHandles(ClipTrim::SyncTrimHandles(Clip->i_TrimStart, Clip->i_TrimEnd, Clip->i_Duration));
}

void TSetupClipTrim::ShowTrimTimes(TClipInfo* Clip) {
    // Both edits are enabled only with a clip, and their colour is reset, which clears any drag or
    // invalid marking.
    for (TsuiMaskEdit* edit : {W.suiEdit_Start, W.suiEdit_Stop}) {
        edit->SetEnabled(Clip != nullptr);
        edit->SetColor(kEditColour);
    }
    if (Clip == nullptr) {
        W.suiEdit_Start->SetText(ClipTrim::EmptyTimeText);
        W.suiEdit_Stop->SetText(ClipTrim::EmptyTimeText);
        return;
    }
    W.suiEdit_Start->SetText(Pubfunction::SecondsToHMS(Clip->i_TrimStart));
    W.suiEdit_Stop->SetText(Pubfunction::SecondsToHMS(Clip->i_TrimEnd));
}

bool TSetupClipTrim::DragAllowed(TMouseButton Button) const {
    // A drag needs the left button, an idle window and a selected clip.
    return Button == mbLeft && !W.Busy() && W.SelectedClip() != nullptr;
}

void TSetupClipTrim::BeginTrimDrag(TControl* Control, int X, int Y) {
    // Screen coordinates are kept because the dragged control moves under the cursor. The
    // control's left at press is the base for every move.
    TrimDragStart = Control->ClientToScreen(TPoint{X, Y});
    TrimDragNow = TrimDragStart;
    i_DragLeftAtStart = Control->GetLeft();
    b_TrimDragging = true;
}

void TSetupClipTrim::ShowEditSecond(TsuiMaskEdit* Edit, int Second, TColor Colour) {
    Edit->SetText(Pubfunction::SecondsToHMS(Second));
    Edit->SetColor(Colour);
}

void TSetupClipTrim::StartHandleMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (DragAllowed(Button)) BeginTrimDrag(W.Image_Left, X, Y);
}

void TSetupClipTrim::EndHandleMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (DragAllowed(Button)) BeginTrimDrag(W.Image_Right, X, Y);
}

void TSetupClipTrim::RangeBarMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (!DragAllowed(Button)) return;
    BeginTrimDrag(W.Image_Stretch, X, Y);
    W.suiEdit_Start->SetColor(kDragColour);
    W.suiEdit_Stop->SetColor(kDragColour);
}

void TSetupClipTrim::StartHandleMouseMove(TObject*, TShiftState Shift, int X, int Y) {
    if (!b_TrimDragging || !Shift.Contains(ssLeft) || W.Busy() || W.SelectedClip() == nullptr) return;
    TrimDragNow = W.Image_Left->ClientToScreen(TPoint{X, Y});
    ClipTrim::TTrimHandles h = CurrentHandles();
    // The handle is placed from its left at press plus the horizontal mouse travel since press.
    // The edit shows the second that position stands for, while the clip's stored trim is
    // untouched until release.
    ClipTrim::DragStartHandle(h, i_DragLeftAtStart, TrimDragNow.x - TrimDragStart.x);
    ShowHandles(h);
    const int second = ClipTrim::RatioSecond(W.SelectedClip()->i_Duration, ClipTrim::GetTrimRatios(h).Start);
    ShowEditSecond(W.suiEdit_Start, second, kDragColour);
}

void TSetupClipTrim::EndHandleMouseMove(TObject*, TShiftState Shift, int X, int Y) {
    if (!b_TrimDragging || !Shift.Contains(ssLeft) || W.Busy() || W.SelectedClip() == nullptr) return;
    TrimDragNow = W.Image_Right->ClientToScreen(TPoint{X, Y});
    ClipTrim::TTrimHandles h = CurrentHandles();
    ClipTrim::DragEndHandle(h, i_DragLeftAtStart, TrimDragNow.x - TrimDragStart.x);
    ShowHandles(h);
    const int second = ClipTrim::RatioSecond(W.SelectedClip()->i_Duration, ClipTrim::GetTrimRatios(h).End);
    ShowEditSecond(W.suiEdit_Stop, second, kDragColour);
}

void TSetupClipTrim::RangeBarMouseMove(TObject*, TShiftState Shift, int X, int Y) {
    if (!b_TrimDragging || !Shift.Contains(ssLeft) || W.Busy() || W.SelectedClip() == nullptr) return;
    TrimDragNow = W.Image_Stretch->ClientToScreen(TPoint{X, Y});
    ClipTrim::TTrimHandles h = CurrentHandles();
    // Dragging the bar moves both ends by the same travel, so both edits show live seconds.
    ClipTrim::DragRangeBar(h, i_DragLeftAtStart, TrimDragNow.x - TrimDragStart.x);
    ShowHandles(h);
    const ClipTrim::TTrimRatios r = ClipTrim::GetTrimRatios(h);
    const int duration = W.SelectedClip()->i_Duration;
    ShowEditSecond(W.suiEdit_Start, ClipTrim::RatioSecond(duration, r.Start), kDragColour);
    ShowEditSecond(W.suiEdit_Stop, ClipTrim::RatioSecond(duration, r.End), kDragColour);
}

// Stores a release's or a confirmed entry's trim, shows it and fetches the frame it seeks.
void TSetupClipTrim::ApplyTrimChange(const ClipTrim::TTrimChange& Change, bool RecomputeDiscSize) {
    TClipInfo* clip = W.SelectedClip();
    // An unchanged trim does nothing, so no frame is fetched for it.
    if (clip == nullptr || !Change.Changed) return;
    // Going non-idle first disables the confirm buttons and slider until the frame arrives, the
    // grabber times out or a request fails.
    SetPreviewIdle(false);
    clip->SetTrim(Change.TrimStart, Change.TrimEnd);
    SyncTrimHandles(clip);
    ShowTrimTimes(clip);
    // The seek second is at least 1. A grabber that is not yet running starts at the new trim
    // start, with 1 as its lowest value.
    FetchFrame(Change.SeekSecond, std::max(clip->i_TrimStart, 1));
    if (RecomputeDiscSize) CheckDiscSize();
}

void TSetupClipTrim::FinishTrimDrag(TMouseButton Button, TTrimRelease Release) {
    if (Button != mbLeft || !b_TrimDragging) return;
    // The flag is cleared before the busy check, so a release while busy still ends the drag but
    // discards its result.
    b_TrimDragging = false;
    TClipInfo* clip = W.SelectedClip();
    if (W.Busy() || clip == nullptr) return;
    // The release function gets the handles' ratios and the stored trim, and returns the change to
    // apply.
    ApplyTrimChange(Release(ClipTrim::GetTrimRatios(CurrentHandles()), clip->i_TrimStart, clip->i_TrimEnd,
                            clip->i_Duration),
                    true);
}

void TSetupClipTrim::StartHandleMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    FinishTrimDrag(Button, ClipTrim::ReleaseStartHandle);
}

void TSetupClipTrim::EndHandleMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    FinishTrimDrag(Button, ClipTrim::ReleaseEndHandle);
}

// A moved range changes the trimmed length as much as a moved handle: the bar follows it too.
void TSetupClipTrim::RangeBarMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    FinishTrimDrag(Button, ClipTrim::ReleaseRangeBar);
}

// ---- time edits ---------------------------------------------------------------------------------

void TSetupClipTrim::suiEditChange(TObject* Sender) {
    auto* edit = dynamic_cast<TsuiMaskEdit*>(Sender);
    if (edit == nullptr) return;
    TClipInfo* clip = W.SelectedClip();
    if (clip == nullptr) {
        edit->SetColor(kEditColour);
        return;
    }
    // A drag paints its own colour while it runs.
    if (b_TrimDragging) return;
    // The entry is checked against the clip's other stored end. The start must fit before the
    // stored end, and the stop must fit between the stored start and the duration.
    const int value = ClipTrim::ParseTimeEdit(edit->GetText());
    const bool valid = edit == W.suiEdit_Start ? ClipTrim::StartEntryValid(value, clip->i_TrimEnd)
                                             : ClipTrim::StopEntryValid(value, clip->i_TrimStart, clip->i_Duration);
    edit->SetColor(valid ? kEditColour : kBadColour);
}

void TSetupClipTrim::suiEdit_StartExit(TObject* Sender) {
    auto* edit = dynamic_cast<TsuiMaskEdit*>(Sender);
    if (edit == nullptr) return;
    TClipInfo* clip = W.SelectedClip();
    if (clip == nullptr) {
        edit->SetColor(kEditColour);
        return;
    }
    // Only an entry marked invalid is put back on leaving. A valid entry that was not confirmed
    // keeps its text.
    if (edit->GetColor() != kBadColour) return;
    // Both edits share this handler, and the edit decides which stored trim is restored.
    const int stored = edit == W.suiEdit_Start ? clip->i_TrimStart : clip->i_TrimEnd;
    edit->SetText(Pubfunction::SecondsToHMS(stored));
    edit->SetColor(kEditColour);
}

void TSetupClipTrim::suiImageButton_ConfirmClick(TObject* Sender) {
    TClipInfo* clip = W.SelectedClip();
    if (W.Busy() || clip == nullptr) return;
    // The sender decides which edit is read and which end is confirmed.
    const bool start = Sender == W.suiImageButton_ConfirmStart;
    const int value = ClipTrim::ParseTimeEdit((start ? W.suiEdit_Start : W.suiEdit_Stop)->GetText());
    const ClipTrim::TTrimChange change =
        start ? ClipTrim::ConfirmStart(value, clip->i_TrimStart, clip->i_TrimEnd, clip->i_Duration)
              : ClipTrim::ConfirmStop(value, clip->i_TrimStart, clip->i_TrimEnd, clip->i_Duration);
    ApplyTrimChange(change, true);
}

// ---- preview ------------------------------------------------------------------------------------

// The confirm buttons go with the slider: a confirm while the grabber starts would start it twice.
void TSetupClipTrim::SetPreviewIdle(bool Idle) {
    // Snapshot needs both an idle window and a loaded grabber, and the slider panel needs a
    // selected clip.
    W.suiImageButton_Snapshoot->SetEnabled(Idle && m_grabber->IsLoaded());
    W.Panel_Progress->SetEnabled(Idle && W.SelectedClip() != nullptr);
    W.suiImageButton_ConfirmStart->SetEnabled(Idle);
    W.suiImageButton_ConfirmStop->SetEnabled(Idle);
    W.Label_Info->SetVisible(!Idle);
    // The info label is brought to the front so it shows above the preview while work runs.
    if (!Idle) W.Label_Info->BringToFront();
}

bool TSetupClipTrim::LoadFrameGrabber() {
    if (m_grabber->IsLoaded()) return true;
    // A failed load leaves the info label as it was and returns false.
    if (!m_grabber->Load(TMediaEntries::Grabber)) return false;
    W.Label_Info->SetVisible(true);
    W.Label_Info->BringToFront();
    return true;
}

// Asks for the frame at Second; a grabber that must be started first starts at StartSecond.
void TSetupClipTrim::FetchFrame(int Second, int StartSecond) {
    TClipInfo* clip = W.SelectedClip();
    // Seconds below 1 are asked as 1.
    const int t = std::max(Second, 1);
    if (m_grabber->IsReady()) {
        // The second last grabbed is not asked again, and a failed request ends the wait. Both
        // return to idle at once.
        if (t == i_LastFrameTime || m_grabber->PostFrameRequest(t) == 0) SetPreviewIdle(true);
        return;
    }
    // A grabber that is not ready is loaded and started on the clip's file. Any failure along the
    // way returns to idle.
    if (clip == nullptr || !LoadFrameGrabber() || m_grabber->PostStart(clip->s_FileName, StartSecond) == 0)
        SetPreviewIdle(true);
}

TBitmap* TSetupClipTrim::GrabFrame(int Width, int Height) {
    if (!m_grabber->IsLoaded()) return nullptr;
    int second = 0;
    TBitmap* frame = m_grabber->GrabFrame(Width, Height, &second);
    // The second the grabber reports is remembered, so FetchFrame can skip asking for it again.
    if (frame != nullptr) i_LastFrameTime = second;
    return frame;
}

void TSetupClipTrim::OnGrabberMessage(UINT Msg, WPARAM wParam, LPARAM) {
    if (Msg == WM_MEDIA_INIT_DONE) OnMediaInitDone(wParam);
    else if (Msg == WM_MEDIA_FRAME_READY) OnMediaFrameReady(wParam);
    else if (Msg == WM_MEDIA_UNINIT_DONE) OnMediaUninitDone();
}

void TSetupClipTrim::OnMediaInitDone(WPARAM wParam) {
    TClipInfo* clip = W.SelectedClip();
    // A file the grabber cannot open shows nothing new; the window is idle again.
    if (wParam != 1 || clip == nullptr) {
        SetPreviewIdle(true);
        return;
    }
    SetPreviewIdle(false);
    int t = clip->i_TrimStart;
    // A start later than the duration minus EndMargin is backed off by EndMargin before the first
    // frame is asked.
    if (t > clip->i_Duration - ClipTrim::EndMargin) t -= ClipTrim::EndMargin;
    if (m_grabber->PostFrameRequest(std::max(t, 1)) == 0) SetPreviewIdle(true);
}

void TSetupClipTrim::OnMediaFrameReady(WPARAM wParam) {
    TClipInfo* clip = W.SelectedClip();
    if (clip != nullptr && wParam == 1) {
        int w = 0, h = 0;
        clip->GetThumbSize(&w, &h);
        // Two frames are grabbed: one at the clip's thumbnail size for its menu thumbnail, one at
        // its display size for its picture. Each grabbed bitmap is deleted when the block ends.
        std::unique_ptr<TBitmap> thumb(GrabFrame(w, h));
        if (thumb) {
            clip->SetMenuThumbnail(thumb.get());
            W.List().ShowClipThumbnail(clip);
        }
        std::unique_ptr<TBitmap> picture(GrabFrame(clip->i_DisplayWidth, clip->i_DisplayHeight));
        if (picture) {
            clip->SetPicture(picture.get());
            W.List().ShowClipThumbnail(clip);
        }
    }
    // Idle again whether or not a frame came.
    SetPreviewIdle(true);
}

void TSetupClipTrim::OnMediaUninitDone() {}

void TSetupClipTrim::UnloadFrameGrabber() {
    // Nothing to do without a grabber, when nothing is loaded, or when an unload is already
    // running.
    if (!m_grabber || !m_grabber->IsLoaded() || m_grabber->IsUnloading()) return;
    m_grabber->Unload();
    // Forgets the last frame time, so a later fetch of the same second is not skipped.
    i_LastFrameTime = -1;
    W.suiImageButton_Snapshoot->SetEnabled(false);
    SetPreviewIdle(true);
}

// ---- snapshot -----------------------------------------------------------------------------------

void TSetupClipTrim::suiImageButton_SnapshootClick(TObject*) {
    TClipInfo* clip = W.SelectedClip();
    if (clip == nullptr || W.Busy()) return;
    // A grabber that could not open the clip has no frame: say so before a file name is asked.
    if (!m_grabber->IsReady()) {
        MessageDlg(Language::GetMessageText(kNoFrameMessage), mtInformation, TMsgDlgButtons{mbOK});
        return;
    }
    W.SaveDialog->SetFileName("");
    if (!W.SaveDialog->Execute()) return;
    // The working directory is set back to ExePath after the dialog.
    SetCurrentDir(ExePath);
    // Repaints the window before the grab.
    W.Update();
    std::unique_ptr<TBitmap> frame(GrabFrame(clip->i_DisplayWidth, clip->i_DisplayHeight));
    if (!frame) {
        MessageDlg(Language::GetMessageText(kNoFrameMessage), mtInformation, TMsgDlgButtons{mbOK});
        return;
    }
    SaveSnapshot(frame.get(), W.SaveDialog->GetFileName(), W.SaveDialog->GetFilterIndex());
}

// Written beside the target first and moved into place, so a failed write leaves no partial file.
bool TSetupClipTrim::SaveSnapshot(TBitmap* Frame, String FileName, int FilterIndex) {
    // Filter index 2 saves a BMP. Any other index saves a JPEG.
    const bool bmp = FilterIndex == 2;
    const String ext = bmp ? ".bmp" : ".jpg";
    // The extension is appended when it is missing, ignoring case. For example, "shot" becomes
    // "shot.jpg", while "shot.JPG" is kept as it is.
    if (UpperCase(ExtractFileExt(FileName)) != UpperCase(ext)) FileName += ext;
    // For example, "shot.jpg" is first written as "shot.jpg.part.jpg".
    const String part = FileName + ".part" + ext;
    try {
        if (bmp) {
            Frame->SaveToFile(part);
        } else {
            TJPEGImage jpeg;
            jpeg.Assign(Frame);
            jpeg.SetCompressionQuality(100);
            jpeg.SaveToFile(part);
        }
        if (std::rename(part.c_str(), FileName.c_str()) != 0) throw Exception("the file could not be put in place");
        return true;
    } catch (const std::exception& e) {
        // The partial file is deleted before the error is shown with the target's name.
        std::remove(part.c_str());
        MessageDlg(Language::GetMessageText(Language::kMsgSnapshotNotSaved) + FileName + ": " + e.what(), mtError,
                   TMsgDlgButtons{mbOK});
        return false;
    }
}

// ---- disc size ----------------------------------------------------------------------------------

bool TSetupClipTrim::CheckDiscSize() {
    // The estimate counts the others plus the selected clip's current trimmed length, the same
    // split SelectClip keeps in the totals.
    Int64 seconds = W.i_OtherSeconds;
    if (TClipInfo* clip = W.SelectedClip()) seconds += clip->i_TrimEnd - clip->i_TrimStart;
    const Int64 kb = DiscSize::EstimateKB(i_DiscSizePerMin, seconds);
    DrawDiscSizeBar(kb);
    // DVD type 1 uses the second capacity entry, and every other type uses the first.
    return DiscSize::FitsOnDisc(kb, W.i_DiscCapacityKB[i_DVDType == 1 ? 1 : 0]);
}

void TSetupClipTrim::DrawDiscSizeBar(Int64 KB) {
    const Int64 capacity = W.i_DiscCapacityKB[i_DVDType == 1 ? 1 : 0];
    // The bar's width is scaled from KB against the capacity up to ClipEditorBarWidth. The menu
    // window's bar gets KB limited to the capacity.
    W.Image_DiscSizeProgress->SetWidth(DiscSize::BarWidth(KB, capacity, DiscSize::ClipEditorBarWidth));
    if (SetupMenuWindow != nullptr) SetupMenuWindow->SetDiscSizeBar(DiscSize::LimitToCapacity(KB, capacity));
}
