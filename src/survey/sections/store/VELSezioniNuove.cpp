#include "survey/sections/store/VELSezioniNuove.h"

#include "foundation/CADFunzioni.h"
#include "foundation/FunzioniVarie.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VARFinG.h"
#include "survey/jobs/VELControlloSezioni.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/sections/store/VELSezioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Moves a file, across file systems too; false when it is where it was.
bool SpostaFile(const QString& da, const QString& a) {
    QFile::remove(a);
    if (QFile::rename(da, a))
        return true;
    if (!QFile::copy(da, a))
        return false;
    if (QFile::remove(da))
        return true;
    QFile::remove(a);
    return false;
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
        for (size_t m = 0; m < colonne.size(); ++m)
            if (colonne[m] >= 0 &&
                !sezione.ScriviReale(r, colonne[m],
                                     m < riga.Quote.size() ? riga.Quote[m] : QuotaSconosciuta))
                return false;
    }
    if (prima && !prima(sezione))
        return false;
    if (OrdinaTabella(sezione, "DPROG", false) != 0)
        return false;
    QStringList errori;
    if (ControllaSezioni(modo, nomeLavoro, sezione, errori, true) < 0)
        return false;
    return !dopo || dopo(sezione);
}

} // namespace

ScritturaSezioniNuove::~ScritturaSezioniNuove() {
    Annulla();
    if (!Modello.isEmpty())
        QFile::remove(Modello);
}

bool ScritturaSezioniNuove::Apri(const QString& nomeLavoro, const QStringList& modelli) {
    NomeLavoro = nomeLavoro;
    Modelli = modelli;
    if (!Registro.Apri(GlobaliLavoro.CartellaLavori + nomeLavoro + ".veg")) {
        MostraMessaggioAvviso(Traduci("Attenzione: impossibile aprire il lavoro"), 0);
        return false;
    }
    QDir().mkpath(CartellaTemporaneaTabelle());
    Modello = CartellaTemporaneaTabelle() + "SEZNUOVA.TMZ";
    if (!CreaSezioneVuota(Modello, nomeLavoro)) {
        Registro.Abbandona();
        return false;
    }
    return true;
}

bool ScritturaSezioniNuove::TogliSezioniEsistenti() {
    for (int r = 0; r < Registro.ContaRecord(); ++r) {
        if (Registro.Cancellato(r))
            continue;
        const QString file = RisolviPercorso(GlobaliLavoro.CartellaLavori +
                                             Registro.LeggiTesto(r, "SEZIONE").trimmed());
        if (QFileInfo(file).isFile()) {
            const QString copia = CartellaTemporaneaTabelle() + QFileInfo(file).fileName();
            if (!SpostaFile(file, copia)) {
                MostraMessaggioAvviso(
                    TraduciFormato("Attenzione: impossibile spostare la sezione %s", {file}), 0);
                Annulla();
                return false;
            }
            Tolte.emplace_back(file, copia);
        }
        Registro.Cancella(r);
        Cancellate = true;
    }
    return true;
}

QString ScritturaSezioniNuove::Aggiungi(const std::vector<RigaSezioneNuova>& righe,
                                        const QString& origine, double distanza, int modo,
                                        const std::function<bool(Tabella&)>& prima,
                                        const std::function<bool(Tabella&)>& dopo) {
    if (SenzaNomi)
        return QString();
    QString nome;
    CercaNomeSezioneLibero(GlobaliLavoro.CartellaLavori, NomeLavoro, nome, &Registro);
    if (nome.isEmpty()) {
        SenzaNomi = true;
        return QString();
    }
    const QString file = FileSezione(nome);
    Tabella sezione;
    bool fatta = QFile::copy(Modello, file) && sezione.Apri(file) &&
                 RiempiSezione(sezione, NomeLavoro, Modelli, righe, modo, prima, dopo) &&
                 sezione.Chiudi();
    if (fatta) {
        const int r = Registro.Aggiungi();
        fatta = r >= 0 && Registro.ScriviTesto(r, "SEZIONE", nome + ".vez") &&
                Registro.ScriviTesto(r, "ORIGINE", origine) &&
                Registro.ScriviReale(r, "DISTANZA", distanza);
        if (!fatta && r >= 0)
            Registro.Cancella(r);
    }
    if (!fatta) {
        sezione.Abbandona();
        QFile::remove(file);
        ScriviMessaggio(TraduciFormato("Attenzione: impossibile creare la sezione %s", {nome}));
        return QString();
    }
    Nuove.append(nome);
    return nome;
}

bool ScritturaSezioniNuove::Concludi() {
    const bool scritto = (Cancellate ? Registro.Compatta() : Registro.SalvaIntera());
    if (!scritto) {
        MostraErrore(TraduciFormato("Impossibile salvare la tabella %s", {Registro.Errore()}),
                     MB_OK | MB_ICONERROR);
        Annulla();
        return false;
    }
    Registro.Abbandona();
    for (const auto& [file, copia] : Tolte)
        QFile::remove(copia);
    Tolte.clear();
    return true;
}

void ScritturaSezioniNuove::Annulla() {
    // Once concluded the run is the job's.
    if (!Registro.Aperta())
        return;
    Registro.Abbandona();
    for (const QString& nome : Nuove)
        QFile::remove(FileSezione(nome));
    Nuove.clear();
    for (const auto& [file, copia] : Tolte)
        SpostaFile(copia, file);
    Tolte.clear();
}
