// The help window's page: a child window that lays out part of a help page as
// formatted text (headings, paragraphs, bulleted lists, bold, italic, code, links),
// scrolls it with its own scroll bar, the wheel and the keys, and follows links by
// click or by Tab and Enter. Its window text is the plain text shown, which is what
// automation lists.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/help_page.h"
#include "platform/win/user.h"

namespace win::help {

struct ViewEvents {
    std::function<void(const std::string& target)> link; // a link clicked or entered
    std::function<void()> back;                          // Backspace
    std::function<void()> close;                         // Esc
};

HWND CreatePageView(HWND parent, int id, const RECT& rect, ViewEvents events);
// Shows the blocks of `range`, scrolled down by `scroll` pixels (clamped).
void ShowInView(HWND view, const Page& page, Range range, int scroll);
// The view's scroll position in pixels.
int ViewScroll(HWND view);
// The links shown, in reading order: their targets and where their first pieces
// lie in the view's client area as it is scrolled now.
struct LinkSpot {
    std::string target;
    RECT rect;
};
std::vector<LinkSpot> ViewLinks(HWND view);

} // namespace win::help
