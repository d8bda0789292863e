// The production window as the pipeline's step host: the steps' log lines, bars, read-outs and
// timers go to the window's controls, their questions to its dialogs.
#pragma once

#include <memory>

#include "production/ProductionRun.h"

class TProductionWindow;

// Lives as long as Window; the window holds it before the pipeline that reports to it.
std::unique_ptr<TStepHost> MakeRunWindowHost(TProductionWindow& Window);
