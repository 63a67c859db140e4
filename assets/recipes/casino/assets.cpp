// The shared files of the run-time tree: every sound and tune that more than one program
// loads from the common folders (the modules play them as "../wav/..." and "../midi/...",
// the main client as "games\wav\..."; names match without regard to case, so the slots'
// "cashout.wav" and "Coinin.wav" are these "CashOut.wav" and "CoinIn.wav"). A program's
// own recipe writes only what that program alone loads; mkassets refuses a file written
// twice.
#include <string>

#include "assets/CasinoSounds.h"
#include "assets/CasinoTunes.h"
#include "assets/Recipe.h"
#include "assets/Synth.h"

namespace {

constexpr const char* kWav = "lumbra/GAMES/wav/";
constexpr const char* kMidi = "lumbra/GAMES/midi/";

struct Line {
    const char* file;
    const char* text;
};
// The result voices of the card tables and the roulette's winner.
constexpr Line kResults[] = {
    {"DeaWins", "Dealer wins"},
    {"Push", "Push"},
    {"PlyWins", "Player wins"},
};

} // namespace

CASINO_ASSET_RECIPE(casino)
{
    using namespace assets;
    const std::string wav = kWav, midi = kMidi;
    ctx.Sound(wav + "button.wav", ButtonSound());
    ctx.Sound(wav + "chip.wav", StockSound("chipdrop"));
    // The machines' coin sounds (video poker and the slots).
    ctx.Sound(wav + "CoinIn.wav", StockSound("coinin"));
    ctx.Sound(wav + "CashOut.wav", StockSound("cashout"));
    const VoiceOptions dealer = DealerVoice();
    for (const Line& v : kResults)
        ctx.Voice(wav + v.file + ".wav", v.text, dealer);
    // The spoken numbers: Black Jack's totals (2 to 26) and the roulette numbers (1 to 36).
    for (int n = 1; n <= 36; ++n)
        ctx.Voice(wav + std::to_string(n) + ".wav", std::to_string(n), dealer);
    // The card tables' tune (Black Jack, Pai Gow, Roulette).
    ctx.Write(midi + "casino02.mid", CasinoTune02());
    // The machines' tune (video poker and the slots).
    ctx.Write(midi + "casino03.mid", CasinoTune03());
}
