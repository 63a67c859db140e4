/*
 * Feeds answer texts to the cashier's readers and checks what they store and return. Each case
 * puts a text into a MessageChannel with HoldAnswer and passes the channel to one reader, which
 * returns 1 for an accepted answer and 0 for a refused one; the order log reader returns rows
 * instead. The user and account readers need their tags in a fixed order, and the card reader
 * treats an empty value differently from an absent tag. Some cases reuse one target object, so
 * that values left by an earlier answer show what a later one changed.
 */
#include "lumbra/Cash/AnswerReaders.h"

#include <gtest/gtest.h>

#include <string>

#include "HeldAnswer.h"
#include "lumbra/Cash/CashierClient.h"
#include "lumbra/Cash/OrderLog.h"

namespace lumbra::cash {
namespace {

TEST(AnswerReadersTest, UserInfoNeedsAllNineInOrderAndEmptiesBlankLines)
{
    UserInfo info;
    MessageChannel channel;
    HoldAnswer(channel,
               "command=GETUSER&answer=ok&pin=12345678901234&name=Bob&address1=Main+St+1&address2=+-+"
               "&address3=Flat+2&zipcode=123&town=Town&state=..&country=Land");
    ASSERT_EQ(ParseUserInfo(info, channel), 1);
    EXPECT_STREQ(info.pin.data(), "123456789"); // cut to its field
    EXPECT_STREQ(info.address1.data(), "Main St 1");
    // The value "+-+" decodes to a dash between blanks and comes out empty, as does the ".." of
    // `state`; a line with real text keeps its inner spaces.
    EXPECT_STREQ(info.address2.data(), "");
    EXPECT_STREQ(info.address3.data(), "Flat 2");
    EXPECT_STREQ(info.state.data(), "");

    // All nine tags are present, but `name` comes before `pin`, and that alone makes the reader
    // return 0.
    MessageChannel outOfOrder;
    HoldAnswer(outOfOrder,
               "command=GETUSER&answer=ok&name=Bob&pin=1&address1=a&address2=b&address3=c&zipcode=1"
               "&town=t&state=s&country=c");
    EXPECT_EQ(ParseUserInfo(info, outOfOrder), 0);
}

TEST(AnswerReadersTest, AccountInfoReadsSevenFiniteNumbersInOrder)
{
    CashierClient client;
    MessageChannel channel;
    // The extra tag `x` between two wanted ones is passed over: order matters, being adjacent does
    // not.
    HoldAnswer(channel, "command=GETACCOUNTINFO&answer=ok&ACCOUNTSUM=4100.000000&x=1&securitylimit=100"
                        "&currentsecuritylimit=50&maxdepositper30days=1&maxwithdrawper30days=2&maxdeposit=3"
                        "&maxwithdraw=4");
    ASSERT_EQ(ParseAccountInfo(client, channel), 1);
    EXPECT_EQ(client.ACCOUNTSUM, 4100.0);
    EXPECT_EQ(client.securitylimit, 100);
    EXPECT_EQ(client.maxwithdraw, 4);

    // One fault in each text: the first two tags swapped, a nan, and an inf.
    const char* bad[] = {
        "command=GETACCOUNTINFO&answer=ok&securitylimit=1&ACCOUNTSUM=1&currentsecuritylimit=1"
        "&maxdepositper30days=1&maxwithdrawper30days=1&maxdeposit=1&maxwithdraw=1",
        "command=GETACCOUNTINFO&answer=ok&ACCOUNTSUM=nan&securitylimit=1&currentsecuritylimit=1"
        "&maxdepositper30days=1&maxwithdrawper30days=1&maxdeposit=1&maxwithdraw=1",
        "command=GETACCOUNTINFO&answer=ok&ACCOUNTSUM=1&securitylimit=inf&currentsecuritylimit=1"
        "&maxdepositper30days=1&maxwithdrawper30days=1&maxdeposit=1&maxwithdraw=1",
    };
    for (const char* text : bad) {
        MessageChannel c;
        HoldAnswer(c, text);
        EXPECT_EQ(ParseAccountInfo(client, c), 0) << text;
        // Still the sum from the accepted answer. The last text has a good ACCOUNTSUM=1 before its
        // bad limit, so this also shows that the sum is not stored before the later numbers have
        // been checked.
        EXPECT_EQ(client.ACCOUNTSUM, 4100.0);
    }
}

TEST(AnswerReadersTest, CardInfoStopsAtAnEmptyValue)
{
    OrderForm form;
    MessageChannel full;
    HoldAnswer(full, "command=GETCREDITCARDINFO&answer=ok&CARDTYPE=VISA&NUMBER=4111111111111111&EXPDATE=0102"
                     "&NAME=Bob");
    ASSERT_EQ(ParseCardInfo(form, full), 1);
    EXPECT_EQ(form.cardOnFile, 1);
    EXPECT_STREQ(form.cardno.data(), "4111111111111111");

    MessageChannel partial;
    // The empty NUMBER ends the reading with success. By then the card type has been stored, and
    // the flag set by the full answer goes back to 0.
    HoldAnswer(partial, "command=GETCREDITCARDINFO&answer=ok&CARDTYPE=MasterCard&NUMBER=&EXPDATE=0303");
    ASSERT_EQ(ParseCardInfo(form, partial), 1); // the missing NAME is never looked for
    EXPECT_EQ(form.cardOnFile, 0);
    EXPECT_STREQ(form.cardtype.data(), "MasterCard");

    MessageChannel missing;
    // Here EXPDATE is absent and not just empty, and the values before it are filled, so the
    // reader gets as far as looking for it and fails.
    HoldAnswer(missing, "command=GETCREDITCARDINFO&answer=ok&CARDTYPE=VISA&NUMBER=1&NAME=Bob");
    EXPECT_EQ(ParseCardInfo(form, missing), 0);
}

TEST(OrderLogTest, RecordsStartAtOrderIdAndComeOutNewestFirst)
{
    MessageChannel channel;
    // The `amount=99` stands before the first `orderid`, so it belongs to no record, and the
    // unknown `extra` is dropped. The second record has no type and no state.
    HoldAnswer(channel,
               "command=GETORDERLOG&answer=ok&amount=99&orderid=1&date=2001-01-01&type=deposit&state=done"
               "&amount=100&service=-5&comment=A&extra=z&orderid=2&date=2001-01-02&amount=-20&service=0"
               "&comment=B");
    auto rows = ReadOrderLog(channel);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][kLogOrderId], "2");
    // The sign goes before the dollar sign: -20 becomes "-$20", and 0 becomes "$0" without a sign.
    EXPECT_EQ(rows[0][kLogAmount], "-$20");
    EXPECT_EQ(rows[0][kLogService], "$0");
    EXPECT_EQ(rows[0][kLogComment], "B");
    // A tag missing from a record leaves its cell empty; the "deposit" of the other order does not
    // carry over.
    EXPECT_EQ(rows[0][kLogType], "");
    EXPECT_EQ(rows[1][kLogOrderId], "1");
    EXPECT_EQ(rows[1][kLogAmount], "$100");
    EXPECT_EQ(rows[1][kLogService], "-$5");
    EXPECT_EQ(rows[1][kLogState], "done");

    MessageChannel longValue;
    // 5000 characters, so that the value has to be cut to the cell's limit.
    std::string text = "command=GETORDERLOG&answer=ok&orderid=1&comment=" + std::string(5000, 'c');
    HoldAnswer(longValue, text.c_str());
    EXPECT_EQ(ReadOrderLog(longValue)[0][kLogComment].size(), kOrderLogCellMax);
}

} // namespace
} // namespace lumbra::cash
