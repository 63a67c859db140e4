// The slot machine's part of the casino's help file: the machine as it plays.
#include "assets/HelpTopics.h"

CASINO_HELP_TOPIC(slots, "Slot machine", "sl/help.md");
