/*
 * Draws the registered sections of the current job in plan, turning the rows of each section's
 * table into one 3D polyline per model, with optional points, texts and section name.
 * DisegnaPlanimetriaSezioni settles the settings, the model column and the target drawing, then
 * DisegnaSezioniInPianta opens the sections one by one and hands each table to a single
 * PianoSezioni. PerSezioniRegistrate is the register walk shared by the drawing and by
 * ModelliSezioniRegistrate; its callback skips a section by returning, which does not stop the
 * walk. The settings and the model are checked before the drawing is replaced or erased, and that
 * order must stay.
 */
#include "survey/sections/drawing/VELDisegnaPlanimetriaSezioni.h"

#include "survey/base/VELServiziRichiesti.h"
#include "survey/sections/drawing/VELParametriTestiPlanSezioni.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADZoom.h"
#include "foundation/Costanti.h"
#include "foundation/Messaggi.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELColoriLayer.h"
#include "survey/jobs/VELFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"

#include <QFileInfo>

#include <cmath>

namespace {

// In drawing units: a text whose height does not exceed this is not written.
constexpr double Tolleranza = 1e-7;
// Layer colours, engine RGB (red in the low byte).
constexpr int Ciano = 0xFFFF00, Giallo = 0x00FFFF, Verde = 0x00FF00;
// Owner code of the traces and names: ordinary drawing entities.
constexpr char CodiceDisegno = ' ';

// The layers of one model's pass.
struct LayerSezione {
    LayerPiano Traccia, Punti;
    std::array<LayerPiano, 5> Testi;
};

// With a layer per model, a model named TERRENO gets its trace on the translated "SZ_" followed by
// TERRENO; otherwise all models share "SezioniZ". Only the prefix goes through Traduci, never the
// model's name.
LayerSezione LayerDelModello(bool perModello, const QString& modello) {
    const auto nome = [&](const char* unico, const char* prefisso) {
        return perModello ? Traduci(QString::fromLatin1(prefisso)) + modello
                          : Traduci(QString::fromLatin1(unico));
    };
    LayerSezione l;
    l.Traccia = {nome("SezioniZ", "SZ_"), Ciano};
    l.Punti = {nome("Punti", "P_"), Ciano};
    // The order is that of TestoPlanimetriaSezioni; Punto uses one index for these layers, for the
    // text slots of the settings and for its own list of strings, so the three must change
    // together.
    l.Testi = {LayerPiano(nome("Numeri", "N_"), Giallo), LayerPiano(nome("Nomi", "M_"), Giallo),
               LayerPiano(nome("Note", "T_"), Verde), LayerPiano(nome("Quote", "Q_"), Ciano),
               LayerPiano(nome("Coordinate", "O_"), Bianco)};
    return l;
}

// Holds what stays the same for all sections of one run. The settings are kept by reference and
// must outlive the object.
class PianoSezioni {
  public:
    PianoSezioni(const ImpostazioniPlanimetriaSezioni& imp, bool disegnaNomi)
        : Imp(imp), Scala(imp.ScalaTesti), DisegnaNomi(disegnaNomi) {}

    // The rows of one section for model column `campo` (display name `nome`).
    void Sezione(const Tabella& sezione, const QString& nomeSezione, const QString& campo,
                 const QString& nome) {
        // A section without a column for this model is left out without a message.
        const int quota = sezione.PosizioneCampo(campo);
        if (quota < 0)
            return;
        LayerSezione layer = LayerDelModello(Imp.Layer == 1, nome);
        const int est = sezione.PosizioneCampo("EST"), nord = sezione.PosizioneCampo("NORD");
        std::vector<VerticeLinea3D> vertici;
        for (int r = 0; r < sezione.ContaRecord(); ++r) {
            if (sezione.Cancellato(r))
                continue;
            const double e = sezione.LeggiReale(r, est), n = sezione.LeggiReale(r, nord);
            // An unknown elevation is told by the text of the field, not by its number: 999999.99
            // would count as known.
            const bool nota = sezione.LeggiTesto(r, quota).trimmed() != "999999.999";
            // A row of unknown elevation is kept, at elevation 0, only when both options are on.
            // For elevations 10, unknown, 12 the trace then runs 10, 0, 12; otherwise it joins 10
            // and 12 directly.
            if (!nota && !(Imp.DisPunti && Imp.DisQuotaScon))
                continue;
            const double z = nota ? sezione.LeggiReale(r, quota) : 0;
            vertici.push_back({e, n, z});
            if (Imp.DisPunti)
                Punto(sezione, r, layer, e, n, z, nota);
        }
        // One vertex makes no trace and gives no direction for the name, but a point drawn for it
        // in the loop above stays.
        if (vertici.size() < 2)
            return;
        // The vertices were collected first so that the head and its vertices are added in one
        // run, with no points or texts between them.
        CreaTestaPolilinea({.Stato = CodiceDisegno});
        const int traccia = layer.Traccia();
        for (const VerticeLinea3D& v : vertici)
            AggiungiVerticePolilinea(v.X, v.Y, v.Z, 0, int(StatoCAD.ListaEntita.size()),
                                     {.Layer = traccia, .Stato = CodiceDisegno});
        NomeSezione(nomeSezione, vertici[0], vertici[1]);
    }

  private:
    struct VerticeLinea3D {
        double X, Y, Z;
    };

    // At a text scale of 2000 a stored 1.8 gives 3.6 drawing units.
    double Millimetri(double valore) const { return Scala * valore / 1000; }

    void Punto(const Tabella& sezione, int r, LayerSezione& layer, double e, double n, double z,
               bool nota) {
        AggiungiPunto(e, n, z, {.Layer = layer.Punti(), .Stato = CodiceDisegniRilievo});
        const QString testi[5] = {
            sezione.LeggiTesto(r, "PUNTO").trimmed(),
            sezione.LeggiTesto(r, "PUNTOBC").trimmed(),
            sezione.LeggiTesto(r, "NOTA").trimmed(),
            nota ? QString::number(z, 'f', StatoCAD.PrecisioneCoordinate) : QString(),
            TestoCoordinate(e, n),
        };
        for (int i = 0; i < 5; ++i) {
            const SlotTestoPlanimetria& t = Imp.Testi.Slot[size_t(i)];
            // A slot switched off gets height 0 and so fails the same test as a height that is too
            // small. The test is written negated so that a height that is not a number is refused
            // too.
            const double h = t.Abilita ? Millimetri(t.HTesto) : 0;
            // A note only when there is one, an elevation only when known.
            if (!(h > Tolleranza) ||
                ((i == TestoSezNota || i == TestoSezQuota) && testi[i].isEmpty()))
                continue;
            // The offsets run along East and North and do not turn with the text's rotation.
            const double x = e + Millimetri(t.SpostEst), y = n + Millimetri(t.SpostNord);
            const double zt = Imp.Testi3D ? z : 0;
            AggiungiTesto(testi[i], StatoCAD.StileTestoCorrente, {x, y, zt}, {x, y + h, zt},
                          ConvertiAngolo(AngoloUtenteAInterno, t.Rotazione), 1.0,
                          {.Layer = layer.Testi[size_t(i)](), .Stato = CodiceDisegniRilievo});
        }
    }

    // The name ends at the first point, along the first segment.
    void NomeSezione(const QString& nomeSezione, const VerticeLinea3D& p1,
                     const VerticeLinea3D& p2) {
        const double h = Millimetri(Imp.HTestoNome);
        if (!DisegnaNomi || !(h > Tolleranza))
            return;
        const double a = CalcolaAngoloDirezione(p1.X, p1.Y, p2.X, p2.Y);
        const QString testo = (Imp.ScrittaNomeSez + " " + nomeSezione).trimmed();
        // The length is an estimate of one text height per character: 10 characters of height 3.6
        // start 36 units back from the first point, against the direction of the first segment.
        const double l = testo.size() * h;
        const double x = p1.X - l * std::cos(a), y = p1.Y - l * std::sin(a);
        AggiungiTesto(testo, 0, {x, y, 0}, {x, y + h, 0}, a, 1.0,
                      {.Layer = LayerNomi(), .Stato = CodiceDisegno});
    }

    const ImpostazioniPlanimetriaSezioni& Imp;
    const double Scala;
    const bool DisegnaNomi;
    LayerPiano LayerNomi{QStringLiteral("Nome_Sez"), Ciano};
};

// Rows of the register, with the file each names (its extension replaced by ".vez").
template <class F> bool PerSezioniRegistrate(const QString& nomeLavoro, bool soloNuove, F&& fare) {
    Tabella registro;
    if (!registro.Apri(GlobaliLavoro.CartellaLavori + nomeLavoro + ".veg"))
        return false;
    for (int r = 0; r < registro.ContaRecord(); ++r) {
        if (registro.Cancellato(r) ||
            (soloNuove && registro.LeggiTesto(r, "ORIGINE").trimmed() != "**"))
            continue;
        // Any folder and only the last extension are dropped: "S1.A.vez" gives "S1.A", and the
        // file is looked for in the jobs folder whatever path the register holds.
        const QString nome =
            QFileInfo(registro.LeggiTesto(r, "SEZIONE").trimmed()).completeBaseName();
        fare(nome, GlobaliLavoro.CartellaLavori + nome + ".vez");
    }
    return true;
}

void MostraPianta() {
    MostraDisegnoRilievo();
    ImpostaColoriLayer(ColoriPlanimetriaSezioni);
    ImpostaColoriLayer(ColoriPianoQuotato);
}

} // namespace

// The list is emptied first, so it is also empty when the register does not open. A section whose
// file is missing is passed over silently, while the drawing reports it.
bool ModelliSezioniRegistrate(const QString& nomeLavoro, QStringList& nomi) {
    nomi.clear();
    return PerSezioniRegistrate(nomeLavoro, false, [&](const QString& nome, const QString& file) {
        if (!EsisteFile(file))
            return;
        for (const QString& modello : LeggiNomiModelliSezione(nullptr, nome, nomeLavoro))
            if (!nomi.contains(modello))
                nomi.append(modello);
    });
}

bool DisegnaSezioniInPianta(const ImpostazioniPlanimetriaSezioni& impostazioni,
                            const QString& colonna, bool soloNuove, bool disegnaNomi) {
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    PianoSezioni piano(impostazioni, disegnaNomi);
    return PerSezioniRegistrate(lavoro, soloNuove, [&](const QString& nome, const QString& file) {
        Tabella sezione;
        if (!EsisteFile(file) || !sezione.Apri(file)) {
            ScriviMessaggio(
                TraduciFormato("Planimetria sezioni: impossibile aprire la sezione %s", {nome}));
            return;
        }
        if (!colonna.isEmpty()) {
            piano.Sezione(sezione, nome, colonna, LeggiNomeModello(lavoro, colonna));
        } else {
            // The two lists are matched by position; value() gives an empty name, not an out of
            // range access, should the names be fewer than the columns.
            const QStringList modelli = LeggiModelliSezione(&sezione, nome);
            const QStringList nomi = LeggiNomiModelliSezione(&sezione, nome, lavoro);
            for (qsizetype m = 0; m < modelli.size(); ++m)
                piano.Sezione(sezione, nome, modelli[m], nomi.value(m));
        }
    });
}

int DisegnaPlanimetriaSezioni(int modello, bool soloNuove, bool disegnaNomi) {
    // The dialog's choices come back through the stored settings read just below, not through this
    // call, so the dialog has to come first.
    if (modello == 0 && !ServiziRilievo.DialogoPlanimetriaSezioni())
        return PlanimetriaSezioniAnnullata;
    ImpostazioniPlanimetriaSezioni imp;
    if (!LeggiImpostazioniPlanimetriaSezioni(imp))
        return PlanimetriaSezioniAnnullata;
    const QString& lavoro = GlobaliLavoro.NomeLavoro;
    QString colonna;
    // Model 3 asks for "QUOTA3" whatever the stored choice of models is. With 0 and TuttiStrati
    // other than 1 the column stays empty, which means every model of each section.
    if (modello > 0 || imp.TuttiStrati == 1) {
        const QString richiesto =
            modello > 0 ? "QUOTA" + QString::number(modello) : imp.UltimoStrato;
        colonna = CercaCampoModello(nullptr, lavoro, richiesto);
        if (colonna.isEmpty()) {
            MostraMessaggio(TraduciFormato("ATTENZIONE: Impossibile trovare lo strato/modello %s!",
                                           {richiesto}),
                            MB_OK | MB_ICONWARNING);
            return PlanimetriaSezioniSenzaModello;
        }
    }
    // A result other than 0 means there is no new drawing to draw into, and the command stops.
    // Choice 1 passes both this test and the next and draws over what is there.
    if (imp.NuovoDisegno == 0 && CreaNuovoDisegno(3))
        return PlanimetriaSezioniSenzaDisegno;
    if (imp.NuovoDisegno == 2) {
        // The erasing goes by owner code, so it takes every entity with the survey code, not just
        // earlier section points, and leaves traces and section names, which carry the ordinary
        // code.
        EliminaEntitaCodice(CodiceDisegniRilievo);
        SegnalaEntitaModificate();
    }
    {
        // Its scope takes in both the entities and the layer colours and closes before the drawing
        // is saved.
        RigenerazioneUnica unaSola;
        if (!DisegnaSezioniInPianta(imp, colonna, soloNuove, disegnaNomi))
            return PlanimetriaSezioniSenzaRegistro;
        MostraPianta();
    }
    SalvaDisegnoRilievo(QStringLiteral("SA_"));
    return PlanimetriaSezioniDisegnata;
}
