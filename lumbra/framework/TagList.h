// The tag/value list that is the body of every packet, and its text form.
//
// Text form: pairs written as tag "=" value, joined by "&". A blank is written as "+";
// "%", "&", "+" and "=" as "%25", "%26", "%2B", "%3D"; every other byte as it is. The
// reader also takes lower-case hexadecimal digits.
//
// Texts are C strings: a missing text (null) stays missing, and a decoded "%00" ends the
// text it stands in, as it would in a NUL-terminated buffer.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace lumbra {

// Equality of two texts under the list's rule: same length, and every byte equal once
// bit 5 (0x20) is set in both. Letters compare without regard to case; a few other pairs
// that differ only in bit 5 ("@" and "`", "[" to "_" and "{" to DEL) compare equal too.
// Missing texts are equal to nothing. Equality only: there is no ordering.
bool TagTextEqual(const char* a, const char* b);

class TagList;

// One pair. Owns copies of its texts.
class TagCell {
public:
    TagCell(const char* tag, const char* value);

    const char* Tag() const { return tag ? tag->c_str() : nullptr; }
    const char* Value() const { return value ? value->c_str() : nullptr; }
    TagCell* Next() const { return next.get(); }

    // Replaces the value by a copy of `text` (null makes it missing).
    void SetValue(const char* text);
    // 1 when the value equals `text` under TagTextEqual, else 0.
    int ValueIs(const char* text) const;

private:
    friend class TagList;
    std::optional<std::string> tag;
    std::optional<std::string> value;
    std::unique_ptr<TagCell> next;
};

// An ordered list of pairs; a tag may occur any number of times. Readers find repeated
// tags by calling Find again from the cell after the last hit.
class TagList {
public:
    TagList() = default;
    ~TagList();
    TagList(const TagList&) = delete;
    TagList& operator=(const TagList&) = delete;

    TagCell* Head() const { return head.get(); }

    // Appends a cell with copies of both texts; null (and nothing appended) when memory
    // runs out.
    TagCell* Add(const char* tag, const char* value);
    // Links an existing cell (and whatever follows it) at the end; returns it.
    TagCell* Append(std::unique_ptr<TagCell> cell);
    // The first cell at or after `from` (the head when `from` is null) whose tag equals
    // `name`; `from` itself is tested. Null when there is none. Note that a search "from
    // the cell after the last one" (null) starts again at the head.
    TagCell* Find(const char* name, TagCell* from = nullptr) const;
    // The cell after `cell`; null for null.
    static TagCell* Next(const TagCell* cell) { return cell ? cell->Next() : nullptr; }
    // The value of the first cell whose tag equals `name`, or null.
    const char* GetValue(const char* name) const;
    // Frees every cell; the list is empty afterwards.
    void Clear();
    // Moves every cell of `other` to the end of this list, in order and without copying;
    // `other` is empty afterwards.
    void TakeAll(TagList& other);

    // The text form of the whole list (empty text for an empty list); nullopt when memory
    // runs out.
    std::optional<std::string> ToText() const;
    // Parses a text form and appends its pairs (the list is not emptied first). Returns
    // the number of pairs appended. Any byte sequence parses; a "%" that is not followed
    // by two hexadecimal digits is kept as it stands.
    int FromText(const char* text);

private:
    std::unique_ptr<TagCell> head;
    // Last cell, so that a long packet parses in linear time; it changes nothing of the
    // order or the results.
    TagCell* tail = nullptr;
};

} // namespace lumbra
