/*
 * Parses the terms text into records and works out where each piece of text goes, without touching
 * a window. WrapInto does the main work: it takes words from NextWord, measures them through the
 * caller's TextMetrics and appends runs to the caller's vector. LayoutTermsPanel chains such
 * calls, starting each text at the point its label ended, while LayoutLabel needs it only for
 * wrapped labels. Nothing is kept between calls.
 */
#include "corvel/casino/cashier/TermsText.h"

#include <algorithm>

namespace corvel::cashier {

namespace {

// The file's lines: each without its line end, cut to the limit.
std::vector<std::string_view> Lines(std::string_view file)
{
    // The lines are views into the file's text, which must outlive them; ReadTerms copies them
    // into strings. A line end at the very end of the file adds no empty line.
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < file.size()) {
        size_t end = file.find('\n', pos);
        std::string_view line =
            file.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line.substr(0, kTermsLineLimit));
        if (end == std::string_view::npos)
            break;
        pos = end + 1;
    }
    return lines;
}

// The lead byte ranges of Shift-JIS. The parameter is unsigned because a plain char may be signed,
// and these values would then be negative.
bool Lead(unsigned char c)
{
    return (c >= 129 && c <= 159) || (c >= 224 && c <= 252);
}

// This range overlaps the ASCII letters, so it means something only after a lead byte.
bool Trail(unsigned char c)
{
    return c >= 64 && c <= 252;
}

} // namespace

std::array<TermsRecord, kTermsRecords> ReadTerms(std::string_view file)
{
    std::array<TermsRecord, kTermsRecords> records;
    const std::vector<std::string_view> lines = Lines(file);
    size_t next = 0;
    // Each record takes six lines. With eight lines in the file, record 0 is full, record 1 gets
    // its first text from the last line, and the rest stay empty.
    for (TermsRecord& r : records) {
        if (next >= lines.size())
            break;
        ++next; // the title
        for (std::string& text : r.texts)
            if (next < lines.size())
                text = lines[next++];
    }
    return records;
}

std::string_view NextWord(std::string_view text, bool japanese)
{
    // The blank belongs to the word before it: "Time limit" gives "Time " and then "limit". A text
    // that is not empty gives at least one character, which keeps the loop in WrapInto moving.
    const size_t blank = text.find(' ');
    size_t end = blank == std::string_view::npos ? text.size() : blank + 1;
    if (japanese) {
        const size_t limit = blank == std::string_view::npos ? text.size() : blank;
        // Lets a line break between Japanese characters written without blanks: of two double-byte
        // characters in a row, only the first two bytes are returned. Starting at 2 keeps the
        // first character whole.
        for (size_t k = 2; k + 1 < text.size() && k < limit; ++k)
            if (Lead(static_cast<unsigned char>(text[k])) && Trail(static_cast<unsigned char>(text[k + 1]))) {
                end = k;
                break;
            }
    }
    return text.substr(0, end);
}

Point WrapInto(std::vector<TextRun>& runs, std::string_view text, int font, int colour, Point at,
               int continuationX, int right, const TextMetrics& m, bool japanese)
{
    // p is where the current line starts and last is where the latest run ended. They are separate
    // because newLine moves p even when no further run follows.
    Point p = at;
    Point last = at;
    std::string line;
    auto emit = [&](const std::string& s) {
        runs.push_back(TextRun{font, colour, p.x, p.y, s});
        last = Point{p.x + m.width(font, s), p.y};
    };
    auto newLine = [&] {
        p.x = continuationX;
        p.y += m.lineHeight(font);
    };
    size_t pos = 0;
    while (pos < text.size()) {
        std::string_view word = NextWord(text.substr(pos), japanese);
        pos += word.size();
        // The whole line is measured with the new word, trailing blank included, and must end
        // short of right. At 7 pixels a character, from x 0 with right at 50, "Time " (35) fits
        // and "Time limit" (70) does not, so "limit" moves down.
        if (p.x + m.width(font, line + std::string(word)) < right) {
            line += word;
            continue;
        }
        if (!line.empty()) {
            emit(line);
            line.clear();
            newLine();
        } else if (p.x > continuationX) {
            newLine(); // the rest of the first line is too short for the word
        }
        if (p.x + m.width(font, word) < right) {
            line = word;
        } else {
            emit(std::string(word)); // wider than a line: on a line of its own
            newLine();
        }
    }
    if (!line.empty())
        emit(line);
    return last;
}

std::vector<TextRun> LayoutTermsPanel(const PanelText& t, int width, const TextMetrics& m, bool japanese)
{
    std::vector<TextRun> runs;
    auto after = [&](const TextRun& r) { return r.x + m.width(r.font, r.text); };
    runs.push_back({kNameFont, 0, 0, 0, "User: "});
    // The value starts where the caption just added ends, so the two runs must be pushed in this
    // order.
    runs.push_back({kNameFont, 1, after(runs.back()), 0, t.user});
    runs.push_back({kNameFont, 0, 0, 25, "Balance: "});
    runs.push_back({kNameFont, 1, after(runs.back()), 25, t.balance});
    // The run count shows whether WrapInto drew anything, since its return value for an empty text
    // is just the starting point.
    size_t before = runs.size();
    Point p = WrapInto(runs, t.heading, kLabelFont, 0, {0, 55}, 10, width, m, japanese);
    int y = (runs.size() > before ? p.y + m.lineHeight(kLabelFont) : 55);
    if (!t.record)
        return runs;
    for (size_t i = 0; i < t.labels.size(); ++i) {
        y += 4;
        before = runs.size();
        Point label = WrapInto(runs, t.labels[i], kLabelFont, 0, {0, y}, 10, width, m, japanese);
        const int labelEnd = runs.size() > before ? label.y + m.lineHeight(kLabelFont) : y;
        const Point from = runs.size() > before ? label : Point{0, y};
        before = runs.size();
        // The text goes on from the end of its label, and its further lines start at x 10. The
        // next label goes below the lower of the two, as their fonts may differ in height.
        Point text = WrapInto(runs, t.record->texts[i], kTextFont, 0, from, 10, width, m, japanese);
        // A label without a text still ends its line.
        y = runs.size() > before ? std::max(labelEnd, text.y + m.lineHeight(kTextFont)) : labelEnd;
    }
    return runs;
}

int LabelFontHeight(int clientWidth)
{
    // Multiplied before dividing, to keep the precision: 210 gives 8, 393 gives 14, 394 gives 15
    // and 450 is held at 16. A negative width counts as 0.
    return std::min(16, std::max(0, clientWidth) * 16 / 420);
}

void LayoutLabel(std::vector<TextRun>& runs, std::string_view text, LabelAlign align, LabelBox box,
                 const TextMetrics& m, bool japanese)
{
    const int w = m.width(0, text);
    switch (align) {
    case LabelAlign::Left:
        runs.push_back({0, 0, box.left, box.top, std::string(text)});
        break;
    case LabelAlign::Right:
        runs.push_back({0, 0, box.right - w, box.top, std::string(text)});
        break;
    case LabelAlign::Centred:
        // With a box from 10 to 200 and a text 71 wide, this gives 105 - 35 = 70. A text wider
        // than the box sticks out on both sides.
        runs.push_back({0, 0, (box.left + box.right) / 2 - w / 2, box.top, std::string(text)});
        break;
    case LabelAlign::Wrapped:
        // Only this case breaks lines at the box's right edge; the box's bottom is not looked at,
        // so a long text runs on below it.
        WrapInto(runs, text, 0, 0, {box.left, box.top}, box.left, box.right, m, japanese);
        break;
    }
}

} // namespace corvel::cashier
