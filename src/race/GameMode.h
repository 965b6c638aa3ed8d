// The two race modes. Racers read it for their rank display; the race director runs it.
#pragma once

enum class GameMode { battleRoyale = 0, fixedLap = 1 };
