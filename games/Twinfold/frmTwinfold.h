// The game form of Twinfold and its high-score form, on the forms layer. frmTwinfold
// owns the rules and is their TwinfoldForm: its handlers pass the player's and the
// timers' events to the rules and then show TwinfoldState; banners, pauses, sounds and
// the music rotation are its own.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "games/Twinfold/TwinfoldRules.h"
#include "platform/forms/forms.h"

namespace twinfold {

// A picture of the program's res\ folder; an empty one (the reason logged) when it cannot
// be loaded.
forms::Picture ResPicture(const std::string& folder, const std::string& file);

// frmYourName: the five best scores, shown modally until "exit" hides it.
class frmYourName : public forms::Form {
public:
    explicit frmYourName(const std::string& folder);
    void VisualizzaClassifica(const HighScoreTable& table);

protected:
    void OnLoad() override;

private:
    void cmdYourName_Click();
    std::string folder_;
};

class frmTwinfold : public forms::Form, public TwinfoldForm {
public:
    // folder: the program's folder (res\, data\, SCORE.DAT, the help file).
    explicit frmTwinfold(std::string folder, TwinfoldRules::SecondsOfDay clock = LocalSecondsOfDay);
    ~frmTwinfold() override;

    TwinfoldRules& Rules() { return rules_; }
    frmYourName& YourName() { return yourName_; }
    // Puts TwinfoldState on the controls: slots, frames, buttons, boxes, bar, menus, timer.
    void ShowState();

    // TwinfoldForm.
    void Refresh() override;
    void ShowStageBanner(int stage) override;
    void BonusBanner() override;
    void BonusStep(int64_t bonus) override;
    void BonusDone() override;
    void gameover() override;
    void smazza() override;
    void rumorevittoria() override;
    void dwee() override;
    void SuonoClicco() override;
    void SuonoSlurp() override;
    void Beep() override;
    std::string InputBox(std::string_view prompt, std::string_view title) override;
    bool Ending() override { return forms::Quitting(); }
    void VisualizzaClassifica(const HighScoreTable& table) override;

    // The handlers.
    void Image1_Click(int index);
    void cmdAvanti_Click();
    void cmdMescola_Click();
    void tmrTempo_Timer();
    void tmrMusica_Timer();
    void mnuNewGame_Click();
    void mnuHighScores_Click();
    void mnuDifficulty_Click(int16_t difficulty);
    void mnuMusic_Click(bool on);
    void mnuSounds_Click(bool on);
    void mnuExit_Click();
    void mnuLoadBackground_Click();
    void mnuInstructions_Click();
    void mnuAbout_Click();

    bool MusicOn() const { return musicOn_; }
    bool SoundsOn() const { return soundsOn_; }
    int MusicStep() const { return musicStep_; }

protected:
    void OnLoad() override;
    void OnResize() override;

private:
    // The multimedia controls, 1 to 7 as the form numbers them.
    enum Device { kDeal, kVictory, kShuffle, kMusic, kClick, kLose, kPair, kDevices };

    void Form_Load();
    void LoadPictures();
    void BindHandlers();
    void PlaySound(Device d);
    std::string DataFile(const std::string& name) const;
    // Draws the form now and waits without handling input.
    void Pause(int ms);
    forms::Picture Face(int face) const;

    std::string folder_;
    TwinfoldRules rules_;
    frmYourName yourName_;
    std::array<forms::MMControl, kDevices> mm_;
    forms::CommonDialog CommonDialog1;
    forms::AutoSize FSAutoSize1;
    bool musicOn_ = true;
    bool soundsOn_ = true;
    int musicStep_ = 1;
    int flyingStep_ = layout::kFlyingStep;
};

} // namespace twinfold
