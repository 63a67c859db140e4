// The multimedia control over the MCI devices: a device type ("waveaudio" or
// "sequencer"), a file name, and commands by word (any case): "Open", "Close", "Prev"
// (back to the start), "Play", "Stop". A device whose file cannot be opened stays
// closed and every later command does nothing: it is silent, and says so only in Error.
#pragma once

#include <string>

#include "platform/kernel/types.h"

namespace forms {

class MMControl {
public:
    // Mode values as the device reports them.
    static constexpr int kModeNotOpen = 524;
    static constexpr int kModeStop = 525;
    static constexpr int kModePlay = 526;

    MMControl() = default;
    ~MMControl();
    MMControl(const MMControl&) = delete;
    MMControl& operator=(const MMControl&) = delete;

    const std::string& DeviceType() const { return type_; }
    void SetDeviceType(std::string type) { type_ = std::move(type); }
    const std::string& FileName() const { return file_; }
    void SetFileName(std::string file) { file_ = std::move(file); }
    // Runs one command; an unknown word sets Error and does nothing else.
    void Command(const std::string& word);
    // kModeNotOpen while closed, else the device's status mode (kModePlay while playing).
    int Mode() const;
    // The last command's MCI error, 0 when it worked.
    unsigned Error() const { return error_; }
    bool IsOpen() const { return device_ != 0; }

private:
    void Open();
    void Close();

    std::string type_;
    std::string file_;
    unsigned device_ = 0;
    unsigned error_ = 0;
};

} // namespace forms
