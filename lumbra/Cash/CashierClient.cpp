/*
 * Runs the cashier as a state machine that ClientStep advances by at most one state per call. A
 * server request takes three kinds of state: build, send, and wait for the answer; a state that
 * cannot finish yet keeps its number and is tried again on the next call. Requests used from
 * several places continue at nextState, which must be set along with state. Online, the start goes
 * through user, account, order type and card requests to the menu; offline it goes straight there.
 * Protocol errors lead through kFatal to a return of -2, a normal exit to -1.
 */
#include "lumbra/Cash/CashierClient.h"

#include <string>

#include "lumbra/Cash/AnswerReaders.h"
#include "lumbra/Cash/Format.h"
#include "lumbra/framework/GameProtocol.h"

namespace lumbra::cash {
namespace {

// The error texts, word for word as the player and the casino's support know them,
// misspellings included.
namespace text {
const char* const kDepositCommand = "WAITCCARDANSWERT: Invalid answerstring: wanted DEPOSIT/WITHDRAW";
const char* const kDepositNoMessage = "WAITDEPOSITWANSWER: Can't find tag MESSAGE";
const char* const kDepositMessageEmpty = "WAITDEPOSITWANSWER: Couldn't get the MESSAGE!";
const char* const kDepositNoOrderId = "WAITDEPOSITWANSWER: Can't find tag ORDERID";
const char* const kDepositOrderIdBad = "WAITDEPOSITANSWER: Couldn't get the ORDERID!";
const char* const kLogCommand = "WAITVIEWLOG: Invalid answerstring: wanted GETORDERLOG";
const char* const kLogOk = "WAITVIEWLOG: Answer != ok";
const char* const kUserCommand = "WAITGETUSERINFO: Invalid answerstring: wanted GETUSER";
const char* const kUserOk = "WAITGETUSERINFO: Answer != ok";
const char* const kUserTags = "WAITGETUSERINFO: Unable to get the address info";
const char* const kAccountCommand = "WAITGETACCOUNTINFO: Invalid answerstring: wanted WAITGETACCOUNTINFO";
const char* const kAccountOk = "WAITGETACCOUNTINFO: Answer != ok";
const char* const kAccountTags = "WAITGETACCOUNTINFO: Unable to get the account info";
const char* const kEndCommand = "WAITENDMODULEANSWER: Invalid answerstring: wanted ENDMODULE";
const char* const kEndOk = "WAITENDMODULEANSWER: Answer != ok";
const char* const kLimitsCommand = "WAITGETLIMITS: Invalid answerstring: wanted GETORDERTYPEINFO";
const char* const kLimitsOk = "WAITGETLIMITS: Answer != ok";
const char* const kLimitsTags = "WAITGETLIMITS: Unable to get the order type info";
const char* const kCodeCommand = "WAITREQSECCODE: Invalid answerstring: wanted REQUESTSECURITYCODE";
const char* const kCodeOk = "WAITREQSECCODE: Answer != ok";
const char* const kCodeNoMessage = "WAITREQSECODE: Can't find tag MESSAGE";
const char* const kCodeMessageEmpty = "WAITREQSECCODE: Couldn't get the MESSAGE!";
const char* const kCardCommand = "WAITGETCCINFO: Invalid answerstring: wanted GETCREDICARDINFO";
const char* const kCardTags = "WAITGETCCINFO: Unable to get the credit card info";
const char* const kWithdrawCommand = "WAITWITHDRAWANSWER: Invalid answerstring: wanted WITHDRAW";
const char* const kWithdrawNoMessage = "WAITWITHDRAWANSWER: Can't find tag MESSAGE";
const char* const kWithdrawMessageEmpty = "WAITWITHDRAWANSWER: Couldn't get the MESSAGE!";
const char* const kWithdrawNoOrderId = "WAITWITHDRAWANSWER: Can't find tag ORDERID";
const char* const kWithdrawOrderIdBad = "WAITWITHDRAWANSWER: Couldn't get the ORDERID!";
} // namespace text

const char* const kPleaseWait = "\n\n\n\n   PLEASE WAIT";
const char* const kSendingDeposit = "\n\n\n\n   SENDING DEPOSIT REQUEST TO SERVER";
const char* const kSendingWithdraw = "\n\n\n\n  SENDING WITHDRAW REQUEST TO SERVER";
const char* const kTransactionText =
    "TransactionID# = %s.\nPlease refer to this number if you contact\nthe casino "
    "about this transaction.";
constexpr int kTransactionX = 25;
constexpr int kTransactionY = 155;
// The ORDERID shown in the transaction text; the casino's ids are far shorter.
constexpr std::size_t kOrderIdShown = 64;
// The refusal panel's text, as long as a result text may be.
constexpr std::size_t kPanelTextMax = kResultTextSize - 1;

// Any other mode counts as not online here, kModeUnknown included.
bool Online(const CashierClient& client)
{
    return client.cashier->mode == kModeOnline;
}

// Only records the error; the box appears on the next step, in Fatal. The packet is not released
// here, and Fatal passes the channel on to FatalProtocolText.
void Fail(CashierClient& client, const char* error)
{
    client.errorText = error;
    client.state = kFatal;
}

// For requests without tags of their own. When BeginRequest refuses, the state stays and the next
// step tries again.
void Request(CashierClient& client, MessageChannel& channel, const char* command, int32_t sendState)
{
    if (BeginRequest(channel, command))
        client.state = sendState;
}

// A failed Send leaves the state alone, so the request already built is sent again on the next
// step without being rebuilt.
void SendThen(CashierClient& client, MessageChannel& channel, int32_t waitState)
{
    if (channel.Send())
        client.state = waitState;
}

// Checks the held answer's command and "ok"; on failure the error text and the fatal
// state. The cursor stays on the answer tag.
bool Checked(CashierClient& client, MessageChannel& channel, const char* command, const char* wrongCommand,
             const char* notOk)
{
    AnswerCheck check(channel);
    check.Command(command, wrongCommand).Ok(notOk);
    if (!check) {
        // The command is tested before the "ok", and the check's message tells which of the two
        // failed, so the matching text is kept for Fatal.
        Fail(client, check.Message() == wrongCommand ? wrongCommand : notOk);
        return false;
    }
    return true;
}

void ClearButtons(CashierView& view)
{
    view.ClearButtonFlags();
    view.DrawButtons();
}

// The panels of states 1 and 30: the wait screen, ONLINE with its message.
void StartSending(CashierClient& client, const char* sending)
{
    // Callers run this only after BeginRequest has succeeded, so a retried build does not restart
    // the animation or redraw the panel.
    ClearButtons(*client.view);
    client.view->WaitAnimation(kWaitStart, 1);
    if (Online(client))
        client.view->ShowPanel(kPleaseWait, sending);
}

void AddDepositTags(MessageChannel& channel, const OrderForm& form)
{
    AddValueTag(channel, "type", OrderTypeKey(kCreditCardType));
    AddValueTag(channel, "amount", form.amount.data());
    AddValueTag(channel, "securitycode", form.securitycode.data());
    // With a card on file the request carries just type, amount and security code; otherwise the
    // four card fields follow.
    if (form.cardOnFile)
        return;
    AddValueTag(channel, "cardtype", form.cardtype.data());
    AddValueTag(channel, "number", form.cardno.data());
    AddValueTag(channel, "expdate", form.expdate.data());
    AddValueTag(channel, "name", form.name.data());
}

// Lets deposits and withdrawals share TakeOrderAnswer. The two tables below are filled by
// position, so a new or moved member must be changed in both.
struct OrderTexts {
    const char* noMessage;
    const char* messageEmpty;
    const char* noOrderId;
    const char* orderIdBad;
    const char* onlineTitle;
};
const OrderTexts kDepositTexts = {text::kDepositNoMessage, text::kDepositMessageEmpty,
                                  text::kDepositNoOrderId, text::kDepositOrderIdBad, "TRANSFER INFORMATION"};
const OrderTexts kWithdrawTexts = {text::kWithdrawNoMessage, text::kWithdrawMessageEmpty,
                                   text::kWithdrawNoOrderId, text::kWithdrawOrderIdBad,
                                   "TRANSACTION INFORMATION"};

// An answered order (states 3 and 32), cursor on its `answer` tag. Not "ok": the refusal
// panel. Otherwise MESSAGE, the result text, ORDERID and the result shown, then
// GETACCOUNTINFO with next 37.
void TakeOrderAnswer(CashierClient& client, MessageChannel& channel, const OrderTexts& texts)
{
    // The packet stays held on a refusal, because Refused still has to read ERRORMSG from it.
    if (!channel.IsAnswer(kAnswerOk)) {
        client.state = kRefused;
        return;
    }
    if (!channel.FindTag("MESSAGE"))
        return Fail(client, texts.noMessage);
    const char* message = channel.TagValue();
    if (!message || !*message)
        return Fail(client, texts.messageEmpty);
    auto& result = client.cashier->resultText;
    // Offline the message starts two lines lower; online it is used as it came.
    std::string shown = Online(client) ? "" : "\n\n";
    shown += message;
    CopyText(result, shown.c_str());

    double orderId = 0;
    if (!channel.FindTag("ORDERID"))
        return Fail(client, texts.noOrderId);
    // The id must read as a number but is shown as its original text, so an id such as 00123 keeps
    // its leading zeros and no digits are lost to rounding.
    if (!ReadDoubleTag(channel, orderId))
        return Fail(client, texts.orderIdBad);
    std::string id = channel.TagValue();
    if (id.size() > kOrderIdShown)
        id.resize(kOrderIdShown);

    if (Online(client)) {
        client.view->ShowPanel(texts.onlineTitle, result.data());
        client.view->DrawText(kTransactionX, kTransactionY, Format(kTransactionText, id.c_str()).c_str());
    } else {
        client.view->ShowPanel("\n\nTRANSFER INFORMATION", result.data());
    }
    // Released only now, since MESSAGE and ORDERID were both read from this packet and
    // GETACCOUNTINFO needs the channel next. That request brings the new balance before
    // kResultShown offers the continue button.
    channel.ReleasePacket();
    client.state = kBuildAccountInfo;
    client.nextState = kResultShown;
}

void WaitOrderAnswer(CashierClient& client, MessageChannel& channel, bool withdraw)
{
    if (!channel.Poll())
        return;
    channel.Rewind();
    // A deposit's wait accepts either command name, a withdrawal's wait only WITHDRAW. Each
    // comparison starts from a rewound cursor.
    bool command = channel.IsCommand("WITHDRAW") != 0;
    if (!withdraw && !command) {
        channel.Rewind();
        command = channel.IsCommand("DEPOSIT") != 0;
    }
    if (!command)
        return Fail(client, withdraw ? text::kWithdrawCommand : text::kDepositCommand);
    TakeOrderAnswer(client, channel, withdraw ? kWithdrawTexts : kDepositTexts);
}

void MenuSetup(CashierClient& client)
{
    CashierView& view = *client.view;
    view.WaitAnimation(kWaitStop, 0);
    view.RestoreBackground();
    // Online the balance is the one from the last GETACCOUNTINFO; offline it is taken from the
    // local account each time the menu is set up.
    if (!Online(client))
        client.ACCOUNTSUM = client.cashier->account.GetBalance();
    view.ShowUserAndBalance(client.ACCOUNTSUM);
    view.SelectTransferKind(view.SelectTransferKind(kKindAsk, 0), 1);
    // Key presses gathered before the menu was ready are dropped here, so they cannot start an
    // order by themselves.
    ClearKeyFlags(client);
    view.ClearButtonFlags();
    // Row 2 is enabled in both modes: OFFLINE its action is the refusal box.
    for (int row :
         {kButtonViewLog, kButtonDeposit, kButtonWithdraw, kButtonConfirm, kButtonLeave, kButtonNoArea})
        view.EnableButton(row);
    view.DrawButtons();
    client.state = kMenu;
}

void Menu(CashierClient& client)
{
    // All checked in one step and in this order: a pending exit request wins.
    auto& flags = client.requestFlags;
    // ClearKeyFlags empties the same array that flags refers to, so the first match cancels the
    // tests after it. With D and W both set, the deposit is taken and the W is forgotten.
    if (flags[kFlagD]) {
        ClearButtons(*client.view);
        ClearKeyFlags(client);
        // Card data is fetched anew before either order dialog opens, so the dialog finds
        // cardOnFile and the card fields up to date; nextState then opens it.
        client.state = kBuildCardInfo;
        client.nextState = kDepositDialog;
    }
    if (flags[kFlagW]) {
        ClearButtons(*client.view);
        ClearKeyFlags(client);
        client.state = kBuildCardInfo;
        client.nextState = kWithdrawDialog;
    }
    if (flags[kFlagV]) {
        ClearButtons(*client.view);
        ClearKeyFlags(client);
        client.state = kBuildOrderLog;
    }
    // Not one of the key flags, so the clearing above leaves it set, and it replaces the state
    // just chosen. The other states do not test it: an exit asked for during an order takes effect
    // once the menu is reached.
    if (client.exitRequest)
        client.state = kBuildEndModule;
}

void DepositDialog(CashierClient& client)
{
    OrderForm& form = client.cashier->orderForm;
    // Cleared first, so that a set flag after the dialog can only come from this showing of it.
    form.requestSecurityCode = 0;
    int result = client.view->OrderDialog(kDialogDeposit);
    if (result == kDialogFailed)
        client.view->MessageBox("Unable to show the deposit dialog", "Cashier");
    // The other deposit types are instructions only: nothing to send.
    client.state = result == kDialogConfirmed && form.type == kCreditCardType ? kBuildDeposit : kMenuSetup;
    // Puts the code request in front of the step already chosen. A confirmed card deposit, for
    // example, moves kBuildDeposit to nextState, and the deposit is built after the code's message
    // has been shown; a cancelled dialog returns to the menu in the same way.
    if (form.requestSecurityCode && Online(client)) {
        client.nextState = client.state;
        client.state = kBuildSecurityCode;
    }
}

void WithdrawDialog(CashierClient& client)
{
    int result = client.view->OrderDialog(kDialogWithdraw);
    if (result == kDialogFailed)
        client.view->MessageBox("Unable to show the withdraw dialog", "Cashier");
    int type = client.cashier->orderForm.type;
    // Only a confirmed bank draft or wire withdrawal is sent. A cancelled or failed dialog, or
    // another type, goes back to the menu.
    client.state = result == kDialogConfirmed && (type == kBankDraftWithdrawType || type == kWireWithdrawType)
                       ? kBuildWithdraw
                       : kMenuSetup;
}

void Refused(CashierClient& client, MessageChannel& channel)
{
    CashierView& view = *client.view;
    view.WaitAnimation(kWaitStop, 0);
    // Clears a key pressed during the wait, which could otherwise dismiss the panel before it has
    // been read.
    ClearKeyFlags(client);
    view.ClearButtonFlags();
    view.EnableButton(kButtonContinue);
    view.DrawButtons();
    // Forward from the `answer` tag, where the order answer's check left the cursor.
    std::string error = channel.FindTag("ERRORMSG") && channel.TagValue() && *channel.TagValue()
                            ? channel.TagValue()
                            : "Unknow error";
    // Keeps the text within kPanelTextMax characters, leaving one of kResultTextSize for the
    // terminator.
    if (error.size() > kPanelTextMax)
        error.resize(kPanelTextMax);
    view.ShowPanel("INFO", error.c_str());
    channel.ReleasePacket();
    client.state = kWaitContinueRefused;
}

void WaitCardInfo(CashierClient& client, MessageChannel& channel)
{
    if (!channel.Poll())
        return;
    // Checked is not used here, because an answer other than "ok" is no error for this request: it
    // means no usable card, and the form's card is forgotten. Only a wrong command or a missing
    // tag is fatal.
    AnswerCheck check(channel);
    if (!check.Command("GETCREDITCARDINFO", text::kCardCommand))
        return Fail(client, text::kCardCommand);
    OrderForm& form = client.cashier->orderForm;
    if (!channel.IsAnswer(kAnswerOk))
        ForgetCard(form);
    else if (!ParseCardInfo(form, channel))
        return Fail(client, text::kCardTags);
    channel.ReleasePacket();
    // The start sequence continues at kMenuSetup from here, the menu's orders at their own dialog.
    client.state = client.nextState;
}

void WaitSecurityCode(CashierClient& client, MessageChannel& channel)
{
    if (!channel.Poll() ||
        !Checked(client, channel, "REQUESTSECURITYCODE", text::kCodeCommand, text::kCodeOk))
        return;
    if (!channel.FindTag("MESSAGE"))
        return Fail(client, text::kCodeNoMessage);
    const char* message = channel.TagValue();
    if (!message || !*message)
        return Fail(client, text::kCodeMessageEmpty);
    // Copied out of the packet so that the channel is free again before the message box holds up
    // the step.
    std::string shown = message;
    channel.ReleasePacket();
    client.view->MessageBox(shown.c_str(), "Message");
    client.state = client.nextState;
}

void Fatal(CashierClient& client, MessageChannel& channel)
{
    std::string box = FatalProtocolText(channel, client.errorText);
    client.view->MessageBox(box.c_str(), kFatalErrorTitle);
    // No ENDMODULE is requested after a failure; the next state only notifies the exit.
    client.state = kLeaveAfterFailure;
}

} // namespace

// The client keeps plain pointers to both arguments, so they must outlive it. The mode is reset
// here, so the caller has to set it after this call; until then ClientStep stays in kStart.
std::unique_ptr<CashierClient> ClientInit(CashierState& cashier, CashierView& view)
{
    auto client = std::make_unique<CashierClient>();
    client->cashier = &cashier;
    client->view = &view;
    cashier.userInfo = UserInfo{};
    cashier.mode = kModeUnknown;
    return client;
}

// The caller must move its pointer in, and is left with an empty one.
void ClientFree(std::unique_ptr<CashierClient> client)
{
    client.reset();
}

// Letters are matched in upper case only, and others are ignored. Flags add up until
// ClearKeyFlags, so one step may find several set.
void SetKeyFlag(CashierClient& client, char letter)
{
    const struct {
        char letter;
        KeyFlag flag;
    } letters[] = {{'V', kFlagV}, {'D', kFlagD}, {'W', kFlagW}, {'A', kFlagA},
                   {'M', kFlagM}, {'O', kFlagO}, {'C', kFlagC}};
    for (const auto& l : letters)
        if (l.letter == letter)
            client.requestFlags[l.flag] = 1;
}

void ClearKeyFlags(CashierClient& client)
{
    client.requestFlags.fill(0);
}

// Meant to be called again and again: 0 means carry on, -1 a normal leave and -2 a leave after a
// fatal error. Waiting for the server never blocks, since the wait states just return until Poll
// succeeds, but dialogs and message boxes run inside the step.
int ClientStep(CashierClient& client, MessageChannel& channel)
{
    channel.Flush();
    CashierState& cashier = *client.cashier;
    OrderForm& form = cashier.orderForm;
    switch (client.state) {
    case kStart:
        ClearButtons(*client.view);
        // While the mode is still unknown neither branch applies, and the start is repeated on the
        // next step.
        if (cashier.mode == kModeOffline) {
            BuildLimitTexts(cashier.orderTypes, cashier.orderLimits,
                            [&](const char* t, const char* title) { client.view->MessageBox(t, title); });
            client.state = kMenuSetup;
        } else if (cashier.mode == kModeOnline) {
            client.state = kBuildUser;
        }
        break;

    case kBuildDeposit:
        if (!BeginRequest(channel, "DEPOSIT"))
            break;
        StartSending(client, kSendingDeposit);
        AddDepositTags(channel, form);
        client.state = kSendDeposit;
        break;
    case kSendDeposit:
        if (channel.Send()) {
            // The tags were copied into the request when it was built, so the form's secrets can
            // go as soon as Send succeeds.
            ForgetSecrets(form);
            client.state = kWaitDeposit;
        }
        break;
    case kWaitDeposit:
        WaitOrderAnswer(client, channel, false);
        break;

    case kBuildOrderLog:
        Request(client, channel, "GETORDERLOG", kSendOrderLog);
        break;
    case kSendOrderLog:
        SendThen(client, channel, kWaitOrderLog);
        break;
    case kWaitOrderLog:
        if (!channel.Poll() || !Checked(client, channel, "GETORDERLOG", text::kLogCommand, text::kLogOk))
            break;
        // The dialog reads its rows from the held packet, starting at the answer tag where Checked
        // left the cursor, so the release has to wait until it returns.
        client.view->AccountLogDialog(channel);
        channel.ReleasePacket();
        client.state = kMenuSetup;
        break;

    case kBuildUser:
        Request(client, channel, "GETUSER", kSendUser);
        break;
    case kSendUser:
        SendThen(client, channel, kWaitUser);
        break;
    case kWaitUser:
        if (!channel.Poll() || !Checked(client, channel, "GETUSER", text::kUserCommand, text::kUserOk))
            break;
        if (!ParseUserInfo(cashier.userInfo, channel)) {
            Fail(client, text::kUserTags);
            break;
        }
        channel.ReleasePacket();
        client.state = kBuildAccountInfo;
        // The account request is shared: from here it leads on to the order types, after an order
        // to kResultShown.
        client.nextState = kOrderTypes;
        break;

    case kBuildAccountInfo:
        Request(client, channel, "GETACCOUNTINFO", kSendAccountInfo);
        break;
    case kSendAccountInfo:
        SendThen(client, channel, kWaitAccountInfo);
        break;
    case kWaitAccountInfo:
        if (!channel.Poll() ||
            !Checked(client, channel, "GETACCOUNTINFO", text::kAccountCommand, text::kAccountOk))
            break;
        if (!ParseAccountInfo(client, channel)) {
            Fail(client, text::kAccountTags);
            break;
        }
        channel.ReleasePacket();
        client.state = client.nextState;
        break;

    case kBuildEndModule:
        Request(client, channel, "ENDMODULE", kSendEndModule);
        break;
    case kSendEndModule:
        SendThen(client, channel, kWaitEndModule);
        break;
    case kWaitEndModule:
        if (!channel.Poll() || !Checked(client, channel, "ENDMODULE", text::kEndCommand, text::kEndOk))
            break;
        channel.ReleasePacket();
        client.state = kLeave;
        break;

    case kOrderTypes:
        if (!Online(client))
            client.state = kMenuSetup;
        else
            Request(client, channel, "GETORDERTYPEINFO", kSendOrderTypes);
        break;
    case kSendOrderTypes:
        SendThen(client, channel, kWaitOrderTypes);
        break;
    case kWaitOrderTypes:
        if (!channel.Poll() ||
            !Checked(client, channel, "GETORDERTYPEINFO", text::kLimitsCommand, text::kLimitsOk))
            break;
        if (!ParseOrderTypeInfo(cashier.orderTypes, cashier.orderLimits, channel)) {
            Fail(client, text::kLimitsTags);
            break;
        }
        channel.ReleasePacket();
        // Needs the types and limits just parsed, so it cannot run before ParseOrderTypeInfo has
        // succeeded.
        BuildLimitTexts(cashier.orderTypes, cashier.orderLimits,
                        [&](const char* t, const char* title) { client.view->MessageBox(t, title); });
        client.state = kBuildCardInfo;
        client.nextState = kMenuSetup;
        break;

    case kBuildSecurityCode:
        Request(client, channel, "REQUESTSECURITYCODE", kSendSecurityCode);
        break;
    case kSendSecurityCode:
        SendThen(client, channel, kWaitSecurityCode);
        break;
    case kWaitSecurityCode:
        WaitSecurityCode(client, channel);
        break;

    case kBuildCardInfo:
        Request(client, channel, "GETCREDITCARDINFO", kSendCardInfo);
        break;
    case kSendCardInfo:
        SendThen(client, channel, kWaitCardInfo);
        break;
    case kWaitCardInfo:
        WaitCardInfo(client, channel);
        break;

    case kBuildWithdraw:
        if (!BeginRequest(channel, "WITHDRAW"))
            break;
        StartSending(client, kSendingWithdraw);
        // The two modes use different tags: online WriteWithdrawTags writes them from the form,
        // offline a single AMOUNT is sent.
        if (Online(client))
            WriteWithdrawTags(channel, form);
        else
            AddValueTag(channel, "AMOUNT", form.amount.data());
        client.state = kSendWithdraw;
        break;
    case kSendWithdraw:
        if (channel.Send()) {
            ForgetSecrets(form);
            client.state = kPause;
        }
        break;
    case kPause:
        // The answer is not polled for until the countdown reaches zero, so the sending screen
        // stays up that long even if the server replies at once. Deposits have no such pause.
        if (client.view->WaitAnimation(kWaitCountdown, 0) <= 0)
            client.state = kWaitWithdraw;
        break;
    case kWaitWithdraw:
        WaitOrderAnswer(client, channel, true);
        break;

    case kDepositDialog:
        DepositDialog(client);
        break;
    case kWaitContinueRefused:
    case kWaitContinue:
        // Both waits end on the M key flag. The states leading here cleared the flags, so it takes
        // a new press.
        if (client.requestFlags[kFlagM])
            client.state = kMenuSetup;
        break;
    case kWithdrawDialog:
        WithdrawDialog(client);
        break;
    // Reached once the account data has been refreshed; the result panel was already drawn by
    // TakeOrderAnswer, so only the animation and buttons change.
    case kResultShown:
        client.view->WaitAnimation(kWaitStop, 0);
        ClearKeyFlags(client);
        client.view->ClearButtonFlags();
        client.view->EnableButton(kButtonContinue);
        client.view->DrawButtons();
        client.state = kWaitContinue;
        break;

    case kMenu:
        Menu(client);
        break;
    case kMenuSetup:
        MenuSetup(client);
        break;
    case kFatal:
        Fatal(client, channel);
        break;
    case kLeave:
        // Until NotifyExit succeeds the step returns 0 and the state stays, so the caller must
        // keep stepping to get the final result.
        if (channel.NotifyExit())
            return -1;
        break;
    case kLeaveAfterFailure:
        if (channel.NotifyExit())
            return -2;
        break;
    case kRefused:
        Refused(client, channel);
        break;
    // A state number without a case does nothing and is kept.
    default:
        break;
    }
    return 0;
}

} // namespace lumbra::cash
