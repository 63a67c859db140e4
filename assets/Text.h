// Text files the programs read (CR LF lines) and HTML help pages from Markdown-like
// sources kept in assets/sources/.
#pragma once

#include <string>
#include <string_view>

namespace assets {

// Every line ending (LF, CR LF or CR) becomes CR LF; a final line gets one too.
std::string ToCrLf(std::string_view text);
// A program's path ("res\\x.bmp") with the run-time tree's forward slashes.
std::string TreeSlashes(std::string_view programPath);

// A small Markdown subset: "# " to "### " headings, paragraphs, "- " lists, **bold**,
// *italic*, `code` and [text](target) links. Everything else is escaped text.
// A heading may end in marks for the help window: "## Cashier {#cashier 106}" gives the
// heading the id "cashier" (a topic, and "#cashier" links to it) and the context 106
// (data-context="106", what WinHelp's HELP_CONTEXT opens).
std::string MarkdownToHtml(std::string_view source, std::string_view title);

std::string HtmlEscape(std::string_view text);

} // namespace assets
