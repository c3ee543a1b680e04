// The heap's room and a mapped file's pages entered ahead on a thread of its own: what the
// allocating thread writes and what it reads from the mapping stay exactly what they are. A
// large block let go and made again takes the same pages, which go back to the system after.
#include "platform/RiservaMemoria.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The bytes of block `n` at position `i`: every block different from its neighbours.
unsigned char ByteBlocco(size_t n, size_t i) {
    return static_cast<unsigned char>((n * 131 + i * 7) & 0xFF);
}

// The process's resident memory, in bytes.
size_t Residente() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campi = statm.readAll().split(' ');
    return campi.size() > 1 ? size_t(campi[1].toULongLong()) * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

// The pages the process has entered so far, each with a trap.
long PagineEntrate() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_minflt;
}

// A block of `byte` written whole: the count of pages entered meanwhile.
long ScriviBlocco(std::unique_ptr<char[]>& blocco, size_t byte) {
    const long prima = PagineEntrate();
    blocco.reset(new char[byte]);
    std::memset(blocco.get(), 0x5A, byte);
    return PagineEntrate() - prima;
}

} // namespace

// Only where the allocator has the settings: another one (a sanitizer's) is left as it is.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
TEST(RiusoMemoria, UnBloccoGrandeRifattoPrendeLePagineDelPrecedenteCheTornanoAlSistemaDopo) {
    // Larger than any block the allocator would keep in its heap on its own.
    constexpr size_t Grande = size_t(64) << 20;
    const long pagine = long(Grande / size_t(sysconf(_SC_PAGESIZE)));
    const size_t residentePrima = Residente();
    {
        const RiusoMemoria riuso;
        std::unique_ptr<char[]> blocco;
        EXPECT_GT(ScriviBlocco(blocco, Grande), pagine / 2);
        // A small block that stays, made after the large one.
        const std::unique_ptr<char[]> piccolo(new char[64]);
        blocco.reset();
        EXPECT_LT(ScriviBlocco(blocco, Grande), pagine / 10) << "pagine nuove per il secondo";
    }
    EXPECT_LT(Residente(), residentePrima + Grande / 4) << "la memoria lasciata non è tornata";
    // The allocator's defaults are back: a large block freed goes back at once.
    {
        std::unique_ptr<char[]> blocco;
        ScriviBlocco(blocco, Grande);
    }
    EXPECT_LT(Residente(), residentePrima + Grande / 4) << "il blocco liberato non è tornato";
}
#endif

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
