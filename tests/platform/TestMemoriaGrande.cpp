#include "platform/MemoriaGrande.h"

#include <gtest/gtest.h>

TEST(MemoriaGrande, LaStanzaRiservataSiUsaComeSempre) {
    // Small and large, the room is there and keeps what is written; the advice changes
    // nothing a program can see.
    for (const std::size_t n : {std::size_t(0), std::size_t(10), std::size_t(3) << 20}) {
        std::vector<int> v;
        RiservaGrande(v, n);
        EXPECT_GE(v.capacity(), n);
        for (std::size_t i = 0; i < n; ++i)
            v.push_back(int(i));
        for (std::size_t i = 0; i < n; i += 4097)
            ASSERT_EQ(v[i], int(i));
    }
    ConsigliaPagineGrandi(nullptr, std::size_t(8) << 20);
}
