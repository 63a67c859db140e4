// A help page read into blocks of styled text: the HTML the asset generator writes
// (headings, paragraphs, lists, bold, italic, code, links, topic marks) or plain text.
// Tags it does not know are dropped and their text kept, so any input reads as text.
//
//     help::Page page = help::ParsePage(html);
//     if (auto topic = help::FindTopic(page, "blackjack"))
//         std::string text = help::PlainText(page, *topic);
//
// A topic is a heading that carries an id (id="name") or a context number
// (data-context="150") together with what follows it up to the next heading of the
// same or a higher rank.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win::help {

enum Style : unsigned { kPlain = 0, kBold = 1, kItalic = 2, kCode = 4 };

struct Run {
    std::string text;
    unsigned style = kPlain;
    std::string link; // the target of <a href>, empty outside links
};

enum class BlockKind { Heading, Paragraph, ListItem, Line };

struct Block {
    BlockKind kind = BlockKind::Paragraph;
    int level = 0; // a heading's rank, 1 to 6
    std::vector<Run> runs;
    std::string id;
    unsigned long context = 0; // 0: none
};

struct Page {
    std::string title;
    std::vector<Block> blocks;
};

// The blocks [first, last) of a page.
struct Range {
    size_t first = 0;
    size_t last = 0;
};

Page ParsePage(std::string_view source);

Range Whole(const Page& page);
std::optional<Range> FindTopic(const Page& page, std::string_view id);
std::optional<Range> FindContext(const Page& page, unsigned long context);

// The text of the blocks: a line per block, a blank line after headings and
// paragraphs, "- " before list items; line breaks are "\r\n".
std::string PlainText(const Page& page, Range range);

} // namespace win::help
