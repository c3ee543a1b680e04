#include "foundation/CADControlloDisegno.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADUndo.h"
#include "platform/Traduzione.h"

#include <algorithm>

ControlloDisegno::ControlloDisegno(const OpzioniControllo& opzioni, int codice, int id)
    : Opzioni(opzioni), Cambiamenti(StatoCAD.ListaEntita.size(), Cambiamento::Nessuno),
      Corretto(QStringLiteral("  ->  ") + Traduci("CORRETTO!")),
      RinumeraGestori(opzioni.RigeneraGestori && opzioni.Correggi), Codice(codice), Id(id) {}

void ControlloDisegno::Riga(const QString& testo, bool corretto) {
    // Appended piece by piece: a report of thousands of findings builds no line twice.
    Righe += QStringView(u"\n   ");
    Righe += testo;
    if (corretto)
        Righe += Corretto;
}

void ControlloDisegno::Modifica() {
    if (Registrata)
        return;
    Registrata = true;
    RegistraOperazioneAnnulla(Id, Codice, 0, true, true);
}

void ControlloDisegno::RegistraEntita(int testa, int fine) {
    Modifica();
    if (testa < 0 || testa == UltimaRegistrata)
        return;
    RegistraEntitaModificata(Codice, Id, testa, fine);
    std::fill(Cambiamenti.begin() + testa, Cambiamenti.begin() + fine + 1, Cambiamento::Modificato);
    UltimaRegistrata = testa;
}

bool ControlloDisegno::Errore(const char* messaggio, const QString& argomento, int testa, int fine,
                              bool ripara) {
    ++ErroriTrovati;
    const bool corretto = ripara && Opzioni.Correggi;
    if (corretto) {
        ++ErroriCorretti;
        RegistraEntita(testa, fine);
        Cambiato = true;
    }
    Riga(TraduciFormato(QString::fromUtf8(messaggio), {argomento}), corretto);
    return corretto;
}

bool ControlloDisegno::Imperfezione(const char* messaggio, int posizione, bool opzione, int testa,
                                    int fine) {
    ++ImperfezioniTrovate;
    const bool corretta = opzione && Opzioni.Correggi;
    if (corretta) {
        ++ImperfezioniCorrette;
        RegistraEntita(testa, fine);
        Cambiato = true;
    }
    Riga(TraduciFormato(QString::fromUtf8(messaggio), {QString::number(posizione)}), corretta);
    return corretta;
}

void ControlloDisegno::ErroreNonCorretto(const char* messaggio, int posizione, const char* motivo) {
    ++ErroriTrovati;
    Riga(TraduciFormato(QString::fromUtf8(messaggio), {QString::number(posizione)}) +
             QStringLiteral("  ->  ") + Traduci(QString::fromUtf8(motivo)),
         false);
}

void ControlloDisegno::Elimina(int da, int a, bool conta) {
    InfoEntita& primo = RecordEntita(da);
    if (primo.MarcaSelezione == MarcaControllo)
        return;
    Eliminate += conta ? 1 : 0;
    for (int riga = da; riga <= a; ++riga)
        RecordEntita(riga).MarcaSelezione = MarcaControllo;
}

void ControlloDisegno::LayerNonValido(const char* messaggio, int riga, int testa, int fine) {
    if (Errore(messaggio, QString::number(riga), testa, fine))
        RecordEntita(riga).Layer = StatoCAD.LayerCorrente;
}

void ControlloDisegno::TipoLineaNonValido(const char* messaggio, int riga, int testa, int fine) {
    if (Errore(messaggio, QString::number(riga), testa, fine))
        RecordEntita(riga).TipoLinea = TipoLineaDaLayer;
}

void ControlloDisegno::GestoreDaDare(const char* messaggio, int riga, int testa, int fine) {
    InfoEntita& r = RecordEntita(riga);
    if (RinumeraGestori) {
        RegistraEntita(testa, fine);
        r.Handle = StatoCAD.ContatoreHandle++;
        Cambiato = true;
    } else if (Errore(messaggio, QString::number(riga), testa, fine)) {
        SenzaGestore.push_back(&r);
    }
}

void ControlloDisegno::AssegnaGestori() {
    for (InfoEntita* r : SenzaGestore)
        r->Handle = CreaHandle(0);
    SenzaGestore.clear();
}
