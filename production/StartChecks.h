// The checks before a run starts, with their questions to the person through the host:
//
//   TStartVerdict v = CheckRunStart(Parameters, Drive, Host);   Stay: nothing starts
#pragma once

#include "production/ProductionRun.h"

enum class TStartVerdict { Stay, Go, GoWithoutBurning };

// A run of Parameters' mode: clips to work on, folders it can write, a project that fits the
// disc (or the person goes on), and for a disc run the burner and disc questions, then (when it
// will burn) an output folder no other user can change. A burn-only
// run needs its source (the DVD folder, or VOBs on the clip list) and then the burner questions.
TStartVerdict CheckRunStart(const TRunParameters& Parameters, int Drive, TStepHost& Host);

// The burner in Drive and its disc: the person stops (Stay), or goes on with or without burning.
TStartVerdict CheckBurnerAndDisc(int Drive, TStepHost& Host);
