/*
 * Reads an authored DVD folder with libdvdread and turns its IFO tables and menu navigation packs
 * into plain values for tests: the title count, title lengths, chapter starts, menu button counts,
 * rectangles, groups and links, and a title set's video, audio and sub-picture attributes. Each
 * disc reader opens the disc again on every call. When the disc, an IFO or the requested title or
 * menu does not read, it returns an empty result or -1. Readers and IFO handles are held in
 * unique_ptr with closers, so every early return closes them. SpumuxButtons reads no disc: it
 * pulls the button rectangles out of a spumux XML file with a regex.
 */
#include "tests/support/DvdDisc.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/nav_read.h>

#include <memory>
#include <regex>

#include "tests/support/TempFolder.h"

namespace testing_vcl {

namespace {

struct DvdCloser {
    void operator()(dvd_reader_t* d) const { DVDClose(d); }
};
struct IfoCloser {
    void operator()(ifo_handle_t* i) const { ifoClose(i); }
};
using TDvd = std::unique_ptr<dvd_reader_t, DvdCloser>;
using TIfo = std::unique_ptr<ifo_handle_t, IfoCloser>;

// Each nibble holds one decimal digit: 0x59 gives 5*10+9 = 59.
int Bcd(uint8_t v) { return (v >> 4) * 10 + (v & 0x0F); }

double Seconds(const dvd_time_t& t) {
    // The top two bits of frame_u give the frame rate: 1 means 25 fps, and any other value is
    // taken as 29.97. The low six bits hold the frame count in BCD. For example, minute 0x01,
    // second 0x30 and frame_u 0x52 give 60 + 30 + 12/25 = 90.48 s.
    const double fps = (t.frame_u >> 6) == 1 ? 25.0 : 29.97;
    return Bcd(t.hour) * 3600.0 + Bcd(t.minute) * 60.0 + Bcd(t.second) + Bcd(t.frame_u & 0x3F) / fps;
}

// The first navigation pack of the menu PGC's first cell.
bool MenuPci(dvd_reader_t* Dvd, int TitleSet, const pgc_t* Pgc, pci_t& Pci) {
    if (Pgc == nullptr || Pgc->nr_of_cells == 0 || Pgc->cell_playback == nullptr) return false;
    dvd_file_t* file = DVDOpenFile(Dvd, TitleSet, DVD_READ_MENU_VOBS);
    if (file == nullptr) return false;
    unsigned char block[DVD_VIDEO_LB_LEN];
    // The cell's first sector counts from the start of the menu VOBs. The one 2048-byte block read
    // there is the navigation pack the cell begins with.
    const ssize_t got = DVDReadBlocks(file, static_cast<int>(Pgc->cell_playback[0].first_sector), 1, block);
    DVDCloseFile(file);
    if (got != 1) return false;
    Pci = pci_t{};
    // PCI data starts 0x2d bytes into the navigation pack, and navRead_PCI fills the zeroed struct
    // from there.
    navRead_PCI(&Pci, block + 0x2d);
    return true;
}

const pgcit_t* MenuPgcs(const ifo_handle_t* Ifo) {
    // Only the first language unit is read, so menus in any other language unit are never seen.
    if (Ifo == nullptr || Ifo->pgci_ut == nullptr || Ifo->pgci_ut->nr_of_lus == 0) return nullptr;
    return Ifo->pgci_ut->lu[0].pgcit;
}

}  // namespace

std::vector<double> ChapterStarts(const std::string& Folder, int Title) {
    std::vector<double> starts;
    TDvd dvd(DVDOpen(Folder.c_str()));
    if (!dvd) return starts;
    TIfo vmg(ifoOpen(dvd.get(), 0));
    // Titles count from 1. title_set_nr and vts_ttn map the disc title to its title set and to its
    // title number inside that set.
    if (!vmg || vmg->tt_srpt == nullptr || Title < 1 || Title > vmg->tt_srpt->nr_of_srpts) return starts;
    const title_info_t info = vmg->tt_srpt->title[Title - 1];
    TIfo vts(ifoOpen(dvd.get(), info.title_set_nr));
    if (!vts) return starts;
    const ttu_t& ttu = vts->vts_ptt_srpt->title[info.vts_ttn - 1];
    // Each part-of-title is one chapter. It names a PGC and a program, program_map gives that
    // program's first cell (from 1), and the chapter's start is the sum of the playing times of
    // the cells before it. For example, with cells of 10 s and 15 s, a chapter at cell 3 starts at
    // 25 s.
    for (int c = 0; c < ttu.nr_of_ptts; ++c) {
        const pgc_t* pgc = vts->vts_pgcit->pgci_srp[ttu.ptt[c].pgcn - 1].pgc;
        const int firstCell = pgc->program_map[ttu.ptt[c].pgn - 1];
        double at = 0;
        for (int k = 0; k + 1 < firstCell; ++k) at += Seconds(pgc->cell_playback[k].playback_time);
        starts.push_back(at);
    }
    return starts;
}

double TitleSeconds(const std::string& Folder, int Title) {
    TDvd dvd(DVDOpen(Folder.c_str()));
    if (!dvd) return -1;
    TIfo vmg(ifoOpen(dvd.get(), 0));
    if (!vmg || vmg->tt_srpt == nullptr || Title < 1 || Title > vmg->tt_srpt->nr_of_srpts) return -1;
    const title_info_t info = vmg->tt_srpt->title[Title - 1];
    TIfo vts(ifoOpen(dvd.get(), info.title_set_nr));
    if (!vts || vts->vts_ptt_srpt == nullptr || vts->vts_pgcit == nullptr) return -1;
    const ttu_t& ttu = vts->vts_ptt_srpt->title[info.vts_ttn - 1];
    if (ttu.nr_of_ptts < 1) return -1;
    // Only the PGC of the first chapter is summed.
    const pgc_t* pgc = vts->vts_pgcit->pgci_srp[ttu.ptt[0].pgcn - 1].pgc;
    double seconds = 0;
    for (int k = 0; k < pgc->nr_of_cells; ++k) seconds += Seconds(pgc->cell_playback[k].playback_time);
    return seconds;
}

std::vector<int> MenuButtons(const std::string& Folder, int TitleSet) {
    std::vector<int> buttons;
    TDvd dvd(DVDOpen(Folder.c_str()));
    if (!dvd) return buttons;
    TIfo ifo(ifoOpen(dvd.get(), TitleSet));
    const pgcit_t* pgcit = MenuPgcs(ifo.get());
    // One count is recorded per menu PGC. A PGC whose first navigation pack does not read is
    // skipped, which shifts later counts to earlier positions.
    for (int i = 0; pgcit != nullptr && i < pgcit->nr_of_pgci_srp; ++i) {
        pci_t pci;
        if (MenuPci(dvd.get(), TitleSet, pgcit->pgci_srp[i].pgc, pci)) buttons.push_back(pci.hli.hl_gi.btn_ns);
    }
    return buttons;
}

std::vector<TButtonRect> MenuButtonRects(const std::string& Folder, int TitleSet, int MenuPgc) {
    std::vector<TButtonRect> rects;
    TDvd dvd(DVDOpen(Folder.c_str()));
    if (!dvd) return rects;
    TIfo ifo(ifoOpen(dvd.get(), TitleSet));
    const pgcit_t* pgcit = MenuPgcs(ifo.get());
    if (pgcit == nullptr || MenuPgc < 1 || MenuPgc > pgcit->nr_of_pgci_srp) return rects;
    pci_t pci;
    if (!MenuPci(dvd.get(), TitleSet, pgcit->pgci_srp[MenuPgc - 1].pgc, pci)) return rects;
    // Only the first btn_ns entries of the button table are in use.
    for (int b = 0; b < pci.hli.hl_gi.btn_ns; ++b) {
        const btni_t& button = pci.hli.btnit[b];
        rects.push_back({static_cast<int>(button.x_start), static_cast<int>(button.y_start),
                         static_cast<int>(button.x_end), static_cast<int>(button.y_end)});
    }
    return rects;
}

std::vector<TButtonGroup> MenuButtonGroups(const std::string& Folder, int TitleSet, int MenuPgc) {
    std::vector<TButtonGroup> groups;
    TDvd dvd(DVDOpen(Folder.c_str()));
    if (!dvd) return groups;
    TIfo ifo(ifoOpen(dvd.get(), TitleSet));
    const pgcit_t* pgcit = MenuPgcs(ifo.get());
    if (pgcit == nullptr || MenuPgc < 1 || MenuPgc > pgcit->nr_of_pgci_srp) return groups;
    pci_t pci;
    if (!MenuPci(dvd.get(), TitleSet, pgcit->pgci_srp[MenuPgc - 1].pgc, pci)) return groups;
    const hl_gi_t& info = pci.hli.hl_gi;
    // The group count must be 1 to 3; any other value gives no groups.
    if (info.btngr_ns < 1 || info.btngr_ns > 3) return groups;
    // The 36 button entries are split evenly between the groups: 36 for one group, 18 for two, 12
    // for three. Group g starts at entry g*share, so with three groups and five buttons, the
    // second group reads entries 12 to 16.
    const int share = 36 / info.btngr_ns;
    const int types[3] = {static_cast<int>(info.btngr1_dsp_ty), static_cast<int>(info.btngr2_dsp_ty),
                          static_cast<int>(info.btngr3_dsp_ty)};
    for (int g = 0; g < info.btngr_ns; ++g) {
        TButtonGroup group;
        group.i_DisplayType = types[g];
        // A group lists at most both the menu's button count and its share.
        for (int b = 0; b < info.btn_ns && b < share; ++b) {
            const btni_t& button = pci.hli.btnit[g * share + b];
            group.Rects.push_back({static_cast<int>(button.x_start), static_cast<int>(button.y_start),
                                   static_cast<int>(button.x_end), static_cast<int>(button.y_end)});
            group.Links.push_back({static_cast<int>(button.up), static_cast<int>(button.down), static_cast<int>(button.left),
                                   static_cast<int>(button.right)});
        }
        groups.push_back(group);
    }
    return groups;
}

int TitleCount(const std::string& Folder) {
    TDvd dvd(DVDOpen(Folder.c_str()));
    if (!dvd) return -1;
    TIfo vmg(ifoOpen(dvd.get(), 0));
    return vmg && vmg->tt_srpt != nullptr ? vmg->tt_srpt->nr_of_srpts : -1;
}

std::vector<TButtonRect> SpumuxButtons(const std::string& Xml) {
    std::vector<TButtonRect> rects;
    const std::string text = ReadText(Xml);
    // Only buttons written with exactly this attribute order and spacing match, as ButtonXml
    // writes them; any other form is skipped.
    const std::regex button(R"re(<button x0="(\d+)" y0="(\d+)" x1="(\d+)" y1="(\d+)"/>)re");
    for (std::sregex_iterator it(text.begin(), text.end(), button), end; it != end; ++it)
        rects.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
    return rects;
}

TTitleSetStreams TitleSetStreams(const std::string& Folder, int TitleSet) {
    TTitleSetStreams s;
    TDvd dvd(DVDOpen(Folder.c_str()));
    if (!dvd) return s;
    TIfo vts(ifoOpen(dvd.get(), TitleSet));
    if (!vts || vts->vtsi_mat == nullptr) return s;
    const vtsi_mat_t& mat = *vts->vtsi_mat;
    // A video_format of 1 is PAL. A display_aspect_ratio of 3 is 16:9.
    s.b_Pal = mat.vts_video_attr.video_format == 1;
    s.b_Wide = mat.vts_video_attr.display_aspect_ratio == 3;
    s.i_AudioStreams = mat.nr_of_vts_audio_streams;
    if (s.i_AudioStreams > 0) {
        // Only the first audio stream is described. An audio_format of 0 is AC-3, a
        // sample_frequency of 0 is 48 kHz and any other value is reported as 96000, and channels
        // is stored as the count minus one.
        s.b_Ac3 = mat.vts_audio_attr[0].audio_format == 0;
        s.i_SampleRate = mat.vts_audio_attr[0].sample_frequency == 0 ? 48000 : 96000;
        s.i_Channels = mat.vts_audio_attr[0].channels + 1;
    }
    s.i_SubpictureStreams = mat.nr_of_vts_subp_streams;
    if (s.i_SubpictureStreams > 0) {
        const uint16_t code = mat.vts_subp_attr[0].lang_code;
        // The language is two ASCII letters with the high byte first, so 0x656E gives "en".
        s.s_SubpictureLang = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    }
    return s;
}

}  // namespace testing_vcl
