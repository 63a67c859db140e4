/*
 * Collects drawn elements on one picture and remembers the rectangle claimed by each. Placing
 * never rejects anything: regions are recorded as given, and Check, called once the sheet is
 * complete, judges them together and reports the problems in a single error.
 */
#include "assets/Sheet.h"

#include "assets/Error.h"

namespace assets {

SpriteSheet::SpriteSheet(std::string name, int width, int height, Rgb background)
    : name_(std::move(name)), picture_(width, height, Argb(background))
{
}

void SpriteSheet::Place(const std::string& element, const Rect& at, const Image& picture)
{
    regions_.push_back({element, at, true});
    // Cropping to the region's size keeps an oversized picture from spilling over its neighbours.
    picture_.Paste(picture.Crop({0, 0, at.w, at.h}), at.x, at.y);
}

void SpriteSheet::PlaceLoose(const std::string& element, const Rect& at, const Image& picture)
{
    // Not fixed, so Check skips it when looking for overlaps but still requires it to lie within
    // the sheet.
    regions_.push_back({element, at, false});
    picture_.Paste(picture.Crop({0, 0, at.w, at.h}), at.x, at.y);
}

void SpriteSheet::Reserve(const std::string& element, const Rect& at)
{
    regions_.push_back({element, at, true});
}

static std::string Describe(const Rect& r)
{
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + "x" +
           std::to_string(r.h) + ")";
}

void SpriteSheet::Check() const
{
    std::string problems;
    const Rect sheet{0, 0, picture_.width, picture_.height};
    for (const auto& r : regions_) {
        // Empty or negative sizes are reported here too.
        if (r.rect.w <= 0 || r.rect.h <= 0 || r.rect.x < 0 || r.rect.y < 0 || r.rect.Right() > sheet.w ||
            r.rect.Bottom() > sheet.h)
            problems += "\n  " + r.element + " " + Describe(r.rect) + " lies outside the sheet " +
                        std::to_string(sheet.w) + "x" + std::to_string(sheet.h);
    }
    for (size_t i = 0; i < regions_.size(); ++i)
        for (size_t j = i + 1; j < regions_.size(); ++j) {
            const auto &a = regions_[i], &b = regions_[j];
            if (a.fixed && b.fixed && a.rect.Overlaps(b.rect))
                problems += "\n  " + a.element + " " + Describe(a.rect) + " overlaps " + b.element + " " +
                            Describe(b.rect);
        }
    if (!problems.empty())
        throw AssetError("sheet " + name_ + ":" + problems);
}

} // namespace assets
