// The program's one container: an array whose out-of-range reads give a default
// element and whose out-of-range writes are lost, unless it is strict, in which
// case an out-of-range index ends the program.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace zerk {

template <typename T>
struct BoundedArray {
    T* data = nullptr;
    T* fallback = nullptr;  // [0] the default element, [1] the scratch slot
    int32_t count = 0;
    int32_t capacity = 0;   // what the growth policy gives for count
    int32_t allocated = 0;  // the block's real size, at least capacity
    int32_t lowerBound = 0;
    bool strict = false;
    int32_t growthPolicy = 1;

    BoundedArray() : fallback(new T[2]()) {}
    explicit BoundedArray(int32_t n) : fallback(new T[2]()) {
        if (n > 0) {
            data = new T[n]();
            count = capacity = allocated = n;
        }
    }
    BoundedArray(const BoundedArray& other) : fallback(new T[2]()) {
        fallback[0] = other.fallback[0];
        copyContents(other);
    }
    BoundedArray& operator=(const BoundedArray& other) {
        if (this == &other) return *this;
        delete[] data;
        data = nullptr;
        allocated = 0;
        fallback[0] = other.fallback[0];
        copyContents(other);
        return *this;
    }
    ~BoundedArray() {
        delete[] data;
        delete[] fallback;
    }

    T& at(int32_t index) {
        int32_t i = index - lowerBound;
        if (i >= 0 && i < count) return data[i];
        if (strict) std::exit(1);
        fallback[1] = fallback[0];
        return fallback[1];
    }
    const T& at(int32_t index) const { return const_cast<BoundedArray*>(this)->at(index); }

    int32_t size() const { return count; }

    int32_t capacityFor(int32_t n) const {
        if (n <= 0) return 0;
        int32_t p = growthPolicy;
        if (p >= 1 && p <= 5) return (n / p + 1) * p;
        if (p == 6) return (n / 10 + 1) * 10;
        if (p == 7) return (n / 20 + 1) * 20;
        if (p == 8) {
            float k = std::trunc(std::log(float(n)) / std::log(2.0f) + 1.0f);
            return int32_t(std::pow(2.0f, k));
        }
        if (p == 9) {
            float k = std::trunc(std::log(float(n)) / std::log(1.5f) + 1.0f);
            int32_t c = int32_t(std::pow(1.5f, k));
            return c > n ? c : n;
        }
        return 2 * n;  // policy 10 and above; 0 is not a valid policy and lands here too
    }

    // Whenever the policy's capacity changes, the entries past the kept ones read as a fresh
    // block of that capacity would (default elements), as if the array had moved. It moves
    // only when the block is too small or four times too large, and then to twice what is
    // needed, so appending one at a time copies each entry a bounded number of times
    // whatever the policy.
    void resize(int32_t n) {
        if (n < 0) n = 0;
        if (n == count) return;
        int32_t c = capacityFor(n);
        if (c != capacity) {
            int32_t keep = count < n ? count : n;
            if (c == 0 || c > allocated || c < allocated / 4) {
                int32_t size = c <= INT32_MAX / 2 ? 2 * c : c;
                T* block = size > 0 ? new T[size]() : nullptr;
                for (int32_t i = 0; i < keep; ++i) block[i] = data[i];
                delete[] data;
                data = block;
                allocated = size;
            } else {
                for (int32_t i = keep; i < c; ++i) data[i] = T();
            }
            capacity = c;
        }
        count = n;
    }

    // Appending as the callers of the design do it: grow by one, then write the last entry.
    void append(const T& value) {
        resize(count + 1);
        at(count - 1 + lowerBound) = value;
    }

    // Exchanges the whole contents with other without copying an element.
    void swap(BoundedArray& other) {
        std::swap(data, other.data);
        std::swap(fallback, other.fallback);
        std::swap(count, other.count);
        std::swap(capacity, other.capacity);
        std::swap(allocated, other.allocated);
        std::swap(lowerBound, other.lowerBound);
        std::swap(strict, other.strict);
        std::swap(growthPolicy, other.growthPolicy);
    }

private:
    void copyContents(const BoundedArray& other) {
        count = other.count;
        capacity = other.capacity;
        lowerBound = other.lowerBound;
        strict = other.strict;
        growthPolicy = other.growthPolicy;
        // A grid's row view owns no block and reports no capacity; its copy needs room anyway.
        if (capacity < count) capacity = count;
        data = capacity > 0 ? new T[capacity]() : nullptr;
        allocated = capacity;
        for (int32_t i = 0; i < count; ++i) data[i] = other.data[i];
    }
};

// A grid of rows x columns; row(i).at(j) reaches cell (i, j). The row view is shared:
// a reference from row() must not be held across another row() call on the same grid.
template <typename T>
struct BoundedArray2D {
    BoundedArray<T> rowView;
    BoundedArray<T> outOfRangeRow;
    T* cells = nullptr;
    T* defaultCell = nullptr;
    int32_t rows = 0;
    int32_t columns = 0;
    int32_t rowLowerBound = 0;
    int32_t columnLowerBound = 0;
    bool strict = false;

    BoundedArray2D() : defaultCell(new T()) { deriveViews(); }
    BoundedArray2D(int32_t r, int32_t c, const T& value) : defaultCell(new T()) {
        if (r > 0 && c > 0) {
            cells = new T[size_t(r) * size_t(c)];
            for (size_t i = 0; i < size_t(r) * size_t(c); ++i) cells[i] = value;
            rows = r;
            columns = c;
        }
        deriveViews();
    }
    BoundedArray2D(const BoundedArray2D& other) : defaultCell(new T()) { copyFrom(other); }
    BoundedArray2D& operator=(const BoundedArray2D& other) {
        if (this == &other) return *this;
        delete[] cells;
        cells = nullptr;
        copyFrom(other);
        return *this;
    }
    ~BoundedArray2D() {
        rowView.data = nullptr;  // the view never owns the cells
        delete[] cells;
        delete defaultCell;
    }

    BoundedArray<T>& row(int32_t i) {
        int32_t r = i - rowLowerBound;
        if (r >= 0 && r < rows) {
            rowView.data = cells + size_t(r) * size_t(columns);
            rowView.lowerBound = columnLowerBound;
            rowView.strict = strict;
            return rowView;
        }
        if (strict) std::exit(1);
        return outOfRangeRow;
    }

    // Direct cell access with the same rule, for hot paths that must not disturb the row view.
    T get(int32_t i, int32_t j) const {
        int32_t r = i - rowLowerBound, c = j - columnLowerBound;
        if (r >= 0 && r < rows && c >= 0 && c < columns) return cells[size_t(r) * size_t(columns) + c];
        if (strict) std::exit(1);
        return *defaultCell;
    }
    void set(int32_t i, int32_t j, const T& value) {
        int32_t r = i - rowLowerBound, c = j - columnLowerBound;
        if (r >= 0 && r < rows && c >= 0 && c < columns) {
            cells[size_t(r) * size_t(columns) + c] = value;
            return;
        }
        if (strict) std::exit(1);
    }

    void resize(int32_t r, int32_t c) {
        if (r < 0) r = 0;
        if (c < 0) c = 0;
        T* block = (r > 0 && c > 0) ? new T[size_t(r) * size_t(c)]() : nullptr;
        int32_t keepRows = rows < r ? rows : r, keepCols = columns < c ? columns : c;
        for (int32_t i = 0; i < keepRows; ++i)
            for (int32_t j = 0; j < keepCols; ++j)
                block[size_t(i) * size_t(c) + j] = cells[size_t(i) * size_t(columns) + j];
        delete[] cells;
        cells = block;
        rows = r;
        columns = c;
        rowView.data = nullptr;
        rowView.count = columns;
    }

    // Exchanges the whole grid with other without copying a cell.
    void swap(BoundedArray2D& other) {
        std::swap(cells, other.cells);
        std::swap(defaultCell, other.defaultCell);
        std::swap(rows, other.rows);
        std::swap(columns, other.columns);
        std::swap(rowLowerBound, other.rowLowerBound);
        std::swap(columnLowerBound, other.columnLowerBound);
        std::swap(strict, other.strict);
        rowView.swap(other.rowView);
        outOfRangeRow.swap(other.outOfRangeRow);
    }

private:
    void deriveViews() {
        rowView.data = nullptr;
        rowView.count = columns;
        rowView.capacity = 0;
        rowView.lowerBound = columnLowerBound;
        rowView.strict = strict;
        rowView.fallback[0] = *defaultCell;
        outOfRangeRow.fallback[0] = *defaultCell;
    }
    void copyFrom(const BoundedArray2D& other) {
        rows = other.rows;
        columns = other.columns;
        rowLowerBound = other.rowLowerBound;
        columnLowerBound = other.columnLowerBound;
        strict = other.strict;
        *defaultCell = *other.defaultCell;
        size_t n = size_t(rows) * size_t(columns);
        cells = n > 0 ? new T[n] : nullptr;
        for (size_t i = 0; i < n; ++i) cells[i] = other.cells[i];
        deriveViews();
    }
};

}  // namespace zerk
