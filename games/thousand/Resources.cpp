/*
 * Builds the table that maps numeric resource ids to file names, and installs one copy of it for
 * the whole run. The ids come from the layout lists, and the names from the helpers in
 * ResourceFiles.h. Table entries hold bare character pointers, so each name goes through Keep,
 * which stores it until the program ends.
 */
#include "games/thousand/Resources.h"

#include <deque>
#include <mutex>

#include "games/thousand/thousand_layout.h"
#include "platform/afx/afx.h"

namespace thousand {

namespace L = layout;

namespace {

// The file names outlive every table made from them (the table keeps their pointers).
const char* Keep(std::string s)
{
    static std::mutex m;
    // A deque does not move its elements when one is added at the end, so pointers handed out
    // earlier stay valid. A growing vector would move short strings along with their characters.
    static std::deque<std::string> kept;
    std::lock_guard<std::mutex> g(m);
    for (const std::string& k : kept)
        if (k == s)
            return k.c_str();
    return kept.emplace_back(std::move(s)).c_str();
}

void AddBitmap(win::ResourceTable& t, int id)
{
    if (id <= 0)
        return;
    // An id that occurs in several layout lists gets one entry, the first.
    for (const auto& b : t.bitmaps)
        if (b.id == id)
            return;
    t.bitmaps.push_back({id, nullptr, Keep(BitmapFile(id))});
}

} // namespace

win::ResourceTable MakeResourceTable(const std::string& folder)
{
    using namespace afx;
    win::ResourceTable t;
    t.assetFolder = folder;
    t.strings = {
        {AFX_IDS_APP_TITLE, "1000"},
        {kFrameResource, "1000\n\nMy1000\n\n\nMy1000.Document\nMy1000 Document"},
    };
    // The menu keeps its one empty entry; the frame shows no bar for it.
    t.menus = {{static_cast<int>(kFrameResource), {{"", 0}}}};
    t.accelerators = {{static_cast<int>(kFrameResource),
                       {{FVIRTKEY | FCONTROL, static_cast<WORD>('N'), static_cast<WORD>(ID_FILE_NEW)},
                        {FVIRTKEY | FCONTROL, static_cast<WORD>('O'), static_cast<WORD>(ID_FILE_OPEN)},
                        {FVIRTKEY | FCONTROL, static_cast<WORD>('S'), static_cast<WORD>(ID_FILE_SAVE)}}}};
    for (int id : L::kPictureResource)
        AddBitmap(t, id);
    for (int id : L::kCardFaceResource)
        AddBitmap(t, id);
    for (int id : L::kCardLitResource)
        AddBitmap(t, id);
    AddBitmap(t, L::kCardBackResource);
    for (int id : L::kScoreDigitResource)
        AddBitmap(t, id);
    for (int id : L::kDealDigitResource)
        AddBitmap(t, id);
    for (int id : {L::kCursorNormalResource, L::kCursorCardResource})
        t.cursors.push_back({id, nullptr, Keep(CursorFile(id))});
    for (int id : L::kCueResource)
        t.waves.push_back({id, nullptr, Keep(WaveFile(id))});
    return t;
}

void InstallResources()
{
    // The table is passed on by address, so it is static: built on the first call and kept in
    // place afterwards.
    static const win::ResourceTable table = MakeResourceTable(kResourceFolder);
    win::SetResourceTable(&table);
}

} // namespace thousand
