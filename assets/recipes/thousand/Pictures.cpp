/*
 * Turns the layout constants into one ordered list of pictures that drawing code can walk without
 * knowing the layout tables. Build() appends entries group by group through small lambdas sharing
 * one growing vector, and later groups rely on what was appended just before them. Entries refer
 * to their partners by resource id, so the links survive when the vector moves its contents.
 * Plan() runs Build() on the first call and hands out the same finished list afterwards; no pixels
 * are made here.
 */
#include "assets/recipes/thousand/Pictures.h"

#include <array>

namespace thousand::recipe {

namespace L = layout;
namespace P = layout::pic;
using K = PlannedPicture::Kind;

namespace {

// Also serves as the clearing rectangle for pictures without a smaller box of their own: the menu
// entries, the won and lost notes and the score sheet.
constexpr L::Box kScreen{0, 0, L::kScreenWidth, L::kScreenHeight};
// The prompt strip as far as the table picture reaches.
constexpr L::Box kPromptClear{L::kPromptBox.x, L::kPromptBox.y, L::kPromptBox.w,
                              L::kScreenHeight - L::kPromptBox.y};

// Shared by the trick, contract and surrender notes. The blind and marriage notes take their size
// from their layout boxes instead.
constexpr int kNoteW = 128, kNoteH = 84;

L::Box At(L::Pos p, int w, int h)
{
    return {p.x, p.y, w, h};
}

// A lit button's picture covers its cursor area (window pixels, one right and below
// the client point it is drawn at).
int CoverW(const L::Area& a, L::Pos at)
{
    // x1 is the last window column covered, which is client column x1 - 1, so the width (x1 - 1) -
    // at.x + 1 shortens to this. With at.x = 20 and x1 = 101 the picture covers client columns 20
    // to 100, which is 81 pixels.
    return a.x1 - at.x;
}
int CoverH(const L::Area& a, L::Pos at)
{
    return a.y1 - at.y;
}

std::vector<PlannedPicture> Build()
{
    std::vector<PlannedPicture> plan;
    // The returned reference lets the caller fill in text, lines or flags, but it points into the
    // vector. The next append may move the entries, so finish with it before adding again.
    auto add = [&plan](int picture, K kind, int w, int h, std::vector<Placement> places) -> PlannedPicture& {
        PlannedPicture p;
        p.id = picture >= 0 ? L::PictureResource(picture) : 0;
        p.picture = picture;
        p.kind = kind;
        p.w = w;
        p.h = h;
        p.places = std::move(places);
        return plan.emplace_back(std::move(p));
    };
    // Takes indexes because references would not outlive an append. Both entries must already have
    // their ids, since those are what gets stored.
    auto pair = [&plan](size_t a, size_t b) {
        plan[a].partner = plan[b].id;
        plan[b].partner = plan[a].id;
    };

    for (int s : {P::Table, P::MenuScreen, P::Title, P::About})
        add(s, K::Screen, L::kScreenWidth, L::kScreenHeight, {{kScreen, kScreen}});
    // Has no partner, because the unlit link is painted into the About screen itself.
    add(P::AboutLinkLit, K::AboutLink, L::kAboutLinkBox.w, L::kAboutLinkBox.h,
        {{L::kAboutLinkBox, L::kAboutLinkBox}});

    // Matched to L::kMenu by position and indexed without a check, so both need the same length
    // and order. The empty word makes the renderer draw an arrow.
    constexpr std::array<const char*, 5> kWords{"About", "Load", "Save", "New", ""};
    for (size_t i = 0; i < L::kMenu.size(); ++i) {
        const L::MenuEntry& e = L::kMenu[i];
        // Area edges are inclusive, hence the + 1: x0 = 10 and x1 = 49 make 40 pixels.
        int w = e.area.x1 - e.area.x0 + 1, h = e.area.y1 - e.area.y0 + 1;
        // Taken before the append, so it is the index the normal entry is about to get; after both
        // appends the lit one is the last.
        size_t normal = plan.size();
        add(e.normal, K::MenuEntry, w, h, {{At(e.at, w, h), kScreen}}).text = kWords[i];
        PlannedPicture& lit = add(e.lit, K::MenuEntry, w, h, {{At(e.at, w, h), kScreen}});
        lit.text = kWords[i];
        lit.lit = true;
        pair(normal, plan.size() - 1);
    }
    add(P::MenuButton, K::MenuButton, 80, 30, {{At(L::kMenuButtonAt, 80, 30), L::kMenuButtonBox}});

    // Notes of the three seats: trick taken and contract; the computers' surrenders.
    const std::array<const char*, 3> kWho{"Player 1", "Player 2", "You"};
    for (int seat = 0; seat < 3; ++seat) {
        size_t s = static_cast<size_t>(seat);
        // The trick and contract notes of a seat share this place and clearing box, so either can
        // take the other's spot.
        Placement place{At(L::kTrickNoteAt[s], kNoteW, kNoteH), L::kTrickNoteBox[s]};
        add(P::TrickTaken[s], K::Note, kNoteW, kNoteH, {place}).lines = {
            kWho[s], seat == 2 ? "take the trick" : "takes the trick"};
        // The two empty strings still count as lines. In an 84 pixel note the four lines are
        // centred at 15, 33, 51 and 69, so the words stand in the upper half and the lower half
        // stays blank.
        add(P::ContractNote[s], K::Note, kNoteW, kNoteH, {place}).lines = {
            kWho[s], seat == 2 ? "play for" : "plays for", "", ""};
    }
    for (int seat = 0; seat < 2; ++seat) {
        size_t s = static_cast<size_t>(seat);
        // Drawn at a position of its own but cleared through the seat's trick note box, so it has
        // to lie inside that box.
        add(P::SurrenderNote[s], K::Note, kNoteW, kNoteH,
            {{At(L::kSurrenderNoteAt[s], kNoteW, kNoteH), L::kTrickNoteBox[s]}})
            .lines = {kWho[s], "surrenders"};
        add(P::BlindLabel[s], K::Note, L::kBlindLabelBox[s].w, L::kBlindLabelBox[s].h,
            {{L::kBlindLabelBox[s], L::kBlindLabelBox[s]}})
            .lines = {"Dark game"};
        add(P::MarriageNote[s], K::Note, L::kMarriageNoteBox[s].w, L::kMarriageNoteBox[s].h,
            {{L::kMarriageNoteBox[s], L::kMarriageNoteBox[s]}})
            .lines = {kWho[s], "marriage"};
        // Keeps the text clear of the suit sign laid over the note, with 2 pixels to spare. For a
        // box at x = 100, 120 wide, and a sign at x = 190 this is 120 - 90 + 2 = 32, so text stays
        // left of column 88 and the sign starts at 90. It must directly follow the add above,
        // since it changes the last entry.
        plan.back().reserveRight =
            L::kMarriageNoteBox[s].w - (L::kMarriageSignAt[s].x - L::kMarriageNoteBox[s].x) + 2;
    }
    // Speech bubbles and the pass note, which lands in each of them.
    std::vector<Placement> passPlaces;
    for (size_t s = 0; s < 3; ++s) {
        const L::Box& b = L::kBubbleBox[s];
        add(P::Bubble[s], K::Bubble, b.w, b.h, {{b, b}});
        // Clearing the pass note means clearing the whole bubble around it, not just the 66 by 30
        // pixels of the note.
        passPlaces.push_back({At(L::kPassNoteAt[s], 66, 30), b});
    }
    add(P::PassNote, K::Note, 66, 30, passPlaces).lines = {"Pass"};

    const std::array<std::vector<std::string>, 4> kVoid{{
        {"Less than 5 points in the stock:", "re-deal"},
        {"Enough!", "Minus 100"},
        {"Less than 17 points in the hand:", "re-deal"},
        {"Three nines:", "re-deal"},
    }};
    // Runs parallel to kVoid: the text at an index belongs to the picture at the same index.
    const std::array<int, 4> kVoidPictures{P::VoidTalon, P::VoidEnough, P::VoidLowHand, P::VoidNines};
    for (size_t i = 0; i < 4; ++i)
        add(kVoidPictures[i], K::Note, L::kVoidNoteBox.w, L::kVoidNoteBox.h,
            {{L::kVoidNoteBox, L::kVoidNoteBox}})
            .lines = kVoid[i];

    add(P::MarriageQuestion, K::Question, L::kQuestionBox.w, L::kQuestionBox.h,
        {{L::kQuestionBox, L::kQuestionBox}});
    // The question picture already contains the unlit Yes and No, so just the lit copies are
    // planned, and they carry no partner.
    add(P::YesLit, K::Button, L::kYesBox.w, L::kYesBox.h, {{L::kYesBox, L::kYesBox}}).text = "Yes";
    plan.back().lit = true;
    add(P::NoLit, K::Button, L::kNoBox.w, L::kNoBox.h, {{L::kNoBox, L::kNoBox}}).text = "No";
    plan.back().lit = true;
    add(P::Won, K::Note, 280, 110, {{At(L::kWonAt, 280, 110), kScreen}}).lines = {"You have won",
                                                                                  "the game!"};
    add(P::Lost, K::Note, 300, 110, {{At(L::kLostAt, 300, 110), kScreen}}).lines = {"A computer player",
                                                                                    "has won the game"};

    // The panel and its buttons, each normal and lit.
    add(P::Panel, K::Panel, L::kPanelBox.w, L::kPanelBox.h, {{L::kPanelBox, L::kPanelBox}});
    // Labels are taken in the order of the list and the iterator is not checked, so a list needs
    // at least as many labels as buttons.
    auto buttons = [&](const auto& list, std::initializer_list<const char*> labels) {
        auto label = labels.begin();
        for (const L::Button& b : list) {
            int w = CoverW(b.area, b.at), h = CoverH(b.area, b.at);
            Placement place{At(b.at, w, h), L::kPanelBox};
            size_t normal = plan.size();
            add(b.normal, K::Button, w, h, {place}).text = *label;
            // The lit copy has its own position but takes the size worked out for the normal one,
            // which keeps the pair equal in size.
            PlannedPicture& lit = add(b.lit, K::Button, w, h, {{At(b.litAt, w, h), L::kPanelBox}});
            lit.text = *label;
            lit.lit = true;
            pair(normal, plan.size() - 1);
            ++label;
        }
    };
    buttons(L::kOpening, {"Light game", "Dark game"});
    buttons(L::kBid, {"+10", "Pass"});
    // The literal is split because a hex escape swallows the hex digits that follow it: written in
    // one piece, the 1 and 0 would become part of the last escape.
    buttons(L::kContract, {"+10",
                           "\xE2\x88\x92"
                           "10",
                           "Wheel", "Ready"});
    {
        // The grey look borrows the size and place of the third contract button. Its link goes one
        // way: the grey picture names P::Surrender as partner, while the partners set by pair stay
        // as they are.
        const L::Button& s = L::kContract[2];
        int w = CoverW(s.area, s.at), h = CoverH(s.area, s.at);
        PlannedPicture& grey = add(P::SurrenderGrey, K::Button, w, h, {{At(s.at, w, h), L::kPanelBox}});
        grey.text = "Wheel";
        grey.grey = true;
        grey.partner = L::PictureResource(P::Surrender);
    }

    struct PromptPlan {
        int picture;
        L::Pos at;
        int w;
        const char* text;
    };
    for (const PromptPlan& pr :
         {PromptPlan{P::PromptContinue, L::kPromptContinueAt, 200, "click to continue"},
          PromptPlan{P::PromptChoose, L::kPromptChooseAt, 100, "choose"},
          PromptPlan{P::PromptThrow, L::kPromptThrowAt, 200, "throw the cards"},
          PromptPlan{P::PromptGo, L::kPromptGoAt, 60, "go!"}})
        add(pr.picture, K::Prompt, pr.w, 20, {{At(pr.at, pr.w, 20), kPromptClear}}).text = pr.text;

    for (int s = 0; s < 4; ++s) {
        add(P::TrumpBase + s, K::Trump, 28, 24, {{At(L::kTrumpAt, 28, 24), L::kTrumpBox}}).suit = s;
        // One sign picture per suit serves both computer seats, so it has two places, each cleared
        // together with the marriage note it lies on.
        std::vector<Placement> signs;
        for (size_t seat = 0; seat < 2; ++seat)
            signs.push_back({At(L::kMarriageSignAt[seat], 24, 24), L::kMarriageNoteBox[seat]});
        add(P::MarriageSignBase + s, K::SuitSign, 24, 24, signs).suit = s;
    }
    add(P::ScoreSheet, K::Sheet, 214, 212, {{At(L::kScoreSheetAt, 214, 212), kScreen}});

    // The cards, normal and lit, and the back.
    for (int c = 0; c < 24; ++c) {
        // Cards skip add because their ids come from resource tables, not from a picture number.
        // They keep picture at -1 and have no places.
        PlannedPicture face;
        face.id = L::kCardFaceResource[static_cast<size_t>(c)];
        face.kind = K::Card;
        face.w = L::kCardWidth;
        face.h = L::kCardHeight;
        face.card = c;
        face.partner = L::kCardLitResource[static_cast<size_t>(c)];
        // Copied after size, card and partner are set, so just the ids and the lit flag need
        // changing.
        PlannedPicture lit = face;
        lit.id = face.partner;
        lit.partner = face.id;
        lit.lit = true;
        plan.push_back(face);
        plan.push_back(lit);
    }
    PlannedPicture back;
    back.id = L::kCardBackResource;
    back.kind = K::Back;
    back.w = L::kCardWidth;
    back.h = L::kCardHeight;
    plan.push_back(back);

    // The digits: the score set dark brown with its minus, surrender cross and the fixed
    // 1000's one and zero in red; the deal set dark blue.
    auto digit = [&plan](int id, std::string text, assets::Rgb ink, bool fancy) {
        PlannedPicture d;
        d.id = id;
        d.kind = K::Digit;
        d.w = L::kDigitWidth;
        d.h = L::kDigitHeight;
        d.text = std::move(text);
        d.ink = ink;
        // For digits lit is not a highlight: the renderer reads it as the choice of a serif face.
        d.lit = fancy;
        plan.push_back(d);
    };
    const assets::Rgb score{48, 24, 8}, thousandInk{170, 20, 24}, deal{16, 32, 110};
    for (int i = 0; i < 10; ++i)
        digit(L::kScoreDigitResource[static_cast<size_t>(i)], std::to_string(i), score, false);
    // The minus and the x are markers that the renderer turns into drawn shapes, not into letters.
    digit(L::kScoreDigitResource[L::kGlyphMinus], "-", score, false);
    digit(L::kScoreDigitResource[L::kGlyphSurrender], "x", thousandInk, false);
    digit(L::kScoreDigitResource[L::kGlyphThousandZero], "0", thousandInk, true);
    digit(L::kScoreDigitResource[L::kGlyphThousandOne], "1", thousandInk, true);
    for (int i = 0; i < 10; ++i)
        digit(L::kDealDigitResource[static_cast<size_t>(i)], std::to_string(i), deal, false);
    return plan;
}

} // namespace

// The list is built on first use and lives until the program ends, so callers may keep the
// reference.
const std::vector<PlannedPicture>& Plan()
{
    static const std::vector<PlannedPicture> plan = Build();
    return plan;
}

} // namespace thousand::recipe
