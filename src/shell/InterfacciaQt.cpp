#include "shell/InterfacciaQt.h"

#include "cad/edit/TFinColore.h"
#include "forms/ControlliQt.h"
#include "forms/DialoghiFileQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/FoglioCalcolo.h"
#include "foundation/TFProgBar.h"
#include "foundation/TFinAttesa.h"
#include "foundation/TFinInserisciValore.h"
#include "platform/FiltroEscQt.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "print/TFinEditor.h"
#include "print/TFinStampaTesto.h"
#include "print/TFinestraDiTesto.h"
#include "shell/CADMain.h"
#include "shell/TFinChiusura.h"
#include "shell/TFinPrincipale.h"
#include "survey/jobs/TFinGen.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

InterfacciaQt::InterfacciaQt(TFinPrincipale* principale) : Principale(principale) {}

QWidget* InterfacciaQt::FinestraSopra() const {
    if (QWidget* modale = QApplication::activeModalWidget())
        return modale;
    if (QWidget* attiva = QApplication::activeWindow())
        return attiva;
    return Principale;
}

InterfacciaQt::~InterfacciaQt() {
    FiltroEsc::Istanza().Disattiva();
    while (LivelloAttesa > 0)
        CursoreAttesa(false);
}

void InterfacciaQt::MostraUltimaRiga() {
    QListWidget* lista = Principale->Messaggio;
    lista->scrollToBottom();
    lista->clearSelection();
    lista->repaint();
}

void InterfacciaQt::AggiungiRigaMessaggio(const QString& riga) {
    Principale->Messaggio->addItem(riga);
    MostraUltimaRiga();
}

void InterfacciaQt::SostituisciUltimaRigaMessaggio(const QString& riga) {
    QListWidget* lista = Principale->Messaggio;
    if (lista->count() == 0)
        lista->addItem(riga);
    else
        lista->item(lista->count() - 1)->setText(riga);
    MostraUltimaRiga();
}

QString InterfacciaQt::UltimaRigaMessaggio() const {
    const QListWidget* lista = Principale->Messaggio;
    return lista->count() == 0 ? QString() : lista->item(lista->count() - 1)->text();
}

void InterfacciaQt::SvuotaMessaggi() {
    Principale->Messaggio->clear();
}

namespace {

// The widest a message box grows for its text, in pixels, as the box itself allows.
constexpr int LarghezzaMassimaRiquadro = 1000;

QMessageBox::Icon IconaMessaggio(unsigned flag) {
    switch (flag & MB_MASCHERA_ICONA) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QString TestoPulsante(int risposta) {
    switch (risposta) {
    case IDOK:
        return QStringLiteral("OK");
    case IDCANCEL:
        return Traduci("Annulla");
    case IDABORT:
        return Traduci("Interrompi");
    case IDRETRY:
        return Traduci("Riprova");
    case IDIGNORE:
        return Traduci("Ignora");
    case IDYES:
        return Traduci("Sì");
    default:
        return Traduci("No");
    }
}

} // namespace

int InterfacciaQt::MessageBox(const QString& titolo, const QString& testo, unsigned flag) {
    QMessageBox box(IconaMessaggio(flag), titolo, testo, QMessageBox::NoButton, FinestraSopra());
    // A spacer under the text keeps the whole title in view, which a short message would make
    // narrower than its title bar needs, and a report's lines whole, which the box would wrap
    // at half the screen; never wider than the box's own limit.
    if (auto* griglia = qobject_cast<QGridLayout*>(box.layout())) {
        const QFontMetrics misure = box.fontMetrics();
        int larghezza = LarghezzaPerTitolo(box, titolo);
        for (const QString& riga : testo.split(u'\n'))
            larghezza = std::max(larghezza, misure.horizontalAdvance(riga) + 80);
        griglia->addItem(new QSpacerItem(std::min(larghezza, LarghezzaMassimaRiquadro), 0,
                                         QSizePolicy::Minimum, QSizePolicy::Fixed),
                         griglia->rowCount(), 0, 1, griglia->columnCount());
    }
    QHash<QAbstractButton*, int> risposte;
    const QList<int> pulsanti = PulsantiMessaggio(flag);
    for (int risposta : pulsanti) {
        QPushButton* pulsante = box.addButton(TestoPulsante(risposta), QMessageBox::AcceptRole);
        pulsante->setObjectName(QStringLiteral("Risposta%1").arg(risposta));
        risposte.insert(pulsante, risposta);
        if (risposta == RispostaPredefinita(flag))
            box.setDefaultButton(pulsante);
        if (risposta == IDCANCEL || (pulsanti.size() == 1 && risposta == IDOK))
            box.setEscapeButton(pulsante);
    }
    // The hourglass of the running operation must not hide the pointer over the box.
    const bool attesa = LivelloAttesa > 0;
    if (attesa)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (attesa)
        QApplication::restoreOverrideCursor();
    return risposte.value(box.clickedButton(), RispostaPredefinita(flag));
}

bool InterfacciaQt::ChiediTesto(const QString& titolo, const QString& richiesta, QString& valore,
                                bool esteso) {
    return MostraFinestraInserisciValore(titolo, richiesta, valore, esteso);
}

bool InterfacciaQt::ChiediValori(DatiFinestraValori& dati) {
    return dati.Valori.size() == 1 ? MostraFinestraGen(dati) : MostraFinestraGen2(dati);
}

int InterfacciaQt::ChiediSalvataggioDisegno() {
    TFinChiusura domanda(Principale);
    return domanda.Chiedi();
}

void InterfacciaQt::MostraFinestraTesto(const QString& titolo, const QStringList& righe,
                                        bool massimizzata, const QString& chiave,
                                        bool mantieniPosizione) {
    EseguiFinestraTesto(FinestraSopra(), titolo, righe, massimizzata, chiave, mantieniPosizione);
}

void InterfacciaQt::MostraStampaTesto(const RichiestaStampaTesto& richiesta) {
    EseguiStampaTesto(FinestraSopra(), richiesta);
}

bool InterfacciaQt::StampanteDisponibile() const {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void InterfacciaQt::MostraEditor(const QString& file, const QString& fonte, bool editabile,
                                 bool massimizzato) {
    EseguiEditor(FinestraSopra(), file, fonte, editabile, massimizzato);
}

namespace {

// The program's file dialog over the window on top: `proposta` a folder to start in or a file
// to propose; the files chosen, none when the user cancelled.
QStringList DialogoFile(QWidget* sopra, const QString& titolo, const QString& proposta,
                        const QString& filtro, QFileDialog::FileMode modo,
                        QFileDialog::AcceptMode accettazione = QFileDialog::AcceptOpen) {
    QFileDialog dialogo(sopra, titolo, proposta, filtro);
    PreparaDialogoFile(dialogo);
    dialogo.setFileMode(modo);
    dialogo.setAcceptMode(accettazione);
    if (modo == QFileDialog::Directory)
        dialogo.setOption(QFileDialog::ShowDirsOnly);
    return dialogo.exec() == QDialog::Accepted ? dialogo.selectedFiles() : QStringList();
}

} // namespace

QString InterfacciaQt::ScegliFileDaAprire(const QString& titolo, const QString& cartella,
                                          const QString& filtro) {
    return DialogoFile(FinestraSopra(), titolo, cartella, filtro, QFileDialog::ExistingFile)
        .value(0);
}

QStringList InterfacciaQt::ScegliPiuFileDaAprire(const QString& titolo, const QString& cartella,
                                                 const QString& filtro) {
    return DialogoFile(FinestraSopra(), titolo, cartella, filtro, QFileDialog::ExistingFiles);
}

QString InterfacciaQt::ScegliFileDaSalvare(const QString& titolo, const QString& file,
                                           const QString& filtro) {
    return DialogoFile(FinestraSopra(), titolo, file, filtro, QFileDialog::AnyFile,
                       QFileDialog::AcceptSave)
        .value(0);
}

QString InterfacciaQt::ScegliCartella(const QString& titolo, const QString& cartella) {
    return DialogoFile(FinestraSopra(), titolo, cartella, QString(), QFileDialog::Directory)
        .value(0);
}

std::optional<int> InterfacciaQt::ScegliColore(int iniziale, bool daLayer, bool daBlocco) {
    return MostraGestoreColore(iniziale, daLayer, daBlocco);
}

void InterfacciaQt::CursoreAttesa(bool attivo) {
    if (attivo) {
        if (LivelloAttesa++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (LivelloAttesa > 0 && --LivelloAttesa == 0) {
        QApplication::restoreOverrideCursor();
        // The work that kept the hourglass may have changed the drawing.
        Principale->RichiediContatori();
    }
}

void InterfacciaQt::Beep() {
    QApplication::beep();
}

// A window that stands for the work of the modal dialog open now, if any: stacked as that
// dialog's own (the dialog keeps no hold on it).
void InterfacciaQt::SopraLaModale(QWidget& finestra) {
    QWidget* modale = QApplication::activeModalWidget();
    if (!modale)
        return;
    finestra.winId();
    if (QWindow* propria = finestra.windowHandle())
        propria->setTransientParent(modale->window()->windowHandle());
}

void InterfacciaQt::AggiornaFiltroEsc() {
    if (Attesa || Attesa2 || Progresso)
        FiltroEsc::Istanza().Attiva();
    else
        FiltroEsc::Istanza().Disattiva();
}

// Work started from a modal dialog (the volume register, maximised) shows its wait window
// over that dialog, where the window manager would otherwise keep the dialog on top; the
// question "stop?" then comes over both. The filter is on before the window shows: the
// window delivers pending events as it paints.
void InterfacciaQt::MostraFinestraAttesa(const DatiFinestraAttesa& dati) {
    if (!Attesa) {
        Attesa = std::make_unique<TFinAttesa>(Principale);
        SopraLaModale(*Attesa);
    }
    AggiornaFiltroEsc();
    Attesa->Mostra(dati);
}

void InterfacciaQt::ChiudiFinestraAttesa() {
    Attesa.reset();
    AggiornaFiltroEsc();
}

void InterfacciaQt::MostraFinestraAttesa2(const DatiFinestraAttesa& dati) {
    if (!Attesa2) {
        Attesa2 = std::make_unique<TFinAttesa>(Principale);
        SopraLaModale(*Attesa2);
    }
    AggiornaFiltroEsc();
    Attesa2->Mostra(dati);
}

void InterfacciaQt::ChiudiFinestraAttesa2() {
    Attesa2.reset();
    AggiornaFiltroEsc();
}

void InterfacciaQt::MostraBarraProgresso(const DatiBarraProgresso& dati) {
    if (!Progresso) {
        Progresso = std::make_unique<TFProgBar>(Principale);
        SopraLaModale(*Progresso);
    }
    AggiornaFiltroEsc();
    Progresso->Mostra(dati);
}

void InterfacciaQt::ChiudiBarraProgresso() {
    Progresso.reset();
    AggiornaFiltroEsc();
}

// Long work polls once a row (the checks once a point), and a round of events costs about a
// microsecond even with nothing pending, over a second on a million points: a poll that comes
// within a few milliseconds of the last round reports nothing, and a press waits in the filter
// for the next round.
bool InterfacciaQt::EscPremuto() {
    constexpr qint64 IntervalloNs = 5'000'000;
    if (UltimoGiroEventi.isValid() && UltimoGiroEventi.nsecsElapsed() < IntervalloNs)
        return false;
    UltimoGiroEventi.start();
    return FiltroEsc::Istanza().LeggiEAzzera();
}

void InterfacciaQt::ImpostaTitoloPrincipale(const QString& titolo) {
    Principale->setWindowTitle(titolo);
}

void InterfacciaQt::ImpostaEtichettaOggetti(const QString& testo) {
    Principale->Oggetti->setText(testo);
}

void InterfacciaQt::ImpostaEtichettaLavoro(const QString& nomeLavoro) {
    Principale->Lc->setText(TestoEtichettaLavoro(nomeLavoro));
}

void InterfacciaQt::MostraBarraStato(int massimo) {
    Principale->Oggetti->hide();
    Principale->Barra->setRange(0, std::max(0, massimo));
    Principale->Barra->setValue(0);
    Principale->Barra->show();
    Principale->Barra->repaint();
    UltimoDisegnoBarra.start();
}

// Long reads move the gauge tens of thousands of times: it is painted again only when it
// moved and a moment has passed, which is all the eye can follow. It is given its position
// only then too: QProgressBar paints itself at once whenever its bar grows by a chunk, a few
// dozen paintings of the whole window's corner during one read of a large drawing.
void InterfacciaQt::PosizioneBarraStato(int posizione) {
    constexpr qint64 IntervalloMs = 40;
    if (UltimoDisegnoBarra.isValid() && UltimoDisegnoBarra.elapsed() < IntervalloMs)
        return;
    QProgressBar* barra = Principale->Barra;
    if (barra->value() == posizione)
        return;
    barra->setValue(posizione);
    barra->repaint();
    UltimoDisegnoBarra.start();
}

void InterfacciaQt::NascondiBarraStato() {
    Principale->Barra->hide();
    Principale->Oggetti->show();
}

void InterfacciaQt::ImpostaElencoLayer(const QStringList& righe, int selezionata) {
    QComboBox* elenco = Principale->ElencoLayer;
    const QSignalBlocker blocco(elenco);
    elenco->clear();
    elenco->addItems(righe);
    elenco->setCurrentIndex(selezionata);
    // Their by-layer items show the current layer's colour and line type.
    Principale->ElencoColori->update();
    Principale->ElencoTipoLinea->update();
}

void InterfacciaQt::ImpostaElencoTipiLinea(const QStringList& righe, int selezionata) {
    QComboBox* elenco = Principale->ElencoTipoLinea;
    const QSignalBlocker blocco(elenco);
    elenco->clear();
    elenco->addItems(righe);
    elenco->setCurrentIndex(selezionata);
}

void InterfacciaQt::ImpostaVoceAnnulla(const QString& titolo, bool abilitata) {
    Principale->ModificaAnnulla->setText(titolo);
    Principale->ModificaAnnulla->setEnabled(abilitata);
}

void InterfacciaQt::ImpostaCursoreDisegno(int cursore) {
    // The cursor files of the support folder, when the user has them; else Qt's own.
    static const char* const Normali[] = {"CROCE.CUR", "CROCE1.CUR", "CROCE2.CUR", "LISTA.CUR"};
    static const char* const Acad[] = {"CROCEA.CUR", "CROCE1A.CUR", "CROCE2A.CUR", "CROCEA.CUR"};
    const int indice = std::clamp(cursore, 1, 4) - 1;
    const QString file = StatoCAD.CartellaSupporto +
                         QString::fromLatin1(StatoCAD.CursoreACAD ? Acad[indice] : Normali[indice]);
    const QPixmap immagine(RisolviPercorso(file));
    if (!immagine.isNull())
        Principale->Disegno->setCursor(QCursor(immagine));
    else
        Principale->Disegno->setCursor(cursore == 4 ? Qt::PointingHandCursor : Qt::CrossCursor);
}

void InterfacciaQt::ImpostaPosizioneBarraScorrimento(bool verticale, int posizione) {
    QScrollBar* barra =
        verticale ? Principale->ScrollBarVerticale : Principale->ScrollBarOrizzontale;
    // Setting the thumb from the view must not come back as a scroll of the user's.
    const QSignalBlocker blocco(barra);
    barra->setValue(posizione);
}

void InterfacciaQt::AggiornaAreaDisegno() {
    Principale->Disegno->update();
}

void InterfacciaQt::SvuotaRigaComando() {
    Principale->Comando->clear();
    Principale->Comando->setFocus();
}

void InterfacciaQt::ProponiRigaComando(const QString& testo) {
    Principale->Comando->setText(testo);
    Principale->Comando->selectAll();
    Principale->Comando->setFocus();
}

void InterfacciaQt::MostraMenuRapido(int x, int y, bool proprieta) {
    Principale->MostraMenuRapido(Principale->Disegno->mapToGlobal(QPoint(x, y)), proprieta);
}

QRect InterfacciaQt::AreaDisegnoSulloSchermo() const {
    return QRect(Principale->Disegno->mapToGlobal(QPoint(0, 0)), Principale->Disegno->size());
}

void InterfacciaQt::ApriConProgrammaAssociato(const QString& file, const QString& senzaProgramma) {
    // The desktop's opener itself, whose exit says when no program took the file: Qt's own
    // call reports only that the opener started.
    ApriConProgrammaDesktop(file.trimmed(), senzaProgramma);
}

namespace {

QComboBox* ElencoDellaBarra(const TFinPrincipale* principale, int elenco) {
    switch (elenco) {
    case ElencoBarraLayer:
        return principale->ElencoLayer;
    case ElencoBarraTipoLinea:
        return principale->ElencoTipoLinea;
    default:
        return principale->ElencoColori;
    }
}

} // namespace

int InterfacciaQt::PosizioneElencoBarra(int elenco) const {
    return ElencoDellaBarra(Principale, elenco)->currentIndex();
}

// Signals blocked: showing the selection's values must not apply them to it.
void InterfacciaQt::MostraPosizioneElencoBarra(int elenco, int posizione) {
    QComboBox* combo = ElencoDellaBarra(Principale, elenco);
    const QSignalBlocker blocco(combo);
    combo->setCurrentIndex(posizione);
}

QStringList InterfacciaQt::ColoriElencoBarra() const {
    QStringList colori;
    const QComboBox* combo = Principale->ElencoColori;
    for (int i = 0; i < combo->count(); ++i)
        colori.append(combo->itemData(i).toString());
    return colori;
}

void InterfacciaQt::AggiungiColoreElencoBarra(const QString& etichetta, int colore) {
    QComboBox* combo = Principale->ElencoColori;
    const QSignalBlocker blocco(combo);
    combo->insertItem(combo->count() - 1, etichetta, TestoColoreElenco(colore));
}

void InterfacciaQt::ApplicaPosizioneElencoBarra(int elenco, int posizione) {
    QComboBox* combo = ElencoDellaBarra(Principale, elenco);
    {
        const QSignalBlocker blocco(combo);
        combo->setCurrentIndex(posizione);
    }
    Q_EMIT combo->activated(posizione);
}
