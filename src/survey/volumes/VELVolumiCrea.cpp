#include "survey/volumes/VELVolumiCrea.h"

#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/volumes/ImpostazioniVolumi.h"
#include "survey/volumes/VELVolumiRicerca.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>

#include <cmath>
#include <optional>
#include <vector>

namespace {

const QString DescrizioneOrizzontaleAutomatica = QStringLiteral("Compenso orizzontale");
const QString DescrizioneInclinataAutomatica = QStringLiteral("Minor lavoro");

QString FilePiano(const char* estensione) {
    return GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + estensione;
}

int Rifiuta(const QString& testo, int esito) {
    UI().CursoreAttesa(false);
    MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
    return esito;
}

QString Generale(double valore) {
    return QString::number(valore, 'g', 15);
}

// The plane: Zr at (Xr, Yr), rising by the slopes; the horizontal one has both at 0.
struct Piano {
    double Xr = 0, Yr = 0, Zr = 0, PendEst = 0, PendNord = 0;
    double Quota(double x, double y) const { return Zr + PendEst * (x - Xr) + PendNord * (y - Yr); }
};

// What the plane is made of and how the model-info row describes it.
struct RichiestaPiano {
    int Costruzione =
        0; // how the plane is given: 0 horizontal, 1 barycentre, 2 point, 3 three points
    int Numero = 0;
    QString Base;
    Piano P;
    bool Info = true;
    QString NomePunto, Dislivello, PuntoA, PuntoB, PuntoC;
    bool Automatico() const { return Numero >= 1; }
};

// A point of the job by its exact name, with a known elevation in the base model.
struct PuntoPiano {
    double X = 0, Y = 0, Z = 0;
};

// 0 found, else the result that refuses it (after the message).
int CercaPuntoPiano(const Tabella& punti, const QString& base, const QString& nome,
                    const QString& messaggio, int esito, PuntoPiano& p) {
    const int r = CercaRigaPuntoNormalizzato(punti, nome);
    if (r < 0)
        return Rifiuta(TraduciFormato(messaggio, {nome}), esito);
    p = {punti.LeggiReale(r, "EST"), punti.LeggiReale(r, "NORD"), punti.LeggiReale(r, base)};
    // An unmeasured point would lift the plane to a million metres.
    if (!QuotaConosciuta(p.Z))
        return Rifiuta(TraduciFormato("Attenzione: il punto %s non ha quota nello "
                                      "strato/modello %s",
                                      {nome, LeggiNomeModello(GlobaliLavoro.NomeLavoro, base)}),
                       esito);
    return 0;
}

// Fixes the inclined plane of kinds 2 and 3 from the named points; 0 or the refusal.
int FissaPianoPunti(const Tabella& punti, RichiestaPiano& r) {
    if (r.Costruzione == 2) {
        PuntoPiano p;
        if (const int e = CercaPuntoPiano(punti, r.Base, r.NomePunto,
                                          "Attenzione: impossibile trovare il punto %s",
                                          PianoPuntoNonTrovato, p))
            return e;
        r.P.Xr = p.X;
        r.P.Yr = p.Y;
        r.P.Zr = p.Z + ConvertiTestoReale(r.Dislivello);
        return 0;
    }
    PuntoPiano a, b, c;
    if (const int e = CercaPuntoPiano(punti, r.Base, r.PuntoA,
                                      "Attenzione: impossibile trovare il punto A: %s",
                                      PianoPuntoANonTrovato, a))
        return e;
    if (const int e = CercaPuntoPiano(punti, r.Base, r.PuntoB,
                                      "Attenzione: impossibile trovare il punto B: %s",
                                      PianoPuntoBNonTrovato, b))
        return e;
    if (const int e = CercaPuntoPiano(punti, r.Base, r.PuntoC,
                                      "Attenzione: impossibile trovare il punto C: %s",
                                      PianoPuntoCNonTrovato, c))
        return e;
    // Three points in a line, or two on one spot, hold no plane.
    const double doppiaArea = (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
    if (std::abs(doppiaArea) <= TolleranzaGeometrica)
        return Rifiuta(TraduciFormato("Attenzione: i punti %s, %s e %s sono allineati: "
                                      "impossibile definire il piano",
                                      {r.PuntoA, r.PuntoB, r.PuntoC}),
                       PianoPuntiAllineati);
    const auto z = [&](double x, double y) {
        return CalcolaQuotaPianoTrePunti(x, y, a.X, a.Y, a.Z, b.X, b.Y, b.Z, c.X, c.Y, c.Z);
    };
    r.P = {a.X, a.Y, a.Z, (z(a.X + 100, a.Y) - z(a.X, a.Y)) / 100,
           (z(a.X, a.Y + 100) - z(a.X, a.Y)) / 100};
    return 0;
}

// Whether an earlier automatic plane of this kind made the model: its description says so.
// `info` is the open model-info table, or null to read the job's.
bool FattoDaPianoAutomatico(const Tabella* info, const QString& campo, const QString& descrizione) {
    Tabella propria;
    if (!info) {
        if (!QFile::exists(FilePiano(".vef")) || !propria.Apri(FilePiano(".vef")))
            return false;
        info = &propria;
    }
    const int r = RigaInfoModello(*info, campo);
    return r >= 0 && info->LeggiTesto(r, "DESCR").trimmed() == descrizione;
}

QString DescrizionePiano(const RichiestaPiano& r) {
    const QString base = LeggiNomeModello(GlobaliLavoro.NomeLavoro, r.Base);
    if (r.Automatico())
        return r.Costruzione == 0 ? DescrizioneOrizzontaleAutomatica
                                  : DescrizioneInclinataAutomatica;
    switch (r.Costruzione) {
    case 0:
        return TraduciFormato("Piano di progetto orizzontale su Strato/Modello %s a quota %s",
                              {base, Generale(r.P.Zr)});
    case 1:
        return TraduciFormato(
            "Progetto inclinato da %s, quota baricentro = %s, pend. est = %s, "
            "pend. nord = %s",
            {base, Generale(r.P.Zr), Generale(r.P.PendEst), Generale(r.P.PendNord)});
    case 2:
        return TraduciFormato(
            "Progetto inclinato da %s, punto = %s, dislivello = %s, pend. est "
            "= %s, pend. nord = %s",
            {base, r.NomePunto, r.Dislivello, Generale(r.P.PendEst), Generale(r.P.PendNord)});
    default:
        return TraduciFormato("Progetto inclinato da %s, punti = %s / %s / %s",
                              {base, r.PuntoA, r.PuntoB, r.PuntoC});
    }
}

// The model-info row of the new model, in memory.
void ScriviInfoPiano(Tabella& info, const RichiestaPiano& r, const QString& campo) {
    int riga = RigaInfoModello(info, campo);
    if (riga < 0) {
        riga = info.Aggiungi();
        info.ScriviTesto(riga, "CAMPO", campo);
        info.ScriviTesto(riga, "NOME", LeggiNomeModello(GlobaliLavoro.NomeLavoro, campo));
    }
    info.ScriviTesto(riga, "DESCR", DescrizionePiano(r));
    info.ScriviTesto(riga, "DATA", TestoData(QDate::currentDate()));
    static const char* const origini[] = {"OR", "I1", "I2", "I3"};
    info.ScriviTesto(riga, "ORIGINE", QString::fromLatin1(origini[r.Costruzione]));
    if (r.Costruzione == 0)
        return;
    const std::pair<const char*, double> valori[] = {{"BAR_X", r.P.Xr},
                                                     {"BAR_Y", r.P.Yr},
                                                     {"BAR_Z", r.P.Zr},
                                                     {"INCL_X", r.P.PendEst},
                                                     {"INCL_Y", r.P.PendNord}};
    for (const auto& [nome, valore] : valori)
        info.ScriviReale(riga, nome, valore);
}

// Marks deleted the rows of the model in a lines or triangles table.
void SegnaRigheModello(Tabella& tabella, const QString& campo) {
    for (int r = 0; r < tabella.ContaRecord(); ++r)
        if (!tabella.Cancellato(r) && tabella.LeggiTesto(r, "QUOTA").trimmed().toUpper() == campo)
            tabella.Cancella(r);
}

// The live points of the table by name (trimmed, upper case), each with its rows in order.
QHash<QString, std::vector<int>> PuntiPerNome(const Tabella& punti) {
    QHash<QString, std::vector<int>> indice;
    indice.reserve(punti.ContaRecord());
    const int num = punti.PosizioneCampo("NUM");
    for (int r = 0; r < punti.ContaRecord(); ++r)
        if (!punti.Cancellato(r))
            indice[NomeNormalizzato(punti.LeggiTesto(r, num))].push_back(r);
    return indice;
}

// The new model's value of the line end: the first point of that name at exactly that plan
// position; nothing when there is none or it has no value.
std::optional<double> QuotaEstremo(const Tabella& punti,
                                   const QHash<QString, std::vector<int>>& indice,
                                   const QString& nome, double x, double y, const QString& campo) {
    const auto trovati = indice.constFind(NomeNormalizzato(nome));
    if (trovati == indice.cend())
        return std::nullopt;
    for (int r : *trovati)
        if (punti.LeggiReale(r, "EST") == x && punti.LeggiReale(r, "NORD") == y) {
            const double z = punti.LeggiReale(r, campo);
            return QuotaConosciuta(z) ? std::optional<double>(z) : std::nullopt;
        }
    return std::nullopt;
}

// Repeats the base model's lines for the new model: at the plane's elevation for the
// horizontal plane; for an inclined one at the new values of their end points, only where
// both are found with a value.
void CopiaLineePiano(Tabella& linee, const Tabella& punti, const RichiestaPiano& r,
                     const QString& campo) {
    const int originali = linee.ContaRecord();
    const QHash<QString, std::vector<int>> indice =
        r.Costruzione == 0 ? QHash<QString, std::vector<int>>() : PuntiPerNome(punti);
    for (int riga = 0; riga < originali; ++riga) {
        if (linee.Cancellato(riga) || linee.LeggiTesto(riga, "QUOTA").trimmed().toUpper() != r.Base)
            continue;
        const QString pa = linee.LeggiTesto(riga, "PA"), pb = linee.LeggiTesto(riga, "PB");
        const double xa = linee.LeggiReale(riga, "XA"), ya = linee.LeggiReale(riga, "YA"),
                     xb = linee.LeggiReale(riga, "XB"), yb = linee.LeggiReale(riga, "YB");
        std::optional<double> za = r.P.Zr, zb = r.P.Zr;
        if (r.Costruzione != 0) {
            za = QuotaEstremo(punti, indice, pa, xa, ya, campo);
            zb = QuotaEstremo(punti, indice, pb, xb, yb, campo);
            if (!za || !zb)
                continue;
        }
        const int nuova = linee.Duplica(riga);
        linee.ScriviReale(nuova, "ZA", *za);
        linee.ScriviReale(nuova, "ZB", *zb);
        linee.ScriviTesto(nuova, "QUOTA", campo);
    }
}

void AggiungiTriangoliPiano(Tabella& triangoli, const std::vector<ITri>& lista, const Piano& p,
                            const QString& campo, const FaseAttesa& attesa) {
    triangoli.Riserva(triangoli.ContaRecord() + int(lista.size()));
    for (size_t k = 0; k < lista.size(); ++k) {
        attesa.Avanza(int(k));
        const ITri& t = lista[k];
        const int r = triangoli.Aggiungi();
        triangoli.ScriviTesto(r, "VERTICE_A", t.VERTICE_A);
        triangoli.ScriviTesto(r, "VERTICE_B", t.VERTICE_B);
        triangoli.ScriviTesto(r, "VERTICE_C", t.VERTICE_C);
        const std::pair<const char*, double> valori[] = {
            {"XA", t.XA}, {"YA", t.YA}, {"ZA", p.Quota(t.XA, t.YA)},
            {"XB", t.XB}, {"YB", t.YB}, {"ZB", p.Quota(t.XB, t.YB)},
            {"XC", t.XC}, {"YC", t.YC}, {"ZC", p.Quota(t.XC, t.YC)}};
        for (const auto& [nome, valore] : valori)
            triangoli.ScriviReale(r, nome, valore);
        triangoli.ScriviTesto(r, "QUOTA", campo);
    }
}

// Every point known in the base model gets the plane's elevation in the new column.
void RiempiPuntiPiano(Tabella& punti, const RichiestaPiano& r, const QString& campo,
                      const FaseAttesa& attesa) {
    const int base = punti.PosizioneCampo(r.Base), nuovo = punti.PosizioneCampo(campo);
    const int est = punti.PosizioneCampo("EST"), nord = punti.PosizioneCampo("NORD");
    for (int riga = 0; riga < punti.ContaRecord(); ++riga) {
        attesa.Avanza(riga);
        if (QuotaConosciuta(punti.LeggiReale(riga, base)))
            punti.ScriviReale(riga, nuovo,
                              r.P.Quota(punti.LeggiReale(riga, est), punti.LeggiReale(riga, nord)));
    }
}

// The column the plane goes to: the automatic plane replaces the model of its number only
// when an earlier automatic plane of its kind made it. 0 for a new column at the first free
// number.
int NumeroDestinazione(const Tabella& punti, const Tabella* info, const RichiestaPiano& r) {
    if (!r.Automatico())
        return 0;
    const QString campo = QStringLiteral("QUOTA") + QString::number(r.Numero);
    if (punti.PosizioneCampo(campo) < 0)
        return 0;
    const QString descrizione =
        r.Costruzione == 0 ? DescrizioneOrizzontaleAutomatica : DescrizioneInclinataAutomatica;
    return FattoDaPianoAutomatico(info, campo, descrizione) ? r.Numero : 0;
}

// The tables of one plane, open until the plane is written or given up. Only the job
// commit writes them: whatever way the run ends, nothing of them is saved on closing.
struct TabellePiano {
    Tabella Punti, Nuova, Triangoli, Linee, Info;
    QString Temporaneo;
    ~TabellePiano() {
        for (Tabella* t : {&Punti, &Nuova, &Triangoli, &Linee, &Info})
            t->Abbandona();
        if (!Temporaneo.isEmpty())
            QFile::remove(Temporaneo);
    }
};

// Writes the four tables together; false after the reason. With a new model (`nuovo` its
// number), the points built apart replace the job's and the model's display name lands with them.
bool ScriviPiano(TabellePiano& t, int nuovo, bool sostituisce, bool info) {
    TransazioneLavoro transazione(GlobaliLavoro.NomeLavoro,
                                  Traduci("Creazione del piano di progetto"));
    const QString vive = QStringLiteral(".NOT. DELETED()");
    const QString filePunti = t.Punti.Percorso();
    if (nuovo > 0) {
        t.Punti.Abbandona();
        transazione.AggiungiCopia(t.Nuova, filePunti);
        NominaNuovoModello(transazione, GlobaliLavoro.NomeLavoro, nuovo);
    } else {
        transazione.Aggiungi(t.Punti);
    }
    for (Tabella* tabella : {&t.Triangoli, &t.Linee}) {
        if (sostituisce)
            transazione.AggiungiCopia(*tabella, tabella->Percorso(), vive);
        else
            transazione.Aggiungi(*tabella);
    }
    if (info)
        transazione.Aggiungi(t.Info);
    const bool scritto = transazione.Conferma();
    if (!scritto)
        MostraErrore(transazione.Errore(), MB_OK | MB_ICONERROR);
    return scritto;
}

// The common run of every plane once its request is read.
int CreaPiano(RichiestaPiano r) {
    Clessidra clessidra;
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    const QStringList modelli = LeggiModelliPunti(nullptr, lavoro);
    if (r.Automatico())
        r.Base = modelli.value(0);
    r.Base = r.Base.trimmed().toUpper();
    if (r.Base.isEmpty() || !modelli.contains(r.Base))
        return Rifiuta(Traduci("Attenzione: è necessario specificare lo strato/modello"),
                       PianoSenzaModelloBase);
    TabellePiano t;
    int esito = 0;
    if (!ApriTriangoliPiano(t.Triangoli, r.Base, esito))
        return esito == 1   ? PianoSenzaTriangoli
               : esito == 2 ? PianoTriangoliVuoti
                            : PianoQuotaSconosciuta;
    std::vector<ITri> lista;
    {
        FaseAttesa attesa(Traduci("Caricamento dati..."), t.Triangoli.ContaRecord(), 1000);
        lista = LeggiTriangoliModello(t.Triangoli, r.Base);
    }
    if (ApriTabella(t.Punti, FilePiano(".vew")) != 0)
        return Rifiuta(Traduci("Attenzione: impossibile aprire l'archivio dei punti"),
                       PianoPuntiInaccessibili);
    if (r.Costruzione == 1)
        BaricentroTriangoli(lista, r.P.Xr, r.P.Yr);
    else if (r.Costruzione >= 2)
        if (const int e = FissaPianoPunti(t.Punti, r))
            return e;
    const bool orizzontale = r.Costruzione == 0;
    if (ApriTabella(t.Linee, FilePiano(".vec")) != 0)
        return Rifiuta(Traduci("Attenzione: impossibile aprire il lavoro"),
                       orizzontale ? PianoTriangoliVuoti : PianoLineeInaccessibili);
    if (r.Info && ApriTabella(t.Info, FilePiano(".vef")) != 0)
        return Rifiuta(Traduci("Attenzione: impossibile aprire il lavoro"),
                       orizzontale ? PianoInfoInaccessibile : PianoInfoInclinatoInaccessibile);

    // The points with the new column; a model of an earlier automatic plane is refilled.
    const int sostituito = NumeroDestinazione(t.Punti, r.Info ? &t.Info : nullptr, r);
    const bool occupato =
        r.Automatico() && t.Punti.PosizioneCampo("QUOTA" + QString::number(r.Numero)) >= 0;
    Tabella* punti = &t.Punti;
    int numero = sostituito;
    if (sostituito == 0) {
        QDir().mkpath(CartellaTemporaneaTabelle());
        t.Temporaneo = FileAppoggio(AppoggioPiano);
        const int aggiunto =
            PreparaModelloPunti(t.Punti, true, 0, QuotaSconosciuta, t.Temporaneo, t.Nuova);
        if (aggiunto >= 0)
            return Rifiuta(Traduci("Attenzione: errore durante l'aggiunta del nuovo piano"),
                           PianoNonScritto);
        numero = -aggiunto;
        punti = &t.Nuova;
    }
    const QString campo = QStringLiteral("QUOTA") + QString::number(numero);
    if (sostituito != 0) {
        const int nota = t.Punti.PosizioneCampo(CercaCampoNota(t.Punti, campo));
        for (int riga = 0; riga < t.Punti.ContaRecord(); ++riga) {
            t.Punti.ScriviReale(riga, campo, QuotaSconosciuta);
            if (nota >= 0)
                t.Punti.ScriviTesto(riga, nota, QString());
        }
        SegnaRigheModello(t.Triangoli, campo);
        SegnaRigheModello(t.Linee, campo);
    }
    // The gauge over the points, then over the triangles, then the lines and the writing.
    FaseAttesa attesa(Traduci("Aggiornamento punti..."), punti->ContaRecord(), 1000);
    RiempiPuntiPiano(*punti, r, campo, attesa);
    attesa.Fase(Traduci("Elaborazione in corso..."), int(lista.size()) + 2);
    AggiungiTriangoliPiano(t.Triangoli, lista, r.P, campo, attesa);
    AggiornaFinestraAttesa(AttesaProgresso, int(lista.size()), QString());
    CopiaLineePiano(t.Linee, *punti, r, campo);
    if (r.Info)
        ScriviInfoPiano(t.Info, r, campo);
    AggiornaFinestraAttesa(AttesaProgresso, int(lista.size()) + 1, QString());
    if (!ScriviPiano(t, sostituito == 0 ? numero : 0, sostituito != 0, r.Info))
        return PianoNonScritto;
    if (r.Info)
        AggiornaInfoModelli(nullptr, nullptr);
    if (occupato && numero != r.Numero)
        UI().AggiungiRigaMessaggio(
            TraduciFormato("Lo strato/modello QUOTA%s è già in uso: il piano è stato aggiunto "
                           "come %s",
                           {QString::number(r.Numero), campo}));
    // A plane made on request is named with what it is; the automatic planes come before the
    // surface the user asked for, which speaks for them.
    if (!r.Automatico())
        UI().AggiungiRigaMessaggio(TraduciFormato(
            "Creato lo strato/modello %s: %s",
            {LeggiNomeModello(GlobaliLavoro.NomeLavoro, campo), DescrizionePiano(r)}));
    return PianoCreato;
}

RichiestaPiano LeggiRichiesta(int numero, int tipo) {
    RichiestaPiano r;
    r.Costruzione = tipo;
    r.Numero = numero;
    r.Base =
        VolumiIni::Quota.ValoreOppure(tipo == 0 ? QString() : QStringLiteral("QUOTA1")).toUpper();
    r.Info = VolumiIni::Info.Valore();
    r.NomePunto = VolumiIni::NomePunto.Valore();
    r.Dislivello = VolumiIni::Dislivello.Valore();
    r.PuntoA = VolumiIni::PuntoA.Valore();
    r.PuntoB = VolumiIni::PuntoB.Valore();
    r.PuntoC = VolumiIni::PuntoC.Valore();
    if (tipo == 0) {
        r.P.Zr = ConvertiTestoReale(r.Automatico() ? VolumiIni::QuotaPunto.Valore()
                                                   : VolumiIni::QuotaProg.Valore());
        return r;
    }
    r.P.Zr = ConvertiTestoReale(VolumiIni::QuotaPunto.Valore());
    r.P.PendEst = ConvertiTestoReale(VolumiIni::PendEst.Valore());
    r.P.PendNord = ConvertiTestoReale(VolumiIni::PendNord.Valore());
    return r;
}

bool MostraDialogo(int numero, int tag) {
    return numero >= 1 || ServiziRilievo.DialogoVolumiCrea(tag);
}

} // namespace

int CreaPianoOrizzontale(int numero) {
    if (!MostraDialogo(numero, 1))
        return PianoAnnullato;
    return CreaPiano(LeggiRichiesta(numero, 0));
}

int CreaPianoInclinato(int numero, int tipo) {
    if (tipo < 1 || tipo > 3 || !MostraDialogo(numero, tipo + 1))
        return PianoAnnullato;
    return CreaPiano(LeggiRichiesta(numero, tipo));
}

void PreparaModelliProgetto(int orizzontale, int inclinato, int tipoInclinato,
                            int modelliNecessari) {
    if (modelliNecessari > 0) {
        Tabella punti;
        if (ApriTabella(punti, FilePiano(".vew")) != 0) {
            MostraMessaggio(Traduci("Attenzione: impossibile aprire il lavoro"), MB_OK);
            return;
        }
        const int modelli = int(LeggiModelliPunti(&punti, GlobaliLavoro.NomeLavoro).size());
        ChiudiTabella(punti);
        if (modelli >= modelliNecessari)
            return;
    }
    const auto contaTriangoli = []() -> int {
        Tabella triangoli;
        if (ApriTabella(triangoli, FilePiano(".vet")) != 0) {
            MostraMessaggio(Traduci("Attenzione: impossibile aprire il lavoro"), MB_OK);
            return -1;
        }
        int vivi = 0;
        for (int r = 0; r < triangoli.ContaRecord(); ++r)
            vivi += triangoli.Cancellato(r) ? 0 : 1;
        ChiudiTabella(triangoli);
        return vivi;
    };
    int triangoli = contaTriangoli();
    if (triangoli == 0) {
        EseguiTriangolazione(-2);
        triangoli = contaTriangoli();
    }
    // The automatic planes stand on the first model's balancing values: none without them.
    if (triangoli <= 0 || !CalcolaQuotaCompenso(1, 0))
        return;
    CreaPianoOrizzontale(orizzontale);
    CreaPianoInclinato(inclinato, tipoInclinato);
}
