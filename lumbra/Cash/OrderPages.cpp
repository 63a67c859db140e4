/*
 * Holds the fixed texts of the seven order pages and copies them into the order type table. Each
 * page is a static list of positions with either a literal text or a string id, and kPages ties
 * the lists to the order types. FillPageItems goes through them all and resolves the ids through
 * the caller's loader, so the finished table holds plain strings only.
 */
#include "lumbra/Cash/OrderPages.h"

#include <initializer_list>

namespace lumbra::cash {

namespace {

// An item's text is given here, or (text null) the string of `id`.
struct ItemSpec {
    // A null text is what selects the id; an empty literal would still count as given. Entries
    // with a literal leave id at 0, and it is then never looked up.
    int16_t x;
    int16_t y;
    const char* text;
    win::UINT id = 0;
};

using Page = std::initializer_list<ItemSpec>;

// An initializer_list does not own its elements. The array behind it lives as long as this
// namespace-scope object, so a Page must be declared like this and not assigned from a temporary
// list.
const Page kCardPage = {
    {0, 16, nullptr, kStrCardIntro},
    {0, 85, "1. Enter the amount to deposit (in US dollars)"},
    {255, 85, "$"},
    {0, 115, "2. Creditcard information."},
    {150, 115, "Type"},
    {25, 143, "Exp date"},
    {136, 143, "Card nr"},
    {25, 165, "Cardholder (name on the card)"},
    {0, 190, "3."},
    {80, 224, "Enter security code"},
    {12, 250,
     "(The security code is sent by post to the address specified in the userinfo. If you want you can "
     "request "
     "one here)"},
    {115, 287, "Yes, send me a security code now."},
};

// The PIN label ends in a colon and the PIN itself is not among the items; the same goes for the
// three pages that follow.
const Page kBankDraftDepositPage = {
    {0, 16, "Using Bank Draft or Personal Checks is an easy way of transfering money to your account."},
    {0, 60,
     "1. Contact your local bank and request a Bankdraft or sign your personal check and mail it forward "
     "to:"},
    {0, 170,
     "2. Please be sure to enclose your personal details and PIN along with the Bank Draft/Personal Check. "
     "This "
     "will help us identify the transfer and forward the amount to your account."},
    {0, 220, "Your PIN is:"},
};

const Page kWireDepositPage = {
    {0, 16, "Wire transfers can be made generally from any bank to the following banks stated below."},
    {0, 60, nullptr, kStrWireStep1},
    {0, 100, nullptr, kStrWireStep2},
    {0, 248,
     "3. Specify your personal details and your PIN in details of payment. This will help us identify the "
     "transfer and forward the amount to your account."},
    {60, 288, "Your PIN is:"},
};

// The $300 limit and the $15 or $25 credit are wording only. Nothing here calculates them, so new
// terms mean editing this text.
const Page kQuickPayPage = {
    {0, 16, nullptr, kStrQuickPayIntro},
    {0, 65, "1. Locate the nearest Western Union offices by calling 1-800-325-6000."},
    {0, 105, "2. At the office please use correct form for Quick Pay and set the transfer to"},
    {0, 175, nullptr, kStrQuickPayStep3},
    {0, 242, "Your PIN is:"},
    {0, 270,
     "NOTE: When depositing $300 or more, the casino will credit your account $15 or $25 for the Western "
     "Union "
     "servicecharge."},
};

const Page kMoneyTransferPage = {
    {0, 16,
     "Western Union Money Transfer is a fast and easy way of transfering money from anywhere in the world."},
    {0, 60, nullptr, kStrMoneyTransferStep1},
    {0, 130,
     "2. You may either pay cash at the office or call in your creditcardnumber.\nSet the transfer to:"},
    {0, 210, nullptr, kStrMoneyTransferStep3},
    {0, 260, "Your PIN is:"},
};

const Page kBankDraftWithdrawPage = {
    {0, 16,
     "Using Bank Draft is a convenient way to withdraw your money since the money will be sent directly home "
     "to "
     "you. "},
    {0, 64, "1. Enter the amount to withdraw (in US dollars) $\n"},
    {0, 90,
     "2. For security reasons you must always enter your security code when withdrawing money from your "
     "casino "
     "account."},
    {80, 127, "Enter security code"},
    {0, 150, "3. The money will be sent to the following address (as specified in userinfo):"},
};

// List order is not screen order: "SWIFT" at y 103 comes after step 4 at y 180. The bank captions
// stand in two columns, x 10 and 183, with rows 20 apart from y 199 to 259, so another row would
// run into step 5 at y 285.
const Page kWireWithdrawPage = {
    {0, 16, "One of the fastest way to withdraw money from your account is by Wire Transfer. "},
    {0, 50, "1. Enter the amount to withdraw (in US dollars) $"},
    {0, 83, "2. Get your local bank SWIFT-code (or ROUTING# / ABA# in USA)."},
    {0, 130, "3. Specify your account nr and the name for the account."},
    {0, 180, "4. You must also specify your banks name and adress."},
    {43, 103, "SWIFT"},
    {110, 103, "ROUTING#"},
    {193, 103, "ABA#"},
    {10, 151, "Account nr"},
    {183, 151, "Name"},
    {10, 199, "Bankname"},
    {10, 219, "Address"},
    {183, 199, "Zipcode"},
    {183, 219, "Town"},
    {183, 239, "State"},
    {183, 259, "Country"},
    {0, 285, "5. For security reasons you must enter your security code."},
    {80, 307, "Enter security code"},
};

// Indexed by order type, deposits 0 to 4 and then withdrawals 5 and 6. If kOrderTypeCount grows
// without a new entry here, the last pointer is null and FillPageItems would dereference it.
const Page* const kPages[kOrderTypeCount] = {
    &kCardPage,          &kBankDraftDepositPage,  &kWireDepositPage, &kQuickPayPage,
    &kMoneyTransferPage, &kBankDraftWithdrawPage, &kWireWithdrawPage};

} // namespace

// The line breaks are part of the string, and reason 3 goes on after four spaces to line up under
// its own text. Adjacent literals are joined with nothing between them, so each piece needs its
// trailing space.
const char* const kSecurityCodeWarning =
    "IMPORTANT!\n\nBy requesting a new security code your old security code will immediately\nbe invalid. "
    "This "
    "means that you can NOT deposit nor withdraw any amounts\nwhich require a security code until you have "
    "got "
    "your new security code.\nSince the security code is sent to you by post to the address you have "
    "specified\nin the userinfo, this can take from 10 to 21 days depending on where in the\nworld you "
    "live.\n\nWe recommend that you request a new security code only if:\n\n 1. You are a new user and dont "
    "have a security code yet.\n 2. You have lost your old security code.\n 3. Someone else have seen your "
    "security code. (Remember to always keep your\n    security code safe, in order to prevent others to "
    "gain "
    "access to your account!)";

void FillPageItems(OrderTypeTable& table, const StringLoader& load)
{
    for (int type = 0; type < kOrderTypeCount; ++type) {
        auto& items = table[static_cast<std::size_t>(type)].items;
        // Emptying the list first lets the table be filled again without doubling its items.
        items.clear();
        // Without a loader an item known only by its id gets an empty text but is still added, so
        // the positions of the items after it in the list do not shift.
        for (const ItemSpec& spec : *kPages[type])
            items.push_back({spec.x, spec.y, 1,
                             spec.text ? std::string(spec.text)
                             : load    ? load(spec.id)
                                       : ""});
    }
}

} // namespace lumbra::cash
