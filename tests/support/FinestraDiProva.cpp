#include "support/FinestraDiProva.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"

#include <QApplication>
#include <QListWidget>

void TestConFinestra::SetUp() {
    TelaSchermo().Rilascia();
    StatoCAD = TStatoCAD{};
    ASSERT_TRUE(Casa.isValid());
    Cartella = Casa.path() + "/zov/";
    ASSERT_TRUE(PreparaCartellaProgramma(Cartella));
}

void TestConFinestra::TearDown() {
    if (Finestra) {
        StatoCAD.DisegnoModificato = false;
        Finestra->close();
        Finestra.reset();
    }
    ImpostaInterfaccia(nullptr);
}

void TestConFinestra::Avvia(const QStringList& argomenti) {
    Finestra = std::make_unique<TFinPrincipale>(Cartella, argomenti);
    Finestra->resize(900, 700);
    Finestra->show();
    QApplication::processEvents();
}

QStringList TestConFinestra::Righe() const {
    QStringList righe;
    for (int i = 0; i < Finestra->Messaggio->count(); ++i)
        righe.append(Finestra->Messaggio->item(i)->text());
    return righe;
}
