// The login, password-change and user records: the field copy, and the checks as tables
// of the first failing rule with its box.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/mainclient/LoginRecord.h"
#include "lumbra/mainclient/Report.h"
#include "lumbra/mainclient/UserRecord.h"

namespace lumbra::mainclient {
namespace {

std::vector<std::string> boxes;

int RecordBox(win::HWND, const char* text, const char* caption, win::UINT)
{
    boxes.push_back(std::string(caption) + "|" + text);
    return kIdOk;
}

class Records : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes.clear();
        SetBoxFunction(RecordBox);
    }
    void TearDown() override { SetBoxFunction(nullptr); }
    // The one box the check showed, "" for none.
    static std::string OnlyBox()
    {
        if (boxes.empty())
            return "";
        // A check must stop at its first failing rule; a second box turns into a text that no case
        // expects.
        return boxes.size() == 1 ? boxes.front() : "more than one box";
    }
};

TEST_F(Records, CopyFieldAndSetLoginTakeTwentyCharactersAndEmptyTheFieldOtherwise)
{
    // Twenty characters are the longest text taken and 21 the first refused. A refusal returns 0
    // and leaves nothing of the text that was there.
    const std::string twenty(20, 'a'), twentyOne(21, 'b');
    ShortField field{};
    EXPECT_EQ(CopyField(field, twenty.c_str()), 1);
    EXPECT_EQ(std::string(field.data()), twenty);
    EXPECT_EQ(CopyField(field, twentyOne.c_str()), 0);
    // Compares the whole array, so the twenty 'a's must be cleared to the end, not just cut off by
    // a zero in front.
    EXPECT_EQ(field, ShortField{});
    // Fills the field again so that the null call has something to clear.
    CopyField(field, "x");
    EXPECT_EQ(CopyField(field, nullptr), 0);
    EXPECT_EQ(field, ShortField{});

    LoginRecord login;
    login.SetLogin(twenty.c_str());
    EXPECT_EQ(login.Login(), twenty);
    // The setter's result is not looked at here; a refused login shows as an empty one, not as its
    // first twenty characters.
    login.SetLogin(twentyOne.c_str());
    EXPECT_STREQ(login.Login(), "");
    login.SetPassword("secret");
    login.SetPassword(nullptr);
    EXPECT_STREQ(login.Password(), "");

    // The country holds every name of the table whole.
    UserRecord user;
    // The table ends with an empty name, which stops the loop and is not counted in kCountryCount.
    for (std::size_t i = 0; kCountries[i][0]; ++i)
        EXPECT_EQ(user.SetCountry(kCountries[i]), 1) << kCountries[i];
    // The fields have limits of their own: the state refuses three characters, the zip code takes
    // ten, the email refuses 61.
    EXPECT_EQ(user.SetState("ABC"), 0);
    EXPECT_EQ(user.SetZipcode("0123456789"), 1);
    EXPECT_EQ(user.SetEmail(std::string(61, 'e').c_str()), 0);
}

TEST_F(Records, TheCountriesTableHasItsNamesAsWritten)
{
    std::size_t n = 0;
    while (kCountries[n][0])
        ++n;
    EXPECT_EQ(n, kCountryCount);
    EXPECT_STREQ(kCountries[0], "Afghanistan");
    // The names are compared letter by letter at fixed positions, the double blank in "Yugoslavia
    // Former" included. Respelling one of these names, or inserting a name before them, breaks
    // this test.
    EXPECT_STREQ(kCountries[53], "Equitorial Guinea");
    EXPECT_STREQ(kCountries[57], "Serbia and Montenegro, Federal Republic of Yugoslavia");
    EXPECT_STREQ(kCountries[n - 3], "Yugoslavia  Former");
    EXPECT_STREQ(kCountries[n - 1], "Zimbabwe");
}

TEST_F(Records, APasswordChangeIsRefusedByItsFirstFailingTest)
{
    struct Case {
        const char *fresh, *confirm, *old;
        const char* refusal; // null: accepted
    };
    // A new password of 4 characters is refused, one of 5 accepted. Against "abcde", a
    // confirmation of 3 characters gets "not the same", while a differing one of 4 or 5 gets "not
    // identical". Letter case counts, for the confirmation and the old password alike.
    const Case cases[] = {
        {"", "", "Secret1", "You have not specified a password"},
        {"abcd", "abcd", "Secret1", "Your password must have more than 4 characters"},
        {"abcde", "abcde", "Secret1", nullptr},
        {"abcde", "", "Secret1", "You must confirm your password"},
        {"abcde", "abcd", "Secret1", "Your password is not identical with your password confirm"},
        {"abcde", "abc", "Secret1", "Your confirm password is not the same as the password"},
        {"abcde", "abcdE", "Secret1", "Your password is not identical with your password confirm"},
        {"abcde", "abcde", "secret1", "Your oldpassword input field is not correct"},
    };
    // One login serves all the cases, holding the current password that the old one is compared
    // with; the change record is new in each round.
    LoginRecord login;
    login.SetPassword("Secret1");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fresh) + "/" + c.confirm + "/" + c.old);
        PasswordChange change;
        change.SetNewPassword(c.fresh);
        change.SetConfirmPassword(c.confirm);
        change.SetOldPassword(c.old);
        // Emptied after the setters and just before the check, so only the boxes of the check are
        // counted.
        boxes.clear();
        EXPECT_EQ(CheckPasswordChange(change, login), c.refusal ? 0 : 1);
        EXPECT_EQ(OnlyBox(), c.refusal ? std::string("INFO|") + c.refusal : "");
    }
}

TEST_F(Records, UserDataIsRefusedByItsFirstFailingRule)
{
    struct Case {
        const char* what;
        int mode;
        // Selects a branch of the chain below; "password+login" and "optional" stand for several
        // fields, and "" changes nothing.
        const char* field; // the field changed from a full new user
        const char* value;
        const char* refusal; // the box, null when accepted
    };
    // Carries its "INFO|" already, as the refusals of this table do; the password change test adds
    // it when comparing.
    const char* refusedCountry =
        "INFO|You have specified a country where gambling at Lumbra Rududa is not "
        "permitted. We apologize for the inconvenience this may cause, and advice you "
        "to play in For Fun mode only.";
    // With password and login both empty the box is about the password, so its rules come before
    // the login's. A password of 6 characters is refused, one of 7 accepted. A confirmation of 5
    // gets "not the same", a differing one of 7 "not identical", and mode 2 accepts an empty one.
    // Sweden is refused as "sWEDEN" and in mode 2 too, while Switzerland passes though it begins
    // with the same two letters.
    const Case cases[] = {
        {"complete", 1, "", "", nullptr},
        {"empty password and login", 1, "password+login", "", "INFO|You have not specified a password"},
        {"6 characters", 1, "password", "abcdef", "INFO|Your password must have more than 6 characters"},
        {"7 characters", 1, "password", "abcdefg", nullptr},
        {"no confirmation", 1, "confirm", "", "INFO|You must confirm your password"},
        {"confirmation of 5", 1, "confirm", "abcde",
         "INFO|Your confirm password is not the same as the password"},
        {"confirmation differs", 1, "confirm", "abcdefX",
         "INFO|Your password is not identical with your password confirm"},
        {"mode 2 asks no confirmation", 2, "confirm", "", nullptr},
        {"login", 1, "login", "", "INFO|You have not specified a login name"},
        {"nickname", 1, "nickname", "", "INFO|You have not specified a nick name"},
        {"real name", 1, "realName", "", "INFO|You have not specified a real name"},
        {"address1", 1, "address1", "", "INFO|You have not specified a address1"},
        {"zipcode", 1, "zipcode", "", "INFO|You have not specified a zipcode"},
        {"town", 1, "town", "", "INFO|You have not specified a town"},
        {"no country", 1, "country", "", "INFO|You have not specified a country"},
        {"Sweden", 1, "country", "Sweden", refusedCountry},
        {"Antigua and Barbuda", 1, "country", "Antigua and Barbuda", refusedCountry},
        {"sweden in small letters", 2, "country", "sWEDEN", refusedCountry},
        {"Switzerland", 1, "country", "Switzerland", nullptr},
        {"the optional fields empty", 1, "optional", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserRecord u;
        u.windowMode = c.mode;
        u.SetLogin("player");
        u.SetPassword("abcdefg");
        u.SetConfirm("abcdefg");
        u.SetNickname("nick");
        u.SetRealName("Ann Player");
        u.SetAddress1("1 Main Street");
        u.SetAddress2("Flat 2");
        u.SetZipcode("12345");
        u.SetTown("Town");
        u.SetState("TX");
        u.SetCountry("United States");
        u.SetPhone("555");
        u.SetEmail("a@b.example");
        const std::string f = c.field;
        if (f == "password+login") {
            u.SetPassword("");
            u.SetLogin("");
        } else if (f == "password") {
            // Both are set so that the length alone decides: "abcdef" with the confirmation left
            // at "abcdefg" would break a second rule as well.
            u.SetPassword(c.value);
            u.SetConfirm(c.value);
        } else if (f == "confirm") {
            u.SetConfirm(c.value);
        } else if (f == "login") {
            u.SetLogin(c.value);
        } else if (f == "nickname") {
            u.SetNickname(c.value);
        } else if (f == "realName") {
            u.SetRealName(c.value);
        } else if (f == "address1") {
            u.SetAddress1(c.value);
        } else if (f == "zipcode") {
            u.SetZipcode(c.value);
        } else if (f == "town") {
            u.SetTown(c.value);
        } else if (f == "country") {
            u.SetCountry(c.value);
        } else if (f == "optional") {
            // These setters share one signature, so pointers to them fit in one list. Address3 was
            // not set above and is set empty here like the rest.
            for (auto set : {&UserRecord::SetAddress2, &UserRecord::SetAddress3, &UserRecord::SetState,
                             &UserRecord::SetPhone, &UserRecord::SetEmail})
                (u.*set)("");
        }
        boxes.clear();
        EXPECT_EQ(CheckUserData(u), c.refusal ? 0 : 1);
        EXPECT_EQ(OnlyBox(), c.refusal ? c.refusal : "");
    }
}

} // namespace
} // namespace lumbra::mainclient
