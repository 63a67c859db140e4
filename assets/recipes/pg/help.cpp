// Pai Gow Poker's part of the casino's help file: the rules as the table plays them.
#include "assets/HelpTopics.h"

CASINO_HELP_TOPIC(paigow, "Pai Gow Poker", "pg/help.md");
