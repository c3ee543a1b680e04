#include "platform/RiservaMemoria.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define ZOV_RISERVA_HEAP 1
#endif

namespace {

#ifdef ZOV_RISERVA_HEAP
constexpr uintptr_t PaginaGrande = uintptr_t(2) << 20;
// glibc's own growth step (mallopt(3)).
constexpr int CrescitaPredefinita = 128 * 1024;
// The step asked at most: a few times the largest drawings read.
constexpr size_t CrescitaMassima = size_t(1) << 30;

char* FineHeap() {
    return static_cast<char*>(sbrk(0));
}
#endif

} // namespace

RiservaMemoria::RiservaMemoria([[maybe_unused]] size_t byte) {
#ifdef ZOV_RISERVA_HEAP
    // A small burst is not worth a step of its own.
    if (byte < 4 * PaginaGrande)
        return;
    Attiva = mallopt(M_TOP_PAD, int(std::min(byte, CrescitaMassima))) == 1;
    Fine = FineHeap();
#endif
}

RiservaMemoria::~RiservaMemoria() {
#ifdef ZOV_RISERVA_HEAP
    if (Attiva)
        mallopt(M_TOP_PAD, CrescitaPredefinita);
#endif
}

void RiservaMemoria::Controlla() {
#ifdef ZOV_RISERVA_HEAP
    if (!Attiva)
        return;
    char* const fine = FineHeap();
    if (fine == Fine)
        return;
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
