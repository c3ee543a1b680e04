#include "survey/dtm/VELTriangoli.h"

#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELControlloDati.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Set once a triangulation of the job has been written, cleared when its triangles go.
constexpr Impostazione<bool> TriangolazioneEseguita{FileImpostazioniLavoro,
                                                    "ELABORAZIONE_TRIANGOLI", "Eseguita", false};

// A name, a model column or a line type as the front compares them.
QString Nome(const Tabella& tabella, int riga, int campo) {
    return tabella.LeggiTesto(riga, campo).trimmed().toUpper();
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

bool CaricaPuntiModelli(const PuntiLetti& punti, const QStringList& modelli,
                        std::vector<IPunti>& lista, const std::function<bool(int)>& avanzamento) {
    const Tabella& tabella = punti.Punti;
    std::vector<const std::vector<double>*> quote;
    for (const QString& modello : modelli)
        quote.push_back(&punti.Quote(tabella.PosizioneCampo(modello)));
    // Room for one model's points: the usual job has one, and growing copies every name.
    lista.reserve(lista.size() + size_t(tabella.ContaRecord()));
    for (int riga = 0; riga < tabella.ContaRecord(); ++riga) {
        if (avanzamento && !avanzamento(riga))
            return false;
        if (tabella.Cancellato(riga))
            continue;
        const auto r = size_t(riga);
        for (size_t m = 0; m < quote.size(); ++m) {
            const double quota = (*quote[m])[r];
            if (std::abs(quota - QuotaSconosciuta) <= TolleranzaGeometrica)
                continue;
            lista.push_back(
                {punti.Nomi[r], punti.Est[r], punti.Nord[r], quota, modelli[qsizetype(m)]});
        }
    }
    OrdinaPuntiTriangolazione(lista);
    return true;
}

namespace {

// The positions of the line table's fields (-1 for a field the table lacks): rows are read
// by position, a lookup by name for every value costing more than the rest.
struct CampiLinea {
    explicit CampiLinea(const Tabella& t)
        : PA(t.PosizioneCampo("PA")), PB(t.PosizioneCampo("PB")), Tipo(t.PosizioneCampo("TPL")),
          Quota(t.PosizioneCampo("QUOTA")) {
        static constexpr const char* Nomi[2][3] = {{"XA", "YA", "ZA"}, {"XB", "YB", "ZB"}};
        for (int e = 0; e < 2; ++e)
            for (int c = 0; c < 3; ++c)
                Estremi[e][c] = t.PosizioneCampo(Nomi[e][c]);
    }
    int PA, PB, Tipo, Quota;
    int Estremi[2][3]; // X, Y, Z of end A, then of end B
};

} // namespace

int NormalizzaLineeModelli(Tabella& linee, const QStringList& modelli) {
    const CampiLinea campi(linee);
    const auto& [capoA, capoB] = campi.Estremi;
    int riscritte = 0;
    for (int riga = 0; riga < linee.ContaRecord(); ++riga) {
        if (!modelli.contains(Nome(linee, riga, campi.Quota)) ||
            !(linee.LeggiReale(riga, capoA[0]) > linee.LeggiReale(riga, capoB[0])))
            continue;
        const QString pa = linee.LeggiTesto(riga, campi.PA), pb = linee.LeggiTesto(riga, campi.PB);
        linee.ScriviTesto(riga, campi.PA, pb);
        linee.ScriviTesto(riga, campi.PB, pa);
        for (int c = 0; c < 3; ++c) {
            const double a = linee.LeggiReale(riga, capoA[c]), b = linee.LeggiReale(riga, capoB[c]);
            linee.ScriviReale(riga, capoA[c], b);
            linee.ScriviReale(riga, capoB[c], a);
        }
        ++riscritte;
    }
    return riscritte;
}

void CaricaLineeModelli(const Tabella& linee, const QStringList& modelli, std::vector<ICont>& lati,
                        std::vector<ICont>& aperto) {
    const CampiLinea campi(linee);
    const auto& [capoA, capoB] = campi.Estremi;
    std::vector<ICont> lette;
    for (int riga = 0; riga < linee.ContaRecord(); ++riga) {
        const QString modello = Nome(linee, riga, campi.Quota);
        if (linee.Cancellato(riga) || !modelli.contains(modello))
            continue;
        lette.push_back({Nome(linee, riga, campi.PA), linee.LeggiReale(riga, capoA[0]),
                         linee.LeggiReale(riga, capoA[1]), linee.LeggiReale(riga, capoA[2]),
                         Nome(linee, riga, campi.PB), linee.LeggiReale(riga, capoB[0]),
                         linee.LeggiReale(riga, capoB[1]), linee.LeggiReale(riga, capoB[2]),
                         modello, Nome(linee, riga, campi.Tipo)});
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

bool StessoTipo(const DefinizioneCampo& a, const DefinizioneCampo& b) {
    return a.Tipo == b.Tipo && a.Larghezza == b.Larghezza && a.Decimali == b.Decimali;
}

// The rows of a model's triangles as the table stores them, put together from every
// vertex's name, East, North and elevation encoded once: a vertex stands in six triangles on
// average, and encoding its numbers costs more than the rest of a row. Not ready when the
// table lacks a field or the fields of vertices A, B and C differ in kind: the rows are then
// written field by field.
class TriangoliCodificati {
  public:
    TriangoliCodificati(const ScritturaTabella& t, const CampiTriangolo& campi,
                        const ModelloTriangolato& modello) {
        int passo = 0;
        for (int c = 0; c < 4; ++c) {
            for (int v = 0; v < 3; ++v) {
                const int campo = campi.Vertici[v][c];
                if (campo < 0 ||
                    !StessoTipo(t.Struttura()[campo], t.Struttura()[campi.Vertici[0][c]]))
                    return;
                Posto[v][c] = t.InizioCampo(campo);
            }
            Inizio[c] = passo;
            Larghezza[c] = size_t(t.LarghezzaCampo(campi.Vertici[0][c]));
            passo += int(Larghezza[c]);
        }
        Quota.resize(size_t(t.LarghezzaCampo(campi.Quota)));
        PostoQuota = t.InizioCampo(campi.Quota);
        if (!t.Codifica(campi.Quota, modello.Quota, Quota.data()))
            return;
        Passo = size_t(passo);
        Byte.resize(modello.Vertici.size() * Passo);
        Validi.resize(modello.Vertici.size());
        const int* campo = campi.Vertici[0];
        for (size_t i = 0; i < modello.Vertici.size(); ++i) {
            const VerticeFronte& v = modello.Vertici[i];
            char* byte = Byte.data() + i * Passo;
            Validi[i] = t.Codifica(campo[0], v.Nome, byte + Inizio[0]) &&
                        t.Codifica(campo[1], v.X, byte + Inizio[1]) &&
                        t.Codifica(campo[2], v.Y, byte + Inizio[2]) &&
                        t.Codifica(campo[3], v.Z, byte + Inizio[3]);
        }
    }
    // Every value of the triangle fits its field.
    bool Pronto(const TriangoloFronte& t) const {
        return Passo > 0 && Validi[size_t(t.A)] && Validi[size_t(t.B)] && Validi[size_t(t.C)];
    }
    // Fills a blank record with the triangle.
    void Riempi(char* record, const TriangoloFronte& t) const {
        const int vertici[3] = {t.A, t.B, t.C};
        for (int v = 0; v < 3; ++v) {
            const char* byte = Byte.data() + size_t(vertici[v]) * Passo;
            for (int c = 0; c < 4; ++c)
                std::memcpy(record + Posto[v][c], byte + Inizio[c], Larghezza[c]);
        }
        std::memcpy(record + PostoQuota, Quota.data(), Quota.size());
    }

  private:
    size_t Passo = 0;
    int Inizio[4] = {}; // name, East, North, elevation in a vertex's bytes
    size_t Larghezza[4] = {};
    int Posto[3][4] = {}; // the same fields of vertices A, B and C in a record
    int PostoQuota = 0;
    std::vector<char> Quota; // the model column, encoded
    std::vector<char> Byte;  // the vertices' encoded fields
    std::vector<bool> Validi;
};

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

CampiTriangolo::CampiTriangolo(const LetturaTabella& t) {
    PosizioniTriangolo(*this, t);
}

bool ScriviTriangolo(Tabella& triangoli, const VerticeFronte& a, const VerticeFronte& b,
                     const VerticeFronte& c, const QString& quota) {
    return ScriviRigaTriangolo(triangoli, CampiTriangolo(triangoli), a, b, c, quota);
}

bool ScriviTriangolo(ScritturaTabella& triangoli, const CampiTriangolo& campi,
                     const VerticeFronte& a, const VerticeFronte& b, const VerticeFronte& c,
                     const QString& quota) {
    return triangoli.Aggiungi() &&
           RiempiRigaTriangolo(RigaScrittura{triangoli}, campi, a, b, c, quota);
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
    const TriangoliCodificati codificati(triangoli, campi, modello);
    for (const TriangoloFronte& t : modello.Triangoli) {
        if (codificati.Pronto(t)) {
            char* record = triangoli.AggiungiRecord();
            if (!record)
                return false;
            codificati.Riempi(record, t);
        } else if (!triangoli.Aggiungi() ||
                   // written field by field, so that the field a value does not fit is named
                   !RiempiRigaTriangolo(RigaScrittura{triangoli}, campi, modello.A(t), modello.B(t),
                                        modello.C(t), modello.Quota)) {
            return false;
        }
    }
    return true;
}

bool RegistraTriangolazioneEseguita(const QString& nomeLavoro, bool eseguita) {
    return RegistraTriangolazioneEseguitaIn(
        FileImpostazioniDelLavoro(GlobaliLavoro.CartellaLavori + nomeLavoro), eseguita);
}

bool RegistraTriangolazioneEseguitaIn(const QString& fileImpostazioni, bool eseguita) {
    return TriangolazioneEseguita.ScriviIn(fileImpostazioni, eseguita);
}

namespace {

// A new table with the fields `campi` as the file `destinazione`: the rows `tenute` copies, then
// those `aggiungi` writes. On failure nothing is left at `destinazione`.
bool ScriviNuovaTabella(const QList<DefinizioneCampo>& campi,
                        const std::function<bool(ScritturaTabella&)>& tenute,
                        const std::function<bool(ScritturaTabella&)>& aggiungi,
                        const QString& destinazione, QString& errore) {
    ScritturaTabella nuova;
    const bool riuscita = nuova.Crea(destinazione, campi) && tenute(nuova) && aggiungi(nuova);
    if (!riuscita || !nuova.Concludi()) {
        errore = nuova.Errore();
        nuova.Concludi();
        QFile::remove(destinazione);
        return false;
    }
    return true;
}

// The table at `percorso` replaced by the one `scrivi` writes under a temporary name beside
// it, renamed over it once `lascia` has let the table go; on failure the table stays as it was.
// The path is a copy: a table let go forgets its own.
bool SostituisciTabella(const QString percorso,
                        const std::function<bool(const QString&, QString&)>& scrivi,
                        const std::function<void()>& lascia, QString& errore) {
    const QString temporaneo = CreaFileTemporaneo(percorso, errore);
    if (temporaneo.isEmpty() || !scrivi(temporaneo, errore))
        return false;
    lascia();
    if (!SostituisciFile(temporaneo, percorso, errore)) {
        QFile::remove(temporaneo);
        return false;
    }
    return true;
}

} // namespace

bool ScriviTriangoliInBlocchi(const Tabella& triangoli, const QString& condizione,
                              const std::function<bool(ScritturaTabella&)>& aggiungi,
                              const QString& destinazione, QString& errore) {
    return ScriviNuovaTabella(
        triangoli.Struttura(),
        [&](ScritturaTabella& nuova) { return nuova.CopiaDa(triangoli, condizione); }, aggiungi,
        destinazione, errore);
}

bool RiscriviTriangoliInBlocchi(Tabella& triangoli, const QString& condizione,
                                const std::function<bool(ScritturaTabella&)>& aggiungi,
                                QString& errore) {
    return SostituisciTabella(
        triangoli.Percorso(),
        [&](const QString& temporaneo, QString& e) {
            return ScriviTriangoliInBlocchi(triangoli, condizione, aggiungi, temporaneo, e);
        },
        [&] { triangoli.Chiudi(); }, errore);
}

bool ScriviTriangoliInBlocchi(LetturaTabella& triangoli,
                              const std::function<bool(const LetturaTabella&)>& tenuta,
                              const std::function<bool(ScritturaTabella&)>& aggiungi,
                              const QString& destinazione, QString& errore) {
    return ScriviNuovaTabella(
        triangoli.Struttura(),
        [&](ScritturaTabella& nuova) { return nuova.CopiaDa(triangoli, tenuta); }, aggiungi,
        destinazione, errore);
}

bool RiscriviTriangoliInBlocchi(LetturaTabella& triangoli,
                                const std::function<bool(const LetturaTabella&)>& tenuta,
                                const std::function<bool(ScritturaTabella&)>& aggiungi,
                                QString& errore) {
    return SostituisciTabella(
        triangoli.Percorso(),
        [&](const QString& temporaneo, QString& e) {
            return ScriviTriangoliInBlocchi(triangoli, tenuta, aggiungi, temporaneo, e);
        },
        [&] { triangoli.Chiudi(); }, errore);
}
