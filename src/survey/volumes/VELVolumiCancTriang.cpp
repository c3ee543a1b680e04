/*
 * Removes or blanks the triangles of one model that carry only cut or only fill. The outer entry
 * gets the choice from a dialog and hands it to the main routine, which resolves the model, asks
 * for confirmation and opens the triangle table. One pass then reads each matching row's volumes
 * through a reusable reader, tests them against a threshold and marks or blanks the row. Marks and
 * edits reach the final table through a single compaction, followed by closing; a failed step
 * abandons the table instead.
 */
#include "survey/volumes/VELVolumiCancTriang.h"

#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <cmath>
#include <vector>

namespace {

// Serves both as "none" and as "some": the tests are strict on either side, so a volume of exactly
// 1e-7 counts as neither.
constexpr double SogliaVolume = 1e-7;

// The fields a blanked triangle has cleared, its names and plan positions kept.
constexpr const char* CampiAzzerati[] = {"AREA",     "AREA_INCL", "AREA1",   "AREA2",    "AREA3",
                                         "NZA",      "NZB",       "NZC",     "STERRO",   "STERRO1",
                                         "STERRO2",  "STERRO3",   "RIPORTO", "RIPORTO1", "RIPORTO2",
                                         "RIPORTO3", "ZR1",       "ZR2",     "ZR3"};

// Blanks rows, its fields found once.
class AnnullaQuote {
  public:
    explicit AnnullaQuote(const Tabella& t) {
        for (const char* campo : {"ZA", "ZB", "ZC"})
            Quote.push_back(t.PosizioneCampo(QString::fromLatin1(campo)));
        for (const char* campo : CampiAzzerati)
            Azzerati.push_back(t.PosizioneCampo(QString::fromLatin1(campo)));
    }
    // The && chain stops writing at the first failure, so false can mean a half-blanked row; the
    // caller must then give up the table. Elevations get the unknown marker because 0 would read
    // as a real height.
    bool operator()(Tabella& t, int r) const {
        bool scritto = true;
        for (int campo : Quote)
            scritto = scritto && t.ScriviReale(r, campo, QuotaSconosciuta);
        for (int campo : Azzerati)
            scritto = scritto && t.ScriviReale(r, campo, 0);
        return scritto;
    }

  private:
    std::vector<int> Quote, Azzerati;
};

int AvvisaCancTri(const char* testo, int esito) {
    MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
    return esito;
}

} // namespace

// Slot 0 is the whole triangle and slots 1 to 3 its parts, an order Leggi relies on. Only a
// reference to the table is kept, so the table must outlive this object.
SterroRiportoRiga::SterroRiportoRiga(const Tabella& triangoli) : T(triangoli) {
    const char* sterri[] = {"STERRO", "STERRO1", "STERRO2", "STERRO3"};
    const char* riporti[] = {"RIPORTO", "RIPORTO1", "RIPORTO2", "RIPORTO3"};
    for (int k = 0; k < 4; ++k) {
        Sterro[k] = triangoli.PosizioneCampo(QString::fromLatin1(sterri[k]));
        Riporto[k] = triangoli.PosizioneCampo(QString::fromLatin1(riporti[k]));
    }
}

void SterroRiportoRiga::Leggi(int r) {
    Sterro0 = std::abs(T.LeggiReale(r, Sterro[0]));
    Riporto0 = std::abs(T.LeggiReale(r, Riporto[0]));
    // Reset for each row, since one reader serves the whole pass.
    SterroPezzi = RiportoPezzi = 0;
    for (int k = 1; k < 4; ++k) {
        SterroPezzi += std::abs(T.LeggiReale(r, Sterro[k]));
        RiportoPezzi += std::abs(T.LeggiReale(r, Riporto[k]));
    }
}

// With cut 3 and fill 0.2 neither sign matches. With both at 0 and parts summing to cut 0 and fill
// 1.5, the parts decide and only a positive segno matches. A row with no volume at all never
// matches.
bool TriangoloSoloSterroRiporto(const SterroRiportoRiga& v, int segno) {
    const bool pezzi = v.Sterro0 < SogliaVolume && v.Riporto0 < SogliaVolume;
    const double sterro = pezzi ? v.SterroPezzi : v.Sterro0;
    const double riporto = pezzi ? v.RiportoPezzi : v.Riporto0;
    return segno > 0 ? riporto > SogliaVolume && sterro < SogliaVolume
                     : riporto < SogliaVolume && sterro > SogliaVolume;
}

// Looks up the eight field positions on every call; a loop should keep one reader and use the
// other overload.
bool TriangoloSoloSterroRiporto(const Tabella& triangoli, int riga, int segno) {
    SterroRiportoRiga volumi(triangoli);
    volumi.Leggi(riga);
    return TriangoloSoloSterroRiporto(volumi, segno);
}

int CancellaTriangoli(int segno, const SceltaCancTri& scelta) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    // Trimmed and upper-cased like the QUOTA text of each row below, so the two compare equal
    // whatever their padding or case.
    const QString modello = CercaCampoModello(nullptr, lavoro, scelta.Strato).trimmed().toUpper();
    if (modello.isEmpty())
        return AvvisaCancTri("Attenzione: impossibile accedere allo strato/modello specificato",
                             CancTriSenzaModello);
    const QString titolo = Traduci(segno > 0 ? "Cancellazione triangoli solo riporto"
                                             : "Cancellazione triangoli solo sterro");
    if (UI().MessageBox(titolo,
                        Traduci("Attenzione: una volta cancellati i triangoli non sarà possibile "
                                "recuperarli!") +
                            '\n' + Traduci("Proseguire con la cancellazione?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return CancTriNo;
    Tabella triangoli;
    if (!triangoli.Apri(GlobaliLavoro.CartellaLavori + lavoro + ".vet"))
        return AvvisaCancTri("Attenzione: impossibile accedere all'archivio dei triangoli",
                             CancTriSenzaTabella);
    Clessidra clessidra;
    const int righe = triangoli.ContaRecord();
    AggiornaFinestraAttesa(AttesaApri, righe, Traduci("Cancellazione in corso"));
    const int quota = triangoli.PosizioneCampo("QUOTA");
    SterroRiportoRiga volumi(triangoli);
    const AnnullaQuote annulla(triangoli);
    bool scritto = true;
    for (int r = 0; r < righe && scritto; ++r) {
        bool presa = triangoli.LeggiTesto(r, quota).trimmed().toUpper() == modello;
        if (presa) {
            volumi.Leggi(r);
            presa = TriangoloSoloSterroRiporto(volumi, segno);
        }
        // Rows left marked by an interrupted operation come back: only this run's marks go.
        if (presa && scelta.Modo == 0)
            scritto = triangoli.Cancella(r);
        else if (presa)
            scritto = annulla(triangoli, r) && triangoli.Ripristina(r);
        else if (triangoli.Cancellato(r))
            scritto = triangoli.Ripristina(r);
        if (r % 1000 == 0)
            AggiornaFinestraAttesa(AttesaProgresso, r, QString());
    }
    // One rewrite of the whole table, under a temporary name renamed over it when complete.
    scritto = scritto && triangoli.Compatta();
    // Taken before closing or abandoning, so the message reports the step that failed first; if it
    // is empty, as when only Chiudi fails, the table is asked again.
    const QString errore = triangoli.Errore();
    if (scritto)
        scritto = triangoli.Chiudi();
    else
        triangoli.Abbandona();
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    if (scritto)
        return CancTriFatta;
    MostraErrore(errore.isEmpty() ? triangoli.Errore() : errore, MB_OK | MB_ICONERROR);
    return CancTriSenzaTabella;
}

int CancellaTriangoliSterroRiporto(int segno) {
    const std::optional<SceltaCancTri> scelta = ServiziRilievo.DialogoCancTri();
    // An empty choice means the dialog was cancelled, reported apart from a No to the later
    // question.
    if (!scelta)
        return CancTriAnnullata;
    return CancellaTriangoli(segno, *scelta);
}
