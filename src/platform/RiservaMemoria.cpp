#include "platform/RiservaMemoria.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define ZOV_RISERVA_HEAP 1
#ifdef MADV_POPULATE_WRITE
#define ZOV_ANTICIPA 1
#endif
#endif

namespace {

#ifdef ZOV_RISERVA_HEAP
constexpr uintptr_t PaginaGrande = uintptr_t(2) << 20;
// glibc's own growth step, count of mappings and trim threshold (mallopt(3)).
constexpr int CrescitaPredefinita = 128 * 1024;
constexpr int MappePredefinite = 65536;
constexpr int SogliaRilascioPredefinita = 128 * 1024;
// The step asked at most: a few times the largest drawings read.
constexpr size_t CrescitaMassima = size_t(1) << 30;

char* FineHeap() {
    return static_cast<char*>(sbrk(0));
}
#endif

#ifdef ZOV_ANTICIPA
// How far ahead of the allocator the heap's pages are entered: enough for the thread to keep
// ahead of a reading, little enough to add next to nothing to its peak.
constexpr size_t Vantaggio = size_t(2) << 20;

template <class T> T* PaginaSotto(T* indirizzo) {
    const uintptr_t pagina = uintptr_t(sysconf(_SC_PAGESIZE));
    return reinterpret_cast<T*>(uintptr_t(indirizzo) & ~(pagina - 1));
}
#endif

} // namespace

#ifdef ZOV_ANTICIPA
// The thread that enters pages ahead of the work that touches them, 2 MB at a time: the heap's
// room up to the mark the allocating thread sets, and the pages of a mapped file about to be
// read. A page entered by another thread costs the reading nothing more (on a virtual machine
// the first touch of each page of a mapping is dear, even when its page table already has it).
// Entering a page changes nothing in it: the allocator may write there at the same moment.
struct RiservaMemoria::Anticipo {
    std::mutex Guardia;
    std::condition_variable Sveglia;
    char* Entrati = nullptr;       // the heap's pages below are in
    char* Meta = nullptr;          // the heap's pages to enter are below this
    const char* Letti = nullptr;   // the mapping's pages below are in
    const char* Leggere = nullptr; // the mapping's pages to enter are below this
    bool Basta = false;
    std::thread Operaio;

    Anticipo() : Operaio([this] { Lavora(); }) {}
    ~Anticipo() {
        {
            const std::lock_guard<std::mutex> guardia(Guardia);
            Basta = true;
        }
        Sveglia.notify_one();
        Operaio.join();
    }

    // What the allocator has handed out ends at `usato`; the pages up to `meta` are wanted.
    // The mark moves a megabyte at least at a time: waking the thread is a system call.
    void Chiedi(char* usato, char* meta) {
        {
            const std::lock_guard<std::mutex> guardia(Guardia);
            Entrati = std::max(Entrati, PaginaSotto(usato));
            if (meta < std::max(Meta, Entrati) + PaginaGrande / 2)
                return;
            Meta = PaginaSotto(meta);
        }
        Sveglia.notify_one();
    }

    // The mapping's pages of [inizio, fine) are wanted, the reading being at `inizio`.
    void Leggi(const char* inizio, const char* fine) {
        {
            const std::lock_guard<std::mutex> guardia(Guardia);
            if (Letti < inizio || Letti >= fine) {
                Letti = PaginaSotto(inizio);
                Leggere = fine;
            } else {
                Leggere = std::max(Leggere, fine);
            }
        }
        Sveglia.notify_one();
    }

    void Lavora() {
        std::unique_lock<std::mutex> guardia(Guardia);
        while (true) {
            Sveglia.wait(guardia, [this] { return Basta || Leggere > Letti || Meta > Entrati; });
            if (Basta)
                return;
            if (Leggere > Letti) {
                const char* const da = Letti;
                const char* const a = std::min(Leggere, da + PaginaGrande);
                guardia.unlock();
                EntraMappa(da, a);
                guardia.lock();
                Letti = std::max(Letti, a);
            }
            if (Meta > Entrati) {
                char* const da = Entrati;
                char* const a = std::min(Meta, da + PaginaGrande);
                guardia.unlock();
                // A range the heap has given back meanwhile only fails the call.
                madvise(da, size_t(a - da), MADV_POPULATE_WRITE);
                guardia.lock();
                Entrati = std::max(Entrati, a);
            }
        }
    }

    // The pages in the page table, then a byte of each read.
    static void EntraMappa(const char* da, const char* a) {
        PreparaMappa(da, size_t(a - da));
        const size_t pagina = size_t(sysconf(_SC_PAGESIZE));
        for (const char* p = da; p < a; p += pagina)
            static_cast<void>(*reinterpret_cast<const volatile char*>(p));
    }
};
#else
struct RiservaMemoria::Anticipo {};
#endif

RiservaMemoria::RiservaMemoria([[maybe_unused]] size_t byte, [[maybe_unused]] bool anticipa) {
#ifdef ZOV_RISERVA_HEAP
    // A small burst is not worth a step of its own.
    if (byte < 4 * PaginaGrande)
        return;
    Attiva = mallopt(M_TOP_PAD, int(std::min(byte, CrescitaMassima))) == 1;
    Fine = FineHeap();
#ifdef ZOV_ANTICIPA
    // Without a thread the pages are entered as the allocator reaches them, as without asking.
    if (Attiva && anticipa)
        try {
            Avanti = std::make_unique<Anticipo>();
        } catch (const std::system_error&) {
        }
#endif
#endif
}

RiservaMemoria::~RiservaMemoria() {
#ifdef ZOV_RISERVA_HEAP
    Avanti.reset();
    if (Attiva)
        mallopt(M_TOP_PAD, CrescitaPredefinita);
#endif
}

void RiservaMemoria::Controlla([[maybe_unused]] bool avanti) {
#ifdef ZOV_RISERVA_HEAP
    if (!Attiva)
        return;
    char* const fine = FineHeap();
    if (fine > Fine) {
        PagineGrandi(Fine, size_t(fine - Fine));
#ifdef MADV_POPULATE_WRITE
        // The rest of the 2 MB block where the heap used to end cannot be a huge page (the
        // block holds small pages already): its pages entered in one call, not a trap each.
        const uintptr_t inizio = uintptr_t(Fine);
        const uintptr_t blocco =
            std::min((inizio + PaginaGrande - 1) & ~(PaginaGrande - 1), uintptr_t(fine));
        if (blocco > inizio)
            madvise(Fine, size_t(blocco - inizio), MADV_POPULATE_WRITE);
#endif
    }
    Fine = fine;
#ifdef ZOV_ANTICIPA
    if (Avanti && avanti) {
        // The top chunk is the part of the heap the allocator has not handed out yet.
        char* const usato = fine - mallinfo2().keepcost;
        Avanti->Chiedi(usato, std::min(fine, usato + Vantaggio));
    }
#endif
#endif
}

void RiservaMemoria::LeggiAvanti(const char* inizio, size_t byte) {
#ifdef ZOV_ANTICIPA
    if (Avanti) {
        Avanti->Leggi(inizio, inizio + byte);
        return;
    }
#endif
    PreparaMappa(inizio, byte);
}

#ifdef ZOV_ANTICIPA
struct PagineAnticipate::Operaio {
    std::atomic<bool> Basta{false};
    std::thread Filo;

    Operaio(char* da, char* a)
        : Filo([this, da, a] {
              for (char* p = da; p < a && !Basta.load(std::memory_order_relaxed); p += PaginaGrande)
                  // A range given back meanwhile only fails the call.
                  madvise(p, size_t(std::min(a, p + PaginaGrande) - p), MADV_POPULATE_WRITE);
          }) {}
    ~Operaio() {
        Basta = true;
        Filo.join();
    }
};
#else
struct PagineAnticipate::Operaio {};
#endif

PagineAnticipate::PagineAnticipate([[maybe_unused]] char* inizio, [[maybe_unused]] size_t byte) {
#ifdef ZOV_ANTICIPA
    // A small block is not worth a thread (an empty one may have no address at all).
    if (inizio == nullptr || byte < 5 * PaginaGrande)
        return;
    // The call takes whole pages: the partial first one is left to the filling.
    char* const da = PaginaSotto(inizio + sysconf(_SC_PAGESIZE) - 1);
    char* const a = PaginaSotto(inizio + byte);
    try {
        Filo = std::make_unique<Operaio>(da, a);
    } catch (const std::system_error&) {
    }
#endif
}

PagineAnticipate::~PagineAnticipate() = default;

RiusoMemoria::RiusoMemoria() {
#ifdef ZOV_RISERVA_HEAP
    Attiva = mallopt(M_MMAP_MAX, 0) == 1;
    if (Attiva)
        mallopt(M_TRIM_THRESHOLD, INT_MAX);
#endif
}

RiusoMemoria::~RiusoMemoria() {
#ifdef ZOV_RISERVA_HEAP
    if (!Attiva)
        return;
    mallopt(M_MMAP_MAX, MappePredefinite);
    mallopt(M_TRIM_THRESHOLD, SogliaRilascioPredefinita);
    malloc_trim(0);
#endif
}

void PagineGrandi([[maybe_unused]] void* inizio, [[maybe_unused]] size_t byte) {
#ifdef ZOV_RISERVA_HEAP
    // Huge pages cover whole aligned 2 MB blocks.
    const uintptr_t primo = (uintptr_t(inizio) + PaginaGrande - 1) & ~(PaginaGrande - 1);
    const uintptr_t fine = (uintptr_t(inizio) + byte) & ~(PaginaGrande - 1);
    if (primo < fine)
        madvise(reinterpret_cast<void*>(primo), fine - primo, MADV_HUGEPAGE);
#endif
}

void RilasciaMappaLetta([[maybe_unused]] const char* inizio, [[maybe_unused]] size_t byte) {
#ifdef ZOV_RISERVA_HEAP
    const uintptr_t pagina = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t primo = (uintptr_t(inizio) + pagina - 1) & ~(pagina - 1);
    const uintptr_t fine = (uintptr_t(inizio) + byte) & ~(pagina - 1);
    if (primo < fine)
        madvise(reinterpret_cast<void*>(primo), fine - primo, MADV_DONTNEED);
#endif
}

void MappaDaLeggere([[maybe_unused]] const char* inizio, [[maybe_unused]] size_t byte) {
#ifdef ZOV_RISERVA_HEAP
    const uintptr_t pagina = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t primo = uintptr_t(inizio) & ~(pagina - 1);
    const size_t misura = size_t(uintptr_t(inizio) + byte - primo);
    madvise(reinterpret_cast<void*>(primo), misura, MADV_SEQUENTIAL);
    madvise(reinterpret_cast<void*>(primo), misura, MADV_WILLNEED);
#endif
}

void PreparaMappa([[maybe_unused]] const char* inizio, [[maybe_unused]] size_t byte) {
#if defined(ZOV_RISERVA_HEAP) && defined(MADV_POPULATE_READ)
    const uintptr_t pagina = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t primo = uintptr_t(inizio) & ~(pagina - 1);
    if (byte > 0)
        madvise(reinterpret_cast<void*>(primo), size_t(uintptr_t(inizio) + byte - primo),
                MADV_POPULATE_READ);
#endif
}
