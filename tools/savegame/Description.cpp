/*
 * Turns a text description into saved-game records, one line at a time. Lines starting with user
 * or game set values that hold for the records after them; other lines give a name, an index, a
 * kind and a value, and the kind decides how the value becomes bytes. Blank lines and lines
 * starting with # are skipped. The first bad line ends the parse with its number in the error, and
 * no records are returned.
 */
#include "tools/savegame/Description.h"

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "lumbra/framework/Bytes.h"
#include "lumbra/framework/Playback.h"
#include "lumbra/framework/SavedGameStore.h"

namespace savegame {

namespace {

// Takes the whole word or nothing: "12x" and 2147483648 are refused and leave out unchanged. errno
// is cleared first because strtoll sets it on overflow but never resets it.
bool ToLong(const std::string& s, int32_t& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno || *end || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool ToFloat(const std::string& s, float& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    // Unlike ToLong, this writes out even when trailing characters make the text invalid.
    out = std::strtof(s.c_str(), &end);
    return *end == '\0';
}

std::vector<uint8_t> I32(int32_t v)
{
    std::vector<uint8_t> b(4);
    lumbra::bytes::PutI32(b, 0, v);
    return b;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The rest of the line after `count` words.
std::string Rest(const std::string& line, int count)
{
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string::npos)
            return {};
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos)
            return {};
    }
    // Only blanks before the value are dropped; those inside and after it stay. Skipping 3 words
    // of "LOG 3 text a  b" gives "a  b".
    at = line.find_first_not_of(" \t", at);
    return at == std::string::npos ? std::string() : line.substr(at);
}

} // namespace

std::optional<std::vector<Record>> ParseDescription(const std::string& text, std::string* error)
{
    std::vector<Record> records;
    // Records before the first user line belong to user 1; a game has no such default and must be
    // named first.
    int32_t user = 1;
    std::string game;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Files with CRLF line ends would otherwise carry the CR into text, raw and packet values.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto fail = [&](const char* why) -> std::optional<std::vector<Record>> {
            if (error)
                *error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#')
            continue;
        // Tested before records, so no record can be named user or game.
        if (first == "user") {
            std::string v;
            if (!(words >> v) || !ToLong(v, user))
                return fail("user takes a number");
            continue;
        }
        if (first == "game") {
            if (!(words >> game) || game.size() > lumbra::kDbTextWidth)
                return fail("game takes a tag of at most 32 characters");
            continue;
        }
        if (game.empty())
            return fail("a record before its game");
        if (first.size() > lumbra::kDbTextWidth)
            return fail("a name of at most 32 characters");
        Record r;
        r.userId = user;
        r.game = game;
        r.name = first;
        std::string index, kind;
        if (!(words >> index >> kind) || !ToLong(index, r.index))
            return fail("NAME INDEX KIND VALUE");
        if (kind == "int") {
            std::string v;
            int32_t n = 0;
            if (!(words >> v) || !ToLong(v, n))
                return fail("int takes a number");
            r.data = I32(n);
        } else if (kind == "btn") {
            std::string b, s, v;
            lumbra::BtnLog e;
            if (!(words >> b >> s >> v) || !ToLong(b, e.button) || !ToLong(s, e.step) || !ToFloat(v, e.value))
                return fail("btn takes button, step and value");
            auto bytes = lumbra::SerializeBtnLog(e);
            r.data.assign(bytes.begin(), bytes.end());
        } else if (kind == "packet" || kind == "text" || kind == "raw") {
            std::string t = Rest(line, 3);
            if (kind == "packet")
                r.data = lumbra::EncodePacketLogEntry(t);
            else {
                r.data.assign(t.begin(), t.end());
                // text ends with a zero byte and raw does not: "ab" becomes 3 bytes as text and 2
                // as raw.
                if (kind == "text")
                    r.data.push_back(0);
            }
        } else if (kind == "hex") {
            std::string t = Rest(line, 3);
            // Holds the first digit of a pair, or -1 between pairs. Blanks are skipped even inside
            // a pair, so "4 1" gives the single byte 65.
            int high = -1;
            for (char c : t) {
                if (c == ' ' || c == '\t')
                    continue;
                int d = HexDigit(c);
                if (d < 0)
                    return fail("hex takes hexadecimal digits");
                if (high < 0)
                    high = d;
                else {
                    r.data.push_back(static_cast<uint8_t>(high * 16 + d));
                    high = -1;
                }
            }
            if (high >= 0)
                return fail("hex takes whole bytes");
        } else if (kind != "empty") {
            return fail("kinds are int, btn, packet, text, raw, hex and empty");
        }
        // The kind empty arrives here with no data bytes.
        records.push_back(std::move(r));
    }
    return records;
}

} // namespace savegame
