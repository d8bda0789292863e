// The production window's burner group: the drive and speed lists, the Device button and the
// burner facade's notifications during the burning step.
#include "productionwindows/Production_Window.h"

#include <map>

#include "forms/FormBuilder.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "disc/Starburn_control.h"
#include "discwindows/Device_Window.h"
#include "production/DriveList.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/FlagScope.h"

namespace {

String Text(int Message) { return Language::GetMessageText(Message); }

// The Device button's re-entry guard, one per window class.
bool& DeviceButtonGuard(const char* ClassName) {
    static std::map<String, bool> guards;
    return guards[ClassName];
}

}  // namespace

void TProductionWindow::CreateDeviceButton() {
    using W = TProductionWindow;
    static constexpr TControlRow kRows[] = {
        Place<&W::suiImageButton_Device>("suiImageButton_Device", 408, 16, 66, 28, "prod_device",
                                         "suiGroupBox_Burner"),
    };
    BuildControls(this, kRows, TArtSource::kResFolder);
    suiImageButton_Device->SetCaption("Device");
}

// ---- the lists -------------------------------------------------------------------------------------

bool TProductionWindow::MayRescanDevices() const {
    // A scan replaces the device list that a run or the Device window is working on.
    if (IsBusy() || IsBurnerBusy()) return false;
    if (DeviceWindow != nullptr && DeviceWindow->IsShowing()) return false;
    // A hidden window refills its lists when it is shown.
    return GetVisible();
}

// Index is a drive of the scan before this one: the same drive is selected after it, found by
// its address, wherever the rescan puts it.
void TProductionWindow::FillDriveList(int Index) {
    b_DeviceChangeNoted = 0;
    const String wanted = Index >= 0 ? GetDevicePath(Index) : String();
    InitBurner(GetHandle());
    FindDevices(b_UseSTPI, true);
    TStrings* drives = suiComboBox_Drive->GetItems();
    drives->Clear();
    const std::vector<TDriveEntry> found = ScannedDrives();
    for (const String& name : DriveListNames(found)) drives->Add(name);
    Index = DriveAt(found, wanted, Index);
    if (Index >= drives->Count()) Index = -1;
    suiComboBox_Drive->SetEnabled(false);
    if (drives->Count() == 0) return;
    // Start is hidden, not disabled, during a run: the lists follow the idle state.
    suiComboBox_Drive->SetEnabled(suiImageButton_Start->GetEnabled() && !IsBusy());
    if (Index >= 0) {
        suiComboBox_Drive->SetItemIndex(Index);
        FillWriteSpeedList(false);
        return;
    }
    for (int i = 0; i < drives->Count(); ++i) {
        suiComboBox_Drive->SetItemIndex(i);
        FillWriteSpeedList(false);
        if (suiComboBox_WriteSpeed->GetItems()->Strings(0) != Text(Language::kMsgUnsupported)) return;
    }
}

void TProductionWindow::FillWriteSpeedList(bool Refresh) {
    TStrings* speeds = suiComboBox_WriteSpeed->GetItems();
    speeds->Clear();
    TStringList* list = GetWriteSpeedList(suiComboBox_Drive->GetItemIndex(), Refresh);
    if (list != nullptr && list->Count() > 0) {
        for (int i = 0; i < list->Count(); ++i) speeds->Add(list->Strings(i));
        suiComboBox_WriteSpeed->SetEnabled(suiImageButton_Start->GetEnabled() && !IsBusy());
    } else {
        speeds->Add(Text(Language::kMsgUnsupported));
        suiComboBox_WriteSpeed->SetEnabled(false);
    }
    suiComboBox_WriteSpeed->SetItemIndex(speeds->Count() - 1);
}

void TProductionWindow::suiComboBox_DriveChange(TObject*) {
    FillWriteSpeedList(false);
    ChooseBurner(suiComboBox_Drive->GetItemIndex());
}

void TProductionWindow::WMDeviceChange(TMessage& Message) {
    if (Message.WParam != DBT_DEVICEARRIVAL && Message.WParam != DBT_DEVICEREMOVECOMPLETE) return;
    if (!MayRescanDevices()) {
        b_DeviceChangeNoted = 1;
        return;
    }
    FillDriveList(suiComboBox_Drive->GetItemIndex());
}

// ---- notifications ---------------------------------------------------------------------------------

// The burner's notifications are the burning step's: the job logs them and moves bar 2.
void TProductionWindow::WMBurnerNotify(TMessage& Message) {
    m_job->BurnerNotified(Message.WParam, Message.LParam);
}

void TProductionWindow::suiImageButton_DeviceClick(TObject*) {
    bool& guard = DeviceButtonGuard(ClassName());
    if (guard) return;
    {
        TFlagScope open(guard);
        FillDriveList(suiComboBox_Drive->GetItemIndex());
        if (DeviceWindow != nullptr) DeviceWindow->ShowDevice(suiComboBox_Drive->GetItemIndex());
        InitBurner(GetHandle());
    }
    if (b_DeviceChangeNoted && MayRescanDevices()) FillDriveList(suiComboBox_Drive->GetItemIndex());
}
