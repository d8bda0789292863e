// A scripted stand-in for the burning SDK: drives whose discs, answers and failures a test sets,
// registered under the module's name like any backend table.
#pragma once

#include "libs/starburn/StarBurn.h"
#include "platform/win32/Windows.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// As the real module's: a grabber holds its drive from Create until Eject or Release lets go.
struct StarBurnGrabber {
    // An index into State().drives rather than a pointer, so AnyDriveOf bounds-checks it on every
    // call; once Reset empties the drives, a grabber from before resolves to no drive.
    std::size_t drive;
    // Called with each burn event from TrackAtOnce, with context passed back as its second
    // argument.
    StarBurnCallback callback;
    void* context;
    // Cleared by LetGo and set again by Lock or Load; while false, DriveOf gives null, so calls
    // routed through Outcome fail with "no drive".
    bool held = true;
    // Atomic because Cancel sets it from another thread while TrackAtOnce polls it; TrackAtOnce
    // clears it again with exchange when it reports the cancel.
    std::atomic<bool> cancelled{false};   // Cancel was called: the running write ends
};
// Carries only a byte count, which DVDVideoCreate copies from State().imageBytes.
struct StarBurnTree {
    std::int64_t bytes;
};
// Holds its tree by value, so the pointer DVDVideoTree hands out lives until DVDVideoDestroy
// deletes the whole object.
struct StarBurnDVDVideo {
    StarBurnTree tree;
};

namespace fake_starburn {

// One progress report a write sends: code is the callback's first argument, and first and second
// are passed by address.
struct Event {
    std::uint32_t code;
    std::int64_t first;
    std::int64_t second;
};

// Defaults describe a ready drive with a disc, held by no other program; a test edits fields
// before making calls.
struct FakeDrive {
    std::string name = "CdRom0";
    // Create compares elements 1 to 4 with port, bus, target and lun and ignores element 0;
    // FindDevice passes the whole array to the callback.
    std::array<std::uint8_t, 5> address{0, 1, 0, 2, 0};
    std::string vendor = "FAKE", product = "Writer", revision = "1.00";
    std::string path;   // the system's address; "" gives /dev/srN after the drive's place
    std::uint32_t cacheBytes = 2 * 1024 * 1024;
    std::array<std::uint8_t, 10> caps{};
    std::array<std::uint8_t, 6> capsEx{};
    // DiscType reports it unless the tray is open; Overwritable on it decides whether Blank or
    // Format is refused.
    std::uint32_t mediaType = 5;
    bool ready = true;
    // Only TestUnitReady, Lock and Load answer status 170 through InUse; the other calls see a
    // grabber that MakeGrabber left not holding, and fail through Outcome with status 5.
    bool inUse = false;     // another program holds the drive: every call fails with status 170
    bool trayOpen = false;  // Eject opens it, Load closes it; open, the drive has no disc
    // Goes to byte 1 of the disc information; 0 marks the track record's byte 9, 2 on sequential
    // media leaves no free blocks, and a successful Blank or Format sets it back to 0.
    std::uint8_t discStatus = 0;
    std::string volumeLabel;
    std::uint8_t sessions = 1;
    // Each entry is written as 4 bytes at 12 + 34k + 10 of the TOC record, e.g. the second at
    // offset 56; the count is stored in one byte.
    std::vector<std::uint32_t> tocBlocks;   // block address of each TOC entry
    bool nwaValid = true;
    std::uint32_t nwa = 0;
    std::uint32_t freeBlocks = 2295104;
    std::uint32_t maxRead = 22160, maxWrite = 22160;
    // Maps the speed asked for to the one the drive settles on; SetSpeeds stores the result as
    // currentWrite.
    std::function<std::uint32_t(std::uint32_t)> takesWrite = [](std::uint32_t kbps) { return kbps; };
    std::function<std::uint32_t(std::uint32_t)> takesRead = [](std::uint32_t kbps) { return kbps; };
    bool trackAtOnce = true;
    // Outcome fails any listed operation with status 5 and the text "fake <name> failed"; names
    // must match Outcome's strings exactly, e.g. "GetDiscInformation".
    std::set<std::string> failing;   // operation names without the "StarBurn_CdvdBurnerGrabber_" prefix
    // TrackAtOnce sends a copy of these, spread over writeMs.
    std::vector<Event> burnEvents;   // sent during a track-at-once write
    // What happened.
    std::uint32_t currentRead = 0, currentWrite = 0;
    // Each counter grows whether or not the call succeeds: a refused Blank counts, and so does a
    // cancelled write.
    int blanks = 0, formats = 0, writes = 0, closes = 0, grabbers = 0;
    // MakeGrabber, Lock and Load add one for a grabber that starts or starts again to hold; LetGo
    // subtracts one only from a grabber still holding, so repeated lets-go never count twice.
    int holding = 0;   // grabbers that hold the drive now (its tray locked)
    // Recorded only when a held drive's blank gets past the overwritable refusal.
    std::uint32_t blankMode = 0;
    bool lastWriteWasTest = false;
    int writeMs = 0;   // how long a write takes
    int blankMs = 0;   // how long a blank takes
    // What the drive does when its tray closes (a disc swapped) and after a blank (a disc that
    // stays written); run on the calling thread.
    std::function<void(FakeDrive&)> onLoad, onBlank;
};

// A single instance shared by every function here; its contents carry from test to test until
// Reset.
struct FakeState {
    std::mutex mutex;
    std::vector<FakeDrive> drives;
    bool upStartFails = false;
    std::int64_t imageBytes = 10 * 2048;
    std::set<std::string> badFolders;   // DVDVideo_Create fails for these
    bool badFoldersSayNothing = false;  // ... without a text of its own
    // Operation names in call order, including refused blanks and formats and cancelled writes,
    // which return before Outcome and log themselves.
    std::vector<std::string> calls;
    int scanDelayMs = 0;   // how long an enumeration takes
    int scans = 0;         // enumerations by address (FindDevice)
};

// A function-local static, built on first use and kept for the rest of the run.
inline FakeState& State() {
    static FakeState state;
    return state;
}

// Leaves existing grabbers alone; their drive indexes then point past the emptied vector and
// resolve to no drive.
inline void Reset() {
    auto& s = State();
    s.drives.clear();
    s.upStartFails = false;
    s.imageBytes = 10 * 2048;
    s.badFolders.clear();
    s.badFoldersSayNothing = false;
    s.calls.clear();
    s.scanDelayMs = 0;
    s.scans = 0;
}

// The drive of a grabber, stale or not.
inline FakeDrive* AnyDriveOf(StarBurnGrabber* grabber) {
    auto& s = State();
    // The index check turns a grabber whose drive was cleared away into null instead of an
    // out-of-range access.
    return grabber && grabber->drive < s.drives.size() ? &s.drives[grabber->drive] : nullptr;
}

// The drive of a grabber that holds it, or null (stale, let go, or the drive held elsewhere).
inline FakeDrive* DriveOf(StarBurnGrabber* grabber) { return grabber && grabber->held ? AnyDriveOf(grabber) : nullptr; }

// What libburn's rules give: media written over in place.
inline bool Overwritable(std::uint32_t mediaType) {
    return mediaType == 6 || mediaType == 7 || mediaType == 9 || mediaType == 19;
}

// DriveOf must run before held is cleared, since afterwards it gives null and the holding count
// would not drop.
inline void LetGo(StarBurnGrabber* grabber) {
    if (FakeDrive* d = DriveOf(grabber)) d->holding--;
    if (grabber) grabber->held = false;
}

// Operations that fail while the tray is open; the others, such as Eject, Load, Lock or SetSpeeds,
// still answer.
inline bool NeedsDisc(const std::string& op) {
    static const std::set<std::string> ops = {"TestUnitReady", "GetDiscInformation", "GetTOCInformation",
                                              "GetTrackInformation", "GetVolumeLabel", "TrackAtOnceFromTree",
                                              "Blank", "Format", "CloseSession"};
    return ops.count(op) != 0;
}

// Logs the operation before judging it, so failures show in calls too; the first reason found
// wins: no drive, then an open tray, then the failing set. Success writes status 0 and returns
// STARBURN_OK; failure copies the reason into text, cut to size by snprintf, and returns status 5
// with STARBURN_EXCEPTION_GENERIC.
inline std::uint32_t Outcome(FakeDrive* drive, const std::string& op, char* text, std::uint32_t size,
                             std::uint32_t* status) {
    State().calls.push_back(op);
    std::string reason;
    if (!drive) reason = "no drive";
    else if (drive->trayOpen && NeedsDisc(op)) reason = "no disc (tray open)";
    else if (drive->failing.count(op)) reason = "fake " + op + " failed";
    if (reason.empty()) {
        if (status) *status = 0;
        return STARBURN_OK;
    }
    if (text && size) {
        std::snprintf(text, size, "%s", reason.c_str());
    }
    if (status) *status = 5;
    return STARBURN_EXCEPTION_GENERIC;
}

// Copies the value in host byte order, with no alignment needed at the destination.
inline void Put32(std::uint8_t* at, std::uint32_t value) { std::memcpy(at, &value, 4); }

// The error parameters every grabber operation shares; the last one, the CDB failure record, is
// left unnamed and is not filled in.
#define FAKE_ERR char *text, std::uint32_t size, std::uint32_t *status, StarBurnCdbFailure *
// Judges the operation against the drive this grabber holds, so a let-go grabber fails with "no
// drive".
#define FAKE_OUTCOME(op) Outcome(DriveOf(g), op, text, size, status)

inline std::uint32_t UpStartEx() { return State().upStartFails ? STARBURN_EXCEPTION_GENERIC : STARBURN_OK; }
inline void DownShut() {}
// Any nonzero code gets the same text.
inline const char* ExceptionName(std::uint32_t e) { return e ? "fake failure" : "none"; }
// Counts the scan and sleeps before it, then iterates a copy of the drives, so a callback that
// adds or removes drives does not change this scan.
inline std::uint32_t FindDevice(std::uint32_t, std::uint32_t, StarBurnCallback cb, void* ctx) {
    State().scans++;
    if (State().scanDelayMs) Sleep(static_cast<DWORD>(State().scanDelayMs));
    auto drives = State().drives;
    for (auto& d : drives) {
        if (cb) cb(STARBURN_CN_DEVICE_FOUND, ctx, d.address.data(), nullptr);
    }
    return STARBURN_OK;
}
// index must be in range; the grabber starts holding the drive unless another program has it.
inline std::uint32_t MakeGrabber(StarBurnGrabber** out, std::size_t index, StarBurnCallback cb, void* ctx) {
    FakeDrive& d = State().drives[index];
    d.grabbers++;
    *out = new StarBurnGrabber{index, cb, ctx, !d.inUse};
    if (!d.inUse) d.holding++;
    return STARBURN_OK;
}

// A failing call on a grabber of a drive another program holds.
inline std::uint32_t InUse(StarBurnGrabber* g, char* text, std::uint32_t size, std::uint32_t* status) {
    // Returns STARBURN_OK, which is zero, when the case does not apply, so callers can write "if
    // (busy = InUse(...)) return busy"; it fails only for an unheld grabber of a drive in use.
    FakeDrive* d = AnyDriveOf(g);
    if (!d || !d->inUse || g->held) return STARBURN_OK;
    if (text && size) std::snprintf(text, size, "the drive is in use by another program");
    if (status) *status = 170;
    return STARBURN_EXCEPTION_NOT_READY;
}
// With the default address {0,1,0,2,0}, port 1, bus 0, target 2 and lun 0 match; with no match,
// "Create" is logged and fails as "no drive".
inline std::uint32_t Create(StarBurnGrabber** out, FAKE_ERR, StarBurnCallback cb, void* ctx, std::uint8_t port,
                            std::uint8_t bus, std::uint8_t target, std::uint8_t lun, std::uint32_t) {
    *out = nullptr;
    auto& drives = State().drives;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const auto& a = drives[i].address;
        if (a[1] == port && a[2] == bus && a[3] == target && a[4] == lun) return MakeGrabber(out, i, cb, ctx);
    }
    return Outcome(nullptr, "Create", text, size, status);
}
inline std::uint32_t CreateEx(StarBurnGrabber** out, FAKE_ERR, StarBurnCallback cb, void* ctx, const char* name,
                              std::uint32_t) {
    *out = nullptr;
    // The delay applies only to the name "CdRom0", the default drive name.
    if (State().scanDelayMs && std::string(name) == "CdRom0") Sleep(static_cast<DWORD>(State().scanDelayMs));
    auto& drives = State().drives;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        if (drives[i].name == name) return MakeGrabber(out, i, cb, ctx);
    }
    return Outcome(nullptr, "CreateEx", text, size, status);
}
// Lets go first, so holding drops before the grabber count; *g is then nulled, so destroying it a
// second time does nothing.
inline void Destroy(StarBurnGrabber** g) {
    if (!g || !*g) return;
    LetGo(*g);
    if (FakeDrive* d = AnyDriveOf(*g)) d->grabbers--;
    delete *g;
    *g = nullptr;
}
inline std::uint32_t TestUnitReady(StarBurnGrabber* g, FAKE_ERR) {
    if (std::uint32_t busy = InUse(g, text, size, status)) return busy;
    FakeDrive* d = DriveOf(g);
    // A drive that is not ready is passed as null, so it fails with the "no drive" reason.
    return Outcome(d && d->ready ? d : nullptr, "TestUnitReady", text, size, status);
}
inline std::uint32_t GetDeviceLetter(const char* name, char letter[3], std::uint32_t* status) {
    auto& drives = State().drives;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        if (drives[i].name == name) {
            // The letter follows the drive's place: the first drive is "E:", the second "F:".
            letter[0] = static_cast<char>('E' + i);
            letter[1] = ':';
            letter[2] = '\0';
            *status = 0;
            return STARBURN_OK;
        }
    }
    *status = 2;
    return STARBURN_EXCEPTION_NO_DEVICE;
}
inline std::uint32_t GetDeviceNameByDeviceAddress(std::uint8_t, std::uint8_t, std::uint8_t target, std::uint8_t,
                                                  char name[STARBURN_TEXT_SIZE]) {
    // Only target picks the letter; target 2 gives "\\.\G:".
    std::snprintf(name, STARBURN_TEXT_SIZE, "\\\\.\\%c:", 'E' + target);
    return STARBURN_OK;
}
inline std::uint32_t GetDeviceAddressByName(const char* name, char address[STARBURN_TEXT_SIZE]) {
    auto& drives = State().drives;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        if (drives[i].name != name) continue;
        // With no path set, the second drive, index 1, answers "/dev/sr1".
        const std::string path = drives[i].path.empty() ? "/dev/sr" + std::to_string(i) : drives[i].path;
        std::snprintf(address, STARBURN_TEXT_SIZE, "%s", path.c_str());
        return STARBURN_OK;
    }
    return STARBURN_EXCEPTION_NO_DEVICE;
}
// Uses AnyDriveOf, so a let-go grabber still reads its drive's identity; with no drive, the
// outputs are left untouched.
inline void GetDeviceInformation(StarBurnGrabber* g, char v[1024], char p[1024], char r[1024], std::uint32_t* cache) {
    if (FakeDrive* d = AnyDriveOf(g)) {
        std::snprintf(v, 1024, "%s", d->vendor.c_str());
        std::snprintf(p, 1024, "%s", d->product.c_str());
        std::snprintf(r, 1024, "%s", d->revision.c_str());
        *cache = d->cacheBytes;
    }
}
// An unheld grabber leaves the caller's buffer as it was.
inline void GetCaps(StarBurnGrabber* g, std::uint8_t* f) {
    if (FakeDrive* d = DriveOf(g)) std::memcpy(f, d->caps.data(), 10);
}
inline void GetCapsEx(StarBurnGrabber* g, std::uint8_t* f) {
    if (FakeDrive* d = DriveOf(g)) std::memcpy(f, d->capsEx.data(), 6);
}
inline std::uint32_t DiscType(StarBurnGrabber* g) {
    FakeDrive* d = DriveOf(g);
    // No held drive or an open tray both answer 14.
    return d && !d->trayOpen ? d->mediaType : 14;
}
inline std::uint32_t DiscInformation(StarBurnGrabber* g, FAKE_ERR, std::uint8_t* record) {
    std::uint32_t r = FAKE_OUTCOME("GetDiscInformation");
    if (r == STARBURN_OK) {
        std::memset(record, 0, STARBURN_DISC_INFORMATION_SIZE);
        // DriveOf is non-null here, because Outcome succeeds only with a drive.
        record[1] = DriveOf(g)->discStatus;
    }
    return r;
}
inline std::uint32_t VolumeLabel(StarBurnGrabber* g, FAKE_ERR, char label[256]) {
    std::uint32_t r = FAKE_OUTCOME("GetVolumeLabel");
    if (r == STARBURN_OK) std::snprintf(label, 256, "%s", DriveOf(g)->volumeLabel.c_str());
    return r;
}
inline void SetTOCMode(std::uint32_t) {}
inline std::uint32_t TOCInformation(StarBurnGrabber* g, FAKE_ERR, std::uint8_t* record) {
    std::uint32_t r = FAKE_OUTCOME("GetTOCInformation");
    if (r != STARBURN_OK) return r;
    FakeDrive* d = DriveOf(g);
    std::memset(record, 0, STARBURN_TOC_SIZE);
    record[0] = 1;
    record[1] = d->mediaType >= 4 && d->mediaType != 10 && d->mediaType != 11 && d->mediaType != 12;
    record[9] = d->sessions;
    record[10] = static_cast<std::uint8_t>(d->tocBlocks.size());
    // For two entries, the block addresses land at offsets 22 and 56.
    for (std::size_t k = 0; k < d->tocBlocks.size(); ++k) Put32(record + 12 + 34 * k + 10, d->tocBlocks[k]);
    return r;
}
inline std::uint32_t TrackInformation(StarBurnGrabber* g, FAKE_ERR, std::uint32_t track, std::uint8_t* record) {
    std::uint32_t r = FAKE_OUTCOME("GetTrackInformation");
    if (r != STARBURN_OK) return r;
    FakeDrive* d = DriveOf(g);
    std::memset(record, 0, STARBURN_TRACK_INFORMATION_SIZE);
    record[1] = static_cast<std::uint8_t>(track);
    record[9] = d->discStatus == 0;
    record[11] = d->nwaValid;
    Put32(record + 16, d->nwa);
    // A closed disc takes nothing more, unless it is written over in place.
    Put32(record + 20, d->discStatus == 2 && !Overwritable(d->mediaType) ? 0 : d->freeBlocks);
    return r;
}
inline std::uint32_t GetSpeeds(StarBurnGrabber* g, FAKE_ERR, std::uint32_t* cr, std::uint32_t* mr, std::uint32_t* cw,
                               std::uint32_t* mw) {
    std::uint32_t r = FAKE_OUTCOME("GetSpeeds");
    if (r != STARBURN_OK) return r;
    FakeDrive* d = DriveOf(g);
    *cr = d->currentRead;
    *mr = d->maxRead;
    *cw = d->currentWrite;
    *mw = d->maxWrite;
    return r;
}
inline std::uint32_t SetSpeeds(StarBurnGrabber* g, FAKE_ERR, std::uint32_t read, std::uint32_t write) {
    std::uint32_t r = FAKE_OUTCOME("SetSpeeds");
    if (r != STARBURN_OK) return r;
    FakeDrive* d = DriveOf(g);
    // STARBURN_SPEED_NOT_SET leaves that direction's current speed as it was.
    if (read != STARBURN_SPEED_NOT_SET) d->currentRead = d->takesRead(read);
    if (write != STARBURN_SPEED_NOT_SET) d->currentWrite = d->takesWrite(write);
    return r;
}
inline std::uint32_t WriteModes(StarBurnGrabber* g, FAKE_ERR, std::uint8_t* tao, std::uint8_t* sao, std::uint8_t* pq,
                                std::uint8_t* raw) {
    std::uint32_t r = FAKE_OUTCOME("ProbeSupportedWriteModes");
    if (r != STARBURN_OK) return r;
    *tao = DriveOf(g)->trackAtOnce;
    *sao = 1;
    *pq = 1;
    *raw = 0;
    return r;
}
inline std::uint32_t ReadModes(StarBurnGrabber* g, FAKE_ERR, std::uint8_t* flags) {
    std::uint32_t r = FAKE_OUTCOME("ProbeSupportedReadModes");
    if (r == STARBURN_OK) std::memset(flags, 1, 6);
    return r;
}
// Lock takes a drive that was let go again, Release and Eject let go of it.
inline std::uint32_t Lock(StarBurnGrabber* g, FAKE_ERR) {
    if (std::uint32_t busy = InUse(g, text, size, status)) return busy;
    // Holding again counts once; a grabber already holding is left as it is.
    if (FakeDrive* d = AnyDriveOf(g); d && !g->held) {
        g->held = true;
        d->holding++;
    }
    // Still judged and logged after holding is taken, so Lock can fail on a drive in the failing
    // set even though the grabber now holds it.
    return FAKE_OUTCOME("Lock");
}
inline std::uint32_t Release(StarBurnGrabber* g, FAKE_ERR) {
    std::uint32_t r = FAKE_OUTCOME("Release");
    // A failing Release keeps the drive held.
    if (r == STARBURN_OK) LetGo(g);
    return r;
}
inline std::uint32_t Eject(StarBurnGrabber* g, FAKE_ERR) {
    std::uint32_t r = FAKE_OUTCOME("Eject");
    if (r == STARBURN_OK) {
        // The tray opens before LetGo, while DriveOf still finds the drive.
        DriveOf(g)->trayOpen = true;
        LetGo(g);
    }
    return r;
}
inline std::uint32_t Load(StarBurnGrabber* g, FAKE_ERR) {
    if (std::uint32_t busy = InUse(g, text, size, status)) return busy;
    // AnyDriveOf lets a grabber that Eject let go take the drive back.
    FakeDrive* d = AnyDriveOf(g);
    if (d && !g->held) {
        g->held = true;
        d->holding++;
    }
    // The tray closes before Outcome, and onLoad runs only after a successful Load, so it sees the
    // tray closed.
    if (d) d->trayOpen = false;
    std::uint32_t r = FAKE_OUTCOME("Load");
    if (r == STARBURN_OK && d && d->onLoad) d->onLoad(*d);
    return r;
}
// libburn blanks CD-RW and sequential DVD-RW only; media written over in place refuse.
inline std::uint32_t Blank(StarBurnGrabber* g, FAKE_ERR, std::uint32_t mode) {
    FakeDrive* drive = DriveOf(g);
    // The refusal comes before Outcome, so the failing set and the tray have no effect; the blank
    // still counts and logs itself, with status 50.
    if (drive && Overwritable(drive->mediaType)) {
        drive->blanks++;
        State().calls.push_back("Blank");
        if (text && size) std::snprintf(text, size, "the disc cannot be blanked");
        if (status) *status = 50;
        return STARBURN_EXCEPTION_UNSUPPORTED;
    }
    std::uint32_t r = FAKE_OUTCOME("Blank");
    // A blank judged failing is still counted and still waits blankMs; discStatus resets only on
    // success.
    if (FakeDrive* d = DriveOf(g)) {
        d->blanks++;
        d->blankMode = mode;
        if (d->blankMs) Sleep(static_cast<DWORD>(d->blankMs));
        if (r == STARBURN_OK) d->discStatus = 0;
        if (r == STARBURN_OK && d->onBlank) d->onBlank(*d);
    }
    return r;
}
// The erase of media written over in place; sequential media refuse it.
inline std::uint32_t Format(StarBurnGrabber* g, FAKE_ERR) {
    // Sequential media are refused before Outcome with status 50, but unlike Blank without
    // counting a format.
    FakeDrive* d = DriveOf(g);
    if (d && !Overwritable(d->mediaType)) {
        State().calls.push_back("Format");
        if (text && size) std::snprintf(text, size, "the disc is not overwritable");
        if (status) *status = 50;
        return STARBURN_EXCEPTION_UNSUPPORTED;
    }
    std::uint32_t r = FAKE_OUTCOME("Format");
    // Counted even when Outcome failed; there is no wait as with blankMs.
    if (d) d->formats++;
    if (r == STARBURN_OK && d) {
        d->discStatus = 0;
        if (d->onBlank) d->onBlank(*d);
    }
    return r;
}
inline std::uint32_t GetBUP(StarBurnGrabber* g, FAKE_ERR, std::uint8_t* enabled, std::uint8_t* supported) {
    std::uint32_t r = FAKE_OUTCOME("GetBUP");
    if (r == STARBURN_OK) {
        *enabled = 0;
        *supported = 1;
    }
    return r;
}
inline std::uint32_t SetBUP(StarBurnGrabber* g, FAKE_ERR, std::uint8_t) { return FAKE_OUTCOME("SetBUP"); }
inline std::uint32_t SendOPC(StarBurnGrabber* g, FAKE_ERR) { return FAKE_OUTCOME("SendOPC"); }
// A null folder is looked up as ""; a bad folder fails with status 3 and writes either its own
// text or an empty one. On success the caller owns the object and frees it with DVDVideoDestroy.
inline std::uint32_t DVDVideoCreate(StarBurnDVDVideo** out, const char* folder, std::uint32_t, char* text,
                                    std::uint32_t size, std::uint32_t* status, const char*, const char*, const char*,
                                    std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                    std::uint32_t, std::uint32_t) {
    *out = nullptr;
    State().calls.push_back("DVDVideo_Create");
    if (State().badFolders.count(folder ? folder : "")) {
        std::snprintf(text, size, "%s", State().badFoldersSayNothing ? "" : "no VIDEO_TS folder");
        *status = 3;
        return STARBURN_EXCEPTION_FILE_SYSTEM;
    }
    *out = new StarBurnDVDVideo{{State().imageBytes}};
    return STARBURN_OK;
}
// A null object reads as 0 bytes.
inline void DVDVideoSize(StarBurnDVDVideo* v, std::int64_t* bytes) { *bytes = v ? v->tree.bytes : 0; }
inline void DVDVideoTree(StarBurnDVDVideo* v, StarBurnTree** tree) { *tree = v ? &v->tree : nullptr; }
inline void DVDVideoDestroy(StarBurnDVDVideo** v) {
    if (v) {
        delete *v;
        *v = nullptr;
    }
}
// An unheld grabber skips the timed write and fails through Outcome at once. Otherwise the whole
// writeMs passes before Outcome, so a write that is made to fail or that finds the tray open still
// takes its full time.
inline std::uint32_t TrackAtOnce(StarBurnGrabber* g, FAKE_ERR, StarBurnTree*, std::uint32_t, std::uint8_t testWrite,
                                 std::uint32_t, std::uint32_t, std::uint32_t) {
    FakeDrive* d = DriveOf(g);
    if (d) {
        d->writes++;
        d->lastWriteWasTest = testWrite != 0;
        // The events are spread over the write, as a drive reports while it writes; a cancel
        // ends the waits between them.
        auto wait = [g](int ms) {
            // Sleeps in steps of at most 10 ms and checks the flag between them, so a cancel ends
            // a wait within about 10 ms.
            for (; ms > 0 && !g->cancelled; ms -= 10) Sleep(static_cast<DWORD>(std::min(ms, 10)));
        };
        // With writeMs 100 and 2 events, pause is 33: one wait before each event, then a final
        // wait of 100 - 66 = 34.
        const int pause = d->writeMs / static_cast<int>(d->burnEvents.size() + 1);
        // A copy, so a callback that edits burnEvents does not change this run.
        const std::vector<Event> events = d->burnEvents;
        for (auto e : events) {
            wait(pause);
            if (g->cancelled) break;
            if (g->callback) g->callback(e.code, g->context, &e.first, &e.second);
        }
        wait(d->writeMs - pause * static_cast<int>(events.size()));
        // exchange clears the flag as it reads it, so the next write is not cancelled too; Outcome
        // is never reached here, so the operation logs itself.
        if (g->cancelled.exchange(false)) {
            State().calls.push_back("TrackAtOnceFromTree");
            if (text && size) std::snprintf(text, size, "the write was cancelled");
            if (status) *status = STARBURN_STATUS_CANCELLED;
            return STARBURN_EXCEPTION_WRITE;
        }
    }
    return FAKE_OUTCOME("TrackAtOnceFromTree");
}
// From another thread, while the write runs.
inline std::uint32_t Cancel(StarBurnGrabber* g, FAKE_ERR) {
    // A cancel made while no write runs stays set, so the next TrackAtOnce on this grabber ends at
    // its first wait and reports cancelled.
    if (g) g->cancelled = true;
    if (status) *status = 0;
    if (text && size) text[0] = '\0';
    return STARBURN_OK;
}
inline std::uint32_t CloseSession(StarBurnGrabber* g, FAKE_ERR) {
    // Counted only for a held grabber, even if Outcome then fails.
    if (FakeDrive* d = DriveOf(g)) d->closes++;
    return FAKE_OUTCOME("CloseSession");
}

#undef FAKE_ERR
#undef FAKE_OUTCOME

// The fake's table of operations.
inline StarBurnApi FakeApi() {
    // Each operation the fake provides is assigned below; RegisterBackend checks the table for
    // completeness before using it.
    StarBurnApi api;
    api.StarBurn_UpStartEx = UpStartEx;
    api.StarBurn_DownShut = DownShut;
    api.StarBurn_ExceptionName = ExceptionName;
    api.StarBurn_FindDevice = FindDevice;
    api.StarBurn_CdvdBurnerGrabber_Create = Create;
    api.StarBurn_CdvdBurnerGrabber_CreateEx = CreateEx;
    api.StarBurn_CdvdBurnerGrabber_Destroy = Destroy;
    api.StarBurn_CdvdBurnerGrabber_TestUnitReady = TestUnitReady;
    api.StarBurn_GetDeviceLetter = GetDeviceLetter;
    api.StarBurn_GetDeviceNameByDeviceAddress = GetDeviceNameByDeviceAddress;
    api.StarBurn_GetDeviceAddressByName = GetDeviceAddressByName;
    api.StarBurn_CdvdBurnerGrabber_GetDeviceInformation = GetDeviceInformation;
    api.StarBurn_CdvdBurnerGrabber_GetDeviceCapabilities = GetCaps;
    api.StarBurn_CdvdBurnerGrabber_GetDeviceCapabilitiesEx = GetCapsEx;
    api.StarBurn_CdvdBurnerGrabber_GetInsertedDiscType = DiscType;
    api.StarBurn_CdvdBurnerGrabber_GetDiscInformation = DiscInformation;
    api.StarBurn_CdvdBurnerGrabber_GetVolumeLabel = VolumeLabel;
    api.StarBurn_SetTOCMode = SetTOCMode;
    api.StarBurn_CdvdBurnerGrabber_GetTOCInformation = TOCInformation;
    api.StarBurn_CdvdBurnerGrabber_GetTrackInformation = TrackInformation;
    api.StarBurn_CdvdBurnerGrabber_GetSpeeds = GetSpeeds;
    api.StarBurn_CdvdBurnerGrabber_SetSpeeds = SetSpeeds;
    api.StarBurn_CdvdBurnerGrabber_ProbeSupportedWriteModes = WriteModes;
    api.StarBurn_CdvdBurnerGrabber_ProbeSupportedReadModes = ReadModes;
    api.StarBurn_CdvdBurnerGrabber_Lock = Lock;
    api.StarBurn_CdvdBurnerGrabber_Release = Release;
    api.StarBurn_CdvdBurnerGrabber_Eject = Eject;
    api.StarBurn_CdvdBurnerGrabber_Load = Load;
    api.StarBurn_CdvdBurnerGrabber_Blank = Blank;
    api.StarBurn_CdvdBurnerGrabber_Format = Format;
    api.StarBurn_CdvdBurnerGrabber_GetBUP = GetBUP;
    api.StarBurn_CdvdBurnerGrabber_SetBUP = SetBUP;
    api.StarBurn_CdvdBurnerGrabber_SendOPC = SendOPC;
    api.StarBurn_DVDVideo_Create = DVDVideoCreate;
    api.StarBurn_DVDVideo_GetSizeInUCHARs = DVDVideoSize;
    api.StarBurn_DVDVideo_GetTreeNode = DVDVideoTree;
    api.StarBurn_DVDVideo_Destroy = DVDVideoDestroy;
    api.StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree = TrackAtOnce;
    api.StarBurn_CdvdBurnerGrabber_CloseSession = CloseSession;
    api.StarBurn_CdvdBurnerGrabber_Cancel = Cancel;
    return api;
}

// Registers a backend table as the module "starburn.dll"; a table missing an operation is refused.
inline bool RegisterBackend(const StarBurnApi& api) {
    // An incomplete table is turned away before anything is registered.
    if (!StarBurnApiComplete(api)) return false;
// Expands once per entry of STARBURN_OPERATIONS into a {"name", pointer} pair, ignoring ordinal
// and type.
#define FAKE_EXPORT(ordinal, name, type) {#name, reinterpret_cast<FARPROC>(api.name)},
    Win32_RegisterModule("starburn.dll", {STARBURN_OPERATIONS(FAKE_EXPORT)});
#undef FAKE_EXPORT
    return true;
}

}  // namespace fake_starburn
