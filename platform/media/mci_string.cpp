/*
 * Runs MCI commands given as text. mciSendString splits the line into words, where the first is
 * the command, the second the device and the rest its options, and then calls the matching
 * function of mci_core.h. ParseOptions reads the options of every command but status, whose
 * remaining words name the item asked for. Only open and status write an answer, as text through
 * Answer. Nothing is remembered here between calls: open devices are found again by name through
 * MciFind.
 */
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/media/mci.h"
#include "platform/media/mci_core.h"

namespace win {

using namespace media;

namespace {

// Letter case is ignored, so "PLAY" and "play" are the same word.
bool Is(const std::string& word, const char* keyword)
{
    return strcasecmp(word.c_str(), keyword) == 0;
}

// Blank-separated words; a double-quoted word may hold blanks.
MCIERROR Split(const char* text, std::vector<std::string>& words)
{
    const char* p = text;
    while (*p) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            break;
        std::string w;
        if (*p == '"') {
            // There is no escape for a quote inside quotes. The closing quote ends the word even
            // with no blank after it, and "" gives an empty word. A quote in the middle of an
            // unquoted word is an ordinary character.
            const char* close = std::strchr(p + 1, '"');
            if (!close)
                return MCIERR_NO_CLOSING_QUOTE;
            w.assign(p + 1, close);
            p = close + 1;
        } else {
            while (*p && *p != ' ' && *p != '\t')
                w += *p++;
        }
        words.push_back(std::move(w));
    }
    return 0;
}

// Accepts a word only if all of it is an unsigned decimal number: "1500" passes, while an empty
// word, "-1", "12x" and a value too large for a DWORD give no number.
std::optional<DWORD> Number(const std::string& w)
{
    DWORD v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size())
        return std::nullopt;
    return v;
}

MCIERROR Answer(const std::string& text, LPSTR out, UINT size)
{
    // A caller that wants no text may pass no buffer; the command has still succeeded.
    if (!out || size == 0)
        return 0;
    // The terminator counts too: "12" needs a buffer of 3. A text that does not fit is not copied
    // in part, unlike the error texts of mciGetErrorString.
    if (text.size() + 1 > size)
        return MCIERR_PARAM_OVERFLOW;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return 0;
}

// The words after a command's device name: the flags common to every command and the
// command's own keywords.
struct Options {
    bool notify = false;
    // Of the commands here, only play hands this on.
    bool wait = false;
    std::optional<DWORD> from, to;
    // The seek target stays text because it may be a word as well as a number.
    std::optional<std::string> type, alias, seekTo;
};

// Reads the words from index i on. A keyword is accepted only for the command it belongs to, so
// "from" is refused outside play. If a keyword is repeated, the last value counts; "shareable" is
// accepted without effect. Since mciSendString parses before it calls the device, a bad option
// leaves the device untouched.
MCIERROR ParseOptions(const std::vector<std::string>& w, size_t i, const char* command, Options& o)
{
    bool isOpen = Is(command, "open"), isPlay = Is(command, "play"), isSeek = Is(command, "seek");
    for (; i < w.size(); ++i) {
        const std::string& k = w[i];
        // Moves i on to the value, so that the loop's ++i then steps past it and does not read it
        // as a keyword. k still refers to the keyword. At the end of the command it gives null and
        // leaves i alone.
        auto value = [&]() -> const std::string* { return i + 1 < w.size() ? &w[++i] : nullptr; };
        if (Is(k, "notify")) {
            o.notify = true;
        } else if (Is(k, "wait")) {
            o.wait = true;
        } else if (isOpen && Is(k, "shareable")) {
        } else if (isOpen && (Is(k, "type") || Is(k, "alias"))) {
            const std::string* v = value();
            if (!v)
                return MCIERR_MISSING_STRING_ARGUMENT;
            (Is(k, "type") ? o.type : o.alias) = *v;
        } else if ((isPlay && Is(k, "from")) || ((isPlay || isSeek) && Is(k, "to"))) {
            const std::string* v = value();
            if (!v)
                return MCIERR_MISSING_STRING_ARGUMENT;
            if (isSeek) {
                // mciSendString later tells "start", "end" and a number apart.
                o.seekTo = *v;
                continue;
            }
            auto n = Number(*v);
            if (!n)
                return MCIERR_BAD_INTEGER;
            (Is(k, "from") ? o.from : o.to) = *n;
        } else {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
    }
    return 0;
}

// An unlisted value falls to the default along with MCI_MODE_NOT_READY, so the caller gets a text
// in every case.
const char* ModeText(DWORD_PTR mode)
{
    switch (mode) {
    case MCI_MODE_PLAY:
        return "playing";
    case MCI_MODE_PAUSE:
        return "paused";
    case MCI_MODE_STOP:
        return "stopped";
    case MCI_MODE_SEEK:
        return "seeking";
    case MCI_MODE_OPEN:
        return "open";
    default:
        return "not ready";
    }
}

// All words after the device name together form the item, matched as a whole against the table;
// the device is asked only after a match.
MCIERROR Status(MCIDEVICEID id, const std::vector<std::string>& w, LPSTR out, UINT size)
{
    if (w.size() < 3)
        return MCIERR_MISSING_PARAMETER;
    std::string item;
    // Joins the words with single blanks, so "number   of  tracks" still matches "number of
    // tracks".
    for (size_t i = 2; i < w.size(); ++i)
        item += (i > 2 ? " " : "") + w[i];
    struct Item {
        const char* words;
        DWORD code;
    };
    static const Item kItems[] = {{"mode", MCI_STATUS_MODE},
                                  {"position", MCI_STATUS_POSITION},
                                  {"length", MCI_STATUS_LENGTH},
                                  {"ready", MCI_STATUS_READY},
                                  {"number of tracks", MCI_STATUS_NUMBER_OF_TRACKS},
                                  {"port", MCI_SEQ_STATUS_PORT}};
    for (const auto& it : kItems) {
        if (!Is(item, it.words))
            continue;
        DWORD_PTR v = 0;
        if (MCIERROR e = MciStatus(id, it.code, v))
            return e;
        if (it.code == MCI_STATUS_MODE)
            return Answer(ModeText(v), out, size);
        if (it.code == MCI_STATUS_READY)
            return Answer(v ? "true" : "false", out, size);
        // The item must be checked as well as the value: a length that happens to be 65535 has to
        // come out as a number.
        if (it.code == MCI_SEQ_STATUS_PORT && v == MCI_SEQ_MAPPER)
            return Answer("mapper", out, size);
        return Answer(std::to_string(v), out, size);
    }
    return MCIERR_UNRECOGNIZED_KEYWORD;
}

} // namespace

MCIERROR mciSendString(LPCSTR lpstrCommand, LPSTR lpstrReturnString, UINT uReturnLength, HWND hwndCallback)
{
    // Cleared before anything can fail, so every error returns with an empty answer.
    if (lpstrReturnString && uReturnLength)
        lpstrReturnString[0] = '\0';
    if (!lpstrCommand)
        return MCIERR_MISSING_PARAMETER;
    std::vector<std::string> w;
    if (MCIERROR e = Split(lpstrCommand, w))
        return e;
    if (w.empty())
        return MCIERR_UNRECOGNIZED_COMMAND;
    const std::string& command = w[0];
    static const char* const kCommands[] = {"open", "play", "pause", "resume",
                                            "stop", "seek", "close", "status"};
    bool known = false;
    for (const char* c : kCommands)
        known = known || Is(command, c);
    // Tested before the device name: "jump" alone is an unknown command, while "play" alone lacks
    // a device name.
    if (!known)
        return MCIERR_UNRECOGNIZED_COMMAND;
    if (w.size() < 2)
        return MCIERR_MISSING_DEVICE_NAME;

    if (Is(command, "open")) {
        Options o;
        if (MCIERROR e = ParseOptions(w, 2, "open", o))
            return e;
        MciOpenRequest req;
        const std::string& target = w[1];
        // The combined form "sequencer!song.mid" gives type "sequencer" and element "song.mid". It
        // is split at the first '!' and takes precedence over a type option.
        if (auto bang = target.find('!'); bang != std::string::npos) {
            req.type = target.substr(0, bang);
            req.element = target.substr(bang + 1);
        } else if (o.type) {
            req.type = *o.type;
            req.element = target;
        } else if (Is(target, "sequencer") || Is(target, "waveaudio")) {
            // A bare device type opens the device without a file.
            req.type = target;
        } else {
            req.element = target;
        }
        req.alias = o.alias.value_or("");
        MCIDEVICEID id = 0;
        if (MCIERROR e = MciOpen(req, id, o.notify, hwndCallback))
            return e;
        return Answer(std::to_string(id), lpstrReturnString, uReturnLength);
    }

    // Must come before the lookup, since "all" stands for every device here and is not looked up
    // as a name.
    if (Is(command, "close") && Is(w[1], "all")) {
        Options o;
        if (MCIERROR e = ParseOptions(w, 2, "close", o))
            return e;
        return MciClose(MCI_ALL_DEVICE_ID, o.notify, hwndCallback);
    }
    auto id = MciFind(w[1]);
    if (!id)
        return MCIERR_INVALID_DEVICE_NAME;
    // Must come before ParseOptions, which would refuse item words such as "mode" as unknown
    // keywords.
    if (Is(command, "status"))
        return Status(*id, w, lpstrReturnString, uReturnLength);

    Options o;
    if (MCIERROR e = ParseOptions(w, 2, command.c_str(), o))
        return e;
    // A window given without "notify" is dropped here, so that no notification is tied to it.
    HWND window = o.notify ? hwndCallback : nullptr;
    if (Is(command, "play"))
        return MciPlay(*id, o.from, o.to, o.notify, window, o.wait);
    if (Is(command, "pause"))
        return MciPause(*id, o.notify, window);
    if (Is(command, "resume"))
        return MciResume(*id, o.notify, window);
    if (Is(command, "stop"))
        return MciStop(*id, o.notify, window);
    if (Is(command, "close"))
        return MciClose(*id, o.notify, window);
    // seek
    if (!o.seekTo)
        return MCIERR_MISSING_PARAMETER;
    // Every other known command has returned by now, so this is seek. The two words are tried
    // before the number, which would refuse them.
    if (Is(*o.seekTo, "start"))
        return MciSeek(*id, SeekTarget::Start, 0, o.notify, window);
    if (Is(*o.seekTo, "end"))
        return MciSeek(*id, SeekTarget::End, 0, o.notify, window);
    auto n = Number(*o.seekTo);
    if (!n)
        return MCIERR_BAD_INTEGER;
    return MciSeek(*id, SeekTarget::Position, *n, o.notify, window);
}

} // namespace win
