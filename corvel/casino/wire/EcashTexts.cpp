/*
 * Writes the ecash requests and reads the texts and bytes that come back. Requests and payment
 * texts share one terminator, while the account state is a block of fixed places, kept as raw
 * bytes and decoded when a value is asked for. Its getters and setters work on the same bytes, so
 * a change is seen by the next read. Poll answers are sorted by their leading word first and their
 * fields read afterwards. Malformed input gives zeros, empty texts or the values held before, not
 * an exception.
 */
#include "corvel/casino/wire/EcashTexts.h"

#include <cstdio>
#include <limits>

#include "corvel/casino/wire/TextSlices.h"

namespace corvel {

std::string EcashRequest(int code, const std::vector<std::string>& fields)
{
    char head[16];
    // The remainder keeps the code to three digits, so the fields start at a fixed place.
    std::snprintf(head, sizeof head, "MONE%03d", code % 1000);
    std::string out = head;
    // Separators go between the fields and the terminator after the last one. With no fields the
    // request is the bare head, such as "MONE118", without a terminator.
    for (size_t i = 0; i < fields.size(); ++i) {
        out += fields[i];
        out += i + 1 < fields.size() ? kFieldSeparator : kRequestTerminator;
    }
    return out;
}

// Reads digits, a dot and decimals, and rounds by the third decimal: "19.995" gives 1900 + 90 + 9
// + 1 = 2000. Reading stops at the first other character, so a leading blank or sign gives 0.
int64_t AmountToCents(std::string_view text)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t whole = 0;
    size_t i = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The bound leaves room for one more digit, the multiplication by 100 and the cents.
        // Beyond it the amount becomes the largest int64_t instead of wrapping round.
        if (whole > (kMax / 100 - 9) / 10)
            saturated = true;
        else
            whole = whole * 10 + (text[i] - '0');
    }
    int frac[3] = {0, 0, 0};
    if (i < text.size() && text[i] == '.') {
        ++i;
        // Decimals after the third are passed over without effect.
        for (int d = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++d)
            if (d < 3)
                frac[d] = text[i] - '0';
    }
    if (saturated)
        return kMax;
    return whole * 100 + frac[0] * 10 + frac[1] + (frac[2] >= 5 ? 1 : 0);
}

// A short answer changes nothing. Bytes beyond kSize are not kept here; Message takes them from
// the same answer.
bool EcashAccountState::Load(std::string_view answer)
{
    if (answer.size() < kSize)
        return false;
    for (size_t i = 0; i < kSize; ++i)
        bytes[i] = static_cast<uint8_t>(answer[i]);
    return true;
}

void EcashAccountState::SetMethodState(int method, uint8_t v)
{
    // The method states share the array with the card and the limit, so a number out of range is
    // ignored rather than written over them.
    if (method >= 0 && method < kMethods)
        bytes[method] = v;
}

std::string EcashAccountState::CardTypeName(uint8_t code)
{
    switch (code) {
    case 0:
        return "NONE";
    case 3:
        return "AmEx";
    case 4:
        return "Visa";
    case 5:
        return "Master Card";
    default:
        return "Other";
    }
}

std::string EcashAccountState::MaskedCardNumber() const
{
    // The type code stands in for the card's first digit: type 4 with "1234" gives "4*** **** ****
    // 1234".
    return std::to_string(CardType()) + "*** **** **** " + LastFourDigits();
}

void EcashAccountState::SetCard(uint8_t type, std::string_view lastFour)
{
    bytes[11] = type;
    // Four digits and a closing zero. Missing digits become zero as well, so nothing of an
    // earlier, longer entry remains.
    for (size_t i = 0; i < 5; ++i)
        bytes[12 + i] = i < 4 && i < lastFour.size() ? static_cast<uint8_t>(lastFour[i]) : 0;
}

std::string EcashAccountState::LastFourDigits() const
{
    std::string s(reinterpret_cast<const char*>(bytes.data() + 12), 5);
    // Without a zero byte find returns npos and all five characters are kept.
    return s.substr(0, s.find('\0'));
}

int64_t EcashAccountState::WithdrawalLimitCents() const
{
    // The limit is ten characters padded with blanks on the left, which must go before the number
    // is read.
    std::string s(reinterpret_cast<const char*>(bytes.data() + 17), 10);
    return LeadingNumber(TrimLeft(s));
}

std::string EcashAccountState::Message(std::string_view answer)
{
    return answer.size() > kSize ? std::string(answer.substr(kSize)) : std::string();
}

// The places match DefaultDetails one for one, and BuiltIn joins the two by index, so a new or
// moved entry must change in both. An empty word leaves the detail to stand alone.
const std::array<std::string_view, PaymentTexts::kCount>& PaymentTexts::LeadingWords()
{
    static const std::array<std::string_view, kCount> words = {"Pay to: ",
                                                               "Code city: ",
                                                               "Send money to: ",
                                                               "c/o ",
                                                               "",
                                                               "",
                                                               "Transit# ",
                                                               "Bank #",
                                                               "Account ",
                                                               "Please send cheque payable to ",
                                                               "Please send money order to ",
                                                               "Four-digit Receive Code: ",
                                                               "City: ",
                                                               "Company Name: ",
                                                               "State: "};
    return words;
}

const std::array<std::string, PaymentTexts::kCount>& PaymentTexts::DefaultDetails()
{
    static const std::array<std::string, kCount> details = {
        "Corvel Gaming Services",
        "Harbour Town",
        "Corvel Gaming Services",
        "First Harbour Bank",
        "12 Quay Street",
        "Harbour Town",
        "00412",
        "004",
        "1234567",
        "Corvel Gaming Services, PO Box 100, Harbour Town",
        "Corvel Gaming Services, PO Box 100, Harbour Town",
        "7412",
        "Harbour Town",
        "Corvel Gaming Services",
        "HT"};
    return details;
}

PaymentTexts PaymentTexts::BuiltIn(const std::array<std::string, kCount>& details)
{
    PaymentTexts p;
    for (int i = 0; i < kCount; ++i)
        p.texts[i] = std::string(LeadingWords()[i]) + details[i];
    return p;
}

// Replaces texts from the first on and returns how many were read. A loaded text replaces the
// whole line, leading word included. The first piece without a terminator ends the loading, and
// the remaining texts stay as they were, so BuiltIn should fill them beforehand.
int PaymentTexts::Load(std::string_view answer)
{
    int n = 0;
    for (; n < kCount; ++n) {
        size_t end = answer.find(kRequestTerminator);
        if (end == std::string_view::npos)
            break;
        texts[n] = std::string(answer.substr(0, end));
        answer.remove_prefix(end + 1);
    }
    return n;
}

namespace {

bool StartsWord(std::string_view s, std::string_view word)
{
    return s.substr(0, word.size()) == word;
}

// "OK"/"NO" at the start: the word alone, or followed by its comma.
bool StartsAnswer(std::string_view s, std::string_view word)
{
    return StartsWord(s, word) && (s.size() == word.size() || s[word.size()] == ',' || s[word.size()] == ' ');
}

// "OK,1999,R7,Thank you" gives the balance 1999, the reference "R7" and the text "Thank you". With
// only one comma after the balance there is no reference: what follows is all text. Commas after
// the reference stay in the text.
void ReadFields(std::string_view answer, PollAnswer& p)
{
    std::string_view rest = Tail(answer, 3);
    size_t c1 = rest.find(',');
    std::string_view balance = c1 == std::string_view::npos ? rest : rest.substr(0, c1);
    p.balanceCents = LeadingNumber(TrimLeft(balance));
    if (c1 == std::string_view::npos)
        return;
    rest.remove_prefix(c1 + 1);
    size_t c2 = rest.find(',');
    if (c2 == std::string_view::npos) {
        p.text = std::string(TrimRight(rest));
        return;
    }
    p.reference = std::string(TrimRight(rest.substr(0, c2)));
    p.text = std::string(TrimRight(rest.substr(c2 + 1)));
}

} // namespace

PollAnswer ReadPollAnswer(std::string_view answer)
{
    PollAnswer p;
    // The leading word decides first, so "OK,100,NORTH" is approved although it contains NO. Only
    // then are the words sought anywhere, with NO before OK, so that "NOT OK" is a refusal.
    if (StartsAnswer(answer, "OK"))
        p.kind = PollAnswer::Approved;
    else if (StartsAnswer(answer, "NO"))
        p.kind = PollAnswer::Refused;
    else if (StartsWord(answer, "WAIT"))
        p.kind = PollAnswer::Wait;
    else if (answer.find("NO") != std::string_view::npos)
        p.kind = PollAnswer::Refused;
    else if (answer.find("OK") != std::string_view::npos)
        p.kind = PollAnswer::Approved;
    else if (answer.find("WAIT") != std::string_view::npos)
        p.kind = PollAnswer::Wait;
    // An answer with none of the words keeps the default kind, and none of its text is read.
    if (p.kind == PollAnswer::Approved || p.kind == PollAnswer::Refused)
        ReadFields(answer, p);
    else if (p.kind == PollAnswer::Wait)
        p.text = std::string(TrimRight(Tail(answer, 5)));
    return p;
}

} // namespace corvel
