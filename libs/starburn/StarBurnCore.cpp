// libburn's set-up, the error record, grabbing and device naming.
#include "libs/starburn/StarBurnInternal.h"

#include "libs/childprocess/Utf8Cut.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <vector>

using namespace burn;

namespace starburn {

// Copies text into the caller's buffer of size bytes, always NUL-terminated. The cut length comes
// from Utf8CutLength with a limit of size - 1, which leaves room for the terminator. A null buffer
// or a size of 0 writes nothing.
void CopyText(char* out, std::uint32_t size, const std::string& text) {
    if (!out || size == 0) return;
    std::size_t n = childprocess::Utf8CutLength(text, size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

namespace {

// Turns a libburn severity name such as "SORRY" into libburn's number for it, so severities can be
// compared with plain integer comparisons.
int SeverityNumber(const char* name) {
    int number = 0;
    burn_text_to_sev(const_cast<char*>(name), &number, 0);
    return number;
}

}  // namespace

// The most severe queued message (the later one on a tie), or "" when the queue is empty.
std::string MostSevereMessage(int* severityOut) {
    // bestSeverity starts at -1, below any severity number, so the first message always wins and
    // -1 is reported when the queue was empty.
    std::string best;
    int bestSeverity = -1;
    std::vector<char> text(BURN_MSGS_MESSAGE_LEN);
    char severity[80];
    int code = 0, osErrno = 0;
    // Reading with "ALL" takes every queued message, one per call, until the queue is empty. Using
    // >= lets a later message replace an earlier one of equal severity.
    while (burn_msgs_obtain(const_cast<char*>("ALL"), &code, text.data(), &osErrno, severity) > 0) {
        int number = SeverityNumber(severity);
        if (number >= bestSeverity) {
            bestSeverity = number;
            best = text.data();
        }
    }
    if (severityOut) *severityOut = bestSeverity;
    return best;
}

bool TakeQueuedProblem(std::string& text) {
    // An empty queue reports severity -1, which is below SORRY, so it returns false and leaves
    // text untouched.
    int severity = -1;
    std::string message = MostSevereMessage(&severity);
    if (severity < SeverityNumber("SORRY")) return false;
    text = message;
    return true;
}

// Runs at the start of each operation. It clears the caller's text, status and CDB record, then
// empties libburn's queue. Fail later reads only messages raised after this point.
void ErrorSink::Begin() const {
    if (text && textSize) text[0] = '\0';
    if (status) *status = 0;
    if (cdb) std::memset(cdb, 0, sizeof *cdb);
    int code = 0, osErrno = 0;
    std::vector<char> discard(BURN_MSGS_MESSAGE_LEN);
    char severity[80];
    // An obtain call with "NEVER" as the minimum severity discards everything queued and returns
    // nothing; the output buffers only receive the throwaway values.
    burn_msgs_obtain(const_cast<char*>("NEVER"), &code, discard.data(), &osErrno, severity);
}

// Fail never touches the CDB record, which keeps whatever Begin zeroed. It drains the queue
// through MostSevereMessage.
std::uint32_t ErrorSink::Fail(std::uint32_t exception, std::uint32_t win32Status, const std::string& fallback) const {
    int severity = -1;
    std::string message = MostSevereMessage(&severity);
    // Only messages of WARNING or worse replace the fallback. A queue holding only lesser notes
    // still reports the fallback text given by the caller.
    bool telling = !message.empty() && severity >= SeverityNumber("WARNING");
    CopyText(text, textSize, telling ? message : fallback);
    if (status) *status = win32Status;
    return exception;
}

std::uint32_t ErrorSink::Succeed() const {
    if (status) *status = 0;
    return STARBURN_OK;
}

namespace {

// Written only inside EnsureLibburn's call_once. It tells the destructor whether burn_finish has
// anything to undo.
bool g_libburnStarted = false;

// libburn goes with the module: the program loads and frees the module for each job, and each
// load would otherwise leave libburn's start-up memory behind.
__attribute__((destructor)) void FinishLibburn() {
    if (g_libburnStarted) burn_finish();
}

}  // namespace

bool EnsureLibburn() {
    // call_once makes concurrent first calls start libburn exactly once. Later calls just return
    // the stored result, including a failed start.
    static std::once_flag once;
    std::call_once(once, [] {
        // libburn resets the dispositions it is told to leave to the system; put back ours.
        std::vector<struct sigaction> saved(NSIG);
        // Saves every signal's disposition before libburn starts. Index 0 of saved stays unused
        // because signal numbers start at 1.
        for (int s = 1; s < NSIG; ++s) sigaction(s, nullptr, &saved[s]);
        g_libburnStarted = burn_initialize() != 0;
        if (g_libburnStarted) {
            // Mode 1 with no handler asks libburn to install no handlers of its own.
            burn_set_signal_handling(nullptr, nullptr, 1);
            // Messages of any severity are queued for MostSevereMessage to read, and none are
            // printed, because the print threshold is NEVER.
            burn_msgs_set_severities(const_cast<char*>("ALL"), const_cast<char*>("NEVER"),
                                     const_cast<char*>("starburn: "));
        }
        for (int s = 1; s < NSIG; ++s) {
            // SIGKILL and SIGSTOP are skipped because their dispositions cannot be changed, so
            // sigaction would only fail on them.
            if (s == SIGKILL || s == SIGSTOP) continue;
            sigaction(s, &saved[s], nullptr);
        }
    });
    return g_libburnStarted;
}

burn_drive* GrabbedDrive(StarBurnGrabber* grabber, const ErrorSink& error, std::uint32_t& result) {
    // Begin runs before the checks, so each failure below reports only messages raised after this
    // call.
    error.Begin();
    if (!grabber) {
        result = error.Fail(STARBURN_EXCEPTION_INVALID_PARAMETER, STARBURN_STATUS_INVALID_PARAMETER, "no grabber");
        return nullptr;
    }
    // Busy is checked before the drive pointer. A busy grabber never had a drive, so it reports
    // the holding program rather than "let go".
    if (grabber->busy) {
        result = error.Fail(STARBURN_EXCEPTION_NOT_READY, STARBURN_STATUS_BUSY,
                            "the drive is in use by another program (a mounted disc?)");
        return nullptr;
    }
    if (!grabber->drive) {
        result = error.Fail(STARBURN_EXCEPTION_NOT_READY, STARBURN_STATUS_NOT_READY,
                            "the drive was let go (ejected or released)");
        return nullptr;
    }
    result = STARBURN_OK;
    return grabber->drive;
}

bool Grab(StarBurnGrabber& grabber, TrayLoad load) {
    // Already grabbed means nothing to do, so Grab can be called again without grabbing twice.
    if (grabber.drive) return true;
    // A local copy gives libburn the writable char buffer its signature asks for, without touching
    // grabber.address.
    std::string address = grabber.address;
    if (burn_drive_scan_and_grab(&grabber.infos, address.data(), load == TrayLoad::Close ? 1 : 0) <= 0 ||
        !grabber.infos) {
        // Clears infos on failure so Ungrab does not free something libburn did not hand over.
        grabber.infos = nullptr;
        return false;
    }
    // Only the first entry is used; a scan of one address yields that drive. Clearing busy lets a
    // once-busy grabber work after a later successful grab.
    grabber.drive = grabber.infos[0].drive;
    grabber.busy = false;
    const burn_drive_info& info = grabber.infos[0];
    grabber.vendor = info.vendor;
    grabber.product = info.product;
    grabber.revision = info.revision;
    return true;
}

void Ungrab(StarBurnGrabber& grabber, bool eject) {
    // The drive is released before its info array is freed. Nulling both afterwards makes a second
    // Ungrab a no-op and lets Grab grab again.
    if (grabber.drive) burn_drive_release(grabber.drive, eject ? 1 : 0);
    if (grabber.infos) burn_drive_info_free(grabber.infos);
    grabber.drive = nullptr;
    grabber.infos = nullptr;
}

// STARBURN_DRIVES (addresses separated by ';') names the drives "CdRom0", "CdRom1", ... in
// place of /dev/sr0, /dev/sr1, ...: a file as a drive, for machines without one.
std::string AddressOfDeviceName(const std::string& name) {
    // "CdRom" with no number, or any other name, passes through unchanged as a libburn address.
    // For "CdRomx", strtol stops at "x", so *end is not '\0' and the name is kept. "CdRom-1" gives
    // n < 0 and is kept too.
    if (name.rfind("CdRom", 0) != 0 || name.size() == 5) return name;
    char* end = nullptr;
    long n = std::strtol(name.c_str() + 5, &end, 10);
    if (*end != '\0' || n < 0) return name;
    // When STARBURN_DRIVES is "a;b", "CdRom1" gives "b". "CdRom2" runs past the list and gives "",
    // which callers treat as no such device. Without the variable, "CdRom1" gives "/dev/sr1".
    if (const char* list = std::getenv("STARBURN_DRIVES")) {
        std::stringstream in(list);
        std::string entry;
        for (long i = 0; std::getline(in, entry, ';'); ++i) {
            if (i == n) return entry;
        }
        return "";
    }
    return "/dev/sr" + std::to_string(n);
}

}  // namespace starburn

using namespace starburn;

// Starts libburn on demand. EnsureLibburn's once-only start means repeated calls are cheap.
MODULE_EXPORT std::uint32_t StarBurn_UpStartEx() { return EnsureLibburn() ? STARBURN_OK : STARBURN_EXCEPTION_GENERIC; }

// libburn stays up for the life of the process: grabbers of other callers may still be alive.
MODULE_EXPORT void StarBurn_DownShut() {}

// Maps each exception code to fixed text; codes outside the listed set read "unknown".
MODULE_EXPORT const char* StarBurn_ExceptionName(std::uint32_t exception) {
    switch (exception) {
        case STARBURN_OK: return "none";
        case STARBURN_EXCEPTION_GENERIC: return "generic failure";
        case STARBURN_EXCEPTION_INVALID_PARAMETER: return "invalid parameter";
        case STARBURN_EXCEPTION_NO_DEVICE: return "no such device";
        case STARBURN_EXCEPTION_NOT_READY: return "unit not ready";
        case STARBURN_EXCEPTION_UNSUPPORTED: return "not supported";
        case STARBURN_EXCEPTION_FILE_SYSTEM: return "file system";
        case STARBURN_EXCEPTION_WRITE: return "write failure";
        default: return "unknown";
    }
}

// Both leading numeric arguments are ignored.
MODULE_EXPORT std::uint32_t StarBurn_FindDevice(std::uint32_t, std::uint32_t, StarBurnCallback callback,
                                                void* context) {
    if (!EnsureLibburn()) return STARBURN_EXCEPTION_GENERIC;
    burn_drive_info* infos = nullptr;
    unsigned int count = 0;
    int scanned = 0;
    // libburn scans in steps: it is done only when the call says so.
    while ((scanned = burn_drive_scan(&infos, &count)) == 0) usleep(10 * 1000);
    // A negative return ends the scan with a failure, and no callback runs.
    if (scanned < 0) return STARBURN_EXCEPTION_GENERIC;
    for (unsigned int i = 0; i < count; ++i) {
        char path[BURN_DRIVE_ADR_LEN] = {};
        int bus = 0, host = 0, channel = 0, target = 0, lun = 0;
        // Drives whose path cannot be turned into a SCSI address are skipped silently. The
        // callback only sees drives that can be named by number.
        if (burn_drive_get_adr(&infos[i], path) <= 0) continue;
        if (burn_drive_obtain_scsi_adr(path, &bus, &host, &channel, &target, &lun) <= 0) continue;
        // Byte 0 is left 0 and bus is not stored; host, channel, target and lun fill bytes 1 to 4,
        // and the rest are zero. The array lives on the stack, so the callback must copy it if it
        // needs it later.
        std::uint8_t address[STARBURN_DEVICE_ADDRESS_SIZE] = {0, static_cast<std::uint8_t>(host),
                                                              static_cast<std::uint8_t>(channel),
                                                              static_cast<std::uint8_t>(target),
                                                              static_cast<std::uint8_t>(lun)};
        if (callback) callback(STARBURN_CN_DEVICE_FOUND, context, address, nullptr);
    }
    burn_drive_info_free(infos);
    return STARBURN_OK;
}

namespace {

// A device file another program holds open exclusively (the desktop's mount of a disc).
bool DeviceFileBusy(const std::string& address) {
    // Only /dev/ paths can be held by a mount. A file address such as "stdio:/path" is never busy.
    if (address.rfind("/dev/", 0) != 0) return false;
    // On Linux, O_EXCL on a block device fails with EBUSY while the device is mounted or held
    // exclusively. O_NONBLOCK keeps the open from waiting for media.
    int fd = open(address.c_str(), O_RDONLY | O_NONBLOCK | O_EXCL | O_CLOEXEC);
    if (fd >= 0) {
        close(fd);
        return false;
    }
    // Other errors, such as a missing device file, count as not busy, so the caller reports no
    // drive.
    return errno == EBUSY;
}

std::string SysfsText(const std::string& path) {
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    // A missing file gives an empty line. An all-blank line makes find_last_not_of return npos,
    // and npos + 1 wraps to 0, which erases everything.
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    return text;
}

// What the kernel knows of a drive nobody may grab: "/dev/sr0" -> /sys/class/block/sr0/device.
void IdentifyFromSysfs(StarBurnGrabber& grabber) {
    // "/dev/sr0" gives "sr0". An address with no '/' makes rfind return npos, which wraps to 0, so
    // the whole address is used.
    std::string device = "/sys/class/block/" + grabber.address.substr(grabber.address.rfind('/') + 1) + "/device/";
    grabber.vendor = SysfsText(device + "vendor");
    grabber.product = SysfsText(device + "model");
    grabber.revision = SysfsText(device + "rev");
    if (grabber.product.empty()) grabber.product = grabber.address;
}

std::uint32_t CreateGrabber(StarBurnGrabber** out, const ErrorSink& error, StarBurnCallback callback,
                            void* context, const std::string& address) {
    // Checks run in this order: no output slot, then libburn start, then empty address. An empty
    // address is what an unmapped "CdRomN" or a null device name produces.
    if (!out)
        return error.Fail(STARBURN_EXCEPTION_INVALID_PARAMETER, STARBURN_STATUS_INVALID_PARAMETER,
                          "no place for the grabber");
    *out = nullptr;
    if (!EnsureLibburn())
        return error.Fail(STARBURN_EXCEPTION_GENERIC, STARBURN_STATUS_GEN_FAILURE, "libburn could not be started");
    if (address.empty())
        return error.Fail(STARBURN_EXCEPTION_NO_DEVICE, STARBURN_STATUS_FILE_NOT_FOUND, "no such device");
    auto* grabber = new StarBurnGrabber;
    grabber->address = address;
    grabber->callback = callback;
    grabber->context = context;
    // The tray stays as the user left it: an open tray reads as no disc.
    if (!Grab(*grabber, TrayLoad::Leave)) {
        // A failed grab is reported as no drive unless the device file is exclusively held. In
        // that case a busy grabber is kept so later calls can say why.
        if (!DeviceFileBusy(address)) {
            delete grabber;
            return error.Fail(STARBURN_EXCEPTION_NO_DEVICE, STARBURN_STATUS_FILE_NOT_FOUND,
                              "no drive at '" + address + "'");
        }
        // The drive exists: its grabber names it and refuses every call with the reason.
        grabber->busy = true;
        IdentifyFromSysfs(*grabber);
    }
    *out = grabber;
    // Success leaves text as Begin cleared it and sets status to 0.
    return error.Succeed();
}

}  // namespace

MODULE_EXPORT std::uint32_t StarBurn_CdvdBurnerGrabber_Create(StarBurnGrabber** grabber, char* text,
                                                              std::uint32_t textSize, std::uint32_t* status,
                                                              StarBurnCdbFailure* cdb, StarBurnCallback callback,
                                                              void* context, std::uint8_t port, std::uint8_t bus,
                                                              std::uint8_t target, std::uint8_t lun, std::uint32_t) {
    ErrorSink error{text, textSize, status, cdb};
    error.Begin();
    if (!EnsureLibburn())
        return error.Fail(STARBURN_EXCEPTION_GENERIC, STARBURN_STATUS_GEN_FAILURE, "libburn could not be started");
    char address[BURN_DRIVE_ADR_LEN] = {};
    // Bus number -1 lets libburn work the address out from port, bus, target and lun. The trailing
    // numeric argument is ignored.
    if (burn_drive_convert_scsi_adr(-1, port, bus, target, lun, address) <= 0) {
        // Nulls the caller's slot here because CreateGrabber, which would otherwise null it, is
        // not reached.
        if (grabber) *grabber = nullptr;
        return error.Fail(STARBURN_EXCEPTION_NO_DEVICE, STARBURN_STATUS_FILE_NOT_FOUND,
                          "no drive at that SCSI address");
    }
    return CreateGrabber(grabber, error, callback, context, address);
}

MODULE_EXPORT std::uint32_t StarBurn_CdvdBurnerGrabber_CreateEx(StarBurnGrabber** grabber, char* text,
                                                                std::uint32_t textSize, std::uint32_t* status,
                                                                StarBurnCdbFailure* cdb, StarBurnCallback callback,
                                                                void* context, const char* deviceName, std::uint32_t) {
    ErrorSink error{text, textSize, status, cdb};
    error.Begin();
    // A null device name becomes "", which CreateGrabber rejects as no such device.
    return CreateGrabber(grabber, error, callback, context, AddressOfDeviceName(deviceName ? deviceName : ""));
}

MODULE_EXPORT void StarBurn_CdvdBurnerGrabber_Destroy(StarBurnGrabber** grabber) {
    if (!grabber || !*grabber) return;
    // Destroy releases the drive without ejecting it, then nulls the caller's pointer so a second
    // Destroy returns early.
    Ungrab(**grabber, false);
    delete *grabber;
    *grabber = nullptr;
}

// The letter of a device is its address cut to the 2 characters and terminator the caller has.
MODULE_EXPORT std::uint32_t StarBurn_GetDeviceLetter(const char* deviceName, char letter[3], std::uint32_t* status) {
    // A null or empty name, or a "CdRomN" past the STARBURN_DRIVES list, gives an empty address
    // and fails with no device.
    std::string address = AddressOfDeviceName(deviceName ? deviceName : "");
    if (address.empty()) {
        if (status) *status = STARBURN_STATUS_FILE_NOT_FOUND;
        return STARBURN_EXCEPTION_NO_DEVICE;
    }
    std::string name = deviceName;
    // For "CdRom12", digits is "12" and the letter is "12". "CdRom3" gives "3:". Any other name
    // uses the address's last character, so "/dev/sr0" gives "0:".
    std::string digits = name.rfind("CdRom", 0) == 0 ? name.substr(5) : address.substr(address.size() - 1);
    CopyText(letter, 3, digits.size() >= 2 ? digits.substr(digits.size() - 2) : digits + ":");
    if (status) *status = 0;
    return STARBURN_OK;
}

MODULE_EXPORT std::uint32_t StarBurn_GetDeviceNameByDeviceAddress(std::uint8_t port, std::uint8_t bus,
                                                                  std::uint8_t target, std::uint8_t lun,
                                                                  char name[STARBURN_TEXT_SIZE]) {
    if (!EnsureLibburn()) return STARBURN_EXCEPTION_GENERIC;
    char address[BURN_DRIVE_ADR_LEN] = {};
    // Uses the same SCSI-to-address conversion as StarBurn_CdvdBurnerGrabber_Create.
    if (burn_drive_convert_scsi_adr(-1, port, bus, target, lun, address) <= 0) return STARBURN_EXCEPTION_NO_DEVICE;
    CopyText(name, STARBURN_TEXT_SIZE, address);
    return STARBURN_OK;
}

MODULE_EXPORT std::uint32_t StarBurn_GetDeviceAddressByName(const char* deviceName, char address[STARBURN_TEXT_SIZE]) {
    std::string found = AddressOfDeviceName(deviceName ? deviceName : "");
    // An empty result is still copied, so the caller's buffer holds "" whenever NO_DEVICE is
    // returned.
    CopyText(address, STARBURN_TEXT_SIZE, found);
    return found.empty() ? STARBURN_EXCEPTION_NO_DEVICE : STARBURN_OK;
}
