#pragma once
// Hints to the system about memory a computation is about to fill.
#include <cstddef>

// Asks for the block to be backed by large pages where the system offers them: the first
// write to each small page is a fault of its own, a large page takes hundreds at once. Only
// the whole small pages inside the block are concerned; nothing changes where the system
// has no such pages or refuses.
void ConsigliaPagineGrandi(void* inizio, std::size_t byte);
