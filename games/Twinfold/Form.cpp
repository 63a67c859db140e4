// frmTwinfold as the rules' TwinfoldForm: TwinfoldState on the controls, the banners and
// their pauses, the sounds, the pictures from res\.
#include "games/Twinfold/frmTwinfold.h"

#include "games/Twinfold/TwinfoldLog.h"
#include "platform/kernel/clock.h"

namespace twinfold {
namespace {

// Entries 5 to 15 of the sixteen-colour table, the colours "GAME OVER" steps through.
constexpr std::array<win::COLORREF, 11> kGameOverColours{
    win::RGB(128, 0, 128), win::RGB(128, 128, 0), win::RGB(192, 192, 192), win::RGB(128, 128, 128),
    win::RGB(0, 0, 255),   win::RGB(0, 255, 0),   win::RGB(0, 255, 255),   win::RGB(255, 0, 0),
    win::RGB(255, 0, 255), win::RGB(255, 255, 0), win::RGB(255, 255, 255)};

// The bonus banner grows from this height to the last, a pixel a step.
constexpr int kBannerFirstHeight = 35;
constexpr int kBannerLastHeight = 130;

} // namespace

// A picture that cannot be loaded is logged and comes back empty, so one bad file does not stop
// the form from loading the others.
forms::Picture ResPicture(const std::string& folder, const std::string& file)
{
    try {
        return forms::LoadPicture(WithSeparator(folder) + layout::kResFolder + "\\" + file);
    } catch (const forms::Error& e) {
        Log(e.what());
        return {};
    }
}

// The imgCarte controls are the store of card pictures that Face reads, so this has to run before
// ShowState can show any card.
void frmTwinfold::LoadPictures()
{
    auto load = [this](const std::string& file) { return ResPicture(folder_, file); };
    for (int f = 0; f < kFaces; ++f)
        Get<forms::Image>("imgCarte", f).SetPicture(load(layout::FaceFile(f)));
    Get<forms::Image>("imgMazzo").SetPicture(load(layout::kBackFile));
    Get<forms::Image>("imgTitolo").SetPicture(load(layout::kTitleFile));
    SetPicture(load(layout::kGroundFile));
}

// A face outside 0..kFaces-1, such as the -1 of a slot without a card, gives an empty picture
// instead of an index to a control that does not exist.
forms::Picture frmTwinfold::Face(int face) const
{
    if (face < 0 || face >= kFaces)
        return {};
    return Get<forms::Image>("imgCarte", face).GetPicture();
}

// Copies the state to the controls in one direction and in full, so the rules only change
// TwinfoldState and need not say what changed. Nothing is read back from the controls. The stage
// and bonus banners are not part of the state and are left as they are.
void frmTwinfold::ShowState()
{
    const TwinfoldState& s = rules_.State();
    for (int k = 0; k < kSlots; ++k) {
        const BoardSlot& slot = s.Image1[static_cast<size_t>(k)];
        auto& image = Get<forms::Image>("Image1", k);
        image.SetPicture(Face(slot.face));
        image.SetTag(std::to_string(slot.tag));
        image.SetVisible(slot.visible);
    }
    for (int f = 0; f < kFaces; ++f)
        Get<forms::Image>("imgCarte", f).SetTag(std::to_string(s.imgCarte[static_cast<size_t>(f)]));
    auto& jolly = Get<forms::Image>("imgJolly");
    jolly.SetPicture(Face(s.imgJolly.face));
    jolly.SetTag(std::to_string(s.imgJolly.tag));
    jolly.Move(s.imgJolly.left, s.imgJolly.top);
    jolly.SetVisible(s.imgJolly.visible);
    auto frame = [this](const char* name, const SelectionFrame& f) {
        auto& shape = Get<forms::Shape>(name);
        shape.Move(f.left, f.top);
        shape.SetVisible(f.visible);
    };
    frame("shaSelezione", s.frame1);
    frame("shaSelezione2", s.frame2);
    auto& avanti = Get<forms::CommandButton>("cmdAvanti");
    avanti.SetBackColor(s.addCardsColour);
    avanti.SetVisible(s.addCardsVisible);
    auto& mescola = Get<forms::CommandButton>("cmdMescola");
    mescola.SetBackColor(s.shuffleColour);
    mescola.SetVisible(s.shuffleVisible);
    auto& bar = Get<forms::ProgressBar>("prb1");
    // The maximum goes in before the value, so the full bar of a new stage is not set against the
    // range of the one before.
    bar.SetMax(s.timeBar.max);
    bar.SetValue(s.timeBar.value);
    bar.SetBackColor(s.timeBar.background);
    bar.SetVisible(s.timeBar.visible);
    Get<forms::Label>("lblTime").SetVisible(s.timeBar.visible);
    Get<forms::TextBox>("txtPunti").SetText(std::to_string(s.scoreShown));
    Get<forms::TextBox>("txtPunti").SetVisible(s.scoreVisible);
    Get<forms::Label>("lblPunti").SetVisible(s.scoreVisible);
    Get<forms::TextBox>("txtMazzo").SetText(std::to_string(s.cardsLeftShown));
    Get<forms::TextBox>("txtMazzo").SetVisible(s.cardsLeftVisible);
    Get<forms::Label>("lblCarte").SetVisible(s.cardsLeftVisible);
    Get<forms::Image>("imgMazzo").SetVisible(s.deckVisible);
    Get<forms::Image>("imgTitolo").SetVisible(s.titleVisible);
    Get<forms::Label>("lblGameOver").SetVisible(s.gameOverVisible);
    // The check mark follows the difficulty in the state, so choosing one level clears the mark of
    // the other.
    for (auto [name, difficulty] : {std::pair{"mnuEasy", kEasy}, std::pair{"mnuHard", kHard}}) {
        forms::MenuItem& item = Menu(name);
        item.SetEnabled(s.easyHardEnabled);
        item.SetChecked(s.difficulty == difficulty);
    }
    // The rules stop the clock by clearing gameTimer; the real timer follows at the next
    // ShowState.
    GetTimer("tmrTempo").SetEnabled(s.gameTimer);
}

void frmTwinfold::Pause(int ms)
{
    // The repaint comes first, since changes made just before the wait would otherwise not be sure
    // to show during it. The base class is named because the override would copy the whole state
    // again.
    forms::Form::Refresh();
    forms::Pause(static_cast<unsigned>(ms));
}

void frmTwinfold::Refresh()
{
    ShowState();
    forms::Form::Refresh();
}

// Blocks for two pauses: the stage label stands alone for the first, and the second label joins it
// for the other. The state is shown first, so the newly dealt board is already behind the banner.
void frmTwinfold::ShowStageBanner(int stage)
{
    ShowState();
    auto& stage1 = Get<forms::Label>("lblStage1");
    auto& stage2 = Get<forms::Label>("lblStage2");
    stage1.SetCaption("STAGE" + forms::Str(stage));
    stage1.SetVisible(true);
    stage1.Refresh();
    Pause(layout::kStagePauseMs);
    stage2.SetVisible(true);
    stage2.Refresh();
    Pause(layout::kStagePauseMs);
    stage1.SetVisible(false);
    stage2.SetVisible(false);
}

// Leaves both bonus boxes visible for the BonusStep calls that follow; BonusDone hides them. The
// three must therefore be called in that order.
void frmTwinfold::BonusBanner()
{
    ShowState();
    auto& banner = Get<forms::TextBox>("txtBonusTime");
    banner.SetHeight(kBannerFirstHeight);
    banner.SetVisible(true);
    forms::Form::Refresh();
    // Heights 36 to 130 make 95 steps, so the growth lasts at least 95 times kBannerStepMs.
    for (int h = kBannerFirstHeight + 1; h <= kBannerLastHeight; ++h) {
        banner.SetHeight(h);
        banner.Refresh();
        forms::Pause(layout::kBannerStepMs);
    }
    Get<forms::TextBox>("txtBonusTime1").SetVisible(true);
}

void frmTwinfold::BonusStep(int64_t bonus)
{
    ShowState();
    auto& running = Get<forms::TextBox>("txtBonusTime1");
    running.SetText(std::to_string(bonus));
    Get<forms::TextBox>("txtBonusTime").Refresh();
    running.Refresh();
    Get<forms::ProgressBar>("prb1").Refresh();
    // The plain forms::Pause is used here, because this class's own Pause would repaint the whole
    // form at each step; the three controls that change are already refreshed.
    forms::Pause(layout::kBonusStepMs);
}

void frmTwinfold::BonusDone()
{
    // ContaTempo has added the bonus to the score by now, so this shows the new total while the
    // banner is still up.
    ShowState();
    Pause(layout::kBonusEndPauseMs);
    Get<forms::TextBox>("txtBonusTime").SetVisible(false);
    Get<forms::TextBox>("txtBonusTime1").SetVisible(false);
}

void frmTwinfold::gameover()
{
    ShowState();
    auto& label = Get<forms::Label>("lblGameOver");
    // Not hidden again here: the label stays until a ShowState finds gameOverVisible false.
    label.SetVisible(true);
    PlaySound(kLose);
    // Eleven colours with a pause after each, then light red as the colour that stays.
    for (win::COLORREF colour : kGameOverColours) {
        label.SetForeColor(colour);
        label.Refresh();
        Pause(layout::kGameOverStepMs);
    }
    label.SetForeColor(kLightRed);
    label.Refresh();
}

void frmTwinfold::PlaySound(Device d)
{
    if (!soundsOn_)
        return;
    // Goes back to the start of the clip, so a sound that has already run to its end is heard
    // again.
    mm_[d].Command("prev");
    mm_[d].Command("Play");
}

void frmTwinfold::smazza()
{
    PlaySound(kDeal);
}

void frmTwinfold::rumorevittoria()
{
    PlaySound(kVictory);
}

void frmTwinfold::dwee()
{
    PlaySound(kShuffle);
}

void frmTwinfold::SuonoClicco()
{
    PlaySound(kClick);
}

void frmTwinfold::SuonoSlurp()
{
    PlaySound(kPair);
}

void frmTwinfold::Beep()
{
    forms::Beep();
}

std::string frmTwinfold::InputBox(std::string_view prompt, std::string_view title)
{
    // The board is brought up to date before the modal box opens, as the rules wait inside this
    // call until it is answered.
    ShowState();
    forms::Form::Refresh();
    return forms::InputBox(std::string(prompt), std::string(title));
}

void frmTwinfold::VisualizzaClassifica(const HighScoreTable& table)
{
    ShowState();
    yourName_.VisualizzaClassifica(table);
}

} // namespace twinfold
