// fakemain's options and its scripted server.
//
// Options (the command-line tail, words separated by blanks):
//   --module PATH     the module to start, in its own folder (show command --show, 10)
//   --show N          show command of the module
//   --name TEXT --mode ONLINE|OFFLINE --balance X   the account record of the greeting
//   --script FILE     answer the module's client channel from FILE instead of relaying
//   --log FILE        one line per event, appended
//   --refuse-greeting answer the greeting 0
//   --busy N          refuse the first N packets of the module as a busy channel would
//   --die MS          end without a word MS ms after the greeting (a dead main client)
//   --no-alive        answer the module's alive query 0
//   --alive-ms MS     interval of fakemain's own alive query (3000)
//   --hold MS         hand every packet for the module's channel 1 over only MS ms after
//                     it came (a slow server: the module's busy title shows meanwhile)
//   --account-again   once the module has answered an alive query (it is past its
//                     greeting), send the account record once more (logged with the answer)
//   --server-packet TEXT  from then on, send TEXT twice on the module's server channel,
//                     the second once the first was taken
//
// Script lines: "COMMAND answer-text"; a packet whose command equals COMMAND (case
// ignored) is answered with the text on channel 1. Empty lines and "#" lines are skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fakemain {

struct ScriptLine {
    std::string command;
    std::string answer;
};

struct Options {
    std::string module;
    int show = 10;
    std::string name = "player";
    std::string mode = "OFFLINE";
    double balance = 4000.0;
    std::string script;
    std::string log;
    bool refuseGreeting = false;
    int busy = 0;
    int64_t dieMs = -1;
    bool answerAlive = true;
    uint32_t aliveMs = 3000;
    uint32_t holdMs = 0;
    bool accountAgain = false;
    std::string serverPacket;
};

// nullopt (and the reason) for an unknown option, a missing or malformed value.
std::optional<Options> ParseOptions(const std::string& tail, std::string* error);
// The lines of a script text; nullopt (and the line's number) for a line without an
// answer or a command longer than 150 characters.
std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, std::string* error);
// The answer to a packet text, or null.
const ScriptLine* FindAnswer(const std::vector<ScriptLine>& script, const char* packetText);

} // namespace fakemain
