#include "foundation/CADControlloDisegno.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADUndo.h"
#include "platform/Traduzione.h"

#include <algorithm>

namespace {

bool Fuori(qint64 valore, qint64 minimo, qint64 righe) {
    return valore < minimo || valore >= righe;
}

} // namespace

ControlloDisegno::ControlloDisegno(const OpzioniControllo& opzioni, int codice, int id)
    : Opzioni(opzioni), Cambiamenti(StatoCAD.ListaEntita.size(), Cambiamento::Nessuno),
      Codice(codice), Id(id) {}

void ControlloDisegno::Riga(const QString& testo) {
    Righe += QStringLiteral("\n   ") + testo;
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
    QString riga = TraduciFormato(QString::fromUtf8(messaggio), {argomento});
    const bool corretto = ripara && Opzioni.Correggi;
    if (corretto) {
        riga += QStringLiteral("  ->  ") + Traduci("CORRETTO!");
        ++ErroriCorretti;
        RegistraEntita(testa, fine);
        Cambiato = true;
    }
    Riga(riga);
    return corretto;
}

bool ControlloDisegno::Imperfezione(const char* messaggio, int posizione, bool opzione, int testa,
                                    int fine) {
    ++ImperfezioniTrovate;
    QString riga = TraduciFormato(QString::fromUtf8(messaggio), {QString::number(posizione)});
    const bool corretta = opzione && Opzioni.Correggi;
    if (corretta) {
        riga += QStringLiteral("  ->  ") + Traduci("CORRETTO!");
        ++ImperfezioniCorrette;
        RegistraEntita(testa, fine);
        Cambiato = true;
    }
    Riga(riga);
    return corretta;
}

void ControlloDisegno::ErroreNonCorretto(const char* messaggio, int posizione, const char* motivo) {
    ++ErroriTrovati;
    Riga(TraduciFormato(QString::fromUtf8(messaggio), {QString::number(posizione)}) +
         QStringLiteral("  ->  ") + Traduci(QString::fromUtf8(motivo)));
}

void ControlloDisegno::Elimina(int da, int a, bool conta) {
    InfoEntita& primo = RecordEntita(da);
    if (primo.MarcaSelezione == MarcaControllo)
        return;
    Eliminate += conta ? 1 : 0;
    for (int riga = da; riga <= a; ++riga)
        RecordEntita(riga).MarcaSelezione = MarcaControllo;
}

void ControlloDisegno::Layer(const char* messaggio, int riga, int testa, int fine) {
    InfoEntita& r = RecordEntita(riga);
    if (Fuori(r.Layer, 0, static_cast<qint64>(StatoCAD.ListaLayer.size())) &&
        Errore(messaggio, QString::number(riga), testa, fine))
        r.Layer = StatoCAD.LayerCorrente;
}

void ControlloDisegno::TipoLinea(const char* messaggio, int riga, int testa, int fine) {
    InfoEntita& r = RecordEntita(riga);
    if (Fuori(r.TipoLinea, TipoLineaDaBlocco,
              static_cast<qint64>(StatoCAD.ListaTipiLinea.size())) &&
        Errore(messaggio, QString::number(riga), testa, fine))
        r.TipoLinea = TipoLineaDaLayer;
}

void ControlloDisegno::Gestore(const char* messaggio, int riga, int testa, int fine) {
    InfoEntita& r = RecordEntita(riga);
    if (Opzioni.RigeneraGestori && Opzioni.Correggi) {
        RegistraEntita(testa, fine);
        r.Handle = StatoCAD.ContatoreHandle++;
        Cambiato = true;
    } else if (r.Handle <= 0 && Errore(messaggio, QString::number(riga), testa, fine)) {
        SenzaGestore.push_back(&r);
    }
}

void ControlloDisegno::AssegnaGestori() {
    for (InfoEntita* r : SenzaGestore)
        r->Handle = CreaHandle(0);
    SenzaGestore.clear();
}
