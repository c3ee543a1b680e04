// The heap's room and a mapped file's pages entered ahead on a thread of its own: what the
// allocating thread writes and what it reads from the mapping stay exactly what they are.
#include "platform/RiservaMemoria.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The bytes of block `n` at position `i`: every block different from its neighbours.
unsigned char ByteBlocco(size_t n, size_t i) {
    return static_cast<unsigned char>((n * 131 + i * 7) & 0xFF);
}

} // namespace

TEST(RiservaMemoria, IBlocchiScrittiMentreIlFiloEntraLePagineRestanoComeScritti) {
    // As a drawing's reading does: many record-sized blocks, the room checked now and then.
    constexpr size_t Blocchi = 120000;
    constexpr size_t Misura = 216;
    std::vector<std::unique_ptr<unsigned char[]>> blocchi;
    blocchi.reserve(Blocchi);
    {
        RiservaMemoria memoria(Blocchi * Misura, true);
        for (size_t n = 0; n < Blocchi; ++n) {
            blocchi.emplace_back(new unsigned char[Misura]);
            for (size_t i = 0; i < Misura; ++i)
                blocchi.back()[i] = ByteBlocco(n, i);
            if (n % 50 == 0)
                memoria.Controlla();
        }
    }
    unsigned char atteso[Misura];
    for (size_t n = 0; n < Blocchi; ++n) {
        for (size_t i = 0; i < Misura; ++i)
            atteso[i] = ByteBlocco(n, i);
        ASSERT_EQ(std::memcmp(blocchi[n].get(), atteso, Misura), 0) << "blocco " << n;
    }
}

TEST(RiservaMemoria, UnaMappaLettaAvantiDaIByteDelFileFinoAllUltimo) {
    // A file whose length is no whole number of pages, read from its mapping in steps as the
    // reader does: each step asked ahead, the bytes read behind given back.
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    QByteArray contenuto(9 * 1024 * 1024 + 1234, '\0');
    for (qsizetype i = 0; i < contenuto.size(); ++i)
        contenuto[i] = static_cast<char>((i * 2654435761u) >> 24);
    QFile file(cartella.filePath("dati.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(contenuto), contenuto.size());
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const qint64 dimensione = file.size();
    const char* mappa = reinterpret_cast<const char*>(file.map(0, dimensione));
    ASSERT_NE(mappa, nullptr);
    {
        RiservaMemoria memoria(64 * 1024 * 1024, true);
        constexpr qint64 Passo = 1000 * 1000;
        qint64 rilasciati = 0;
        for (qint64 letti = 0; letti < dimensione; letti += Passo) {
            const qint64 fine = std::min(dimensione, letti + 2 * Passo);
            memoria.LeggiAvanti(mappa + letti, size_t(fine - letti));
            const qint64 parte = std::min(Passo, dimensione - letti);
            ASSERT_EQ(std::memcmp(mappa + letti, contenuto.constData() + letti, size_t(parte)), 0)
                << "dal byte " << letti;
            if (letti - rilasciati > Passo) {
                RilasciaMappaLetta(mappa + rilasciati, size_t(letti - Passo - rilasciati));
                rilasciati = letti - Passo;
            }
        }
        // A last request right before the object goes: the thread stops before the mapping.
        memoria.LeggiAvanti(mappa, size_t(dimensione));
    }
    EXPECT_EQ(std::memcmp(mappa, contenuto.constData(), size_t(dimensione)), 0);
    EXPECT_TRUE(file.unmap(reinterpret_cast<uchar*>(const_cast<char*>(mappa))));
}
