// The text of an INI file: "[section]" lines and "key=value" lines below them. Section
// and key names match without regard to case, the first of duplicates wins, and every
// line that is neither (comments, blank lines, stray text, keys before any section) is
// kept as it was when the file is written back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

class IniFile {
public:
    // Never fails: any bytes give the lines that can be read. Lines end at CR LF, LF or CR.
    static IniFile Parse(std::string_view text);
    // Every line followed by CR LF.
    std::string Text() const;

    // The value with blanks around it removed and one pair of enclosing quotes ("" or '')
    // taken off; nullopt when the section or the key is absent.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;

    // Replaces the key's line, or adds it after the section's last key, or adds the
    // section at the end. A line break in the name or value ends it there: one value is
    // one line, so a value cannot add lines of its own.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string text;
        Kind kind = Kind::Other;
        std::string name;  // section or key name, trimmed
        std::string value; // raw text after '=' for keys
    };
    static Line Classify(std::string text);
    // Index of the first section header of that name, or npos.
    size_t FindSection(std::string_view section) const;
    // One past the last line of the section whose header is at index at.
    size_t SectionEnd(size_t at) const;

    std::vector<Line> lines_;
};

} // namespace win
