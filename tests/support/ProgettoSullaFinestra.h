#pragma once
// The real main window of a design-surface test, offscreen: job "ESEMPIO" current with its
// points, triangles, lines and model-information tables made empty from STRUCT.INF, the
// scripted interface answering, the triangulation's drawing dialog off, and the floating
// return button hidden at the end.
#include "foundation/CADGlobali.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "support/FinestraDiProva.h"
#include "survey/base/TFinRitornaDaGrafica.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QStringList>

class TestProgettoSullaFinestra : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        ImpostaInterfaccia(&Ui);
        ImpostaLavoroCorrente("ESEMPIO");
        DisegnoTriangoli = ServiziRilievo.DialogoDisegnaTriangoli.Attuale();
        ServiziRilievo.DialogoDisegnaTriangoli.Registra(
            [](bool) { return std::optional<ImpostazioniDisegnoTriangoli>(); });
        for (const auto& [tabella, e] : {std::pair{"PUNTI", ".vew"},
                                         {"TRIANGOLI", ".vet"},
                                         {"CONTORNI", ".vec"},
                                         {"INFO", ".vef"}})
            ASSERT_EQ(CreaTabellaDaStruct(tabella, File(e)), 0);
    }
    void TearDown() override {
        if (TFinRitornaDaGrafica* f = FinestraRitornoDaGrafica())
            f->hide();
        ServiziRilievo.DialogoDisegnaTriangoli.Registra(DisegnoTriangoli);
        ImpostaInterfaccia(nullptr);
        TestComandiSulDisegno::TearDown();
    }
    static QString File(const char* estensione) {
        return RisolviPercorso(GlobaliLavoro.CartellaLavori + "ESEMPIO" + estensione);
    }
    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }

    InterfacciaScriptata Ui;
    // The triangulation's drawing dialog of the program, given back at the end.
    decltype(ServiziRilievo.DialogoDisegnaTriangoli)::Funzione DisegnoTriangoli;
};
