#pragma once
// A scripted interface that opens the real print dialog, text window and editor (offscreen)
// while it records the calls; message boxes and file choosers stay scripted.
#include "support/Ambiente.h"

class InterfacciaConFinestre : public InterfacciaScriptata {
  public:
    void MostraFinestraTesto(const QString& titolo, const QStringList& righe, bool massimizzata,
                             const QString& chiave, bool mantieniPosizione) override;
    void MostraStampaTesto(const RichiestaStampaTesto& richiesta) override;
    void MostraEditor(const QString& file, const QString& fonte, bool editabile,
                      bool massimizzato) override;
};

// A test folder with that interface installed in place of the plain scripted one.
class TestConFinestreStampa : public TestConCartella {
  protected:
    void SetUp() override;
    void TearDown() override;

    InterfacciaConFinestre Finestre;
};
