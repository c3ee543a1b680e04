/*
 * Passes the kernel a large-page hint for a block, on Linux only.
 */
#include "platform/Memoria.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

void ConsigliaPagineGrandi(void* inizio, std::size_t byte) {
#ifdef __linux__
    const auto pagina = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // Start rounds up, end down: with 4096-byte pages, 10000 bytes at address 5000 give 8192 to
    // 12288.
    const std::uintptr_t da = (std::uintptr_t(inizio) + pagina - 1) / pagina * pagina;
    const std::uintptr_t a = (std::uintptr_t(inizio) + byte) / pagina * pagina;
    if (a > da)
        madvise(reinterpret_cast<void*>(da), a - da, MADV_HUGEPAGE);
#else
    (void)inizio, (void)byte;
#endif
}
