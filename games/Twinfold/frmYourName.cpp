// frmYourName: the high-score form.
#include "games/Twinfold/frmTwinfold.h"

namespace twinfold {
namespace {

using forms::Alignment;
using forms::ControlKind;
using forms::ControlSpec;

constexpr win::COLORREF kDarkBlue = win::RGB(0, 0, 128);
constexpr win::COLORREF kYellow = win::RGB(255, 255, 0);
// Tops of the rows in twips, 600 apart; with a height of 495 that leaves 105 between rows. If
// kHighScoreEntries grows, add tops here, or the new rows get 0 and land at the upper edge.
constexpr std::array<int, kHighScoreEntries> kRows{1320, 1920, 2520, 3120, 3720};
constexpr int kRowHeight = 495;

// Opaque, so the yellow covers the form's picture behind the text.
ControlSpec Cell(std::string name, int left, int width, int top)
{
    return {.kind = ControlKind::Label,
            .name = std::move(name),
            .left = left,
            .top = top,
            .width = width,
            .height = kRowHeight,
            .foreColor = kBlack,
            .backColor = kYellow,
            .opaque = true,
            .alignment = Alignment::Center,
            .font = {"MS Sans Serif", 12, true},
            .border = true};
}

forms::FormSpec Table()
{
    forms::FormSpec f;
    f.name = "frmYourName";
    f.caption = "RECORD:";
    f.width = 6240;
    f.height = 5055;
    f.backColor = kBlack;
    f.border = forms::BorderStyle::None;
    f.showInTaskbar = false;
    f.icon = layout::kIconId;
    // The form has no border of its own; this shape has the form's full size, 6240 × 5055, and
    // draws one. Change both sizes together.
    f.controls.push_back({.kind = ControlKind::Shape,
                          .name = "shaFrame",
                          .width = 6240,
                          .height = 5055,
                          .borderColor = kDarkBlue,
                          .borderWidth = layout::kRecordFrame});
    f.controls.push_back({.kind = ControlKind::Label,
                          .name = "lblTitle",
                          .left = 180,
                          .top = 300,
                          .width = 5880,
                          .height = 840,
                          .caption = "HIGH SCORES",
                          .foreColor = win::RGB(255, 0, 0),
                          .alignment = Alignment::Center,
                          .font = {"Times New Roman", 36, true}});
    // Each row is a pair, "lbl1" for the name and "Label1" for the score, counted from 1.
    // VisualizzaClassifica builds the same names to find them.
    for (int i = 0; i < kHighScoreEntries; ++i) {
        int top = kRows[static_cast<size_t>(i)];
        f.controls.push_back(Cell("lbl" + std::to_string(i + 1), 960, 2415, top));
        f.controls.push_back(Cell("Label" + std::to_string(i + 1), 3720, 1335, top));
    }
    f.controls.push_back({.kind = ControlKind::CommandButton,
                          .name = "cmdYourName",
                          .left = 2520,
                          .top = 4200,
                          .width = 1215,
                          .height = 495,
                          .caption = "exit",
                          .font = {"MS Sans Serif", 8.25, true}});
    return f;
}

} // namespace

frmYourName::frmYourName(const std::string& folder) : Form(Table()), folder_(folder)
{
    Get<forms::CommandButton>("cmdYourName").Click = [this] { cmdYourName_Click(); };
}

void frmYourName::OnLoad()
{
    // If the file cannot be loaded, ResPicture gives an empty picture, so the form still opens.
    SetPicture(ResPicture(folder_, layout::kRecordFile));
}

// The captions are set before the modal Show, which returns only once the form is hidden. Each
// call fills all rows anew, so no older scores remain.
void frmYourName::VisualizzaClassifica(const HighScoreTable& table)
{
    for (int i = 0; i < kHighScoreEntries; ++i) {
        const HighScoreEntry& e = table.entries[static_cast<size_t>(i)];
        Get<forms::Label>("lbl" + std::to_string(i + 1)).SetCaption(e.name);
        // A double holds whole numbers exactly up to 2^53, far above scores built from 2000 points
        // a pair.
        Get<forms::Label>("Label" + std::to_string(i + 1))
            .SetCaption(forms::Str(static_cast<double>(e.score)));
    }
    Refresh();
    Show(true);
}

// Hiding ends the modal Show but keeps the form, which frmTwinfold owns as a member and shows
// again later.
void frmYourName::cmdYourName_Click()
{
    Hide();
}

} // namespace twinfold
