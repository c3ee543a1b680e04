/*
 * Hints large pages for a block, in whole 2 MB units.
 */
#include "platform/MemoriaGrande.h"

#include <cstdint>

#include <sys/mman.h>

void ConsigliaPagineGrandi(void* inizio, std::size_t byte) {
    constexpr std::uintptr_t Pagina = std::uintptr_t(2) << 20;
    // The masks need a power of two; 4 MB starting at 3 MB leave 4 to 6 MB.
    const std::uintptr_t da =
        (reinterpret_cast<std::uintptr_t>(inizio) + Pagina - 1) & ~(Pagina - 1);
    const std::uintptr_t a = (reinterpret_cast<std::uintptr_t>(inizio) + byte) & ~(Pagina - 1);
    if (inizio && a > da)
        madvise(reinterpret_cast<void*>(da), a - da, MADV_HUGEPAGE);
}
