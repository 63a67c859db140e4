/*
 * Builds a button click from three overlaid layers, a falling square tone, a lower sine and a
 * brief noise burst, and sets the dealer's voice.
 */
#include "assets/CasinoSounds.h"

namespace assets {

Samples ButtonSound()
{
    Synth s(0.09, 3);
    s.Tone(0.0, 0.05, Wave::Square, 1900, 1100, 0.35, Envelope{0.001, 0.03, 0.0, 0.01});
    s.Tone(0.0, 0.08, Wave::Sine, 820, 600, 0.6, Envelope{0.001, 0.06, 0.0, 0.02});
    s.Noise(0.0, 0.015, 7000, 0.3, Envelope{0.0005, 0.01, 0.0, 0.004});
    return s.Take(0.8);
}

VoiceOptions DealerVoice()
{
    VoiceOptions dealer;
    dealer.speed = 150;
    dealer.pitch = 40;
    return dealer;
}

} // namespace assets
