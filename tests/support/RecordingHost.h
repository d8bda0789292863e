// A step host without a window: it records what a job or its steps report, and answers their
// questions from lists (an empty list answers No, Cancel).
#pragma once

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "production/ProductionRun.h"

// Each report appends to or overwrites a public field that the test reads afterwards. Each
// question pops the front of its own deque, so a test queues answers in the order the questions
// will come.
class TRecordingHost : public TStepHost {
public:
    void Log(const String& Text) override { Lines.push_back(Text); }
    void ShowProgress(int Percent) override { LastPercent = Percent; }
    void ShowBurnProgress(int Percent) override { BurnPercents.push_back(Percent); }
    void ClipStarted(int DurationSec) override { Started.push_back(DurationSec); }
    void ClipFinished(int DurationSec) override { Finished.push_back(DurationSec); }
    // The report is recorded before OnTimeStep runs, so the hook already finds it in Timers.
    void TimeStep(TStepTimer Timer, bool On) override {
        Timers.emplace_back(Timer, On);
        if (OnTimeStep) OnTimeStep(Timer, On);
    }
    // With WorkerRefused set, Work is never run and the host reports that no worker started.
    bool StartWorker(std::function<void()> Work) override {
        return WorkerRefused ? false : TStepHost::StartWorker(std::move(Work));
    }
    bool AskForAnotherDisc(int Message) override {
        // AskForAnotherDisc and AskBurnQuestion share Asked, so it holds both kinds of message in
        // call order.
        Asked.push_back(Message);
        return Next(AnotherDisc);
    }
    void TellBurnFailure(int Message) override { Failures.push_back(Message); }
    bool AskToErase(const String& Question) override {
        // AskToErase and AskYesNo share Questions in the same way.
        Questions.push_back(Question);
        return Next(Erase);
    }
    void Inform(const String& Text) override { Informed.push_back(Text); }
    bool AskYesNo(const String& Text) override {
        Questions.push_back(Text);
        return Next(YesNo);
    }
    bool AskBurnQuestion(int Message) override {
        Asked.push_back(Message);
        return Next(BurnQuestion);
    }

    // Gives an empty string when nothing was logged.
    String LastLine() const { return Lines.empty() ? String() : Lines.back(); }
    // Matches whole lines only; a line that merely contains Line does not count.
    bool Logged(const String& Line) const {
        for (const String& line : Lines)
            if (line == Line) return true;
        return false;
    }
    // Whether Timer was on at the last report about it.
    bool Timed(TStepTimer Timer) const {
        // Later reports overwrite earlier ones. (T,true) then (T,false) gives false, and a timer
        // never reported also reads false.
        bool on = false;
        for (const auto& [timer, state] : Timers)
            if (timer == Timer) on = state;
        return on;
    }

    std::vector<String> Lines, Questions, Informed;
    std::vector<int> Started, Finished, BurnPercents, Asked, Failures;
    std::vector<std::pair<TStepTimer, bool>> Timers;
    // Stays -1 until the first ShowProgress, so a test can tell that progress never came.
    int LastPercent = -1;
    bool WorkerRefused = false;
    std::function<void(TStepTimer, bool)> OnTimeStep;
    std::deque<bool> AnotherDisc, Erase, YesNo, BurnQuestion;

private:
    // An empty deque answers false. With Erase {true}, the first erase question gets yes and every
    // later one no.
    static bool Next(std::deque<bool>& Answers) {
        if (Answers.empty()) return false;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};
