// The keyboard through every window of the program on a real display: Tab from the X server
// walks each window's tab stops in their tab order and comes back around, Shift+Tab walks them
// backwards, the control with the focus shows it on the screen, and the windows where Tab once
// brought the program down (after a dialog with combo boxes, the converter's sixth stop, the
// burner after its device window) walk like any other. Each focused control is grabbed into
// build/renders/focus/<window>/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/About_Window.h"
#include "app/Main_Window.h"
#include "app/ProgramForms.h"
#include "app/SetupClip_Window.h"
#include "app/SetupDVDFile_Window.h"
#include "app/SetupSubtitle_Window.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "disc/Cdvddevice.h"
#include "disc/StarBurnSdk.h"
#include "discwindows/Device_Window.h"
#include "forms/Option_Window.h"
#include "menu/SetupChapter_Window.h"
#include "menu/SetupImage_Window.h"
#include "menu/SetupMenu_Window.h"
#include "menu/SetupMenu_WindowBackgrounds.h"
#include "menu/SetupText_Window.h"
#include "model/CustomClass.h"
#include "model/ClipRow.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "productionwindows/Builder_Window.h"
#include "productionwindows/Burn_Window.h"
#include "productionwindows/Compiler_Window.h"
#include "productionwindows/Convert_Window.h"
#include "skin/controls/SUIGroupBox.h"
#include "tests/libs/starburn/FakeStarBurn.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/xdisplay/ProgramOnScreen.h"
#include "tests/support/xdisplay/XInput.h"

namespace fs = std::filesystem;

namespace {

using namespace testing_x;

const fs::path kRenders = fs::path(TEST_PEER_DIR) / ".." / ".." / "renders" / "focus";

// The tab stops of Parent's tree as a person expects them: each container's windowed children
// in their TabOrder, a container's own stops right after it, hidden and disabled ones left out.
void CollectTabStops(TWinControl* Parent, std::vector<TWinControl*>& Stops) {
    std::vector<TWinControl*> children;
    for (int i = 0; i < Parent->ControlCount(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(Parent->Controls(i))) children.push_back(w);
    std::stable_sort(children.begin(), children.end(),
                     [](TWinControl* a, TWinControl* b) { return a->GetTabOrder() < b->GetTabOrder(); });
    for (TWinControl* c : children) {
        if (c->GetTabStop() && c->CanFocus()) Stops.push_back(c);
        CollectTabStops(c, Stops);
    }
}

std::vector<TWinControl*> TabStops(TCustomForm* Form) {
    std::vector<TWinControl*> stops;
    CollectTabStops(Form, stops);
    return stops;
}

// The stop that holds the form's focus: the active control, or the stop it is a part of (a combo
// box's edit); null when the focus is elsewhere.
TWinControl* FocusedStop(TCustomForm* Form, const std::vector<TWinControl*>& Stops) {
    for (TWinControl* c = Form->GetActiveControl(); c != nullptr && c != Form; c = c->GetParent())
        if (std::find(Stops.begin(), Stops.end(), c) != Stops.end()) return c;
    return nullptr;
}

String NameOf(TControl* Control) { return Control != nullptr ? Control->GetName() : String("(none)"); }

TRect ScreenArea(TControl* Control) {
    const TPoint o = ScreenPointOf(Control, 0, 0);
    return Bounds(o.x - 3, o.y - 3, Control->GetWidth() + 6, Control->GetHeight() + 6);
}

void SaveRender(const String& Window, int Index, TControl* Control) {
    const fs::path dir = kRenders / Window;
    fs::create_directories(dir);
    const TRect r = ScreenArea(Control);
    SaveScreenArea(r.Left, r.Top, r.Width(), r.Height(),
                   (dir / (std::to_string(Index) + "_" + NameOf(Control) + ".png")).string());
}

void DoubleClickOn(TControl* Control) {
    const TPoint p = ScreenPointOf(Control, Control->GetWidth() / 2, Control->GetHeight() / 2);
    MoveTo(p.x, p.y);
    Press();
    Release();
    Press();
    Release();
    Settle(200);
}

// A busy machine can take longer than a key's settling time to move the focus; a key that went
// elsewhere still shows once the wait is over.
void FocusReaches(TCustomForm* Form, const std::vector<TWinControl*>& Stops, TWinControl* Expected) {
    testing_vcl::RunUntil([&] { return FocusedStop(Form, Stops) == Expected; }, 2000);
}

// Tab once to enter the window's cycle, then once per stop: the focus visits every stop once in
// tab order, shows on the screen, and is back where it entered; Shift+Tab walks the same way
// backwards. With Window, every focused stop is grabbed.
void WalkTabStops(TCustomForm* Form, const String& Window) {
    SCOPED_TRACE(Window);
    MoveTo(0, 0);  // no control lit by the pointer
    const std::vector<TWinControl*> stops = TabStops(Form);
    ASSERT_FALSE(stops.empty());
    const int n = static_cast<int>(stops.size());
    Key("Tab");
    TWinControl* entered = FocusedStop(Form, stops);
    ASSERT_NE(entered, nullptr) << "Tab put the focus on a stop; active: " << NameOf(Form->GetActiveControl());
    const int first = static_cast<int>(std::find(stops.begin(), stops.end(), entered) - stops.begin());
    for (int step = 1; step <= n; ++step) {
        TWinControl* before = FocusedStop(Form, stops);
        ASSERT_NE(before, nullptr) << "the focus left the stops; active: " << NameOf(Form->GetActiveControl());
        const std::vector<TColor> focusedLook = testing_x::ScreenArea(ScreenArea(before));
        if (!Window.empty()) SaveRender(Window, (first + step - 1) % n, before);
        Key("Tab");
        TWinControl* expected = stops[static_cast<size_t>((first + step) % n)];
        FocusReaches(Form, stops, expected);
        EXPECT_EQ(NameOf(FocusedStop(Form, stops)), NameOf(expected)) << "Tab " << step << " from " << NameOf(before);
        if (n > 1) {
            Settle(50);
            EXPECT_GT(DifferingPixels(focusedLook, testing_x::ScreenArea(ScreenArea(before))), 0)
                << NameOf(before) << " looks the same with and without the focus";
        }
    }
    EXPECT_EQ(FocusedStop(Form, stops), entered) << "around to where the walk began";
    for (int step = 1; step <= n; ++step) {
        Key("Tab", true);
        TWinControl* expected = stops[static_cast<size_t>(((first - step) % n + n) % n)];
        FocusReaches(Form, stops, expected);
        EXPECT_EQ(NameOf(FocusedStop(Form, stops)), NameOf(expected)) << "Shift+Tab " << step;
    }
    EXPECT_EQ(FocusedStop(Form, stops), entered);
}

class EveryTabStop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!OnRealDisplay()) return;
        program = new testing_x::TProgramOnScreen("everytabstop");
        program->Ask().ModalTimeoutMs = 60000;
        Language::LoadLanguageFile("English.ini");
        UILanguage = "English.ini";
        ApplyLanguageToAllForms(MainWindow);
    }
    static void TearDownTestSuite() {
        delete program;
        program = nullptr;
    }
    void SetUp() override {
        if (!OnRealDisplay()) GTEST_SKIP() << "no X display";
    }
    void TearDown() override {
        if (!OnRealDisplay()) return;
        EXPECT_TRUE(program->Ask().Failures.empty());
        program->Ask().Failures.clear();
    }

    static void ShowOnScreen(TForm* Form) {
        Form->Show();
        ASSERT_TRUE(testing_vcl::RunUntil([&] { return Form->GetVisible(); }));
        Settle(300);
    }
    // Two clip rows in the shown clip editor.
    static void AddTwoClips() {
        for (const char* name : {"first.mpg", "second.mpg"}) {
            auto clip = std::make_unique<TClipInfo>();
            clip->SetFileName(program->Path() + "/" + name);
            clip->SetMediaInfo(100, 25, 0, 160, 120, 2, 48000, 0, 0, 0);
            SetupClipWindow->AddClipRow(clip.release());
        }
        Settle(200);
    }

    static testing_x::TProgramOnScreen* program;
};

testing_x::TProgramOnScreen* EveryTabStop::program = nullptr;

TEST_F(EveryTabStop, TabWalksEveryWindowAroundAndBack) {
    for (const testing_x::TShownWindow& s : testing_x::EveryProgramWindow()) {
        TForm* form = s.prepare();
        ShowOnScreen(form);
        WalkTabStops(form, s.name);
        form->Hide();
        testing_vcl::RunFor(50);
    }
}

// The converter's sixth stop is its quality list; Tab goes on past it and around.
TEST_F(EveryTabStop, TheConverterTabsPastItsQualityList) {
    ConvertWindow->SetConvertMode();
    ShowOnScreen(ConvertWindow);
    for (int i = 0; i < 12; ++i) Key("Tab");
    EXPECT_NE(ConvertWindow->GetActiveControl(), nullptr);
    WalkTabStops(ConvertWindow, "");
    ConvertWindow->Hide();
}

// A clip row's subtitle strip opens the subtitle dialog: Tab walks the dialog, Escape still
// cancels it, and Tab walks the clip editor afterwards.
TEST_F(EveryTabStop, TheClipEditorAfterItsSubtitleDialog) {
    SetupClipWindow->SetBuilderMode();
    ShowOnScreen(SetupClipWindow);
    AddTwoClips();
    ASSERT_EQ(ClipInfo.size(), 2u);
    bool walked = false;
    DuringModal(program->Ask(), [&](TCustomForm* Dialog) {
        WalkTabStops(Dialog, "");
        Key("Escape");
        walked = true;
    });
    ClickOn(ClipInfo[0]->SrtIcon);
    ASSERT_TRUE(testing_vcl::RunUntil([&] { return walked && !SetupSubtitleWindow->GetVisible(); }, 20000));
    WalkTabStops(SetupClipWindow, "");
    SetupClipWindow->Hide();
    Pubfunction::ClearClipInfo();
}

// A double click on a menu text opens the text dialog: Tab walks it, Escape cancels it, and Tab
// walks the menu designer afterwards.
TEST_F(EveryTabStop, TheMenuDesignerAfterEditingAText) {
    SetupMenuWindow->SetupForCompiler();
    ShowOnScreen(SetupMenuWindow);
    TLabel* label = SetupMenuWindow->Backgrounds().AddTextLabel(40, 40);
    ASSERT_NE(label, nullptr);
    Settle(200);
    bool walked = false;
    DuringModal(program->Ask(), [&](TCustomForm* Dialog) {
        WalkTabStops(Dialog, "");
        Key("Escape");
        walked = true;
    });
    DoubleClickOn(label);
    ASSERT_TRUE(testing_vcl::RunUntil([&] { return walked && !SetupTextWindow->GetVisible(); }, 20000));
    WalkTabStops(SetupMenuWindow, "");
    SetupMenuWindow->Hide();
}

// The burner's device window, opened with a click and closed with Escape, hands the keyboard back
// to the burner, whose controls Tab walks (on the scripted drive layer, one blank DVD-R).
TEST_F(EveryTabStop, TheBurnerAfterItsDeviceWindowClosedWithEscape) {
    fake_starburn::Reset();
    ASSERT_TRUE(fake_starburn::RegisterBackend(fake_starburn::FakeApi()));
    StarBurnSdkUnload();
    auto& drives = fake_starburn::State().drives;
    drives.emplace_back();
    drives.back().name = "CdRom0";
    drives.back().address[3] = 1;
    drives.back().mediaType = 13;
    BurnWindow->SetBurnMode();
    ShowOnScreen(BurnWindow);
    bool escaped = false;
    DuringModal(program->Ask(), [&](TCustomForm* Dialog) {
        EXPECT_EQ(Dialog, DeviceWindow);
        Key("Escape");
        escaped = true;
    });
    ClickOn(BurnWindow->suiImageButton_Device);
    EXPECT_TRUE(testing_vcl::RunUntil([&] { return escaped && !DeviceWindow->GetVisible(); }, 20000));
    WalkTabStops(BurnWindow, "");
    BurnWindow->Hide();
    CDevice::Devices().clear();
    StarBurnSdkUnload();
    Win32_UnregisterModule("starburn.dll");
}

// Return still presses the default button and Escape the cancel button of a dialog whose
// controls were walked with Tab, from an edit that takes neither key.
TEST_F(EveryTabStop, ReturnAndEscapeKeepTheirMeaningAfterTab) {
    const std::pair<const char*, TModalResult> keys[] = {{"Return", mrOk}, {"Escape", mrCancel}};
    for (const auto& [key, wanted] : keys) {
        bool onEdit = false;
        DuringModal(program->Ask(), [&, key = key](TCustomForm* Dialog) {
            for (int i = 0; i < 40 && Dialog->GetActiveControl() != OptionWindow->suiEdit_OutputFolder; ++i) Key("Tab");
            onEdit = Dialog->GetActiveControl() == OptionWindow->suiEdit_OutputFolder;
            Key(key);
        });
        EXPECT_EQ(OptionWindow->ShowModal(), wanted) << key;
        EXPECT_TRUE(onEdit) << key;
    }
}

// The main window's Tab order begins with the four mode buttons: the keyboard starts at the
// first one when the window first shows, and the mode it reaches is described as hovering over
// its button describes it.
TEST_F(EveryTabStop, TheMainWindowBeginsWithTheModesAndDescribesThem) {
    MainWindow->SetActiveControl(nullptr);   // as at the program's start
    ShowOnScreen(MainWindow);
    MoveTo(0, 0);
    const std::vector<TWinControl*> stops = TabStops(MainWindow);
    ASSERT_GE(stops.size(), 4u);
    const std::pair<TWinControl*, TImage*> modes[] = {{MainWindow->suiImageButton_Builder, MainWindow->Image_Builder},
                                                      {MainWindow->suiImageButton_Converter, MainWindow->Image_Vob},
                                                      {MainWindow->suiImageButton_Compiler, MainWindow->Image_Menu},
                                                      {MainWindow->suiImageButton_Burner, MainWindow->Image_Burn}};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(NameOf(stops[i]), NameOf(modes[i].first)) << i;
    EXPECT_EQ(NameOf(FocusedStop(MainWindow, stops)), "suiImageButton_Builder") << "the keyboard starts at the first mode";
    EXPECT_TRUE(MainWindow->Image_Builder->GetVisible());
    for (int i = 0; i < 20 && FocusedStop(MainWindow, stops) != stops.back(); ++i) Key("Tab");
    ASSERT_EQ(FocusedStop(MainWindow, stops), stops.back());
    for (const auto& [button, picture] : modes) {
        Key("Tab");
        FocusReaches(MainWindow, stops, button);
        EXPECT_EQ(NameOf(FocusedStop(MainWindow, stops)), NameOf(button));
        for (const auto& other : modes)
            EXPECT_EQ(other.second->GetVisible(), other.second == picture) << NameOf(button) << " shows " << NameOf(other.second);
    }
    MainWindow->Hide();
}

// Start pressed with the keyboard hands the keyboard to Stop, in Start's place, while the run
// lasts; Start takes it back at the end (the burner, one blank DVD+R on the scripted drive layer).
TEST_F(EveryTabStop, StartHandsTheKeyboardToStop) {
    fake_starburn::Reset();
    ASSERT_TRUE(fake_starburn::RegisterBackend(fake_starburn::FakeApi()));
    StarBurnSdkUnload();
    auto& drives = fake_starburn::State().drives;
    drives.emplace_back();
    drives.back().name = "CdRom0";
    drives.back().address[3] = 1;
    drives.back().mediaType = 13;
    drives.back().nwaValid = false;
    drives.back().writeMs = 1500;
    const fs::path dvd = fs::path(program->Path()) / "keyboard_dvd" / "VIDEO_TS";
    fs::create_directories(dvd);
    std::ofstream(dvd / "VIDEO_TS.IFO") << std::string(4096, 'i');
    BurnWindow->SetBurnMode();
    BurnWindow->SetBurnSource(true, dvd.string() + "/", 1);
    ShowOnScreen(BurnWindow);
    MoveTo(0, 0);
    const std::vector<TWinControl*> stops = TabStops(BurnWindow);
    for (int i = 0; i < 30 && FocusedStop(BurnWindow, stops) != BurnWindow->suiImageButton_Start; ++i) Key("Tab");
    ASSERT_EQ(FocusedStop(BurnWindow, stops), BurnWindow->suiImageButton_Start);
    String focusedMidRun;
    TTimer watch(nullptr);
    watch.SetInterval(20);
    watch.OnTimer = [&](TObject*) {
        if (focusedMidRun.empty() && BurnWindow->suiImageButton_Stop->GetVisible())
            focusedMidRun = NameOf(BurnWindow->GetActiveControl());
    };
    watch.SetEnabled(true);
    Key("space");
    EXPECT_TRUE(testing_vcl::RunUntil([&] { return !focusedMidRun.empty() && BurnWindow->suiImageButton_Start->GetVisible(); }, 20000));
    watch.SetEnabled(false);
    EXPECT_EQ(focusedMidRun, "suiImageButton_Stop");
    EXPECT_EQ(NameOf(BurnWindow->GetActiveControl()), "suiImageButton_Start");
    BurnWindow->Hide();
    fs::remove_all(dvd.parent_path());
    CDevice::Devices().clear();
    StarBurnSdkUnload();
    Win32_UnregisterModule("starburn.dll");
}

}  // namespace
