// Roulette's part of the casino's help file: the table as it plays.
#include "assets/HelpTopics.h"

CASINO_HELP_TOPIC(roulette, "Roulette", "ro/help.md");
