#pragma once
// Header only, like every fixture of the forms' tests that needs no library of its own.
// A scripted interface that opens the real print dialog, text window and editor (offscreen)
// while it records the calls; message boxes and file choosers stay scripted.
#include "foundation/CADGlobali.h"
#include "print/ImpostazioniStampaTesto.h"
#include "print/TFinEditor.h"
#include "print/TFinStampaTesto.h"
#include "print/TFinestraDiTesto.h"
#include "support/Ambiente.h"

class InterfacciaConFinestre : public InterfacciaScriptata {
  public:
    void MostraFinestraTesto(const QString& titolo, const QStringList& righe, bool massimizzata,
                             const QString& chiave, bool mantieniPosizione) override {
        InterfacciaScriptata::MostraFinestraTesto(titolo, righe, massimizzata, chiave,
                                                  mantieniPosizione);
        EseguiFinestraTesto(nullptr, titolo, righe, massimizzata, chiave, mantieniPosizione);
    }
    void MostraStampaTesto(const RichiestaStampaTesto& richiesta) override {
        InterfacciaScriptata::MostraStampaTesto(richiesta);
        EseguiStampaTesto(nullptr, richiesta);
    }
    void MostraEditor(const QString& file, const QString& fonte, bool editabile,
                      bool massimizzato) override {
        InterfacciaScriptata::MostraEditor(file, fonte, editabile, massimizzato);
        EseguiEditor(nullptr, file, fonte, editabile, massimizzato);
    }
};

// A test folder with that interface installed in place of the plain scripted one.
class TestConFinestreStampa : public TestConCartella {
  protected:
    void SetUp() override {
        TestConCartella::SetUp();
        StatoCAD.IntestazioneProgramma = "ZOV";
        StatoCAD.CartellaTesti = CartellaProgramma + "OutTxt/";
        ImpostaInterfaccia(&Finestre);
        ImpostaOrologioStampa([] { return QDateTime(QDate(2026, 12, 10), QTime(14, 5, 9)); });
    }
    void TearDown() override {
        ImpostaOrologioStampa({});
        TestConCartella::TearDown();
    }

    InterfacciaConFinestre Finestre;
};
