// Video Poker's part of the casino's help file: the machine as it plays.
#include "assets/HelpTopics.h"

CASINO_HELP_TOPIC(videopoker, "Video Poker", "VP/help.md");
