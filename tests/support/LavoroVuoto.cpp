#include "support/LavoroVuoto.h"

#include "foundation/CADGlobali.h"
#include "survey/jobs/VELFunzioni.h"

void TestConLavori::SetUp() {
    TestConDisegno::SetUp();
    StatoCAD.CartellaTemporanea = CartellaProgramma + "Tmp/";
    GlobaliLavoro = TGlobaliLavoro{};
    GlobaliLavoro.CartellaLavori = CartellaProgramma + "Dati/";
}

void TestConLavori::TearDown() {
    GlobaliLavoro = TGlobaliLavoro{};
    TestConDisegno::TearDown();
}

QString TestConLavori::Lavori(const QString& nome) const {
    return GlobaliLavoro.CartellaLavori + nome;
}

QStringList TestConLavori::Testi() const {
    QStringList testi;
    for (const auto& messaggio : Ui.Messaggi)
        testi.append(messaggio.Testo);
    return testi;
}
