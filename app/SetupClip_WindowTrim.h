// The clip list editor's trim slider and time edits, the preview through the frame grabber, the
// snapshot and the disc-size estimate with its bar.
//
//   W.Trim().SyncTrimHandles(clip); W.Trim().ShowTrimTimes(clip);   // the selection shown
//   a release or a confirmed entry: the trim stored, the frame it seeks fetched, the bar redrawn
//   W.Trim().UnloadFrameGrabber();   // on every change of selection, adding, Next and closing
#pragma once

#include <memory>

#include "core/ClipTrim.h"
#include "core/MediaLibrary.h"
#include "platform/vcl/Controls.h"

class TClipInfo;
class TSetupClipWindow;
class TsuiMaskEdit;

class TSetupClipTrim {
public:
    // Makes the preview's grabber and takes its answers.
    explicit TSetupClipTrim(TSetupClipWindow& Window);
    ~TSetupClipTrim();
    TSetupClipTrim(const TSetupClipTrim&) = delete;
    TSetupClipTrim& operator=(const TSetupClipTrim&) = delete;

    void StartHandleMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void StartHandleMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void StartHandleMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void EndHandleMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void EndHandleMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void EndHandleMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void RangeBarMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void RangeBarMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void RangeBarMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void suiEditChange(TObject* Sender);
    void suiEdit_StartExit(TObject* Sender);
    void suiImageButton_ConfirmClick(TObject* Sender);
    void suiImageButton_SnapshootClick(TObject* Sender);

    void SyncTrimHandles(TClipInfo* Clip);
    void ShowTrimTimes(TClipInfo* Clip);
    void UnloadFrameGrabber();
    bool CheckDiscSize();
    void DrawDiscSizeBar(Int64 KB);

    TFrameGrabberClient* Grabber() const { return m_grabber.get(); }
    bool GrabberUnloading() const { return m_grabber != nullptr && m_grabber->IsUnloading(); }
    // The window's end: the grabber's run ended and the library freed while the controls stand.
    void EndPreview();

private:
    ClipTrim::TTrimHandles CurrentHandles() const;
    void ShowHandles(const ClipTrim::TTrimHandles& Handles);
    void PlaceTrimHandles(double StartRatio, double EndRatio);
    void GetTrimRatios(double* StartRatio, double* EndRatio) const;
    void UpdateRangeBar();
    bool DragAllowed(TMouseButton Button) const;
    void BeginTrimDrag(TControl* Control, int X, int Y);
    void ShowEditSecond(TsuiMaskEdit* Edit, int Second, TColor Colour);
    void ApplyTrimChange(const ClipTrim::TTrimChange& Change, bool RecomputeDiscSize);
    // Ends a left-button drag of a handle or the range bar with Release's result.
    using TTrimRelease = ClipTrim::TTrimChange (*)(const ClipTrim::TTrimRatios&, int, int, int);
    void FinishTrimDrag(TMouseButton Button, TTrimRelease Release);
    void SetPreviewIdle(bool Idle);
    bool LoadFrameGrabber();
    void FetchFrame(int Second, int StartSecond);
    TBitmap* GrabFrame(int Width, int Height);
    void OnGrabberMessage(UINT Msg, WPARAM wParam, LPARAM lParam);
    void OnMediaInitDone(WPARAM wParam);
    void OnMediaFrameReady(WPARAM wParam);
    void OnMediaUninitDone();
    bool SaveSnapshot(TBitmap* Frame, String FileName, int FilterIndex);

    TSetupClipWindow& W;
    std::unique_ptr<TFrameGrabberClient> m_grabber;
    TPoint TrimDragStart{};
    TPoint TrimDragNow{};
    int i_DragLeftAtStart = 0;
    bool b_TrimDragging = false;
    int i_LastFrameTime = -1;
};
