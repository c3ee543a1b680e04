#include "survey/dtm/VELTriangoli.h"

#include "foundation/CADGlobali.h"
#include "foundation/FunzioniVarie.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <algorithm>
#include <cmath>

namespace {

QString Nome(const Tabella& tabella, int riga, const char* campo) {
    return tabella.LeggiTesto(riga, campo).trimmed().toUpper();
}

QString ModelloRiga(const Tabella& tabella, int riga) {
    return tabella.LeggiTesto(riga, "QUOTA").trimmed().toUpper();
}

} // namespace

QString ColonnaModello(const QString& nome) {
    const QString colonna =
        CercaCampoModello(nullptr, GlobaliLavoro.NomeLavoro, nome).trimmed().toUpper();
    if (colonna.isEmpty())
        MostraErrore(
            TraduciFormato("ATTENZIONE: Impossibile trovare lo strato/modello %s!", {nome}),
            MB_OK | MB_ICONWARNING);
    return colonna;
}

QString FiltroModello(const QString& campo) {
    return QStringLiteral("ALLTRIM(UPPER(QUOTA)) == \"%1\"").arg(campo.trimmed().toUpper());
}

bool CaricaPuntiModelli(const Tabella& punti, const QStringList& modelli,
                        std::vector<IPunti>& lista, const std::function<bool(int)>& avanzamento) {
    // Fields by position: a lookup by name for every value would cost more than the load.
    const int num = punti.PosizioneCampo("NUM"), est = punti.PosizioneCampo("EST"),
              nord = punti.PosizioneCampo("NORD");
    std::vector<int> colonne;
    for (const QString& modello : modelli)
        colonne.push_back(punti.PosizioneCampo(modello));
    // Room for one model's points: the usual job has one, and growing copies every name.
    lista.reserve(lista.size() + size_t(punti.ContaRecord()));
    for (int riga = 0; riga < punti.ContaRecord(); ++riga) {
        if (avanzamento && !avanzamento(riga))
            return false;
        if (punti.Cancellato(riga))
            continue;
        for (size_t m = 0; m < colonne.size(); ++m) {
            const double quota = punti.LeggiReale(riga, colonne[m]);
            if (std::abs(quota - QuotaSconosciuta) <= TolleranzaGeometrica)
                continue;
            lista.push_back({punti.LeggiTesto(riga, num).trimmed().toUpper(),
                             punti.LeggiReale(riga, est), punti.LeggiReale(riga, nord), quota,
                             modelli[qsizetype(m)]});
        }
    }
    OrdinaPuntiTriangolazione(lista);
    return true;
}

int NormalizzaLineeModelli(Tabella& linee, const QStringList& modelli) {
    int riscritte = 0;
    for (int riga = 0; riga < linee.ContaRecord(); ++riga) {
        if (!modelli.contains(ModelloRiga(linee, riga)) ||
            !(linee.LeggiReale(riga, "XA") > linee.LeggiReale(riga, "XB")))
            continue;
        const QString pa = linee.LeggiTesto(riga, "PA"), pb = linee.LeggiTesto(riga, "PB");
        linee.ScriviTesto(riga, "PA", pb);
        linee.ScriviTesto(riga, "PB", pa);
        for (const auto& [a, b] : {std::pair{"XA", "XB"}, {"YA", "YB"}, {"ZA", "ZB"}}) {
            const double va = linee.LeggiReale(riga, a), vb = linee.LeggiReale(riga, b);
            linee.ScriviReale(riga, a, vb);
            linee.ScriviReale(riga, b, va);
        }
        ++riscritte;
    }
    return riscritte;
}

void CaricaLineeModelli(const Tabella& linee, const QStringList& modelli, std::vector<ICont>& lati,
                        std::vector<ICont>& aperto) {
    std::vector<ICont> lette;
    for (int riga = 0; riga < linee.ContaRecord(); ++riga) {
        const QString modello = ModelloRiga(linee, riga);
        if (linee.Cancellato(riga) || !modelli.contains(modello))
            continue;
        lette.push_back({Nome(linee, riga, "PA"), linee.LeggiReale(riga, "XA"),
                         linee.LeggiReale(riga, "YA"), linee.LeggiReale(riga, "ZA"),
                         Nome(linee, riga, "PB"), linee.LeggiReale(riga, "XB"),
                         linee.LeggiReale(riga, "YB"), linee.LeggiReale(riga, "ZB"), modello,
                         linee.LeggiTesto(riga, "TPL").trimmed().toUpper()});
    }
    std::stable_sort(lette.begin(), lette.end(),
                     [](const ICont& a, const ICont& b) { return a.XA < b.XA; });
    for (const ICont& l : lette)
        if (l.Tipo == LineaContorno)
            aperto.push_back(l);
    lati.insert(lati.end(), lette.begin(), lette.end());
    OrdinaLineeTriangolazione(lati);
}

namespace {

// The record being written, in an open table or in a table written front to back.
struct RigaTabella {
    Tabella& T;
    int Riga;
    bool Testo(int campo, const QString& valore) { return T.ScriviTesto(Riga, campo, valore); }
    bool Reale(int campo, double valore) { return T.ScriviReale(Riga, campo, valore); }
};

struct RigaScrittura {
    ScritturaTabella& T;
    bool Testo(int campo, const QString& valore) { return T.ScriviTesto(campo, valore); }
    bool Reale(int campo, double valore) { return T.ScriviReale(campo, valore); }
};

template <class Riga>
bool RiempiRigaTriangolo(Riga riga, const CampiTriangolo& campi, const VerticeFronte& a,
                         const VerticeFronte& b, const VerticeFronte& c, const QString& quota) {
    const VerticeFronte* vertici[3] = {&a, &b, &c};
    bool riuscito = true;
    for (int v = 0; v < 3; ++v)
        riuscito &= riga.Testo(campi.Vertici[v][0], vertici[v]->Nome) &&
                    riga.Reale(campi.Vertici[v][1], vertici[v]->X) &&
                    riga.Reale(campi.Vertici[v][2], vertici[v]->Y) &&
                    riga.Reale(campi.Vertici[v][3], vertici[v]->Z);
    return riga.Testo(campi.Quota, quota) && riuscito;
}

bool ScriviRigaTriangolo(Tabella& triangoli, const CampiTriangolo& campi, const VerticeFronte& a,
                         const VerticeFronte& b, const VerticeFronte& c, const QString& quota) {
    const int riga = triangoli.Aggiungi();
    return riga >= 0 && RiempiRigaTriangolo(RigaTabella{triangoli, riga}, campi, a, b, c, quota);
}

template <class T> void PosizioniTriangolo(CampiTriangolo& campi, const T& t) {
    static constexpr const char* Nomi[3][4] = {{"VERTICE_A", "XA", "YA", "ZA"},
                                               {"VERTICE_B", "XB", "YB", "ZB"},
                                               {"VERTICE_C", "XC", "YC", "ZC"}};
    for (int v = 0; v < 3; ++v)
        for (int c = 0; c < 4; ++c)
            campi.Vertici[v][c] = t.PosizioneCampo(Nomi[v][c]);
    campi.Quota = t.PosizioneCampo("QUOTA");
}

} // namespace

CampiTriangolo::CampiTriangolo(const Tabella& t) {
    PosizioniTriangolo(*this, t);
}

CampiTriangolo::CampiTriangolo(const ScritturaTabella& t) {
    PosizioniTriangolo(*this, t);
}

bool ScriviTriangolo(Tabella& triangoli, const VerticeFronte& a, const VerticeFronte& b,
                     const VerticeFronte& c, const QString& quota) {
    return ScriviRigaTriangolo(triangoli, CampiTriangolo(triangoli), a, b, c, quota);
}

bool ScriviTriangoli(Tabella& triangoli, const ModelloTriangolato& modello) {
    const CampiTriangolo campi(triangoli);
    triangoli.Riserva(triangoli.ContaRecord() + int(modello.Triangoli.size()));
    for (const TriangoloFronte& t : modello.Triangoli)
        if (!ScriviRigaTriangolo(triangoli, campi, modello.A(t), modello.B(t), modello.C(t),
                                 modello.Quota))
            return false;
    return true;
}

bool ScriviTriangoli(ScritturaTabella& triangoli, const ModelloTriangolato& modello) {
    const CampiTriangolo campi(triangoli);
    for (const TriangoloFronte& t : modello.Triangoli)
        if (!triangoli.Aggiungi() ||
            !RiempiRigaTriangolo(RigaScrittura{triangoli}, campi, modello.A(t), modello.B(t),
                                 modello.C(t), modello.Quota))
            return false;
    return true;
}

bool RegistraTriangolazioneEseguita(const QString& nomeLavoro, bool eseguita) {
    FileIni impostazioni(RisolviPercorso(GlobaliLavoro.CartellaLavori + nomeLavoro + ".VEN"));
    return impostazioni.ScriviTesto("ELABORAZIONE_TRIANGOLI", "Eseguita", eseguita ? "1" : "0");
}
