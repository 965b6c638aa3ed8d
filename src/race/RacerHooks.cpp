/*
 * One shared set of hooks, each empty until its owner fills it.
 */
#include "race/RacerHooks.h"

engine::Static<RacerHooks> RacerHooks::current;
