#pragma once
// LISTA with its dialog answered by script: each dialog shown is kept in `Visti`, then
// edited and closed as the next step of `Copione` says ("Chiudi" once the script is over).
#include "cad/edit/CADLista.h"
#include "cad/kinds/CADInfoEntita.h"
#include "cad/kinds/CADServiziRichiesti.h"
#include "foundation/CADGlobali.h"
#include "support/DisegnoVuoto.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

// One scripted dialog: the edits, then the closing button.
struct Passo {
    std::function<void(ValoriInfo&)> Modifica;
    int Risultato = InfoSuccessivo;
};

class TestConCopioneInfo : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(100, 100, 1);
        Visti.clear();
        Copione.clear();
        ServiziCAD.MostraInfoEntita.Registra([this](ValoriInfo& valori) {
            Visti.push_back(valori);
            if (Copione.empty())
                return InfoChiudi;
            Passo passo = Copione.front();
            Copione.erase(Copione.begin());
            if (passo.Modifica)
                passo.Modifica(valori);
            return passo.Risultato;
        });
    }

    static void SelezionaTutto() {
        int selezionati = 0;
        for (auto& e : StatoCAD.ListaEntita)
            if (e->Ruolo == 'E')
                e->MarcaSelezione = 1;
        AggiornaContatoreOggetti(selezionati);
        StatoCAD.ContatoreSelezionati = selezionati;
    }

    static void Scrivi(ValoriInfo& v, const QString& nome, const QString& testo) {
        ASSERT_NE(v.Campo(nome), nullptr) << nome.toStdString();
        v.Campo(nome)->Testo = testo;
    }

    // The walk as LISTA runs it on a selection, one undo operation.
    void Lista() {
        SelezionaTutto();
        ConcludiSelezioneLista(StatoCAD.ContatoreSelezionati);
    }

    std::vector<ValoriInfo> Visti;
    std::vector<Passo> Copione;
};

// The numbers of a record, compared bit for bit.
struct Campi {
    double X1, Y1, Z1, X2, Y2, Z2, Misura, A1, A2;
};

inline Campi CampiDi(int riga) {
    const InfoEntita& e = *StatoCAD.ListaEntita[riga];
    return {e.X1, e.Y1, e.Z1, e.X2, e.Y2, e.Z2, e.Misura, e.Angolo1, e.Angolo2};
}

inline void AttesiUguali(const Campi& a, const Campi& b) {
    EXPECT_EQ(a.X1, b.X1);
    EXPECT_EQ(a.Y1, b.Y1);
    EXPECT_EQ(a.Z1, b.Z1);
    EXPECT_EQ(a.X2, b.X2);
    EXPECT_EQ(a.Y2, b.Y2);
    EXPECT_EQ(a.Z2, b.Z2);
    EXPECT_EQ(a.Misura, b.Misura);
    EXPECT_EQ(a.A1, b.A1);
    EXPECT_EQ(a.A2, b.A2);
}
