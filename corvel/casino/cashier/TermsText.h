// TERMS.TXT read into its ten records, and the word wrapping and layout that the terms
// panel and the pages' labels draw with, measured through a function so tables can fix
// the widths.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::cashier {

// One payment method's terms: time, charge, maximum, minimum and note.
struct TermsRecord {
    std::array<std::string, 5> texts;
};
inline constexpr size_t kTermsRecords = 10;
inline constexpr size_t kTermsLineLimit = 2999;

// Blocks of a skipped title line and five texts, method code 0 first, at most ten; each
// line without its line end (CR LF or LF), at most 2999 characters (the rest of a longer
// line is dropped). Records the file does not reach stay empty.
std::array<TermsRecord, kTermsRecords> ReadTerms(std::string_view file);

// The next word of a text: up to and with the next blank; under the Japanese set a
// double-byte character from the word's third byte on starts a new word.
std::string_view NextWord(std::string_view text, bool japanese);

struct TextRun {
    int font = 0;
    int colour = 0; // 0 black, 1 the panel's blue
    int x = 0, y = 0;
    std::string text;
    bool operator==(const TextRun&) const = default;
};

// Width of a text in a font, and the font's line height (character height plus external
// leading).
struct TextMetrics {
    std::function<int(int font, std::string_view text)> width;
    std::function<int(int font)> lineHeight;
};

// Words from (x, y) while the line stays left of `right`; each full line drawn, the next
// at `continuationX` one line lower; a word wider than a line on its own line. Returns
// the point after the text (x after its last run; y of that run). An empty text draws
// nothing.
struct Point {
    int x = 0, y = 0;
};
Point WrapInto(std::vector<TextRun>& runs, std::string_view text, int font, int colour, Point at,
               int continuationX, int right, const TextMetrics& m, bool japanese);

// The terms panel: fonts 0 (Arial 18 bold), 1 (Arial 16 bold) and 2 (Arial 16 normal,
// italic unless Japanese).
enum PanelFont { kNameFont = 0, kLabelFont = 1, kTextFont = 2 };
struct PanelText {
    std::string user;
    std::string balance; // "$12.50"
    std::string heading; // "Transaction term summary"
    std::array<std::string, 5> labels;
    const TermsRecord* record = nullptr; // of the page in front; none draws only the heading
};
std::vector<TextRun> LayoutTermsPanel(const PanelText& t, int width, const TextMetrics& m, bool japanese);

// The pages' label font: height client width x 16 / 420, at most 16; italic above 14.
int LabelFontHeight(int clientWidth);
inline bool LabelFontItalic(int height)
{
    return height > 14;
}

enum class LabelAlign { Left, Right, Centred, Wrapped };
struct LabelBox {
    int left, top, right, bottom;
};
// One label drawn in its rectangle (font 0 of m).
void LayoutLabel(std::vector<TextRun>& runs, std::string_view text, LabelAlign align, LabelBox box,
                 const TextMetrics& m, bool japanese);

} // namespace corvel::cashier
