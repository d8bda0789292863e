// The production window as its job's step host: the job's log lines, bars, read-outs and timers
// go to the window's controls, its questions to the window's dialogs.
#pragma once

#include <memory>

#include "production/ProductionRun.h"

class TProductionWindow;

// Lives as long as Window; the window holds it before the job that reports to it.
std::unique_ptr<TStepHost> MakeRunWindowHost(TProductionWindow& Window);
