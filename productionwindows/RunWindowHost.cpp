/*
 * Adapts the production window to the step-host interface that a production job reports through,
 * so the job never touches window controls directly. Progress, log, clip and timer calls are
 * forwarded one-to-one to window methods, and questions become modal dialogs whose buttons are
 * turned into a bool. The host keeps only a reference to the window, so the window has to outlive
 * it.
 */
#include "productionwindows/RunWindowHost.h"

#include "core/Language.h"
#include "platform/vcl/Dialogs.h"
#include "productionwindows/Production_Window.h"

// The job's reports go to the window's log, bars, read-outs and timers; its questions to the
// window's dialogs.
class TRunWindowHost final : public TStepHost {
public:
    explicit TRunWindowHost(TProductionWindow& Window) : w(Window) {}
    void Log(const String& Text) override { w.AddLog(Text); }
    void ShowProgress(int Percent) override { w.SetProgress1(Percent); }
    void ShowBurnProgress(int Percent) override { w.ShowBurnProgress(Percent); }
    void ClipStarted(int DurationSec) override { w.ShowClipStarted(DurationSec); }
    // The finished clip's number is dropped, because the window's clip read-out has no per-clip
    // state to update.
    void ClipFinished(int) override { w.ShowClipFinished(); }
    void TimeStep(TStepTimer Timer, bool On) override { w.TimeStep(Timer, On); }
    bool StartWorker(std::function<void()> Work) override { return w.StartWorker(std::move(Work)); }
    HWND MessageWindow() const override { return w.GetHandle(); }
    // The general "cannot create" text is joined to the specific message; true means the user
    // pressed OK to go on with another disc.
    bool AskForAnotherDisc(int Message) override {
        const int answer = MessageDlg(Language::GetMessageText(Language::kMsgCannotCreateBurning) +
                                          Language::GetMessageText(Message),
                                      mtConfirmation, TMsgDlgButtons{mbOK, mbCancel});
        // Repainting right away clears the area the closed dialog covered before the job carries
        // on.
        w.Repaint();
        return answer == mrOk;
    }
    void TellBurnFailure(int Message) override {
        MessageDlg(Language::GetMessageText(Language::kMsgCannotCreateBurning) + Language::GetMessageText(Message),
                   mtError, TMsgDlgButtons{mbOK});
    }
    void TellBurnProblem(const String& Text) override { MessageDlg(Text, mtError, TMsgDlgButtons{mbOK}); }
    bool AskToErase(const String& Question) override {
        return MessageDlg(Question, mtInformation, TMsgDlgButtons{mbYes, mbNo}) == mrYes;
    }
    void Inform(const String& Text) override { MessageDlg(Text, mtInformation, TMsgDlgButtons{mbOK}); }
    bool AskYesNo(const String& Text) override {
        return MessageDlg(Text, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}) == mrYes;
    }
    // Captioned as the question it asks: burn to disc?
    bool AskBurnQuestion(int Message) override {
        // This question goes through the interaction service's MessageBox rather than MessageDlg,
        // because that is the only call here that sets a caption.
        return GetInteractionService()->MessageBox(Language::GetMessageText(Message),
                                                   Language::GetMessageText(Language::kMsgBurnQuestionCaption),
                                                   mtConfirmation, TMsgDlgButtons{mbOK, mbCancel}) == mrOk;
    }

private:
    // This reference is not owned, and every override reaches the window through it.
    TProductionWindow& w;
};

// The window is passed by reference and is not copied, so the returned host is only valid while
// that window lives.
std::unique_ptr<TStepHost> MakeRunWindowHost(TProductionWindow& Window) {
    return std::make_unique<TRunWindowHost>(Window);
}
