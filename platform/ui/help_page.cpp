/*
 * Turns the source of a help page into a flat list of blocks and finds or prints parts of that
 * list. ParsePage takes a source whose first byte after blanks is '<' as HTML and gives it to
 * Reader; other text becomes one Line block per line. Reader goes through the source once: tags
 * open and close blocks, text is added to the runs of the open block, and ids or context numbers
 * found early wait for the next block. FindTopic and FindContext return ranges of block indexes,
 * last not included, which fit only the page they were made from.
 */
#include "platform/ui/help_page.h"

#include <cctype>
#include <cstdlib>

namespace win::help {

namespace {

bool Space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct Entity {
    const char* name;
    const char* text;
};
constexpr Entity kEntities[] = {{"amp", "&"},   {"lt", "<"},      {"gt", ">"},     {"quot", "\""},
                                {"apos", "'"},  {"nbsp", " "},    {"copy", "(c)"}, {"mdash", "-"},
                                {"ndash", "-"}, {"hellip", "..."}};

// Decodes the entity at `at` (the '&'); false (and nothing eaten) when it is none we read.
bool DecodeEntity(std::string_view s, size_t& at, std::string& out)
{
    const size_t semi = s.find(';', at);
    // The semicolon must come within ten bytes, so a plain '&' in a sentence is not joined to one
    // much further on.
    if (semi == std::string_view::npos || semi - at > 10)
        return false;
    const std::string_view name = s.substr(at + 1, semi - at - 1);
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        // "&#x41;" is read as hex "41", which is 65 or 'A'. At most six digits are taken, so the
        // value fits an unsigned long.
        const std::string digits(name.substr(hex ? 2 : 1));
        if (digits.empty() || digits.size() > 6)
            return false;
        char* end = nullptr;
        const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        // A leftover such as the 'z' in "&#4z;" rejects the entity, and the caller keeps the '&'
        // as text.
        if (*end != '\0')
            return false;
        // The page's text is drawn with single-byte fonts: other characters show as '?'.
        out += code >= 32 && code < 256 && code != 127 ? static_cast<char>(code) : '?';
        at = semi + 1;
        return true;
    }
    // The comparison minds upper and lower case: "&AMP;" is not decoded.
    for (const Entity& e : kEntities)
        if (name == e.name) {
            out += e.text;
            at = semi + 1;
            return true;
        }
    return false;
}

std::string Decode(std::string_view s)
{
    std::string out;
    // DecodeEntity moves i past an entity it accepts; otherwise i is untouched and the byte is
    // copied as it is.
    for (size_t i = 0; i < s.size();)
        if (s[i] != '&' || !DecodeEntity(s, i, out))
            out += s[i++];
    return out;
}

struct Tag {
    std::string name; // lower case
    bool closing = false;
    std::string id, href, context;
};

Tag ReadTag(std::string_view inside)
{
    // The input is what stands between '<' and '>': `a href="b.hlp#x"` gives the name "a" and the
    // href "b.hlp#x".
    Tag tag;
    size_t i = 0;
    if (i < inside.size() && inside[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const size_t start = i;
    // Only letters and digits count, so "!DOCTYPE html" gets an empty name, which OnTag matches
    // with no tag.
    while (i < inside.size() && std::isalnum(static_cast<unsigned char>(inside[i])))
        ++i;
    tag.name = Lower(inside.substr(start, i - start));
    while (i < inside.size()) {
        while (i < inside.size() && (Space(inside[i]) || inside[i] == '/'))
            ++i;
        const size_t nameStart = i;
        while (i < inside.size() && !Space(inside[i]) && inside[i] != '=' && inside[i] != '/')
            ++i;
        const std::string attr = Lower(inside.substr(nameStart, i - nameStart));
        // No name means the end of the tag or a stray '='. Stopping here is needed, since i would
        // not move on past that '='.
        if (attr.empty())
            break;
        std::string value;
        if (i < inside.size() && inside[i] == '=') {
            ++i;
            if (i < inside.size() && (inside[i] == '"' || inside[i] == '\'')) {
                const char quote = inside[i++];
                const size_t end = inside.find(quote, i);
                // Without a closing quote the value takes the rest of the tag.
                const size_t stop = end == std::string_view::npos ? inside.size() : end;
                value = Decode(inside.substr(i, stop - i));
                i = stop == inside.size() ? stop : stop + 1;
            } else {
                const size_t valueStart = i;
                // Only a blank ends an unquoted value, so the slash in href=a/b.hlp is kept.
                while (i < inside.size() && !Space(inside[i]))
                    ++i;
                value = Decode(inside.substr(valueStart, i - valueStart));
            }
        }
        if (attr == "id" || attr == "name")
            tag.id = value;
        else if (attr == "href")
            tag.href = value;
        else if (attr == "data-context")
            tag.context = value;
    }
    return tag;
}

// Returns 0 for "no context", which is also the answer for text that is not all digits, such as
// "12a". Nine digits at most keep the value within 32 bits.
unsigned long ContextNumber(const std::string& text)
{
    if (text.empty() || text.size() > 9)
        return 0;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return 0;
    return std::strtoul(text.c_str(), nullptr, 10);
}

// Good for one page: Read moves page_ out at the end, and the marks and style depths are not reset
// for a second run.
class Reader {
public:
    Page Read(std::string_view html)
    {
        for (size_t i = 0; i < html.size();) {
            const char c = html[i];
            // Must come before the test for tags, which also accepts "<!" and would end the
            // comment at its first '>'. A comment that is not closed takes the rest of the source.
            if (c == '<' && html.compare(i, 4, "<!--") == 0) {
                const size_t end = html.find("-->", i + 4);
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            // A '<' followed by anything else is text, so "a < b" keeps its sign.
            if (c == '<' && i + 1 < html.size() &&
                (std::isalpha(static_cast<unsigned char>(html[i + 1])) || html[i + 1] == '/' ||
                 html[i + 1] == '!' || html[i + 1] == '?')) {
                const size_t end = html.find('>', i);
                if (end == std::string_view::npos)
                    break; // a tag cut off at the end of the file
                OnTag(ReadTag(html.substr(i + 1, end - i - 1)));
                i = end + 1;
                continue;
            }
            // Inside style or script the text is dropped, but tags are still read above, since the
            // closing tag ends the skipping.
            if (!skipping_.empty()) {
                ++i;
                continue;
            }
            if (c == '&') {
                std::string decoded;
                if (DecodeEntity(html, i, decoded)) {
                    // Passed as literal so that the blank from "&nbsp;" is kept and not folded
                    // into the blanks around it.
                    Text(decoded, true);
                    continue;
                }
            }
            // Blanks are only noted here; Text writes a single one before the next character, so a
            // line break and an indent between two words become one space.
            if (Space(c))
                pendingSpace_ = true;
            else
                Text(std::string_view(&html[i], 1), false);
            ++i;
        }
        // Stores a last block whose closing tag never came, also after a tag that was cut off.
        EndBlock();
        return std::move(page_);
    }

private:
    void OnTag(const Tag& tag)
    {
        const std::string& n = tag.name;
        if (!skipping_.empty()) {
            if (tag.closing && n == skipping_)
                skipping_.clear();
            return;
        }
        if (n == "style" || n == "script") {
            if (!tag.closing)
                skipping_ = n;
            return;
        }
        if (n == "title") {
            EndBlock();
            inTitle_ = !tag.closing;
            return;
        }
        if (n.size() == 2 && n[0] == 'h' && n[1] >= '1' && n[1] <= '6') {
            EndBlock();
            if (!tag.closing)
                Begin(BlockKind::Heading, n[1] - '0', tag);
            return;
        }
        if (n == "p" || n == "li" || n == "div") {
            EndBlock();
            if (!tag.closing)
                Begin(n == "li" ? BlockKind::ListItem : BlockKind::Paragraph, 0, tag);
            return;
        }
        if (n == "br" || n == "ul" || n == "ol" || n == "hr" || n == "table" || n == "tr" || n == "body") {
            // The kind is taken before EndBlock closes the block, so that a br goes on with the
            // same kind: "<li>a<br>b" gives two list items.
            const BlockKind kind = open_ ? block_.kind : BlockKind::Paragraph;
            EndBlock();
            if (n == "br")
                Begin(kind, block_.level, Tag{});
            return;
        }
        int* depth = n == "b" || n == "strong"  ? &bold_
                     : n == "i" || n == "em"    ? &italic_
                     : n == "code" || n == "tt" ? &code_
                                                : nullptr;
        // Depths are counted because tags nest: after "<b><strong>x</b>" the text is still bold at
        // depth 1. A closing tag too many stays at 0.
        if (depth) {
            *depth = tag.closing ? (*depth > 0 ? *depth - 1 : 0) : (*depth < 64 ? *depth + 1 : *depth);
            return;
        }
        if (n == "a") {
            if (tag.closing) {
                link_.clear();
                return;
            }
            link_ = tag.href;
            // The mark waits for the next block to begin, so an anchor placed before a heading
            // names that heading.
            if (!tag.id.empty())
                pendingId_ = tag.id;
            if (const unsigned long ctx = ContextNumber(tag.context))
                pendingContext_ = ctx;
        }
        // Any other tag is dropped; its text reads as text.
    }

    void Begin(BlockKind kind, int level, const Tag& tag)
    {
        block_ = Block{};
        block_.kind = kind;
        block_.level = level;
        // The block's own id or context wins over a waiting one. Both waiting marks are then
        // cleared, so they go to a single block.
        block_.id = tag.id.empty() ? pendingId_ : tag.id;
        const unsigned long ctx = ContextNumber(tag.context);
        block_.context = ctx ? ctx : pendingContext_;
        pendingId_.clear();
        pendingContext_ = 0;
        open_ = true;
        pendingSpace_ = false;
    }

    void EndBlock()
    {
        if (!open_)
            return;
        open_ = false;
        // Trims blanks from the end and drops runs left empty by it, up to the first run that
        // still has text.
        while (!block_.runs.empty()) {
            std::string& t = block_.runs.back().text;
            while (!t.empty() && t.back() == ' ')
                t.pop_back();
            if (!t.empty())
                break;
            block_.runs.pop_back();
        }
        if (block_.runs.empty()) {
            // An empty block hands its marks on to the next one.
            if (!block_.id.empty())
                pendingId_ = block_.id;
            if (block_.context)
                pendingContext_ = block_.context;
            return;
        }
        // block_ is moved from here; Begin puts a fresh Block in its place before it is filled
        // again.
        page_.blocks.push_back(std::move(block_));
    }

    void Text(std::string_view text, bool literal)
    {
        if (inTitle_) {
            if (pendingSpace_ && !page_.title.empty())
                page_.title += ' ';
            pendingSpace_ = false;
            page_.title += text;
            return;
        }
        if (!literal && text.size() == 1 && Space(text[0]))
            return;
        // Text outside any block tag, such as the text after a closing p, gets a paragraph of its
        // own.
        if (!open_)
            Begin(BlockKind::Paragraph, 0, Tag{});
        const unsigned style = (bold_ ? kBold : 0u) | (italic_ ? kItalic : 0u) | (code_ ? kCode : 0u);
        // Taken before a run is added: false means the block has no text yet, and a waiting space
        // is then dropped, so blanks after an opening tag do not indent it.
        const bool hasText = !block_.runs.empty();
        // A new run starts only where the style or the link changes; otherwise the text joins the
        // last run.
        if (block_.runs.empty() || block_.runs.back().style != style || block_.runs.back().link != link_)
            block_.runs.push_back(Run{"", style, link_});
        if (pendingSpace_ && hasText) {
            // The space belongs to the run before it when that one is plain, so a link is
            // not underlined ahead of its first word.
            Run& before = block_.runs.size() >= 2 && block_.runs.back().text.empty()
                              ? block_.runs[block_.runs.size() - 2]
                              : block_.runs.back();
            if (before.text.empty() || before.text.back() != ' ')
                before.text += ' ';
        }
        pendingSpace_ = false;
        block_.runs.back().text += text;
    }

    Page page_;
    Block block_;
    bool open_ = false;
    bool inTitle_ = false;
    bool pendingSpace_ = false;
    // Name of the tag whose content is being dropped, style or script; empty when nothing is
    // skipped.
    std::string skipping_;
    int bold_ = 0, italic_ = 0, code_ = 0;
    std::string link_;
    std::string pendingId_;
    unsigned long pendingContext_ = 0;
};

bool LooksLikeHtml(std::string_view page)
{
    size_t i = 0;
    while (i < page.size() && Space(page[i]))
        ++i;
    return i < page.size() && page[i] == '<';
}

Page ReadPlain(std::string_view text)
{
    Page page;
    size_t start = 0;
    // A line break at the end adds no extra line, while blank lines inside are kept as blocks:
    // "a\r\n\r\nb\r\n" gives "a", "" and "b".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        Block b;
        b.kind = BlockKind::Line;
        b.runs.push_back(Run{std::move(line), kPlain, {}});
        page.blocks.push_back(std::move(b));
        start = end + 1;
    }
    return page;
}

// A topic that starts at a level 2 heading runs over level 3 headings and stops before the next
// level 2 or 1. One that starts at another kind of block stops before the next heading of any
// level. The first block is always part of the range.
Range TopicFrom(const Page& page, size_t first)
{
    const Block& head = page.blocks[first];
    size_t last = first + 1;
    while (last < page.blocks.size()) {
        const Block& b = page.blocks[last];
        if (b.kind == BlockKind::Heading && (head.kind != BlockKind::Heading || b.level <= head.level))
            break;
        ++last;
    }
    return {first, last};
}

std::string Join(const Block& b)
{
    std::string s;
    for (const Run& r : b.runs)
        s += r.text;
    return s;
}

} // namespace

Page ParsePage(std::string_view source)
{
    return LooksLikeHtml(source) ? Reader().Read(source) : ReadPlain(source);
}

Range Whole(const Page& page)
{
    return {0, page.blocks.size()};
}

std::optional<Range> FindTopic(const Page& page, std::string_view id)
{
    // Blocks without an id hold an empty string, so an empty id would match the first of them. Of
    // several blocks with the same id the first is taken.
    if (id.empty())
        return std::nullopt;
    for (size_t i = 0; i < page.blocks.size(); ++i)
        if (page.blocks[i].id == id)
            return TopicFrom(page, i);
    return std::nullopt;
}

std::optional<Range> FindContext(const Page& page, unsigned long context)
{
    // Zero marks a block without a context, so it cannot be searched for.
    if (context == 0)
        return std::nullopt;
    for (size_t i = 0; i < page.blocks.size(); ++i)
        if (page.blocks[i].context == context)
            return TopicFrom(page, i);
    return std::nullopt;
}

std::string PlainText(const Page& page, Range range)
{
    std::string out;
    for (size_t i = range.first; i < range.last && i < page.blocks.size(); ++i) {
        const Block& b = page.blocks[i];
        switch (b.kind) {
        case BlockKind::Heading:
        case BlockKind::Paragraph:
            out += Join(b) + "\r\n\r\n";
            break;
        case BlockKind::ListItem: {
            out += "- " + Join(b) + "\r\n";
            // The blank line comes after the last item of a list, or where the range ends, and not
            // between items.
            const bool lastItem = i + 1 >= range.last || page.blocks[i + 1].kind != BlockKind::ListItem;
            if (lastItem)
                out += "\r\n";
            break;
        }
        case BlockKind::Line:
            out += Join(b) + "\r\n";
            break;
        }
    }
    // Removes all the line breaks at the end, so the text ends with its last words; a page of
    // blank lines gives an empty string.
    while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0)
        out.resize(out.size() - 2);
    return out;
}

} // namespace win::help
