/*
 * Defines the shared hook set, whose hooks all start empty.
 */
#include "game/RaceInterfaceHooks.h"

engine::Static<RaceInterfaceHooks> RaceInterfaceHooks::current;
