// A doubly linked list of data pointers with one cursor: the playback logs, the card
// shuffle and the main client's module and upgrade lists.
//
// The list owns its cells, never implicitly its data: RemoveCurrent, RemoveByData, Clear
// and the destructor leave the data alone; ClearAndFree and FreeCurrentData delete it.
// Whoever appends heap data decides which of the two it calls.
#pragma once

#include <memory>
#include <new>

namespace lumbra {

template <class T> struct PointerCell {
    std::unique_ptr<PointerCell> next;
    PointerCell* prev = nullptr;
    T* data = nullptr;
};

template <class T> class PointerList {
public:
    PointerList() = default;
    ~PointerList() { Clear(); }
    PointerList(const PointerList&) = delete;
    PointerList& operator=(const PointerList&) = delete;

    // Appends a cell at the end. On an empty list the cursor lands on the new cell;
    // otherwise it stays where it is (after a finished walk: at the end). 0 when the cell
    // cannot be made.
    int Append(T* data)
    {
        std::unique_ptr<PointerCell<T>> cell(new (std::nothrow) PointerCell<T>);
        if (!cell)
            return 0;
        cell->data = data;
        cell->prev = last;
        PointerCell<T>* added = cell.get();
        if (last)
            last->next = std::move(cell);
        else
            first = std::move(cell);
        if (!last)
            cursor = added;
        last = added;
        return 1;
    }

    // Cursor to the first cell; 1 when the list is not empty.
    int Rewind()
    {
        cursor = first.get();
        return cursor ? 1 : 0;
    }
    // Cursor to the last cell; 1 when there is one.
    int Last()
    {
        cursor = last;
        return cursor ? 1 : 0;
    }
    int HasCurrent() const { return cursor ? 1 : 0; }
    // The data under the cursor, null at the end.
    T* Get() const { return cursor ? cursor->data : nullptr; }
    // Cursor to the following cell; 1 when it lands on one. At the end it stays there.
    int Next()
    {
        if (!cursor)
            return 0;
        cursor = cursor->next.get();
        return cursor ? 1 : 0;
    }
    // Cursor to the cell before the current one; 1 when there is one. Needs a current
    // cell: at the end nothing moves and the result is 0. From the first cell the cursor
    // goes to the end.
    int Previous()
    {
        if (!cursor)
            return 0;
        cursor = cursor->prev;
        return cursor ? 1 : 0;
    }

    // Unlinks and frees the cell under the cursor (never its data); the cursor moves to
    // the cell that followed. 0 when the cursor was at the end.
    int RemoveCurrent()
    {
        if (!cursor)
            return 0;
        PointerCell<T>* gone = cursor;
        PointerCell<T>* prev = gone->prev;
        std::unique_ptr<PointerCell<T>> after = std::move(gone->next);
        if (after)
            after->prev = prev;
        else
            last = prev;
        cursor = after.get();
        // Re-linking the follower releases the owner of the removed cell.
        if (prev)
            prev->next = std::move(after);
        else
            first = std::move(after);
        return 1;
    }
    // Removes the first cell holding exactly this pointer, as RemoveCurrent does; 0 when
    // no cell holds it. The cursor ends on the follower of the removed cell.
    int RemoveByData(const T* data)
    {
        for (Rewind(); cursor; Next())
            if (cursor->data == data)
                return RemoveCurrent();
        return 0;
    }
    // Deletes the data under the cursor and clears it in the cell; 1 when something was
    // freed.
    int FreeCurrentData()
    {
        if (!cursor || !cursor->data)
            return 0;
        delete cursor->data;
        cursor->data = nullptr;
        return 1;
    }

    // Frees every cell but not the data.
    void Clear()
    {
        // Unlinked from the front so that a long list never unwinds recursively.
        while (first)
            first = std::move(first->next);
        last = nullptr;
        cursor = nullptr;
    }
    // Frees every cell and deletes the data each one points to.
    void ClearAndFree()
    {
        for (PointerCell<T>* c = first.get(); c; c = c->next.get()) {
            delete c->data;
            c->data = nullptr;
        }
        Clear();
    }

    PointerCell<T>* First() const { return first.get(); }
    PointerCell<T>* Cursor() const { return cursor; }

private:
    std::unique_ptr<PointerCell<T>> first;
    PointerCell<T>* last = nullptr;
    PointerCell<T>* cursor = nullptr;
};

} // namespace lumbra
