// Caribbean Poker's part of the casino's help file: the rules as the table plays them.
#include "assets/HelpTopics.h"

CASINO_HELP_TOPIC(cpoker, "Caribbean Poker", "cs/help.md");
