/*
 * Implements CDevice on top of the burning SDK's function table from StarBurnSdk(). A scan fills
 * one static device list with devices addressed either by SCSI address or by a CdRom name. Most
 * drive operations first call EnsureGrabber, which makes a grabber on demand. They then go through
 * OnGrabber, Call and Sdk, which hand the SDK this device's exception text, status and CDB record
 * and keep the outcome in m_LastResult and m_Status for LogFailure and IsInUseElsewhere. Refresh
 * methods cache drive and disc facts in members that the getters return, and ForgetDisc drops the
 * disc facts when the disc cannot be read or the tray moves. Release, LetGo and an eject destroy
 * the grabber, so the next operation grabs the drive anew.
 */
#include "disc/Cdvddevice.h"

#include "disc/Log.h"
#include "disc/StarBurnSdk.h"
#include "platform/win32/Windows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// FindSPTIDevices probes the names CdRom0 through CdRom19.
constexpr int kSptiNames = 20;

// The position of a name is the media type code it stands for; GetMediaTypeName indexes this table
// with m_MediaType.
const char* const kMediaTypeNames[] = {
    "Unknown", "CDROM",  "CD-R",  "CD-RW", "DVD-ROM",  "DVD-R", "DVD-RAM", "DVD-RW",
    "DVD-RW",  "DVD+RW", "CDROM", "CD-R",  "CD-RW",    "DVD+R", "Empty",   "DVD+R DL",
    "DVD-R DL", "BD-ROM", "BD-R", "BD-RE", "HD-DVD ROM", "HD-DVD R", "HD-DVD RW",
};

// The four bytes are copied rather than cast, so an offset with any alignment can be read; the
// value keeps the host's byte order.
std::uint32_t Read32(const std::uint8_t* at) {
    std::uint32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

const char* YesNo(bool value) { return value ? "Yes" : "No"; }

}  // namespace

// ---- construction ---------------------------------------------------------------------------

CDevice::CDevice(const std::uint8_t address[STARBURN_DEVICE_ADDRESS_SIZE]) {
    // The whole address is kept, but only bytes 1 to 4 are passed on as the four address numbers
    // when a grabber is made or a name is looked up.
    std::memcpy(m_Address, address, STARBURN_DEVICE_ADDRESS_SIZE);
    m_AccessMode = TAccessMode::ScsiAddress;
}

CDevice::CDevice(const char* name) {
    // Printing through "%s" cuts the name to the buffer and terminates it; a null name becomes an
    // empty one.
    std::snprintf(m_DeviceName, sizeof m_DeviceName, "%s", name ? name : "");
    m_AccessMode = TAccessMode::DeviceName;
}

// The erase progress is stopped before the grabber goes, and the grabber is destroyed only if one
// was made.
CDevice::~CDevice() {
    StopEraseProgress();
    DestroyGrabber();
}

// The SDK gets the pointer's address to destroy the grabber, and the member is cleared in every
// case, also when the SDK is missing, so EnsureGrabber makes a fresh one next time.
void CDevice::DestroyGrabber() {
    const StarBurnApi* sdk = StarBurnSdk();
    if (m_Grabber && sdk) sdk->StarBurn_CdvdBurnerGrabber_Destroy(&m_Grabber);
    m_Grabber = nullptr;
}

// A function-local static shared by every scan; its unique_ptrs own the devices, so clearing the
// list destroys them and their grabbers.
std::vector<std::unique_ptr<CDevice>>& CDevice::Devices() {
    static std::vector<std::unique_ptr<CDevice>> devices;
    return devices;
}

bool CDevice::Sdk(const SdkCall& call) {
    const StarBurnApi* sdk = StarBurnSdk();
    // The text is cleared before each call so a failure log never shows an earlier call's words.
    m_ExceptionText[0] = '\0';
    if (!sdk) {
        m_LastResult = STARBURN_EXCEPTION_GENERIC;
        m_Status = STARBURN_STATUS_GEN_FAILURE;
        std::snprintf(m_ExceptionText, sizeof m_ExceptionText, "starburn.dll is missing");
        return false;
    }
    m_LastResult = call(*sdk, m_ExceptionText, static_cast<std::uint32_t>(sizeof m_ExceptionText), &m_Status, &m_Cdb);
    // The last byte is forced to a terminator in case the SDK filled the whole buffer.
    m_ExceptionText[sizeof m_ExceptionText - 1] = '\0';
    return m_LastResult == STARBURN_OK;
}

// Every "..., exception %ld, status %ld, text '%s'" line of the device, after its own head.
void CDevice::LogFailure(const char* head) {
    // Heads end in ", " so the line reads "..., exception N, status N, text '...'".
    Log(LOG_CHANNEL_TRACE, LOG_LEVEL_ERROR, "%sexception %ld, status %ld, text '%s'\n", head,
        static_cast<long>(m_LastResult), static_cast<long>(m_Status), m_ExceptionText);
}

// ---- discovery ------------------------------------------------------------------------------

bool CDevice::InitStarBurnDll() {
    const StarBurnApi* sdk = StarBurnSdk();
    // Without the SDK the failure is reported as a generic exception and logged like any other.
    std::uint32_t result = sdk ? sdk->StarBurn_UpStartEx() : STARBURN_EXCEPTION_GENERIC;
    if (result == STARBURN_OK) return true;
    Log(LOG_CHANNEL_STATUS, LOG_LEVEL_ERROR, "Can't UpStartEx StarBurn");
    Log(LOG_CHANNEL_TRACE, LOG_LEVEL_ERROR, "\n\nCDevice::InitStarBurnDll():StarBurn_UpStartEx() failed, exception %ld \n",
        static_cast<long>(result));
    return false;
}

// Only a device-found notice with an address adds a device; bytes 1 to 4 of that address are what
// gets logged.
void CDevice::FindDeviceCallback(std::uint32_t code, void*, void* first, void*) {
    if (code != STARBURN_CN_DEVICE_FOUND || !first) return;
    const auto* address = static_cast<const std::uint8_t*>(first);
    Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO,
        "\nCDevice::FindDeviceCallback): Probing SCSI address %ld:%ld:%ld:%ld for CD/DVD device... ",
        static_cast<long>(address[1]), static_cast<long>(address[2]), static_cast<long>(address[3]),
        static_cast<long>(address[4]));
    Devices().push_back(std::make_unique<CDevice>(address));
}

void CDevice::FindASPIDevices() {
    // A failed start-up is only logged; the list is still cleared and the scan runs if the SDK is
    // present.
    InitStarBurnDll();
    // Clearing first destroys every earlier device, so indices handed out before this scan no
    // longer name the same drive.
    Devices().clear();
    if (const StarBurnApi* sdk = StarBurnSdk()) sdk->StarBurn_FindDevice(5, 0, FindDeviceCallback, nullptr);
    Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO, "CDevice::FindASPIDevices(): found %d devices \r\n",
        static_cast<int>(Devices().size()));
}

// A name counts as a device when a grabber can be made on it; a name whose grabber fails is
// skipped without a log.
void CDevice::FindSPTIDevices() {
    InitStarBurnDll();
    Devices().clear();
    const StarBurnApi* sdk = StarBurnSdk();
    for (int n = 0; sdk && n < kSptiNames; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "CdRom%d", n);
        StarBurnGrabber* probe = nullptr;
        char text[STARBURN_TEXT_SIZE] = {};
        std::uint32_t status = 0;
        StarBurnCdbFailure cdb{};
        if (sdk->StarBurn_CdvdBurnerGrabber_CreateEx(&probe, text, sizeof text, &status, &cdb, FindDeviceCallback,
                                                     nullptr, name, 1) != STARBURN_OK)
            continue;
        // The probe's grab is let go at once, so the device can grab the drive itself.
        sdk->StarBurn_CdvdBurnerGrabber_Destroy(&probe);
        Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO, "Found device: <%s>\n", name);
        Devices().push_back(std::make_unique<CDevice>(name));
    }
    Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO, "CDevice::FindSPTIDevices(): found %d devices \r\n",
        static_cast<int>(Devices().size()));
}

// ---- grabber --------------------------------------------------------------------------------

bool CDevice::CdvdBurnerGrabberCreate(StarBurnCallback callback, std::uint32_t flag) {
    // The grabber is stored only when creation succeeds, so a failed creation leaves m_Grabber as
    // it was and m_LastResult and m_Status describe the failure.
    m_LastResult = 0;
    m_Status = STARBURN_STATUS_GEN_FAILURE;
    StarBurnGrabber* made = nullptr;
    bool ok = true;
    if (m_AccessMode == TAccessMode::DeviceName) {
        ok = Call(&StarBurnApi::StarBurn_CdvdBurnerGrabber_CreateEx, &made, callback, this, m_DeviceName, flag);
    } else {
        ok = Call(&StarBurnApi::StarBurn_CdvdBurnerGrabber_Create, &made, callback, this, m_Address[1], m_Address[2],
                  m_Address[3], m_Address[4], flag);
    }
    if (!ok) return false;
    m_Grabber = made;
    return true;
}

// An existing grabber is reused; otherwise one is made with a callback that ignores every notice.
bool CDevice::EnsureGrabber() { return m_Grabber || CdvdBurnerGrabberCreate(NullCallback, 1); }

// What was known of the disc no longer holds.
void CDevice::ForgetDisc() {
    // Media type and volume label are kept; only sizes, the TOC, the last track record and the
    // write speeds are dropped.
    m_UsedSize = 0;
    m_FreeSize = 0;
    std::memset(m_TOC, 0, sizeof m_TOC);
    std::memset(m_LastTrack, 0, sizeof m_LastTrack);
    m_WriteSpeeds.clear();
}

bool CDevice::TestUnitReady() {
    if (!EnsureGrabber()) return false;
    m_LastResult = 0;
    // The status is preset to a general failure, so a test that fails without reporting a status
    // never reads as busy.
    m_Status = STARBURN_STATUS_GEN_FAILURE;
    return OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_TestUnitReady);
}

// ---- drive information ----------------------------------------------------------------------

bool CDevice::RefreshDeviceInfo() {
    if (!EnsureGrabber()) return false;
    const StarBurnApi* sdk = StarBurnSdk();
    // The result of this call is not checked; each identification string is terminated afterwards
    // so the getters always return bounded text.
    sdk->StarBurn_CdvdBurnerGrabber_GetDeviceInformation(m_Grabber, m_Identification[0], m_Identification[1],
                                                         m_Identification[2], &m_CacheSize);
    for (auto& text : m_Identification) text[sizeof text - 1] = '\0';
    Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO, "OK!\nCDevice::RefreshDeviceInfo()): Found CD/DVD device '%s' '%s' '%s'\n",
        m_Identification[0], m_Identification[1], m_Identification[2]);
    Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO, "CDevice::RefreshDeviceInfo(): With %ld UCHAR(s) of cache\n",
        static_cast<long>(m_CacheSize));
    // The letter is read before the path, into m_DriveLetter, which RefreshVolumeLabel later uses
    // to find the mounted volume.
    RefreshDeviceLetter(m_DriveLetter);
    RefreshDevicePath();
    std::uint8_t flags[10] = {}, flagsEx[6] = {};
    sdk->StarBurn_CdvdBurnerGrabber_GetDeviceCapabilities(m_Grabber, flags);
    sdk->StarBurn_CdvdBurnerGrabber_GetDeviceCapabilitiesEx(m_Grabber, flagsEx);
    // The 10 basic flags fill slots 0 to 9 and the 6 extended flags fill 10 to 15, the order
    // GetCapabilities hands out.
    for (int i = 0; i < 10; ++i) m_Capabilities[i] = flags[i] != 0;
    for (int i = 0; i < 6; ++i) m_Capabilities[10 + i] = flagsEx[i] != 0;
    return true;
}

void CDevice::RefreshDevicePath() {
    const StarBurnApi* sdk = StarBurnSdk();
    char path[STARBURN_TEXT_SIZE] = {};
    // The lookup runs opposite to the access mode, and the path stays empty when the SDK is
    // missing or writes nothing.
    if (sdk && m_AccessMode == TAccessMode::DeviceName)
        sdk->StarBurn_GetDeviceAddressByName(m_DeviceName, path);
    else if (sdk)
        sdk->StarBurn_GetDeviceNameByDeviceAddress(m_Address[1], m_Address[2], m_Address[3], m_Address[4], path);
    path[sizeof path - 1] = '\0';
    std::memcpy(m_DevicePath, path, sizeof path);
}

bool CDevice::RefreshDeviceLetter(char* out) {
    char letter[4] = {};
    const StarBurnApi* sdk = StarBurnSdk();
    // Clearing out first means every failure leaves an empty string in the caller's buffer.
    if (out) out[0] = '\0';
    if (!sdk) return false;
    if (m_AccessMode == TAccessMode::DeviceName) {
        char sdkLetter[3] = {};
        m_LastResult = sdk->StarBurn_GetDeviceLetter(m_DeviceName, sdkLetter, &m_Status);
        if (m_LastResult != STARBURN_OK) {
            Log(LOG_CHANNEL_TRACE, LOG_LEVEL_ERROR,
                "\n\nCDevice::RefreshDeviceLetter: StarBurn_GetDeviceLetter() failed, exception %ld, status %ld \n",
                static_cast<long>(m_LastResult), static_cast<long>(m_Status));
            return false;
        }
        std::memcpy(letter, sdkLetter, 2);   // the SDK's letter may lack its terminator
    } else {
        char name[STARBURN_TEXT_SIZE] = {};
        m_LastResult = sdk->StarBurn_GetDeviceNameByDeviceAddress(m_Address[1], m_Address[2], m_Address[3],
                                                                  m_Address[4], name);
        if (m_LastResult != STARBURN_OK) {
            Log(LOG_CHANNEL_TRACE, LOG_LEVEL_ERROR,
                "\n\nCDevice::RefreshDeviceLetter: StarBurn_GetDeviceNameByDeviceAddress() failed, exception %d \n",
                static_cast<int>(m_LastResult));
            return false;
        }
        name[sizeof name - 1] = '\0';
        // Up to three characters after the first four are kept; a 6-character name yields its last
        // 2 characters.
        if (std::strlen(name) > 4) std::snprintf(letter, sizeof letter, "%.3s", name + 4);
    }
    if (out) std::memcpy(out, letter, sizeof letter);
    return true;
}

void CDevice::RefreshReadWriteModes() {
    std::uint8_t modes[4] = {};
    // The SDK answers TAO, SAO, DAO-PQ, DAO raw; the flags keep DAO-PQ, SAO, TAO, DAO raw.
    bool ok = m_Grabber && OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_ProbeSupportedWriteModes, &modes[2],
                                     &modes[1], &modes[0], &modes[3]);
    if (!ok) {
        LogFailure("\n\n RefreshReadWriteModes():StarBurn_CdvdBurnerGrabber_ProbeSupportedWriteModes() failed, ");
        std::memset(modes, 0, sizeof modes);
    }
    // Each nonzero byte becomes true, and a failed probe, zeroed above, clears every flag.
    for (int i = 0; i < 4; ++i) m_WriteModes[i] = modes[i] != 0;
    std::uint8_t read[6] = {};
    ok = m_Grabber && OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_ProbeSupportedReadModes, read);
    if (!ok) {
        LogFailure("\n\n RefreshReadWriteModes():StarBurn_CdvdBurnerGrabber_ProbeSupportedReadModes() failed, ");
        std::memset(read, 0, sizeof read);
    }
    for (int i = 0; i < 6; ++i) m_ReadModes[i] = read[i] != 0;
}

// ---- disc information -----------------------------------------------------------------------

bool CDevice::RefreshMediaInfo() {
    // The last track record is fetched first and its result ignored; the && chain then stops at
    // the first failure, so a failed size read leaves the free size unrefreshed.
    GetTrackInfo(0xFF, m_LastTrack);
    return RefreshMediaType() && RefreshVolumeLabel() && RefreshMediaSize() && RefreshFreeSize();
}

bool CDevice::RefreshMediaType() {
    if (!EnsureGrabber()) return false;
    std::uint32_t type = StarBurnSdk()->StarBurn_CdvdBurnerGrabber_GetInsertedDiscType(m_Grabber);
    // Another disc: its speeds are not the last one's.
    if (type != m_MediaType) m_WriteSpeeds.clear();
    m_MediaType = type;
    return true;
}

// The mounted volume's label first; a disc nobody mounted is asked through the drive.
bool CDevice::RefreshVolumeLabel() {
    char label[256] = {};
    // An empty drive always gets an empty label; otherwise the mounted volume is asked first and
    // the drive only if that gave nothing.
    if (m_MediaType != MEDIA_TYPE_EMPTY) {
        if (m_DriveLetter[0]) {
            std::string root = std::string(m_DriveLetter) + "\\";
            GetVolumeInformationA(root.c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0);
            label[sizeof label - 1] = '\0';
        }
        if (!label[0] && m_Grabber) {
            OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_GetVolumeLabel, label);
            label[sizeof label - 1] = '\0';
        }
    }
    std::memcpy(m_VolumeLabel, label, sizeof label);
    return true;
}

bool CDevice::RefreshMediaSize() {
    // Without a grabber or a ready unit, the cached disc facts are dropped rather than left from
    // an earlier disc.
    if (!EnsureGrabber() || !TestUnitReady()) {
        ForgetDisc();
        return false;
    }
    std::uint32_t mediaType = StarBurnSdk()->StarBurn_CdvdBurnerGrabber_GetInsertedDiscType(m_Grabber);
    std::uint8_t disc[STARBURN_DISC_INFORMATION_SIZE] = {};
    if (!OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_GetDiscInformation, disc)) {
        LogFailure("\nRefreshMediaSize(): StarBurn_CdvdBurnerGrabber_GetDiscInformation() failed, ");
        ForgetDisc();
        return false;
    }
    std::vector<std::uint8_t> tocRecord(STARBURN_TOC_SIZE, 0);
    std::uint8_t* toc = tocRecord.data();
    // The TOC mode is set before every TOC read, as RefreshTOCInfo also does.
    StarBurnSdk()->StarBurn_SetTOCMode(1);
    bool haveToc = OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_GetTOCInformation, toc);
    if (!haveToc) {
        LogFailure("\n\nRefreshMediaSize(): StarBurn_CdvdBurnerGrabber_GetTOCInformation() failed, ");
    } else {
        Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO,
            "\nRefreshMediaSize(): TOC IsValid %s, IsDVD %s, NumberOfSessions: %ld, NumberOfTracks: %ld\n",
            YesNo(toc[TOC_IS_VALID] == 1), YesNo(toc[TOC_IS_DVD] == 1), static_cast<long>(toc[TOC_SESSIONS]),
            static_cast<long>(toc[TOC_TRACKS]));
    }
    std::uint8_t track[STARBURN_TRACK_INFORMATION_SIZE] = {};
    bool haveTrack = QueryInvisibleTrack(track);
    // The block address of TOC entry k; false when the TOC has no such entry.
    auto entryAddress = [&](int k, double& bytes) {
        // A failed TOC read leaves the record zeroed, so its track count is 0 and every k is
        // rejected.
        if (!haveToc || k < 0 || k >= toc[TOC_TRACKS]) return false;
        // Entry k starts at 12 + 34k and its address lies 10 bytes in: for k = 1 that is offset
        // 56, and a block address of 1000 gives 2,048,000 bytes.
        bytes = Read32(toc + TOC_FIRST_ENTRY + TOC_ENTRY_BYTES * static_cast<std::size_t>(k) + TOC_ENTRY_ADDRESS) *
                BLOCK_BYTES;
        return true;
    };
    // The branches key on this disc-information byte: 0 means nothing used, 1 or a DVD-RW type
    // reads the end of the written area, 2 reads the last TOC entry, and any other value leaves
    // m_UsedSize as it was.
    std::uint8_t discStatus = disc[1];
    int tracks = toc[TOC_TRACKS];
    if (discStatus == 0) {
        m_UsedSize = 0;
    } else if (discStatus == 1 || mediaType == STARBURN_MEDIA_DVDRW_OVERWRITE ||
               mediaType == STARBURN_MEDIA_DVDRW_SEQUENTIAL) {
        // A valid next writable address of 0 means nothing has been written yet.
        if (haveTrack && track[TRACK_NWA_VALID] == 1 && Read32(track + TRACK_NWA) == 0) {
            m_UsedSize = 0;
        } else {
            // DVD-R and DVD+R use the second-to-last entry, other media the last: with 3 entries
            // that is entry 1 or entry 2. With 1 entry a DVD-R asks for entry -1, is refused and
            // falls back to the next writable address times 2048.
            int entry =
                (mediaType == STARBURN_MEDIA_DVDR || mediaType == STARBURN_MEDIA_DVDPLUSR) ? tracks - 2 : tracks - 1;
            double bytes = 0;
            if (entryAddress(entry, bytes)) m_UsedSize = bytes;
            else if (haveTrack) m_UsedSize = Read32(track + TRACK_NWA) * BLOCK_BYTES;
        }
    } else if (discStatus == 2) {
        double bytes = 0;
        if (entryAddress(tracks - 1, bytes)) m_UsedSize = bytes;
    }
    // Success is reported even when the TOC or track read failed; m_UsedSize may then keep its
    // earlier value.
    return true;
}

bool CDevice::QueryInvisibleTrack(std::uint8_t* track) {
    // Track 0xFF asks for the invisible track; the log head names RefreshMediaSize even when
    // IsDiscBlank is the caller.
    if (!OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_GetTrackInformation, 0xFF, track)) return false;
    Log(LOG_CHANNEL_TRACE, LOG_LEVEL_INFO,
        "\nRefreshMediaSize(): Track blank: %s, NWA valid: %s, free LBs %ld, NWA %ld, track number %ld\n",
        YesNo(track[TRACK_BLANK] != 0), YesNo(track[TRACK_NWA_VALID] == 1),
        static_cast<long>(Read32(track + TRACK_FREE_BLOCKS)), static_cast<long>(Read32(track + TRACK_NWA)),
        static_cast<long>(track[TRACK_NUMBER]));
    return true;
}

bool CDevice::RefreshFreeSize() {
    std::uint8_t track[STARBURN_TRACK_INFORMATION_SIZE] = {};
    if (!EnsureGrabber() || !OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_GetTrackInformation, 0xFF, track)) {
        m_FreeSize = 0;
        return false;
    }
    // The block count becomes a double before multiplying, so large discs do not wrap: 2,295,104
    // free blocks give 4,700,372,992 bytes.
    m_FreeSize = Read32(track + TRACK_FREE_BLOCKS) * BLOCK_BYTES;
    return true;
}

bool CDevice::IsDiscBlank() {
    if (!EnsureGrabber()) return false;
    std::uint8_t disc[STARBURN_DISC_INFORMATION_SIZE] = {};
    if (!OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_GetDiscInformation, disc)) {
        LogFailure("\nCDevice::IsDiscBlank(): StarBurn_CdvdBurnerGrabber_GetDiscInformation() failed, ");
        return false;
    }
    std::uint8_t track[STARBURN_TRACK_INFORMATION_SIZE] = {};
    bool haveTrack = QueryInvisibleTrack(track);
    // A disc counts as blank when the status byte is 0 or the next writable address is valid and
    // 0; a failed disc read above answers not blank.
    return disc[1] == 0 || (haveTrack && track[TRACK_NWA_VALID] != 0 && Read32(track + TRACK_NWA) == 0);
}

bool CDevice::RefreshTOCInfo() {
    const StarBurnApi* sdk = StarBurnSdk();
    if (sdk) sdk->StarBurn_SetTOCMode(1);
    // Between jobs no grabber is kept: the TOC is read on one of its own.
    bool ok = EnsureGrabber() && OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_GetTOCInformation, m_TOC);
    if (!ok) {
        LogFailure("\n\nRefreshTOCInfo((): StarBurn_CdvdBurnerGrabber_GetTOCInformation() failed, ");
        // A failed read leaves an all-zero TOC and zero used size, not the previous disc's.
        std::memset(m_TOC, 0, sizeof m_TOC);
        m_UsedSize = 0;
    }
    return ok;
}

// The record must hold STARBURN_TRACK_INFORMATION_SIZE bytes, the size of m_LastTrack that
// RefreshMediaInfo passes.
bool CDevice::GetTrackInfo(std::uint32_t track, std::uint8_t* record) {
    if (!EnsureGrabber()) return false;
    bool ok = OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_GetTrackInformation, track, record);
    if (!ok) {
        LogFailure("\n\nCDevice::GetTrackInfo: StarBurn_CdvdBurnerGrabber_GetTrackInformation() failed, ");
    }
    return ok;
}

// ---- tray -----------------------------------------------------------------------------------

bool CDevice::Lock() {
    if (!EnsureGrabber()) return false;
    bool ok = OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_Lock);
    if (!ok) LogFailure("\n\nGetReadSpeeds(): StarBurn_CdvdBurnerGrabber_Lock() failed, ");
    // m_Held follows the outcome, so LetGo keeps the grabber only after a lock that succeeded.
    m_Held = ok;
    return ok;
}

// Nothing grabbed is nothing to release.
bool CDevice::Release() {
    // The hold is dropped first, and the grabber is destroyed even if the SDK's release failed;
    // the result reports only that release.
    m_Held = false;
    if (!m_Grabber) return true;
    bool ok = OnGrabber(&StarBurnApi::StarBurn_CdvdBurnerGrabber_Release);
    if (!ok)
        LogFailure("\n\nGetReadSpeeds(): StarBurn_CdvdBurnerGrabber_Release() failed, ");
    DestroyGrabber();
    return ok;
}

void CDevice::LetGo() {
    // A held drive keeps its grabber and tray lock until Release.
    if (!m_Held) DestroyGrabber();
}

// The status checked is that of whichever call failed last, the grabber's creation or the
// readiness test, and busy is the only status counted as held elsewhere.
bool CDevice::IsInUseElsewhere() { return !TestUnitReady() && m_Status == STARBURN_STATUS_BUSY; }

bool CDevice::IsOverwritable(std::uint32_t mediaType) {
    // Pure and static: it reads only its argument.
    return mediaType == STARBURN_MEDIA_DVDRAM || mediaType == STARBURN_MEDIA_DVDRW_OVERWRITE ||
           mediaType == STARBURN_MEDIA_DVDPLUSRW || mediaType == STARBURN_MEDIA_BDRE;
}

bool CDevice::Eject() { return MoveTray(true); }

bool CDevice::Load() { return MoveTray(false); }

// Eject and load differ only in the call and the words they log.
bool CDevice::MoveTray(bool Out) {
    if (!EnsureGrabber()) return false;
    // The state is atomic, so GetState on another thread sees the tray as moving for the length of
    // the call.
    m_State = DEVICE_STATE_TRAY_MOVING;
    bool ok = OnGrabber(Out ? &StarBurnApi::StarBurn_CdvdBurnerGrabber_Eject
                            : &StarBurnApi::StarBurn_CdvdBurnerGrabber_Load);
    m_State = DEVICE_STATE_IDLE;
    // The disc facts are dropped after every tray move, even a failed one.
    ForgetDisc();
    // An eject lets go of the drive: the next job grabs it anew and sees what is in it then.
    if (Out) {
        m_Held = false;
        DestroyGrabber();
    }
    if (!ok) {
        LogFailure(Out ? "\n\nCDevice::Eject()): StarBurn_CdvdBurnerGrabber_Eject() failed, "
                       : "\n\nCDevice::Load()): StarBurn_CdvdBurnerGrabber_Load() failed, ");
        Log(LOG_CHANNEL_STATUS, LOG_LEVEL_ERROR, Out ? "Ejecting Error!" : "Loading Error!");
        return false;
    }
    Log(LOG_CHANNEL_STATUS, LOG_LEVEL_INFO, Out ? "Eject" : "Load");
    return true;
}

// ---- getters --------------------------------------------------------------------------------

void CDevice::GetMediaTypeName(char* out, std::size_t outSize) const {
    // An unknown code or an empty buffer leaves out untouched, as the header promises.
    if (!out || outSize == 0 || m_MediaType >= std::size(kMediaTypeNames)) return;
    const char* name = kMediaTypeNames[m_MediaType];
    // The copy is cut to outSize - 1 characters so there is always room for the terminator.
    const std::size_t length = std::min(std::strlen(name), outSize - 1);
    std::memcpy(out, name, length);
    out[length] = '\0';
}

int CDevice::GetProgress() {
    // Reads and writes of the percentage both take m_ProgressLock, so another thread can read it
    // while a job sets it.
    std::lock_guard lock(m_ProgressLock);
    return m_Progress;
}

void CDevice::SetProgress(int percent) {
    std::lock_guard lock(m_ProgressLock);
    m_Progress = percent;
}

void CDevice::GetCapabilities(bool* out16) const {
    // out16 must hold 16 bools: the 10 basic capabilities, then the 6 extended ones.
    if (out16) std::memcpy(out16, m_Capabilities, sizeof m_Capabilities);
}

void CDevice::GetTOCInfo(std::uint8_t* out) const {
    // This copies the TOC cached by RefreshTOCInfo, not the one RefreshMediaSize reads for itself;
    // out must hold STARBURN_TOC_SIZE bytes.
    if (out) std::memcpy(out, m_TOC, sizeof m_TOC);
}
