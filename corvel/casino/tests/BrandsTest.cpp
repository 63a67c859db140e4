// What the product title's brand changes: the Tarvolo brand's help is its web page (and
// a box when the shell refuses it), every other brand's is casino.hlp; the practice
// offer's card animation (shown under the Brindel brand) runs its 23 ticks and starts over.
#include <gtest/gtest.h>

#include "corvel/casino/CasinoSession.h"
#include "corvel/casino/Dialogs.h"
#include "corvel/casino/Resources.h"
#include <fstream>

#include "corvel/casino/wire/tests/TempDir.h"
#include "platform/kernel/automation_log.h"
#include "platform/kernel/files.h"
#include "platform/ui/message_box.h"

using namespace afx;
using namespace corvel;

namespace {

std::string Entries(const std::string& kind)
{
    std::string out;
    for (const auto& e : win::detail::ReadAutomationLog(false))
        if (e.kind == kind)
            out += e.text + "\n";
    return out;
}

TEST(Brands, HelpIsTheWebPageOnlyForTarvolo)
{
    CasinoSettings settings;
    settings.helpAddress = "https://help.example.test/casino";
    CasinoSession session(settings, false);
    SetSession(&session);

    InstallCasinoResources(settings, "Tarvolo Rududa");
    win::detail::ReadAutomationLog(true);
    ShowHelp(131);
    ShowHelp(0);
    EXPECT_EQ(Entries("shell"),
              "open|https://help.example.test/casino\nopen|https://help.example.test/casino\n");
    EXPECT_EQ(Entries("help"), "");

    // An address the shell refuses: the browser box.
    session.settings.helpAddress = "file:///etc/passwd";
    win::ui::ClearMessageBoxLog();
    ShowHelp(0);
    auto boxes = win::ui::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to launch the Internet browser. Contact technical support.");
    EXPECT_EQ(boxes[0].caption, "Internal Error M1010-0597");

    InstallCasinoResources(settings, "Corvel Rududa");
    corveltest::TempDir dir;
    std::ofstream(dir.File("casino.hlp"))
        << "<html><body><h1 id=\"casino\">Corvel Rududa</h1>"
           "<h2 id=\"newplayer\" data-context=\"131\">New players</h2></body></html>";
    ASSERT_TRUE(win::SetCurrentDirectory(dir.path.c_str()));
    win::detail::ReadAutomationLog(true);
    ShowHelp(131);
    EXPECT_EQ(Entries("shell"), "");
    const std::string help = Entries("help");
    EXPECT_NE(help.find("casino.hlp"), std::string::npos) << help;
    EXPECT_NE(help.find("131"), std::string::npos) << help;
    SetSession(nullptr);
}

TEST(Brands, TheOffersAnimationRunsTwentyThreeTicks)
{
    PracticeOfferDialog offer(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    std::vector<int> phases;
    for (int i = 0; i < 23; ++i) {
        offer.Animate(&dc);
        phases.push_back(offer.phase);
    }
    // 3 ticks waiting, the ace's 5 frames, the jack's 5, the word's 2 frames of 3 ticks,
    // 3 ticks waiting, the picture again.
    const std::vector<int> expected = {0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 5, 0};
    EXPECT_EQ(phases, expected);
    EXPECT_EQ(offer.tick, 0);
}

} // namespace
