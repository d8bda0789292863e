// Full menus on the disc: twelve clips on the title menu and twelve chapters on a chapter menu,
// each with its back button, laid out as the designer lays them out, through a whole Builder run
// with the real media and authoring modules. The disc is read back with libdvdread (every button
// in every display group a player may use, every one reachable with the arrow keys) and played
// from first play with libdvdnav (every button leads where its designer button says). The discs
// stay in build/e2e/twelve/<case>/ and the wide one's menus in build/renders/menus/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "core/MenuLayout.h"
#include "core/Pubfunction.h"
#include "model/CustomClass.h"
#include "model/MenuObjects.h"
#include "platform/vcl/PngWriter.h"
#include "forms/WindowChain.h"
#include "platform/vcl/SysUtils.h"
#include "productionwindows/Builder_Window.h"
#include "tests/support/ClipRecords.h"
#include "tests/support/DvdDisc.h"
#include "tests/support/DvdPlayer.h"
#include "tests/support/KeptRun.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/Shell.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_vcl;

const fs::path kBuild = fs::path(TEST_PEER_DIR) / "../..";
constexpr int kBackWidth = 72;   // RES/BackBmp.bmp
constexpr int kBackHeight = 32;

// The buttons a player reaches from button 1 with the arrow keys.
std::set<int> Reached(const std::vector<std::vector<int>>& Links) {
    std::set<int> seen{1};
    std::vector<int> open{1};
    while (!open.empty()) {
        const int b = open.back();
        open.pop_back();
        for (int next : Links[static_cast<size_t>(b - 1)])
            if (next >= 1 && next <= static_cast<int>(Links.size()) && seen.insert(next).second) open.push_back(next);
    }
    return seen;
}

// Every display group of the menu holds all its buttons, on their places, each reachable and
// each arrow leading to a button that is there.
void ExpectEveryButtonInEveryGroup(const std::string& Dest, int MenuPgc, int Buttons, const std::string& What) {
    const std::vector<TButtonGroup> groups = MenuButtonGroups(Dest, 1, MenuPgc);
    ASSERT_FALSE(groups.empty()) << What;
    const std::vector<TButtonRect> rects = MenuButtonRects(Dest, 1, MenuPgc);
    for (const TButtonGroup& g : groups) {
        const std::string where = What + ", display group " + std::to_string(g.i_DisplayType);
        ASSERT_EQ(static_cast<int>(g.Rects.size()), Buttons) << where;
        EXPECT_EQ(g.Rects, rects) << where;
        for (int b = 0; b < Buttons; ++b) {
            const TButtonRect& r = g.Rects[static_cast<size_t>(b)];
            EXPECT_LT(r.X0, r.X1) << where << " button " << b + 1;
            EXPECT_LT(r.Y0, r.Y1) << where << " button " << b + 1;
            for (int next : g.Links[static_cast<size_t>(b)])
                EXPECT_TRUE(next >= 1 && next <= Buttons) << where << " button " << b + 1 << " leads to " << next;
        }
        EXPECT_EQ(static_cast<int>(Reached(g.Links).size()), Buttons) << where << ": not every button is reachable";
    }
}

// The disc's menu as a wide screen shows it, with the disc's own button rectangles drawn over it.
void RenderDiscMenu(const std::string& Vob, const std::vector<TButtonRect>& Rects, const fs::path& Png) {
    const std::string frame = (Png.parent_path() / (Png.stem().string() + "_frame.bmp")).string();
    ASSERT_TRUE(Ffmpeg("-i " + Quote(Vob) + " -frames:v 1 -pix_fmt bgr24", frame));
    TBitmap picture;
    picture.LoadFromFile(frame);
    TCanvas* canvas = picture.GetCanvas();
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->GetPen()->SetWidth(2);
    for (size_t i = 0; i < Rects.size(); ++i) {
        canvas->GetPen()->SetColor(i == 0 ? clYellow : clLime);
        canvas->Rectangle(Rects[i].X0, Rects[i].Y0, Rects[i].X1, Rects[i].Y1);
    }
    const std::string stored = (Png.parent_path() / (Png.stem().string() + "_stored.png")).string();
    SaveBitmapToPng(picture, stored);
    EXPECT_TRUE(Ffmpeg("-i " + Quote(stored) + " -vf scale=" + std::to_string(picture.GetHeight() * 16 / 9) + ":" +
                           std::to_string(picture.GetHeight()),
                       Png.string()));
    fs::remove(frame);
    fs::remove(stored);
}

struct TDiscCase {
    const char* name;
    int aspect;            // 1 4:3, 2 16:9
    int standard;          // 1 NTSC, 2 PAL
    int safeDistance;
};

void PrintTo(const TDiscCase& c, std::ostream* os) { *os << c.name; }

class productionTwelveButtons : public ::testing::TestWithParam<TDiscCase> {
protected:
    void SetUp() override {
        if (!ProgramsThere("ffmpeg spumux dvdauthor"))
            GTEST_SKIP() << "ffmpeg, spumux and dvdauthor are needed";
        savedSafeDistance = i_CreateMenuSafeDistance;
        root = fs::weakly_canonical(kBuild / "e2e/twelve").string();
        const std::string name = GetParam().name;
        run = std::make_unique<TKeptRun>(root, name);
        ASSERT_TRUE(run->Made());
        output = run->Output();
        Win32_SetOpener([](const std::string&) { return true; });
        installed = std::make_unique<TInstallInteraction>(ask);
    }
    void TearDown() override {
        Win32_SetOpener(nullptr);
        installed.reset();
        Pubfunction::ClearClipInfo();
        b_VideoForamt = false;
        i_CreateMenuSafeDistance = savedSafeDistance;
        run.reset();
    }
    TClipInfo* AddClip(const std::string& Source, int Seconds, int W, int H, int AspectCode) {
        const auto colour = static_cast<TColor>(0x305090 + 0x0A0C10 * static_cast<int>(ClipInfo.size()));
        return AddDesignedClip(Source, Seconds, W, H, AspectCode, colour);
    }

    TTempFolder src{"twelve buttons src"};
    std::unique_ptr<TKeptRun> run;
    int savedSafeDistance = 10;
    std::string root, output;
    TScriptedInteraction ask;
    std::unique_ptr<TInstallInteraction> installed;
};

// The designer's automatic layout of Buttons and the back place it keeps free beside them.
TPoint LayOut(const std::vector<TControl*>& Buttons, int PreviewHeight, int SafeDistance) {
    std::vector<MenuLayout::TBounds> boxes;
    for (const TControl* b : Buttons) boxes.push_back({0, 0, b->GetWidth(), b->GetHeight()});
    MenuLayout::LayOutGrid(boxes, kBackWidth, kBackHeight, PreviewHeight, SafeDistance);
    for (size_t i = 0; i < Buttons.size(); ++i) Buttons[i]->SetBounds(boxes[i].Left, boxes[i].Top, boxes[i].Width, boxes[i].Height);
    const TPoint corner = MenuLayout::ClampPlacement(0, 1000, kBackWidth, kBackHeight, PreviewHeight, SafeDistance);
    const auto back = MenuLayout::FreeBackPlace(corner, kBackWidth, kBackHeight, boxes, PreviewHeight, SafeDistance);
    EXPECT_TRUE(back.has_value());
    return back.value_or(corner);
}

TEST_P(productionTwelveButtons, EveryButtonOnTheDiscLeadsToItsPlace) {
    const TDiscCase& c = GetParam();
    const bool wide = c.aspect == 2;
    const bool pal = c.standard == 2;
    const std::string rate = pal ? "25" : "30000/1001";
    const std::string size = wide ? "256x144" : "192x144";
    ASSERT_TRUE(Ffmpeg("-f lavfi -i testsrc2=s=" + size + ":r=" + rate + ":d=12 -f lavfi -i sine=d=12 -c:v libx264 -pix_fmt yuv420p -c:a aac",
                       src["twelve chapters.mp4"]));
    ASSERT_TRUE(Ffmpeg("-f lavfi -i smptebars=s=" + size + ":r=" + rate + ":d=1 -f lavfi -i sine=f=660:d=1 -c:v libx264 -pix_fmt yuv420p -c:a aac",
                       src["short clip.mp4"]));
    i_CreateMenuSafeDistance = c.safeDistance;
    b_VideoForamt = !pal;
    const int w = wide ? 256 : 192, aspectCode = wide ? 3 : 1;
    const int previewHeight = MenuLayout::PreviewHeight(wide ? MenuLayout::TMenuAspect::Wide16x9 : MenuLayout::TMenuAspect::Standard4x3);

    // Twelve title buttons; the first clip has a chapter menu of twelve chapters, one a second.
    std::vector<TControl*> titleButtons;
    for (int k = 0; k < 12; ++k) {
        TClipInfo* clip = AddClip(src[k == 0 ? "twelve chapters.mp4" : "short clip.mp4"], k == 0 ? 12 : 1, w, 144, aspectCode);
        clip->TitleButton = new TButtonImage(nullptr, clip);
        clip->TitleButton->SetPicture(clip->Picture, 104, 78);
        titleButtons.push_back(clip->TitleButton);
    }
    const TPoint titleBack = LayOut(titleButtons, previewHeight, c.safeDistance);
    TClipInfo* chaptered = ClipInfo[0];
    chaptered->ChapterMenu = new TSubChapter(chaptered);
    std::unique_ptr<TBitmap> frame(SolidBitmap(80, 60, clYellow));
    for (int t = 0; t < 12; ++t) chaptered->ChapterMenu->AddButton(frame.get(), t);
    const std::vector<TControl*> chapterButtons(chaptered->ChapterMenu->Buttons.begin(), chaptered->ChapterMenu->Buttons.end());
    const TPoint chapterBack = LayOut(chapterButtons, previewHeight, c.safeDistance);
    chaptered->ChapterMenu->i_BackX = chapterBack.x;
    chaptered->ChapterMenu->i_BackY = chapterBack.y;

    std::string volume = std::string("TWELVE_") + c.name;
    std::transform(volume.begin(), volume.end(), volume.begin(), [](unsigned char ch) { return std::toupper(ch); });
    const std::string dest = output + "/" + volume;
    auto window = std::make_unique<TBuilderWindow>(nullptr);
    window->i_Aspect = c.aspect;
    window->b_TitleMenu = true;
    window->b_RootMenu = true;
    // The designer's title-menu back position, as a designer above the window would give it.
    TTitleMenuState designer;
    designer.i_TitleBackX = titleBack.x;
    designer.i_TitleBackY = titleBack.y;
    WindowChain::DesignerTitleMenuHook = [&designer] { return &designer; };
    struct TUnhook {
        ~TUnhook() { WindowChain::DesignerTitleMenuHook = nullptr; }
    } unhook;
    window->SetBuildMode();
    window->Show();
    window->suiEdit_VolumeName->SetText(volume);
    if (pal) window->suiCheckBox_PAL->SetChecked(true);
    ask.MessageAnswers.push_back(mrCancel);  // no burner: go on without burning
    window->suiImageButton_StartClick(nullptr);
    TStrings* log = window->Memo_Msg->GetLines();
    ASSERT_EQ(log->Strings(log->Count() - 1), "<<< Process finish -- " + dest + "/VIDEO_TS") << log->GetText();
    const std::string temp = window->Job().WorkFolder();

    // What a player reads: twelve titles, the title menu and the chapter menu with 13 buttons
    // each (the back button first), every one in every display group on its place.
    ASSERT_EQ(TitleCount(dest), 12);
    EXPECT_EQ(TitleSetStreams(dest, 1).b_Wide, wide);
    EXPECT_EQ(MenuButtons(dest, 1), (std::vector<int>{13, 13})) << "the title menu, then the chapter menu";
    EXPECT_EQ(MenuButtonRects(dest, 1, 1), SpumuxButtons(temp + "Title.xml"));
    EXPECT_EQ(MenuButtonRects(dest, 1, 2), SpumuxButtons(temp + "Chapter_0.xml"));
    ExpectEveryButtonInEveryGroup(dest, 1, 13, "the title menu");
    ExpectEveryButtonInEveryGroup(dest, 2, 13, "the chapter menu");
    EXPECT_EQ(MenuButtonGroups(dest, 1, 1).size(), wide ? 2u : 1u) << "wide and letterbox for a wide menu";

    // libdvdnav from first play: each button where its designer button leads.
    const TDiscPlace rootMenu = MenuPlace(0, 1, 2), titleMenu = MenuPlace(1, 1, 13), chapterMenu = MenuPlace(1, 2, 13);
    struct TPath { std::vector<int> Buttons; TDiscPlace Where; };
    std::vector<TPath> paths = {{{}, rootMenu}, {{2}, titleMenu}, {{2, 1}, rootMenu}, {{2, 2}, chapterMenu},
                                {{2, 2, 1}, titleMenu}};
    for (int k = 2; k <= 12; ++k) paths.push_back({{2, k + 1}, TitlePlace(k, 1)});
    for (int j = 1; j <= 12; ++j) paths.push_back({{2, 2, j + 1}, TitlePlace(1, j)});
    std::set<int> titles;
    for (const TPath& p : paths) {
        std::string route;
        for (int b : p.Buttons) route += std::to_string(b) + " ";
        const TDiscPlace reached = PlayPath(dest, p.Buttons);
        EXPECT_EQ(reached.Text(), p.Where.Text()) << "buttons " << route;
        if (reached.Kind == TDiscPlace::InTitle) titles.insert(reached.Title);
    }
    EXPECT_EQ(titles.size(), 12u) << "every title is reached from a menu";

    if (wide) {
        // For a person to look at: the menus as made and as the disc's buttons lie over them.
        const fs::path renders = kBuild / "renders/menus";
        fs::create_directories(renders);
        const std::string tag = std::string("Twelve_") + c.name;
        fs::copy_file(temp + "Title.bmp", renders / (tag + "_Title.bmp"), fs::copy_options::overwrite_existing);
        RenderDiscMenu(dest + "/VIDEO_TS/VTS_01_0.VOB", MenuButtonRects(dest, 1, 1), renders / (tag + "_DiscTitleMenu.png"));
        RenderDiscMenu(temp + "Chapter_0.vob", MenuButtonRects(dest, 1, 2), renders / (tag + "_DiscChapterMenu.png"));
    }
    window->Close();
    std::error_code ec;
    fs::remove_all(root + "/" + c.name, ec);
    fs::rename(dest, root + "/" + c.name, ec);
}

INSTANTIATE_TEST_SUITE_P(Discs, productionTwelveButtons,
                         ::testing::Values(TDiscCase{"Pal16x9", 2, 2, 10}, TDiscCase{"Ntsc16x9WideSafeFrame", 2, 1, 40},
                                           TDiscCase{"Ntsc4x3", 1, 1, 10}, TDiscCase{"Pal4x3WideSafeFrame", 1, 2, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
