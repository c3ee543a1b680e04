#include "survey/volumes/VELVolumiCancTriang.h"

#include "foundation/FinestraAttesa.h"
#include "foundation/FunzioniVarie.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <cmath>

namespace {

DialogoCancTri DialogoCancellazione = nullptr;

constexpr double SogliaVolume = 1e-7;

// The fields a blanked triangle has cleared, its names and plan positions kept.
constexpr const char* CampiAzzerati[] = {"AREA",     "AREA_INCL", "AREA1",   "AREA2",    "AREA3",
                                         "NZA",      "NZB",       "NZC",     "STERRO",   "STERRO1",
                                         "STERRO2",  "STERRO3",   "RIPORTO", "RIPORTO1", "RIPORTO2",
                                         "RIPORTO3", "ZR1",       "ZR2",     "ZR3"};

bool AnnullaQuote(Tabella& t, int r) {
    bool scritto = true;
    for (const char* campo : {"ZA", "ZB", "ZC"})
        scritto = scritto && t.ScriviReale(r, campo, QuotaSconosciuta);
    for (const char* campo : CampiAzzerati)
        scritto = scritto && t.ScriviReale(r, campo, 0);
    return scritto;
}

int AvvisaCancTri(const char* testo, int esito) {
    MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
    return esito;
}

} // namespace

bool TriangoloSoloSterroRiporto(const Tabella& t, int r, int segno) {
    double sterro = std::abs(t.LeggiReale(r, "STERRO"));
    double riporto = std::abs(t.LeggiReale(r, "RIPORTO"));
    if (sterro < SogliaVolume && riporto < SogliaVolume) {
        sterro = std::abs(t.LeggiReale(r, "STERRO1")) + std::abs(t.LeggiReale(r, "STERRO2")) +
                 std::abs(t.LeggiReale(r, "STERRO3"));
        riporto = std::abs(t.LeggiReale(r, "RIPORTO1")) + std::abs(t.LeggiReale(r, "RIPORTO2")) +
                  std::abs(t.LeggiReale(r, "RIPORTO3"));
    }
    return segno > 0 ? riporto > SogliaVolume && sterro < SogliaVolume
                     : riporto < SogliaVolume && sterro > SogliaVolume;
}

void ImpostaDialogoCancTri(DialogoCancTri dialogo) {
    DialogoCancellazione = dialogo;
}

int CancellaTriangoli(int segno, const SceltaCancTri& scelta) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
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
    bool scritto = true;
    for (int r = 0; r < righe && scritto; ++r) {
        // Rows left marked by an interrupted operation come back: only this run's marks go.
        const bool presa = triangoli.LeggiTesto(r, quota).trimmed().toUpper() == modello &&
                           TriangoloSoloSterroRiporto(triangoli, r, segno);
        if (presa && scelta.Modo == 0)
            scritto = triangoli.Cancella(r);
        else
            scritto = (!presa || AnnullaQuote(triangoli, r)) && triangoli.Ripristina(r);
        if (r % 1000 == 0)
            AggiornaFinestraAttesa(AttesaProgresso, r, QString());
    }
    // One rewrite of the whole table, under a temporary name renamed over it when complete.
    scritto = scritto && triangoli.Compatta();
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
    const std::optional<SceltaCancTri> scelta =
        DialogoCancellazione ? DialogoCancellazione() : std::optional<SceltaCancTri>();
    if (!scelta)
        return CancTriAnnullata;
    return CancellaTriangoli(segno, *scelta);
}
