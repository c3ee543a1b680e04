/*
 * Writes a run of new sections into a job as one change. Apri opens the register and prepares an
 * empty section; each Aggiungi copies that to a draft, fills it, adds a register row and hands the
 * transaction a copy; Concludi adds the register and the removals, then confirms. The open
 * register marks a live run: Aggiungi, Concludi and Annulla do nothing useful once it is closed. A
 * separate function changes an existing section through a temporary copy that joins a caller's
 * transaction.
 */
#include "survey/sections/store/VELSezioniNuove.h"

#include "foundation/CADFunzioni.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELControlloSezioni.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/jobs/VELTransazioneLavoro.h"
#include "survey/sections/store/VELSezioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A new section's draft, beside the empty section.
QString Bozza(const QString& modello) {
    // Derived from the empty section's path, so that Apri, Aggiungi and the destructor all name
    // the same draft; Modello must be set first.
    return QFileInfo(modello).path() + '/' + AppoggioBozzaSezione;
}

// The rows, the creator's measures, the check: false at the first step that fails.
bool RiempiSezione(Tabella& sezione, const QString& nomeLavoro, const QStringList& modelli,
                   const std::vector<RigaSezioneNuova>& righe, int modo,
                   const std::function<bool(Tabella&)>& prima,
                   const std::function<bool(Tabella&)>& dopo) {
    std::vector<int> colonne;
    for (const QString& modello : modelli)
        colonne.push_back(sezione.PosizioneCampo(modello));
    const int punto = sezione.PosizioneCampo("PUNTO"), nome = sezione.PosizioneCampo("PUNTOBC");
    const int est = sezione.PosizioneCampo("EST"), nord = sezione.PosizioneCampo("NORD");
    sezione.Riserva(int(righe.size()));
    for (const RigaSezioneNuova& riga : righe) {
        const int r = sezione.Aggiungi();
        if (r < 0 || !sezione.ScriviIntero(r, punto, r + 1) ||
            !sezione.ScriviTesto(r, nome, riga.Punto) || !sezione.ScriviReale(r, est, riga.Est) ||
            !sezione.ScriviReale(r, nord, riga.Nord))
            return false;
        // Elevations go to columns by index, and a model without a column keeps its place so the
        // later ones stay aligned. With three models and Quote {12.5, 13}, the third column gets
        // 999999.999; values beyond the models are ignored.
        for (size_t m = 0; m < colonne.size(); ++m)
            if (colonne[m] >= 0 &&
                !sezione.ScriviReale(r, colonne[m],
                                     m < riga.Quote.size() ? riga.Quote[m] : QuotaSconosciuta))
                return false;
    }
    // Run before the sort, so that the distances it writes in DPROG decide the order of the rows.
    if (prima && !prima(sezione))
        return false;
    if (OrdinaTabella(sezione, "DPROG", false) != 0)
        return false;
    QStringList errori;
    // Only a negative result fails the section; what is gathered in errori does not stop it.
    if (ControllaSezioni(modo, nomeLavoro, sezione, errori, true) < 0)
        return false;
    // Sees the rows already sorted and merged, and can still refuse the section by returning
    // false.
    return !dopo || dopo(sezione);
}

} // namespace

bool CambiaSezioneInDisparte(const QString& file, TransazioneLavoro& transazione,
                             const std::function<void(Tabella&)>& cambia, QString& errore) {
    QDir().mkpath(CartellaTemporaneaTabelle());
    const QString copia = FileAppoggio(AppoggioSezioneInDisparte);
    // QFile::copy does not overwrite, so a leftover copy would make it fail.
    QFile::remove(copia);
    Tabella sezione;
    bool fatta = QFileInfo(file).isFile() && QFile::copy(file, copia) && sezione.Apri(copia);
    if (!fatta) {
        errore = TraduciFormato("Attenzione: impossibile aprire la sezione %s",
                                {QFileInfo(file).fileName()});
    } else {
        cambia(sezione);
        // Closed before it joins the transaction, which takes the copy by its path; a failed close
        // means the changes may not be on file, so nothing is added.
        fatta = sezione.Chiudi();
        if (!fatta)
            errore = sezione.Errore();
        else if (!(fatta = transazione.AggiungiCopiaFile(copia, file)))
            errore = transazione.Errore();
    }
    // Removed on every outcome, so AggiungiCopiaFile must need it no more once it has returned.
    QFile::remove(copia);
    return fatta;
}

// Defined here, like the destructor, because the unique_ptr members need their types complete, and
// the header only declares them.
ScritturaSezioniNuove::ScritturaSezioniNuove() = default;

ScritturaSezioniNuove::~ScritturaSezioniNuove() {
    Annulla();
    // Empty when Apri was not called or stopped at the register: there is no temporary to remove
    // or unmark.
    if (Modello.isEmpty())
        return;
    QFile::remove(Modello);
    SegnaAppoggioInUso(Modello, false);
    SegnaAppoggioInUso(Bozza(Modello), false);
}

bool ScritturaSezioniNuove::Apri(const QString& nomeLavoro, const QStringList& modelli) {
    NomeLavoro = nomeLavoro;
    Modelli = modelli;
    if (!Registro.Apri(GlobaliLavoro.CartellaLavori + nomeLavoro + ".veg")) {
        MostraMessaggio(Traduci("Attenzione: impossibile aprire il lavoro"),
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    QDir().mkpath(CartellaTemporaneaTabelle());
    Modello = CartellaTemporaneaTabelle() + AppoggioSezioneVuota;
    // Its own, and the draft's, until the writer goes: the opening of a job leaves them.
    SegnaAppoggioInUso(Modello, true);
    SegnaAppoggioInUso(Bozza(Modello), true);
    if (!CreaSezioneVuota(Modello, nomeLavoro)) {
        // Closing the register makes later Aggiungi and Concludi calls return at once; the
        // destructor still clears the temporaries, as Modello is set.
        Registro.Abbandona();
        return false;
    }
    Transazione = std::make_unique<TransazioneLavoro>(nomeLavoro, Traduci("Creazione sezioni"));
    // Nomi is given the address of Registro, which is declared before it and therefore outlives
    // it.
    Nomi = std::make_unique<NomiSezioniLibere>(GlobaliLavoro.CartellaLavori, nomeLavoro, &Registro);
    return true;
}

bool ScritturaSezioniNuove::TogliSezioniEsistenti() {
    // To be called after Apri and before the first Aggiungi: it marks every live row, those of new
    // sections included.
    for (int r = 0; r < Registro.ContaRecord(); ++r) {
        if (Registro.Cancellato(r))
            continue;
        const QString nome = Registro.LeggiTesto(r, "SEZIONE").trimmed();
        const QString file = RisolviPercorso(GlobaliLavoro.CartellaLavori + nome);
        // A row whose file is gone adds no removal, and a file named by two rows is listed once.
        if (QFileInfo(file).isFile() && !Tolte.contains(file))
            Tolte.append(file);
        Nomi->Libera(NomeSezioneRegistro(nome));
        Registro.Cancella(r);
        Cancellate = true;
    }
    return true;
}

QString ScritturaSezioniNuove::Aggiungi(const std::vector<RigaSezioneNuova>& righe,
                                        const QString& origine, double distanza, int modo,
                                        const std::function<bool(Tabella&)>& prima,
                                        const std::function<bool(Tabella&)>& dopo) {
    if (SenzaNomi || !Registro.Aperta())
        return QString();
    const QString nome = Nomi->Prossimo();
    if (nome.isEmpty()) {
        SenzaNomi = true;
        return QString();
    }
    // Resolved as in TogliSezioniEsistenti, so that the path can be found in Tolte below.
    const QString file = RisolviPercorso(FileSezione(nome));
    // Made where the job does not see it; only its complete copy goes beside the job.
    const QString bozza = Bozza(Modello);
    QFile::remove(bozza);
    Tabella sezione;
    bool fatta = QFile::copy(Modello, bozza) && sezione.Apri(bozza) &&
                 RiempiSezione(sezione, NomeLavoro, Modelli, righe, modo, prima, dopo);
    // Stays -1 while no row has been added, which tells the failure branch whether there is one to
    // mark.
    int riga = -1;
    if (fatta) {
        riga = Registro.Aggiungi();
        fatta = riga >= 0 && Registro.ScriviTesto(riga, "SEZIONE", nome + ".vez") &&
                Registro.ScriviTesto(riga, "ORIGINE", origine) &&
                Registro.ScriviReale(riga, "DISTANZA", distanza) &&
                Transazione->AggiungiCopia(sezione, file);
    }
    sezione.Abbandona();
    QFile::remove(bozza);
    if (!fatta) {
        if (riga >= 0)
            Registro.Cancella(riga);
        Nomi->Libera(nome); // the next section takes it
        ScriviMessaggio(TraduciFormato("Attenzione: impossibile creare la sezione %s", {nome}));
        return QString();
    }
    // Its new file takes the place of the replaced one of that name.
    Tolte.removeAll(file);
    Nuove.append(nome);
    return nome;
}

bool ScritturaSezioniNuove::Concludi() {
    if (!Registro.Aperta())
        return false;
    // The register without the rows of the replaced sections, or with the new rows only.
    if (Cancellate)
        Transazione->AggiungiCopia(Registro, Registro.Percorso(), QStringLiteral("!DELETED()"));
    else
        Transazione->Aggiungi(Registro);
    // If LAV_001 to LAV_003 were replaced and the run made two sections, LAV_001 and LAV_002 have
    // left Tolte and only LAV_003.vez is removed.
    for (const QString& file : Tolte)
        Transazione->Elimina(file);
    if (!Transazione->Conferma()) {
        // The reason must be read before Annulla, which destroys the transaction.
        MostraErrore(TraduciFormato("Impossibile salvare le sezioni: %s", {Transazione->Errore()}),
                     MB_OK | MB_ICONERROR);
        Annulla();
        return false;
    }
    // With the register closed, a later Annulla, the destructor's included, returns at once and
    // the names in Nuove remain.
    Registro.Abbandona();
    Transazione.reset();
    Tolte.clear();
    return true;
}

void ScritturaSezioniNuove::Annulla() {
    // Once concluded the run is the job's.
    if (!Registro.Aperta())
        return;
    Registro.Abbandona();
    Transazione.reset(); // its temporaries go with it, unless the commit was decided
    Nuove.clear();
    Tolte.clear();
}
