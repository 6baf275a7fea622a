#pragma once

// A stable sort that stays safe with an order that is not a strict weak ordering (one where a
// and b can each come first, or where "comes first" is not transitive): it only ever compares
// elements inside the range, every element is written out exactly once, and it ends after
// log2(n) passes whatever the order answers. Where the order is consistent the result is the
// one std::stable_sort gives.
//
// Bottom-up merge sort: runs of 1, 2, 4 ... are merged, taking from the right run only when its
// head comes strictly first, so equal elements keep their order. It needs scratch room for n
// elements; without it an insertion sort gives the same order in n^2 / 2 steps.

#include <cstddef>
#include <utility>

template <class T, class ComesFirst>
void OrvoInsertionSort(T* data, size_t count, ComesFirst comesFirst) {
    for (size_t i = 1; i < count; ++i) {
        size_t j = i;
        while (j > 0 && comesFirst(data[j], data[j - 1])) {
            std::swap(data[j], data[j - 1]);
            --j;
        }
    }
}

// Sorts data[0, count); scratch holds count elements (or is null).
template <class T, class ComesFirst>
void OrvoStableMergeSort(T* data, size_t count, T* scratch, ComesFirst comesFirst) {
    if (count < 2) return;
    if (scratch == nullptr) {
        OrvoInsertionSort(data, count, comesFirst);
        return;
    }
    T* from = data;
    T* to = scratch;
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t left = 0; left < count; left += 2 * width) {
            const size_t middle = left + width < count ? left + width : count;
            const size_t right = middle + width < count ? middle + width : count;
            size_t a = left, b = middle, out = left;
            while (a < middle && b < right) to[out++] = comesFirst(from[b], from[a]) ? from[b++] : from[a++];
            while (a < middle) to[out++] = from[a++];
            while (b < right) to[out++] = from[b++];
        }
        std::swap(from, to);
    }
    if (from != data)
        for (size_t i = 0; i < count; ++i) data[i] = from[i];
}
