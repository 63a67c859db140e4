// CFlcPlayer: plays the table's FLC animations (the wheel and the number ring). The whole
// file is read into memory; one frame at a time is decoded into an 8-bit frame buffer and
// painted at a fixed point of the view as a top-down DIB with the animation's own colours.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/kernel/types.h"

class CFlcPlayer {
public:
    // 40-byte bitmap info header and 256 colour entries (blue, green, red, 0).
    static constexpr size_t kBitmapInfoSize = 40 + 256 * 4;
    using BitmapInfo = std::array<uint8_t, kBitmapInfoSize>;

    // Sets the frame to the device: (dc, x, y, bitmap info, top-down rows, width, height).
    // The width is the frame's, cut to a multiple of 4; rows are that wide.
    using Painter =
        std::function<void(win::HDC, int, int, const BitmapInfo&, std::span<const uint8_t>, int, int)>;

    enum Error {
        kNoError = 0,
        kNoMemory = 1,
        kBadHeader = 2,
        kCannotOpen = 3,
        kNotFlc = 4,
        kBadFrameHeader = 5,
        kBadData = 6,
    };
    static const char* ErrorText(int code);

    // Paints into the DC it is given (PaintFlcFrame) until SetPainter says otherwise.
    CFlcPlayer();
    CFlcPlayer(const CFlcPlayer&) = delete;
    CFlcPlayer& operator=(const CFlcPlayer&) = delete;

    win::BOOL Open(win::HDC dc, const char* fileName, int x, int y);
    // The same from bytes already in memory.
    win::BOOL OpenMemory(win::HDC dc, std::vector<uint8_t> file, int x, int y);
    void Close();
    void Start(win::HDC dc);
    void Stop() { playing_ = false; }
    win::BOOL Step(win::HDC dc);
    void Redraw(win::HDC dc);
    win::BOOL Rewind(win::HDC dc);

    void SetPainter(Painter painter) { painter_ = std::move(painter); }

    bool IsLoaded() const { return loaded_; }
    bool IsPlaying() const { return playing_; }
    bool IsVisible() const { return visible_; }
    int FrameCounter() const { return frameCounter_; }
    int LastFrame() const { return lastFrame_; }
    int LastError() const { return lastError_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Rows top to bottom, Width() x Height().
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    const BitmapInfo& Info() const { return bitmapInfo_; }

private:
    // A whole frame header of the frame type at this offset, the frame inside the file.
    bool FrameAt(size_t at) const;
    bool DecodeFrame(win::HDC dc);
    bool DecodeChunk(uint16_t type, std::span<const uint8_t> data);
    bool Colours(std::span<const uint8_t> data, bool sixBit);
    bool DeltaFlc(std::span<const uint8_t> data);
    bool DeltaFli(std::span<const uint8_t> data);
    bool ByteRun(std::span<const uint8_t> data);
    bool Copy(std::span<const uint8_t> data);
    void Put(int64_t x, int64_t y, uint8_t colour);
    void Paint(win::HDC dc);
    win::BOOL Fail(int code);

    bool visible_ = false, loaded_ = false, playing_ = false, paletteAllowed_ = false;
    int lastFrame_ = 0, frameCounter_ = 0, lastError_ = kNoError;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    std::vector<uint8_t> file_;
    size_t position_ = 0;
    size_t frameOffset1_ = 0, frameOffset2_ = 0;
    std::vector<uint8_t> pixels_;
    BitmapInfo bitmapInfo_{};
    std::array<uint8_t, 256> colourMap_{};
    Painter painter_;
};
