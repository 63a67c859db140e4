/*
 * Turns command records into calls of the Mci functions. The flags in fdwCommand say which fields
 * of the record count, and optional fields are read only when their flag is set. A missing record
 * or string is refused before any device is touched, and results are written back only on success.
 */
#include "platform/media/mci.h"
#include "platform/media/mci_core.h"

namespace win {

using namespace media;

namespace {

template <class P> P* Parms(DWORD_PTR p)
{
    return reinterpret_cast<P*>(p);
}

// One cast serves all commands because MCI parameter records begin with dwCallback, as
// MCI_GENERIC_PARMS does.
HWND CallbackOf(DWORD_PTR parms)
{
    return parms ? reinterpret_cast<HWND>(Parms<MCI_GENERIC_PARMS>(parms)->dwCallback) : nullptr;
}

} // namespace

MCIERROR mciSendCommand(MCIDEVICEID IDDevice, UINT uMsg, DWORD_PTR fdwCommand, DWORD_PTR dwParam)
{
    bool notify = fdwCommand & MCI_NOTIFY;
    // The window to notify is in the record, so even a pause or stop needs one when MCI_NOTIFY is
    // set.
    if (notify && !dwParam)
        return MCIERR_NULL_PARAMETER_BLOCK;
    HWND window = notify ? CallbackOf(dwParam) : nullptr;
    // Close may name all devices, and open does not use IDDevice; the other commands need one
    // device.
    if (IDDevice == MCI_ALL_DEVICE_ID && uMsg != MCI_CLOSE && uMsg != MCI_OPEN)
        return MCIERR_UNSUPPORTED_FUNCTION;

    switch (uMsg) {
    case MCI_OPEN: {
        if (!dwParam)
            return MCIERR_NULL_PARAMETER_BLOCK;
        auto* p = Parms<MCI_OPEN_PARMS>(dwParam);
        constexpr DWORD kTypeById = 0x00001000;
        // Refused before lpstrDeviceType is read, since with this flag the field holds a number
        // and not a string address.
        if (fdwCommand & kTypeById)
            return MCIERR_UNSUPPORTED_FUNCTION;
        MciOpenRequest req;
        if (fdwCommand & MCI_OPEN_TYPE) {
            if (!p->lpstrDeviceType)
                return MCIERR_MISSING_PARAMETER;
            req.type = p->lpstrDeviceType;
        }
        if (fdwCommand & MCI_OPEN_ELEMENT) {
            if (!p->lpstrElementName)
                return MCIERR_MISSING_PARAMETER;
            req.element = p->lpstrElementName;
        }
        if (fdwCommand & MCI_OPEN_ALIAS) {
            if (!p->lpstrAlias)
                return MCIERR_MISSING_PARAMETER;
            req.alias = p->lpstrAlias;
        }
        MCIDEVICEID id = 0;
        MCIERROR e = MciOpen(req, id, notify, window);
        if (e == 0)
            p->wDeviceID = id;
        return e;
    }
    case MCI_PLAY: {
        // Left empty, from means the current position and to means the end of the sound, so
        // MCI_FROM with 0 differs from no MCI_FROM.
        std::optional<DWORD> from, to;
        if (fdwCommand & (MCI_FROM | MCI_TO)) {
            if (!dwParam)
                return MCIERR_NULL_PARAMETER_BLOCK;
            auto* p = Parms<MCI_PLAY_PARMS>(dwParam);
            if (fdwCommand & MCI_FROM)
                from = p->dwFrom;
            if (fdwCommand & MCI_TO)
                to = p->dwTo;
        }
        return MciPlay(IDDevice, from, to, notify, window, fdwCommand & MCI_WAIT);
    }
    case MCI_PAUSE:
        return MciPause(IDDevice, notify, window);
    case MCI_RESUME:
        return MciResume(IDDevice, notify, window);
    case MCI_STOP:
        return MciStop(IDDevice, notify, window);
    case MCI_SEEK: {
        // Start and end need no record. If flags are combined, start wins over end, and both win
        // over MCI_TO.
        if (fdwCommand & MCI_SEEK_TO_START)
            return MciSeek(IDDevice, SeekTarget::Start, 0, notify, window);
        if (fdwCommand & MCI_SEEK_TO_END)
            return MciSeek(IDDevice, SeekTarget::End, 0, notify, window);
        if (!(fdwCommand & MCI_TO))
            return MCIERR_MISSING_PARAMETER;
        if (!dwParam)
            return MCIERR_NULL_PARAMETER_BLOCK;
        return MciSeek(IDDevice, SeekTarget::Position, Parms<MCI_SEEK_PARMS>(dwParam)->dwTo, notify, window);
    }
    case MCI_CLOSE:
        return MciClose(IDDevice, notify, window);
    case MCI_STATUS: {
        if (!dwParam)
            return MCIERR_NULL_PARAMETER_BLOCK;
        if (!(fdwCommand & MCI_STATUS_ITEM))
            return MCIERR_MISSING_PARAMETER;
        auto* p = Parms<MCI_STATUS_PARMS>(dwParam);
        DWORD_PTR value = 0;
        MCIERROR e = MciStatus(IDDevice, p->dwItem, value);
        if (e == 0)
            p->dwReturn = value;
        return e;
    }
    default:
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
}

} // namespace win
