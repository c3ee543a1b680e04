/*
 * Takes the drawing and the jobs folder as plain values and compares two such snapshots, one read
 * before a command and one after. The checks are EXPECTs, so one difference does not hide the
 * next.
 */
#include "support/StatoIntatto.h"

#include "foundation/CADGlobali.h"
#include "survey/jobs/VELFunzioni.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

StatoIntatto StatoIntatto::Leggi() {
    StatoIntatto stato;
    // One string per entity in list order, so a reordering counts as a change. Coordinates keep
    // nine significant digits: 1234567.891 becomes 1234567.89.
    for (const auto& e : StatoCAD.ListaEntita)
        stato.Disegno.append(
            QString::asprintf("%c%c %lld %lld %lld %d %.9g %.9g %.9g %.9g %.9g %.9g ", e->Ruolo,
                              e->Tipo, static_cast<long long>(e->Layer),
                              static_cast<long long>(e->Colore), static_cast<long long>(e->Handle),
                              e->MarcaSelezione, e->X1, e->Y1, e->Z1, e->X2, e->Y2, e->Z2) +
            e->Testo);
    const QDir lavori(GlobaliLavoro.CartellaLavori);
    for (const QString& nome : lavori.entryList(QDir::Files)) {
        QFile file(lavori.filePath(nome));
        stato.FileLavori[nome] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    stato.DisegnoModificato = StatoCAD.DisegnoModificato;
    return stato;
}

void ConfrontaStatoIntatto(const StatoIntatto& prima, const StatoIntatto& dopo,
                           const QString& voce) {
    EXPECT_EQ(dopo.Disegno, prima.Disegno) << voce.toStdString();
    // The loop below cannot replace this check: it skips added files, and value() gives a missing
    // file empty bytes, equal to those of an empty one.
    EXPECT_EQ(dopo.FileLavori.keys(), prima.FileLavori.keys()) << voce.toStdString();
    for (auto file = prima.FileLavori.cbegin(); file != prima.FileLavori.cend(); ++file)
        EXPECT_TRUE(dopo.FileLavori.value(file.key()) == file.value())
            << voce.toStdString() << ": " << file.key().toStdString();
    EXPECT_EQ(dopo.DisegnoModificato, prima.DisegnoModificato) << voce.toStdString();
}
