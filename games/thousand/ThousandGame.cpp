/*
 * Plays a game of Thousand as a phase machine driven by mouse clicks. OnLButtonDown stores a
 * click, the next OnDraw lets Step run the handler of the current phase, and EndStep consumes the
 * click, plays the queued cue and draws the prompt. OnSetCursor is the second input path: it
 * lights the button or card under the cursor and leaves the choice in g_, where the step that
 * follows reads it, so hover has to run before the click is handled. Handlers draw their changes
 * straight onto the table, while RepaintAll rebuilds the picture from g_, so anything that must
 * survive a repaint needs a field there.
 */
#include "games/thousand/ThousandGame.h"

#include <algorithm>

#include "games/thousand/thousand_layout.h"

namespace thousand {

namespace L = layout;
namespace P = layout::pic;

namespace {

// The comparisons with 0 are strict, so row 0 and column 0 do not count. EndStep relies on this:
// it stores (0, 0) to mean that no click is waiting.
constexpr bool InsideClient(int x, int y)
{
    return x > 0 && y > 0 && x < L::kClientWidth && y < L::kClientHeight;
}

enum PanelKind { OpeningPanel, BidPanel, ContractPanel };

// Looks up a per-seat table that starts at seat 1. Seat 0 wraps to a huge index and at() throws,
// so callers test IsSeat or compare with 1 and 2 wherever a field may hold 0.
template <class T, size_t N> const T& Of(const std::array<T, N>& a, int seat)
{
    return a.at(static_cast<size_t>(seat - 1));
}

} // namespace

// --- Drawing helpers ---------------------------------------------------------------------

void ThousandGame::Picture(int picture, int x, int y)
{
    surface_.DrawPicture(x, y, -1, -1, 0, 0, picture);
}

// Erases by copying the same rectangle from the empty table picture. Whatever else lay inside the
// rectangle is lost too, so the caller has to draw it again.
void ThousandGame::Clear(int x, int y, int w, int h)
{
    surface_.DrawPicture(x, y, w, h, x, y, P::Table);
}

// CollectStep raises trickCount when a trick begins, so while the human is to play the count
// includes the unfinished trick. In the second trick trickCount is 2 and the result is 1; once
// FinishTrick has changed the phase, the result is 2.
int ThousandGame::CompletedTricks() const
{
    if (g_.phase == HumanPlays)
        return std::max(0, g_.trickCount - 1);
    return g_.trickCount;
}

void ThousandGame::DrawHandOf(int holder, int mode)
{
    std::vector<int> cards = CardsOf(g_, holder);
    surface_.DrawHand(holder, mode, cards, CompletedTricks());
}

void ThousandGame::DrawHands(bool humanFaceDown)
{
    DrawHandOf(1, 1);
    DrawHandOf(2, 1);
    DrawHandOf(kHuman, humanFaceDown ? 0 : 1);
    if (CountOf(g_, kTalon) > 0)
        DrawHandOf(kTalon, 0);
}

// A cardState of 4 to 6 marks a card lying on the table, in the place of seat cardState - 3. A
// card with state 5, for example, is drawn at the place of seat 2.
void ThousandGame::DrawTableCards()
{
    for (int c = 0; c < kCardCount; ++c) {
        int h = g_.cardState[static_cast<size_t>(c)];
        if (h >= 4 && h <= 6) {
            L::Pos at = Of(L::kTableCardAt, h - 3);
            surface_.DrawCard(c, 0, at.x, at.y, L::kCardWidth);
        }
    }
}

// Reads passed and lastBid, so both must be up to date before the call.
void ThousandGame::DrawBubble(int seat)
{
    L::Pos at = Of(L::kBubbleAt, seat);
    Picture(Of(P::Bubble, seat), at.x, at.y);
    if (g_.passed[seat]) {
        L::Pos pass = Of(L::kPassNoteAt, seat);
        Picture(P::PassNote, pass.x, pass.y);
    } else {
        L::Pos n = Of(L::kBubbleNumberAt, seat);
        surface_.DrawNumber(g_.lastBid[seat], n.x, n.y);
    }
}

// The guard lets NextBidder and EndBidding pass currentBidder on without testing it first.
void ThousandGame::ClearBubble(int seat)
{
    if (!IsSeat(seat))
        return;
    L::Box b = Of(L::kBubbleBox, seat);
    Clear(b.x, b.y, b.w, b.h);
}

void ThousandGame::DrawPanel(int kind)
{
    Picture(P::Panel, L::kPanelBox.x, L::kPanelBox.y);
    if (kind == OpeningPanel) {
        for (const auto& b : L::kOpening)
            Picture(b.normal, b.at.x, b.at.y);
    } else if (kind == BidPanel) {
        for (const auto& b : L::kBid)
            Picture(b.normal, b.at.x, b.at.y);
    } else {
        for (size_t i = 0; i < L::kContract.size(); ++i) {
            const auto& b = L::kContract[i];
            // Index 2 is the button that hover reports as choice 3. It is drawn grey once
            // surrenderUsed is set for the human, and RunContractStep then ignores the choice.
            bool grey = i == 2 && g_.surrenderUsed[kHuman];
            Picture(grey ? P::SurrenderGrey : b.normal, b.at.x, b.at.y);
        }
        DrawProposedContract();
    }
}

void ThousandGame::DrawProposedContract()
{
    const L::Box& b = L::kProposedContractBox;
    surface_.DrawPicture(b.x, b.y, b.w, b.h, b.x, b.y, P::Panel);
    surface_.DrawNumber(g_.proposedContract, L::kProposedContractAt.x, L::kProposedContractAt.y);
}

void ThousandGame::DrawContractNote(int seat)
{
    L::Pos at = Of(L::kContractNoteAt, seat);
    Picture(Of(P::ContractNote, seat), at.x, at.y);
    L::Pos n = Of(L::kContractNumberAt, seat);
    surface_.DrawNumber(g_.contract, n.x, n.y);
}

// Detects a new marriage by comparing trump with announcedTrump. StartPlay sets both to -1, so
// nothing shows until a computer's lead changes trump, and the same trump is not announced twice.
// The test for a negative trump also keeps -1 from being added to a picture number.
void ThousandGame::AnnounceMarriage(int seat)
{
    if (g_.trump == g_.announcedTrump || (seat != 1 && seat != 2) || g_.trump < 0)
        return;
    g_.announcedTrump = g_.trump;
    L::Pos at = Of(L::kMarriageNoteAt, seat);
    Picture(Of(P::MarriageNote, seat), at.x, at.y);
    L::Pos sign = Of(L::kMarriageSignAt, seat);
    Picture(P::MarriageSignBase + g_.trump, sign.x, sign.y);
    Picture(P::TrumpBase + g_.trump, L::kTrumpAt.x, L::kTrumpAt.y);
    g_.marriageNoteShown = seat;
    g_.cue = 6;
}

void ThousandGame::ClearBiddingPanel()
{
    const L::Box& b = L::kPanelBox;
    Clear(b.x, b.y, b.w, b.h);
    // The panel lies over the talon, which stays face down on the table until the
    // bidding ends.
    if (CountOf(g_, kTalon) > 0)
        DrawHandOf(kTalon, 0);
}

// Clears the trick note and also the contract note, as CollectStep uses this one rectangle for
// both.
void ThousandGame::ClearSeatNote(int seat)
{
    L::Box b = Of(L::kTrickNoteBox, seat);
    Clear(b.x, b.y, b.w, b.h);
    // The human's rectangle reaches 6 rows into the hand below it: the hand is drawn
    // again so that its cards keep their tops.
    if (seat == kHuman)
        DrawHandOf(kHuman, 1);
}

// Must run after the card has left the hand, because the freed strip is placed by the number of
// cards remaining at 25 pixels each. With 6 left it begins 150 pixels plus one strip width beyond
// the hand's start; subtracting kWindowOffset gives the client pixels that Clear expects. The hand
// is then redrawn, so its last card shows properly.
void ThousandGame::ShrinkComputerHand(int seat)
{
    int n = CountOf(g_, seat);
    L::Pos start = L::kHandStart[static_cast<size_t>(seat)];
    int x = start.x + 25 * n + L::kCardStripWidth - kWindowOffset;
    Clear(x, L::kComputerFreedY, L::kComputerFreedW, L::kComputerFreedH);
    DrawHandOf(seat, 1);
}

// The freed area moves 30 pixels to the left with each trick: kHumanFreedX0 - 30 in the first,
// kHumanFreedX0 - 210 in the seventh. This counts on CollectStep having raised trickCount for the
// current trick already.
void ThousandGame::ShrinkHumanHand()
{
    Clear(L::kHumanFreedX0 - 30 * g_.trickCount, L::kHumanFreedY, L::kHumanFreedW, L::kHumanFreedH);
    DrawHandOf(kHuman, 1);
}

bool ThousandGame::HumanChoosesCard() const
{
    return g_.phase == HumanPlays && !g_.marriageQuestion && !g_.humanPlayed;
}

// Shared by the prompt and the hover code, so the throw prompt and the lit card appear under the
// same condition. It is false until the human's first Talon click has set humanDiscarding.
bool ThousandGame::HumanDiscards() const
{
    return g_.phase == Talon && g_.declarer == kHuman && g_.humanDiscarding && g_.discardCount < 3;
}

bool ThousandGame::AnySurrender() const
{
    return g_.surrendered[1] || g_.surrendered[2] || g_.surrendered[3];
}

// Turns the table states 4 to 6 into the winner's pile. Without a valid winner the cards keep
// their state, which is what happens while trickWinner is still 0.
void ThousandGame::MoveTableToPile(int winner)
{
    if (!IsSeat(winner))
        return;
    for (auto& h : g_.cardState)
        if (h >= 4 && h <= 6)
            h = PileOf(winner);
}

// --- The view's handlers ------------------------------------------------------------------

void ThousandGame::OnLButtonDown(ClientPoint p)
{
    // The position is stored even for a click outside the client area; OnDraw then rejects it.
    // clickPending stays set until EndStep and holds back the repaint in OnEraseBkgnd.
    g_.clickX = p.x;
    g_.clickY = p.y;
    if (InsideClient(p.x, p.y))
        g_.clickPending = 1;
}

int ThousandGame::OnEraseBkgnd()
{
    // Before the first scored row the title picture is the background, except while a void deal is
    // on the table. RepaintAll below may draw the table over it.
    if ((g_.phase == Title || g_.phase == Deal) && g_.rowCount == 0) {
        if (!g_.voidDeal)
            Picture(P::Title, 0, 0);
        g_.totals.at(0) = ScoreRow{};
        // The background is erased many times in a session, so the flag keeps the title sound from
        // starting again each time.
        if (!g_.titleSoundPlayed) {
            surface_.PlaySoundFile(L::kTitleSoundFile);
            g_.titleSoundPlayed = 1;
        }
    }
    // With a click waiting, RepaintAll would reset menuArmed and aboutLink before Step had read
    // them, and a click on the menu button would be taken as a click on the table.
    if (!g_.clickPending)
        RepaintAll();
    // A nonzero result tells Windows that the background has been dealt with, so it does not erase
    // the window itself.
    return 1;
}

void ThousandGame::OnDraw()
{
    // A paint without a waiting click ends here, since EndStep has left the position at (0, 0).
    // Without this test any repaint would advance the game.
    if (!InsideClient(g_.clickX, g_.clickY))
        return;
    Step();
    EndStep();
}

void ThousandGame::Step()
{
    // Cue 4 is the default for a click in these phases. Handlers replace it with their own cue, so
    // a click that hits nothing useful still sounds.
    if (g_.phase >= 3 && g_.phase <= 13)
        g_.cue = 4;
    // The menu button comes before the phase handlers, so the game does not advance on this click.
    // The phase must be saved before ShowMenu overwrites it; menu choices 3 and 5 go back to it.
    if (g_.menuArmed) {
        g_.savedPhase = g_.phase;
        ShowMenu();
        return;
    }
    switch (g_.phase) {
    case AboutScreen:
        if (g_.aboutLink)
            surface_.OpenAboutPage();
        else
            ShowMenu();
        break;
    case GameOverResult:
        ClearWholeGame(g_);
        ShowMenu();
        break;
    case GameOverTotals:
        GameOverStep();
        break;
    case Scoring:
        ScoringStep();
        break;
    case CollectTrick:
        CollectStep();
        break;
    case HumanPlays:
        HumanStep();
        break;
    case ContractStep:
        RunContractStep();
        break;
    case Talon:
        TalonStep();
        break;
    case Bidding:
        BiddingStep();
        break;
    case Deal:
        DealStep();
        break;
    case Title:
        ShowMenu();
        break;
    case Menu:
        MenuStep();
        break;
    default:
        break;
    }
}

// Runs after the handler, so the prompt belongs to the new phase. menuChoice is dropped here and
// OnSetCursor must set it again before the next menu click, whereas contractChoice is kept, so
// repeated clicks on one button go on changing the amount.
void ThousandGame::EndStep()
{
    g_.clickX = 0;
    g_.clickY = 0;
    g_.clickPending = 0;
    g_.menuChoice = 0;
    // Values outside 1 to 9 are silent. ScoringStep uses -1 to keep a cue from sounding together
    // with the win or loss sound.
    if (g_.cue >= 1 && g_.cue <= 9)
        surface_.PlayCue(g_.cue);
    g_.cue = 0;
    DrawPrompt();
}

// Picks one prompt from the phase and its sub-state, with the continue prompt as the default.
// Scoring sets -1, which leaves the prompt area empty. Outside the table phases nothing is drawn
// and promptState keeps its old value.
void ThousandGame::DrawPrompt()
{
    if (g_.phase < Deal || g_.phase > 13)
        return;
    const L::Box& b = L::kPromptBox;
    Clear(b.x, b.y, b.w, b.h);
    int prompt = P::PromptContinue;
    L::Pos at = L::kPromptContinueAt;
    auto choose = [&] {
        prompt = P::PromptChoose;
        at = L::kPromptChooseAt;
    };
    switch (g_.phase) {
    case Bidding:
        // The choose prompt is for a step that waits on the human's buttons: his turn to bid, or
        // an opening that falls to him.
        if (g_.biddingSubState == kBidHumanButtons ||
            (g_.biddingSubState == kBidOpening && OpenerToBe(g_) == kHuman))
            choose();
        break;
    case Talon:
        if (HumanDiscards()) {
            prompt = P::PromptThrow;
            at = L::kPromptThrowAt;
        }
        break;
    case ContractStep:
        if (g_.declarer == kHuman)
            choose();
        break;
    case HumanPlays:
        if (g_.marriageQuestion) {
            choose();
        } else {
            prompt = P::PromptGo;
            at = L::kPromptGoAt;
        }
        break;
    case Scoring:
        prompt = -1;
        break;
    default:
        break;
    }
    g_.promptState = prompt;
    if (prompt >= 0)
        Picture(prompt, at.x, at.y);
}

// --- Menu ---------------------------------------------------------------------------------

void ThousandGame::ShowMenu()
{
    g_.phase = Menu;
    g_.menuArmed = 0;
    // The entries below are drawn unlit, so the remembered lit button has to be cleared as well;
    // otherwise the next cursor move would not light an entry that was lit before.
    g_.menuButtonHover = {};
    g_.menuHover = {};
    Picture(P::MenuScreen, 0, 0);
    for (const auto& e : L::kMenu)
        Picture(e.normal, e.at.x, e.at.y);
}

// Acts on the entry stored by OnSetCursor. Choice 0, a click beside the entries, changes nothing
// and the menu stays open.
void ThousandGame::MenuStep()
{
    switch (g_.menuChoice) {
    case 1:
        Picture(P::About, 0, 0);
        g_.phase = AboutScreen;
        g_.aboutHover = {};
        g_.aboutLink = 0;
        break;
    case 2: {
        // The file is read into a local object, and g_ is cleared only after the read has
        // succeeded. That order is what preserves the current game when the load is refused.
        SaveData data;
        // Load was lit while the file opened; one gone since then is refused as well.
        if (ReadSaveFile(data, savePath_.c_str()) != LoadResult::Ok) {
            surface_.ShowNote(Note::LoadRefused);
            break;
        }
        ClearWholeGame(g_);
        ApplySave(g_, data);
        g_.loaded = 1;
        // ApplySave has filled g_ and NewGame then deals new cards, so play resumes with a fresh
        // deal and not in the middle of a hand.
        NewGame();
        if (g_.loaded) {
            g_.loaded = 0;
            RepaintAll();
        }
        break;
    }
    case 3:
        if (!g_.gameStarted)
            break;
        switch (WriteSaveFile(g_, savePath_.c_str())) {
        case SaveResult::Refused:
            surface_.ShowNote(Note::SaveRefused);
            break;
        case SaveResult::Failed:
            surface_.ShowNote(Note::SaveFailed);
            break;
        case SaveResult::Ok:
            break;
        }
        // Reached after a refused or failed save too: the note is shown first, then the player
        // returns to the table he left.
        g_.phase = g_.savedPhase;
        RepaintAll();
        break;
    case 4:
        if (g_.gameStarted)
            ClearWholeGame(g_);
        NewGame();
        break;
    case 5:
        if (!g_.gameStarted)
            break;
        g_.phase = g_.savedPhase;
        RepaintAll();
        break;
    default:
        break;
    }
}

// firstDeal is raised just for this one DealStep. It keeps the opening panel away even if the
// human is to open, and gives cue 8 to a void deal whatever its reason.
void ThousandGame::NewGame()
{
    g_.gameStarted = 1;
    g_.firstDeal = 1;
    DealStep();
    g_.firstDeal = 0;
}

// --- Deal -----------------------------------------------------------------------------------

void ThousandGame::DealStep()
{
    // After a void deal only the note is wiped, since the new hands are drawn over the old ones.
    // In other cases the whole table is painted, which also removes the score sheet or the menu.
    if (g_.voidDeal) {
        const L::Box& b = L::kVoidNoteBox;
        Clear(b.x, b.y, b.w, b.h);
    } else {
        Picture(P::Table, 0, 0);
    }
    g_.voidDeal = 0;
    g_.voidHolder = -1;
    g_.trickWinner = 0;
    // Rows count finished deals, so with 3 rows on the sheet this is deal 4.
    surface_.DrawDealNumber(g_.rowCount + 1, L::kDealNumberAt.x, L::kDealNumberAt.y);
    DealCards(g_, random_);
    bool first = g_.firstDeal != 0;
    VoidReason reason = RunDealChecks(g_, first);
    bool humanOpens = OpenerToBe(g_) == kHuman && !first;

    // A void deal is shown with its evidence: the talon, the low hand or the opener's hand is
    // turned up beside a note giving the reason. The phase stays at Deal, so the next click deals
    // again.
    if (reason != VoidReason::None) {
        DrawHands(false);
        ++g_.redealCount;
        int holder = kTalon, picture = P::VoidTalon;
        if (reason == VoidReason::LowHand) {
            holder = g_.lowHandPlayer;
            picture = P::VoidLowHand;
        } else if (reason == VoidReason::Nines) {
            holder = OpenerToBe(g_);
            picture = P::VoidNines;
        }
        DrawHandOf(holder, 3);
        Picture(picture, L::kVoidNoteAt.x, L::kVoidNoteAt.y);
        // voidDeal serves as a flag and also holds the picture number, from which RepaintAll draws
        // the same note again.
        g_.voidDeal = picture;
        g_.voidHolder = holder;
        if (reason == VoidReason::Talon || first)
            g_.cue = 8;
        g_.phase = Deal;
        // When redealCount reaches 3 no further deal is tried. The last opener, or the human if
        // there has been none, becomes declarer at 100, and the next click goes straight to
        // scoring without bidding or play.
        if (g_.redealCount > 2) {
            g_.thirdVoid = 1;
            g_.declarer = g_.lastOpener == 0 ? kHuman : g_.lastOpener;
            g_.contract = 100;
            g_.cue = 8;
            if (g_.declarer == kHuman) {
                Picture(P::VoidEnough, L::kVoidNoteAt.x, L::kVoidNoteAt.y);
                g_.voidDeal = P::VoidEnough;
            }
            g_.phase = Scoring;
        }
        return;
    }

    // A human who is to open sees the backs of his cards, because he must first choose between a
    // normal and a blind opening. OpeningStep turns them up if he does not open blind.
    DrawHands(humanOpens);
    g_.openingButtons = humanOpens ? 1 : 0;
    if (humanOpens)
        DrawPanel(OpeningPanel);
    EstimateBid(g_);
    AddDealBonuses(g_, random_);
    g_.biddingSubState = kBidOpening;
    g_.openingChoice = 0;
    g_.phase = Bidding;
}

// --- Bidding --------------------------------------------------------------------------------

void ThousandGame::BiddingStep()
{
    switch (g_.biddingSubState) {
    case kBidOpening:
        OpeningStep();
        break;
    case kBidAct:
    case kBidFindNext:
        if (g_.finished)
            EndBidding();
        else
            NextBidder();
        break;
    case kBidHumanButtons:
        HumanBidStep();
        break;
    default:
        break;
    }
}

void ThousandGame::OpeningStep()
{
    int opener = OpenerToBe(g_);
    if (opener == kHuman) {
        // After a Load the buttons were never drawn: this click only lets them light.
        if (!g_.openingButtons) {
            g_.openingButtons = 1;
            return;
        }
        // A click beside the two buttons leaves the choice at 0 and the opening goes on waiting.
        if (g_.openingChoice == 0)
            return;
    }
    // All bidding fields are reset here, before the opener's bid is entered, so nothing from the
    // previous deal can count as a bid or a pass.
    g_.lastOpener = opener;
    g_.bidValue = 100;
    g_.lastBid = {};
    g_.passed = {};
    g_.finished = 0;
    g_.firstRound = 0;
    g_.blind = 0;
    g_.blindBidder = 0;
    bool blind;
    if (opener == kHuman) {
        blind = g_.openingChoice == 2;
        ClearBiddingPanel();
        g_.openingButtons = 0;
        g_.openingHover = {};
        if (!blind)
            DrawHandOf(kHuman, 1);
    } else {
        // A computer opens blind when the random number leaves remainder 1 on division by 4, about
        // one opening in four if the numbers are evenly spread.
        blind = random_.Next() % 4 == 1;
    }
    // An opening is worth 100, or 120 when blind. It must be stored before DrawBubble, which shows
    // this number.
    g_.lastBid[opener] = blind ? 120 : 100;
    if (blind) {
        g_.blind = 1;
        g_.blindBidder = opener;
        if (opener != kHuman) {
            L::Pos at = Of(L::kBlindLabelAt, opener);
            Picture(Of(P::BlindLabel, opener), at.x, at.y);
            g_.blindLabelShown = opener;
        }
    }
    g_.cue = blind ? 5 : 7;
    DrawBubble(opener);
    surface_.PlayOpeningSound();
    g_.currentBidder = opener;
    g_.openingChoice = 0;
    g_.biddingSubState = kBidFindNext;
}

// Handles one turn: wipes the previous bubble and any blind label, finds the next bidder, then
// either lets a computer act or shows the human his buttons and waits.
void ThousandGame::NextBidder()
{
    ClearBubble(g_.currentBidder);
    if (IsSeat(g_.blindLabelShown) && g_.blindLabelShown != kHuman) {
        L::Box b = Of(L::kBlindLabelBox, g_.blindLabelShown);
        Clear(b.x, b.y, b.w, b.h);
        g_.blindLabelShown = 0;
    }
    int next = NextSeat(g_.currentBidder);
    // One extra step is enough. Two passes end the bidding in AfterBid, so at most one seat has
    // passed here and the seat after it is still in.
    if (g_.passed[next])
        next = NextSeat(next);
    g_.currentBidder = next;
    if (next == kHuman) {
        DrawPanel(BidPanel);
        g_.bidChoice = 0;
        g_.biddingSubState = kBidHumanButtons;
        return;
    }
    if (ComputerRaises(g_, next)) {
        if (WantsForcedRaise(g_, next) && next == 1)
            g_.forcedRaise = 1;
        // A raise is always 10 over PreviousBid: if that is 120, the new bid is 130.
        int bid = PreviousBid(g_, next) + 10;
        g_.lastBid[next] = bid;
        g_.bidValue = bid;
        g_.cue = 1;
    } else {
        g_.passed[next] = 1;
        g_.cue = 2;
    }
    DrawBubble(next);
    AfterBid();
}

// The human's turn, with choice 1 to raise by 10 and choice 2 to pass. A click elsewhere returns
// at once and the buttons stay.
void ThousandGame::HumanBidStep()
{
    if (g_.bidChoice != 1 && g_.bidChoice != 2)
        return;
    ClearBiddingPanel();
    g_.bidHover = {};
    if (g_.bidChoice == 1) {
        int bid = PreviousBid(g_, kHuman) + 10;
        g_.lastBid[kHuman] = bid;
        g_.bidValue = bid;
        g_.cue = 1;
    } else {
        g_.passed[kHuman] = 1;
        g_.cue = 2;
        // A human who opened blind and now passes gets his hand turned up. Dropping the blind flag
        // makes RepaintAll show it face up as well.
        if (g_.blind) {
            DrawHandOf(kHuman, 1);
            if (g_.blindBidder == kHuman)
                g_.blind = 0;
        }
    }
    g_.bidChoice = 0;
    DrawBubble(kHuman);
    AfterBid();
}

void ThousandGame::AfterBid()
{
    if (g_.currentBidder == NextSeat(g_.lastOpener))
        g_.firstRound = 1;
    // Two passes leave a single bidder. The end is only noted here; BiddingStep calls EndBidding
    // on the next click.
    if (g_.passed[1] + g_.passed[2] + g_.passed[3] >= 2)
        g_.finished = 1;
    g_.biddingSubState = kBidFindNext;
}

void ThousandGame::EndBidding()
{
    ClearBubble(g_.currentBidder);
    int d = 0;
    // With two seats passed, exactly one assignment takes place and d is the winner of the
    // bidding.
    for (int p = 1; p <= 3; ++p)
        if (!g_.passed[p])
            d = p;
    if (!IsSeat(d))
        return;
    g_.declarer = d;
    g_.currentBidder = d;
    g_.contract = g_.lastBid[d];
    // Blind counts only if the blind bidder won the bidding himself.
    if (g_.blind && g_.blindBidder != d)
        g_.blind = 0;
    // The talon is turned up for everyone to see, unless a computer won with a blind bid.
    bool talonHidden = g_.blind && d != kHuman && g_.blindBidder == d;
    DrawHandOf(kTalon, talonHidden ? 0 : 3);
    // The talon must be drawn before this loop: once its cards belong to the declarer, nobody
    // holds them under kTalon and DrawHandOf would have nothing to show.
    for (auto& h : g_.cardState)
        if (h == kTalon)
            h = d;
    // The bidding is over, so a human who won blind gets to see his cards.
    if (g_.blind)
        DrawHandOf(kHuman, 1);
    g_.phase = Talon;
    g_.discardCount = 0;
    g_.humanDiscarding = 0;
    g_.biddingSubState = kBidOver;
    g_.cue = 4;
}

// --- Talon and contract ---------------------------------------------------------------------------

void ThousandGame::TalonStep()
{
    int d = g_.declarer;
    if (d != kHuman) {
        DiscardFromTalon(g_, d);
        Clear(L::kTableCardsBox.x - 20, L::kTableCardsBox.y - 30, 160, 110);
        DrawHands(false);
        g_.phase = ContractStep;
        return;
    }
    if (!g_.humanDiscarding) {
        g_.humanDiscarding = 1;
        Clear(L::kTableCardsBox.x - 20, L::kTableCardsBox.y - 30, 160, 110);
        DrawHandOf(kHuman, 1);
        return;
    }
    std::vector<int> hand = CardsOf(g_, kHuman);
    // Positions start at 1 and follow the order of CardsOf, with 0 for a click beside the cards. A
    // click on position 3 therefore takes hand[2].
    int k = DiscardPositionAt(g_.clickX, g_.clickY, static_cast<int>(hand.size()));
    if (k == 0)
        return;
    // The discards go to the declarer's own pile, so they are out of his hand but stay with him.
    g_.cardState[static_cast<size_t>(hand[static_cast<size_t>(k - 1)])] = PileOf(kHuman);
    ++g_.discardCount;
    // The cards close up after a discard, so the lit card is forgotten and the next cursor move
    // lights whatever lies under the cursor now.
    g_.litCard = -1;
    g_.cue = 3;
    const L::Box& b = L::kHumanHandBox;
    Clear(b.x, b.y, b.w, b.h);
    DrawHandOf(kHuman, 1);
    if (g_.discardCount >= 3) {
        g_.humanDiscarding = 0;
        g_.contractButtons = 1;
        // The amount starts at the winning bid, which is also its lower limit in the contract
        // step.
        g_.proposedContract = g_.contract;
        g_.contractChoice = 0;
        DrawPanel(ContractPanel);
        g_.phase = ContractStep;
    }
}

void ThousandGame::RunContractStep()
{
    int d = g_.declarer;
    if (d != kHuman) {
        if (d != 1 && d != 2)
            return;
        // The computer's hand has changed since the estimate made in DealStep: it took the talon
        // and discarded. The decision needs new figures.
        EstimateBid(g_);
        ContractDecision dec = DecideContract(g_, d);
        if (dec.surrender) {
            g_.surrendered[d] = 1;
            g_.surrenderUsed[d] = 1;
            L::Pos at = Of(L::kSurrenderNoteAt, d);
            Picture(Of(P::SurrenderNote, d), at.x, at.y);
            g_.trickWinner = 0;
            g_.cue = 8;
            g_.phase = Scoring;
            return;
        }
        g_.contract = dec.contract;
        DrawContractNote(d);
        g_.cue = 9;
        StartPlay(d);
        return;
    }
    switch (g_.contractChoice) {
    case 1:
        g_.proposedContract += 10;
        // Past 400 the amount returns to the winning bid: with a bid of 120, raising 400 gives
        // 410, which becomes 120. Lowering stops at the bid and does not wrap.
        if (g_.proposedContract > 400)
            g_.proposedContract = g_.contract;
        DrawProposedContract();
        break;
    case 2:
        g_.proposedContract = std::max(g_.contract, g_.proposedContract - 10);
        DrawProposedContract();
        break;
    case 3: {
        if (g_.surrenderUsed[kHuman])
            break;
        g_.surrendered[kHuman] = 1;
        g_.surrenderUsed[kHuman] = 1;
        const L::Box& b = L::kPanelBox;
        Clear(b.x, b.y, b.w, b.h);
        g_.contractButtons = 0;
        g_.contractHover = {};
        g_.trickWinner = 0;
        g_.cue = 8;
        g_.phase = Scoring;
        break;
    }
    case 4: {
        g_.contract = g_.proposedContract;
        const L::Box& b = L::kPanelBox;
        Clear(b.x, b.y, b.w, b.h);
        g_.contractButtons = 0;
        g_.contractHover = {};
        DrawContractNote(kHuman);
        g_.cue = 9;
        StartPlay(kHuman);
        break;
    }
    default:
        break;
    }
}

// Prepares the first trick, with the declarer leading and no trump named. trickCount stays 0 until
// CollectStep raises it, and that 0 is how CollectStep and RepaintAll know that the contract note
// is still showing.
void ThousandGame::StartPlay(int declarer)
{
    g_.leader = declarer;
    g_.trump = -1;
    g_.announcedTrump = -1;
    g_.trickCount = 0;
    g_.trickWinner = 0;
    g_.playStarted = 1;
    g_.contractNoteShown = declarer;
    g_.phase = CollectTrick;
}

// --- Trick play -------------------------------------------------------------------------------------

void ThousandGame::CollectStep()
{
    bool tablePlayed = false;
    for (int h : g_.cardState)
        tablePlayed = tablePlayed || (h >= 4 && h <= 6);
    if (tablePlayed) {
        // Must come before any new card is played, or the new card would go to the previous winner
        // along with the old trick.
        MoveTableToPile(g_.trickWinner);
        const L::Box& b = L::kTableCardsBox;
        Clear(b.x, b.y, b.w, b.h);
    }
    if (g_.trickCount == 0 && IsSeat(g_.contractNoteShown)) {
        ClearSeatNote(g_.contractNoteShown);
        g_.contractNoteShown = 0;
    }
    if (IsSeat(g_.trickNoteShown)) {
        ClearSeatNote(g_.trickNoteShown);
        g_.trickNoteShown = 0;
    }
    if (g_.marriageNoteShown == 1 || g_.marriageNoteShown == 2) {
        L::Box b = Of(L::kMarriageNoteBox, g_.marriageNoteShown);
        Clear(b.x, b.y, b.w, b.h);
        g_.marriageNoteShown = 0;
    }
    ++g_.trickCount;
    g_.humanPlayed = 0;
    g_.marriageQuestion = 0;
    g_.marriageAnswer = 0;
    int leader = g_.leader;
    if (leader == 1 || leader == 2) {
        // The second argument is 0 for a leading card and 1 for a following one, as in HumanStep.
        ChooseComputerCard(g_, 0, leader);
        ShrinkComputerHand(leader);
        AnnounceMarriage(leader);
        if (leader == 1) {
            ChooseComputerCard(g_, 1, 2);
            ShrinkComputerHand(2);
        }
        DrawTableCards();
        // A marriage announced a moment ago has set cue 6, which must not be replaced by the
        // ordinary card sound.
        if (g_.cue != 6)
            g_.cue = 3;
    }
    g_.phase = HumanPlays;
}

// Usually finishes the trick in one click. A lead that raises the marriage question takes two: the
// first plays the card and asks, the second brings the answer and lets the computers follow.
void ThousandGame::HumanStep()
{
    if (g_.marriageQuestion) {
        if (g_.marriageAnswer != 1 && g_.marriageAnswer != 2)
            return;
        if (g_.marriageAnswer == 1) {
            g_.trump = g_.ledSuit;
            g_.marriageOwner[static_cast<size_t>(g_.ledSuit)] = kHuman;
            // Marks the human's marriage as announced already; otherwise AnnounceMarriage would
            // show it as a computer's at that computer's next lead.
            g_.announcedTrump = g_.trump;
            Picture(P::TrumpBase + g_.trump, L::kTrumpAt.x, L::kTrumpAt.y);
            g_.cue = 6;
        }
        const L::Box& b = L::kQuestionBox;
        Clear(b.x, b.y, b.w, b.h);
        g_.marriageQuestion = 0;
        g_.marriageAnswer = 0;
        g_.answerHover = {};
        // The computers play only after the answer, because it may have changed trump.
        FollowAfterHumanLead();
        FinishTrick();
        return;
    }
    bool leads = g_.leader == kHuman;
    PlayHumanCard(g_, leads ? 0 : 1);
    // Position 0 means that the click played no card. The phase is unchanged, so the player simply
    // clicks again.
    if (g_.selectedPosition == 0)
        return;
    g_.humanPlayed = 1;
    g_.litCard = -1;
    g_.cue = 3;
    ShrinkHumanHand();
    DrawTableCards();
    if (leads) {
        if (g_.marriageQuestion) {
            Picture(P::MarriageQuestion, L::kQuestionAt.x, L::kQuestionAt.y);
            return;
        }
        FollowAfterHumanLead();
    } else if (g_.leader == 2) {
        // With seat 2 leading, seat 1 is the last to play. With seat 1 leading, both computers
        // played in CollectStep and the human's card completes the trick.
        ChooseComputerCard(g_, 1, 1);
        ShrinkComputerHand(1);
        DrawTableCards();
    }
    FinishTrick();
}

void ThousandGame::FollowAfterHumanLead()
{
    ChooseComputerCard(g_, 1, 1);
    ShrinkComputerHand(1);
    ChooseComputerCard(g_, 1, 2);
    ShrinkComputerHand(2);
    DrawTableCards();
}

// The three cards are left on the table for the player to see. The next click moves them to the
// pile, in CollectStep or, after the seventh trick, in ScoringStep.
void ThousandGame::FinishTrick()
{
    FindTrickWinner(g_);
    if (IsSeat(g_.trickWinner)) {
        L::Pos at = Of(L::kTrickNoteAt, g_.trickWinner);
        Picture(Of(P::TrickTaken, g_.trickWinner), at.x, at.y);
        g_.trickNoteShown = g_.trickWinner;
    }
    g_.phase = g_.trickCount >= 7 ? Scoring : CollectTrick;
}

// --- Scoring and the end of a game ------------------------------------------------------------------

void ThousandGame::ScoringStep()
{
    if (IsSeat(g_.trickNoteShown)) {
        ClearSeatNote(g_.trickNoteShown);
        g_.trickNoteShown = 0;
    }
    if (g_.thirdVoid) {
        const L::Box& b = L::kVoidNoteBox;
        Clear(b.x, b.y, b.w, b.h);
        // No opening took place in this deal, so the turn to open is moved on here; in a normal
        // deal OpeningStep records the opener.
        g_.lastOpener = NextSeat(g_.lastOpener);
    }
    if (!AnySurrender()) {
        // Puts the last trick into its pile before ScoreDeal runs. After a third void deal
        // trickWinner is 0 and the call does nothing.
        MoveTableToPile(g_.trickWinner);
        const L::Box& b = L::kTableCardsBox;
        Clear(b.x, b.y, b.w, b.h);
    } else {
        Clear(L::kUpperTableBox.x, L::kUpperTableBox.y, L::kUpperTableBox.w, L::kUpperTableBox.h);
        Clear(L::kHumanHandBox.x, L::kHumanHandBox.y, L::kHumanHandBox.w, L::kHumanHandBox.h);
    }
    // Taken before ScoreDeal so that the sheet can be built from the count as it stood earlier.
    // RepaintAll passes rowCount - 1 to show the sheet again.
    int rowsBefore = g_.rowCount;
    ScoreDeal(g_);
    surface_.ShowScoreSheet(BuildScoreSheet(g_, rowsBefore));
    g_.phase = Deal;
    // Comes after the score and the sheet, which are both made from the finished deal.
    ClearDealFields(g_);
    // The game ends when a total reaches 1000. If a computer gets there too, the loss sound is
    // chosen even though the human has also arrived.
    bool human = g_.CurrentTotal(kHuman) > 999;
    bool computer = g_.CurrentTotal(1) > 999 || g_.CurrentTotal(2) > 999;
    if (human || computer) {
        g_.phase = GameOverTotals;
        g_.exchangeCounter = 0;
        surface_.PlaySoundFile(computer ? L::kLossSoundFile : L::kWinSoundFile);
        g_.cue = -1;
    }
}

// The two tests are independent, so both pictures are drawn when the human and a computer are past
// 990 together.
void ThousandGame::GameOverStep()
{
    g_.phase = GameOverResult;
    if (g_.CurrentTotal(kHuman) > 990)
        Picture(P::Won, L::kWonAt.x, L::kWonAt.y);
    if (g_.CurrentTotal(1) > 990 || g_.CurrentTotal(2) > 990)
        Picture(P::Lost, L::kLostAt.x, L::kLostAt.y);
}

// --- Repaint ----------------------------------------------------------------------------------------

void ThousandGame::RepaintAll()
{
    // Everything below is drawn unlit, so the lit state is forgotten with it. The next cursor move
    // lights the right button or card again and arms the menu button if the cursor is still on it.
    g_.menuButtonHover = {};
    g_.menuHover = {};
    g_.aboutHover = {};
    g_.openingHover = {};
    g_.bidHover = {};
    g_.contractHover = {};
    g_.answerHover = {};
    g_.menuArmed = 0;
    g_.aboutLink = 0;
    g_.litCard = -1;
    g_.litPosition = 0;
    int phase = g_.phase;
    if (phase == AboutScreen) {
        Picture(P::About, 0, 0);
        return;
    }
    if (phase == Menu) {
        Picture(P::MenuScreen, 0, 0);
        for (const auto& e : L::kMenu)
            Picture(e.normal, e.at.x, e.at.y);
        return;
    }
    if (phase < Deal || phase > 19)
        return;
    Picture(P::Table, 0, 0);
    if (g_.trump >= 0)
        Picture(P::TrumpBase + g_.trump, L::kTrumpAt.x, L::kTrumpAt.y);
    surface_.DrawDealNumber(g_.rowCount + 1, L::kDealNumberAt.x, L::kDealNumberAt.y);
    if (phase == Deal) {
        if (g_.voidDeal) {
            DrawHands(false);
            if (g_.voidHolder >= 0)
                DrawHandOf(g_.voidHolder, 3);
            Picture(g_.voidDeal, L::kVoidNoteAt.x, L::kVoidNoteAt.y);
        } else if (g_.rowCount > 0) {
            surface_.ShowScoreSheet(BuildScoreSheet(g_, g_.rowCount - 1));
        }
    } else if (phase == Bidding) {
        int passes = g_.passed[1] + g_.passed[2] + g_.passed[3];
        // The human's cards stay face down while he has yet to choose his opening, and after his
        // own blind opening until two seats have passed.
        bool humanDown = (g_.blind && g_.blindBidder == kHuman && passes < 2) || g_.openingButtons;
        DrawHands(humanDown);
        // Redraws a bubble for every seat that has bid or passed, while during normal stepping the
        // previous bidder's bubble is wiped at each turn.
        for (int p = 1; p <= 3; ++p)
            if (g_.lastBid[p] || g_.passed[p])
                DrawBubble(p);
        if (g_.blindLabelShown == 1 || g_.blindLabelShown == 2) {
            L::Pos at = Of(L::kBlindLabelAt, g_.blindLabelShown);
            Picture(Of(P::BlindLabel, g_.blindLabelShown), at.x, at.y);
        }
        if (g_.biddingSubState == kBidOpening && g_.openingButtons)
            DrawPanel(OpeningPanel);
        if (g_.biddingSubState == kBidHumanButtons)
            DrawPanel(BidPanel);
    } else if (phase >= Talon && phase <= Scoring) {
        DrawHands(false);
        DrawTableCards();
        if (phase == ContractStep && g_.declarer == kHuman && g_.contractButtons)
            DrawPanel(ContractPanel);
        if (phase == HumanPlays && g_.marriageQuestion)
            Picture(P::MarriageQuestion, L::kQuestionAt.x, L::kQuestionAt.y);
        if (phase == HumanPlays && (g_.marriageNoteShown == 1 || g_.marriageNoteShown == 2)) {
            int seat = g_.marriageNoteShown;
            L::Pos at = Of(L::kMarriageNoteAt, seat);
            Picture(Of(P::MarriageNote, seat), at.x, at.y);
            L::Pos sign = Of(L::kMarriageSignAt, seat);
            Picture(P::MarriageSignBase + g_.announcedTrump, sign.x, sign.y);
        }
        if (phase == CollectTrick) {
            // Before the first trick the contract note is on the table, afterwards the note on who
            // took the trick.
            if (g_.trickCount == 0 && IsSeat(g_.contractNoteShown))
                DrawContractNote(g_.contractNoteShown);
            else if (IsSeat(g_.trickNoteShown)) {
                L::Pos at = Of(L::kTrickNoteAt, g_.trickNoteShown);
                Picture(Of(P::TrickTaken, g_.trickNoteShown), at.x, at.y);
            }
        }
        if (phase == Scoring)
            for (int p = 1; p <= 2; ++p)
                if (g_.surrendered[p]) {
                    L::Pos at = Of(L::kSurrenderNoteAt, p);
                    Picture(Of(P::SurrenderNote, p), at.x, at.y);
                }
    } else if (phase == GameOverTotals) {
        if (g_.rowCount > 0)
            surface_.ShowScoreSheet(BuildScoreSheet(g_, g_.rowCount - 1));
    } else if (phase == GameOverResult) {
        if (g_.CurrentTotal(kHuman) > 990)
            Picture(P::Won, L::kWonAt.x, L::kWonAt.y);
        if (g_.CurrentTotal(1) > 990 || g_.CurrentTotal(2) > 990)
            Picture(P::Lost, L::kLostAt.x, L::kLostAt.y);
    }
    DrawPrompt();
}

// --- Hover --------------------------------------------------------------------------------------------

int ThousandGame::OnSetCursor(WindowPoint w)
{
    // One group of lit buttons: draws the lit picture once on entering, the normal one
    // on leaving, and returns the button under the cursor (1-based, 0 none).
    auto group = [](Hover& h, bool active, int hit, auto drawLit, auto drawNormal) {
        // An inactive group is forgotten without drawing, since its panel is gone and a normal
        // button would be painted onto the table.
        if (!active) {
            h.lit = 0;
            return 0;
        }
        // Moving from button 1 to button 2 draws 1 normal and then 2 lit. Further calls over
        // button 2 find hit equal to lit and draw nothing.
        if (hit != h.lit) {
            if (h.lit)
                drawNormal(h.lit);
            if (hit)
                drawLit(hit);
            h.lit = hit;
        }
        return hit;
    };
    auto hitOf = [&w](const auto& buttons) {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].area.Contains(w.x, w.y))
                return static_cast<int>(i) + 1;
        return 0;
    };
    auto drawButtons = [this](const auto& buttons) {
        // The returned lambdas refer to the button table and do not copy it, so it must outlive
        // them, as the layout tables passed below do.
        return std::pair{[this, &buttons](int i) {
                             const auto& b = buttons[static_cast<size_t>(i - 1)];
                             Picture(b.lit, b.litAt.x, b.litAt.y);
                         },
                         [this, &buttons](int i) {
                             const auto& b = buttons[static_cast<size_t>(i - 1)];
                             Picture(b.normal, b.at.x, b.at.y);
                         }};
    };

    // The menu button.
    bool tablePhase = g_.phase >= 1 && g_.phase <= 19;
    g_.menuArmed = group(
        g_.menuButtonHover, tablePhase, L::kMenuButtonArea.Contains(w.x, w.y) ? 1 : 0,
        [this](int) { Picture(P::MenuButton, L::kMenuButtonAt.x, L::kMenuButtonAt.y); },
        [this](int) {
            const L::Box& b = L::kMenuButtonBox;
            Clear(b.x, b.y, b.w, b.h);
        });

    // The menu entries, each offered under its condition.
    {
        int hit = 0;
        if (g_.phase == Menu) {
            for (size_t i = 0; i < L::kMenu.size() && hit == 0; ++i) {
                bool offered = true;
                // The area is tested first, so the disk is asked about the save file only while
                // the cursor is over this entry.
                if (i == 1)
                    offered = L::kMenu[i].area.Contains(w.x, w.y) && SaveFileExists(savePath_.c_str());
                else if (i == 2 || i == 4)
                    offered = g_.gameStarted != 0;
                if (offered && L::kMenu[i].area.Contains(w.x, w.y))
                    hit = static_cast<int>(i) + 1;
            }
        }
        int choice = group(
            g_.menuHover, g_.phase == Menu, hit,
            [this](int i) {
                const auto& e = L::kMenu[static_cast<size_t>(i - 1)];
                Picture(e.lit, e.at.x, e.at.y);
            },
            [this](int i) {
                const auto& e = L::kMenu[static_cast<size_t>(i - 1)];
                Picture(e.normal, e.at.x, e.at.y);
            });
        if (g_.phase == Menu)
            g_.menuChoice = choice;
    }

    // The About screen's link.
    g_.aboutLink = group(
        g_.aboutHover, g_.phase == AboutScreen, L::kAboutLinkArea.Contains(w.x, w.y) ? 1 : 0,
        [this](int) { Picture(P::AboutLinkLit, L::kAboutLinkAt.x, L::kAboutLinkAt.y); },
        [this](int) {
            const L::Box& b = L::kAboutLinkBox;
            surface_.DrawPicture(b.x, b.y, b.w, b.h, b.x, b.y, P::About);
        });

    // Opening, bid and contract buttons.
    {
        bool opening = g_.phase == Bidding && g_.biddingSubState == kBidOpening && g_.openingButtons &&
                       OpenerToBe(g_) == kHuman;
        auto [lit, normal] = drawButtons(L::kOpening);
        int c = group(g_.openingHover, opening, hitOf(L::kOpening), lit, normal);
        if (opening)
            g_.openingChoice = c;
    }
    {
        bool bid = g_.phase == Bidding && g_.biddingSubState == kBidHumanButtons;
        auto [lit, normal] = drawButtons(L::kBid);
        int c = group(g_.bidHover, bid, hitOf(L::kBid), lit, normal);
        if (bid)
            g_.bidChoice = c;
    }
    {
        bool contract = g_.phase == ContractStep && g_.declarer == kHuman && g_.contractButtons;
        auto lit = [this](int i) {
            const auto& b = L::kContract[static_cast<size_t>(i - 1)];
            // A used surrender button is not lit, and the normal lambda below keeps it grey. Its
            // number 3 is still stored as the choice; RunContractStep ignores it.
            if (i == 3 && g_.surrenderUsed[kHuman])
                return;
            Picture(b.lit, b.litAt.x, b.litAt.y);
        };
        auto normal = [this](int i) {
            const auto& b = L::kContract[static_cast<size_t>(i - 1)];
            Picture(i == 3 && g_.surrenderUsed[kHuman] ? P::SurrenderGrey : b.normal, b.at.x, b.at.y);
        };
        int c = group(g_.contractHover, contract, hitOf(L::kContract), lit, normal);
        if (contract)
            g_.contractChoice = c;
    }

    // The marriage question's answers; leaving redraws that part of picture 23.
    {
        bool question = g_.phase == HumanPlays && g_.marriageQuestion;
        int hit = L::kYesArea.Contains(w.x, w.y) ? 1 : L::kNoArea.Contains(w.x, w.y) ? 2 : 0;
        int c = group(
            g_.answerHover, question, hit,
            [this](int i) {
                if (i == 1)
                    Picture(P::YesLit, L::kYesAt.x, L::kYesAt.y);
                else
                    Picture(P::NoLit, L::kNoAt.x, L::kNoAt.y);
            },
            [this](int i) {
                const L::Box& b = i == 1 ? L::kYesBox : L::kNoBox;
                // The source position is relative to the question picture, so the picture's own
                // place is subtracted: a box 50 pixels to the right of the question's left edge is
                // copied from column 50.
                surface_.DrawPicture(b.x, b.y, b.w, b.h, b.x - L::kQuestionAt.x, b.y - L::kQuestionAt.y,
                                     P::MarriageQuestion);
            });
        if (question)
            g_.marriageAnswer = c;
    }

    // The lit card of the human's hand, by the click bands.
    int cursor = kCursorNormal;
    bool playing = HumanChoosesCard();
    if (playing || HumanDiscards()) {
        ClientPoint c = w.ToClient();
        std::vector<int> hand = CardsOf(g_, kHuman);
        int n = static_cast<int>(hand.size());
        int k = playing ? PlayPositionAt(c.x, c.y, n) : DiscardPositionAt(c.x, c.y, n);
        int card = k ? hand[static_cast<size_t>(k - 1)] : -1;
        // Gives the completed tricks, as CompletedTricks does, so a redrawn card gets a width that
        // fits the hand on the table. While discarding there are none.
        int t = playing ? std::max(0, g_.trickCount - 1) : 0;
        if (card != g_.litCard) {
            // The card lit before may have left the hand in the meantime. Drawing it again would
            // put it back on the screen, so it must still be held.
            if (g_.litCard >= 0 && Holds(g_, kHuman, g_.litCard)) {
                L::Pos at = L::HumanCardAt(g_.litPosition);
                surface_.DrawCard(g_.litCard, 0, at.x, at.y, L::HandCardWidth(g_.litPosition, t));
            }
            if (card >= 0) {
                L::Pos at = L::HumanCardAt(k);
                surface_.DrawCard(card, 1, at.x, at.y, L::HandCardWidth(k, t));
            }
            // The position is kept with the card, because unlighting needs the place and width at
            // which it was drawn.
            g_.litCard = card;
            g_.litPosition = k;
        }
        if (k)
            cursor = kCursorCard;
    } else {
        g_.litCard = -1;
        g_.litPosition = 0;
    }
    return cursor;
}

} // namespace thousand
