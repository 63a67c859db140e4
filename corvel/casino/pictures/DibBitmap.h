// Pictures of the Corvel programs: a device-independent bitmap (a .bmp file or a bitmap
// resource) converted once with a palette into a device bitmap in its own memory DC,
// drawn by block transfers. CMaskedBitmap adds the mask of its transparent pixels (the
// device byte 0, pure black), drawn AND then OR.
#pragma once

#include <memory>

#include "platform/afx/afx.h"

namespace corvel {

class CDibBitmap {
public:
    // From a .bmp file: an unreadable picture shows "<file> - error reading DIB file."
    // and leaves an empty bitmap; a file that cannot be opened throws CFileException.
    CDibBitmap(afx::CDC* parentDc, const char* fileName, afx::CPalette* palette);
    // From a bitmap resource of the program.
    CDibBitmap(afx::CDC* parentDc, afx::UINT resourceId, afx::CPalette* palette);
    // An empty surface of one colour (the palette is not owned).
    CDibBitmap(afx::CDC* parentDc, afx::CPalette* palette, int width, int height, afx::COLORREF colour);
    virtual ~CDibBitmap();
    CDibBitmap(const CDibBitmap&) = delete;
    CDibBitmap& operator=(const CDibBitmap&) = delete;

    bool Loaded() const { return bitmap.GetSafeHandle() != nullptr; }
    // The whole picture at (x, y), or a part of it.
    void Draw(afx::CDC* target, int x, int y);
    void Draw(afx::CDC* target, int x, int y, int w, int h, int sx, int sy);

    afx::CDC dc;
    afx::CBitmap bitmap;
    afx::CPalette* palette = nullptr;
    int width = 0;
    int height = 0;
    bool ownsPalette = false;

protected:
    // The picture's bytes as a .bmp file; signature: the file's "BM" was checked.
    void Convert(afx::CDC* parentDc, const std::vector<uint8_t>& file, const char* name);
    void Fail(const char* name);

private:
    std::unique_ptr<afx::CPalette> ownPalette_;
    afx::CBitmap* oldBitmap_ = nullptr;
};

class CMaskedBitmap : public CDibBitmap {
public:
    CMaskedBitmap(afx::CDC* parentDc, const char* fileName, afx::CPalette* palette);
    ~CMaskedBitmap() override;

    // The part (sx, sy, w, h) at (x, y), its transparent pixels keeping the target's.
    void DrawMasked(afx::CDC* target, int x, int y, int w, int h, int sx, int sy);

    afx::CDC maskDc;
    afx::CBitmap maskBitmap;

private:
    void MakeMask();
    afx::CBitmap* oldMask_ = nullptr;
};

// The mask of a picture's device bytes: 255 where the byte is 0 (transparent), else 0.
std::vector<uint8_t> TransparencyMask(const std::vector<uint8_t>& deviceBytes);

} // namespace corvel
