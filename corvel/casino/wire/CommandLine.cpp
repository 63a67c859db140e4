/*
 * Cuts a command line into blank-separated tokens and finds a switch as the beginning of one of
 * them. ParseCommandLine asks for each switch in turn, and every lookup scans the line afresh, so
 * the order of the switches does not matter except that nothing after PATH: is seen. The port and
 * address readers are separate and strict: they accept a text whole or return nullopt.
 */
#include "corvel/casino/wire/CommandLine.h"

#include <vector>

namespace corvel {
namespace {

constexpr std::string_view kPath = "PATH:";

// at is the place of text in the line, past the slash. GetSwitch needs it to read the path beyond
// the token's end. text is a view, so the line must outlive the token.
struct Token {
    size_t at;
    std::string_view text; // without its leading "/"
};

// The tokens of the line, up to and including the first one that begins with PATH:.
std::vector<Token> Tokens(std::string_view line)
{
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        std::string_view t = line.substr(start, i - start);
        size_t at = start;
        if (!t.empty() && t[0] == '/') {
            t.remove_prefix(1);
            ++at;
        }
        out.push_back({at, t});
        // Stopping here keeps later words of a path with blanks from being taken for switches.
        if (t.substr(0, kPath.size()) == kPath)
            break;
    }
    return out;
}

} // namespace

std::optional<std::string> GetSwitch(std::string_view line, std::string_view key)
{
    // The first match wins: "/NAME:bob /NAME:al" gives "bob". A switch without a value, such as
    // STLNE, returns an empty string, which still counts as present.
    for (const Token& t : Tokens(line)) {
        if (t.text.substr(0, key.size()) != key)
            continue;
        if (key == kPath)
            return std::string(line.substr(t.at + kPath.size()));
        return std::string(t.text.substr(key.size()));
    }
    return std::nullopt;
}

CommandLine ParseCommandLine(std::string_view line)
{
    CommandLine c;
    c.userName = GetSwitch(line, "NAME:").value_or("");
    c.addressText = GetSwitch(line, "IPADR:").value_or("");
    c.portText = GetSwitch(line, "PORT:").value_or("");
    std::string sock = GetSwitch(line, "SOCK:").value_or("");
    int64_t v = 0;
    for (char ch : sock) {
        // Testing v before the multiplication keeps it far from overflowing 64 bits. One digit can
        // still pass the limit, as in 2147483648, so the check after the loop repeats it. Any bad
        // text gives 0.
        if (ch < '0' || ch > '9' || v > 0x7fffffff) {
            v = 0;
            break;
        }
        v = v * 10 + (ch - '0');
    }
    c.inheritedSocket = v > 0x7fffffff ? 0 : static_cast<int32_t>(v);
    c.localMode = GetSwitch(line, "STLNE").has_value();
    c.cipherOff = GetSwitch(line, "CODE:").has_value();
    c.password = GetSwitch(line, "PASS:").value_or("");
    c.recordFilePath = GetSwitch(line, kPath).value_or("");
    return c;
}

std::optional<uint16_t> ParsePort(std::string_view text)
{
    // At most five digits keeps v under 100000, so the range check below sees the true number.
    // "00080" is accepted as 80.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    uint32_t v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        v = v * 10 + (ch - '0');
    }
    if (v < 1 || v > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(v);
}

std::optional<uint32_t> ParseDottedIPv4(std::string_view text)
{
    uint32_t out = 0;
    for (int part = 0; part < 4; ++part) {
        size_t n = 0;
        uint32_t v = 0;
        // A fourth digit is left in the text and then fails the test for the dot or the end.
        while (n < text.size() && text[n] >= '0' && text[n] <= '9' && n < 3)
            v = v * 10 + (text[n++] - '0');
        if (n == 0 || v > 255)
            return std::nullopt;
        out = (out << 8) | v;
        text.remove_prefix(n);
        if (part < 3) {
            if (text.empty() || text[0] != '.')
                return std::nullopt;
            text.remove_prefix(1);
        }
    }
    if (!text.empty())
        return std::nullopt;
    return out;
}

} // namespace corvel
