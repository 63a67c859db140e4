// frmTwinfold: its form table, start, handlers and menu commands.
#include "games/Twinfold/frmTwinfold.h"

#include "games/Twinfold/TwinfoldLog.h"
#include "platform/ui/help.h"

namespace twinfold {
namespace {

using forms::Alignment;
using forms::ControlKind;
using forms::ControlSpec;
using forms::FontSpec;

constexpr win::COLORREF kRed = win::RGB(255, 0, 0);
constexpr win::COLORREF kYellow = win::RGB(255, 255, 0);
const FontSpec kBold135{"MS Sans Serif", 13.5, true};

// The layout constants are pixels while control places and sizes are twips, so layout values pass
// through here. The bare positions and sizes in Table() are twips already and must not be
// converted again.
constexpr int Twips(int pixels)
{
    return pixels * forms::kTwipsPerPixel;
}

// A picture control at a pixel place of the layout, with the slots' size.
ControlSpec CardPicture(const char* name, int index, win::POINT at, bool visible)
{
    // Designated initialisers must keep the order in which ControlSpec declares its members; a
    // member left out takes its default.
    return {.kind = ControlKind::Image,
            .name = name,
            .index = index,
            .left = Twips(at.x),
            .top = Twips(at.y),
            .width = 1065,
            .height = 1440,
            .visible = visible,
            .stretch = true};
}

// These labels start hidden, in step with scoreVisible, timeBar.visible and cardsLeftVisible,
// which FormLoad sets to false.
ControlSpec WhiteLabel(const char* name, const char* caption, int left, int top, int width, int height)
{
    return {.kind = ControlKind::Label,
            .name = name,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .visible = false,
            .caption = caption,
            .foreColor = kWhite,
            .font = kBold135};
}

// Runs as the argument of the Form base, before any member of frmTwinfold exists, so it can build
// only from constants. The control and menu names given here are the keys BindHandlers looks up;
// rename them in both places.
forms::FormSpec Table()
{
    forms::FormSpec f;
    f.name = "frmTwinfold";
    f.caption = "TWINFOLD";
    f.width = Twips(layout::kFormW);
    f.height = Twips(layout::kFormH);
    f.backColor = kBlack;
    f.icon = layout::kIconId;
    auto& c = f.controls;
    // One hidden control per face, numbered 0..51 like BoardSlot::face. With suit × 13 + rank,
    // index 17 is suit 1, rank 4.
    for (int i = 0; i < kFaces; ++i)
        c.push_back(CardPicture("imgCarte", i, {0, 0}, false));
    // The index is the slot number: BindHandlers passes the same k to ClickSlot, and the place
    // comes from Coordinate(k), so what is seen and what is clicked agree.
    for (int k = 0; k < kSlots; ++k)
        c.push_back(CardPicture("Image1", k, layout::Coordinate(k), false));
    c.push_back({.kind = ControlKind::Image,
                 .name = "imgMazzo",
                 .left = Twips(layout::kDeck.x),
                 .top = Twips(layout::kDeck.y),
                 .width = 1065,
                 .height = 1440,
                 .visible = false,
                 .toolTip = "Cards to remain.",
                 .stretch = true});
    // Starts with the same values as the Jolly struct: the home place, hidden, and the tag "15",
    // which is kNotDealt as text.
    c.push_back({.kind = ControlKind::Image,
                 .name = "imgJolly",
                 .left = Twips(layout::kJollyHome.x),
                 .top = Twips(layout::kJollyHome.y),
                 .width = 975,
                 .height = 495,
                 .visible = false,
                 .tag = "15",
                 .stretch = true});
    // The two frames are 60 twips wider and higher than a slot picture (1125 × 1500 against 1065 ×
    // 1440), which leaves room for the line around the card. They get no place here, because
    // SelectionFrame carries left and top.
    for (const char* name : {"shaSelezione", "shaSelezione2"})
        c.push_back({.kind = ControlKind::Shape,
                     .name = name,
                     .width = 1125,
                     .height = 1500,
                     .visible = false,
                     .borderColor = kRed,
                     .borderWidth = 3});
    // Not marked hidden, unlike the board controls, in keeping with titleVisible, which is true at
    // the start.
    c.push_back({.kind = ControlKind::Image,
                 .name = "imgTitolo",
                 .width = Twips(layout::kTitleW),
                 .height = Twips(layout::kTitleH),
                 .stretch = true,
                 .border = true});
    c.push_back(WhiteLabel("lblPunti", "Points:", 7080, 240, 1815, 480));
    c.push_back(WhiteLabel("lblTime", "Time:", 6360, 1200, 1815, 480));
    c.push_back(WhiteLabel("lblCarte", "Cards", 7440, 4920, 735, 390));
    c.push_back({.kind = ControlKind::Label,
                 .name = "lblStage1",
                 .left = 120,
                 .top = 1920,
                 .width = 6255,
                 .height = 1455,
                 .visible = false,
                 .caption = "STAGE",
                 .foreColor = kRed,
                 .alignment = Alignment::Center,
                 .font = {"Times New Roman", 72, true}});
    c.push_back({.kind = ControlKind::Label,
                 .name = "lblStage2",
                 .left = 1440,
                 .top = 3360,
                 .width = 3375,
                 .height = 1095,
                 .visible = false,
                 .caption = "Ready!",
                 .foreColor = kRed,
                 .alignment = Alignment::Center,
                 .font = {"Times New Roman", 48, true}});
    c.push_back({.kind = ControlKind::Label,
                 .name = "lblGameOver",
                 .left = 6360,
                 .top = 2160,
                 .width = 3135,
                 .height = 615,
                 .visible = false,
                 .caption = "GAME OVER",
                 .foreColor = kRed,
                 .font = {"MS Sans Serif", 24, true}});
    c.push_back({.kind = ControlKind::CommandButton,
                 .name = "cmdMescola",
                 .left = 7200,
                 .top = 2880,
                 .width = 1695,
                 .height = 855,
                 .visible = false,
                 .caption = "Shuffle",
                 .toolTip = "To mix the cards.",
                 .backColor = kWhite,
                 .font = kBold135});
    c.push_back({.kind = ControlKind::CommandButton,
                 .name = "cmdAvanti",
                 .left = 7200,
                 .top = 3840,
                 .width = 1695,
                 .height = 855,
                 .visible = false,
                 .caption = "Add cards",
                 .toolTip = "Add new cards.",
                 .backColor = kWhite,
                 .font = kBold135});
    c.push_back({.kind = ControlKind::TextBox,
                 .name = "txtPunti",
                 .left = 7080,
                 .top = 600,
                 .width = 1815,
                 .height = 480,
                 .visible = false,
                 .caption = "0",
                 .toolTip = "Your courrently points.",
                 .alignment = Alignment::Center,
                 .font = kBold135});
    // The bar begins with the Easy limit, as TimeBar::max does: 240 ticks of 500 ms are 120
    // seconds. A Hard stage has 200 ticks, or 100 seconds.
    c.push_back({.kind = ControlKind::ProgressBar,
                 .name = "prb1",
                 .left = 6480,
                 .top = 1560,
                 .width = 3000,
                 .height = 480,
                 .visible = false,
                 .backColor = kBlack,
                 .font = {"MS Sans Serif", 8.25, false},
                 .max = kTimeEasy});
    // The "32" equals kCardsLeftAfterDeal, the full counter of 33 less 1, and also the 52 faces
    // less the 20 dealt to the board.
    c.push_back({.kind = ControlKind::TextBox,
                 .name = "txtMazzo",
                 .left = 7680,
                 .top = 5520,
                 .width = 735,
                 .height = 390,
                 .visible = false,
                 .caption = "32",
                 .toolTip = "Cards to remain.",
                 .alignment = Alignment::Center,
                 .font = kBold135});
    c.push_back({.kind = ControlKind::TextBox,
                 .name = "txtBonusTime",
                 .left = 720,
                 .top = 2400,
                 .width = 4815,
                 .height = 1335,
                 .visible = false,
                 .caption = "BONUS TIME",
                 .backColor = kYellow,
                 .alignment = Alignment::Center,
                 .font = {"Times New Roman", 36, true}});
    // Overlaps txtBonusTime: that box reaches down to 2400 + 1335 = 3735, while this one begins at
    // 3240. Move or resize them together.
    c.push_back({.kind = ControlKind::TextBox,
                 .name = "txtBonusTime1",
                 .left = 1920,
                 .top = 3240,
                 .width = 2415,
                 .height = 630,
                 .visible = false,
                 .alignment = Alignment::Center,
                 .font = {"Times New Roman", 21.75, true}});
    // The entries marked true (Easy, music On, sounds On) must agree with the starting values of
    // difficulty, musicOn_ and soundsOn_.
    f.menu = {
        {"mnuOptions",
         "Options",
         false,
         true,
         {{"mnuNewGame", "New Game"},
          {"mnuHighScores", "High Scores"},
          {"mnuDifficulty", "Difficulty", false, true, {{"mnuEasy", "Easy", true}, {"mnuHard", "Hard"}}},
          {"mnuMusic", "Music", false, true, {{"mnuMusicOn", "On", true}, {"mnuMusicOff", "Off"}}},
          {"mnuSounds", "Sounds", false, true, {{"mnuSoundsOn", "On", true}, {"mnuSoundsOff", "Off"}}},
          {"mnuSep", "-"},
          {"mnuExit", "Exit"}}},
        {"mnuBackground", "Background", false, true, {{"mnuLoadBackground", "Load Background"}}},
        {"mnuHelp", "Help", false, true, {{"mnuInstructions", "Instructions"}, {"mnuAbout", "About..."}}},
    };
    // tmrTempo starts off, as gameTimer does, and belongs to a running game. tmrMusica runs from
    // the start, so the tunes play on the title screen too.
    f.timers = {{"tmrTempo", 500, false}, {"tmrMusica", 1000, true}};
    return f;
}

// The devices' types and files in MMControl1..7 order.
struct DeviceFile {
    // The MCI device type: "waveaudio" plays recorded sound, "sequencer" plays MIDI.
    const char* type;
    // The bare file name; DataFile puts the program and data folders before it.
    const char* file;
};
// Form_Load uses one index for this table and for mm_, so the rows must follow the Device enum:
// row 3, the only sequencer, is kMusic. A new device needs its enum value, its row and the array
// size changed together.
constexpr std::array<DeviceFile, 7> kDeviceFiles{{{"waveaudio", layout::kDealSound},
                                                  {"waveaudio", layout::kVictorySound},
                                                  {"waveaudio", layout::kShuffleSound},
                                                  {"sequencer", "1.DAT"},
                                                  {"waveaudio", layout::kClickSound},
                                                  {"waveaudio", layout::kLoseSound},
                                                  {"waveaudio", layout::kPairSound}}};

} // namespace

// Members are built in the order of their declaration, not of this list. folder is moved into
// folder_ first, and rules_ and yourName_ then read folder_, so it must stay declared ahead of
// them. rules_ receives a form still under construction, which is fine only as long as the
// TwinfoldRules constructor just stores the reference and calls nothing on it.
frmTwinfold::frmTwinfold(std::string folder, TwinfoldRules::SecondsOfDay clock)
    : Form(Table()), folder_(std::move(folder)), rules_(*this, folder_, std::move(clock)), yourName_(folder_)
{
    BindHandlers();
}

frmTwinfold::~frmTwinfold() = default;

void frmTwinfold::BindHandlers()
{
    // k is captured by value, since the loop variable is gone by the time a click arrives; by
    // reference, the slots would have no valid number to pass on.
    for (int k = 0; k < kSlots; ++k)
        Get<forms::Image>("Image1", k).Click = [this, k] { Image1_Click(k); };
    Get<forms::CommandButton>("cmdAvanti").Click = [this] { cmdAvanti_Click(); };
    Get<forms::CommandButton>("cmdMescola").Click = [this] { cmdMescola_Click(); };
    GetTimer("tmrTempo").OnTimer = [this] { tmrTempo_Timer(); };
    GetTimer("tmrMusica").OnTimer = [this] { tmrMusica_Timer(); };
    Menu("mnuNewGame").Click = [this] { mnuNewGame_Click(); };
    Menu("mnuHighScores").Click = [this] { mnuHighScores_Click(); };
    // Both difficulty entries share one handler and differ only in the argument; music and sounds
    // do the same with true and false.
    Menu("mnuEasy").Click = [this] { mnuDifficulty_Click(kEasy); };
    Menu("mnuHard").Click = [this] { mnuDifficulty_Click(kHard); };
    Menu("mnuMusicOn").Click = [this] { mnuMusic_Click(true); };
    Menu("mnuMusicOff").Click = [this] { mnuMusic_Click(false); };
    Menu("mnuSoundsOn").Click = [this] { mnuSounds_Click(true); };
    Menu("mnuSoundsOff").Click = [this] { mnuSounds_Click(false); };
    Menu("mnuExit").Click = [this] { mnuExit_Click(); };
    Menu("mnuLoadBackground").Click = [this] { mnuLoadBackground_Click(); };
    Menu("mnuInstructions").Click = [this] { mnuInstructions_Click(); };
    Menu("mnuAbout").Click = [this] { mnuAbout_Click(); };
}

std::string frmTwinfold::DataFile(const std::string& name) const
{
    return WithSeparator(folder_) + layout::kDataFolder + "\\" + name;
}

void frmTwinfold::OnLoad()
{
    Form_Load();
}

// The order matters at the end: rules_.FormLoad sets the opening state, and ShowState then puts it
// on the controls. Called the other way round, the form would show the state as it was before
// loading.
void frmTwinfold::Form_Load()
{
    SetCaption("TWINFOLD");
    LoadPictures();
    yourName_.Load();
    musicOn_ = true;
    soundsOn_ = true;
    for (size_t i = 0; i < mm_.size(); ++i) {
        // A device keeps the file it was opened with, so it is closed before type and name change
        // and opened again after them.
        mm_[i].Command("close");
        mm_[i].SetDeviceType(kDeviceFiles[i].type);
        mm_[i].SetFileName(DataFile(kDeviceFiles[i].file));
        mm_[i].Command(i == 0 ? "Open" : "open");
    }
    FSAutoSize1.Init();
    // "1.DAT" is only opened above, not played. With the step at 1, the first tick of tmrMusica
    // that finds no music playing starts "2.DAT".
    musicStep_ = 1;
    rules_.FormLoad();
    ShowState();
}

void frmTwinfold::OnResize()
{
    FSAutoSize1.Resize();
    // The step goes back to the layout's value at every resize; it is not scaled with the form.
    flyingStep_ = layout::kFlyingStep;
}

// ClickSlot may ignore the click, for instance on a hidden slot. ShowState runs regardless and
// then just shows the unchanged state again. The other game handlers follow the same pattern:
// rules first, form second.
void frmTwinfold::Image1_Click(int index)
{
    rules_.ClickSlot(index);
    ShowState();
}

void frmTwinfold::cmdAvanti_Click()
{
    rules_.AddCards();
    ShowState();
}

void frmTwinfold::cmdMescola_Click()
{
    rules_.Shuffle();
    ShowState();
}

// The timer can also fire inside the modal loop of another handler. Tick then does nothing, but
// ShowState still runs, so it must cope with a state that the other handler has only half changed.
void frmTwinfold::tmrTempo_Timer()
{
    rules_.Tick();
    ShowState();
}

// Polls once a second instead of waiting for an end-of-tune event, so up to a second of silence
// can lie between two tunes.
void frmTwinfold::tmrMusica_Timer()
{
    forms::MMControl& music = mm_[kMusic];
    // Switching the music off takes effect here, at the next tick. After switching it on again the
    // stopped device counts as not playing, so the next tune starts; the old one does not resume.
    if (!musicOn_) {
        music.Command("stop");
        return;
    }
    if (music.Mode() == forms::MMControl::kModePlay)
        return;
    // The step runs 0..kTunes - 1 while the files count from 1. Step 1 names "2.DAT" and moves on
    // to 2; the last step names the file numbered kTunes and wraps to 0, so "1.DAT" follows. The
    // name must be made before the step advances.
    std::string tune = std::to_string(musicStep_ + 1) + ".DAT";
    musicStep_ = (musicStep_ + 1) % layout::kTunes;
    // The new name counts only from the next open, hence close, name, open, play in this order.
    music.Command("close");
    music.SetFileName(DataFile(tune));
    music.Command("open");
    music.Command("play");
}

void frmTwinfold::mnuNewGame_Click()
{
    rules_.NewGame();
    ShowState();
}

void frmTwinfold::mnuHighScores_Click()
{
    VisualizzaClassifica(rules_.Table());
}

// The rules refuse a change during a game. ShowState then sets the menu from the state, so the
// tick stays at the difficulty in force.
void frmTwinfold::mnuDifficulty_Click(int16_t difficulty)
{
    rules_.SetDifficulty(difficulty);
    ShowState();
}

// Sets only the flag and the menu ticks; tmrMusica_Timer stops or starts the device within about a
// second.
void frmTwinfold::mnuMusic_Click(bool on)
{
    musicOn_ = on;
    Menu("mnuMusicOn").SetChecked(on);
    Menu("mnuMusicOff").SetChecked(!on);
}

void frmTwinfold::mnuSounds_Click(bool on)
{
    soundsOn_ = on;
    Menu("mnuSoundsOn").SetChecked(on);
    Menu("mnuSoundsOff").SetChecked(!on);
}

void frmTwinfold::mnuExit_Click()
{
    Unload();
}

void frmTwinfold::mnuLoadBackground_Click()
{
    CommonDialog1.Filter = "File bitmap (*.bmp)|*.bmp|";
    CommonDialog1.FilterIndex = 2;
    CommonDialog1.ShowOpen();
    // With no file name there is nothing to load, and the present background stays.
    if (CommonDialog1.FileName.empty())
        return;
    // LoadPicture runs before SetPicture, so when it throws the old background is still in place.
    // The failure goes to the log only; the player sees no message.
    try {
        SetPicture(forms::LoadPicture(CommonDialog1.FileName));
    } catch (const forms::Error& e) {
        Log(e.what());
    }
}

void frmTwinfold::mnuInstructions_Click()
{
    // The help page by its full path as one argument: no command line, no shell.
    std::string path = WithSeparator(folder_) + layout::kHelpFile;
    // WinHelp returns zero when it fails, and that too is only logged.
    if (!win::WinHelp(Hwnd(), path.c_str(), win::HELP_CONTENTS, 0))
        Log("help: cannot open " + path);
}

void frmTwinfold::mnuAbout_Click()
{
    forms::MsgBox("TWINFOLD\r\nVersion 1.2\r\n\r\nA pairs solitaire against the clock.\r\n"
                  "Pictures, sounds and tunes made for this game.",
                  forms::vbInformation, "About:");
}

} // namespace twinfold
