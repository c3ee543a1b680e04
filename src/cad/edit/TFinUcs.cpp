/*
 * Runs a modal dialog for the user system and the two pick steps that fill its fields from the
 * drawing. MostraDialogoUcs fills a new form from the stored values; a pick button closes the form
 * but keeps it and stores a command code, and the matching mouse handler writes the picked value
 * into the kept form, ends the pick and shows the form again. Picks change texts only: values
 * reach ImpostaValoriUcs through OK alone. Dialog and handlers share the Finestra pointer and the
 * StatoComando and StatoCAD globals.
 */
#include "cad/edit/TFinUcs.h"

#include "cad/input/CADOsnap.h"
#include "cad/input/CADSelezione.h"
#include "forms/ControlliQt.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADUcs.h"
#include "foundation/CreazioneFinestre.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The one form, null while none exists. It outlives a pick, so the mouse handlers can write into
// it while it is closed.
TFinUcs* Finestra = nullptr;

QLineEdit* Campo(QWidget* padre, const char* nome) {
    auto* campo = new QLineEdit(padre);
    campo->setObjectName(QString::fromLatin1(nome));
    return campo;
}

QPushButton* PulsanteScelta(QWidget* padre, const char* nome) {
    auto* pulsante = new QPushButton(QStringLiteral("->"), padre);
    pulsante->setObjectName(QString::fromLatin1(nome));
    pulsante->setToolTip(Traduci("Seleziona da grafica"));
    // In a dialog a push button is auto-default unless told otherwise, and Enter typed in an edit
    // could then start a pick instead of pressing OK.
    pulsante->setAutoDefault(false);
    return pulsante;
}

// Three edits under "Est", "Nord", "Quota".
void TreCampi(QGroupBox* gruppo, QLineEdit* x, QLineEdit* y, QLineEdit* z, QPushButton* scelta) {
    auto* griglia = new QGridLayout(gruppo);
    const char* etichette[] = {"Est", "Nord", "Quota"};
    QLineEdit* campi[] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        griglia->addWidget(new QLabel(Traduci(etichette[i]), gruppo), 0, i);
        griglia->addWidget(campi[i], 1, i);
    }
    if (scelta)
        griglia->addWidget(scelta, 1, 3);
}

// The rotation as the user reads it; origin and scales exactly as stored, since they go back
// through OK untouched and must not lose a digit on the way.
QString TestoAngolo(double valore) {
    // OK reads the rotation back from this text, so it keeps only the decimals shown: with a
    // precision of 2, 33.3333 goes back as 33.33.
    return QString::number(valore, 'f', StatoCAD.PrecisioneAngoli);
}
QString TestoEsatto(double valore) {
    return QString::number(valore, 'f', QLocale::FloatingPointShortest);
}
QString TestoCoordinata(double valore) {
    return QString::number(valore, 'f', StatoCAD.PrecisioneCoordinate);
}

QString Richiesta(const char* comando, const char* testo) {
    return Traduci(comando) + ": " + Traduci(testo);
}

// A pick step begins: the dialog is out of the way, nothing else runs, nothing is selected.
void IniziaScelta(int codice, const char* comando, const char* testo) {
    AnnullaComando();
    // The rotation pick takes a count above zero as a hit, so a selection left from before would
    // turn a click on empty space into a valid pick.
    if (StatoCAD.ContatoreSelezionati > 0) {
        DeselezionaTutto(false);
        StatoCAD.ContatoreSelezionati = 0;
        RigeneraDisegno(true);
    }
    ScriviMessaggio(Richiesta(comando, testo));
    UI().ImpostaCursoreDisegno(CursoreSelezione);
    StatoComando.Comando = static_cast<qint16>(codice);
    StatoComando.Passo = 0;
    UI().SvuotaRigaComando();
}

// Must run before MostraDialogoUcs, which returns only when the dialog closes. By then the user
// may have started another pick from it, and clearing the command afterwards would wipe that pick
// out.
void FineScelta() {
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    ImpostaCursoreDisegno();
    TelaSchermo().StilePenna = Qt::SolidLine;
}

void SceltaAnnullata() {
    ScriviMessaggio(Traduci("- Annullato -"));
    FineScelta();
    UI().SvuotaRigaComando();
    MostraDialogoUcs();
}

} // namespace

TFinUcs::TFinUcs(QWidget* padre) : FinestraModulo(padre) {
    setObjectName(QStringLiteral("FinUcs"));
    setWindowTitle(Traduci("Imposta UCS"));
    GruppoOrigine = RiquadroNominato(this, "GruppoOrigine", "Origine");
    GruppoRot = RiquadroNominato(this, "GruppoRot", "Rotazione Asse X sul piano XY");
    GruppoScala = RiquadroNominato(this, "GruppoScala", "Scala");
    edOrigX = Campo(GruppoOrigine, "edOrigX");
    edOrigY = Campo(GruppoOrigine, "edOrigY");
    edOrigZ = Campo(GruppoOrigine, "edOrigZ");
    SelOrig = PulsanteScelta(GruppoOrigine, "SelOrig");
    TreCampi(GruppoOrigine, edOrigX, edOrigY, edOrigZ, SelOrig);
    edRot = Campo(GruppoRot, "edRot");
    SelRot = PulsanteScelta(GruppoRot, "SelRot");
    auto* rotazione = new QHBoxLayout(GruppoRot);
    rotazione->addWidget(edRot, 1);
    rotazione->addWidget(SelRot);
    edScalaX = Campo(GruppoScala, "edScalaX");
    edScalaY = Campo(GruppoScala, "edScalaY");
    edScalaZ = Campo(GruppoScala, "edScalaZ");
    TreCampi(GruppoScala, edScalaX, edScalaY, edScalaZ, nullptr);
    CreaOkAnnulla({.Ok = "&Ok", .Annulla = "&Annulla"});
    auto* colonna = Impila(this, {GruppoOrigine, GruppoRot, GruppoScala});
    colonna->addLayout(RigaPulsanti());
    // The window follows the size its contents ask for, so it shrinks when FormShow hides two of
    // the three groups.
    colonna->setSizeConstraint(QLayout::SetFixedSize);
    connect(OkButton, &QPushButton::clicked, this, &TFinUcs::OkButtonClick);
    connect(SelRot, &QPushButton::clicked, this, &TFinUcs::SelRotClick);
    connect(SelOrig, &QPushButton::clicked, this, &TFinUcs::SelOrigClick);
}

// Only the rotation is edited here: origin and scales stay out of sight.
void TFinUcs::FormShow() {
    GruppoOrigine->hide();
    GruppoScala->hide();
    GruppoRot->show();
}

void TFinUcs::OkButtonClick() {
    // The order is a contract with LeggiValoriUcs: the texts go in by position, CampoRotazione
    // must be the place of edRot, and the index of a wrong value comes back as an index into this
    // array. The hidden fields are read too, which is how origin and scales pass through.
    QLineEdit* const campi[NumeroCampiUcs] = {edOrigX,  edOrigY,  edOrigZ, edRot,
                                              edScalaX, edScalaY, edScalaZ};
    QStringList testi;
    for (const QLineEdit* campo : campi)
        testi.append(campo->text());
    ValoriUcs valori;
    int errato = 0;
    QString messaggio;
    const bool letti = LeggiValoriUcs(testi, valori, errato, messaggio);
    // Done before the result is tested, so the edit shows the text as the reading left it on
    // failure as well, and the selection below covers that text.
    edRot->setText(testi[CampoRotazione]);
    if (!letti) {
        MostraMessaggio(messaggio, MB_OK | MB_ICONWARNING);
        campi[errato]->setFocus();
        campi[errato]->selectAll();
        return;
    }
    ImpostaValoriUcs(valori);
    accept();
    RigeneraDisegno(false);
}

void TFinUcs::reject() {
    Annullato = true;
    QDialog::reject();
}

// Runs inside the exec of MostraDialogoUcs. accept leaves Annullato false, so when exec returns
// the form is kept with its texts, and the pick goes on from the drawing's mouse events.
void TFinUcs::SelRotClick() {
    accept();
    IniziaScelta(ComandoRotazioneUcs, "IMPOSTA ROTAZIONE UCS",
                 "Selezionare la linea/polilinea di riferimento");
}

void TFinUcs::SelOrigClick() {
    accept();
    IniziaScelta(ComandoOrigineUcs, "IMPOSTA ORIGINE UCS", "Selezionare il punto di origine");
}

void MostraDialogoUcs() {
    if (!Finestra) {
        if (!CreaFinestra(Finestra))
            return;
        // Stored values are read only for a form just created; one that was kept shows its own
        // texts, including a value the pick has just written.
        const ValoriUcs v = ValoriUcsCorrenti();
        Finestra->edRot->setText(TestoAngolo(v.Rotazione));
        Finestra->edOrigX->setText(TestoEsatto(v.OrigineX));
        Finestra->edOrigY->setText(TestoEsatto(v.OrigineY));
        Finestra->edOrigZ->setText(TestoEsatto(v.OrigineZ));
        Finestra->edScalaX->setText(TestoEsatto(v.ScalaX));
        Finestra->edScalaY->setText(TestoEsatto(v.ScalaY));
        Finestra->edScalaZ->setText(TestoEsatto(v.ScalaZ));
    }
    Finestra->Annullato = false;
    Finestra->exec();
    // Only a cancelled form is released. After OK or a pick button it stays, ready for the next
    // showing.
    if (Finestra && Finestra->Annullato)
        EliminaFinestra(Finestra);
}

void GestisciMouseRotazioneUcs(int x, int y, int pulsante) {
    if (pulsante == 1) {
        SceltaAnnullata();
        return;
    }
    if (pulsante != 0 || StatoComando.Passo != 0)
        return;
    const double wx = ConvertiXMondo(x), wy = ConvertiYMondo(y);
    if (CercaEntitaInPunto(SelezionePunto, 1, 1, wx, wy, 0, 0, QStringLiteral("LO"), QString(), 0) >
        0) {
        ScriviMessaggio(TraduciFormato("Trovato: %s", {QStringLiteral("1")}));
        ++StatoCAD.ContatoreSelezionati;
    }
    // A click that finds nothing ends here with the command still set, so the user can simply
    // click again.
    if (StatoComando.Comando != ComandoRotazioneUcs || StatoCAD.ContatoreSelezionati <= 0)
        return;
    // The call receives just the click point, not the entity, so it stays ahead of
    // DeselezionaTutto, while the entity found is still selected.
    const double rotazione = AngoloRiferimentoUcs(wx, wy);
    DeselezionaTutto(false);
    if (Finestra)
        Finestra->edRot->setText(TestoAngolo(rotazione));
    ScriviMessaggio(Richiesta("IMPOSTA ROTAZIONE UCS", "Rotazione impostata correttamente"));
    RigeneraDisegno(true);
    StatoCAD.ContatoreSelezionati = 0;
    FineScelta();
    MostraDialogoUcs();
}

void GestisciMouseOrigineUcs(int x, int y, int pulsante) {
    if (pulsante == 1) {
        SceltaAnnullata();
        return;
    }
    if (pulsante != 0)
        return;
    // The click and the default elevation are the starting values; the snap search gets the same
    // variables, and what they hold after it becomes the origin.
    double ex = ConvertiXMondo(x), ny = ConvertiYMondo(y), quota = QuotaPredefinitaPunto();
    CercaPuntoOsnap(-1, ex, ny, quota, ex, ny);
    if (Finestra) {
        Finestra->edOrigX->setText(TestoCoordinata(ex));
        Finestra->edOrigY->setText(TestoCoordinata(ny));
        Finestra->edOrigZ->setText(TestoCoordinata(quota));
    }
    ScriviMessaggio(Richiesta("IMPOSTA ORIGINE UCS", "Punto di origine impostato correttamente"));
    FineScelta();
    MostraDialogoUcs();
}

void GestisciTastiSceltaUcs(int tasto, const QString&) {
    if (tasto == TastoEsc)
        SceltaAnnullata();
}
