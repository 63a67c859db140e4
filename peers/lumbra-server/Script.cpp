/*
 * Turns script text into a list of rules, one per line, or stops at the first bad line and returns
 * no rules, with the line number and reason in the error. Word cuts words off the front of a line
 * and shortens the view it is given, so the order of its calls decides what is read as command,
 * period or action. What remains after the action is unescaped as a whole and becomes the rule's
 * text, or its number for a delay.
 */
#include "peers/lumbra-server/Script.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "lumbra/mainclient/wire/PacketHeader.h"
#include "peers/common/Unescape.h"

namespace lumbra::peer {

namespace {

struct ActionName {
    const char* name;
    Rule::Action action;
    bool needsText;
};
// needsText is false for close alone, and the parser then refuses a line with anything left over.
constexpr ActionName kActions[] = {
    {"asyncmsg", Rule::AsyncMsg, true}, {"fail", Rule::Fail, true},    {"command", Rule::Command, true},
    {"omit", Rule::Omit, true},         {"raw", Rule::Raw, true},      {"header", Rule::Header, true},
    {"delay", Rule::Delay, true},       {"close", Rule::Close, false},
};

// The next word of `rest` (blanks and tabs between words).
std::string_view Word(std::string_view& rest)
{
    // At the end of the line the result is an empty word, which callers meet as an empty command,
    // an unknown action or a bad number.
    std::size_t i = 0;
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t'))
        ++i;
    std::size_t j = i;
    while (j < rest.size() && rest[j] != ' ' && rest[j] != '\t')
        ++j;
    const std::string_view w = rest.substr(i, j - i);
    rest.remove_prefix(j);
    if (!rest.empty())
        rest.remove_prefix(1); // one separator: the text keeps further blanks
    return w;
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which bytes above 127 can be where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Number(std::string_view text, uint64_t& out)
{
    // from_chars accepts neither a leading blank nor a sign here, and the end pointer test refuses
    // a tail as in "250ms".
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size() && out <= 3600000;
}

} // namespace

std::optional<std::vector<Rule>> ParseScript(std::string_view text, ScriptError& error)
{
    std::vector<Rule> rules;
    int number = 0;
    auto fail = [&](std::string what) {
        error = {number, std::move(what)};
        return std::nullopt;
    };
    while (!text.empty()) {
        // Counted before blank lines and comments are skipped, so that errors give the line's
        // place in the whole script.
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view rest = line;
        const std::string_view first = Word(rest);
        if (first.empty() || first[0] == '#')
            continue;
        Rule r;
        // "every 5000 asyncmsg hi" gives number 5000, action AsyncMsg, text "hi" and an empty
        // command. The word is compared before any lowering, so "Every" would be read as a
        // command.
        if (first == "every") {
            if (!Number(Word(rest), r.number) || r.number == 0)
                return fail("every needs a period in milliseconds (1 to 3600000)");
            if (Word(rest) != "asyncmsg")
                return fail("every takes only asyncmsg");
            r.action = Rule::AsyncMsg;
        } else {
            r.command = Lower(first);
            const std::string action = Lower(Word(rest));
            const ActionName* found = nullptr;
            for (const ActionName& a : kActions)
                if (action == a.name)
                    found = &a;
            if (!found)
                return fail("unknown action \"" + action + "\"");
            r.action = found->action;
            if (!found->needsText && !rest.empty())
                return fail(action + " takes no text");
        }
        // Unescaping comes after the split into words, so an escape cannot create a word boundary.
        const auto unescaped = peers::Unescape(rest);
        if (!unescaped)
            return fail("bad escape");
        r.text = *unescaped;
        if (r.action == Rule::Delay) {
            if (!Number(r.text, r.number))
                return fail("delay needs milliseconds (0 to 3600000)");
            // The delay now lives in number, so the digits are not kept as text.
            r.text.clear();
        } else if (r.action == Rule::Header && r.text.size() != mainclient::kHeaderSize) {
            // The length is that of the unescaped text, not of what stands in the script.
            return fail("header needs exactly 25 bytes");
        } else if (r.action != Rule::Close && r.text.empty()) {
            return fail("the action needs its text");
        }
        rules.push_back(std::move(r));
    }
    return rules;
}

} // namespace lumbra::peer
