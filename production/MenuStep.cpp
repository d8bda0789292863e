// The menu steps: the title menu and each clip's chapter menu become a picture and two masks, a
// still-menu VOB (media library) and its button highlights (spumux).
#include "production/ProductionRun.h"

#include <exception>

#include "core/Language.h"
#include "core/MediaLibrary.h"
#include "model/CustomClass.h"
#include "model/MenuObjects.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/SysUtils.h"
#include "production/MenuEncode.h"

namespace {

// The back picture's own size; 0 x 0 without a picture (no back button is drawn or listed).
void PictureSize(const String& File, int& Width, int& Height) {
    try {
        TBitmap back;
        back.LoadFromFile(File);
        Width = back.GetWidth();
        Height = back.GetHeight();
    } catch (const std::exception&) {
        Width = Height = 0;
    }
}

}  // namespace

TMenuPictures TProductionRun::MenuPictures() const {
    TMenuPictures pictures;
    pictures.s_ProgramFolder = Parameters.s_ProgramFolder;
    pictures.Frame = TMenuFrame{Parameters.i_FrameHeight, Parameters.i_SquareHeight};
    pictures.i_BackX = Parameters.i_TitleBackX;
    pictures.i_BackY = Parameters.i_TitleBackY;
    pictures.b_BackButtonUsable = b_BackButtonUsable;
    pictures.b_RootMenuVob = HasRootMenuVob(Parameters.b_TitleMenu, Parameters.b_RootMenu, Parameters.s_ProgramFolder,
                                            Parameters.i_Aspect, Parameters.i_VideoStandard);
    return pictures;
}

bool TProductionRun::HasBackButton() const { return MenuPictures().HasBackButton(); }

// What both menus share: the pictures, the back button's size, the writing, and the files the
// encode and the mux take.
int TProductionRun::PrepareMenuFiles(const TMenuFiles& Files, const TMenuWriter& Write) {
    TMenuPictures pictures = MenuPictures();
    int backWidth = Parameters.i_BackWidth, backHeight = Parameters.i_BackHeight;
    if (backWidth <= 0) PictureSize(pictures.BackPictureFile(), backWidth, backHeight);
    int made = 0;
    try {
        made = Write(pictures, backWidth, backHeight);
    } catch (const std::exception&) {
        made = 0;
    }
    if (!pictures.b_BackButtonUsable) b_BackButtonUsable = false;
    if (made != 1) return kMenuNotMade;
    m_host.Log(ExtractFileName(Files.s_Bmp) + " >>>> " + ExtractFileName(Files.s_Vob));
    return kMenuReady;
}

// Blocks until the menu VOB is written; the media library keeps this thread's messages flowing,
// so Stop can be pressed meanwhile. kEncodeOk only when the VOB is there.
TProductionRun::TProgramEnd TProductionRun::ConvertMenuToVob(const TMenuFiles& Files) {
    MediaEncoder = TMediaEncoder::Load(MediaLibraryName);
    if (MediaEncoder == nullptr) return {kEncodeNoLibrary};
    const TMenuVobArguments a =
        MenuVobArguments({Parameters.i_VideoStandard, Files.s_Bmp, Files.s_Vob, s_MenuMusic, Parameters.i_MenuDuration,
                          Parameters.s_FrameSize, Parameters.s_FrameSize, Parameters.s_MenuAspect});
    if (a.i_WithMusic) m_host.Log(Language::GetMessageText(Language::kMsgStartMenuMusic));
    s_MenuMusic = a.s_MenuMusic;
    int r = kEncodeFailed;
    try {
        r = MediaEncoder->Entries().X_SetPar_BMP2VOB(
            reinterpret_cast<void*>(m_host.MessageWindow()), a.i_VideoStandard, a.s_MenuBmp.c_str(),
            a.s_Length.c_str(), a.s_MenuFrameSize.c_str(), a.s_FrameSize.c_str(), a.s_MenuAspect.c_str(),
            a.s_MenuVob.c_str(), a.i_WithMusic, a.s_MenuMusic.c_str());
    } catch (...) {
        r = kEncodeFailed;
    }
    String failure = TakeEncodeWords(r == kEncodeOk);
    MediaEncoder.reset();
    if (r == kEncodeOk && !FileExists(Files.s_Vob)) r = kEncodeFailed;
    return {r, std::move(failure)};
}

// The prepared menu's encode and mux. A confirmed Stop ends the run as an abort, whatever the
// encoder answered; any other result but kEncodeOk is the step's own failure.
TStepEnd TProductionRun::EncodeAndMuxMenu(const TMenuFiles& Files, TIdleReason ConvertFailed, TIdleReason MuxFailed,
                                          int StartMessage, int MuxMessage) {
    m_host.Log(Language::GetMessageText(StartMessage));
    TProgramEnd encode = ConvertMenuToVob(Files);
    if (m_userAbort) return {kIdleUserAbort};
    if (encode.Result != kEncodeOk) return ProgramFailure(ConvertFailed, std::move(encode.Failure));
    m_host.Log(Language::GetMessageText(MuxMessage));
    const TMuxFiles mux{Files.s_Xml, Files.s_Vob, Files.s_MuxOut};
    if (TProgramEnd muxed = RunSpumuxThread(mux); muxed.Result != kWorkerDone)
        return ProgramFailure(MuxFailed, std::move(muxed.Failure));
    // A Stop confirmed while the mux went on to finish: the run ends before the next step.
    if (m_userAbort) return {kIdleUserAbort};
    return {};
}

TStepEnd TProductionRun::CreateTitleMenu() {
    NoteWorkFolder();
    if (Parameters.b_TitleMenu) {
        s_MenuMusic = Parameters.s_TitleMusic;
        const TMenuFiles files = TitleMenuFiles(Parameters.s_TempFolder);
        const int r = PrepareMenuFiles(files, [&](TMenuPictures& Pictures, int BackWidth, int BackHeight) {
            return WriteTitleMenuFiles(Pictures, files, BackWidth, BackHeight);
        });
        if (r == kMenuNotMade) return {kIdleTitleMenuParameter};
        const TStepEnd end = EncodeAndMuxMenu(files, kIdleTitleMenuConvert, kIdleTitleMenuMux,
                                              Language::kMsgStartTitleMenuSource,
                                              Language::kMsgStartTitleMenuDestination);
        if (!end.Done()) return end;
    }
    m_host.ShowProgress(100);
    return {};
}

TStepEnd TProductionRun::CreateChapterMenus() {
    for (std::size_t i = 0; i < Parameters.Clips.size(); ++i) {
        TClipInfo* clip = Parameters.Clips[i];
        TSubChapter* menu = clip != nullptr ? clip->ChapterMenu : nullptr;
        if (menu == nullptr) continue;
        s_MenuMusic = menu->s_BackgroundMusicFile;
        const TMenuFiles files = ChapterMenuFiles(Parameters.s_TempFolder, static_cast<int>(i));
        const int r = PrepareMenuFiles(files, [&](TMenuPictures& Pictures, int BackWidth, int BackHeight) {
            // The chapter menu's own back position replaces the title menu's.
            Pictures.i_BackX = menu->i_BackX;
            Pictures.i_BackY = menu->i_BackY;
            return WriteChapterMenuFiles(Pictures, menu, files, BackWidth, BackHeight);
        });
        if (r == kMenuNotMade) return {kIdleChapterMenuParameter};
        const TStepEnd end = EncodeAndMuxMenu(files, kIdleChapterMenuConvert, kIdleChapterMenuMux,
                                              Language::kMsgStartChapterMenuSource,
                                              Language::kMsgStartChapterMenuDestination);
        if (!end.Done()) return end;
    }
    m_host.ShowProgress(100);
    return {};
}
