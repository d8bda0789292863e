/*
 * Gives a windowed caller a flat set of functions over the CDevice list, with one process-wide
 * Facade holding the settings, the current device and the outcome of the last operation. Scanning,
 * folder checking, burning and erasing each claim a single busy slot and run on a worker thread,
 * and a burn also runs a progress thread. These threads post WM_BURNER_NOTIFY messages to the
 * window given to InitBurner, and the blocking calls keep pumping messages until the worker frees
 * the slot. Device queries skip their work while the slot is taken, and TDriveJob lets the drive
 * go after each device job. A burn relies on the order InitBurner, FindDevices, SelectDevice,
 * GetFolderSize and SetBurnSpeed, since each of these fills state that BurnDVD reads.
 */
#include "disc/Starburn_control.h"

#include "disc/StarBurnSdk.h"
#include "platform/vcl/Forms.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The message-pumping interval: a blocking call notices the end of an operation at most about 50
// ms late.
constexpr DWORD kWaitStepMs = 50;
// The burn's progress is posted about once per step, and an ending operation cuts a step short.
constexpr auto kProgressStep = std::chrono::milliseconds(1000);

// The facade's state, for the program's life.
struct Facade {
    // The single operation slot. BeginOperation claims it with a compare-exchange, and
    // EndOperation frees it under idleLock.
    std::atomic<bool> busy{false};
    bool useSPTI = true;
    // Atomic because worker threads read it in Post while InitBurner may set it.
    std::atomic<HWND> window{nullptr};
    CDevice* current = nullptr;   // into the device list; cleared by every scan
    CDevice* burning = nullptr;   // the device of the running burn
    bool burnCancelled = false;   // the last burn was cancelled
    std::string burnFailure;      // why the last burn failed, as the drive said
    TBurnFailure burnFailureKind = TBurnFailure::None;
    std::string folderCheck;      // why the last CheckDVDFolder refused, as the module said
    bool currentInUse = false;    // the last SelectDevice found the drive held by another program
    // 1 for success and 0 for failure. A worker writes it, and the caller reads it only after
    // joining that worker.
    std::atomic<int> lastResult{0};
    std::string dvdFolder;
    // Created by InitBurner or by Labels. InitBurner uses its absence as the sign that the burning
    // library has not been initialized yet.
    std::unique_ptr<TStringList> speedLabels;
    TBurnParams burnParams;
    // Filled by SelectDevice and EraseDisc; SetBurnSpeed picks from it by index.
    TSpeeds writeSpeeds;
    TEraseParams eraseParams;
    std::thread worker, progress;
    // Paired with idle so that SleepWhileBusy wakes as soon as EndOperation frees the slot.
    std::mutex idleLock;
    std::condition_variable idle;

    // A worker nobody waited for is joined, never left to end the process.
    ~Facade() {
        if (worker.joinable()) worker.join();
        if (progress.joinable()) progress.join();
    }
};

// A function-local static, built on first use; its destructor joins any leftover threads when the
// program exits.
Facade& State() {
    static Facade facade;
    return facade;
}

// With no window set, the message is dropped.
void Post(WPARAM code, LPARAM value) {
    HWND window = State().window.load();
    if (window) PostMessageA(window, WM_BURNER_NOTIFY, code, value);
}

// Joining blocks until a thread ends. Callers join only after the slot is free, or right after
// claiming it, when the previous operation's threads have finished or are finishing.
void JoinWorkers() {
    auto& s = State();
    if (s.worker.joinable()) s.worker.join();
    if (s.progress.joinable()) s.progress.join();
}

// Claims the one operation slot; false while another operation runs.
bool BeginOperation() {
    auto& s = State();
    bool expected = false;
    // The compare-exchange lets only one of two simultaneous callers claim the slot.
    if (!s.busy.compare_exchange_strong(expected, true)) return false;
    JoinWorkers();   // finished ones from an operation nobody waited for
    return true;
}

void EndOperation() {
    auto& s = State();
    {
        std::lock_guard lock(s.idleLock);
        // The slot is freed under idleLock, so a SleepWhileBusy that has just checked busy cannot
        // miss the notify that follows.
        s.busy = false;
    }
    s.idle.notify_all();
}

// Keeps the caller's messages flowing until the operation ends.
void WaitWhileBusy() {
    while (State().busy.load()) {
        // Without an Application object the loop only sleeps.
        if (Application) Application->ProcessMessages();
        Sleep(kWaitStepMs);
    }
}

// Sleeps one progress step, or less when the operation ends meanwhile; false when it ended.
bool SleepWhileBusy() {
    auto& s = State();
    std::unique_lock lock(s.idleLock);
    // wait_for with a predicate returns true once busy is false, and the result is negated. If the
    // operation ends 300 ms into a step, the call returns false after about 300 ms.
    return !s.idle.wait_for(lock, kProgressStep, [&s] { return !s.busy.load(); });
}

CDevice* DeviceAt(int index) {
    auto& devices = CDevice::Devices();
    // A negative or past-the-end index gives null. The pointer points into the device list, which
    // a scan replaces.
    if (index < 0 || index >= static_cast<int>(devices.size())) return nullptr;
    return devices[static_cast<std::size_t>(index)].get();
}

// One job on a device: whatever the job did, the drive is let go when it ends.
class TDriveJob {
public:
    // A null device is allowed; the destructor then does nothing.
    explicit TDriveJob(CDevice* Device) : m_device(Device) {}
    ~TDriveJob() {
        // LetGo runs at the end of the scope, including after an early return from the job.
        if (m_device) m_device->LetGo();
    }
    // Copying is deleted, so LetGo runs once per job.
    TDriveJob(const TDriveJob&) = delete;
    TDriveJob& operator=(const TDriveJob&) = delete;

private:
    CDevice* m_device;
};

bool In(std::uint32_t code, std::initializer_list<std::uint32_t> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Every call returns the same list. Both speed-list getters clear it, so a list returned earlier
// changes on the next call.
TStringList* Labels() {
    auto& s = State();
    if (!s.speedLabels) s.speedLabels = std::make_unique<TStringList>();
    return s.speedLabels.get();
}

void DeviceEventHook(int event) {
    // Padding begin is posted with 0 and padding end with 1. All other events are ignored.
    if (event == STARBURN_CN_DVD_MEDIA_PADDING_BEGIN) Post(BURNER_NOTIFY_PADDING, 0);
    if (event == STARBURN_CN_DVD_MEDIA_PADDING_END) Post(BURNER_NOTIFY_PADDING, 1);
}

void ScanThread() {
    auto& s = State();
    if (s.useSPTI) CDevice::FindSPTIDevices();
    else CDevice::FindASPIDevices();
    for (auto& device : CDevice::Devices()) {
        // Each device is let go after its own refresh, not after the whole scan.
        TDriveJob job(device.get());
        device->RefreshDeviceInfo();
        device->RefreshMediaInfo();
        device->RefreshReadWriteModes();
    }
    Post(BURNER_NOTIFY_SCAN_DONE, 0);
    EndOperation();
}

// The folder is the burn's own copy: GetFolderSize may remember another one meanwhile.
void BurnThread(CDevice* device, std::string folder) {
    auto& s = State();
    // The burn parameters are passed by reference, so a speed adjusted by ApplyBurnSpeed stays in
    // the Facade for later burns.
    bool ok = device->BurnDVDVideo(s.burnParams, folder.c_str());
    s.lastResult = ok ? 1 : 0;
    Post(BURNER_NOTIFY_BURN_DONE, ok ? 1 : 0);
    EndOperation();
}

// The image is made and thrown away: nothing is written but the module's own work files.
void FolderCheckThread(std::string folder) {
    auto& s = State();
    const StarBurnApi* sdk = StarBurnSdk();
    char text[STARBURN_TEXT_SIZE] = {};
    std::uint32_t status = 0;
    StarBurnDVDVideo* video = nullptr;
    // The same create as a burn uses, but with a fixed volume label. text receives the library's
    // reason for refusing the folder.
    const std::uint32_t result =
        sdk ? sdk->StarBurn_DVDVideo_Create(&video, folder.c_str(), 1, text, sizeof text, &status, "DVD_Disc",
                                            "Tamberlo", "Plenorix", 2007, 7, 1, 0, 0, 0, 0)
            : STARBURN_EXCEPTION_GENERIC;
    if (video) sdk->StarBurn_DVDVideo_Destroy(&video);
    // The last byte is forced to a terminator before text is copied as a string.
    text[sizeof text - 1] = '\0';
    // An OK result gives an empty reason. Otherwise the library's own text is used, or, when it is
    // empty, a reason that depends on whether the library is loaded at all.
    s.folderCheck = result == STARBURN_OK ? ""
                    : text[0]             ? text
                    : sdk                 ? "the burning module refused the folder without saying why"
                                          : "the burning module is not loaded";
    s.lastResult = result == STARBURN_OK ? 1 : 0;
    EndOperation();
}

void ProgressThread(CDevice* device) {
    // Progress values outside 0..100 are pinned to the range before posting; for example, -5 is
    // posted as 0.
    auto clamp = [](int percent) { return static_cast<LPARAM>(std::clamp(percent, 0, 100)); };
    // The first loop waits until the write starts or the operation ends. The second loop posts
    // each step while the write runs. The final post after the loops sends the last value the
    // device holds.
    while (device->GetState() != DEVICE_STATE_WRITING && State().busy.load()) {
        if (!SleepWhileBusy()) break;
    }
    while (device->GetState() == DEVICE_STATE_WRITING && State().busy.load()) {
        Post(BURNER_NOTIFY_PROGRESS, clamp(device->GetProgress()));
        if (!SleepWhileBusy()) break;
    }
    Post(BURNER_NOTIFY_PROGRESS, clamp(device->GetProgress()));
}

void EraseThread(CDevice* device) {
    auto& s = State();
    {
        // The job sits in an inner scope, so the drive is let go before EndOperation wakes the
        // waiting caller.
        TDriveJob job(device);
        s.lastResult = device->Erase(s.eraseParams) ? 1 : 0;
    }
    EndOperation();
}

std::int64_t SizeOfTree(const fs::path& folder) {
    std::int64_t total = 0;
    std::error_code ec;
    // The error_code forms never throw. An unreadable folder adds 0, and an error partway through
    // ends the loop with the total counted so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        // A linked folder is not followed: it could lead back up the tree or off the disc.
        if (it->is_symlink(entryError) && fs::is_directory(it->path(), entryError)) continue;
        if (it->is_directory(entryError)) {
            total += SizeOfTree(it->path());
            continue;
        }
        // Only files count: a device or a pipe (perhaps behind a link) is never opened, as
        // opening a pipe would wait for a writer that may never come.
        if (!fs::is_regular_file(it->status(entryError))) continue;
        const std::uintmax_t size = fs::file_size(it->path(), entryError);
        // Only sizes that were read without error are added.
        if (!entryError) total += static_cast<std::int64_t>(size);
    }
    return total;
}

}  // namespace

namespace {

// The current device, when there is one and no operation is using it (a worker owns it then).
CDevice* Idle() { return State().busy.load() ? nullptr : State().current; }

}  // namespace

void InitBurner(HWND window) {
    auto& s = State();
    // The window is replaced on every call, but the library is initialized only when the label
    // list does not exist yet.
    s.window = window;
    if (!s.speedLabels) {
        s.speedLabels = std::make_unique<TStringList>();
        CDevice::InitStarBurnDll();
    }
}

void UninitBurner() {
    auto& s = State();
    // The call waits for any running operation and joins its threads before the list is freed.
    // Because the list is reset, a later InitBurner initializes the library again.
    WaitWhileBusy();
    JoinWorkers();
    s.speedLabels.reset();
    s.current = nullptr;
}

bool IsBurnerBusy() { return State().busy.load(); }

bool FindDevices(bool useSPTI, bool wait) {
    auto& s = State();
    if (!BeginOperation()) return false;
    s.useSPTI = useSPTI;
    s.current = nullptr;   // the scan replaces the devices it points into
    try {
        // Thread creation can throw. The slot is then freed, so a failed start leaves the burner
        // idle.
        s.worker = std::thread(ScanThread);
    } catch (const std::system_error&) {
        EndOperation();
        return false;
    }
    // Without wait, the call returns while the scan runs; the window learns of the end from
    // BURNER_NOTIFY_SCAN_DONE.
    if (wait) {
        WaitWhileBusy();
        JoinWorkers();
    }
    return true;
}

std::string GetDeviceName(int index) {
    if (IsBurnerBusy()) return "";
    CDevice* device = DeviceAt(index);
    if (!device) return "";
    // The product id, vendor id and revision are joined in that order, separated by single spaces.
    return std::string(device->GetProductId()) + " " + device->GetVendorId() + " " + device->GetProductRevision();
}

std::string GetDevicePath(int index) {
    CDevice* device = IsBurnerBusy() ? nullptr : DeviceAt(index);
    return device ? device->GetDevicePath() : "";
}

TStringList* GetWriteSpeedList(int index, bool refresh) {
    CDevice* device = IsBurnerBusy() ? nullptr : DeviceAt(index);
    if (!device) return nullptr;
    TDriveJob job(device);
    if (refresh) device->RefreshMediaInfo();
    TStringList* labels = Labels();
    labels->Clear();
    // Only writable media get speeds. For other media the list comes back empty, not null; null
    // means the burner is busy or the index is bad.
    if (In(device->GetMediaType(),
           {STARBURN_MEDIA_CDR, STARBURN_MEDIA_CDRW, STARBURN_MEDIA_DVDR, STARBURN_MEDIA_DVDRAM,
            STARBURN_MEDIA_DVDRW_OVERWRITE, STARBURN_MEDIA_DVDRW_SEQUENTIAL, STARBURN_MEDIA_DVDPLUSRW,
            STARBURN_MEDIA_CDR_2, STARBURN_MEDIA_DVDPLUSR, STARBURN_MEDIA_DVDPLUSR_DL})) {
        TSpeeds speeds;
        device->CopyWriteSpeeds(speeds);
        for (const auto& speed : speeds) labels->Add(speed.Label);
    }
    return labels;
}

TStringList* GetReadSpeedList(int index, bool refresh) {
    CDevice* device = IsBurnerBusy() ? nullptr : DeviceAt(index);
    if (!device) return nullptr;
    TDriveJob job(device);
    if (refresh) device->RefreshMediaInfo();
    TStringList* labels = Labels();
    labels->Clear();
    TSpeeds speeds;
    // Read speeds are listed whatever the media.
    device->GetReadSpeeds(speeds);
    for (const auto& speed : speeds) labels->Add(speed.Label);
    return labels;
}

int SelectDevice(int index) {
    auto& s = State();
    CDevice* device = IsBurnerBusy() ? nullptr : DeviceAt(index);
    s.currentInUse = false;
    // A burn's outcome belongs to that burn: the next one starts with none.
    if (!IsBurnerBusy()) {
        s.burnCancelled = false;
        s.burnFailure.clear();
        s.burnFailureKind = TBurnFailure::None;
    }
    if (!device) return SELECT_DEVICE_FAILED;
    TDriveJob job(device);
    // current is set before the in-use and media checks, so even a refused selection leaves
    // current pointing at this drive.
    s.current = device;
    device->RefreshMediaInfo();
    // The hook is installed on every selection, so padding events from this drive reach the
    // window.
    device->EventHook = DeviceEventHook;
    // A drive another program holds cannot be used, whatever disc it has.
    if (device->IsInUseElsewhere()) {
        s.currentInUse = true;
        return SELECT_DEVICE_FAILED;
    }
    std::uint32_t media = device->GetMediaType();
    // Any media not in the lists below, including CDs, is reported as bad media.
    int result = SELECT_DEVICE_BAD_MEDIA;
    // Write-once DVDs are usable only when blank; a used one is bad media, not something to erase.
    if (In(media, {STARBURN_MEDIA_DVDR, STARBURN_MEDIA_DVDPLUSR, STARBURN_MEDIA_DVDPLUSR_DL}))
        result = device->IsDiscBlank() ? SELECT_DEVICE_READY : SELECT_DEVICE_BAD_MEDIA;
    // A DVD-RAM is written over in place, but what it holds is the user's: like any rewritable
    // disc that holds data, it is erased (after the user's word) before a burn.
    else if (In(media, {STARBURN_MEDIA_DVDRAM, STARBURN_MEDIA_DVDRW_OVERWRITE, STARBURN_MEDIA_DVDRW_SEQUENTIAL,
                        STARBURN_MEDIA_DVDPLUSRW}))
        result = device->IsDiscBlank() ? SELECT_DEVICE_READY : SELECT_DEVICE_NOT_BLANK;
    if (result != SELECT_DEVICE_READY) return result;
    // The speeds copied here are the ones SetBurnSpeed chooses from. If they cannot be read, the
    // selection fails.
    return device->CopyWriteSpeeds(s.writeSpeeds) ? SELECT_DEVICE_READY : SELECT_DEVICE_FAILED;
}

std::int64_t GetFolderSize(const std::string& folder) {
    std::string path = folder;
    // One trailing separator is removed, so "D:\VIDEO\" becomes "D:\VIDEO". The stripped path,
    // without Win32_LocalPath applied, is what BurnDVD later burns.
    if (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    State().dvdFolder = path;
    return SizeOfTree(Win32_LocalPath(path));
}

bool CheckDVDFolder(const std::string& folder) {
    auto& s = State();
    s.folderCheck.clear();
    std::string path = folder;
    if (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    // The check blocks the caller like an erase. When the slot is taken, the reason is recorded
    // for GetFolderCheckText.
    if (!BeginOperation()) {
        s.folderCheck = "the burner is busy";
        return false;
    }
    try {
        s.worker = std::thread(FolderCheckThread, Win32_LocalPath(path));
    } catch (const std::system_error&) {
        EndOperation();
        s.folderCheck = "no thread for the check";
        return false;
    }
    WaitWhileBusy();
    JoinWorkers();
    return s.lastResult != 0;
}

std::string GetFolderCheckText() { return State().folderCheck; }

double GetDiscCapacityBytes() {
    CDevice* device = Idle();
    if (!device) return 0;
    TDriveJob job(device);
    device->RefreshMediaInfo();
    // Media info is refreshed first, so the capacity reflects the disc currently in the drive.
    return CDevice::WholeCapacity(device->GetMediaType(), device->GetUsedSize(), device->GetFreeSize());
}

double GetDiscFreeBytes() {
    CDevice* device = Idle();
    if (!device) return 0;
    TDriveJob job(device);
    device->RefreshMediaInfo();
    return device->GetFreeSize();
}

void SetBurnSpeed(int index) {
    auto& s = State();
    if (s.busy.load()) return;   // the running burn reads these parameters
    // With no speeds, the parameters are set to 0 KBps and an empty label.
    if (s.writeSpeeds.empty()) {
        s.burnParams.KBps = 0;
        s.burnParams.Label = "";
        return;
    }
    int last = static_cast<int>(s.writeSpeeds.size()) - 1;
    // The index is clamped into the list: with five speeds, 9 selects the last one and -1 selects
    // the first.
    const TSpeed& speed = s.writeSpeeds[static_cast<std::size_t>(std::clamp(index, 0, last))];
    s.burnParams.KBps = speed.KBps;
    s.burnParams.Label = speed.Label;
}

bool BurnDVD() {
    auto& s = State();
    CDevice* device = s.current;
    // The previous outcome is cleared even when this call then refuses to start.
    s.burnCancelled = false;
    s.burnFailure.clear();
    s.burnFailureKind = TBurnFailure::None;
    if (!device || !BeginOperation()) return false;
    // Every burn uses OPC and a real write, with the volume label "DVD_Disc".
    s.burnParams.SendOPC = 1;
    s.burnParams.TestWrite = 0;
    s.burnParams.VolumeLabel = "DVD_Disc";
    device->ForgetBurnCancel();
    // The drive stays locked for the whole burn and is released at the end or when a thread fails
    // to start.
    device->Lock();
    try {
        s.progress = std::thread(ProgressThread, device);
        s.worker = std::thread(BurnThread, device, s.dvdFolder);
    } catch (const std::system_error&) {
        // If the second thread fails to start, freeing the slot ends the progress thread, and
        // joining waits for it to finish.
        EndOperation();
        JoinWorkers();
        device->Release();
        return false;
    }
    // Set only after both threads started. CancelBurn, reached from message handlers during
    // WaitWhileBusy on this thread, returns false before this point.
    s.burning = device;
    WaitWhileBusy();
    JoinWorkers();   // both have posted their last message now
    s.burning = nullptr;
    // A cancel counts only when the burn actually failed. A non-cancelled failure copies the
    // device's reason and kind.
    s.burnCancelled = s.lastResult == 0 && device->WasBurnCancelled();
    if (s.lastResult == 0 && !s.burnCancelled) {
        s.burnFailure = device->GetBurnFailure();
        s.burnFailureKind = device->GetBurnFailureKind();
    }
    device->Release();
    return s.lastResult != 0;
}

bool CancelBurn() {
    CDevice* device = State().burning;
    // true means a cancel was requested, not that the burn has stopped.
    if (!device) return false;
    device->CancelBurn();
    return true;
}

bool IsBurnRunning() { return State().burning != nullptr; }

bool WasBurnCancelled() { return State().burnCancelled; }

std::string GetBurnFailureText() { return State().burnFailure; }

TBurnFailure GetBurnFailureKind() { return State().burnFailureKind; }

bool EraseDisc() {
    auto& s = State();
    CDevice* device = s.current;
    if (!device || IsBurnerBusy()) return false;
    // The speeds are read again, and an empty list refuses the erase.
    if (!device->CopyWriteSpeeds(s.writeSpeeds) || s.writeSpeeds.empty()) return false;
    s.eraseParams.Mode = 1;
    // The erase uses Mode 1 and the last speed in the list.
    s.eraseParams.KBps = s.writeSpeeds.back().KBps;
    s.eraseParams.Label = s.writeSpeeds.back().Label;
    // The compare-exchange still guards the slot, even after the busy check above.
    if (!BeginOperation()) return false;
    try {
        s.worker = std::thread(EraseThread, device);
    } catch (const std::system_error&) {
        EndOperation();
        return false;
    }
    WaitWhileBusy();
    JoinWorkers();
    return s.lastResult != 0;
}

bool WasDeviceInUse() { return State().currentInUse; }

bool EjectDisc() { return Idle() && Idle()->Eject(); }

bool LoadDisc() {
    CDevice* device = Idle();
    if (!device) return false;
    TDriveJob job(device);
    return device->Load();
}
bool LockDevice() { return Idle() && Idle()->Lock(); }
bool ReleaseDevice() { return Idle() && Idle()->Release(); }

std::string GetMediaTypeNameText() {
    CDevice* device = Idle();
    if (!device) return "";
    char name[32] = {};
    // The zeroed 32-byte buffer and its size are passed, so an untouched buffer yields an empty
    // name.
    device->GetMediaTypeName(name, sizeof name);
    return name;
}

std::string GetVolumeLabelText() {
    CDevice* device = Idle();
    return device ? device->GetVolumeLabel() : "";
}

namespace {

bool Capability(int flag) {
    CDevice* device = Idle();
    if (!device) return false;
    // The flags start false, so any flag the device leaves unset reads as false.
    bool flags[16] = {};
    device->GetCapabilities(flags);
    return flags[flag];
}

std::uint8_t TocByte(std::size_t offset) {
    CDevice* device = Idle();
    if (!device) return 0;
    TDriveJob job(device);
    // The TOC is refreshed on every call, so each count comes from a fresh read.
    device->RefreshTOCInfo();
    std::vector<std::uint8_t> toc(STARBURN_TOC_SIZE);
    device->GetTOCInfo(toc.data());
    return toc[offset];
}

}  // namespace

bool CanWriteDVDMinusR() { return Capability(8); }
bool CanWriteDVDPlusR() { return Capability(14); }
bool CanWriteDVDPlusRW() { return Capability(13); }
bool CanWriteDVDPlusRDL() { return Capability(15); }

double GetFreeMB() {
    CDevice* device = Idle();
    // Bytes divided by 1,048,576; for example, 2,147,483,648 free bytes give 2048.
    return device ? device->GetFreeSize() / 1048576.0 : 0;
}

double GetUsedMB() {
    CDevice* device = Idle();
    return device ? device->GetUsedSize() / 1048576.0 : 0;
}

int GetTrackCount() { return TocByte(TOC_TRACKS); }
int GetSessionCount() { return TocByte(TOC_SESSIONS); }
