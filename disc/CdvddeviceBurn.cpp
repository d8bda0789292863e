// The two long operations of a burner: writing a DVD-Video folder and blanking a disc.
#include "disc/Cdvddevice.h"

#include "disc/Log.h"
#include "disc/StarBurnSdk.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

namespace {

// Fixed KB added to the erase-time estimate for CD-RW media; when Mode is nonzero it is the whole
// amount, so at 1800 KBps the estimate is 51200 / 1800 = 28 seconds (integer division).
constexpr std::uint32_t kCdBlankKB = 51200;
// Fixed KB for the rewritable DVD media; when Mode is 0 it is the whole amount, so at 1385 KBps
// the estimate is 716800 / 1385 = 517 seconds.
constexpr std::uint32_t kDvdBlankKB = 716800;

// The probe and BUP flags are bytes, and any nonzero byte converts to true here, so it prints
// "Yes".
const char* YesNo(bool value) { return value ? "Yes" : "No"; }

// Callback arguments arrive as untyped pointers, so memcpy reads the value without assuming its
// alignment. A null pointer reads as 0 instead of being dereferenced.
std::int64_t Read64(void* at) {
    std::int64_t value = 0;
    if (at) std::memcpy(&value, at, sizeof value);
    return value;
}

// Same as Read64 for 32-bit callback arguments: a null pointer gives 0.
std::uint32_t Read32(void* at) {
    std::uint32_t value = 0;
    if (at) std::memcpy(&value, at, sizeof value);
    return value;
}

// The text is passed as the argument to "%s", never as the format itself, so a percent sign in a
// message is printed rather than read as a directive.
void Trace(const char* text) { Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO, "%s", text); }
void Status(const char* text) { Log(LOG_CHANNEL_STATUS, LOG_LEVEL_INFO, "%s", text); }
// The last error status line of this thread's burn: its reason when the library gave none.
thread_local std::string lastStatusError;

// The text is stored before it is logged. BurnDVDVideo falls back to it when the library left
// m_ExceptionText empty. Because the store is thread_local, a failure on another thread cannot
// overwrite this burn's reason.
void StatusError(const char* text) {
    lastStatusError = text;
    Log(LOG_CHANNEL_STATUS, LOG_LEVEL_ERROR, "%s", text);
}

}  // namespace

// ---- burning --------------------------------------------------------------------------------

bool CDevice::BurnDVDVideo(TBurnParams& params, const char* folder) {
    // The failure record and this thread's last status error are reset first, so any reason read
    // after the call belongs to this burn alone.
    m_BurnFailure.clear();
    m_BurnFailureKind = TBurnFailure::None;
    lastStatusError.clear();
    bool ok = BurnFolder(params, folder);
    // The drive's (or the image's) own words, kept for the person: later calls overwrite the text.
    if (!ok) m_BurnFailure = m_ExceptionText[0] != '\0' ? std::string(m_ExceptionText) : lastStatusError;
    return ok;
}

// Builds the DVD-Video image from the folder through the library, then hands it to BurnSteps. The
// image is destroyed whether or not the steps succeed. When the SDK is not loaded, the generic
// exception code is stored and handled like a failed create, with failure kind Image.
bool CDevice::BurnFolder(TBurnParams& params, const char* folder) {
    Status("Started");
    StarBurnDVDVideo* video = nullptr;
    const StarBurnApi* sdk = StarBurnSdk();
    // Emptied before the create so that, afterwards, a nonempty first character means the library
    // wrote this burn's reason. BurnDVDVideo tests exactly that character.
    m_ExceptionText[0] = '\0';
    // A null folder becomes an empty string, and a null volume label becomes "DVD_Disc". The other
    // arguments are passed unchanged on every burn.
    m_LastResult = sdk ? sdk->StarBurn_DVDVideo_Create(&video, folder ? folder : "", 1, m_ExceptionText,
                                                       sizeof m_ExceptionText, &m_Status,
                                                       params.VolumeLabel ? params.VolumeLabel : "DVD_Disc",
                                                       "Tamberlo", "Plenorix", 2007, 7, 1, 0, 0, 0, 0)
                       : STARBURN_EXCEPTION_GENERIC;
    // Both the result code and the handle are checked: an OK result that leaves video null is
    // still treated as a failed create.
    if (m_LastResult != STARBURN_OK || !video) {
        LogFailure("\n\nCDevice::BurnDVDVideo(): StarBurn_DVDVideo_Create(), ");
        StatusError("Creating DVD-Video file system failed!");
        m_BurnFailureKind = TBurnFailure::Image;
        return false;
    }
    bool ok = BurnSteps(params, video);
    // Reached only after a successful create, on both outcomes of BurnSteps, so the image never
    // outlives this call.
    sdk->StarBurn_DVDVideo_Destroy(&video);
    return ok;
}

// One step after the other; a step that fails ends the burn (BUP, speed and OPC only warn).
bool CDevice::BurnSteps(TBurnParams& params, StarBurnDVDVideo* video) {
    // Grabbing the drive and Track-At-Once support are both required before anything is written.
    // Either failure is reported as a Drive failure, and nothing after this line runs.
    if (!GrabForBurn() || !ProbeTrackAtOnce()) {
        m_BurnFailureKind = TBurnFailure::Drive;
        return false;
    }
    // The next four steps only log and report status. None of them changes the return value, so a
    // burn goes on after any of them fails.
    LogImageSize(video);
    EnableUnderrunProtection();
    ApplyBurnSpeed(params);
    CalibratePower(params);
    // Short-circuits in order: cancel check, write, close. A cancel returns false without setting
    // a failure kind, so it stays None. The write and the close set their own kinds.
    if (BurnCancelledBeforeWrite() || !WriteTree(params, video) || !CloseSession(params)) return false;
    ForgetDisc();   // the disc is not what it was
    // Progress reaches 100 only after the session is closed (or skipped in a test write), not when
    // the write itself ends.
    SetProgress(100);
    Status("Burning Complete!");
    return true;
}

bool CDevice::GrabForBurn() {
    // The drive is grabbed once: the burn grabber, with the event callback, replaces the old one.
    DestroyGrabber();
    // The new grabber is built with DVDVideoBurnCallback, which routes the library's write events
    // to OnBurnEvent.
    if (!CdvdBurnerGrabberCreate(DVDVideoBurnCallback, 0)) {
        StatusError("Started Error!");
        return false;
    }
    Trace("CDevice::BurnDVDVideo(): Testing unit ready... ");
    Status("Testing unit ready...");
    // A drive that is not ready fails the burn here, before any write mode is probed.
    if (!TestUnitReady()) {
        StatusError("Unit is not ready!");
        return false;
    }
    Status("Unit is ready!");
    return true;
}

bool CDevice::ProbeTrackAtOnce() {
    Trace("CDevice::BurnDVDVideo(): Probing supported write modes... ");
    Status("Probing supported write modes...");
    std::uint8_t tao = 0, sao = 0, pq = 0, raw = 0;
    // OnGrabber calls the given library member on the device's grabber; the four bytes receive the
    // drive's answers.
    if (!OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_ProbeSupportedWriteModes, &tao, &sao, &pq, &raw)) {
        LogFailure("\n\nCDevice::BurnDVDVideo(): StarBurn_CdvdBurnerGrabber_ProbeSupportedWriteModes() failed, ");
        StatusError("Probing supported write modes Error!");
        return false;
    }
    // m_WriteModes stores the modes in the order PQ, SAO, TAO, raw, which is not the order in
    // which the probe returns them.
    m_WriteModes[0] = pq;
    m_WriteModes[1] = sao;
    m_WriteModes[2] = tao;
    m_WriteModes[3] = raw;
    Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO,
        "OK!\nCDevice::BurnDVDVideo(): Track-At-Once: %s, Session-At-Once: %s, Disc-At-Once PQ: %s, Disc-At-Once raw "
        "P-W: %s\n",
        YesNo(tao), YesNo(sao), YesNo(pq), YesNo(raw));
    // Only Track-At-Once matters, because WriteTree writes with TrackAtOnceFromTree. The other
    // modes are only logged.
    if (!tao) {
        Log(LOG_CHANNEL_TRACE, LOG_LEVEL_ERROR, "\n\nCDevice::BurnDVDVideo(): Track-At-Once is unsupported!!!\n");
        StatusError("Track-At-Once is unsupported!");
        return false;
    }
    Status("Track-At-Once is supported!");
    return true;
}

// Reached only from BurnSteps, after BurnFolder's create succeeded with a non-null StarBurnSdk().
// The call's result is not checked; bytes starts at 0, and the value is only logged.
void CDevice::LogImageSize(StarBurnDVDVideo* video) {
    std::int64_t bytes = 0;
    StarBurnSdk()->StarBurn_DVDVideo_GetSizeInUCHARs(video, &bytes);
    Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO, "CDevice::BurnDVDVideo(): Burning %lld UCHARs of DVD-Video image\n",
        static_cast<long long>(bytes));
}

// The BUP state is read only for the log. The enable below is attempted whether or not this read
// worked.
void CDevice::EnableUnderrunProtection() {
    Trace("OK!\nCDevice::BurnDVDVideo(): Getting BUP (Buffer Underrun Protection) support... ");
    Status("Getting BUP (Buffer Underrun Protection) support...");
    std::uint8_t enabled = 0, supported = 0;
    if (!OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_GetBUP, &enabled, &supported)) {
        LogFailure("\n\nCDevice::BurnDVDVideo(): StarBurn_CdvdBurnerGrabber_GetBUP() failed, ");
        StatusError("Getting BUP failed!");
    } else {
        Status("Getting BUP successfully!");
        Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO,
            "OK!\nCDevice::BurnDVDVideo(): BUP (Buffer Underrun Protection) Enabled: %s, Supported: %s\n",
            YesNo(enabled), YesNo(supported));
    }

    Trace("CDevice::BurnDVDVideo(): Enabling BUP (Buffer Underrun Protection)... ");
    Status("Enabling BUP (Buffer Underrun Protection)...");
    // A failed enable is logged as a warning, with the last result, status and exception text. The
    // burn continues either way.
    if (!OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_SetBUP, 1)) {
        Log(LOG_CHANNEL_TRACE, LOG_LEVEL_WARNING,
            "Failed!\nCDevice::BurnDVDVideo(): WARNING! StarBurn_CdvdBurnerGrabber_SetBUP() failed, exception %ld, "
            "status %ld, text '%s'\n",
            static_cast<long>(m_LastResult), static_cast<long>(m_Status), m_ExceptionText);
        Status("Enabling BUP failed!");
    } else {
        Trace("OK!\n");
        Status("Enabling BUP successfully!");
    }
}

// SetWriteSpeed takes the speed by reference. On success, whatever it leaves in speed.KBps is
// copied back into params, so the caller's parameters keep the speed the drive accepted. On
// failure, params is left as it was.
void CDevice::ApplyBurnSpeed(TBurnParams& params) {
    const char* label = params.Label ? params.Label : "";
    Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO, "CDevice::CDevice::BurnDVDVideo(): Setting speed %s (%ld KBps)... ", label,
        static_cast<long>(params.KBps));
    Log(LOG_CHANNEL_STATUS, LOG_LEVEL_INFO, "Setting speed %s (%ld KBps)... ", label, static_cast<long>(params.KBps));
    TSpeed speed{params.KBps, label};
    if (SetWriteSpeed(speed)) {
        params.KBps = speed.KBps;
        Log(LOG_CHANNEL_STATUS, LOG_LEVEL_INFO, "Setting speed %s (%ld KBps) successfully!", label,
            static_cast<long>(speed.KBps));
        Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO, "Setting speed %s (%ld KBps) successfully!", label,
            static_cast<long>(speed.KBps));
    } else {
        Log(LOG_CHANNEL_TRACE, LOG_LEVEL_ERROR, "CDevice::BurnDVDVideo():Setting speed failed!");
        StatusError("Setting speed failed!");
    }
}

// OPC is sent only when SendOPC is set. The "test mode" and "simulating" wording in the other
// branch is only log text: whether the write is real depends on TestWrite, which WriteTree passes
// on separately.
void CDevice::CalibratePower(const TBurnParams& params) {
    if (params.SendOPC) {
        Trace("CDevice::BurnDVDVideo(): Sending OPC (Optimum Power Calibration)... ");
        Status("Sending OPC (Optimum Power Calibration)...");
        if (OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_SendOPC)) {
            Trace("OK!\nCDevice::BurnDVDVideo(): Writing the stuff to the CD/DVD disc >>>\n");
            Status("Sending OPC successfully.");
        } else {
            Log(LOG_CHANNEL_TRACE, LOG_LEVEL_ERROR, "Failed!\n");
            StatusError("Sending OPC Error!");
            Trace("CDevice::BurnDVDVideo(): Writing the stuff to the CD/DVD disc >>>\n");
        }
    } else {
        Trace("CDevice::BurnDVDVideo(): Skipping send OPC (Optimum Power Calibration) in test mode... OK!\n");
        Trace("CDevice::BurnDVDVideo(): Writing the stuff (simulating) to the CD/DVD disc >>>\n");
        Status("Writing the stuff (simulating) to the CD/DVD disc");
    }
}

// A cancel that arrives after this check is forwarded to the grabber by SetWritingGrabber or
// CancelBurn instead. A true result ends BurnSteps with the failure kind still None.
bool CDevice::BurnCancelledBeforeWrite() {
    if (!m_CancelBurn.load()) return false;
    StatusError("Burning Error!");
    return true;
}

// BurnDVD calls this before each burn. Without it, a cancel left over from the previous burn would
// stop the next one at BurnCancelledBeforeWrite.
void CDevice::ForgetBurnCancel() { m_CancelBurn = false; }

// The flag is set and the registered grabber is cancelled under the same lock that
// SetWritingGrabber takes, so the grabber cannot be swapped out between the two steps. With no
// write running, m_WritingGrabber is null and CancelWrite returns at once, leaving the flag for
// the next check.
void CDevice::CancelBurn() {
    std::lock_guard hold(m_WritingLock);
    m_CancelBurn = true;
    CancelWrite(m_WritingGrabber);
}

// A cancel that comes as the write starts is passed on here.
void CDevice::SetWritingGrabber(StarBurnGrabber* grabber) {
    // Because both this and CancelBurn hold m_WritingLock, either CancelBurn sees the new grabber
    // or this call sees the flag. A cancel racing the start of the write is therefore never lost.
    std::lock_guard hold(m_WritingLock);
    m_WritingGrabber = grabber;
    if (grabber && m_CancelBurn.load()) CancelWrite(grabber);
}

// A missing grabber or SDK makes this a no-op. The text, status and failure record the library
// fills in are local buffers and are discarded.
void CDevice::CancelWrite(StarBurnGrabber* grabber) {
    const StarBurnApi* sdk = StarBurnSdk();
    if (!grabber || !sdk) return;
    char text[STARBURN_TEXT_SIZE] = {};
    std::uint32_t status = 0;
    StarBurnCdbFailure cdb{};
    sdk->StarBurn_CdvdBurnerGrabber_Cancel(grabber, text, sizeof text, &status, &cdb);
}

bool CDevice::WriteTree(const TBurnParams& params, StarBurnDVDVideo* video) {
    // The state becomes WRITING just before the write starts. The facade's progress thread waits
    // for this state before posting progress, and stops posting when it ends.
    SetProgress(0);
    m_State = DEVICE_STATE_WRITING;
    StarBurnTree* tree = nullptr;
    StarBurnSdk()->StarBurn_DVDVideo_GetTreeNode(video, &tree);
    // The grabber is registered before the write so CancelBurn can reach it during the write. It
    // is unregistered right after the write, so a later cancel makes no call on it.
    SetWritingGrabber(m_Grabber);
    bool written =
        OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree, tree, 1, params.TestWrite, 0, 1, 5);
    SetWritingGrabber(nullptr);
    // The state returns to IDLE before the outcome is examined, which ends the progress thread's
    // posting loop whatever the result.
    m_State = DEVICE_STATE_IDLE;
    if (!written) {
        LogFailure("\n\nCDevice::BurnDVDVideo(): StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree() failed, ");
        StatusError("Burning Error!");
        // The image's maker failing mid-stream is the folder's fault, not the disc's; a cancel is
        // no failure at all.
        if (!m_CancelBurn.load())
            m_BurnFailureKind = m_LastResult == STARBURN_EXCEPTION_FILE_SYSTEM ? TBurnFailure::Image : TBurnFailure::Write;
    }
    return written;
}

bool CDevice::CloseSession(const TBurnParams& params) {
    // A test write has nothing to close; it counts as a success.
    if (params.TestWrite) return true;
    Trace("CDevice::BurnDVDVideo(): Try to close session by StarBurn_CdvdBurnerGrabber_CloseSession() ");
    Status("Closing session...");
    if (!OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_CloseSession)) {
        LogFailure("\n\nCDevice::BurnDVDVideo(): StarBurn_CdvdBurnerGrabber_CloseSession() failed, ");
        StatusError("Close Session Error!");
        m_BurnFailureKind = TBurnFailure::Write;
        return false;
    }
    Trace("CDevice::BurnDVDVideo():StarBurn_CdvdBurnerGrabber_CloseSession(): Close session success! ");
    Status("Closing session success!");
    return true;
}

// The static entry point the library calls. The context pointer is cast back to the device, and an
// event with a null context is dropped.
void CDevice::DVDVideoBurnCallback(std::uint32_t code, void* context, void* first, void* second) {
    if (auto* device = static_cast<CDevice*>(context)) device->OnBurnEvent(code, first, second);
}

void CDevice::OnBurnEvent(std::uint32_t code, void* first, void* second) {
    // The hook sees every code before the switch, including codes the switch ignores. The facade
    // uses it to report padding.
    if (EventHook) EventHook(static_cast<int>(code));
    switch (code) {
        case STARBURN_CN_TARGET_FILE_ANALYZE_BEGIN: Trace("CDevice::DVDVideoBurnCallback(): TARGET_FILE_ANALYZE_BEGIN\n"); break;
        case STARBURN_CN_TARGET_FILE_ANALYZE_END:
            Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO, "CDevice::DVDVideoBurnCallback(): Target file size in UCHARs %lld, LBs %lld\n",
                static_cast<long long>(Read64(first)), static_cast<long long>(Read64(second)));
            Trace("CDevice::DVDVideoBurnCallback(): TARGET_FILE_ANALYZE_END\n");
            break;
        case STARBURN_CN_WAIT_CACHE_FULL_BEGIN:
            Trace("CDevice::DVDVideoBurnCallback(): WAIT_CACHE_FULL_BEGIN\n");
            Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO,
                "CDevice::DVDVideoBurnCallback(): Waiting for cache full not more then %ld ms... ",
                static_cast<long>(Read32(first)));
            break;
        case STARBURN_CN_WAIT_CACHE_FULL_END:
            Trace("OK!\nCDevice::DVDVideoBurnCallback(): WAIT_CACHE_FULL_END\n");
            Status("Cache is Full.");
            Status("Burning...");
            break;
        case STARBURN_CN_SYNCHRONIZE_CACHE_BEGIN: Trace("\nCDevice::DVDVideoBurnCallback(): SYNCHRONIZE_CACHE_BEGIN\n"); break;
        case STARBURN_CN_SYNCHRONIZE_CACHE_END: Trace("CDevice::DVDVideoBurnCallback(): SYNCHRONIZE_CACHE_END\n"); break;
        case STARBURN_CN_PROGRESS: {
            std::int64_t total = Read64(first), written = Read64(second);
            // Example: a total of 4,000,000,000 with 1,500,000,000 written gives 150,000,000,000 /
            // 4,000,000,000 = 37 percent. The product is formed in 64 bits, and the result is
            // clamped to 0..100.
            if (total <= 0) break;   // nothing to measure against
            int percent = static_cast<int>(std::min<std::int64_t>(100, std::max<std::int64_t>(0, written * 100 / total)));
            // Only a changed percentage is stored and logged, so repeated callbacks at the same
            // value add nothing to the trace.
            if (percent != GetProgress()) {
                SetProgress(percent);
                Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO, "%d%% ", percent);
            }
            break;
        }
        case STARBURN_CN_DVDPLUSRW_FORMAT_BEGIN: Trace("\nCDevice::DVDVideoBurnCallback(): DVDPLUSRW_FORMAT_BEGIN\n"); break;
        case STARBURN_CN_DVDPLUSRW_FORMAT_END: Trace("CDevice::DVDVideoBurnCallback(): DVDPLUSRW_FORMAT_END\n"); break;
        case STARBURN_CN_DVD_MEDIA_PADDING_SIZE:
            Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO,
                "CDevice::DVDVideoBurnCallback(): Target file size in LBs %lld, track padding size in LBs %ld\n",
                static_cast<long long>(Read64(first)), static_cast<long>(Read32(second)));
            Trace("CDevice::DVDVideoBurnCallback(): CN_DVD_MEDIA_PADDING_SIZE\n");
            break;
        case STARBURN_CN_DVD_MEDIA_PADDING_BEGIN: Trace("CDevice::DVDVideoBurnCallback(): DVD_MEDIA_PADDING_BEGIN\n"); break;
        case STARBURN_CN_DVD_MEDIA_PADDING_END: Trace("CDevice::DVDVideoBurnCallback(): DVD_MEDIA_PADDING_END\n"); break;
        case STARBURN_CN_DVDRW_QUICK_FORMAT_BEGIN: Trace("\nCDevice::DVDVideoBurnCallback(): DVDRW_QUICK_FORMAT_BEGIN\n"); break;
        case STARBURN_CN_DVDRW_QUICK_FORMAT_END: Trace("CDevice::DVDVideoBurnCallback(): DVDRW_QUICK_FORMAT_END\n"); break;
        default: break;
    }
}

// Overwritable media report only their free bytes. A sequential DVD-RW with no free space reports
// at least the single-layer size, even when the used bytes are fewer. Any other media report used
// plus free, for example 3e9 + 1e9 = 4e9.
double CDevice::WholeCapacity(std::uint32_t mediaType, double usedBytes, double freeBytes) {
    // A single-layer DVD-RW: 2,298,496 blocks.
    constexpr double kDvdRwBytes = 2298496.0 * BLOCK_BYTES;
    if (IsOverwritable(mediaType)) return freeBytes;
    if (freeBytes <= 0 && mediaType == STARBURN_MEDIA_DVDRW_SEQUENTIAL) return std::max(usedBytes, kDvdRwBytes);
    return usedBytes + freeBytes;
}

// ---- erasing --------------------------------------------------------------------------------

std::uint32_t CDevice::GetTotalTimeErasing(TEraseParams& params) {
    // Any failure returns 0 seconds. StartEraseProgress treats that as an estimate with no steps,
    // so progress stays at 0 until Erase sets 100.
    if (!EnsureGrabber()) return 0;
    if (!OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_TestUnitReady)) {
        LogFailure("\nCDevice::GetTotalTimeErasing(): StarBurn_CdvdBurnerGrabber_TestUnitReady() failed, ");
        return 0;
    }
    // SetWriteSpeed may adjust the speed, and the adjusted value is written back into the caller's
    // parameters. Erase passes its own stored copy.
    TSpeed speed{params.KBps, params.Label};
    if (!SetWriteSpeed(speed)) return 0;
    params.KBps = speed.KBps;
    if (speed.KBps == 0) return 0;   // a drive that names no speed gives no estimate
    // Used plus free bytes, truncated to whole KB and then to 32 bits. For example, 4,700,000,000
    // bytes gives 4,589,843 KB.
    auto capacityKB = static_cast<std::uint64_t>(static_cast<std::int64_t>(m_UsedSize + m_FreeSize) / 1024);
    auto kb = static_cast<std::uint32_t>(capacityKB);
    switch (m_MediaType) {
        case STARBURN_MEDIA_CDRW:
        // Example for a 716,800 KB CD-RW at 1800 KBps: Mode 0 gives (716800 + 51200) / 1800 = 426
        // seconds, and a nonzero Mode gives 28 seconds.
        case STARBURN_MEDIA_CDRW_2: return (params.Mode != 0 ? kCdBlankKB : kb + kCdBlankKB) / speed.KBps;
        case STARBURN_MEDIA_DVDRAM:
        case STARBURN_MEDIA_DVDRW_OVERWRITE:
        case STARBURN_MEDIA_DVDRW_SEQUENTIAL:
        // Example for 4,589,843 KB at 5540 KBps: a nonzero Mode gives (4,589,843 + 716,800) / 5540
        // = 957 seconds, and Mode 0 gives 716800 / 5540 = 129 seconds.
        case STARBURN_MEDIA_DVDPLUSRW: return (params.Mode == 0 ? kDvdBlankKB : kb + kDvdBlankKB) / speed.KBps;
        // Any other media type gives no estimate, so no progress steps run.
        default: return 0;
    }
}

void CDevice::StartEraseProgress() {
    // Any earlier progress thread is stopped and joined first, so only one thread ever updates the
    // erase progress.
    StopEraseProgress();
    {
        std::lock_guard lock(m_EraseStopLock);
        // The flag is reset under the lock, before the new thread exists, so the thread cannot see
        // the previous stop request.
        m_StopErase = false;
    }
    // The estimate is copied into the thread, so later changes to m_EstimatedEraseSeconds do not
    // affect a running count.
    std::uint32_t estimate = m_EstimatedEraseSeconds;
    m_EraseProgress = std::thread([this, estimate] {
        SetProgress(0);
        for (std::uint32_t i = 1; i <= estimate; ++i) {
            std::unique_lock lock(m_EraseStopLock);
            // Each step waits up to one second. The wait returns early, and the thread exits, as
            // soon as StopEraseProgress sets the flag.
            if (m_EraseStopped.wait_for(lock, std::chrono::seconds(1), [this] { return m_StopErase; })) return;
            lock.unlock();
            // The arithmetic is done in 64 bits. With an estimate of 426, step 213 gives 50, and
            // the last step gives 100 even if the erase is still running.
            SetProgress(static_cast<int>(static_cast<std::uint64_t>(i) * 100 / estimate));
        }
    });
}

// The thread is told to stop and joined: it never dies holding the progress lock.
void CDevice::StopEraseProgress() {
    {
        std::lock_guard lock(m_EraseStopLock);
        // The flag is set under the lock before the notify, so a waiting thread either sees it in
        // its predicate or is woken by the notify.
        m_StopErase = true;
    }
    m_EraseStopped.notify_all();
    // With no thread started yet, joinable is false, so this is also valid before the first erase.
    if (m_EraseProgress.joinable()) m_EraseProgress.join();
}

bool CDevice::Erase(const TEraseParams& params) {
    Status("Srarted.");
    // The parameters are copied into the device, so GetTotalTimeErasing can write the accepted
    // speed back into the device's own copy.
    m_EraseParams = params;
    if (!EnsureGrabber()) return false;
    Status("Testing unit ready...");
    if (!TestUnitReady()) {
        StatusError("Unit is not ready!");
        return false;
    }
    Status("Unit ready.");
    RefreshMediaType();   // the disc decides between blanking and overwriting
    const char* label = m_EraseParams.Label ? m_EraseParams.Label : "";
    Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO, "CDevice::Erase(): Setting speed %s (%ld KBps)... ", label,
        static_cast<long>(m_EraseParams.KBps));
    Log(LOG_CHANNEL_STATUS, LOG_LEVEL_INFO, "Setting speed %s (%ld KBps)... ", label,
        static_cast<long>(m_EraseParams.KBps));
    // The speed is set here only for the log and status lines. GetTotalTimeErasing sets it again
    // and stores the accepted value.
    TSpeed speed{m_EraseParams.KBps, label};
    if (SetWriteSpeed(speed)) {
        Log(LOG_CHANNEL_STATUS, LOG_LEVEL_INFO, "Setting speed %s (%ld KBps) successfully!", label,
            static_cast<long>(speed.KBps));
        Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO, "Setting speed %s (%ld KBps) successfully!", label,
            static_cast<long>(speed.KBps));
    } else {
        Log(LOG_CHANNEL_TRACE, LOG_LEVEL_ERROR, "CDevice::Erase():Setting speed failed!");
        StatusError("Setting speed failed!");
    }
    Status("Erasing...");
    m_State = DEVICE_STATE_ERASING;
    // The estimate must exist before StartEraseProgress, because the thread captures it when it
    // starts.
    m_EstimatedEraseSeconds = GetTotalTimeErasing(m_EraseParams);
    StartEraseProgress();
    // Media written over in place cannot be blanked: overwriting what they hold is their erase.
    const bool overwrite = IsOverwritable(m_MediaType);
    // Format is used for overwritable media, and Blank, with the caller's Mode, for the rest.
    bool blanked = overwrite ? OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_Format)
                             : OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_Blank, m_EraseParams.Mode);
    // Whatever the outcome, the estimate no longer runs: a failed erase leaves no thread behind.
    StopEraseProgress();
    // The disc's contents may have changed even when the erase failed, so the cached disc
    // information is dropped on both outcomes.
    ForgetDisc();
    if (!blanked) {
        LogFailure(overwrite ? "\nCDevice::Erase(): StarBurn_CdvdBurnerGrabber_Format() failed, "
                             : "\nCDevice::Erase(): StarBurn_CdvdBurnerGrabber_Blank() failed, ");
        return false;
    }
    SetProgress(100);
    m_State = DEVICE_STATE_IDLE;
    Status("Erasing Complete");
    return true;
}
