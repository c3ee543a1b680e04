/*
 * Runs a dialog that stays open beside the drawing, together with the drawing command that picks
 * its two points. ApriCreaDuePianiInclinati draws the points and shows the window; a pick button
 * puts the command and its step in StatoComando; the next click reaches SelezionaPuntoDuePiani,
 * which finds the point's name and passes it back through DialogoDuePiani. StatoComando.Passo is
 * the link between the two halves: 0 fills point A, 1 fills point B. The user may close the window
 * at any moment, so the click side has to test the pointer first.
 */
#include "survey/volumes/TFinVolumiCrea2PI.h"

#include "cad/input/CADInputPunti.h"
#include "cad/input/CADSelezione.h"
#include "forms/ControlliQt.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADSospensione.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/contours/QuoteCurveQt.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/points/FinestraPuntiQt.h"
#include "survey/points/VELDisegnaPianoQuotato.h"
#include "survey/volumes/ImpostazioniVolumi.h"
#include "survey/volumes/PianiQt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int PennaBianca = 0xFFFFFF;

// Cleared by Qt when the dialog goes.
QPointer<TFinVolumiCrea2PI> DialogoDuePiani;

QString TestoDuePiani(const char* testo) {
    return Traduci(QString::fromUtf8(testo));
}

// Operation 1501 ends: the engine idle, the normal cursor and pen.
void TerminaPresaDuePiani() {
    // Both ways of ending a pick, the cancel and the completed click, come through here. The step
    // is lost too, so a caller that still needs it must copy it beforehand.
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    UI().ImpostaCursoreDisegno(1);
    ImpostaColoreDisegno(-1, StatoCAD.LayerCorrente);
}

} // namespace

TFinVolumiCrea2PI::TFinVolumiCrea2PI(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinVolumiCrea2PI");
    setWindowTitle(TestoDuePiani("Volumi - Crea strato da 2 piani"));
    // On top of the drawing, never maximised: the user picks the points in the main window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    // The window is created with new and deleted nowhere in the code: closing it frees it, and
    // DialogoDuePiani then turns null, so the next opening builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);

    GruppoTipologia = RiquadroNominato(this, "GruppoTipologia", "Tipologia");
    auto* tipologia = new QLabel(TestoDuePiani("Creazione di 2 piani di progetto di pendenza "
                                               "opposta su 2 punti  selezionati di quota uguale"),
                                 GruppoTipologia);
    tipologia->setWordWrap(true);
    (new QVBoxLayout(GruppoTipologia))->addWidget(tipologia);

    GruppoElencoStrati =
        CreaGruppoStrati(this, TestoDuePiani("Scegliere lo strato/modello:"), ElencoStrati);

    GruppoPianoInclPunto = new QGroupBox(this);
    GruppoPianoInclPunto->setObjectName("GruppoPianoInclPunto");
    auto* griglia = new QGridLayout(GruppoPianoInclPunto);
    // Builds one grid row, label in column 0 and edit in column 1. The edit is stored through the
    // reference, so the call itself sets the member.
    const auto riga = [&](int r, const char* titolo, const char* nome, QLineEdit*& campo) {
        griglia->addWidget(new QLabel(TestoDuePiani(titolo), GruppoPianoInclPunto), r, 0);
        campo = new QLineEdit(GruppoPianoInclPunto);
        campo->setObjectName(QLatin1String(nome));
        griglia->addWidget(campo, r, 1);
    };
    // Puts a pick button in column 2 of the row given, which must be the row of the edit it fills.
    const auto selezione = [&](int r, const char* nome, const char* suggerimento) {
        auto* pulsante = new QToolButton(GruppoPianoInclPunto);
        pulsante->setObjectName(QLatin1String(nome));
        pulsante->setText("...");
        pulsante->setToolTip(TestoDuePiani(suggerimento));
        griglia->addWidget(pulsante, r, 2);
        return pulsante;
    };
    riga(0, "Nome punto A:", "EdNomePtA", EdNomePtA);
    SBSelPuntoA = selezione(0, "SBSelPuntoA", "Selezione grafica punto A");
    riga(1, "Nome punto B:", "EdNomePtB", EdNomePtB);
    SBSelPuntoB = selezione(1, "SBSelPuntoB", "Selezione grafica punto B");
    riga(2, "Pendenza:", "CbPendenza", CbPendenza);
    // A valid number from the start, so an untouched slope passes the check on Ok.
    CbPendenza->setText("0.00");
    // Only the slope is checked on leaving; the point names may be typed freely or filled by a
    // pick.
    CbPendenza->installEventFilter(this);

    QHBoxLayout* pulsanti = CreaPulsantiPiano(this, CBSalvaDati, OkButton, AnnullaButton);
    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(5, 3, 5, 5);
    colonna->addWidget(GruppoTipologia);
    colonna->addWidget(GruppoElencoStrati);
    colonna->addWidget(GruppoPianoInclPunto);
    colonna->addLayout(pulsanti);
    GruppoElencoStrati->setMinimumWidth(340);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(SBSelPuntoA, &QToolButton::clicked, this, &TFinVolumiCrea2PI::SBSelPuntoAClick);
    connect(SBSelPuntoB, &QToolButton::clicked, this, &TFinVolumiCrea2PI::SBSelPuntoBClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinVolumiCrea2PI::OkButtonClick);
}

bool TFinVolumiCrea2PI::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == CbPendenza && UscitaDalCampo(evento, AnnullaButton))
        CbPendenzaExit();
    return QDialog::eventFilter(oggetto, evento);
}

void TFinVolumiCrea2PI::FormShow() {
    ElencoStrati->clear();
    ElencoStrati->addItems(LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro));
    // An empty list gets -1, the value OkButtonClick tests for.
    ElencoStrati->setCurrentIndex(ElencoStrati->count() > 0 ? 0 : -1);
    CBSalvaDati->setChecked(VolumiIni::SalvaDati.Valore());
}

// Uses the available area, which leaves out system bars: with a 30-pixel bar along the top of the
// main screen the window goes to (0, 30). Without a screen it falls back to the origin.
void TFinVolumiCrea2PI::AllAngolo() {
    const QScreen* schermo = screen();
    move(schermo ? schermo->availableGeometry().topLeft() : QPoint(0, 0));
}

// Starts a pick for the given step. The running command is ended and the selection cleared before
// StatoComando is filled in; in the opposite order the cancel would fall on the new pick. Pressing
// the other button during a pick therefore just starts over with the other point.
void TFinVolumiCrea2PI::AvviaPresa(int passo) {
    AllAngolo();
    AnnullaComando();
    DeselezionaTutto(false);
    RigeneraDisegno(true);
    ImpostaColoreDisegno(PennaBianca, StatoCAD.LayerCorrente);
    StatoComando.Comando = ComandoPuntiDuePiani;
    StatoComando.Passo = passo;
    ImpostaCursoreDisegno();
}

void TFinVolumiCrea2PI::SBSelPuntoAClick() {
    AvviaPresa(0);
}

void TFinVolumiCrea2PI::SBSelPuntoBClick() {
    AvviaPresa(1);
}

// Steps other than 0 would go to B, but SelezionaPuntoDuePiani lets only 0 and 1 through.
void TFinVolumiCrea2PI::PuntoPreso(int passo, const QString& nome) {
    (passo == 0 ? EdNomePtA : EdNomePtB)->setText(nome);
}

// Spaces around the number are ignored, as on Ok. OkButtonClick makes the same test but reports it
// in a plain message box, because the window is already closed by then and has no field to return
// to.
bool TFinVolumiCrea2PI::CbPendenzaExit() {
    return AccettaCampo(CbPendenza,
                        NumeroValido(CbPendenza->text().trimmed())
                            ? QString()
                            : TestoDuePiani("Attenzione: il dislivello non è corretto"));
}

void TFinVolumiCrea2PI::OkButtonClick() {
    // The dialog goes first: what follows only tells the user what is wrong.
    close();
    // The widgets can still be read after close(): with WA_DeleteOnClose Qt only schedules the
    // deletion, which happens once control is back in the event loop.
    VolumiIni::SalvaDati.Scrivi(CBSalvaDati->isChecked());
    if (!NumeroValido(CbPendenza->text().trimmed())) {
        MostraMessaggio(TestoDuePiani("Attenzione: la pendenza non è corretta"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    if (ElencoStrati->currentIndex() < 0) {
        MostraMessaggio(TestoDuePiani("Attenzione: è necessario specificare lo strato/modello"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    CercaCampoModello(nullptr, GlobaliLavoro.NomeLavoro, ElencoStrati->currentText());
}

TFinVolumiCrea2PI* FinestraCreaDuePiani() {
    return DialogoDuePiani;
}

void ApriCreaDuePianiInclinati(unsigned char) {
    // The open window keeps what was typed or picked, and the points are not drawn again.
    if (DialogoDuePiani) {
        DialogoDuePiani->raise();
        DialogoDuePiani->activateWindow();
        return;
    }
    // Without a job there is neither a points plan to draw nor a point to pick.
    if (!LavoroCorrentePresente())
        return;
    auto* dialogo = new TFinVolumiCrea2PI;
    DialogoDuePiani = dialogo;
    {
        // The braces end the life of clessidra before the dialog is shown.
        Clessidra clessidra;
        AggiornaFinestraAttesa(AttesaApri, 0, TestoDuePiani("Disegno punti..."));
        AggiornaFinestraAttesa(AttesaMassimo, 2, QString());
        // The bar stands at 1 of 2 while the points are drawn and reaches 2 when they are done.
        AggiornaFinestraAttesa(AttesaProgresso, 1, QString());
        DisegnaPianoQuotato(1, 0, 1);
        AggiornaFinestraAttesa(AttesaProgresso, 2, QString());
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    }
    // Moved before show(), so the window appears in the corner at once instead of jumping there.
    dialogo->AllAngolo();
    dialogo->show();
}

void SelezionaPuntoDuePiani(int x, int y, int pulsante) {
    if (pulsante == 1) {
        TerminaPresaDuePiani();
        ScriviMessaggio(TestoDuePiani("Comando annullato!"));
        return;
    }
    // Copied now because TerminaPresaDuePiani sets the step to 0, which would read as point A.
    const int passo = StatoComando.Passo;
    // Other buttons and unknown steps are ignored without ending the pick, which goes on waiting
    // for a click.
    if (pulsante != 0 || (passo != 0 && passo != 1))
        return;
    const PuntoComando3D punto = PuntoCliccato(x, y, -1);
    QString nome;
    // The search fills nome and uses only X and Y, so the elevation plays no part in finding the
    // point.
    if (CercaPuntoPerCoordinate(GlobaliLavoro.NomeLavoro, nome, punto.X, punto.Y)) {
        // The window may have been closed during the pick; the name is then dropped and the
        // command still ends normally.
        if (DialogoDuePiani)
            DialogoDuePiani->PuntoPreso(passo, nome);
    } else {
        // Coordinates are shown with the drawing's own precision: with 3 decimals, 12.5 and 7.25
        // appear as (12.500,7.250).
        const int decimali = StatoCAD.PrecisioneCoordinate;
        MostraMessaggio(TestoDuePiani("Attenzione: impossibile trovare il punto") + "\n(" +
                            QString::number(punto.X, 'f', decimali) + "," +
                            QString::number(punto.Y, 'f', decimali) + ")",
                        MB_OK | MB_ICONWARNING);
    }
    TerminaPresaDuePiani();
}
