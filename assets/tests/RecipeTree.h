// A program's recipe, with the shared files it loads, run once into a private tree for a
// suite of read-back tests, and the read-back steps the suites share: pictures through the
// modules' own bitmap loader (or the drawing layer's BMP reader), sounds and tunes through
// the platform's readers, mod.inf through the lobby's reader. Where a recipe speaks with
// espeak-ng and it is not installed, the suite is skipped.
//
//     class SlRecipe : public assets::test::RecipeTree<SlRecipe> {
//     protected:
//         static void SetUpTestSuite() { Run({"sl", "casino"}); }
//     };
//
// File and the steps read below `root` (lumbra/GAMES unless Run names another folder).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "assets/Error.h"
#include "assets/Recipe.h"
#include "assets/tests/TestTools.h"
#include "lumbra/framework/CardSheet.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/mainclient/ModuleInfo.h"
#include "platform/gdi/bmp_file.h"
#include "platform/media/midi_reader.h"
#include "platform/media/wave_reader.h"

#ifndef ASSET_SOURCES
#error "ASSET_SOURCES names assets/sources"
#endif

namespace assets::test {

template <class Suite> class RecipeTree : public ::testing::Test {
protected:
    static void Run(std::initializer_list<const char*> recipes, const std::string& root = "lumbra/GAMES")
    {
        out_ = std::make_unique<TempDir>();
        cache_ = std::make_unique<TempDir>();
        root_ = out_->Path() / root;
        Context ctx(out_->Path(), cache_->Path(), ASSET_SOURCES);
        for (const char* name : recipes) {
            const Recipe* recipe = FindRecipe(name);
            ASSERT_NE(recipe, nullptr) << name;
            try {
                recipe->run(ctx);
            } catch (const AssetError&) {
                if (HaveTool("espeak-ng"))
                    throw;
                TearDownTestSuite();
                return;
            }
        }
    }
    static void TearDownTestSuite()
    {
        out_.reset();
        cache_.reset();
    }
    void SetUp() override
    {
        if (!out_)
            GTEST_SKIP() << "espeak-ng is not installed (Debian package espeak-ng)";
    }

public:
    static Bytes File(const std::string& path) { return ReadFile(root_ / path); }
    static std::string Text(const std::string& path)
    {
        const Bytes b = File(path);
        return std::string(b.begin(), b.end());
    }
    static lumbra::Dib Picture(const std::string& path)
    {
        lumbra::Dib dib;
        EXPECT_EQ(dib.LoadFromBytes(File(path)), 1) << path;
        return dib;
    }

    // A pixel of an 8-bit picture; 0 outside it.
    static uint8_t At(const lumbra::Dib& dib, int x, int y)
    {
        const uint8_t* p = dib.PixelAddress(x, y);
        return p ? *p : 0;
    }
    // The pixels of a w x h area row by row, every `step`th in both directions.
    static std::vector<uint8_t> Area(const lumbra::Dib& dib, int x, int y, int w, int h, int step = 1)
    {
        std::vector<uint8_t> out;
        for (int j = 0; j < h; j += step)
            for (int i = 0; i < w; i += step)
                out.push_back(At(dib, x + i, y + j));
        return out;
    }
    // How many pixels of a w x h area, every `step`th, are one of `colours`.
    static int CountOf(const lumbra::Dib& dib, int x, int y, int w, int h,
                       std::initializer_list<uint8_t> colours, int step = 1)
    {
        int n = 0;
        for (const uint8_t px : Area(dib, x, y, w, h, step))
            for (const uint8_t c : colours)
                n += px == c;
        return n;
    }

    // A look drawn through the key: the key at its top-left and bottom-right corners, ink
    // half way down the middle (and at h / d for each of `inkAt`: a chip's top face at 3).
    struct Look {
        std::string what;
        int x, y, w, h;
    };
    template <class Rect> static Look LookAt(std::string what, const Rect& r)
    {
        return {std::move(what), r.x, r.y, r.w, r.h};
    }
    // The keyed looks of a card table's sheet: the five chips and the fraction chip, then
    // the pressed Exit, Help and Options icons.
    template <class Point>
    static std::vector<Look> TableLooks(const Point (&chips)[5], Point fraction, int chipW, int chipH,
                                        Point exit, Point help, Point options, int iconW, int iconH)
    {
        std::vector<Look> looks;
        for (const Point& p : chips)
            looks.push_back({"chip " + std::to_string(looks.size()), p.x, p.y, chipW, chipH});
        looks.push_back({"fraction chip", fraction.x, fraction.y, chipW, chipH});
        for (const auto& [what, p] :
             {std::pair{"exit", exit}, std::pair{"help", help}, std::pair{"options", options}})
            looks.push_back({what, p.x, p.y, iconW, iconH});
        return looks;
    }
    // The poker tables' deal frames 0, 2 and 4 of both backs (lumbra/framework/CardSheet.h).
    static std::vector<Look> DealFrameLooks()
    {
        std::vector<Look> looks;
        for (int v = 0; v < 2; ++v)
            for (int f = 0; f < 6; f += 2)
                looks.push_back(LookAt("deal frame " + std::to_string(f) + "/" + std::to_string(v),
                                       lumbra::poker::DealFrame(f, v)));
        return looks;
    }
    static void ExpectKeyed(const lumbra::Dib& sheet, uint8_t key, const std::vector<Look>& looks,
                            std::initializer_list<int> inkAt = {2})
    {
        for (const Look& k : looks) {
            EXPECT_EQ(At(sheet, k.x, k.y), key) << k.what;
            EXPECT_EQ(At(sheet, k.x + k.w - 1, k.y + k.h - 1), key) << k.what;
            for (const int d : inkAt)
                EXPECT_NE(At(sheet, k.x + k.w / 2, k.y + k.h / d), key) << k.what << " at h / " << d;
        }
    }
    // Pictures at the places (w x h each) that all differ, sampled every third pixel inside
    // a two-pixel margin: a picture drawn at the wrong place shows as two alike.
    template <class Points>
    static void ExpectAllDiffer(const lumbra::Dib& sheet, const Points& places, int w, int h)
    {
        std::vector<std::vector<uint8_t>> seen;
        for (const auto& at : places) {
            const std::vector<uint8_t> s = Area(sheet, at.x + 2, at.y + 2, w - 4, h - 4, 3);
            for (size_t j = 0; j < seen.size(); ++j)
                EXPECT_NE(s, seen[j]) << "pictures " << j << " and " << seen.size() << " look alike";
            seen.push_back(s);
        }
    }

    // A sound read as the modules' sound player reads it, at least 20 ms long, at `rate`
    // and with `channels` where they are given.
    static win::media::WaveFormat Wave(const std::string& path)
    {
        const auto r = win::media::ParseWave(File(path));
        if (const auto* error = std::get_if<win::media::WaveError>(&r)) {
            ADD_FAILURE() << path << ": " << error->text;
            return {};
        }
        return std::get<win::media::WaveFormat>(r);
    }
    static void ExpectSounds(const std::vector<std::string>& paths, uint32_t rate = 0, uint16_t channels = 0)
    {
        for (const std::string& path : paths) {
            const win::media::WaveFormat f = Wave(path);
            if (!f.blockAlign)
                continue;
            if (channels) {
                EXPECT_EQ(f.channels, channels) << path;
            }
            if (rate) {
                EXPECT_EQ(f.samplesPerSec, rate) << path;
            }
            EXPECT_GT(f.dataSize, f.samplesPerSec * f.blockAlign / 50) << path;
        }
    }
    // The playing time of a standard MIDI file; 0 (and a failure) when it is none.
    static uint32_t TuneMs(const std::string& path)
    {
        const auto r = win::media::ParseMidi(File(path));
        if (const auto* error = std::get_if<win::media::MidiError>(&r)) {
            ADD_FAILURE() << path << ": " << error->text;
            return 0;
        }
        return std::get<win::media::MidiInfo>(r).lengthMs;
    }

    // mod.inf with CR LF line ends and each key found by the lobby's reader (a field of
    // `width` bytes), with the text `want` where it is given.
    struct InfKey {
        const char* key;
        const char* want;
        std::size_t width = 48;
    };
    static void ExpectModInf(const std::string& path, std::initializer_list<InfKey> keys)
    {
        const std::string text = Text(path);
        EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CR LF line ends";
        for (const InfKey& k : keys) {
            char field[64] = {};
            ASSERT_LE(k.width, sizeof field);
            ASSERT_EQ(lumbra::mainclient::FindInfKey(text.data(), text.size(), k.key, field, k.width), 1)
                << k.key;
            if (k.want) {
                EXPECT_STREQ(field, k.want) << k.key;
            }
        }
    }
    // The lobby's picture of a game: 256 x 80, keyed by its first pixel, which its middle
    // must not be.
    static void ExpectLobbyPicture(const std::string& path)
    {
        const lumbra::Dib slot = Picture(path);
        EXPECT_EQ(slot.Width(), 256) << path;
        EXPECT_EQ(slot.Height(), 80) << path;
        EXPECT_NE(At(slot, 128, 40), At(slot, 0, 0)) << path;
    }

    // BMP files of the given sizes, read by the drawing layer's reader.
    struct Sized {
        std::string path;
        int w, h;
    };
    static void ExpectBmpSizes(const std::vector<Sized>& files)
    {
        for (const Sized& s : files) {
            std::string why;
            const auto bmp = win::gdi::ParseBmp(File(s.path), &why);
            if (!bmp) {
                ADD_FAILURE() << s.path << ": " << why;
                continue;
            }
            EXPECT_EQ(bmp->width, s.w) << s.path;
            EXPECT_EQ(std::abs(bmp->height), s.h) << s.path;
        }
    }

private:
    static inline std::unique_ptr<TempDir> out_, cache_;
    static inline std::filesystem::path root_;
};

} // namespace assets::test
