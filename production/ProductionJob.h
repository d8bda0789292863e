// A mode's run as a job: its start checks, its folders, the burner, its steps in order, the
// decision to burn, its result line and the clean-up of its work files. Whoever runs it (a run
// window) gives it the settings and the burner lists' choices and shows what it reports through
// the step host; it names no step and touches no file.
//
//   std::unique_ptr<TProductionJob> job = MakeProductionJob(TProductionMode::Build, Host);
//   job->Reset();                                  the window is shown: a work folder is chosen
//   if (job->CheckStart(Settings, Drive))          the questions before a run (Stay: false)
//       job->Run(Settings, Drive, Speed);          the steps; the last log line is the result line
//   job->Stop();                                   a confirmed Stop while Run is under way
//   job->CleanUp();                                the window closes: the work folder is emptied
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "production/ProductionRun.h"
#include "production/RunParameters.h"

class TProductionJob {
public:
    TProductionJob(TStepHost& Host, TProductionMode Mode);
    virtual ~TProductionJob();
    TProductionJob(const TProductionJob&) = delete;
    TProductionJob& operator=(const TProductionJob&) = delete;

    TProductionMode Mode() const { return m_mode; }

    // A showing starts: the work folder is chosen anew (an installed program folder is
    // read-only: it then lives in the user's cache) and a back picture that failed is tried again.
    void Reset();
    // Empties the work folder: nothing of a run outlives its window's showing.
    void CleanUp();

    // The checks before a run, with their questions through the host; false when nothing starts.
    virtual bool CheckStart(TRunSettings Settings, int Drive);
    // The run of Settings (the burner lists' Drive and Speed): its folders, the burner, the mode's
    // steps and the result line. The reason it went idle with, kIdleQuiet when a file could not be
    // written mid-step (its text is logged).
    TIdleReason Run(TRunSettings Settings, int Drive, int Speed);

    // ---- while a run goes (the host's Stop and timers) -------------------------------------------
    bool CanStop() const { return m_run.CanStop(); }
    // A confirmed Stop: the running program is ended and the run goes idle as aborted.
    void Stop() { m_run.RequestStop(); }
    bool ReadEncodeInfo(std::int32_t (&Info)[3]) const { return m_run.ReadEncodeInfo(Info); }
    std::optional<int> MuxPercent() const { return m_run.MuxPercent(); }
    std::optional<Int64> AuthoredMegabytes() const { return m_run.AuthoredMegabytes(); }
    // Bar 1's percent for the authored megabytes; logs the fixing pass's start once.
    int AuthorPercent(Int64 Megabytes) { return m_run.AuthorPercent(Megabytes); }
    // The burner's notification (WM_BURNER_NOTIFY's WParam and LParam) during the burning step.
    void BurnerNotified(std::uintptr_t What, std::intptr_t Value);

    // ---- what a run leaves -------------------------------------------------------------------------
    const TRunParameters& Parameters() const { return m_run.Parameters; }
    const TProductionRun& Pipeline() const { return m_run; }
    const String& WorkFolder() const { return m_workFolder; }
    // The log line a run that went idle with Code ends with; a run that authored a disc names its
    // folder in its finish line: "<<< Process finish -- <output>/<volume>/VIDEO_TS".
    String ResultLine(int Code) const;

protected:
    TStepHost& m_host;
    TProductionRun m_run;
    // What the job sets in the settings it is given: its mode and its work folder.
    virtual void Settle(TRunSettings& Settings) const;
    // The mode's steps after the run has started; the first that did not finish ends the run.
    virtual TStepEnd RunSteps() = 0;
    // Opens the DVD folder the run made, else the output folder.
    void OpenOutputFolder();
    // The end of a disc run: the output folder when the person chose not to burn, else the burn.
    TStepEnd FinishDisc();
    TStepEnd BurnDisc(const String& Folder);
private:
    // Whether the person chose at the start checks to go on without burning.
    bool m_skipBurn = false;
    // Whether this run made the output folder (with the umask's mode): it is the program's to close.
    bool m_madeOutputFolder = false;
    const TProductionMode m_mode;
    String m_workFolder;
    int m_drive = -1, m_speed = -1;
    bool m_padding = false;   // the burner announced its padding, whose end is logged
    // The parameters of Settings, the output folder made, the burner taken, the work folder empty.
    void Prepare(TRunSettings Settings);
    TIdleReason RunAndEnd();
};

// The job of Mode: the all-in-one Builder, the compile-mode Compiler, the convert-only Converter
// or the burn-only Burner.
std::unique_ptr<TProductionJob> MakeProductionJob(TProductionMode Mode, TStepHost& Host);
