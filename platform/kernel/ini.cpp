/*
 * Holds an INI text as a flat list of classified lines, so edits touch single lines and the rest
 * is written back as it was. Parse splits the text and Classify marks each piece as section, key
 * or other; lookups and edits then find a header with FindSection and scan up to SectionEnd. Set
 * builds its new lines through Classify too, so stored names and values agree with the text. There
 * is no locking.
 */
#include "platform/kernel/ini.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace win {
namespace {

constexpr size_t npos = std::string::npos;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IEquals(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Lowered(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Without a line break find_first_of gives npos, and substr then keeps the whole text.
std::string_view OneLine(std::string_view s)
{
    return s.substr(0, s.find_first_of("\r\n"));
}

} // namespace

IniFile::Line IniFile::Classify(std::string text)
{
    Line l;
    std::string_view t = Trim(text);
    if (t.starts_with('[')) {
        l.kind = Kind::Section;
        // "[ main ] x" has its bracket at 7, so 6 characters are taken and trimmed to "main".
        // Without a closing bracket the rest of the line is the name.
        size_t close = t.find(']');
        l.name = std::string(Trim(t.substr(1, close == npos ? npos : close - 1)));
    } else if (!t.starts_with(';') && t.find('=') != npos) {
        // The first '=' splits, so "a=b=c" is key "a" with value "b=c".
        size_t eq = t.find('=');
        l.kind = Kind::Key;
        l.name = std::string(Trim(t.substr(0, eq)));
        l.value = std::string(t.substr(eq + 1));
        // A line such as "=x" has no name to look up and is kept as plain text.
        if (l.name.empty())
            l.kind = Kind::Other;
    }
    // Moved last, because t is a view into text until here.
    l.text = std::move(text);
    return l;
}

IniFile IniFile::Parse(std::string_view text)
{
    IniFile f;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find_first_of("\r\n", i);
        if (end == npos)
            end = text.size();
        f.lines_.push_back(Classify(std::string(text.substr(i, end - i))));
        i = end;
        // CR LF is taken as one break, so it does not leave an empty line between two others. A
        // break at the very end adds no line either.
        if (i < text.size() && text[i] == '\r') {
            ++i;
            if (i < text.size() && text[i] == '\n')
                ++i;
        } else if (i < text.size()) {
            ++i; // '\n'
        }
    }
    return f;
}

std::string IniFile::Text() const
{
    std::string out;
    for (auto& l : lines_) {
        out += l.text;
        out += "\r\n";
    }
    return out;
}

// Only the first header of a name is found, so keys under a later duplicate are out of reach for
// Get, Keys and Set.
size_t IniFile::FindSection(std::string_view section) const
{
    std::string_view want = Trim(section);
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && IEquals(lines_[i].name, want))
            return i;
    return npos;
}

// For the last section this is lines_.size(), which suits both loops and erase.
size_t IniFile::SectionEnd(size_t at) const
{
    size_t i = at + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section)
        ++i;
    return i;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const
{
    size_t at = FindSection(section);
    if (at == npos)
        return std::nullopt;
    std::string_view want = Trim(key);
    for (size_t i = at + 1, end = SectionEnd(at); i < end; ++i) {
        if (lines_[i].kind != Kind::Key || !IEquals(lines_[i].name, want))
            continue;
        std::string_view v = Trim(lines_[i].value);
        // Two characters are needed, so a lone quote stays as it is. Blanks inside the quotes
        // survive, as trimming comes before.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return std::string(v);
    }
    return std::nullopt;
}

std::vector<std::string> IniFile::Sections() const
{
    std::vector<std::string> out;
    std::set<std::string> seen;
    // Lowercase copies detect duplicates, while the result keeps the first spelling and the file's
    // order.
    for (auto& l : lines_)
        if (l.kind == Kind::Section && seen.insert(Lowered(l.name)).second)
            out.push_back(l.name);
    return out;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const
{
    std::vector<std::string> out;
    size_t at = FindSection(section);
    if (at == npos)
        return out;
    std::set<std::string> seen;
    for (size_t i = at + 1, end = SectionEnd(at); i < end; ++i)
        if (lines_[i].kind == Kind::Key && seen.insert(Lowered(lines_[i].name)).second)
            out.push_back(lines_[i].name);
    return out;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value)
{
    std::string_view s = Trim(OneLine(section));
    std::string_view k = Trim(OneLine(key));
    // Not trimmed, so outer blanks reach the text, though Get removes them unless they are quoted.
    std::string_view v = OneLine(value);
    size_t at = FindSection(s);
    if (at == npos) {
        lines_.push_back(Classify("[" + std::string(s) + "]"));
        lines_.push_back(Classify(std::string(k) + "=" + std::string(v)));
        return;
    }
    size_t end = SectionEnd(at);
    // Starts at the header, so a section without keys gets its first one directly below it.
    size_t lastKey = at;
    for (size_t i = at + 1; i < end; ++i) {
        if (lines_[i].kind != Kind::Key)
            continue;
        if (IEquals(lines_[i].name, k)) {
            // Keeps the spelling of the name but not the spacing: setting "color" to "blue" turns
            // "Color = red" into "Color=blue".
            lines_[i] = Classify(lines_[i].name + "=" + std::string(v));
            return;
        }
        lastKey = i;
    }
    // With keys at 5 and 6 and a blank line at 7, the new key goes in at 7 and the blank line
    // still parts the sections.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastKey + 1),
                  Classify(std::string(k) + "=" + std::string(v)));
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key)
{
    size_t at = FindSection(section);
    if (at == npos)
        return false;
    std::string_view want = Trim(key);
    for (size_t i = at + 1, end = SectionEnd(at); i < end; ++i) {
        if (lines_[i].kind == Kind::Key && IEquals(lines_[i].name, want)) {
            // Only the first match goes; a later duplicate in the section is what Get finds next.
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

bool IniFile::DeleteSection(std::string_view section)
{
    size_t at = FindSection(section);
    if (at == npos)
        return false;
    // Comments and blank lines up to the next header go with the section.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                 lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(at)));
    return true;
}

} // namespace win
