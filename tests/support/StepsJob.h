// A job of chosen steps, for the tests that run part of a mode: in a window (UseJob, RunJob) or
// through a step host alone.
//
//   window->UseJob(StepsJob(window->StepHost(), TProductionMode::Build, {&TProductionRun::MuxSubtitles}));
//   window->RunJob();                 the steps, then the result line, as Start runs them
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "production/ProductionJob.h"

class TStepsJob : public TProductionJob {
public:
    using TStep = TStepEnd (TProductionRun::*)();
    TStepsJob(TStepHost& Host, TProductionMode Mode, std::vector<TStep> Steps)
        : TProductionJob(Host, Mode), m_steps(std::move(Steps)) {}
    // The burn of Folder as the job's last step.
    void BurnFolderAfterwards(String Folder) { m_burnFolder = std::move(Folder); }
    TProductionRun& Pipeline() { return m_run; }
    // What happens to the started run before its steps (a test spoils a folder).
    std::function<void(TProductionRun&)> BeforeSteps;
    // What a test looks at once the steps have ended, before the result line.
    std::function<void()> AfterSteps;

protected:
    TStepEnd RunSteps() override {
        if (BeforeSteps) BeforeSteps(m_run);
        const TStepEnd end = Steps();
        if (AfterSteps) AfterSteps();
        return end;
    }

private:
    TStepEnd Steps() {
        for (TStep step : m_steps)
            if (const TStepEnd end = (m_run.*step)(); !end.Done()) return end;
        return m_burnFolder.empty() ? TStepEnd{} : BurnDisc(m_burnFolder);
    }


    std::vector<TStep> m_steps;
    String m_burnFolder;
};

inline std::unique_ptr<TStepsJob> StepsJob(TStepHost& Host, TProductionMode Mode, std::vector<TStepsJob::TStep> Steps) {
    return std::make_unique<TStepsJob>(Host, Mode, std::move(Steps));
}
