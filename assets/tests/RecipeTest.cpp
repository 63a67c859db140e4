/*
 * Runs the asset generator against throwaway folders and compares what lands on disk, what the
 * Context counted, and text searched for in generated pages. A Context is given an output folder,
 * a cache folder and the source folder, and the demo recipe does its work through one, so the
 * tests of refused and failed writes use the same kind of object. The other tests call the contact
 * sheet, text, stamp and drawing functions directly on small inputs built in place.
 */
#include "assets/Recipe.h"
#include "assets/ContactSheet.h"
#include "assets/Error.h"
#include "assets/ModuleFiles.h"
#include "assets/Text.h"
#include "assets/Voice.h"
#include "assets/tests/TestTools.h"

#ifndef ASSET_SOURCES
#error "ASSET_SOURCES names assets/sources"
#endif

namespace assets {
namespace {

namespace fs = std::filesystem;

// Keys are paths relative to the root with forward slashes, so trees under two different temporary
// folders can be compared name by name.
std::map<std::string, Bytes> Tree(const fs::path& root)
{
    std::map<std::string, Bytes> t;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            t[fs::relative(e.path(), root).generic_string()] = test::ReadFile(e.path());
    return t;
}

TEST(Recipes, DemoIsDeterministicAndRewritesNothingUnchanged)
{
    if (!test::HaveTool("espeak-ng"))
        GTEST_SKIP() << "espeak-ng is not installed (Debian package espeak-ng)";
    const Recipe* demo = FindRecipe("demo");
    ASSERT_NE(demo, nullptr);
    // The two runs write to separate folders but share one cache, and the third run below goes
    // back into the first folder.
    test::TempDir a, b, cache;
    Context first(a.Path(), cache.Path(), ASSET_SOURCES);
    demo->run(first);
    Context second(b.Path(), cache.Path(), ASSET_SOURCES);
    demo->run(second);
    const auto ta = Tree(a.Path()), tb = Tree(b.Path());
    // Equal counts show that the run left no stray file, such as a temporary, beside those it
    // reports. The trees must be read before the contact sheet is written, since assets.html would
    // add one more.
    ASSERT_EQ(ta.size(), first.Written().size());
    for (const auto& [name, bytes] : ta)
        EXPECT_EQ(bytes, tb.at(name)) << name << " differs between two runs";
    for (const char* f :
         {"demo/res/Data.bmp", "demo/res/BtnData.bmp", "demo/flc/wheel.flc", "demo/midi/lounge.mid",
          "demo/wav/voice/place_your_bets.wav", "demo/wav/voice/36.wav", "demo/mod.inf"})
        EXPECT_TRUE(ta.count(f)) << f;
    // A new Context over the filled folder may write the same paths again; its count stays 0
    // because the bytes already there match.
    Context again(a.Path(), cache.Path(), ASSET_SOURCES);
    demo->run(again);
    EXPECT_EQ(again.Changed(), 0);

    EXPECT_GT(WriteContactSheet(a.Path()), 50);
    const Bytes html = test::ReadFile(a.Path() / "assets.html");
    const std::string s(html.begin(), html.end());
    EXPECT_NE(s.find("<img src=\"demo/res/Data.bmp\" width=\"2048\" height=\"1600\">"), std::string::npos);
    EXPECT_NE(s.find("demo/wav/chipdrop.wav"), std::string::npos);
    EXPECT_NE(s.find("Palette 1"), std::string::npos);
}

TEST(Recipes, ContextRefusesPathsOutsideTheTreeAndDoubleWrites)
{
    test::TempDir out;
    Context ctx(out.Path(), out.Path(), ASSET_SOURCES);
    EXPECT_THROW(ctx.Write("../x", {}), std::exception);
    EXPECT_THROW(ctx.Write("/tmp/x", {}), std::exception);
    EXPECT_THROW(ctx.Source("../CMakeLists.txt"), std::exception);
    // The first write succeeds, so the throw that follows comes from repeating the path within one
    // Context, not from the path itself.
    ctx.Write("a/b.txt", {'x'});
    EXPECT_THROW(ctx.Write("a/b.txt", {'y'}), std::exception);
}

// A full disk for one file: its temporary is /dev/full, where every write fails with
// ENOSPC once the stream's buffer is flushed.
TEST(Recipes, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    test::TempDir out;
    const fs::path target = out.Path() / "a" / "VIRU.BMG";
    fs::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << "good";
    // The link has to carry the very name Write gives its temporary, the target plus ".tmp"; with
    // another name the write would reach the real disk and succeed.
    fs::create_symlink("/dev/full", target.string() + ".tmp");
    Context ctx(out.Path(), out.Path(), ASSET_SOURCES);
    // A hundred bytes normally fit in the stream's buffer, so the error shows only at the flush or
    // close, and Write has to check for it there before replacing the target.
    EXPECT_THROW(ctx.Write("a/VIRU.BMG", Bytes(100, 'x')), AssetError);
    EXPECT_EQ(test::ReadFile(target), (Bytes{'g', 'o', 'o', 'd'}));
    // symlink_status looks at the link itself instead of following it to /dev/full.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target.string() + ".tmp")));
    EXPECT_EQ(ctx.Changed(), 0);
}

// Headers no picture has: the sheet leaves them out and lists the sound beside them.
TEST(ContactSheet, LeavesOutPicturesWithImpossibleSizes)
{
    test::TempDir dist;
    // Builds only a header: 14 bytes of file header, 40 of info header and one 4-byte palette
    // entry, with no pixels behind them. Sizes are stored low byte first, so a width of 3 becomes
    // 3, 0, 0, 0 at offset 18.
    const auto bmp = [](uint32_t width, uint32_t height) {
        Bytes b(54 + 4, 0);
        b[0] = 'B';
        b[1] = 'M';
        for (int i = 0; i < 4; ++i) {
            b[14 + i] = static_cast<uint8_t>(40 >> (8 * i));
            b[18 + i] = static_cast<uint8_t>(width >> (8 * i));
            b[22 + i] = static_cast<uint8_t>(height >> (8 * i));
        }
        b[28] = 8;
        b[46] = 1; // one colour
        return b;
    };
    // Rounding this row up to a multiple of four bytes would already pass the largest 32-bit int.
    dist.Save("wide.bmp", bmp(0x7fffffff, 1));
    dist.Save("tall.bmp", bmp(1, 0x80000000u)); // INT_MIN rows
    dist.Save("none.bmp", bmp(0, 1));
    dist.Save("ok.bmp", bmp(3, 0xfffffffeu)); // two rows, top-down
    dist.Save("a.wav", {});
    // The two are ok.bmp and the empty a.wav. This count is also what shows that none.bmp was left
    // out, as its name is not searched for below.
    EXPECT_EQ(WriteContactSheet(dist.Path()), 2);
    const Bytes html = test::ReadFile(dist.Path() / "assets.html");
    const std::string s(html.begin(), html.end());
    // The stored height 0xfffffffe reads as -2 when signed; the sign only gives the row order, so
    // the sheet shows 3x2.
    EXPECT_NE(s.find("ok.bmp &mdash; 3x2, 8-bit"), std::string::npos) << s;
    EXPECT_EQ(s.find("wide.bmp"), std::string::npos);
    EXPECT_EQ(s.find("tall.bmp"), std::string::npos);
}

TEST(Text, CrLfAndHelpPages)
{
    // A lone LF, a CR LF pair and a lone CR each become one CR LF, and the unfinished last line
    // gains one; the pair must not turn into two line ends.
    EXPECT_EQ(ToCrLf("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd\r\n");
    EXPECT_EQ(ToCrLf(""), "");
    const std::string html =
        MarkdownToHtml("# Title <1>\n\nSome **bold** and [link](page.html).\n- one\n- two\n"
                       "[bad](javascript:alert(1))",
                       "T");
    EXPECT_NE(html.find("<h1>Title &lt;1&gt;</h1>"), std::string::npos) << html;
    EXPECT_NE(html.find("<b>bold</b>"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"page.html\">link</a>"), std::string::npos);
    EXPECT_NE(html.find("<ul>\n<li>one</li>\n<li>two</li>\n</ul>"), std::string::npos) << html;
    // The word may not appear anywhere in the page, so the address is not kept as plain text
    // either.
    EXPECT_EQ(html.find("javascript"), std::string::npos) << html;

    // Topic marks for the help window: an id, a context number, both; anything else is text.
    const std::string marked =
        MarkdownToHtml("## Cashier {#cashier 106}\n# Rules {#blackjack}\n### Log in {131}\n"
                       "## Odd {not marks}\n## Zero {0}\n## Two {#a #b}\n",
                       "T");
    // The mark leaves the visible heading and becomes attributes, with the id ahead of the context
    // number.
    EXPECT_NE(marked.find("<h2 id=\"cashier\" data-context=\"106\">Cashier</h2>"), std::string::npos)
        << marked;
    EXPECT_NE(marked.find("<h1 id=\"blackjack\">Rules</h1>"), std::string::npos) << marked;
    EXPECT_NE(marked.find("<h3 data-context=\"131\">Log in</h3>"), std::string::npos) << marked;
    EXPECT_NE(marked.find("<h2>Odd {not marks}</h2>"), std::string::npos) << marked;
    // Zero does not count as a context number, so the braces stay in the heading; two ids in one
    // mark are likewise kept as text.
    EXPECT_NE(marked.find("<h2>Zero {0}</h2>"), std::string::npos) << marked;
    EXPECT_NE(marked.find("<h2>Two {#a #b}</h2>"), std::string::npos) << marked;
}

// Two recipes may not write one file: the programs find "A.WAV" when they ask for "a.wav".
TEST(Recipes, OneWriterPerFileWithoutRegardToCase)
{
    const std::vector<RecipeFiles> apart = {{"one", {"lumbra/GAMES/wav/a.wav", "x/b.bmp"}},
                                            {"two", {"lumbra/GAMES/wav/b.wav"}}};
    EXPECT_NO_THROW(CheckOneWriterPerFile(apart));
    const std::vector<RecipeFiles> twice = {{"one", {"x/b.bmp", "lumbra/GAMES/wav/a.wav"}},
                                            {"two", {"lumbra/GAMES/WAV/A.WAV"}}};
    // A plain EXPECT_THROW would not let the message be read, and it must name both recipes with
    // each path in its own spelling.
    try {
        CheckOneWriterPerFile(twice);
        ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("\"lumbra/GAMES/wav/a.wav\" of recipe one"), std::string::npos) << text;
        EXPECT_NE(text.find("\"lumbra/GAMES/WAV/A.WAV\" of recipe two"), std::string::npos) << text;
    }
    // The stamps that carry each run's files between mkassets runs read back whole.
    const RecipeFiles back = ParseStamp(StampText(twice[0]));
    EXPECT_EQ(back.recipe, "one");
    EXPECT_EQ(back.paths, twice[0].paths);
}

// The module's cursor: its hot spot (the top left pixel) is drawn, the rest of its edge
// lets the table through.
TEST(Recipes, ModuleIconAndHandCursor)
{
    const Image hand = RenderHandCursor();
    ASSERT_EQ(hand.width, 32);
    ASSERT_EQ(hand.height, 32);
    EXPECT_EQ(RgbOf(hand.At(0, 0)), (Rgb{0, 0, 0}));
    EXPECT_EQ(RgbOf(hand.At(31, 0)), (Rgb{255, 0, 255}));
    EXPECT_EQ(RgbOf(hand.At(31, 31)), (Rgb{255, 0, 255}));
    // A white pixel inside the hand, so a cursor drawn only as an outline over the see-through
    // colour would fail.
    EXPECT_EQ(RgbOf(hand.At(3, 18)), (Rgb{255, 255, 255}));
    const Image icon = RenderModuleIcon({28, 120, 64}, "BJ");
    EXPECT_EQ(RgbOf(icon.At(0, 0)), (Rgb{255, 0, 255}));
    EXPECT_NE(RgbOf(icon.At(15, 15)), (Rgb{255, 0, 255}));
}

} // namespace
} // namespace assets
