/*
 * Turns each drawing, sound and note request into one entry of a single log, so the order between
 * pictures, cards and cues is kept. The integer arguments go in by a fixed order per kind and the
 * query methods read them back by index, so both sides must change together. Score sheets go to a
 * second list, and their log entries hold only an index into it.
 */
#include "games/thousand/RecordingSurface.h"

#include <algorithm>

namespace thousand {

void RecordingSurface::DrawPicture(int x, int y, int w, int h, int srcX, int srcY, int picture)
{
    calls_.push_back({Kind::Picture, {x, y, w, h, srcX, srcY, picture}, {}});
}

void RecordingSurface::DrawCard(int card, int kind, int x, int y, int width)
{
    calls_.push_back({Kind::Card, {card, kind, x, y, width}, {}});
}

void RecordingSurface::DrawHand(int holder, int mode, std::span<const int> cards, int trickCount)
{
    std::vector<int> args{holder, mode, trickCount};
    // The cards follow three fixed values, so a hand's card count is args.size() - 3.
    args.insert(args.end(), cards.begin(), cards.end());
    calls_.push_back({Kind::Hand, std::move(args), {}});
}

void RecordingSurface::DrawNumber(int value, int x, int y)
{
    calls_.push_back({Kind::Number, {value, x, y}, {}});
}

void RecordingSurface::DrawDealNumber(int value, int x, int y)
{
    calls_.push_back({Kind::DealNumber, {value, x, y}, {}});
}

void RecordingSurface::DrawDash(int x, int y)
{
    calls_.push_back({Kind::Dash, {x, y}, {}});
}

void RecordingSurface::ShowScoreSheet(const ScoreSheet& sheet)
{
    // The size is read before the push, so it is the index of the sheet about to be added: the
    // first logs 0.
    calls_.push_back({Kind::ScoreSheet, {static_cast<int>(sheets_.size())}, {}});
    sheets_.push_back(sheet);
}

void RecordingSurface::PlayCue(int cue)
{
    calls_.push_back({Kind::Cue, {cue}, {}});
}
void RecordingSurface::PlayOpeningSound()
{
    calls_.push_back({Kind::OpeningSound, {}, {}});
}
void RecordingSurface::PlaySoundFile(std::string_view name)
{
    calls_.push_back({Kind::SoundFile, {}, std::string(name)});
}
void RecordingSurface::OpenAboutPage()
{
    calls_.push_back({Kind::AboutPage, {}, {}});
}
void RecordingSurface::ShowNote(Note note)
{
    calls_.push_back({Kind::Note, {static_cast<int>(note)}, {}});
}

void RecordingSurface::Clear()
{
    calls_.clear();
    sheets_.clear();
}

int RecordingSurface::Count(Kind kind) const
{
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [kind](const Call& c) { return c.kind == kind; }));
}

int RecordingSurface::CountPicture(int picture) const
{
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [picture](const Call& c) {
        // Index 2 is the width and 6 the picture number, as DrawPicture stores them. The kind test
        // must come first, since other kinds may hold fewer arguments.
        return c.kind == Kind::Picture && c.args[2] == -1 && c.args[6] == picture;
    }));
}

std::vector<int> RecordingSurface::Cues() const
{
    std::vector<int> out;
    for (const Call& c : calls_)
        if (c.kind == Kind::Cue)
            out.push_back(c.args[0]);
    return out;
}

std::vector<Note> RecordingSurface::Notes() const
{
    std::vector<Note> out;
    for (const Call& c : calls_)
        if (c.kind == Kind::Note)
            out.push_back(static_cast<Note>(c.args[0]));
    return out;
}

} // namespace thousand
