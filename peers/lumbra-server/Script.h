// The peer's script: one rule a line, "<command> <action> [text]", changing how the
// server answers a request whose command word is <command> (any case; "*" matches
// every request). Actions:
//   asyncmsg TEXT  an ASYNCMSG with `message` TEXT goes out before the answer
//   fail TEXT      the answer fails with ERRORMSG TEXT
//   command WORD   the answer's command word becomes WORD
//   omit TAG       the answer goes without TAG
//   raw BODY       BODY goes out as the answer's text
//   header TEXT    the answer's header is TEXT (25 bytes)
//   delay MS       the answer waits MS milliseconds
//   close          the connection closes instead of answering
// and "every MS asyncmsg TEXT" pushes an ASYNCMSG every MS milliseconds on each
// connection. Texts take the escapes \r \n \t \\ \xNN. Blank lines and lines starting
// with '#' are skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumbra::peer {

struct Rule {
    enum Action { AsyncMsg, Fail, Command, Omit, Raw, Header, Delay, Close };
    std::string command; // lower case; "*" for every request; empty for "every"
    Action action = Fail;
    std::string text;
    uint64_t number = 0; // delay ms, or the period of "every"
};

struct ScriptError {
    int line = 0;
    std::string what;
};

// The rules, or nothing with the first bad line's number and reason.
std::optional<std::vector<Rule>> ParseScript(std::string_view text, ScriptError& error);

} // namespace lumbra::peer
