/*
 * Records each request for a text window, print dialog or editor through the scripted base class,
 * then opens the real window with no parent. The fixture installs this interface and fixes the
 * program title, text folder and clock, so that printed output is the same on each run.
 */
#include "support/FinestreStampa.h"

#include "foundation/CADGlobali.h"
#include "print/ImpostazioniStampaTesto.h"
#include "print/TFinEditor.h"
#include "print/TFinStampaTesto.h"
#include "print/TFinestraDiTesto.h"

void InterfacciaConFinestre::MostraFinestraTesto(const QString& titolo, const QStringList& righe,
                                                 bool massimizzata, const QString& chiave,
                                                 bool mantieniPosizione) {
    InterfacciaScriptata::MostraFinestraTesto(titolo, righe, massimizzata, chiave,
                                              mantieniPosizione);
    EseguiFinestraTesto(nullptr, titolo, righe, massimizzata, chiave, mantieniPosizione);
}

void InterfacciaConFinestre::MostraStampaTesto(const RichiestaStampaTesto& richiesta) {
    InterfacciaScriptata::MostraStampaTesto(richiesta);
    EseguiStampaTesto(nullptr, richiesta);
}

void InterfacciaConFinestre::MostraEditor(const QString& file, const QString& fonte, bool editabile,
                                          bool massimizzato) {
    InterfacciaScriptata::MostraEditor(file, fonte, editabile, massimizzato);
    EseguiEditor(nullptr, file, fonte, editabile, massimizzato);
}

void TestConFinestreStampa::SetUp() {
    TestConCartella::SetUp();
    StatoCAD.IntestazioneProgramma = "ZOV";
    StatoCAD.CartellaTesti = CartellaProgramma + "OutTxt/";
    // Comes after the base SetUp so that this interface is the one left installed.
    ImpostaInterfaccia(&Finestre);
    // Minute 5 and second 9 are single digits, so missing zero padding would show.
    ImpostaOrologioStampa([] { return QDateTime(QDate(2026, 12, 10), QTime(14, 5, 9)); });
}

void TestConFinestreStampa::TearDown() {
    // Takes the fixed clock out before later tests in the same process run.
    ImpostaOrologioStampa({});
    TestConCartella::TearDown();
}
