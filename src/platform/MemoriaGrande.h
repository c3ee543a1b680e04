#pragma once
// Large arrays that a computation fills from end to end once (a terrain model of a million
// points holds several of tens of megabytes). The system backs fresh memory page by page,
// each first touch of 4 KB a fault of its own; asked to, Linux backs such an array with 2 MB
// pages instead, which cuts the faults five hundredfold. A hint only: where the system does
// not take it, nothing changes.
#include <cstddef>
#include <vector>

// Advises large pages for the whole 2 MB pages inside [inizio, inizio + byte).
void ConsigliaPagineGrandi(void* inizio, std::size_t byte);

// Room for n elements in `v`, advised as above; the elements are not made.
template <class T> void RiservaGrande(std::vector<T>& v, std::size_t n) {
    v.reserve(n);
    ConsigliaPagineGrandi(v.data(), n * sizeof(T));
}
