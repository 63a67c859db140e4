/*
 * Turns text into other text: backslashes into slashes, line endings into CR LF, and a small
 * markup language into a whole HTML page. MarkdownToHtml cuts its source into lines and keeps
 * track of the open block with two flags, inList and inPara. A heading first goes through
 * ReadMarks, which takes the marks off its end. The words of headings, list items and paragraphs
 * then go through Inline, which calls itself for nested marks and HtmlEscape for plain characters.
 */
#include "assets/Text.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace assets {

std::string TreeSlashes(std::string_view programPath)
{
    std::string p(programPath);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}

// Text that already has CR LF endings and a final one comes out the same. "a\rb" becomes
// "a\r\nb\r\n", and empty text stays empty.
std::string ToCrLf(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // Takes the LF of a pair along with its CR; otherwise the next turn would write a
            // second line ending.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() != '\n')
        out += "\r\n";
    return out;
}

// Works on single bytes, so the bytes of a UTF-8 character pass unchanged. The apostrophe is not
// escaped, so attributes filled from here must stand in double quotes.
std::string HtmlEscape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

namespace {

// Inline marks within one line of text.
std::string Inline(std::string_view s)
{
    std::string out;
    size_t i = 0;
    const auto closing = [&](std::string_view mark, size_t from) { return s.find(mark, from); };
    while (i < s.size()) {
        // Must come before the single '*' test, which would read the opening "**" as an empty
        // italic.
        if (s.compare(i, 2, "**") == 0) {
            const size_t end = closing("**", i + 2);
            if (end != std::string_view::npos) {
                out += "<b>" + Inline(s.substr(i + 2, end - i - 2)) + "</b>";
                i = end + 2;
                continue;
            }
        }
        if (s[i] == '*' || s[i] == '`') {
            const size_t end = closing(s.substr(i, 1), i + 1);
            if (end != std::string_view::npos) {
                // Code is escaped but not searched for marks, so stars inside backquotes stay
                // stars.
                const std::string_view inner = s.substr(i + 1, end - i - 1);
                out +=
                    s[i] == '*' ? "<i>" + Inline(inner) + "</i>" : "<code>" + HtmlEscape(inner) + "</code>";
                i = end + 1;
                continue;
            }
        }
        if (s[i] == '[') {
            // In "[Rules](#rules)" with i at 0, mid is 6 and end is 14: the words are characters 1
            // to 5 and the target the 6 characters from 8.
            const size_t mid = s.find("](", i);
            const size_t end = mid == std::string_view::npos ? mid : s.find(')', mid);
            if (end != std::string_view::npos) {
                const std::string_view target = s.substr(mid + 2, end - mid - 2);
                // Help pages link to each other and to anchors only: no scripts.
                const bool safe = target.find(':') == std::string_view::npos;
                // A target with a colon loses its link, but its words stay in the page.
                if (safe)
                    out += "<a href=\"" + HtmlEscape(target) + "\">" + Inline(s.substr(i + 1, mid - i - 1)) +
                           "</a>";
                else
                    out += Inline(s.substr(i + 1, mid - i - 1));
                i = end + 1;
                continue;
            }
        }
        out += HtmlEscape(s.substr(i, 1));
        ++i;
    }
    return out;
}

struct HeadingMarks {
    std::string id, context;
};

// A heading's marks, "{#name 150}" at its end: "#name" the topic's id (letters, digits,
// '-' and '_'), a number its context. Braces holding anything else stay text.
HeadingMarks ReadMarks(std::string_view& text)
{
    HeadingMarks marks;
    const size_t open = text.rfind(" {");
    if (open == std::string_view::npos || text.empty() || text.back() != '}')
        return marks;
    // Leaves out the " {" in front and the '}' behind: "Cashier {#cashier 106}" has 22 characters
    // and open at 7, so 12 remain.
    const std::string_view inside = text.substr(open + 2, text.size() - open - 3);
    // Admits only characters that need no escaping, because MarkdownToHtml writes id and context
    // into attributes as they are.
    const auto word = [](std::string_view w, bool digitsOnly) {
        if (w.empty() || w.size() > (digitsOnly ? 9u : 40u))
            return false;
        for (char c : w)
            if (!(std::isdigit(static_cast<unsigned char>(c)) ||
                  (!digitsOnly && (std::isalpha(static_cast<unsigned char>(c)) || c == '-' || c == '_'))))
                return false;
        return true;
    };
    // Kept apart from marks so that one bad word rejects the whole brace: "{#cash now}" returns
    // empty marks and leaves text uncut.
    HeadingMarks found;
    size_t i = 0;
    while (i < inside.size()) {
        size_t end = inside.find(' ', i);
        if (end == std::string_view::npos)
            end = inside.size();
        const std::string_view w = inside.substr(i, end - i);
        if (!w.empty()) {
            // A second id, a second number or a number of zeros only also ends in the last branch.
            if (w[0] == '#' && found.id.empty() && word(w.substr(1), false))
                found.id = w.substr(1);
            else if (found.context.empty() && word(w, true) &&
                     w.find_first_not_of('0') != std::string_view::npos)
                found.context = w;
            else
                return marks;
        }
        i = end + 1;
    }
    if (found.id.empty() && found.context.empty())
        return marks;
    text = text.substr(0, open);
    return found;
}

} // namespace

std::string MarkdownToHtml(std::string_view source, std::string_view title)
{
    std::ostringstream out;
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << HtmlEscape(title)
        << "</title>\n<style>body{font-family:sans-serif;max-width:40em;margin:1em auto;line-height:1.4}"
           "h1{color:#1d5e2e}</style></head><body>\n";
    std::vector<std::string> lines;
    {
        std::string line;
        for (char c : source) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else if (c != '\r') {
                line += c;
            }
        }
        if (!line.empty())
            lines.push_back(line);
    }
    // At most one of these is true: a list item closes an open paragraph first, and a paragraph
    // line closes an open list.
    bool inList = false, inPara = false;
    const auto closeBlocks = [&] {
        if (inPara)
            out << "</p>\n";
        if (inList)
            out << "</ul>\n";
        inPara = inList = false;
    };
    for (const std::string& l : lines) {
        if (l.empty()) {
            closeBlocks();
            continue;
        }
        int level = 0;
        // Stops at 3, so "#### x" has '#' where the space should be and becomes paragraph text.
        while (level < 3 && level < static_cast<int>(l.size()) && l[level] == '#')
            ++level;
        if (level > 0 && l.size() > static_cast<size_t>(level) && l[level] == ' ') {
            closeBlocks();
            std::string_view text = std::string_view(l).substr(level + 1);
            // Shortens text when it finds marks, so it must run before Inline writes the heading.
            const HeadingMarks marks = ReadMarks(text);
            out << "<h" << level;
            if (!marks.id.empty())
                out << " id=\"" << marks.id << "\"";
            if (!marks.context.empty())
                out << " data-context=\"" << marks.context << "\"";
            out << ">" << Inline(text) << "</h" << level << ">\n";
            continue;
        }
        if (l.rfind("- ", 0) == 0) {
            if (inPara)
                out << "</p>\n";
            inPara = false;
            if (!inList)
                out << "<ul>\n";
            inList = true;
            out << "<li>" << Inline(std::string_view(l).substr(2)) << "</li>\n";
            continue;
        }
        if (inList) {
            out << "</ul>\n";
            inList = false;
        }
        out << (inPara ? "\n" : "<p>") << Inline(l);
        inPara = true;
    }
    closeBlocks();
    out << "</body></html>\n";
    return out.str();
}

} // namespace assets
