/*
 * Reads the peer's script into rules and tells whether a rule applies to a text. ParseScript cuts
 * the text into lines and takes role, prefix and action off the front of each with Word; what is
 * left becomes the rule's text. The first bad line ends the parse, so a caller gets the whole
 * script or none of it.
 */
#include "peers/corvel-server/Script.h"

#include "peers/common/Unescape.h"

#include <charconv>

namespace corvel::peer {

std::optional<Role> RoleFromName(std::string_view n)
{
    if (n == "dispatcher")
        return Role::Dispatcher;
    if (n == "casino")
        return Role::Casino;
    if (n == "gaming")
        return Role::Gaming;
    if (n == "ecash")
        return Role::Ecash;
    if (n == "table")
        return Role::Table;
    return std::nullopt;
}

// The names must stay the same as in RoleFromName, which reads them back from the script.
const char* RoleName(Role r)
{
    switch (r) {
    case Role::Dispatcher:
        return "dispatcher";
    case Role::Casino:
        return "casino";
    case Role::Gaming:
        return "gaming";
    case Role::Ecash:
        return "ecash";
    case Role::Table:
        return "table";
    }
    return "?";
}

namespace {

// Takes the next word off the front of s, or an empty one at the end. Only one blank after the
// word goes with it, so a text keeps its further blanks: "answer  x" leaves " x".
std::string_view Word(std::string_view& s)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    size_t start = i;
    while (i < s.size() && s[i] != ' ')
        ++i;
    std::string_view w = s.substr(start, i - start);
    s.remove_prefix(i < s.size() ? i + 1 : i);
    return w;
}

// The number must fill the whole word: "5ms", "-1", an empty word and a value too large for int
// all give nothing.
std::optional<int> Number(std::string_view w)
{
    int v = 0;
    auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    if (w.empty() || r.ec != std::errc() || r.ptr != w.data() + w.size() || v < 0)
        return std::nullopt;
    return v;
}

} // namespace

std::vector<Rule> ParseScript(std::string_view text, ScriptError& error, bool& ok)
{
    std::vector<Rule> rules;
    ok = true;
    int lineNo = 0;
    // Returns an empty list, so rules read before the bad line are dropped too.
    auto fail = [&](std::string what) {
        error = {lineNo, std::move(what)};
        ok = false;
        return std::vector<Rule>{};
    };
    while (!text.empty()) {
        // Blank and comment lines count as well, so an error names the line as an editor shows it.
        ++lineNo;
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view rest = line;
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        if (rest.empty() || rest.front() == '#')
            continue;
        Rule r;
        auto role = RoleFromName(Word(rest));
        if (!role)
            return fail("unknown role");
        r.role = *role;
        // A blank ends the prefix, so a blank inside it has to be written as \x20.
        auto prefix = peers::Unescape(Word(rest));
        if (!prefix || prefix->empty())
            return fail("missing or bad prefix");
        r.prefix = *prefix;
        std::string_view action = Word(rest);
        if (action == "answer" || action == "message" || action == "offer") {
            r.action = action == "answer" ? Rule::Answer : action == "message" ? Rule::Message : Rule::Offer;
        } else if (action == "delay") {
            r.action = Rule::Delay;
            auto n = Number(Word(rest));
            if (!n)
                return fail("delay needs milliseconds");
            r.number = *n;
        } else if (action == "wait") {
            r.action = Rule::Wait;
            auto n = Number(Word(rest));
            if (!n)
                return fail("wait needs a count");
            r.number = *n;
        } else if (action == "close") {
            r.action = Rule::Close;
        } else {
            return fail("unknown action");
        }
        auto t = peers::Unescape(rest);
        if (!t)
            return fail("bad escape");
        r.text = *t;
        // For close and delay even a leftover blank counts as text: "delay 500" followed by two
        // blanks fails, since Word removes only one.
        if ((r.action == Rule::Close || r.action == Rule::Delay) && !r.text.empty())
            return fail("text after an action that takes none");
        rules.push_back(std::move(r));
    }
    return rules;
}

bool RuleMatches(const Rule& r, Role role, std::string_view clearText)
{
    if (r.role != role)
        return false;
    // A text shorter than the prefix is compared whole and does not match. As ParseScript refuses
    // an empty prefix, the empty greeting text is matched by "*" alone.
    return r.prefix == "*" || clearText.substr(0, r.prefix.size()) == r.prefix;
}

} // namespace corvel::peer
