/*
 * Turns text into what fakemain works from: settings from a command-line tail, and a list of
 * commands with their answers from a script, in which a packet's command is then looked up. Both
 * parsers stop at the first bad word or line, return nullopt and give the reason if the caller
 * passed a place for it. No state is kept between calls. A found answer points into the caller's
 * vector, so it is valid only while that vector is unchanged.
 */
#include "tools/fakemain/Script.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "lumbra/framework/TagList.h"

namespace fakemain {

namespace {

// The bounds lo and hi are both allowed, and out is written only on success. errno has to be
// cleared first, because strtoll sets it on overflow but does not reset it on success.
bool ToInt(const std::string& s, int64_t lo, int64_t hi, int64_t& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

} // namespace

std::optional<Options> ParseOptions(const std::string& tail, std::string* error)
{
    // Words are split at blanks with no regard for quotes, so a value cannot contain a blank.
    std::istringstream in(tail);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    Options o;
    auto fail = [&](const std::string& why) -> std::optional<Options> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "--refuse-greeting") {
            o.refuseGreeting = true;
            continue;
        }
        if (w == "--no-alive") {
            o.answerAlive = false;
            continue;
        }
        if (w == "--account-again") {
            o.accountAgain = true;
            continue;
        }
        if (i + 1 >= words.size())
            return fail(w + " needs a value");
        // Moving i here consumes the value, so it is not read as an option even if it starts with
        // "--".
        const std::string& v = words[++i];
        int64_t n = 0;
        if (w == "--module")
            o.module = v;
        else if (w == "--script")
            o.script = v;
        else if (w == "--log")
            o.log = v;
        else if (w == "--server-packet")
            o.serverPacket = v;
        else if (w == "--name")
            o.name = v;
        else if (w == "--mode") {
            if (v != "ONLINE" && v != "OFFLINE")
                return fail("--mode is ONLINE or OFFLINE");
            o.mode = v;
        } else if (w == "--balance") {
            char* end = nullptr;
            o.balance = std::strtod(v.c_str(), &end);
            // The range test is written as a negation so that "nan", which strtod accepts, is
            // refused too: its comparisons are all false.
            if (*end || !(o.balance >= 0 && o.balance < 1e12))
                return fail("--balance is an amount");
        } else if (w == "--show" && ToInt(v, 0, 11, n))
            o.show = static_cast<int>(n);
        else if (w == "--busy" && ToInt(v, 0, 1000000, n))
            o.busy = static_cast<int>(n);
        else if (w == "--die" && ToInt(v, 0, 86400000, n))
            o.dieMs = n;
        else if (w == "--alive-ms" && ToInt(v, 1, 86400000, n))
            o.aliveMs = static_cast<uint32_t>(n);
        else if (w == "--hold" && ToInt(v, 0, 86400000, n))
            o.holdMs = static_cast<uint32_t>(n);
        else
            return fail("bad option " + w + " " + v);
    }
    return o;
}

std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, std::string* error)
{
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    // Counts skipped lines as well, so the number in an error is the line's place in the text.
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        // For "PING  ok go" start is 0, blank 4 and answer 6, giving "PING" and "ok go"; blanks
        // inside the answer stay. A command alone, with or without blanks after it, leaves answer
        // at npos and is an error.
        std::size_t blank = line.find_first_of(" \t", start);
        std::size_t answer = blank == std::string::npos ? blank : line.find_first_not_of(" \t", blank);
        if (answer == std::string::npos || blank - start > 150) {
            if (error)
                *error = "script line " + std::to_string(number) + ": a command and its answer";
            return std::nullopt;
        }
        lines.push_back({line.substr(start, blank - start), line.substr(answer)});
    }
    return lines;
}

const ScriptLine* FindAnswer(const std::vector<ScriptLine>& script, const char* packetText)
{
    lumbra::TagList packet;
    packet.FromText(packetText ? packetText : "");
    const char* command = packet.GetValue("command");
    if (!command)
        return nullptr;
    // The first matching line wins, so a later line with the same command is not reached.
    for (const ScriptLine& l : script)
        if (lumbra::TagTextEqual(l.command.c_str(), command))
            return &l;
    return nullptr;
}

} // namespace fakemain
