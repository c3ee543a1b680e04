#pragma once
// Room made ahead on the heap for a burst of small allocations that stay, such as the records
// of a drawing being read, asked of the system in huge pages where it grants them on request.
// Each first touch of a 4 KB page costs the process a trap, and on a virtual machine a dear
// one: the records of a large drawing touch tens of thousands of pages, which took most of a
// first read's time, where a huge page takes one trap for 2 MB. What is allocated stays the
// same; with another allocator, or off the main heap (a thread's own arena), nothing happens.
#include <cstddef>
#include <memory>

class RiservaMemoria {
  public:
    // While the object lives, the heap grows at least `byte` at a time. With `anticipa`, a
    // thread of its own enters the heap's room a few megabytes ahead of what the allocator has
    // handed out (see Controlla): the system clears each fresh page on that thread, beside the
    // work that fills the room, instead of in the middle of it.
    explicit RiservaMemoria(size_t byte, bool anticipa = false);
    // The heap's growth back to the allocator's default; the room left unused goes back to the
    // system as the allocator trims it.
    ~RiservaMemoria();
    RiservaMemoria(const RiservaMemoria&) = delete;
    RiservaMemoria& operator=(const RiservaMemoria&) = delete;

    // Asks huge pages for the room the heap has taken since the last call: call it now and
    // then while allocating (a call costs no system call unless the heap grew). With `avanti`
    // false the thread enters no more of the room: near the end of the burst, room entered past
    // what it takes would only add to the peak.
    void Controlla(bool avanti = true);

    // The pages of [inizio, inizio + byte) of a read-only mapping of a file, about to be read:
    // with the thread they are entered on it (the mapping must outlive this object), without
    // it as PreparaMappa does.
    void LeggiAvanti(const char* inizio, size_t byte);

  private:
    struct Anticipo;
    char* Fine = nullptr; // the end of the heap at the last call
    bool Attiva = false;
    std::unique_ptr<Anticipo> Avanti;
};

// While the object lives, a large block comes from the heap as a small one does, instead of
// from a mapping of its own that goes back to the system the moment it is freed, and the room
// freed at the heap's top stays there. A computation that lets a large list go and then makes
// another finds the room with its pages already entered, where each fresh page costs a trap in
// which the system clears it (on a virtual machine a dear one). The end of the object gives
// the allocator its defaults back and the system the room left free. One at a time: the
// settings are the process's. With another allocator nothing happens.
class RiusoMemoria {
  public:
    RiusoMemoria();
    ~RiusoMemoria();
    RiusoMemoria(const RiusoMemoria&) = delete;
    RiusoMemoria& operator=(const RiusoMemoria&) = delete;

  private:
    bool Attiva = false;
};

// Fresh memory about to be filled from its start, such as the room a table made for the
// records an import appends: while the object lives, a thread of its own enters its pages,
// writable, 2 MB at a time from the start, so that the system clears each fresh page there,
// beside the work that fills it, instead of in the middle of it. Entering a page changes
// nothing in it: the filling may write there at the same moment. The end of the object stops
// the thread and waits for it. Without the system's call, or for a small block, nothing
// happens.
class PagineAnticipate {
  public:
    PagineAnticipate(char* inizio, size_t byte);
    ~PagineAnticipate();
    PagineAnticipate(const PagineAnticipate&) = delete;
    PagineAnticipate& operator=(const PagineAnticipate&) = delete;

  private:
    struct Operaio;
    std::unique_ptr<Operaio> Filo;
};

// The same for one large block just allocated and not yet written (a table's records): the
// whole 2 MB blocks inside it are asked in huge pages. Nothing for a small block.
void PagineGrandi(void* inizio, size_t byte);

// Room for `n` elements of a vector (or any container with reserve and data), in huge pages
// when large; the elements are still to be added.
template <class Vettore> void RiservaInGrande(Vettore& vettore, size_t n) {
    vettore.reserve(n);
    PagineGrandi(vettore.data(), vettore.capacity() * sizeof(*vettore.data()));
}

// Gives back to the system the pages wholly inside [inizio, inizio + byte) of a read-only
// mapping of a file, already read: they leave the process's resident memory and come back
// from the file, unchanged, should they be touched again. Only for a file's mapping: memory of
// the heap would lose its contents.
void RilasciaMappaLetta(const char* inizio, size_t byte);

// A read-only mapping of a file about to be read once from its start to its end: the system
// reads the file ahead, from the disk while the start is being read, instead of a little at a
// time as the reading reaches each page.
void MappaDaLeggere(const char* inizio, size_t byte);

// The pages of [inizio, inizio + byte) of a read-only mapping of a file entered in the
// process's page table in one call (waiting for those the disk has not given yet), where the
// reading would take a trap every few pages, and on a virtual machine a dear one. Nothing
// where the system has no such call.
void PreparaMappa(const char* inizio, size_t byte);
