/*
 * Runs the dialog that exchanges jobs between the local machine and a group's folder on the
 * server, and that edits the group's two member lists. FormShow finds the group from the machine's
 * code and fills the lists; with no group found, the operation buttons stay hidden. An operation
 * handler goes from InCorso through a ScambioLavoriServer call to Riuscita or Fallita, and
 * Occupato blocks the other clicks until the timer returns the buttons to idle. Member edits live
 * only in the two list widgets, paired row by row, until SalvaSulServerClick writes them.
 * ImpostaPagina must run before the dialog is shown, because FormShow reads Modo.
 */
#include "survey/jobs/TFinImportDirettoServer.h"

#include "foundation/Clessidra.h"
#include "foundation/CreazioneFinestre.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELImportDirettoServer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// How long a failed or finished operation shows its picture.
constexpr int DurataEsitoMs = 3000;

// The picture of an operation's button in one of its four states: the operation's sign on a
// disc of the state's colour (grey idle, amber working, red failed, green done).
QIcon ImmagineOperazione(const QString& segno, int stato) {
    // Indexed by the state's value, so the order must stay that of StatoOperazione: state 2,
    // Fallita, picks the third colour, the red one.
    static const QColor colori[] = {QColor(0x80, 0x80, 0x80), QColor(0xE0, 0xA0, 0x00),
                                    QColor(0xC0, 0x20, 0x20), QColor(0x20, 0xA0, 0x40)};
    QPixmap immagine(32, 32);
    // A new pixmap has undefined content; without this fill the corners outside the disc would
    // show it.
    immagine.fill(Qt::transparent);
    QPainter pittore(&immagine);
    pittore.setRenderHint(QPainter::Antialiasing);
    pittore.setBrush(colori[stato]);
    // The disc is drawn without an outline, but text is drawn with the pen, so a real pen has to
    // be set again before the sign.
    pittore.setPen(Qt::NoPen);
    pittore.drawEllipse(2, 2, 28, 28);
    pittore.setPen(Qt::white);
    QFont carattere = pittore.font();
    carattere.setBold(true);
    // The size is in pixels because the picture is a fixed 32 by 32; a point size would change
    // with the screen's resolution.
    carattere.setPixelSize(16);
    pittore.setFont(carattere);
    pittore.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, segno);
    return QIcon(immagine);
}

// Builds an idle picture button and keeps its sign in the "segno" property. MostraStatoOperazione
// and FineStatoOperazione read the property back to redraw the same sign on another colour, so a
// button without it would lose its sign at the first change of state.
QToolButton* PulsanteImmagine(QWidget* genitore, const char* nome, const char* testo,
                              const QString& segno) {
    auto* pulsante = Nominato(new QToolButton(genitore), nome);
    pulsante->setText(Traduci(QString::fromUtf8(testo)));
    pulsante->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    pulsante->setIconSize(QSize(32, 32));
    pulsante->setIcon(ImmagineOperazione(segno, 0));
    pulsante->setProperty("segno", segno);
    pulsante->setAutoRaise(true);
    return pulsante;
}

// In the order of Operazione: delete, download, upload, save. The constructor picks the signs by
// number.
const char* const SegniOperazione[] = {"X", "\u2193", "\u2191", "S"};

} // namespace

// Builds the three pages and connects the handlers. The pages are added in the order of the
// numbers used elsewhere: 0 jobs, 1 group members, 2 entry. Adding them in another order would
// make every setCurrentIndex show the wrong page.
TFinImportDirettoServer::TFinImportDirettoServer(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinImportDirettoServer");
    setWindowTitle(Traduci("Scambio lavori con il server"));
    Pagine = Nominato(new QStackedWidget(this), "Pagine");

    auto* lavori = new QWidget(Pagine);
    LVServer = ElencoRighe(lavori, "LVServer", 1);
    LVServer->setHeaderLabels({QStringLiteral("SERVER")});
    LVClient = ElencoRighe(lavori, "LVClient", 1);
    LVClient->setHeaderLabels({QStringLiteral("CLIENT")});
    ChiudiLavori = PulsanteImmagine(lavori, "ChiudiLavori", "Chiudi", QStringLiteral("\u00d7"));
    EliminaDalServer =
        PulsanteImmagine(lavori, "EliminaDalServer", "Elimina dal server", SegniOperazione[0]);
    Scarica = PulsanteImmagine(lavori, "Scarica", "Scarica", SegniOperazione[1]);
    Invia = PulsanteImmagine(lavori, "Invia", "Invia", SegniOperazione[2]);
    auto* pagina0 = new QVBoxLayout(lavori);
    auto* elenchi = new QHBoxLayout;
    elenchi->addWidget(LVServer);
    elenchi->addWidget(LVClient);
    pagina0->addLayout(elenchi);
    pagina0->addLayout(RigaPulsantiPiede({EliminaDalServer, Scarica, Invia}, {ChiudiLavori}));
    Pagine->addWidget(lavori);

    auto* gruppo = new QWidget(Pagine);
    LBTrat = Nominato(new QListWidget(gruppo), "LBTrat");
    LBCode = Nominato(new QListWidget(gruppo), "LBCode");
    ImgGes = PulsanteImmagine(gruppo, "ImgGes", "Chiudi", QStringLiteral("\u00d7"));
    ChiudiGruppo = PulsanteImmagine(gruppo, "ChiudiGruppo", "Chiudi", QStringLiteral("\u00d7"));
    AggiungiVoce = PulsanteImmagine(gruppo, "AggiungiVoce", "Aggiungi", QStringLiteral("+"));
    ModificaVoce = PulsanteImmagine(gruppo, "ModificaVoce", "Modifica", QStringLiteral("M"));
    RimuoviVoce = PulsanteImmagine(gruppo, "RimuoviVoce", "Rimuovi", QStringLiteral("-"));
    SalvaSulServer =
        PulsanteImmagine(gruppo, "SalvaSulServer", "Salva sul server", SegniOperazione[3]);
    auto* pagina1 = new QVBoxLayout(gruppo);
    auto* colonne = new QHBoxLayout;
    colonne->addWidget(ImgGes, 0, Qt::AlignTop);
    colonne->addWidget(LBTrat, 2);
    colonne->addWidget(LBCode, 1);
    pagina1->addLayout(colonne);
    pagina1->addLayout(RigaPulsantiPiede({AggiungiVoce, ModificaVoce, RimuoviVoce, SalvaSulServer},
                                         {ChiudiGruppo}));
    Pagine->addWidget(gruppo);

    auto* voce = new QWidget(Pagine);
    EDTrat = CampoNominato(voce, "EDTrat");
    EDCode = CampoNominato(voce, "EDCode");
    AnnullaVoce = PulsanteImmagine(voce, "AnnullaVoce", "Annulla", QStringLiteral("\u00d7"));
    ConfermaVoce = PulsanteImmagine(voce, "ConfermaVoce", "Conferma", QStringLiteral("\u2713"));
    auto* pagina2 = new QVBoxLayout(voce);
    // The two fields move into a widget of their own, so that the page can stack the form, a
    // stretch and the buttons, with the form kept at the top.
    auto* campi = new QWidget(voce);
    EDTrat->setParent(campi);
    EDCode->setParent(campi);
    ModuloRighe(campi, {{"NOME", EDTrat}, {"CODICE", EDCode}});
    pagina2->addWidget(campi);
    pagina2->addStretch();
    pagina2->addLayout(RigaPulsantiPiede({}, {ConfermaVoce, AnnullaVoce}));
    Pagine->addWidget(voce);

    // The label belongs to the dialog and not to a page, so a message stays readable when the page
    // changes.
    LabelEsito = EtichettaNominata(this, "LabelEsito");
    LabelEsito->setWordWrap(true);
    auto* principale = new QVBoxLayout(this);
    principale->addWidget(Pagine);
    principale->addWidget(LabelEsito);
    resize(560, 420);

    connect(LVServer, &QTreeWidget::itemClicked, this, &TFinImportDirettoServer::LVClick);
    connect(LVClient, &QTreeWidget::itemClicked, this, &TFinImportDirettoServer::LVClick);
    // The row change is followed rather than the click, so that moving with the keyboard also
    // keeps the two lists on the same row.
    connect(LBTrat, &QListWidget::currentRowChanged, this, &TFinImportDirettoServer::LBTableClick);
    connect(LBCode, &QListWidget::currentRowChanged, this, &TFinImportDirettoServer::LBTableClick);
    // ImgGes and ChiudiGruppo share one handler: both close the dialog from page 1.
    const std::pair<QToolButton*, void (TFinImportDirettoServer::*)()> gestori[] = {
        {ChiudiLavori, &TFinImportDirettoServer::ChiudiLavoriClick},
        {EliminaDalServer, &TFinImportDirettoServer::EliminaDalServerClick},
        {Scarica, &TFinImportDirettoServer::ScaricaClick},
        {Invia, &TFinImportDirettoServer::InviaClick},
        {ChiudiGruppo, &TFinImportDirettoServer::ChiudiGruppoClick},
        {ImgGes, &TFinImportDirettoServer::ChiudiGruppoClick},
        {AggiungiVoce, &TFinImportDirettoServer::AggiungiVoceClick},
        {ModificaVoce, &TFinImportDirettoServer::ModificaVoceClick},
        {RimuoviVoce, &TFinImportDirettoServer::RimuoviVoceClick},
        {SalvaSulServer, &TFinImportDirettoServer::SalvaSulServerClick},
        {AnnullaVoce, &TFinImportDirettoServer::AnnullaVoceClick},
        {ConfermaVoce, &TFinImportDirettoServer::ConfermaVoceClick},
    };
    for (const auto& [pulsante, gestore] : gestori)
        connect(pulsante, &QToolButton::clicked, this, gestore);
    // Single shot, since each finished operation starts the timer again for itself.
    Ripristino.setSingleShot(true);
    connect(&Ripristino, &QTimer::timeout, this, &TFinImportDirettoServer::FineStatoOperazione);
}

void TFinImportDirettoServer::ImpostaPagina(int pagina, int modo) {
    Pagine->setCurrentIndex(pagina);
    Modo = modo;
}

// Reads the group's data afresh and rebuilds what the dialog shows. The steps depend on each
// other: the list of groups must be downloaded before the group can be looked up, and the group
// must be known before its members and jobs can be read.
void TFinImportDirettoServer::FormShow() {
    ListaUfficio.clear();
    ListaMacchine.clear();
    ListaAltriGruppi.clear();
    const QString codice = CodiceMacchina();
    // The braces matter: with round brackets this line would declare a function instead of an
    // object. The group is still unknown here, so this object serves only to download the list of
    // groups and to report its error.
    ScambioLavoriServer scambio{QString()};
    // An empty code stops the test before the download. In either failure Gruppo becomes empty,
    // which is the mark of "no group" for the rest of the dialog.
    const bool lista = !codice.isEmpty() && scambio.ScaricaListaGruppi();
    Gruppo = lista ? CercaGruppo(FileListaGruppiLocale(), codice) : QString();
    LeggiGruppo(FileListaGruppiLocale(), Gruppo, ListaUfficio, ListaMacchine);
    ListaAltriGruppi = LeggiAltriGruppi(FileListaGruppiLocale(), Gruppo);
    // The local copy of the list goes only now, after the group and the three lists have been read
    // from it.
    ScambioLavoriServer::EliminaListaGruppi();
    LBTrat->clear();
    LBCode->clear();
    if (Modo != 0)
        for (const QString& voce : Modo == 1 ? ListaUfficio : ListaMacchine) {
            // An entry is split at its first semicolon only: "A;B;C" gives the name "A" and the
            // code "B;C", and saving joins them back to the same text. Both lists get one row per
            // entry, which keeps their rows paired.
            LBTrat->addItem(voce.section(';', 0, 0));
            LBCode->addItem(voce.section(';', 1));
        }
    ScambioLavoriServer(Gruppo).CreaCartellaGruppo();
    ElencaLavoriServer();
    ElencaLavoriLocali();
    setWindowTitle(codice);
    // Without a group there is nothing to exchange with or save to, so the four operation buttons
    // disappear.
    const bool noto = !Gruppo.isEmpty();
    for (QToolButton* pulsante : {EliminaDalServer, Scarica, Invia, SalvaSulServer})
        pulsante->setVisible(noto);
    ImgGes->setText(Modo == 1   ? Traduci("Gestione ufficio")
                    : Modo == 2 ? Traduci("Gestione macchine")
                                : Traduci("Gestione lavori"));
    // The first cause that applies is the one reported: no code, then no list, then a code found
    // in no group. The later cases would be misleading if an earlier one held.
    if (codice.isEmpty())
        LabelEsito->setText(Traduci("Codice della macchina non disponibile: nessun gruppo"));
    else if (!lista)
        LabelEsito->setText(
            TraduciFormato("Elenco dei gruppi non disponibile: %s", {scambio.Errore()}));
    else if (!noto)
        LabelEsito->setText(
            TraduciFormato("Il codice %s non appartiene a nessun gruppo", {codice}));
    else
        LabelEsito->setText(TraduciFormato("Gruppo: %s", {Gruppo}));
}

// Refills the server list, with each job unchecked. The list is cleared before the test, so
// without a group it ends up empty and does not keep old rows.
void TFinImportDirettoServer::ElencaLavoriServer() {
    LVServer->clear();
    if (Gruppo.isEmpty())
        return;
    QStringList lavori;
    ScambioLavoriServer(Gruppo).ElencaLavoriServer(lavori);
    for (const QString& lavoro : lavori) {
        auto* voce = new QTreeWidgetItem(LVServer, {lavoro});
        voce->setCheckState(0, Qt::Unchecked);
        // The box stays visible because the item has a check state, but Qt no longer toggles it.
        // LVClick does that for a click anywhere on the row; with the flag left on, a click on the
        // box itself would toggle twice and change nothing.
        voce->setFlags(voce->flags() & ~Qt::ItemIsUserCheckable);
    }
}

void TFinImportDirettoServer::ElencaLavoriLocali() {
    LVClient->clear();
    // The leading colons call the free function; without them the name would mean this method,
    // which returns nothing.
    for (const QString& lavoro : ::ElencaLavoriLocali()) {
        auto* voce = new QTreeWidgetItem(LVClient, {lavoro});
        voce->setCheckState(0, Qt::Unchecked);
        voce->setFlags(voce->flags() & ~Qt::ItemIsUserCheckable);
    }
}

// Collects the names of the checked rows in list order; the result is empty when none is checked.
// It must be read before the list is refilled, since refilling drops the check marks.
QStringList TFinImportDirettoServer::Spuntati(const QTreeWidget* elenco) {
    QStringList spuntati;
    for (int i = 0; i < elenco->topLevelItemCount(); ++i)
        if (elenco->topLevelItem(i)->checkState(0) == Qt::Checked)
            spuntati.append(elenco->topLevelItem(i)->text(0));
    return spuntati;
}

void TFinImportDirettoServer::LVClick(QTreeWidgetItem* voce) {
    if (!voce)
        return;
    voce->setCheckState(0, voce->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    // The selection is taken off so that the check marks alone show what is chosen.
    voce->setSelected(false);
}

// Brings both lists to the same row, whichever of them changed. The calls do not go on forever,
// because setting the row a list already has emits no signal: a move to row 5 in LBTrat sets row 5
// in LBCode, whose signal then finds both lists at 5.
void TFinImportDirettoServer::LBTableClick(int riga) {
    LBTrat->setCurrentRow(riga);
    LBCode->setCurrentRow(riga);
}

QToolButton* TFinImportDirettoServer::PulsanteOperazione(Operazione operazione) const {
    // Indexed by Operazione, so the order must match the enum; a swap would colour the wrong
    // button.
    const QToolButton* const pulsanti[] = {EliminaDalServer, Scarica, Invia, SalvaSulServer};
    return const_cast<QToolButton*>(pulsanti[operazione]);
}

// Records the state, recolours the button and writes the outcome. Occupato stays true for Fallita
// and Riuscita too, until FineStatoOperazione clears it. InCorso starts no timer, so a handler
// that sets it must end with one of the other two states, or the buttons would stay blocked.
void TFinImportDirettoServer::MostraStatoOperazione(Operazione operazione, StatoOperazione stato,
                                                    const QString& motivo) {
    Occupato = stato != Inattiva;
    Stati[operazione] = stato;
    QToolButton* pulsante = PulsanteOperazione(operazione);
    pulsante->setIcon(ImmagineOperazione(pulsante->property("segno").toString(), stato));
    if (stato == InCorso)
        LabelEsito->setText(Traduci("Operazione in corso..."));
    else if (stato == Fallita)
        LabelEsito->setText(TraduciFormato("Operazione non riuscita: %s", {motivo}));
    else if (stato == Riuscita)
        LabelEsito->setText(Traduci("Operazione completata"));
    // The operation runs inside the click handler and holds up the event loop, so the new picture
    // must be painted at once. The page that is hidden ignores the call.
    Pagine->widget(0)->repaint();
    Pagine->widget(1)->repaint();
    if (stato == Fallita || stato == Riuscita)
        Ripristino.start(DurataEsitoMs);
}

// Called by the timer and directly by SalvaSulServerClick; stopping the timer cancels a return to
// idle still pending in the second case. The text of LabelEsito is left alone, so the reason of a
// failure remains.
void TFinImportDirettoServer::FineStatoOperazione() {
    Ripristino.stop();
    for (int op = OpElimina; op <= OpSalva; ++op)
        if (Stati[op] != Inattiva) {
            Stati[op] = Inattiva;
            QToolButton* pulsante = PulsanteOperazione(Operazione(op));
            pulsante->setIcon(ImmagineOperazione(pulsante->property("segno").toString(), 0));
        }
    Occupato = false;
}

// Closing is refused while an operation is running or its outcome is still shown.
void TFinImportDirettoServer::ChiudiLavoriClick() {
    if (!Occupato)
        reject();
}

void TFinImportDirettoServer::ChiudiGruppoClick() {
    ChiudiLavoriClick();
}

void TFinImportDirettoServer::EliminaDalServerClick() {
    if (Occupato)
        return;
    MostraStatoOperazione(OpElimina, InCorso);
    Clessidra clessidra;
    ScambioLavoriServer scambio(Gruppo);
    // The checked names are gathered before the refill below, which happens on failure too, so
    // that the list shows what the server holds now.
    const bool riuscita = scambio.EliminaLavori(Spuntati(LVServer));
    ElencaLavoriServer();
    MostraStatoOperazione(OpElimina, riuscita ? Riuscita : Fallita, scambio.Errore());
}

void TFinImportDirettoServer::ScaricaClick() {
    if (Occupato)
        return;
    MostraStatoOperazione(OpScarica, InCorso);
    ScambioLavoriServer scambio(Gruppo);
    // The names of all local jobs, checked or not, go along with the checked server jobs.
    QStringList locali;
    for (int i = 0; i < LVClient->topLevelItemCount(); ++i)
        locali.append(LVClient->topLevelItem(i)->text(0));
    bool riuscita;
    {
        Clessidra clessidra;
        riuscita = scambio.ScaricaLavori(Spuntati(LVServer), locali);
    }
    ElencaLavoriLocali();
    MostraStatoOperazione(OpScarica, riuscita ? Riuscita : Fallita, scambio.Errore());
}

void TFinImportDirettoServer::InviaClick() {
    if (Occupato)
        return;
    MostraStatoOperazione(OpInvia, InCorso);
    Clessidra clessidra;
    ScambioLavoriServer scambio(Gruppo);
    const bool riuscita = scambio.InviaLavori(Spuntati(LVClient));
    ElencaLavoriServer();
    MostraStatoOperazione(OpInvia, riuscita ? Riuscita : Fallita, scambio.Errore());
}

void TFinImportDirettoServer::AggiungiVoceClick() {
    if (Occupato)
        return;
    // Tells ConfermaVoceClick to append a new row rather than rewrite the current one.
    Modifica = false;
    EDTrat->clear();
    EDCode->clear();
    Pagine->setCurrentIndex(2);
}

void TFinImportDirettoServer::ModificaVoceClick() {
    const int riga = LBTrat->currentRow();
    // Needs a chosen row, the same in both lists; -1 means that none is chosen.
    if (Occupato || riga < 0 || LBCode->currentRow() != riga)
        return;
    Modifica = true;
    EDTrat->setText(LBTrat->item(riga)->text());
    EDCode->setText(LBCode->item(riga)->text());
    Pagine->setCurrentIndex(2);
}

void TFinImportDirettoServer::RimuoviVoceClick() {
    const int riga = LBTrat->currentRow();
    if (Occupato || riga < 0 || LBCode->currentRow() != riga)
        return;
    // Both removals use the row read at the start: taking out the current item moves the current
    // row, and LBTableClick carries that move to the other list.
    delete LBTrat->takeItem(riga);
    delete LBCode->takeItem(riga);
    // No row stays chosen, so a second click cannot remove the neighbour by accident.
    LBTrat->setCurrentRow(-1);
    LBCode->setCurrentRow(-1);
}

void TFinImportDirettoServer::AnnullaVoceClick() {
    Pagine->setCurrentIndex(1);
}

void TFinImportDirettoServer::ConfermaVoceClick() {
    // The row being edited, or -1 for a new entry. Its own code is left out of the codes collected
    // below, so an entry that keeps its code is not compared with itself. With codes 10, 20, 30
    // and row 1 edited, only 10 and 30 are passed.
    const int modificata = Modifica ? LBCode->currentRow() : -1;
    QStringList codici;
    for (int i = 0; i < LBCode->count(); ++i)
        if (i != modificata)
            codici.append(LBCode->item(i)->text());
    const QString nome = EDTrat->text(), codice = EDCode->text();
    const QString rifiuto = ControllaVoceGruppo(nome, codice, ListaAltriGruppi, codici);
    if (!rifiuto.isEmpty()) {
        MostraMessaggio(rifiuto, MB_OK | MB_ICONWARNING);
        // The entry page stays open with the typed text, ready to be corrected.
        return;
    }
    if (modificata >= 0) {
        LBTrat->item(modificata)->setText(nome);
        LBCode->item(modificata)->setText(codice);
    } else {
        LBTrat->addItem(nome);
        LBCode->addItem(codice);
    }
    Pagine->setCurrentIndex(1);
}

// Saves the members to the server: rebuilds the entries, downloads the list, replaces this group's
// section, uploads the list and removes the local copy. Each step runs only if the one before
// succeeded, except the removal, which takes place in either case.
void TFinImportDirettoServer::SalvaSulServerClick() {
    if (Occupato || LBTrat->count() != LBCode->count())
        return;
    MostraStatoOperazione(OpSalva, InCorso);
    QStringList voci;
    for (int i = 0; i < LBTrat->count(); ++i)
        voci.append(LBTrat->item(i)->text() + ';' + LBCode->item(i)->text());
    (Modo == 1 ? ListaUfficio : ListaMacchine) = voci;
    ScambioLavoriServer scambio(Gruppo);
    bool riuscita;
    {
        Clessidra clessidra;
        // The list is taken afresh, so that what others changed meanwhile in the other
        // groups stays; only this group's section is written from here.
        riuscita = scambio.ScaricaListaGruppi();
        // Both lists are written, although only the one for Modo was edited; the other still holds
        // what FormShow read.
        if (riuscita &&
            !ScriviGruppo(FileListaGruppiLocale(), Gruppo, ListaUfficio, ListaMacchine)) {
            riuscita = false;
            scambio.EliminaListaGruppi();
        }
        riuscita = riuscita && scambio.InviaListaGruppi();
        ScambioLavoriServer::EliminaListaGruppi();
    }
    // A failed local write may leave no error in the exchange object, so a text for that case
    // stands in. The reason is shown only with Fallita.
    const QString motivo = scambio.Errore().isEmpty()
                               ? Traduci("Impossibile scrivere l'elenco dei gruppi")
                               : scambio.Errore();
    MostraStatoOperazione(OpSalva, riuscita ? Riuscita : Fallita, motivo);
    // Saved, the dialog has done its work; a failure stays in view with its reason.
    if (riuscita) {
        // Returns to idle and stops the timer before closing, so no timeout is left pending.
        FineStatoOperazione();
        accept();
    }
}

// Creates the dialog, sets page and mode, runs it and releases it. Modes 1 and 2 share page 1;
// FormShow chooses the member list by the mode.
void MostraImportDirettoServer(int modo) {
    TFinImportDirettoServer* finestra = nullptr;
    if (!CreaFinestra(finestra))
        return;
    // The window flags are passed again because setParent with the parent alone would reset them
    // and embed the dialog in the active window.
    if (QWidget* principale = QApplication::activeWindow())
        finestra->setParent(principale, finestra->windowFlags());
    finestra->ImpostaPagina(modo == 0 ? 0 : 1, modo);
    finestra->exec();
    EliminaFinestra(finestra);
}
