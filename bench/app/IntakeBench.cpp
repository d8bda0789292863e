// Adding clips to the clip list editor, against the media library's own information call on the
// same files, in one process. Three runs: the library's information call on every file; the
// editor adding them all on the real library (its time per clip over the library's is the
// ratio); the editor again with the library's entry points timed, for the time each clip took.
// The last line reads "ours/library R" with the first and last 20 clips' times.
//   intake_bench WORK_FOLDER CLIP...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/Main_Window.h"
#include "forms/Option_Window.h"
#include "app/SetupClip_Window.h"
#include "core/MediaLibrary.h"
#include "libs/corvane/CorvaneDLL.h"
#include "core/Pubfunction.h"
#include "menu/SetupMenu_Window.h"
#include "model/CustomClass.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Interaction.h"
#include "platform/vcl/Widgets.h"

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

double Ms(TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The real library's entry points behind a stand-in that notes when each file's information is
// asked for: one clip's time is the time from its call to the next clip's.
struct TTimedLibrary {
    HMODULE Real = nullptr;
    X_GetFileinfo_GetPic_fn Info = nullptr;
    std::vector<TClock::time_point> Calls;
    TClock::duration InCalls{};  // inside the information call
};
TTimedLibrary Timed;

int TimedInfo(const char* Path, int Words, std::int32_t* Record) {
    const auto start = TClock::now();
    Timed.Calls.push_back(start);
    const int result = Timed.Info(Path, Words, Record);
    Timed.InCalls += TClock::now() - start;
    return result;
}

template <typename T>
FARPROC Entry(T Function) { return reinterpret_cast<FARPROC>(Function); }

bool RegisterTimedLibrary() {
    Timed.Real = LoadLibraryA(MediaLibraryName);
    if (Timed.Real == nullptr) return false;
    Timed.Info = reinterpret_cast<X_GetFileinfo_GetPic_fn>(GetProcAddress(Timed.Real, "X_GetFileinfo_GetPic"));
    FARPROC frame = GetProcAddress(Timed.Real, "X_Get_Frame");
    if (Timed.Info == nullptr || frame == nullptr) return false;
    Win32_RegisterModule(MediaLibraryName, {{"X_GetFileinfo_GetPic", Entry(&TimedInfo)},
                                            {"X_Get_Frame", frame},
                                            {"X_GetFrame_Init", GetProcAddress(Timed.Real, "X_GetFrame_Init")},
                                            {"X_Set_NextFrame_Time", GetProcAddress(Timed.Real, "X_Set_NextFrame_Time")},
                                            {"X_GetFrame_UnInit", GetProcAddress(Timed.Real, "X_GetFrame_UnInit")}});
    return true;
}

// Mean time per clip of Count clips from First, each ending where the next one's call starts.
double MeanClipMs(std::size_t First, std::size_t Count, TClock::time_point End) {
    TClock::duration spent{};
    for (std::size_t i = First; i < First + Count && i < Timed.Calls.size(); ++i)
        spent += (i + 1 < Timed.Calls.size() ? Timed.Calls[i + 1] : End) - Timed.Calls[i];
    return Ms(spent) / static_cast<double>(Count);
}

// One batch through the Add button's path; the editor is emptied first, as closing it does.
TClock::duration AddAll() {
    SetupClipWindow->Close();
    SetupClipWindow->SetBuilderMode();
    SetupClipWindow->Show();
    Application->ProcessMessages();
    const auto start = TClock::now();
    SetupClipWindow->AddFiles();
    return TClock::now() - start;
}

// The open dialog answers the clips; every message box is answered OK.
class TBenchInteraction : public TInteractionService {
public:
    explicit TBenchInteraction(std::vector<String> Files) : m_files(std::move(Files)) {}
    TModalResult MessageBox(const String& Text, const String&, TMsgDlgType, TMsgDlgButtons) override {
        std::fprintf(stderr, "message: %s\n", Text.c_str());
        return mrOk;
    }
    bool FileDialog(const TFileDialogRequest&, TFileDialogAnswer& Answer) override {
        Answer.Files = m_files;
        return true;
    }
    bool SelectDirectory(const String&, const String&, String&) override { return false; }
    bool ChooseColor(TColor&) override { return false; }
    TModalResult ShowModal(TCustomForm*, const std::function<TModalResult()>&) override { return mrCancel; }
    TMenuItem* TrackPopupMenu(TPopupMenu*, int, int) override { return nullptr; }

private:
    std::vector<String> m_files;
};

// The library's information call on every file, the library loaded once.
double LibraryMsPerClip(const std::vector<String>& Files) {
    auto library = TMediaLibrary::Load(TMediaEntries::Information);
    if (!library) return -1;
    TClock::duration spent{};
    for (const String& file : Files) {
        TMediaInfoRecord record;
        const auto start = TClock::now();
        library->GetFileInfo(file, record);
        spent += TClock::now() - start;
    }
    return Ms(spent) / static_cast<double>(Files.size());
}

// A program folder of the bench's own: the shipped RES and a plain Option.ini.
void OpenProgramFolder(const fs::path& Folder) {
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    fs::copy(fs::path(ExePath) / "RES", Folder / "RES", fs::copy_options::recursive);
    std::ofstream(Folder / "Option.ini") << "[Option]\nUseDefault=0\nDVDType=1\nOpenDialogFilter=Video|*.*\n";
    ExePath = Folder.string() + "/";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: intake_bench WORK_FOLDER CLIP...\n");
        return 2;
    }
    Vcl_InitWidgets(argc, argv);
    Application->Initialize();
    std::vector<String> files(argv + 2, argv + argc);
    OpenProgramFolder(fs::path(argv[1]) / "program");
    TBenchInteraction interaction(files);
    SetInteractionService(&interaction);

    const double library = LibraryMsPerClip(files);

    MainWindow = new TMainWindow(nullptr);
    MainWindow->AfterConstruction();
    OptionWindow = new TOptionWindow(nullptr);
    OptionWindow->AfterConstruction();
    SetupClipWindow = new TSetupClipWindow(nullptr);
    SetupClipWindow->AfterConstruction();
    SetupMenuWindow = new TSetupMenuWindow(nullptr);
    SetupMenuWindow->AfterConstruction();

    const double n = static_cast<double>(files.size());
    const double editor = Ms(AddAll()) / n;
    const std::size_t added = ClipInfo.size();

    if (!RegisterTimedLibrary()) return 1;
    const auto timedStart = TClock::now();
    const double timed = Ms(AddAll()) / n;
    const auto timedEnd = TClock::now();
    const std::size_t tail = std::min<std::size_t>(20, Timed.Calls.size());
    const double first = MeanClipMs(0, tail, timedEnd);
    const double last = MeanClipMs(Timed.Calls.size() - tail, tail, timedEnd);
    (void)timedStart;

    std::printf("clips: %zu of %zu added\n", added, files.size());
    std::printf("library information call: %.2f ms a clip\n", library);
    std::printf("editor: %.2f ms a clip (timed run: %.2f ms a clip, %.2f of them in the information call)\n", editor,
                timed, Ms(Timed.InCalls) / n);
    std::printf("ours/library %.2f  first 20: %.2f ms a clip  last 20: %.2f ms a clip\n",
                library > 0 ? editor / library : 0.0, first, last);
    SetupClipWindow->Close();
    SetInteractionService(nullptr);
    return added == files.size() ? 0 : 1;
}
