/*
 * Runs a tool window that adds or removes chains of lines in the table of the open graphic line
 * editor, in a loop with a picking command in the drawing. The pick buttons close the window and
 * start the command; the second valid pick stores the two point names in the settings and opens a
 * new window, which reads them back. The settings file is what carries choices and names across,
 * since each window is destroyed when it closes. The editor is looked up afresh at each entry
 * point, and without it nothing is changed.
 */
#include "survey/dtm/TFinOpzAvanzateContDisc.h"

#include "cad/input/CADInputPunti.h"
#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/dtm/TFinEditaInputContDisc.h"
#include "survey/dtm/VELOpzAvanzateContDisc.h"
#include "survey/jobs/VELFunzioni.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int ComandoPuntiSequenza = 813;
// Holds the first picked point between the two clicks of the command.
constexpr int SlotPrimo = 3;
// The tool's last choices, and the two points last picked in the drawing, for the insertion
// and for the removal.
struct ScelteContDisc {
    int IndiceContDisc = 0;
    int Operazione = 0; // 0 insert, 1 remove
    QString PuntoIniziale, PuntoFinale, PuntoInizialeCanc, PuntoFinaleCanc;
};
// Kept apart from the point names because the two are saved at different moments: the choices when
// the window closes for picking, the names after the second pick. Each save passes a struct whose
// remaining fields are mere defaults, so one joint list would overwrite the other half.
constexpr CampoImpostazioni<ScelteContDisc> CampiScelte[] = {
    {"OPZIONIAVANZATE_CONTDISC", "INDICE_CONTDISC", &ScelteContDisc::IndiceContDisc, 0},
    {"OPZIONIAVANZATE_CONTDISC", "INSERIMENTO_ELIMINAZIONE", &ScelteContDisc::Operazione, 0},
};
constexpr CampoImpostazioni<ScelteContDisc> CampiPunti[] = {
    {"OPZIONIAVANZATE_CONTDISC", "PuntoIniziale", &ScelteContDisc::PuntoIniziale, ""},
    {"OPZIONIAVANZATE_CONTDISC", "PuntoFinale", &ScelteContDisc::PuntoFinale, ""},
    {"OPZIONIAVANZATE_CONTDISC", "PuntoInizialeCanc", &ScelteContDisc::PuntoInizialeCanc, ""},
    {"OPZIONIAVANZATE_CONTDISC", "PuntoFinaleCanc", &ScelteContDisc::PuntoFinaleCanc, ""},
};
constexpr GruppoImpostazioni<ScelteContDisc> ImpostazioniScelte{FileImpostazioniRilievo,
                                                                CampiScelte};
constexpr GruppoImpostazioni<ScelteContDisc> ImpostazioniPunti{FileImpostazioniRilievo, CampiPunti};

// Command 813 over: idle, and the tool again once the click has been handled.
void RiapriStrumento() {
    FineComandoEditorDTM();
    // The tool runs its own event loop in exec(), so opening it directly would keep the mouse
    // handler on the stack until the window closed. A zero timer lets the handler return first.
    QTimer::singleShot(0, [] { ApriOpzioniAvanzateContDisc(); });
}

} // namespace

// Members are initialised in the order the class declares them, not in the order of this list. The
// two group boxes must stay declared before the fields and buttons, which take them as parents.
TFinOpzAvanzateContDisc::TFinOpzAvanzateContDisc(QWidget* genitore)
    : QDialog(genitore), StratoModello(new QComboBox(this)), SceltaContDisc(new QComboBox(this)),
      SceltaOperazione(new QButtonGroup(this)),
      GruppoInserimento(new QGroupBox(Traduci(" Inserimento Contorni e Discontinuità "), this)),
      GruppoCancellazione(
          new QGroupBox(Traduci(QStringLiteral(" Cancellazione Contorni e Discontinuità")), this)),
      PuntoIniziale(CampoNominato(GruppoInserimento, "PuntoIniziale")),
      PuntoFinale(CampoNominato(GruppoInserimento, "PuntoFinale")),
      PunInizCanc(CampoNominato(GruppoCancellazione, "PunInizCanc")),
      PunFinCanc(CampoNominato(GruppoCancellazione, "PunFinCanc")),
      Cont(Pulsante(GruppoInserimento, "Cont", "Scelta dei punti da grafica")),
      Ok(Pulsante(GruppoInserimento, "Ok", "Esegui Inserimento")),
      CancellaDaGrafica(
          Pulsante(GruppoCancellazione, "CancellaDaGrafica", "Scelta dei punti da grafica")),
      Elimina(Pulsante(GruppoCancellazione, "Elimina", "Esegui Cancellazione")),
      Anulla(Pulsante(this, "Anulla", " Chiudi ")) {
    setObjectName("TFinOpzAvanzateContDisc");
    setWindowTitle(Traduci("Input sequenziale Cont/Disc"));
    // With these flags the title bar is asked for without a close button, so the window is left
    // through Chiudi, a pick button or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    StratoModello->setObjectName("StratoModello");
    SceltaContDisc->setObjectName("SceltaContDisc");
    SceltaContDisc->addItems({Traduci("CONTORNO"), Traduci("DISCONTINUITA'")});
    Cont->setToolTip(Traduci("Aggiungi contorno"));
    auto* sequenza = new QGroupBox(Traduci(" Input Sequenziale "), this);
    auto* scelte = new QGridLayout(sequenza);
    RigaEtichettata(scelte, 0, "Scelta Strato Modello", StratoModello);
    scelte->addWidget(
        new QLabel(Traduci(QStringLiteral("Scelta Contorno o Discontinuità")), sequenza), 1, 0);
    scelte->addWidget(SceltaContDisc, 1, 1);
    scelte->addWidget(
        new QLabel(Traduci("Scelta dell' operazione") + "\n" + Traduci("da eseguire"), sequenza), 2,
        0);
    auto* operazioni = new QHBoxLayout;
    const char* const voci[2] = {"Inserimento", "Eliminazione"};
    for (int i = 0; i < 2; ++i) {
        auto* voce = new QRadioButton(Traduci(voci[i]), sequenza);
        voce->setObjectName(QStringLiteral("SceltaOperazione%1").arg(i));
        // The button ids are the values stored as Operazione: 0 inserts, 1 removes.
        SceltaOperazione->addButton(voce, i);
        operazioni->addWidget(voce);
    }
    scelte->addLayout(operazioni, 2, 1);
    const auto gruppoPunti = [](QGroupBox* gruppo, QLineEdit* da, QLineEdit* a, QPushButton* scelta,
                                QPushButton* esegui) {
        auto* g = new QGridLayout(gruppo);
        RigaEtichettata(g, 0, "Punto Iniziale", da);
        RigaEtichettata(g, 1, "Punto Finale", a);
        g->addWidget(scelta, 2, 0);
        g->addWidget(esegui, 2, 1);
    };
    gruppoPunti(GruppoInserimento, PuntoIniziale, PuntoFinale, Cont, Ok);
    gruppoPunti(GruppoCancellazione, PunInizCanc, PunFinCanc, CancellaDaGrafica, Elimina);
    Impila(this, {sequenza, GruppoInserimento, GruppoCancellazione, Anulla});
    connect(SceltaOperazione, &QButtonGroup::idClicked, this,
            &TFinOpzAvanzateContDisc::SceltaOperazioneClick);
    connect(Ok, &QPushButton::clicked, this, &TFinOpzAvanzateContDisc::OkClick);
    connect(Elimina, &QPushButton::clicked, this, &TFinOpzAvanzateContDisc::EliminaClick);
    connect(Cont, &QPushButton::clicked, this, &TFinOpzAvanzateContDisc::ContClick);
    // Both pick buttons share one slot; the checked operation, not the button pressed, is what
    // gets saved.
    connect(CancellaDaGrafica, &QPushButton::clicked, this, &TFinOpzAvanzateContDisc::ContClick);
    connect(Anulla, &QPushButton::clicked, this, &TFinOpzAvanzateContDisc::AnullaClick);
}

// Fills the controls from the settings and the editor. Call it once for each window, before
// exec(): the strata are appended to the list without clearing it.
void TFinOpzAvanzateContDisc::FormShow() {
    ScelteContDisc scelte;
    ImpostazioniScelte.Leggi(scelte);
    ImpostazioniPunti.Leggi(scelte);
    if (const TFinEditaInputContDisc* editor = EditorGraficoContDisc()) {
        // The entries are copied in the editor's order, so an index means the same stratum in both
        // lists. The opening function relies on this when it hands the index back.
        for (int k = 0; k < editor->ElencoStrati->count(); ++k)
            StratoModello->addItem(editor->ElencoStrati->itemText(k));
        StratoModello->setCurrentIndex(editor->ElencoStrati->currentIndex());
    }
    SceltaContDisc->setCurrentIndex(std::clamp(scelte.IndiceContDisc, 0, 1));
    PuntoIniziale->setText(scelte.PuntoIniziale);
    PuntoFinale->setText(scelte.PuntoFinale);
    PunInizCanc->setText(scelte.PuntoInizialeCanc);
    PunFinCanc->setText(scelte.PuntoFinaleCanc);
    // button() gives null for an id that is not in the group, so the stored number is brought into
    // range first: 7 becomes 1, -3 becomes 0.
    const int operazione = std::clamp(scelte.Operazione, 0, 1);
    SceltaOperazione->button(operazione)->setChecked(true);
    // idClicked is not emitted by setChecked, so the group boxes must be switched by hand here.
    SceltaOperazioneClick();
}

void TFinOpzAvanzateContDisc::SceltaOperazioneClick() {
    // checkedId() is -1 with no button checked, which counts as insertion, as it does when the
    // choices are saved.
    const bool inserimento = SceltaOperazione->checkedId() != 1;
    GruppoInserimento->setVisible(inserimento);
    GruppoCancellazione->setVisible(!inserimento);
}

// Called only after an insertion or removal that did not fail. The window stays open for another
// range, with the focus on Chiudi.
void TFinOpzAvanzateContDisc::Concludi() {
    if (TFinEditaInputContDisc* editor = EditorGraficoContDisc()) {
        editor->CheckButtonClick();
        editor->AggiornaButtonClick();
    }
    Anulla->setFocus();
}

void TFinOpzAvanzateContDisc::OkClick() {
    TFinEditaInputContDisc* editor = EditorGraficoContDisc();
    if (!editor)
        return;
    // The line table refers to a model by its column, so the name shown in the list is translated
    // through the editor's models.
    const QString colonna = editor->ModelliMostrati().ColonnaDi(StratoModello->currentText());
    QString messaggio;
    int aggiunte = 0;
    {
        // The inner block ends the life of this object before the message box below can open.
        Clessidra clessidra;
        // Index 1 of the list is DISCONTINUITA' and passes "D"; otherwise "C" is passed.
        aggiunte = InserisciContDiscSequenza(
            editor->ApolloTabella, PuntoIniziale->text(), PuntoFinale->text(), colonna,
            SceltaContDisc->currentIndex() == 1 ? "D" : "C", messaggio);
    }
    // Only a negative count is a failure, explained by messaggio. Zero goes on like a success and
    // still refreshes the editor.
    if (aggiunte < 0) {
        MostraMessaggio(messaggio, MB_OK | MB_ICONWARNING);
        return;
    }
    editor->RigheCambiate();
    Concludi();
}

void TFinOpzAvanzateContDisc::EliminaClick() {
    TFinEditaInputContDisc* editor = EditorGraficoContDisc();
    if (!editor)
        return;
    const QString colonna = editor->ModelliMostrati().ColonnaDi(StratoModello->currentText());
    // Handed to the removal as its yes/no test. With ConfCanc off the first half is already true
    // and no box appears; otherwise only Yes lets the deletion go on.
    const auto conferma = [editor](int) {
        return !editor->Opzioni.ConfCanc || UI().MessageBox(StatoCAD.IntestazioneProgramma,
                                                            Traduci("Eliminare la riga corrente?"),
                                                            MB_YESNO | MB_ICONQUESTION) == IDYES;
    };
    QString messaggio;
    const int tolte = EliminaContDiscIntervallo(editor->ApolloTabella, PunInizCanc->text(),
                                                PunFinCanc->text(), colonna, conferma, messaggio);
    if (tolte < 0) {
        MostraMessaggio(messaggio, MB_OK | MB_ICONWARNING);
        return;
    }
    editor->RigheCambiate();
    Concludi();
}

// Saves the choices for the window that will reopen after the picks. accept() is called nowhere
// else in this class, so the Accepted result is the signal to start the command.
void TFinOpzAvanzateContDisc::ContClick() {
    ScelteContDisc scelte;
    scelte.IndiceContDisc = SceltaContDisc->currentIndex();
    scelte.Operazione = SceltaOperazione->checkedId() == 1 ? 1 : 0;
    ImpostazioniScelte.Scrivi(scelte);
    Grafica = true;
    accept();
}

// Closes with Rejected, so no picking command follows.
void TFinOpzAvanzateContDisc::AnullaClick() {
    if (TFinEditaInputContDisc* editor = EditorGraficoContDisc(); editor && editor->OkButton)
        editor->OkButton->setFocus();
    reject();
}

void ApriOpzioniAvanzateContDisc() {
    TFinEditaInputContDisc* editor = EditorGraficoContDisc();
    if (!editor)
        return;
    TFinOpzAvanzateContDisc strumento(editor);
    strumento.FormShow();
    strumento.exec();
    // exec() has run an event loop in the meantime, so the editor is looked up again rather than
    // taken as still open.
    editor = EditorGraficoContDisc();
    if (!editor)
        return;
    // The index is -1 when the list is empty; the editor's own choice is then left alone.
    if (strumento.StratoModello->currentIndex() >= 0)
        editor->ElencoStrati->setCurrentIndex(strumento.StratoModello->currentIndex());
    editor->CheckButtonClick();
    editor->AggiornaButtonClick();
    if (strumento.result() == QDialog::Accepted)
        AvviaComandoEditorDTM(ComandoPuntiSequenza, true);
}

// Passo 0 stores the first point, Passo 1 takes the second and resolves both to point names. A
// right click gives up: the names saved earlier stay, and the tool comes back with them.
void SelezionaPuntoOpzioniContDisc(int x, int y, int pulsante) {
    TFinEditaInputContDisc* editor = EditorGraficoContDisc();
    if (pulsante == PulsanteDestro || !editor) {
        RiapriStrumento();
        return;
    }
    if (pulsante != PulsanteSinistro)
        return;
    const PuntoComando3D punto = PuntoCliccato(x, y, StatoComando.Passo);
    if (StatoComando.Passo == 0) {
        ScriviSlot(SlotPrimo, punto);
        StatoComando.Passo = 1;
        return;
    }
    const PuntoComando3D primo = LeggiSlot(SlotPrimo);
    // A second click on exactly the same coordinates is ignored. Passo stays 1, so the command
    // goes on waiting for a different point.
    if (primo.X == punto.X && primo.Y == punto.Y && primo.Z == punto.Z)
        return;
    StatoComando.Passo = 0;
    Tabella punti;
    if (!punti.Apri(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew")) {
        MostraMessaggio(Traduci("Attenzione: impossibile accedere all'archivio dei punti"),
                        MB_OK | MB_ICONWARNING);
        RiapriStrumento();
        return;
    }
    const QString colonna = editor->ColonnaScelta();
    const PuntoScelto scelti[2] = {{primo.X, primo.Y, primo.Z}, {punto.X, punto.Y, punto.Z}};
    QString nomi[2];
    for (int k = 0; k < 2; ++k)
        if (CercaPuntoScelto(punti, colonna, scelti[k], nomi[k]) < 0) {
            MostraMessaggio(TestoPuntoNonTrovato(k, scelti[k], editor->ModelloScelto()),
                            MB_OK | MB_ICONWARNING);
            RiapriStrumento();
            return;
        }
    // The names go to both pairs: picks on 12 and 15 fill the insertion and the removal fields
    // alike with 12 and 15. The two leading zeros are the choices, which this group does not list.
    ImpostazioniPunti.Scrivi({0, 0, nomi[0], nomi[1], nomi[0], nomi[1]});
    RiapriStrumento();
}
