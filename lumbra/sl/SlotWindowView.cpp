// The slot machine's view: its record, the status line, the buttons, sounds and boxes.
#include "lumbra/sl/SlotWindowView.h"

#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/StatusLine.h"

namespace lumbra::sl {

// Members are initialized in declaration order, so `rows` must stay declared before `ownButtons`,
// which is built from it. The module is held by reference and must outlive the view.
SlotWindowView::SlotWindowView(SlotModule& m, SlotOutside o)
    : module(m), outside(std::move(o)), rows(layout::kButtons), ownButtons(rows)
{
}

void SlotWindowView::Attach(SlotClient* c, StatusLine* s, const HitMap* map)
{
    client = c;
    statusLine = s;
    hitMap = map;
}

// Until this supplies a buffer, the displays, reels and animations skip their drawing, while the
// animation steps still count and finish.
void SlotWindowView::AttachDrawing(BackBuffer* b, const Dib* s, const BitmapFont* f, int32_t sk, int32_t fk)
{
    buffer = b;
    sheet = s;
    font = f;
    spriteKey = sk;
    fontKey = fk;
}

void SlotWindowView::PrintModeMsg()
{
    // Calling an empty std::function throws, so this and the forwarding methods below test theirs
    // first; an action left unset does nothing.
    if (statusLine && outside.modeText)
        statusLine->PrintModeMsg(outside.modeText().c_str());
}

void SlotWindowView::SetStatusMsg(const char* text)
{
    if (!statusLine)
        return;
    // Passed through "%s" so that a percent sign in the text is not taken as a format.
    statusLine->SetStatusMsg("%s", text);
    statusLine->PrintStatusMsg();
}

void SlotWindowView::Play(const char* file)
{
    if (outside.playWave)
        outside.playWave(file);
}

void SlotWindowView::PlayWaveLoop(const char* file)
{
    if (outside.playWaveLoop)
        outside.playWaveLoop(file);
}

void SlotWindowView::StopSound()
{
    if (outside.stopSound)
        outside.stopSound();
}

void SlotWindowView::Box(const char* text)
{
    if (outside.box)
        outside.box(text, kSlotTitle, kBoxOk | kBoxIconError);
}

void SlotWindowView::MessageBox(const char* text, const char* caption)
{
    if (outside.unownedBox)
        outside.unownedBox(text, caption);
}

void SlotWindowView::WriteCasinoCfg()
{
    if (outside.writeCasinoCfg)
        outside.writeCasinoCfg();
}

} // namespace lumbra::sl
