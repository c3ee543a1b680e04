/*
 * Builds small drawings for command tests, selects entities in them and checks the result, all on
 * the shared list StatoCAD.ListaEntita. Entities are named by row: a head has Ruolo 'E', and the
 * vertices of a polyline follow it as 'C' rows. Builders return the head's row, which Seleziona
 * and Vertici take; a row number holds only until rows before it are added or removed.
 */
#include "support/DisegnoComandi.h"

#include "cad/files/CADDXF.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "support/Ezdxf.h"

#include <QJsonDocument>

#include <algorithm>

namespace {

constexpr double Esatto = 1e-9;

} // namespace

// The list holds pointers, so the reference stays good when the list grows, until that entity is
// erased.
InfoEntita& TestModificaSulDisegno::R(int riga) {
    return *StatoCAD.ListaEntita[static_cast<size_t>(riga)];
}

int TestModificaSulDisegno::Ultima() {
    return static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
}

int TestModificaSulDisegno::Linea(double x1, double y1, double z1, double x2, double y2, double z2,
                                  int layer, int colore, int tipoLinea) {
    CreaEntitaLinea(x1, y1, z1, x2, y2, z2,
                    {.Layer = layer, .TipoLinea = tipoLinea, .Colore = colore});
    return Ultima();
}

int TestModificaSulDisegno::Polilinea(const std::vector<Vertice>& vertici, int layer,
                                      double chiusa) {
    CreaTestaPolilinea({});
    const int testa = Ultima();
    // Each vertex goes in after the current last row, so the vertices keep their order and stay
    // right behind their head.
    for (const Vertice& v : vertici)
        AggiungiVerticePolilinea(v.X, v.Y, v.Z, v.Bulge, Ultima() + 1, {.Layer = layer});
    R(testa).Layer = layer;
    R(testa).Misura = chiusa;
    return testa;
}

void TestModificaSulDisegno::Seleziona(int testa) {
    R(testa).MarcaSelezione = 1;
    for (int r = testa + 1; r <= Ultima() && R(r).Ruolo == 'C'; ++r)
        R(r).MarcaSelezione = 1;
    // Counted once for the whole entity: a polyline with three vertices marks four rows but adds
    // one here.
    ++StatoCAD.ContatoreSelezionati;
}

std::vector<int> TestModificaSulDisegno::Teste() {
    std::vector<int> teste;
    for (int r = 0; r <= Ultima(); ++r)
        if (R(r).Ruolo == 'E')
            teste.push_back(r);
    return teste;
}

std::vector<const InfoEntita*> TestModificaSulDisegno::Vertici(int testa) {
    std::vector<const InfoEntita*> v;
    // The walk ends at the first row that is not 'C', so a line gives an empty list.
    for (int r = testa + 1; r <= Ultima() && R(r).Ruolo == 'C'; ++r)
        v.push_back(&R(r));
    return v;
}

int TestModificaSulDisegno::Marcati(int marca) {
    // Counts rows, not entities, so the vertices of a selected polyline are included.
    return static_cast<int>(
        std::count_if(StatoCAD.ListaEntita.begin(), StatoCAD.ListaEntita.end(),
                      [marca](const auto& r) { return r->MarcaSelezione == marca; }));
}

size_t TestModificaSulDisegno::Operazioni() {
    return StatoCAD.ListaOperazioniAnnulla.size();
}

QString TestModificaSulDisegno::Penultima() const {
    // At least two lines must have been written.
    return Righe()[Righe().size() - 2];
}

void TestModificaSulDisegno::AttesaLinea(const InfoEntita& l, double x1, double y1, double z1,
                                         double x2, double y2, double z2) {
    EXPECT_EQ(l.Tipo, 'L');
    EXPECT_NEAR(l.X1, x1, Esatto);
    EXPECT_NEAR(l.Y1, y1, Esatto);
    EXPECT_NEAR(l.Z1, z1, Esatto);
    EXPECT_NEAR(l.X2, x2, Esatto);
    EXPECT_NEAR(l.Y2, y2, Esatto);
    EXPECT_NEAR(l.Z2, z2, Esatto);
}

QJsonArray TestModificaSulDisegno::SalvatoLetto() {
    const QString file = Cartella + "pezzi.dxf";
    QString errore;
    EXPECT_TRUE(ScriviFileDXF(file, 0, 9, OpzioniSalvataggioDXF, errore)) << errore.toStdString();
    // The saved file is read back by a script outside the program, so the check does not lean on
    // the program's own DXF reader.
    const QByteArray uscita = EseguiScriptDati("pezzi_taglio.py", {"entita", file});
    EXPECT_FALSE(uscita.startsWith("ERRORE")) << uscita.toStdString();
    // Output that is not a JSON array gives an empty array here.
    return QJsonDocument::fromJson(uscita).array();
}
