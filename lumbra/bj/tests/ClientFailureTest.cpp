// Malformed or refused answers: each ends the client through its fatal box with the
// state's text (and the server's errormsg when it sent one), and the module leaves with -2.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "lumbra/bj/testing/ClientHarness.h"

namespace bj::test {
namespace {

// Good answers of a scripted server: a 10 and 6 against a 9, a 5 hit.
const std::map<std::string, std::string> kGood = {
    {"CLIENTINIT",
     "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000.000000&MINBET=5.000000&MAXBET=500.000000"},
    {"BEGINPLAY", "command=BEGINPLAYANSWER&answer=ok&MONEYAMOUNT=1000.000000"},
    {"FIRSTDEAL",
     "command=FIRSTDEALANSWER&answer=ok&PLAYERCARD=&TYPE=DIAMOND&VALUE=10&PLAYERCARD=&TYPE=HEART&"
     "VALUE=6&DEALERCARD=&TYPE=CLUB&VALUE=9&MONEYLEFT=975.000000"},
    {"PLAYERHIT", "command=PLAYERHITANSWER&answer=ok&PLAYERCARD=&TYPE=SPADE&VALUE=2"},
    {"PLAYERSTAND", "command=PLAYERSTANDANSWER&answer=ok"},
    {"DOUBLE", "command=DOUBLEANSWER&answer=ok&MONEYLEFT=950.000000"},
    {"INSURANCE", "command=INSURANCEANSWER&answer=ok&MONEYLEFT=975.000000"},
    {"WANTDEALERCARDS",
     "command=WANTDEALERCARDSANSWER&answer=ok&NUMCARDDEALER=1&DEALERCARD=&TYPE=CLUB&VALUE=8&"
     "MONEYLEFT=975.000000&WINFLAG1=LOOSE&WINFLAG2=NOPLAY&WININS1FLAG=NOPLAY&WININS2FLAG=NOPLAY"},
    {"ENDPLAY", "command=ENDPLAYANSWER&answer=ok"},
    {"CLIENTEXIT", "command=CLIENTEXITANSWER&answer=ok"},
};

// One badly answered request: `command` picks the entry of the peer's table that `answer`
// replaces, and is also the last request the client may send. `actions` has to be just long enough
// to get there, so a row failing before the first decision has none and a row about a hit has "H".
struct FailureCase {
    const char* command; // the request answered badly
    std::string answer;
    const char* actions; // the player's decisions on the way (H hit, O double, S stand)
    const char* box;     // the fatal text
};

// Each row breaks one thing and keeps what is read before it valid, so the text names the field
// under test. MINBET=50 with MAXBET=10 complains about maxBet, because 50 alone is a good minimum
// and only the pair is wrong. NUMCARDDEALER=2 with one card fails on the missing DEALERCARD tag,
// while 99 and -1 fail on the count itself. The INSURANCE row stands against a 9, so that request
// is expected even when nothing is insured.
const FailureCase kCases[] = {
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=fail&errormsg=DB_INVALID_DATA_ERR", "",
     "CLIENT: WAITCLIENTINIT: Answer != ok\nSERVER: DB_INVALID_DATA_ERR"},
    {"CLIENTINIT", "command=BEGINPLAYANSWER&answer=ok", "",
     "CLIENT: CLIENTINITANSWER: Invalid answerstring: wanted CLIENTINITANSWER"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=nan&MINBET=5&MAXBET=500", "",
     "CLIENT: WAITCLIENTINITANSWER: Can't get moneyamount"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000&MINBET=5", "",
     "CLIENT: WAITCLIENTINITANSWER: Can't find tag MAXBET"},
    // The limits: finite, 0 < minimum <= maximum, at most the largest amount (a server's
    // MINBET of 5.6e34 once reached the re-bet's int32 step).
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000&MINBET=5.6e34&MAXBET=6e34", "",
     "CLIENT: WAITCLIENTINITANSWER: Can't get minBet"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000&MINBET=0&MAXBET=500", "",
     "CLIENT: WAITCLIENTINITANSWER: Can't get minBet"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000&MINBET=-5&MAXBET=500", "",
     "CLIENT: WAITCLIENTINITANSWER: Can't get minBet"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000&MINBET=inf&MAXBET=500", "",
     "CLIENT: WAITCLIENTINITANSWER: Can't get minBet"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000&MINBET=50&MAXBET=10", "",
     "CLIENT: WAITCLIENTINITANSWER: Can't get maxBet"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000&MINBET=5&MAXBET=5e9", "",
     "CLIENT: WAITCLIENTINITANSWER: Can't get maxBet"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000&MINBET=5&MAXBET=nan", "",
     "CLIENT: WAITCLIENTINITANSWER: Can't get maxBet"},
    {"BEGINPLAY", "command=BEGINPLAYANSWER&answer=ok&MONEYAMOUNT=inf", "",
     "CLIENT: WAITBEGINPLAYANSWER: Can't get moneyAmount"},
    {"FIRSTDEAL",
     "command=FIRSTDEALANSWER&answer=ok&PLAYERCARD=&TYPE=DIAMOND&VALUE=14&PLAYERCARD=&TYPE=HEART&VALUE=6&"
     "DEALERCARD=&TYPE=CLUB&VALUE=9&MONEYLEFT=975",
     "", "CLIENT: WAITFIRSTDEAL: Can't get PLAYERCARD (1) data"},
    {"FIRSTDEAL",
     "command=FIRSTDEALANSWER&answer=ok&PLAYERCARD=&TYPE=DIAMOND&VALUE=10&PLAYERCARD=&TYPE=HEART&VALUE=0&"
     "DEALERCARD=&TYPE=CLUB&VALUE=9&MONEYLEFT=975",
     "", "CLIENT: WAITFIRSTDEAL: Can't get PLAYERCARD (2) data"},
    {"FIRSTDEAL",
     "command=FIRSTDEALANSWER&answer=ok&PLAYERCARD=&TYPE=DIAMOND&VALUE=10&PLAYERCARD=&TYPE=HEART&VALUE=6&"
     "DEALERCARD=&TYPE=Club&VALUE=9&MONEYLEFT=975",
     "", "CLIENT: WAITFIRSTDEAL: Can't get DEALERCARD data"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&PLAYERCARD=&TYPE=DIAMOND&VALUE=10", "",
     "CLIENT: WAITFIRSTDEAL: Can't find tag PLAYERCARD (2)"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=fail&errormsg=Invalid bet amount", "",
     "CLIENT: WAITFIRSTDEAL: Answer != ok\nSERVER: Invalid bet amount"},
    {"PLAYERHIT", "command=PLAYERHITANSWER&answer=ok&PLAYERCARD=&TYPE=SPADE&VALUE=-3", "H",
     "CLIENT: WAITHITANSWER: Can't get PLAYERCARD data"},
    {"PLAYERHIT", "command=PLAYERHITANSWER&answer=ok", "H",
     "CLIENT: WAITHITANSWER: Can't find tag PLAYERCARD"},
    {"PLAYERSTAND", "command=PLAYERSTANDANSWER&answer=fail&errormsg=Player is fat", "S",
     "CLIENT: WAITSTANDANSWER: Answer != ok\nSERVER: Player is fat"},
    {"DOUBLE", "command=DOUBLEANSWER&answer=ok&MONEYLEFT=-inf", "O",
     "CLIENT: WAITDOUBLEANSWER: Cant get moneyleft data"},
    {"INSURANCE", "command=INSURANCEANSWER&answer=ok", "S",
     "CLIENT: WAITINSURANCEANSWER: Cant get tag MONEYLEFT"},
    {"WANTDEALERCARDS",
     "command=WANTDEALERCARDSANSWER&answer=ok&NUMCARDDEALER=99&DEALERCARD=&TYPE=CLUB&VALUE=8&MONEYLEFT=975&"
     "WINFLAG1=LOOSE&WINFLAG2=NOPLAY",
     "S", "CLIENT: WAITWANTDEALERCARDSANSWER: Can't get NUMCARDDEALER data"},
    {"WANTDEALERCARDS",
     "command=WANTDEALERCARDSANSWER&answer=ok&NUMCARDDEALER=-1&MONEYLEFT=975&WINFLAG1=LOOSE&WINFLAG2=NOPLAY",
     "S", "CLIENT: WAITWANTDEALERCARDSANSWER: Can't get NUMCARDDEALER data"},
    {"WANTDEALERCARDS",
     "command=WANTDEALERCARDSANSWER&answer=ok&NUMCARDDEALER=2&DEALERCARD=&TYPE=CLUB&VALUE=8&MONEYLEFT=975&"
     "WINFLAG1=LOOSE&WINFLAG2=NOPLAY",
     "S", "CLIENT: WAITWANTDEALERCARDSANSWER: Can't find tag DEALERCARD"},
    {"WANTDEALERCARDS",
     "command=WANTDEALERCARDSANSWER&answer=ok&NUMCARDDEALER=1&DEALERCARD=&TYPE=CLUB&VALUE=99&MONEYLEFT=975&"
     "WINFLAG1=LOOSE&WINFLAG2=NOPLAY",
     "S", "CLIENT: WAITWANTDEALERCARDSANSWER: Can't get DEALERCARD data"},
    {"WANTDEALERCARDS",
     "command=WANTDEALERCARDSANSWER&answer=ok&NUMCARDDEALER=0&MONEYLEFT=975&WINFLAG1=LOOSE", "S",
     "CLIENT: WAITWANTDEALERCARDSANSWER: Can't find tag WINFLAG2"},
    {"ENDPLAY", "command=ENDPLAYANSWER&answer=fail", "S", "CLIENT: WAITENDPLAYANSWER: Answer != ok"},
};

// The client against a server that answers from a table, one request at a time.
struct ScriptedPeer {
    // A copy for each peer, so the answer one case replaces does not reach the next case.
    std::map<std::string, std::string> answers = kGood;
    // Kept when a step finds no packet, so after the loop it still names the final request.
    std::string lastCommand;

    // Takes at most one request from `server`, the peer's own end, and puts its answer straight
    // into `client`, where the next client step can read it.
    void Step(lumbra::MessageChannel& server, lumbra::MessageChannel& client)
    {
        // Without a request nothing is answered, so the client never gets an answer it did not ask
        // for.
        if (!server.Poll())
            return;
        server.Rewind();
        server.FindTag("command");
        // A missing value becomes an empty string, since building a std::string from a null
        // pointer is undefined. The text is copied before the packet is released, so the lookup
        // below does not depend on the packet.
        lastCommand = server.TagValue() ? server.TagValue() : "";
        server.ReleasePacket();
        // at() throws for a command that is not in the table, which fails the test; operator[]
        // would add an empty answer and hide the unexpected request. The ASSERT leaves only this
        // function, not the loop that calls it.
        ASSERT_TRUE(client.Receive(answers.at(lastCommand).c_str()));
    }
};

TEST(ClientFailures, EachBadAnswerEndsWithItsText)
{
    for (const FailureCase& c : kCases) {
        SCOPED_TRACE(c.answer);
        // The table also builds the real server, but this test never calls Tick(), so that server
        // is not stepped and the peer answers on its channel instead.
        Table t;
        ScriptedPeer peer;
        peer.answers[c.command] = c.answer;
        // The queue serves whichever box comes up, and an empty queue would answer 1, which is
        // neither the yes (6) nor the no (7) used in these tests.
        t.host.answers.assign(4, 7); // no insurance
        int result = 0;
        const char* action = c.actions;
        // The limit turns a client that never ends into a failed check on `result` instead of a
        // hang.
        for (int i = 0; i < 3000 && result == 0; ++i) {
            // Betting is entered by hand because Bet() would tick the real server. The test for 0
            // asks for the deal once per bet, and 25 lies within the good limits of 5 to 500.
            if (t.client->state == kBetting && t.client->bet == 0) {
                t.client->bet = 25;
                RequestAction(*t.client, 'D');
            }
            // Passes the result prompt at once, so a row whose bad answer comes later is not held
            // up there.
            if (t.client->state == kResultWait)
                t.client->continueRequested = 1;
            // Each step that finds the client at a decision uses up one letter. The check for the
            // terminating zero keeps the pointer inside the string.
            if (t.client->state == kDecision && *action)
                RequestAction(*t.client, *action++);
            // Client first, then peer: a request sent in this step is answered in the same round
            // and read in the next one.
            result = ClientStep(*t.client, t.clientChannel, t.host, t.table);
            peer.Step(t.serverChannel, t.clientChannel);
        }
        EXPECT_EQ(result, -2);
        // The client must stop at the bad answer: another request after it, even CLIENTEXIT, would
        // show up here.
        EXPECT_EQ(peer.lastCommand, c.command);
        // Must be an ASSERT, because back() on an empty vector is undefined.
        ASSERT_FALSE(t.host.boxes.empty());
        // The host stores caption, colon and text as one string, so this checks the caption too.
        // Only the last box counts, as others may come before it.
        EXPECT_EQ(t.host.boxes.back(), std::string("FATAL ERROR: ") + c.box);
        // The configuration is written exactly once, on a fatal end as on a normal one.
        EXPECT_EQ(t.host.cfgWrites, 1);
    }
}

// A card read past a bad one is never kept: the hand holds only what was read whole.
TEST(ClientFailures, ReadCardRefusesOutOfRangeValues)
{
    struct Case {
        const char* text;
        bool ok;
    };
    // Both ends of the range are tried from either side: 1 and 13 pass, 0 and 14 do not. The suit
    // must be in capitals and the value must be present, but text after the digits is ignored, so
    // "7x" reads as a 7.
    const Case cases[] = {{"X=&TYPE=SPADE&VALUE=13", true},
                          {"X=&TYPE=SPADE&VALUE=1", true},
                          {"X=&TYPE=SPADE&VALUE=14", false},
                          {"X=&TYPE=SPADE&VALUE=0", false},
                          {"X=&TYPE=SPADE&VALUE=2147483647", false},
                          {"X=&TYPE=spade&VALUE=3", false},
                          {"X=&TYPE=SPADE", false},
                          {"X=&TYPE=HEART&VALUE=7x", true}};
    for (const Case& c : cases) {
        // A new channel and an empty hand for each case, so the count below can only come from
        // this one read.
        lumbra::MessageChannel ch;
        ASSERT_TRUE(ch.Receive(c.text));
        ASSERT_TRUE(ch.Poll());
        ch.Rewind();
        lumbra::CardDeck hand;
        EXPECT_EQ(ReadCard(ch, hand), c.ok) << c.text;
        // A refused card must leave the hand at 0, not add a half-filled card that would later
        // count in a total.
        EXPECT_EQ(hand.count, c.ok ? 1 : 0) << c.text;
    }
}

} // namespace
} // namespace bj::test
