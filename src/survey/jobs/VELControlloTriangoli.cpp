/*
 * Checks a job's triangles against its points, rewrites their coordinates and areas, and can
 * delete the rows of zero area. ControllaTriangoli does not walk the table itself: it gives
 * ControllaRigheConPunti a description made of texts and callbacks, which share two locals, the
 * field positions and the list of triangles kept for the sides pass. The vertex callback fills
 * that list, and the pair callback later finds the entries in it by index.
 */
#include "survey/jobs/VELControlloTriangoli.h"

#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELControlloDati.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <optional>

namespace {

QString Linea(int riga) {
    return QString::number(Tabella::Recno(riga));
}

// Per vertex the name comes first, then X, Y and Z. The list of written fields relies on it: it
// takes places 1 to 3 and leaves the name alone.
constexpr const char* CampiVertici[3][4] = {{"VERTICE_A", "XA", "YA", "ZA"},
                                            {"VERTICE_B", "XB", "YB", "ZB"},
                                            {"VERTICE_C", "XC", "YC", "ZC"}};
constexpr const char* Lettere[3] = {"A", "B", "C"};

// The positions of the fields the check reads and rewrites.
struct CampiTriangoli {
    int Vertici[3][4];
    int Quota, Area, AreaInclinata;

    explicit CampiTriangoli(const Tabella& t)
        : Quota(CampoControllo(t, "QUOTA")), Area(CampoControllo(t, "AREA")),
          AreaInclinata(CampoControllo(t, "AREA_INCL")) {
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < 4; ++c)
                Vertici[k][c] = CampoControllo(t, CampiVertici[k][c]);
    }
};

// A triangle for the sides pass: its vertices from West to East, as the sweep meets them.
struct InfoTri {
    std::array<VerticeControllo, 3> V;
    double BaricentroX = 0, BaricentroY = 0;

    // The tie rule is part of the result. With A.X = 5, B.X = 2 and C.X = 5, primo is 1, p is A
    // and q is C; 5 < 5 is false, so V becomes B, C, A.
    explicit InfoTri(const std::array<VerticeControllo, 3>& abc) {
        const VerticeControllo &a = abc[0], &b = abc[1], &c = abc[2];
        // The first has the smallest X (A before B before C on a tie); of the other two the
        // strictly smaller X comes second, the later letter on a tie.
        int primo = 2;
        if (a.X <= b.X && a.X <= c.X)
            primo = 0;
        else if (b.X <= a.X && b.X <= c.X)
            primo = 1;
        const int p = primo == 0 ? 1 : 0, q = primo == 2 ? 1 : 2; // p before q in letters
        const bool pPrima = abc[p].X < abc[q].X;
        V = {abc[primo], pPrima ? abc[p] : abc[q], pPrima ? abc[q] : abc[p]};
        // The centroid is a plan position: the elevations go in as 0 and z is dropped.
        double z = 0;
        CalcolaBaricentroTriangolo(BaricentroX, BaricentroY, z, V[0].X, V[0].Y, 0, V[1].X, V[1].Y,
                                   0, V[2].X, V[2].Y, 0);
    }

    TriangoloXYZ Vertici() const {
        return {{{V[0].X, V[0].Y, V[0].Z}, {V[1].X, V[1].Y, V[1].Z}, {V[2].X, V[2].Y, V[2].Z}}};
    }

    RettangoloPiano Scatola() const {
        // V[0] and V[2] already hold the smallest and the largest X, so V[1] can only stretch the
        // box in Y.
        RettangoloPiano r = RettangoloPiano::DaPunti(V[0].X, V[0].Y, V[2].X, V[2].Y);
        r.Includi(V[1].X, V[1].Y);
        return r;
    }

    QString Nomi() const { return V[0].Nome + "," + V[1].Nome + "," + V[2].Nome; }
};

// The pair test of the sides pass: the message of the first that holds, empty when none.
QString ConfrontaTriangoli(const InfoTri& i, const InfoTri& j, QString& codice) {
    const auto& a = i.V;
    const auto& b = j.V;
    // Coincidence is tested first because a triangle's centroid also lies inside its twin: tested
    // later, such a pair could come out as code 8. The two %s stay in the text for the caller to
    // fill.
    if (ConfrontaTriangoliNomi(a[0].Nome, a[1].Nome, a[2].Nome, b[0].Nome, b[1].Nome, b[2].Nome) ||
        ConfrontaTriangoliCoordinate(i.Vertici(), j.Vertici())) {
        codice = "6";
        return QStringLiteral("Triangoli coincidenti alle linee %s e %s");
    }
    if (ControllaTriangoliIntersecanti(i.Vertici(), j.Vertici())) {
        codice = "7";
        return QStringLiteral("Triangoli intersecanti alle linee %s e %s");
    }
    if (ControllaPuntoInTriangolo(i.BaricentroX, i.BaricentroY, 0, b[0].X, b[0].Y, b[0].Z, b[1].X,
                                  b[1].Y, b[1].Z, b[2].X, b[2].Y, b[2].Z)) {
        codice = "8";
        return QStringLiteral("Triangoli interni alle linee %s e %s");
    }
    return QString();
}

// One triangle of the vertex pass, brought in step with its points.
void ControllaVertici(const Tabella& t, const CampiTriangoli& campi, ControlloDati& controllo,
                      const PuntiControllo& punti, int riga, ScrittureRighe& scritture,
                      std::vector<VoceCoppie>* voci, std::vector<InfoTri>& info) {
    QString modello = NomeNormalizzato(t.LeggiTesto(riga, campi.Quota));
    const int campoModello = punti.CampoModello(modello);
    std::array<VerticeControllo, 3> v;
    for (int k = 0; k < 3; ++k)
        v[k].Nome = NomeNormalizzato(t.LeggiTesto(riga, campi.Vertici[k][0]));
    // A later check overwrites the code of an earlier one, while both messages stay in the list. A
    // row with a missing model and one unknown vertex thus gets two messages and code 1.
    QString codice;
    if (campoModello < 0) {
        controllo.Segnala("Triangolo riferito ad uno Strato/Modello (%s) inesistente alla "
                          "linea %s",
                          {modello, Linea(riga)});
        codice = "2";
        modello.clear();
    }
    if (v[0].Nome == v[1].Nome || v[1].Nome == v[2].Nome || v[0].Nome == v[2].Nome) {
        controllo.Segnala("Triangolo logicamente errato alla linea %s", {Linea(riga)});
        codice = "3";
    }
    // All three vertices are looked up even after a failure, so a row can yield three messages
    // here.
    for (int k = 0; k < 3; ++k)
        if (!punti.LeggiVertice(v[k].Nome, campoModello, v[k])) {
            controllo.Segnala("Triangolo con Vertice %s (%s) sconosciuto alla linea %s",
                              {Lettere[k], v[k].Nome, Linea(riga)});
            codice = "1";
        }
    const double pianta =
        CalcolaAreaTriangolo3D(v[0].X, v[0].Y, 0, v[1].X, v[1].Y, 0, v[2].X, v[2].Y, 0);
    const double inclinata = CalcolaAreaTriangolo3D(v[0].X, v[0].Y, v[0].Z, v[1].X, v[1].Y, v[1].Z,
                                                    v[2].X, v[2].Y, v[2].Z);
    // Areas are judged only on rows without an earlier code, since an unknown vertex has no real
    // coordinates. The plan area comes first: vertices (0,0,0), (10,0,0), (10,0,5) have an
    // inclined area of 25 but a plan area of 0, which gives code 4.
    if (codice.isEmpty() && std::abs(pianta) < TolleranzaGeometrica) {
        controllo.Segnala("Triangolo con area uguale a zero alla linea %s", {Linea(riga)});
        codice = "4";
    } else if (codice.isEmpty() && std::abs(inclinata) < TolleranzaGeometrica) {
        controllo.Segnala("Triangolo con area inclinata uguale a zero alla linea %s",
                          {Linea(riga)});
        codice = "5";
    }
    // The order must match the field list built by the callback in ControllaTriangoli: X, Y, Z of
    // A, B and C, then the two areas. Changing one without the other would put values in the wrong
    // columns.
    const double valori[11] = {v[0].X, v[0].Y, v[0].Z, v[1].X, v[1].Y,   v[1].Z,
                               v[2].X, v[2].Y, v[2].Z, pianta, inclinata};
    scritture.Imposta(riga, codice.isEmpty() ? ' ' : codice[0].toLatin1(), valori);
    if (!voci)
        return;
    // The reference is good only until info next grows, so the candidate pairs store the index
    // instead.
    const InfoTri& nuovo = info.emplace_back(v);
    voci->push_back({int(info.size()) - 1, riga, campoModello, nuovo.Scatola()});
}

} // namespace

int ControllaTriangoli(const QString& nomeLavoro, Tabella& triangoli, bool lati,
                       QStringList& errori) {
    std::vector<InfoTri> info;
    if (lati)
        info.reserve(size_t(triangoli.ContaRecord()));
    // Empty until the table callback fills it. The row and field-list callbacks dereference it
    // without a test, so the table callback has to run first.
    std::optional<CampiTriangoli> campi;
    // The initialisers are positional, and the callbacks capture locals by reference, so d must
    // not outlive this call.
    DescrizioneControllo d{
        "Impossibile controllare i vertici e ricalcolare l'area e l'area inclinata!",
        "Caricamento vertici triangoli...",
        "Triangoli controllati: %s",
        "Controllo vertici triangoli...",
        "Controllo lati triangoli...",
        "Attenzione: errore non previsto durante il controllo dei triangoli",
        "Non è possibile completare il controllo dei vertici",
        {"VERTICE_A", "VERTICE_B", "VERTICE_C"},
        [&](const Tabella& tabella) { campi.emplace(tabella); },
        [&](ControlloDati& controllo, const PuntiControllo& punti, int riga,
            ScrittureRighe& scritture, std::vector<VoceCoppie>* voci) {
            ControllaVertici(triangoli, *campi, controllo, punti, riga, scritture, voci, info);
        },
        [&] {
            std::vector<int> scritti;
            for (const auto& vertice : campi->Vertici)
                scritti.insert(scritti.end(), vertice + 1, vertice + 4);
            scritti.push_back(campi->Area);
            scritti.push_back(campi->AreaInclinata);
            return scritti;
        },
        [&](const VoceCoppie& i, const VoceCoppie& j, QString& codice) {
            return ConfrontaTriangoli(info[i.Indice], info[j.Indice], codice);
        },
        [&](int indice) { return info[size_t(indice)].Nomi(); }};
    return ControllaRigheConPunti(nomeLavoro, triangoli, lati, errori, d);
}

int EliminaTriangoliAreaNulla(Tabella& triangoli) {
    QStringList nessuno;
    ControlloDati attesa(nessuno);
    attesa.ApriAttesa(Traduci("Verifica area triangoli..."));
    attesa.Misura(triangoli.ContaRecord());
    int eliminati = 0;
    for (int r = 0; r < triangoli.ContaRecord(); ++r) {
        attesa.Avanza(Tabella::Recno(r));
        // The stored value is compared with exactly 0, not with the tolerance of the check. Rows
        // already deleted are passed over and do not enter the count.
        if (!triangoli.Cancellato(r) && triangoli.LeggiReale(r, "AREA") == 0) {
            triangoli.Cancella(r);
            ++eliminati;
        }
    }
    // Packing waits until the loop is over, so rows keep their index while it runs. If it fails,
    // the user is told and the count is still returned.
    if (!triangoli.Compatta())
        MostraErrore(triangoli.Errore(), MB_OK | MB_ICONERROR);
    return eliminati;
}
