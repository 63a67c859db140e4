/*
 * Renders waves, music and the beep through SDL_mixer. Open starts the audio subsystem, opens the
 * mixer and reads back its actual format, which Convert then uses as the target for each wave. A
 * started wave is kept in voices_ with its own mixer channel until StopWave, while music has one
 * slot of its own. SDL_mixer plays straight from buffers owned here, so playback is halted and
 * chunks are freed before their bytes go. The class takes no lock; PlaySound and its helpers call
 * the device with the state lock held.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/media/audio_device.h"
#include "platform/media/soundfont.h"

namespace win::media {
namespace {

constexpr int kChannels = 32;
// The last channel, 31, is kept for the beep, so waves on 0 to 30 can neither block it nor be cut
// off by it.
constexpr int kBeepChannel = kChannels - 1;

struct Voice {
    int channel = -1;
    std::vector<uint8_t> samples; // in the mixer's format; the chunk points into it
    Mix_Chunk* chunk = nullptr;
};

// ALSA's own messages (a missing card, an unknown PCM) would reach the terminal while
// SDL tries its drivers; the layer says in one line what it fell back to.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The voice numbers of the interface are the caller's own keys. They are mapped to mixer channels
// through voices_, so a voice number need not be a valid channel.
class SdlDevice final : public AudioDevice {
public:
    bool Open(std::string& why)
    {
        snd_lib_error_set_handler(&QuietAlsa);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            return false;
        }
        // Set as soon as the step succeeds, as is opened_ below, so that after a failure further
        // on Close undoes just what was done.
        subsystem_ = true;
        Mix_Init(MIX_INIT_MID);
        if (auto font = FindSoundFont())
            Mix_SetSoundFonts(font->c_str());
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            why = Mix_GetError();
            return false;
        }
        opened_ = true;
        // The mixer may have opened with another rate, format or channel count than requested.
        // MakeBeep converts to these values, so it has to come after this call.
        Mix_QuerySpec(&rate_, &format_, &outChannels_);
        Mix_AllocateChannels(kChannels);
        MakeBeep();
        return true;
    }

    ~SdlDevice() override { Close(); }

    // Undoes Open in reverse, and may be called twice since the flags are cleared. Channels are
    // halted before their chunks are freed, and chunks and music go before the mixer closes.
    void Close() override
    {
        if (opened_) {
            Mix_HaltChannel(-1);
            for (auto& [id, v] : voices_)
                Mix_FreeChunk(v.chunk);
            voices_.clear();
            if (beep_.chunk)
                Mix_FreeChunk(beep_.chunk);
            beep_ = Voice{};
            StopMusic();
            Mix_CloseAudio();
            opened_ = false;
        }
        if (subsystem_) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystem_ = false;
        }
    }

    const char* Name() const override { return "sdl"; }

    bool StartWave(int voice, const WaveFormat& f, std::span<const uint8_t> bytes, bool loop,
                   uint32_t fromMs) override
    {
        StopWave(voice);
        if (!opened_)
            return false;
        int channel = FreeChannel();
        if (channel < 0)
            return false;
        // Counts whole frames first and then bytes, so playback never starts in the middle of a
        // frame: 1500 ms at 22050 Hz is 33075 frames, or 132300 bytes with a blockAlign of 4. The
        // product is taken in 64 bits, and a start past the end is cut to the end.
        size_t skip = static_cast<size_t>(uint64_t{fromMs} * f.samplesPerSec / 1000) * f.blockAlign;
        if (skip > f.dataSize)
            skip = f.dataSize;
        auto pcm = bytes.subspan(f.dataOffset + skip, f.dataSize - skip);
        Voice v;
        v.channel = channel;
        if (!Convert(f, pcm, v.samples))
            return false;
        if (v.samples.empty())
            return true;
        // The chunk refers to the samples without copying them, so the vector must not be resized
        // or freed while the chunk is in use.
        v.chunk = Mix_QuickLoad_RAW(v.samples.data(), static_cast<Uint32>(v.samples.size()));
        if (!v.chunk)
            return false;
        if (Mix_PlayChannel(channel, v.chunk, loop ? -1 : 0) < 0) {
            Mix_FreeChunk(v.chunk);
            return false;
        }
        // Moving a vector keeps its buffer at the same address, so the chunk's pointer stays
        // valid; a copy would leave it pointing into the vector that is about to be destroyed.
        voices_[voice] = std::move(v);
        return true;
    }

    void PauseWave(int voice, bool pause) override
    {
        auto it = voices_.find(voice);
        if (it == voices_.end())
            return;
        if (pause)
            Mix_Pause(it->second.channel);
        else
            Mix_Resume(it->second.channel);
    }

    void StopWave(int voice) override
    {
        auto it = voices_.find(voice);
        if (it == voices_.end())
            return;
        Mix_HaltChannel(it->second.channel);
        Mix_FreeChunk(it->second.chunk);
        voices_.erase(it);
    }

    bool StartMusic(std::span<const uint8_t> bytes, uint32_t fromMs) override
    {
        StopMusic();
        if (!opened_)
            return false;
        // The music is read from memory while it plays, and the caller's span may be gone by then,
        // so the bytes are kept in a member.
        musicBytes_.assign(bytes.begin(), bytes.end());
        SDL_RWops* rw = SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()));
        if (!rw)
            return false;
        // The 1 hands rw to SDL_mixer, which closes it even when loading fails, so it is not freed
        // here.
        music_ = Mix_LoadMUS_RW(rw, 1);
        if (!music_ || Mix_PlayMusic(music_, 0) != 0) {
            StopMusic();
            return false;
        }
        if (fromMs > 0)
            Mix_SetMusicPosition(fromMs / 1000.0); // not every MIDI player can seek; then it starts over
        return true;
    }

    void PauseMusic(bool pause) override
    {
        if (!music_)
            return;
        if (pause)
            Mix_PauseMusic();
        else
            Mix_ResumeMusic();
    }

    void StopMusic() override
    {
        // The music is freed before its bytes are cleared, because it still reads from them.
        if (music_) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
        musicBytes_.clear();
    }

    void Beep() override
    {
        if (beep_.chunk)
            Mix_PlayChannel(kBeepChannel, beep_.chunk, 0);
    }

private:
    // Returns the lowest channel that no voice holds, or -1 when all 31 are taken. A sound that
    // has played out still holds its channel until StopWave removes it.
    int FreeChannel() const
    {
        for (int c = 0; c < kBeepChannel; ++c) {
            bool used = false;
            for (const auto& [id, v] : voices_)
                used = used || v.channel == c;
            if (!used)
                return c;
        }
        return -1;
    }

    // Brings samples into the mixer's format. Input of 8 bits is unsigned, and any other depth is
    // read as signed 16-bit little-endian. SDL_BuildAudioCVT gives a negative value for an
    // unsupported conversion and 0 when the formats already match, in which case the bytes are
    // just copied.
    bool Convert(const WaveFormat& f, std::span<const uint8_t> pcm, std::vector<uint8_t>& out) const
    {
        SDL_AudioCVT cvt;
        SDL_AudioFormat from = f.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        int needed =
            SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(f.channels), static_cast<int>(f.samplesPerSec),
                              format_, static_cast<Uint8>(outChannels_), rate_);
        if (needed < 0)
            return false;
        if (needed == 0) {
            out.assign(pcm.begin(), pcm.end());
            return true;
        }
        // SDL converts in place, so the buffer must hold the largest intermediate size, len times
        // len_mult, and not only the input. Afterwards it is cut to len_cvt, the size of the real
        // result.
        out.assign(pcm.size() * static_cast<size_t>(cvt.len_mult), 0);
        std::copy(pcm.begin(), pcm.end(), out.begin());
        cvt.buf = out.data();
        cvt.len = static_cast<int>(pcm.size());
        if (SDL_ConvertAudio(&cvt) != 0)
            return false;
        out.resize(static_cast<size_t>(cvt.len_cvt));
        return true;
    }

    // 120 ms of an 880 Hz tone with a short fade, in the mixer's own format.
    void MakeBeep()
    {
        WaveFormat f;
        f.channels = 1;
        f.samplesPerSec = 22050;
        f.bitsPerSample = 16;
        f.blockAlign = 2;
        // 22050 * 120 / 1000 gives 2646 frames, or 5292 bytes of 16-bit mono.
        int frames = 22050 * 120 / 1000;
        std::vector<uint8_t> pcm(static_cast<size_t>(frames) * 2);
        for (int i = 0; i < frames; ++i) {
            // The volume rises over the first 200 frames, about 9 ms, and falls over the last 200,
            // which avoids a click at either end: frame 0 has factor 0, frame 100 has 0.5, frames
            // 200 to 2446 have 1.
            double fade = std::min(1.0, std::min(i, frames - i) / 200.0);
            auto s = static_cast<int16_t>(6000 * fade * std::sin(2 * M_PI * 880 * i / 22050.0));
            // Low byte first on any machine, as Convert reads 16-bit input as little-endian.
            pcm[2 * i] = static_cast<uint8_t>(s & 0xff);
            pcm[2 * i + 1] = static_cast<uint8_t>((s >> 8) & 0xff);
        }
        f.dataSize = pcm.size();
        if (Convert(f, pcm, beep_.samples) && !beep_.samples.empty())
            beep_.chunk = Mix_QuickLoad_RAW(beep_.samples.data(), static_cast<Uint32>(beep_.samples.size()));
    }

    bool subsystem_ = false;
    bool opened_ = false;
    int rate_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int outChannels_ = 2;
    std::map<int, Voice> voices_;
    Voice beep_;
    std::vector<uint8_t> musicBytes_;
    Mix_Music* music_ = nullptr;
};

} // namespace

// On failure returns null with the reason in why; destroying the half-opened device runs Close,
// which releases what Open had got.
std::unique_ptr<AudioDevice> CreateSdlDevice(std::string& why)
{
    auto d = std::make_unique<SdlDevice>();
    if (!d->Open(why))
        return nullptr;
    return d;
}

} // namespace win::media
