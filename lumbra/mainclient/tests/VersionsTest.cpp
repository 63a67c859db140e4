// The version check: the module list's groups, the URL parts, signed upgrade files, and
// CheckModuleVersions over a scripted question box and download.
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/mainclient/ModuleVersions.h"
#include "lumbra/mainclient/Report.h"
#include "lumbra/mainclient/ServerTransport.h"
#include "lumbra/mainclient/UpgradeSettings.h"
#include "lumbra/mainclient/UpgradeSignature.h"
#include "lumbra/mainclient/tests/TempFolder.h"
#include "peers/module-upgrade/UpgradeBlock.h"
#include "platform/kernel/files.h"
#include "platform/kernel/path.h"
#include "platform/kernel/profile.h"

namespace lumbra::mainclient {
namespace {

namespace fs = std::filesystem;

// Follows the server's listmodules answer through parsing, questions, downloads and signature
// checks to the module list that remains. Hold puts an answer into a channel, ParseModuleList or
// CheckModuleVersions reads it, and ScriptedHost stands in for the user and the download. Nothing
// is mocked behind that host: files are signed with a key pair made in SetUp, whose public half
// goes into the product's ini file, and accepted upgrades run as real programs in the temporary
// folder. Boxes shown on the way are collected in boxes, which a test clears before each case it
// compares.
std::vector<std::string> boxes;

// Answers at once and keeps "caption: text" as one string.
int RecordBox(win::HWND, const char* text, const char* caption, win::UINT)
{
    boxes.push_back(std::string(caption) + ": " + text);
    return kIdOk;
}

// A channel holding `text` as the server's answer.
void Hold(MessageChannel& channel, const std::string& text)
{
    // The channel is initialised before it can receive.
    channel.Init();
    // Receive takes the text in, and Poll then makes it the packet that the parser reads. A failed
    // ASSERT leaves Hold but not the calling test.
    ASSERT_EQ(channel.Receive(text.c_str()), 1);
    ASSERT_EQ(channel.Poll(), 1);
}

// "id cur req urls" per record.
std::string Describe(const UpgradeList& list)
{
    std::string out;
    for (const UpgradeInfo& r : list) {
        char versions[64];
        // %g drops trailing zeros, so 1.10 is shown as 1.1 and 2.0 as 2. The last number counts
        // the URLs.
        std::snprintf(versions, sizeof versions, " %g %g %zu;", r.currentVersion, r.requiredVersion,
                      r.urls.size());
        out += r.id + versions;
    }
    return out;
}

// A group is module, fullname, currentversion and requiredversion in this order, followed by its
// URLs. A broken group gives no record and does not stop the search for later ones.
TEST(ModuleListAnswer, GroupsAndBrokenGroups)
{
    // The text after the common head, and the records in the form of Describe.
    struct Case {
        const char* answer;
        const char* records;
    };
    const std::string head = "command=listmodules&answer=ok&";
    // In the third case x=1 ends the run of URLs, so g/h/i is no longer taken and the count is 2.
    // In the last case the junk before the first module is passed over, 1.5x is read as 1.5, and
    // an empty url still counts as one; "new" has no number at its start and breaks its group.
    const Case cases[] = {
        {"", ""},
        {"module=MAIN&fullname=Main&currentversion=1.12&requiredversion=1.10&url=ftp://h/m",
         "MAIN 1.12 1.1 1;"},
        // Tags are compared without regard to case; the urls follow the group directly.
        {"MODULE=bj&FullName=Black+Jack&CURRENTVERSION=2.1&requiredVersion=2&url=a/b/c&URL=d/e/f&x=1&url=g/h/"
         "i",
         "bj 2.1 2 2;"},
        // Not a number: the group is not read.
        {"module=MAIN&fullname=Main&currentversion=1.12&requiredversion=new", ""},
        // A module cell where fullname was expected: both groups are lost.
        {"module=a&module=b&fullname=B&currentversion=1&requiredversion=1&module=c&fullname=C&currentversion="
         "3&"
         "requiredversion=2",
         "c 3 2 0;"},
        // A group right after a complete one is read at once; an empty value breaks a group.
        {"module=a&fullname=A&currentversion=1&requiredversion=1&module=b&fullname=B&currentversion=2&"
         "requiredversion=2&module=&fullname=C&currentversion=3&requiredversion=3",
         "a 1 1 0;b 2 2 0;"},
        {"module=a&fullname=A&currentversion=1", ""},
        {"junk=1&module=a&fullname=A&currentversion=1.5x&requiredversion=1&url=", "a 1.5 1 1;"},
    };
    for (const Case& c : cases) {
        MessageChannel channel;
        Hold(channel, head + c.answer);
        UpgradeList list;
        ParseModuleList(channel, list);
        EXPECT_EQ(Describe(list), c.records) << c.answer;
    }
}

// A URL is split into host, directory and file. The file name later becomes part of a local path,
// and all three go to the FTP server, so separators, blanks, control characters and dot names are
// refused.
TEST(ModuleListAnswer, SplitUrl)
{
    struct Case {
        const char* url;
        int ok;
        const char* host;
        const char* directory;
        const char* file;
    };
    // The sizes lie on the limits: a file name of 63 characters is taken and one of 64 is not, and
    // a host of 128 is too long.
    const std::string file63(63, 'f'), file64(64, 'f'), host128(128, 'h');
    const std::string long63 = "ftp://h/" + file63, long64 = "ftp://h/" + file64, longHost = host128 + "/f";
    const Case cases[] = {
        {"ftp://h/d1/d2/f", 1, "h", "/d1/d2", "f"},
        {"ftp://h/f", 1, "h", "", "f"},
        {"h/d/f", 1, "h", "/d", "f"},
        {"ftp://lumbra-upgrades.example/pub/bj_2.1.bin", 1, "lumbra-upgrades.example", "/pub", "bj_2.1.bin"},
        {long63.c_str(), 1, "h", "", file63.c_str()},
        {"ftp://h/d/", 0, "", "", ""},
        {"ftp://h/d/..", 0, "", "", ""},
        {"ftp://h/.", 0, "", "", ""},
        {"ftp://h/a\\b", 0, "", "", ""},
        {"ftp://h/a:b", 0, "", "", ""},
        {"ftp://h/a b", 0, "", "", ""},
        {"ftp://h/d x/f", 0, "", "", ""},
        {"ftp://h/f\r\nDELE x", 0, "", "", ""},
        {"ftp://h\r\n/f", 0, "", "", ""},
        {long64.c_str(), 0, "", "", ""},
        {longHost.c_str(), 0, "", "", ""},
        {"ftp://h", 0, "", "", ""},
        {"ftp:///f", 0, "", "", ""},
        {"", 0, "", "", ""},
    };
    for (const Case& c : cases) {
        UpgradeInfo info;
        // An old host shows that a refused URL clears the field and does not leave the parts of an
        // earlier URL behind.
        info.host = "old";
        EXPECT_EQ(SplitUrl(info, c.url), c.ok) << c.url;
        EXPECT_EQ(info.host, c.host) << c.url;
        EXPECT_EQ(info.directory, c.directory) << c.url;
        EXPECT_EQ(info.file, c.file) << c.url;
    }
    // The CR LF of the tag text reaches SplitUrl as the two bytes and is refused there.
    MessageChannel channel;
    Hold(channel,
         "command=listmodules&answer=ok&module=a&fullname=A&currentversion=1&requiredversion=1&url=ftp://"
         "h/f%0D%0AQUIT");
    UpgradeList list;
    ParseModuleList(channel, list);
    // The parser keeps such a URL in the list; refusing it is left to SplitUrl.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(SplitUrl(list[0], list[0].urls[0].c_str()), 0);
}

std::vector<uint8_t> Bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

// VerifyUpgrade tells a bad file (NotSigned) from an unusable key (NoKey), and gives the payload
// back only with Verified.
TEST(UpgradeSignatures, OnlyAVerifiedPayloadComesOut)
{
    // The second pair serves as a valid key that did not sign the file.
    PublicKey pub, otherPub;
    SecretKey sec, otherSec;
    MakeKeyPair(pub, sec);
    MakeKeyPair(otherPub, otherSec);
    const std::vector<uint8_t> payload = Bytes("#!/bin/sh\necho upgraded\n");
    const std::vector<uint8_t> signedFile = SignUpgrade(payload, sec);
    // A signed file is the payload followed by a trailer of fixed size.
    ASSERT_EQ(signedFile.size(), payload.size() + kSignatureTrailerBytes);
    const std::string key = ToHex(pub);

    const VerifiedUpgrade good = VerifyUpgrade(signedFile, key);
    EXPECT_EQ(good.status, VerifyStatus::Verified);
    EXPECT_EQ(good.payload, payload);
    // An empty payload can be signed too, so callers have to go by the status and not by whether
    // the payload is empty.
    EXPECT_EQ(VerifyUpgrade(SignUpgrade({}, sec), key).status, VerifyStatus::Verified);

    std::vector<uint8_t> flipped = signedFile;
    // A single changed bit in the payload must be enough.
    flipped[3] ^= 1;
    std::vector<uint8_t> flippedSignature = signedFile;
    // The index lies 10 bytes into the trailer, behind the payload.
    flippedSignature[payload.size() + 10] ^= 0x80;
    std::vector<uint8_t> badMagic = signedFile;
    // The magic stands at the very end of the file, so the last byte belongs to it.
    badMagic.back() = '2';
    // With one byte gone, the place where the trailer is looked for is off by one.
    const std::vector<uint8_t> truncated(signedFile.begin(), signedFile.end() - 1);
    // The end of a good file, magic included, but too short for a whole trailer. The length has to
    // be checked before the trailer is cut off.
    const std::vector<uint8_t> shortFile(signedFile.end() - 71, signedFile.end());
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::string key;
        VerifyStatus status;
    };
    // A key of the wrong length or with other digits counts like a missing one.
    const Case cases[] = {
        {"flipped payload byte", flipped, key, VerifyStatus::NotSigned},
        {"flipped signature byte", flippedSignature, key, VerifyStatus::NotSigned},
        {"wrong key", signedFile, ToHex(otherPub), VerifyStatus::NotSigned},
        {"no trailer", payload, key, VerifyStatus::NotSigned},
        {"wrong magic", badMagic, key, VerifyStatus::NotSigned},
        {"truncated", truncated, key, VerifyStatus::NotSigned},
        {"shorter than a trailer", shortFile, key, VerifyStatus::NotSigned},
        {"no key set", signedFile, "", VerifyStatus::NoKey},
        {"a key of 63 digits", signedFile, key.substr(1), VerifyStatus::NoKey},
        {"a key that is not hexadecimal", signedFile, std::string(64, 'g'), VerifyStatus::NoKey},
    };
    for (const Case& c : cases) {
        const VerifiedUpgrade v = VerifyUpgrade(c.file, c.key);
        EXPECT_EQ(v.status, c.status) << c.name;
        // A caller that overlooks the status still gets no unverified bytes to run.
        EXPECT_TRUE(v.payload.empty()) << c.name;
    }
}

// One scripted download: the bytes the server would send, or the dialog's error.
struct Download {
    std::string bytes;
    // When set it wins: the dialog fails and the bytes are not written.
    std::string error;
};

// Plays the user and the network. Answers are used up from the front, downloads are looked up by
// file name, and what was asked and requested is kept for the test.
class ScriptedHost : public UpgradeHost {
public:
    int ShowQuestionBox(const char* text) override
    {
        const std::string t = text;
        // Depends on the layout of UpgradeQuestionText. "Module: " has 8 characters, the name runs
        // to the blank line, and the rest is the question, so "Module: Black Jack" with "Q?" is
        // kept as "Black Jack: Q?".
        const std::size_t name = t.find("Module: ") + 8;
        const std::size_t end = t.find("\n\n", name);
        questions.push_back(t.substr(name, end - name) + ": " + t.substr(end + 2));
        // With no answer left the question is declined, so an unexpected one changes little and
        // shows up in the count of questions.
        if (answers.empty())
            return 43;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    // Returns 0 for a finished download and 1 for a failed one, whose text GetDownloadError then
    // gives.
    int DownloadDialog(const DownloadRequest& r) override
    {
        // Noted before the outcome is known, so failed requests are listed too. The password is
        // left out.
        requests.push_back(r.host + ":" + std::to_string(r.port) + " " + r.user + " " + r.directory + "/" +
                           r.file + " -> " + r.localFile);
        // Looked up by the file name alone: the host and directory of the URL make no difference
        // to the script.
        const auto it = downloads.find(r.file);
        if (it == downloads.end() || !it->second.error.empty()) {
            // A file that is not in the script fails with a general error.
            lastError = it == downloads.end() ? "Error!" : it->second.error;
            return 1;
        }
        // The local path is written with a backslash, which win::fopen understands and the plain
        // fopen of other systems would take as part of the name.
        std::FILE* f = win::fopen(r.localFile.c_str(), "wb");
        EXPECT_NE(f, nullptr) << r.localFile;
        if (!f)
            return 1;
        std::fwrite(it->second.bytes.data(), 1, it->second.bytes.size(), f);
        std::fclose(f);
        return 0;
    }
    std::string GetDownloadError() override { return lastError; }

    // 42 accepts, 43 declines and -2 quits the questions.
    std::deque<int> answers;
    std::map<std::string, Download> downloads;
    std::vector<std::string> questions;
    std::vector<std::string> requests;
    std::string lastError;
};

// Starts with bj 2.0, ro 1.0 and the cashier 1.0 installed, and with the publisher's key set.
class VersionCheckTest : public testing::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The product's ini file is written to this folder, so it has to exist, and WIN_WINDIR has
        // to point to it, before the key is stored below.
        fs::create_directories(dir / "windows");
        ::setenv("WIN_WINDIR", (dir / "windows").c_str(), 1);
        boxes.clear();
        SetBoxFunction(RecordBox);
        MakeKeyPair(pub, sec);
        // Verification reads the key from the ini file, so files signed with sec are accepted.
        win::WritePrivateProfileString(kUpgradeSection, kPublisherKeyKey, ToHex(pub).c_str(), kProductIni);
        Module("bj", "bj", "blackjack.exe", "2.0");
        Module("ro", "ro", "roulette.exe", "1.0");
        Module("cash", "CASH", "cashier.exe", "1.0");
    }
    void TearDown() override
    {
        SetBoxFunction(nullptr);
        ::unsetenv("WIN_WINDIR");
        TempFolderTest::TearDown();
    }
    // Writes over an existing mod.inf, so a test can use it to put a module back to a known
    // version.
    void Module(const std::string& folder, const std::string& idstring, const std::string& exe,
                const std::string& version)
    {
        WriteFile("GAMES/" + folder + "/mod.inf", ModInf(idstring, exe, version));
        WriteFile("GAMES/" + folder + "/" + exe, "x");
    }
    // Used both for the files on disk and inside the installer's script, so that the two have the
    // same form.
    static std::string ModInf(const std::string& idstring, const std::string& exe, const std::string& version)
    {
        return "name:" + idstring + "\r\nloadstring:Loading\r\nversion:" + version + "\r\nexefile:" + exe +
               "\r\nid:1\r\nidstring:" + idstring + "\r\n";
    }
    // A signed upgrade program that installs `folder` at `version`.
    std::string Installer(const std::string& folder, const std::string& idstring, const std::string& version)
    {
        // The script names GAMES by a relative path and so depends on running in the temporary
        // folder. printf takes the text as its format and the shell takes it in single quotes, so
        // idstring and version must hold no percent sign, backslash or quote.
        const std::string script = "#!/bin/sh\nmkdir -p GAMES/" + folder + "\nprintf '" +
                                   ModInf(idstring, "game.exe", version) + "' > GAMES/" + folder +
                                   "/mod.inf\necho x > GAMES/" + folder + "/game.exe\n";
        const std::vector<uint8_t> s = SignUpgrade(Bytes(script), sec);
        return {s.begin(), s.end()};
    }
    // Games are listed as "id version;". The cashier is not part of the indexed list, so it is
    // added as a word at the end.
    static std::string Lobby(const ModuleList& list)
    {
        std::string out;
        for (int i = 0; i < list.Size(); ++i) {
            char v[32];
            std::snprintf(v, sizeof v, "%g", list.At(i)->Version());
            out += std::string(list.At(i)->IdString()) + " " + v + ";";
        }
        return out + (list.Cashier() ? "cashier" : "no cashier");
    }
    // A missing folder counts as empty, since a case without a download need not create it.
    bool UpgradesEmpty() const { return !fs::exists(dir / "upgrades") || fs::is_empty(dir / "upgrades"); }

    PublicKey pub;
    SecretKey sec;
};

constexpr const char* kMainOk =
    "module=MAIN&fullname=Main&currentversion=1.12&requiredversion=1.12&url=ftp://h/m&";
// Equal versions keep the roulette module without a question. A game that has no group in the
// answer leaves the list.
constexpr const char* kRoOk = "module=ro&fullname=Roulette&currentversion=1&requiredversion=1&";
constexpr const char* kCashOk = "module=CASH&fullname=Cashier&currentversion=1&requiredversion=1&";

// Runs the whole check once per row: parsing, the main client first, then the modules, the
// upgrades and the new list.
TEST_F(VersionCheckTest, QuestionsResultsAndTheLobby)
{
    // The result is 1 to go on, 2 after a main-client upgrade was downloaded and -1 when a needed
    // one was declined. questions holds the beginnings of the texts, boxes the whole ones.
    struct Case {
        const char* name;
        std::string answer;
        std::deque<int> answers;
        std::map<std::string, Download> downloads;
        int result;
        std::vector<std::string> questions;
        std::vector<std::string> boxes;
        const char* lobby;
    };
    // bj 2.0 is installed: not below the required 2.0 but below the current 2.1, so the upgrade is
    // optional.
    const std::string bjNewer =
        "module=bj&fullname=Black+Jack&currentversion=2.1&requiredversion=2.0&url=ftp://"
        "127.0.0.1/pub/bj.bin&";
    // The required 2.5 is above the installed 2.0, so declining or failing costs the module its
    // place. The two URLs let a row fail at the first and go on to the second.
    const std::string bjTooOld =
        "module=bj&fullname=Black+Jack&currentversion=2.5&requiredversion=2.5&url=ftp://"
        "127.0.0.1/bad/bj.bin&url=ftp://127.0.0.1/pub/bj21.bin&";
    const std::string kNoMain =
        "ERROR: Can't find version information for the main casino client in serveranswer";
    // A game stays when the answer has its group and its version is not below the required one.
    // With -1 or 2 the list is left as it was scanned: ro is still there in those rows although
    // the answer does not name it. Versions are compared as decimal numbers, so 1.2 is above 1.13.
    const std::vector<Case> cases = {
        {"equal versions ask nothing; an unlisted module leaves",
         std::string(kMainOk) +
             "module=bj&fullname=Black+Jack&currentversion=2.0&requiredversion=2.0&url=ftp://h/"
             "b&" +
             kCashOk,
         {},
         {},
         1,
         {},
         {},
         "bj 2;cashier"},
        {"the optional main-client question declined; the newer module declined stays",
         "module=main&fullname=Main&currentversion=1.13&requiredversion=1.10&url=ftp://h/m&" + bjNewer +
             kRoOk + kCashOk,
         {43, 43},
         {},
         1,
         {"Main: A newer version of the ", "Black Jack: There is a newer versi"},
         {},
         "bj 2;ro 1;cashier"},
        {"a main record that is not a number gives the missing-version box",
         "module=MAIN&fullname=Main&currentversion=1.2&requiredversion=x&" + std::string(kRoOk) + kCashOk,
         {},
         {},
         1,
         {},
         {kNoMain},
         "ro 1;cashier"},
        {"the mandatory main-client upgrade declined",
         "module=MAIN&fullname=Main&currentversion=1.2&"
         "requiredversion=1.13&url=ftp://h/m&" +
             bjNewer,
         {43},
         {},
         -1,
         {"Main: Your main client is too ol"},
         {"INFO: This is a too old version of the main client. You will not be able to play online until you "
          "have downloaded a newer version."},
         "bj 2;ro 1;cashier"},
        {"a downloaded main-client upgrade gives 2 even when update.exe is missing",
         "module=MAIN&fullname=Main&currentversion=1.2&requiredversion=1.13&url=ftp://h/d/main.bin&",
         {42},
         {{"main.bin", {Installer("x", "x", "1"), ""}}},
         2,
         {"Main: Your main client is too ol"},
         {"ERROR: Can't run update program"},
         "bj 2;ro 1;cashier"},
        {"a too-old cashier declined is dropped; no groups for the games empties the lobby",
         std::string(kMainOk) +
             "module=CASH&fullname=Cashier&currentversion=1.5&requiredversion=1.5&url=ftp://h/"
             "c.bin&",
         {43},
         {},
         1,
         {"Cashier: Your current version of the cashier module is too old. In order to be able to transfeer"},
         {},
         "no cashier"},
        {"a new game installed by its signed upgrade shows in the lobby",
         std::string(kMainOk) + kRoOk + kCashOk +
             "module=sl&fullname=Slots&currentversion=1.3&requiredversion=1.0&url=ftp://h/sl.bin&",
         {42},
         {{"sl.bin", {Installer("sl", "sl", "1.3"), ""}}},
         1,
         {"Slots: This new game is now avail"},
         {},
         "ro 1;sl 1.3;cashier"},
        {"a too-old module: a failed URL shows its error, the next URL installs it",
         std::string(kMainOk) + bjTooOld + kCashOk,
         {42},
         {{"bj.bin", {"", "Ftp Error4!"}}, {"bj21.bin", {Installer("bj", "bj", "2.5"), ""}}},
         1,
         {"Black Jack: Your current version of this module"},
         {"ERROR: Ftp Error4!"},
         "bj 2.5;cashier"},
        {"an unsigned download is refused and deleted; the module stays too old and leaves",
         std::string(kMainOk) + bjTooOld + kCashOk,
         {42},
         {{"bj.bin", {"#!/bin/sh\necho unsigned\n", ""}}, {"bj21.bin", {"", "User abort"}}},
         1,
         {"Black Jack: Your current version of this module"},
         {"ERROR: The downloaded file bj.bin is not a valid signed upgrade and was deleted."},
         "cashier"},
        {"a user abort tries no further URL and shows nothing",
         std::string(kMainOk) +
             "module=bj&fullname=Black+Jack&currentversion=2.5&requiredversion=2.5&url=ftp://h/"
             "a.bin&url=ftp://h/"
             "b.bin&" +
             kCashOk,
         {42},
         {{"a.bin", {"", "user ABORT"}}, {"b.bin", {Installer("bj", "bj", "2.5"), ""}}},
         1,
         {"Black Jack: Your current version of this module"},
         {},
         "cashier"},
        {"no URL that splits",
         std::string(kMainOk) +
             "module=sl&fullname=Slots&currentversion=1&requiredversion=1&url=ftp://h/a+b&url="
             "ftp://h/d/&",
         {42},
         {},
         1,
         {"Slots: This new game is now avail"},
         {"ERROR: Can't find any valid URL for the specified module"},
         "cashier"},
        {"a group without URL is never offered but keeps its module",
         std::string(kMainOk) + "module=ro&fullname=Roulette&currentversion=3&requiredversion=1&" + kCashOk,
         {},
         {},
         1,
         {},
         {},
         "ro 1;cashier"},
        {"a module id matches only with the same case",
         std::string(kMainOk) +
             "module=RO&fullname=Roulette&currentversion=1&requiredversion=1&url=ftp://h/r.bin&" + kCashOk,
         {43},
         {},
         1,
         {"Roulette: This new game is now avail"},
         {},
         "cashier"},
        {"quitting in a question asks nothing more",
         std::string(kMainOk) + bjNewer +
             "module=sl&fullname=Slots&currentversion=1&requiredversion=1&url=ftp://h/"
             "s.bin&" +
             kCashOk,
         {-2},
         {},
         1,
         {"Black Jack: There is a newer versi"},
         {},
         "bj 2;cashier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // One row installs this game; left in place it would be no new game for the rows after it.
        fs::remove_all(dir / "GAMES" / "sl");
        // A downloaded main-client upgrade stays in this folder when update.exe cannot be run.
        fs::remove_all(dir / "upgrades");
        // Puts bj back to 2.0, since a row may have raised it to 2.5.
        Module("bj", "bj", "blackjack.exe", "2.0");
        // Scanned anew for each row, because the check removes modules from the list it is given.
        ModuleList modules;
        ASSERT_EQ(ScanModules(modules), 1);
        MessageChannel channel;
        Hold(channel, "command=listmodules&answer=ok&" + c.answer);
        ScriptedHost host;
        host.answers = c.answers;
        host.downloads = c.downloads;
        EXPECT_EQ(CheckModuleVersions(channel, modules, host), c.result);
        // Checked before the loop, which uses the expected count to index the questions. A failure
        // here ends the test, and later rows do not run.
        ASSERT_EQ(host.questions.size(), c.questions.size());
        // Compares just as much of each question as the row gives.
        for (std::size_t i = 0; i < c.questions.size(); ++i)
            EXPECT_EQ(host.questions[i].rfind(c.questions[i], 0), 0u) << host.questions[i];
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(Lobby(modules), c.lobby);
        // Module upgrades ran and were deleted; a refused or failed download left nothing.
        if (c.result == 1) {
            // Left out for the main client's own upgrade, whose file is kept for the update
            // program.
            EXPECT_TRUE(UpgradesEmpty());
        }
        // Holds for each result: the partial file is either renamed or removed.
        EXPECT_FALSE(fs::exists(dir / "upgrades" / "download.part"));
        // The paths are relative, so a check that changed the current folder would mislead the
        // rows after it.
        EXPECT_EQ(fs::current_path(), dir);
    }
}

// DownloadUpgrade fetches to download.part, verifies the file and then stores the payload under
// its own name in the upgrades folder.
TEST_F(VersionCheckTest, DownloadsGoToThePrivateFolderWithTheSettings)
{
    win::WritePrivateProfileString(kUpgradeSection, kFtpPortKey, "2121", kProductIni);
    win::WritePrivateProfileString(kUpgradeSection, kUpgradePasswordKey, "s3cret", kProductIni);
    // Has the same name as the download, to show that a file name from a URL cannot replace a file
    // next to the main client.
    WriteFile("m.bin", "the main client's own file");
    UpgradeInfo info;
    info.fullName = "Main";
    info.urls = {"ftp://127.0.0.1/pub/up/m.bin"};
    ScriptedHost host;
    host.downloads["m.bin"] = {Installer("x", "x", "1"), ""};
    ASSERT_EQ(DownloadUpgrade(info, host), 1);
    // The name is set to the place of the stored payload, for the code that runs it later.
    EXPECT_EQ(info.fileName, "upgrades\\m.bin");
    ASSERT_EQ(host.requests.size(), 1u);
    // The port comes from the ini file and the user name is the default one. The transfer goes to
    // the partial name, so an unverified file does not carry the name of a finished upgrade.
    EXPECT_EQ(host.requests[0], "127.0.0.1:2121 casino /pub/up/m.bin -> upgrades\\download.part");
    EXPECT_EQ(UpgradePassword(), "s3cret");
    // The ini file holds the password, so nobody but its owner may read it.
    EXPECT_EQ(fs::status(dir / "windows" / kProductIni).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    // Nothing in the main client's folder was touched; the payload is private and runs.
    EXPECT_EQ(ReadFile("m.bin"), "the main client's own file");
    // No other user can exchange a file between the verification and the run.
    EXPECT_EQ(fs::status(dir / "upgrades").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(dir / "upgrades" / "m.bin").permissions(), fs::perms::owner_all);
    // These 10 characters are the script's first line, so the stored file begins with the payload.
    EXPECT_EQ(ReadFile("upgrades/m.bin").substr(0, 10), "#!/bin/sh\n");
    EXPECT_FALSE(fs::exists(dir / "upgrades" / "download.part"));

    // Without a publisher key nothing verifies, and the download is deleted.
    win::WritePrivateProfileString(kUpgradeSection, kPublisherKeyKey, nullptr, kProductIni);
    // A new file name, so that the m.bin stored above cannot hide a wrong result.
    info.urls = {"ftp://h/n.bin"};
    // Properly signed: the missing key is the one reason left to refuse it.
    host.downloads["n.bin"] = {Installer("x", "x", "1"), ""};
    EXPECT_EQ(DownloadUpgrade(info, host), 0);
    // SetUp cleared the list, so this also shows that the first download reported nothing.
    EXPECT_EQ(boxes,
              std::vector<std::string>{"ERROR: No publisher key is set, so upgrades cannot be verified."});
    EXPECT_FALSE(fs::exists(dir / "upgrades" / "n.bin"));
    EXPECT_FALSE(fs::exists(dir / "upgrades" / "download.part"));

    // A password over 31 characters is not used (and not shown).
    win::WritePrivateProfileString(kUpgradeSection, kUpgradePasswordKey, std::string(32, 'p').c_str(),
                                   kProductIni);
    // 32 characters are one over the limit. The value is dropped as a whole, not cut to 31.
    EXPECT_EQ(UpgradePassword(), "");
}

// RunUpgradeFile runs the file, reports a failure in a box, and deletes the file whether it ran or
// not.
TEST_F(VersionCheckTest, RunUpgradeFileErrorsAndDeletion)
{
    struct Case {
        const char* name;
        const char* content; // null: no file
        bool executable;
        const char* box;
    };
    // A row without a box expects success; the others expect 0 and the text of the error the
    // system gave.
    const Case cases[] = {
        {"ran", "#!/bin/sh\necho ran > ran.txt\n", true, nullptr},
        {"missing", nullptr, false, "ERROR: Execute update: ENOENT\t\tFile or path is not found"},
        {"not executable", "#!/bin/sh\necho ran > ran.txt\n", false,
         "ERROR: Execute update: ENOEXEC\tSpecified file is not executable or has invalid executable-file "
         "format"},
    };
    // SetUp does not make this folder, and the row without a file needs it to exist for its error
    // to be about the file.
    fs::create_directories(dir / "upgrades");
    for (const Case& c : cases) {
        boxes.clear();
        // The file left by the row that ran would make the failing rows look as if their program
        // had run.
        fs::remove(dir / "ran.txt");
        if (c.content) {
            WriteFile("upgrades/up.bin", c.content);
            // WriteFile gives no execute permission, so without this call the same script cannot
            // be started.
            if (c.executable)
                win::ChmodOwnerOnly("upgrades\\up.bin", true);
        }
        EXPECT_EQ(RunUpgradeFile("upgrades\\up.bin"), c.box ? 0 : 1) << c.name;
        // Looked for directly after the call, so RunUpgradeFile has to wait for the program to
        // end. The relative name also shows in which folder it ran.
        EXPECT_EQ(fs::exists(dir / "ran.txt"), c.box == nullptr) << c.name;
        EXPECT_EQ(boxes, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << c.name;
        // Checked for the file that could not be executed as well.
        EXPECT_FALSE(fs::exists(dir / "upgrades" / "up.bin")) << c.name;
    }
}

// Uses the built upgrade program in place of a shell script, through the whole way from question
// to new list.
TEST_F(VersionCheckTest, TheModuleUpgradeProgramRewritesModInf)
{
    // The path is set by the build.
    std::ifstream program(LUMBRA_UPGRADE_PROGRAM, std::ios::binary);
    ASSERT_TRUE(program);
    std::string payload((std::istreambuf_iterator<char>(program)), std::istreambuf_iterator<char>());
    // The block with the module's id and new version is put behind the program's own bytes. This
    // has to happen before signing, so that the signature covers it as well.
    payload += *module_upgrade::MakeBlock({"bj", "2.1"});
    const std::vector<uint8_t> s = SignUpgrade(Bytes(payload), sec);
    ScriptedHost host;
    // Accepts the one question, for bj 2.1 over the installed 2.0.
    host.answers = {42};
    host.downloads["bj21.bin"] = {std::string(s.begin(), s.end()), ""};
    ModuleList modules;
    ASSERT_EQ(ScanModules(modules), 1);
    MessageChannel channel;
    Hold(
        channel,
        std::string("command=listmodules&answer=ok&") + kMainOk +
            "module=bj&fullname=Black+Jack&currentversion=2.1&requiredversion=2.0&url=ftp://h/pub/bj21.bin&" +
            kCashOk);
    EXPECT_EQ(CheckModuleVersions(channel, modules, host), 1);
    EXPECT_EQ(boxes, std::vector<std::string>{});
    // The list shows the new version, so the modules were read again after the upgrade ran. ro has
    // no group in the answer and leaves.
    EXPECT_EQ(Lobby(modules), "bj 2.1;cashier");
    // The version is the one thing changed: the exefile is still blackjack.exe, where the script
    // made by Installer would write game.exe.
    EXPECT_EQ(ReadFile("GAMES/bj/mod.inf"), ModInf("bj", "blackjack.exe", "2.1"));
    EXPECT_TRUE(UpgradesEmpty());
}

// Works without the fixture, so it sets and takes back the box function itself.
TEST(UpgradeQuestions, TheTextAroundTheQuestion)
{
    UpgradeInfo info;
    info.fullName = "Black Jack";
    // ScriptedHost cuts the question out of this layout, so a change here has to be followed
    // there.
    EXPECT_EQ(UpgradeQuestionText(info, "Q?"),
              "\n                           UPDATE\n\nModule: Black Jack\n\nQ?");
    boxes.clear();
    SetBoxFunction(RecordBox);
    ScriptedHost host;
    // Without a name the question could not say what it is about. The result is then an empty
    // string, the host is not asked, and a box tells of the error.
    info.fullName.clear();
    EXPECT_EQ(ShowUserUpgrade(info, "Q?", host), "");
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(boxes, std::vector<std::string>{"ERROR: ShowUserUpgrade: Module or module name not valid"});
    SetBoxFunction(nullptr);
}

} // namespace
} // namespace lumbra::mainclient
