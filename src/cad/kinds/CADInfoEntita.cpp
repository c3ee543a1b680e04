/*
 * Walks the selected entities and shows an information dialog for each one.
 * MostraInfoEntitaSelezionate finds the heads, has Registra copy their records for undo and calls
 * MostraEntita, which handles the common fields itself and leaves the rest to the RiempiInfo and
 * LeggiInfo of the kind. ValoriInfo carries the fields between record and dialog as text, looked
 * up by name. Helpers turn lengths, angles and points from world values into UCS text and back,
 * and check what was typed.
 */
#include "cad/kinds/CADInfoEntita.h"

#include "cad/kinds/CADServiziRichiesti.h"
#include "foundation/CADElenchiBarra.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADUcs.h"
#include "foundation/CADUndo.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <algorithm>

namespace {

constexpr int MassimoDecimali = 20;

// Fixed notation, without exponent: 2.5 with 3 decimals gives 2.500. Decimals outside 0 to 20 are
// brought to the nearer limit.
QString TestoFisso(double valore, int decimali) {
    return QString::number(valore, 'f', std::clamp(decimali, 0, MassimoDecimali)).trimmed();
}

// Every record of the entity copied for undo once per walk, then stamped.
void Registra(int codice, int id, int testa, int fine) {
    // Code and id both 0 mean that the walk is not logged for undo.
    if (codice == 0 && id == 0)
        return;
    for (int riga = testa; riga <= fine; ++riga) {
        InfoEntita& record = RecordEntita(riga);
        // A record stamped with this id was copied on an earlier visit; copying it again after
        // going back would save the edited state as the one to restore.
        if (record.Operazione == id)
            continue;
        // Copied before the stamp, so the copy still has the old operation id.
        RegistraEntitaAnnulla(id, codice, riga);
        record.Operazione = id;
    }
}

void RiempiComuni(const InfoEntita& testa, ValoriInfo& valori) {
    valori.Tipo = testa.Tipo;
    valori.Layer = VociElencoLayer();
    valori.LayerScelto = static_cast<int>(testa.Layer);
    valori.Colore = static_cast<int>(testa.Colore);
    valori.Congelato = testa.Nascosto == 1;
    // The handle in capital hexadecimal after a dollar sign: 255 becomes $FF.
    valori.Gestore = QStringLiteral("$") + QString::number(testa.Handle, 16).toUpper();
    valori.TipiLinea = VociElencoTipiLinea();
    valori.TipoLineaScelto = ConvertiTipoLineaInPosizione(testa.TipoLinea);
}

// Only what the user changed: a record viewed and closed stays as it was, bit for bit.
void LeggiComuni(InfoEntita& testa, const ValoriInfo& valori, const ValoriInfo& prima) {
    // A position outside the layer list, such as -1 for no choice, leaves the layer alone.
    if (valori.LayerScelto != prima.LayerScelto && valori.LayerScelto >= 0 &&
        valori.LayerScelto < static_cast<int>(StatoCAD.ListaLayer.size()))
        testa.Layer = valori.LayerScelto;
    if (valori.Colore != prima.Colore)
        testa.Colore = valori.Colore;
    if (valori.Congelato != prima.Congelato)
        testa.Nascosto = valori.Congelato ? 1 : 0;
    // Only for kinds that offer a line type; elsewhere the field can hold something else, as the
    // pattern of a hatch head.
    if (valori.ConTipoLinea && valori.TipoLineaScelto != prima.TipoLineaScelto &&
        valori.TipoLineaScelto >= 0 && valori.TipoLineaScelto < valori.TipiLinea.size())
        testa.TipoLinea = ConvertiPosizioneInTipoLinea(valori.TipoLineaScelto);
}

// One dialog on the head at `riga`; returns the closing button.
int MostraEntita(const RisposteTipo& tipo, int riga, int fine, int numero) {
    const InfoEntita& testa = RecordEntita(riga);
    ValoriInfo valori;
    RiempiComuni(testa, valori);
    tipo.RiempiInfo(riga, fine, valori);
    // Gives for example "Ellisse (2/5) *", the star standing for a head whose Stato is '*'.
    valori.Titolo = valori.Parola +
                    QStringLiteral(" (%1/%2) ").arg(numero).arg(StatoCAD.ContatoreSelezionati) +
                    (testa.Stato == '*' ? QStringLiteral("*") : QStringLiteral(" "));
    valori.Successivo = numero < StatoCAD.ContatoreSelezionati;
    valori.Precedente = numero > 1;
    // Copied after both fillings and before the dialog: this is the baseline that tells what the
    // user changed.
    const ValoriInfo prima = valori;
    const int risultato = ServiziCAD.MostraInfoEntita(valori);
    // The dialog lets no bad number through; should one come all the same, the record is
    // left whole rather than half written.
    if (!PrimoCampoNonValido(valori)) {
        LeggiComuni(RecordEntita(riga), valori, prima);
        tipo.LeggiInfo(riga, fine, valori, prima);
        SegnalaEntitaModificate();
    }
    // Done even when the values were refused, because a Reagisci may have changed the record while
    // the dialog was open.
    EstensioneTipoRegistrato(riga, StatoCAD.ContatoreEntita);
    return risultato;
}

} // namespace

// With duplicate names the first field wins. The pointer leads into Campi, so do not keep it
// across an Aggiungi, which may move the fields.
CampoInfo* ValoriInfo::Campo(const QString& nome) {
    for (auto& campo : Campi)
        if (campo.Nome == nome)
            return &campo;
    return nullptr;
}

// The cast only shares the search; nothing is modified and the result is const again.
const CampoInfo* ValoriInfo::Campo(const QString& nome) const {
    return const_cast<ValoriInfo*>(this)->Campo(nome);
}

QString ValoriInfo::TestoDi(const QString& nome) const {
    const CampoInfo* campo = Campo(nome);
    return campo ? campo->Testo : QString();
}

// Testo and Mostrato start equal, so a new field counts as unchanged. The name is not checked for
// duplicates, and the returned reference should be used before the next field is added.
CampoInfo& ValoriInfo::Aggiungi(const QString& nome, const QString& didascalia,
                                const QString& testo, CampoInfo::Controllo tipo,
                                const QString& gruppo) {
    CampoInfo campo;
    campo.Nome = nome;
    campo.Didascalia = didascalia;
    campo.Gruppo = gruppo;
    campo.Testo = testo;
    campo.Forma = tipo;
    campo.Mostrato = testo;
    Campi.push_back(std::move(campo));
    return Campi.back();
}

// Replaces text and baseline together, discarding any pending edit of the field; an unknown name
// is ignored.
void ValoriInfo::Mostra(const QString& nome, const QString& testo) {
    if (CampoInfo* campo = Campo(nome)) {
        campo->Testo = testo;
        campo->Mostrato = testo;
    }
}

// Compares texts, not numbers: 10.0 typed over 10.00 counts as a change.
bool ValoriInfo::Cambiato(const QString& nome) const {
    const CampoInfo* campo = Campo(nome);
    return campo && campo->Testo != campo->Mostrato;
}

bool ValoriInfo::Spuntato(const QString& nome) const {
    return TestoDi(nome) == QStringLiteral("1");
}

// Gives 0 for a missing field and for text that is not a whole number, such as 2.5.
int ValoriInfo::Intero(const QString& nome) const {
    return TestoDi(nome).toInt();
}

// Disabled fields and those that are not numeric always pass. Of the numeric ones, Positivo
// refuses 0 and -3, NonZero refuses only 0, and Numero takes whatever reads as a number.
bool CampoValido(const CampoInfo& campo) {
    if (!campo.Attivo || (campo.Forma != CampoInfo::Numero && campo.Forma != CampoInfo::Positivo &&
                          campo.Forma != CampoInfo::NonZero))
        return true;
    const std::optional<double> valore = LeggiNumeroReale(campo.Testo);
    if (!valore)
        return false;
    if (campo.Forma == CampoInfo::Positivo)
        return *valore > 0;
    if (campo.Forma == CampoInfo::NonZero)
        return *valore != 0;
    return true;
}

// Null means that every field is valid; otherwise the pointer is good only as long as valori is.
const CampoInfo* PrimoCampoNonValido(const ValoriInfo& valori) {
    for (const auto& campo : valori.Campi)
        if (!CampoValido(campo))
            return &campo;
    return nullptr;
}

QString TestoLunghezzaInfo(double valore) {
    return TestoFisso(valore, StatoCAD.PrecisioneCoordinate);
}

// Expects a value already in user units; TestoAngoloUtente is the one that starts from world
// radians.
QString TestoAngoloInfo(double valore) {
    return TestoFisso(valore, StatoCAD.PrecisioneAngoli);
}

QString TestoAngoloUtente(double radianti) {
    return TestoAngoloInfo(
        ConvertiAngolo(AngoloInternoAUtente, TrasformaAngoloRadiantiUcs(UcsDaMondo, radianti)));
}

// Undoes TestoAngoloUtente in reverse order: units to radians first, then UCS to world.
double LeggiAngoloUtente(const QString& testo) {
    return TrasformaAngoloRadiantiUcs(UcsAMondo,
                                      ConvertiAngolo(AngoloUtenteAInterno, LeggiNumeroInfo(testo)));
}

// Unreadable text becomes 0 with no warning, so check the field with CampoValido beforehand.
double LeggiNumeroInfo(const QString& testo) {
    return LeggiNumeroReale(testo).value_or(0);
}

// Takes world coordinates. LeggiPuntoInfo or LeggiPuntoMostrato must be given the same three names
// to read the point back.
void AggiungiPuntoInfo(ValoriInfo& valori, const QString& est, const QString& nord,
                       const QString& quota, const QString& gruppo, double x, double y, double z) {
    valori.Aggiungi(est, Traduci("Est:"), TestoLunghezzaInfo(TrasformaXUcs(UcsDaMondo, x, y)),
                    CampoInfo::Numero, gruppo);
    valori.Aggiungi(nord, Traduci("Nord:"), TestoLunghezzaInfo(TrasformaYUcs(UcsDaMondo, x, y)),
                    CampoInfo::Numero, gruppo);
    valori.Aggiungi(quota, Traduci("Quota:"), TestoLunghezzaInfo(TrasformaQuotaUcs(UcsDaMondo, z)),
                    CampoInfo::Numero, gruppo);
}

// Measures against the copy from before the dialog, so a field renewed by Mostra with another text
// still counts here, while Cambiato says no.
bool CampoCambiato(const ValoriInfo& valori, const ValoriInfo& prima, const QString& nome) {
    return valori.TestoDi(nome) != prima.TestoDi(nome);
}

namespace {

// The plan point when either plan field changed (E and N turn into the world together), the
// elevation when its own did.
bool ScriviPuntoInfo(const ValoriInfo& valori, bool piano, bool altezza, const QString& est,
                     const QString& nord, const QString& quota, double& x, double& y, double& z) {
    bool scritto = false;
    if (piano) {
        // Without a plan edit this is skipped and x, y keep their exact values instead of coming
        // back rounded from the text.
        const double e = LeggiNumeroInfo(valori.TestoDi(est));
        const double n = LeggiNumeroInfo(valori.TestoDi(nord));
        x = TrasformaXUcs(UcsAMondo, e, n);
        y = TrasformaYUcs(UcsAMondo, e, n);
        scritto = true;
    }
    if (altezza) {
        z = TrasformaQuotaUcs(UcsAMondo, LeggiNumeroInfo(valori.TestoDi(quota)));
        scritto = true;
    }
    return scritto;
}

} // namespace

// For reading after the dialog: changes are measured against prima. True when at least one
// coordinate was written.
bool LeggiPuntoInfo(const ValoriInfo& valori, const ValoriInfo& prima, const QString& est,
                    const QString& nord, const QString& quota, double& x, double& y, double& z) {
    return ScriviPuntoInfo(valori,
                           CampoCambiato(valori, prima, est) || CampoCambiato(valori, prima, nord),
                           CampoCambiato(valori, prima, quota), est, nord, quota, x, y, z);
}

// For reading against the text last shown, where no earlier copy of the values is at hand.
bool LeggiPuntoMostrato(const ValoriInfo& valori, const QString& est, const QString& nord,
                        const QString& quota, double& x, double& y, double& z) {
    return ScriviPuntoInfo(valori, valori.Cambiato(est) || valori.Cambiato(nord),
                           valori.Cambiato(quota), est, nord, quota, x, y, z);
}

// Stops at the first bad field of the group, warns once and returns its name; an empty result
// means the group is valid.
QString ControllaGruppo(const ValoriInfo& valori, const QString& gruppo) {
    for (const auto& campo : valori.Campi)
        if (campo.Gruppo == gruppo && !CampoValido(campo)) {
            UI().MessageBox(QString(), Traduci("Valore non valido"), MB_OK);
            return campo.Nome;
        }
    return {};
}

bool ChiediATutti(const char* domanda, const char* titolo) {
    return UI().MessageBox(Traduci(titolo), Traduci(domanda), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void MostraInfoEntitaSelezionate(int codice, int id) {
    int riga = 0;
    int passo = 1;
    int numero = 0;
    bool fermo = false;
    // The size is read again at each turn, since an edit can change the number of records.
    while (!fermo && riga >= 0 && riga < static_cast<int>(StatoCAD.ListaEntita.size())) {
        const InfoEntita& testa = RecordEntita(riga);
        const RisposteTipo& tipo = RisposteDelTipo(testa.Tipo);
        // Going backwards the walk meets the sides of an entity before its head; the role test
        // passes over them.
        if (testa.Ruolo == 'E' && testa.MarcaSelezione > 0 && tipo.RiempiInfo && tipo.LeggiInfo) {
            // Follows the direction of travel: Precedente on entity 3 makes the next one found
            // number 2.
            numero += passo;
            // Must come before the dialog, because fields can write into the record while it is
            // open.
            Registra(codice, id, riga, FineEntita(riga));
            const int risultato = MostraEntita(tipo, riga, FineEntita(riga), numero);
            // Any other result keeps the direction the walk already had.
            if (risultato == InfoSuccessivo)
                passo = 1;
            else if (risultato == InfoPrecedente)
                passo = -1;
            else if (risultato == InfoChiudi)
                fermo = true;
            // Beyond the entity in the direction of travel; closing or opening a polyline
            // changed its records.
            if (passo > 0)
                riga = FineEntita(riga);
        }
        riga += passo;
    }
}
