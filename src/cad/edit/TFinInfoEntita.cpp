/*
 * Shows one entity's value record in a modal dialog, lets the user edit it and hands the edited
 * record back. The constructor turns each entry of the field list into a widget named after the
 * field, and that name is the key by which later steps find the widget again. A reaction gathers
 * the widgets into a fresh record, lets the record's own callback change it, stores it as the new
 * base and writes it back to the widgets. One flag mutes reactions while widgets are being
 * written, another mutes the field check while an error message is up. Closing passes through one
 * validity check, and the caller reads the record after the dialog has ended.
 */
#include "cad/edit/TFinInfoEntita.h"

#include "cad/edit/BottoneColoreQt.h"
#include "cad/edit/CADScegliColore.h"
#include "cad/edit/TFinImpostaStileFonte.h"
#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int AltezzaRigaAttributi = 18;
constexpr int LarghezzaFlag = 40;
// Positions in the attribute grid, which runs number, flag, label, value from 0 to 3. The headers
// and the cell list in CostruisciBlocco must keep this order.
constexpr int ColonnaFlag = 1, ColonnaValore = 3;

// An index outside the list gives an empty name instead of reading past the end: with three
// styles, 0 to 2 give a name, while -1 and 3 leave the label blank.
QString NomeStile(int stile) {
    const auto& stili = StatoCAD.ListaStili;
    return stile >= 0 && stile < static_cast<int>(stili.size()) ? stili[stile]->Nome : QString();
}

} // namespace

TFinInfoEntita::TFinInfoEntita(const ValoriInfo& valori, QWidget* padre)
    : QDialog(padre), Base(valori) {
    // Nothing reacts to the widgets being filled.
    Aggiornando = true;
    setObjectName(QStringLiteral("TFinInfoEntita"));
    setWindowTitle(valori.Titolo);
    // The layout has to be installed on the dialog before any Costruisci method runs, because they
    // fetch it again through layout() and cast it to QVBoxLayout.
    auto* colonna = new QVBoxLayout(this);
    CostruisciCampi();

    auto* comuni = new QFormLayout;
    Layer = ElencoNominato(this, "Layer");
    Layer->addItems(valori.Layer);
    Layer->setCurrentIndex(valori.LayerScelto);
    // Layer and line type are not built from the field list, yet they go through Reagisci too, so
    // the record's callback hears of them under these fixed names.
    connect(Layer, &QComboBox::currentIndexChanged, this, [this] { Reagisci("Layer"); });
    comuni->addRow(Traduci("Layer:"), Layer);
    // Without a line type Tipolinea stays null, and Valori tests for that before reading it.
    if (valori.ConTipoLinea) {
        Tipolinea = ElencoNominato(this, "Tipolinea");
        Tipolinea->addItems(valori.TipiLinea);
        Tipolinea->setCurrentIndex(valori.TipoLineaScelto);
        connect(Tipolinea, &QComboBox::currentIndexChanged, this,
                [this] { Reagisci("Tipolinea"); });
        comuni->addRow(Traduci("Tipolinea:"), Tipolinea);
    }
    Colore = new QToolButton(this);
    Colore->setObjectName(QStringLiteral("Colore"));
    ImpostaColoreBottone(Colore, valori.Colore);
    // The entity colour and the frozen box start no reaction of their own; their state is picked
    // up the next time Valori runs.
    connect(Colore, &QToolButton::clicked, this, &TFinInfoEntita::ColoreClick);
    comuni->addRow(Traduci("Colore:"), Colore);
    Congelato = CasellaNominata(this, "Congelato", "Congelato");
    Congelato->setChecked(valori.Congelato);
    comuni->addRow(QString(), Congelato);
    LbGestore = new QLabel(valori.Gestore, this);
    LbGestore->setObjectName(QStringLiteral("LbGestore"));
    comuni->addRow(Traduci("Gestore:"), LbGestore);
    colonna->addLayout(comuni);

    // The members built for one kind stay null for the others, which is how Valori knows what to
    // read.
    if (valori.Tipo == 'T')
        CostruisciTesto();
    if (valori.Tipo == 'K')
        CostruisciBlocco();

    // CostruisciCampi built this box but left it out of the layout, so that it lands here, below
    // the common, text and block rows. A name with no box gives null and adds nothing.
    if (QGroupBox* elementi = Riquadri.value(Base.GruppoElementi))
        colonna->addWidget(elementi);

    auto* pulsanti = new QHBoxLayout;
    SuccessivoButton =
        Pulsante(this, "SuccessivoButton", "Succ.", nullptr, InvioPulsante::AncheAttivo);
    PrecedenteButton =
        Pulsante(this, "PrecedenteButton", "Prec.", nullptr, InvioPulsante::AncheAttivo);
    ChiudiButton = Pulsante(this, "ChiudiButton", "Chiudi", nullptr, InvioPulsante::AncheAttivo);
    SuccessivoButton->setDefault(true);
    SuccessivoButton->setEnabled(valori.Successivo);
    PrecedenteButton->setEnabled(valori.Precedente);
    for (QPushButton* p : {PrecedenteButton, SuccessivoButton, ChiudiButton})
        pulsanti->addWidget(p);
    // All three buttons leave through ChiudiCon, so none of them skips the check of the numeric
    // fields.
    connect(SuccessivoButton, &QPushButton::clicked, this, [this] { ChiudiCon(InfoSuccessivo); });
    connect(PrecedenteButton, &QPushButton::clicked, this, [this] { ChiudiCon(InfoPrecedente); });
    connect(ChiudiButton, &QPushButton::clicked, this, [this] { ChiudiCon(InfoChiudi); });
    colonna->addLayout(pulsanti);
    // Reactions may run only from here on: Valori reads Layer, Colore and Congelato without a null
    // test, and they were not yet set while the fields were being built.
    Aggiornando = false;
}

// Builds the fields in list order. Those with the same group name share one box, made at the first
// of them; those without a group gather in one form below the boxes, wherever they stood in the
// list. Fields A (group G), B (no group) and C (group G) thus show as box G with A and C, then B.
void TFinInfoEntita::CostruisciCampi() {
    auto* colonna = static_cast<QVBoxLayout*>(layout());
    QMap<QString, QFormLayout*> gruppi;
    QMap<QFormLayout*, QHBoxLayout*> pulsantiGruppo;
    auto* liberi = new QFormLayout;
    for (const CampoInfo& campo : Base.Campi) {
        QFormLayout* forma = liberi;
        if (!campo.Gruppo.isEmpty()) {
            forma = gruppi.value(campo.Gruppo);
            if (!forma) {
                auto* riquadro = new QGroupBox(campo.Gruppo, this);
                Riquadri.insert(campo.Gruppo, riquadro);
                forma = new QFormLayout(riquadro);
                gruppi.insert(campo.Gruppo, forma);
                // The vertices or sides stand below the entity's own settings.
                if (campo.Gruppo != Base.GruppoElementi)
                    colonna->addWidget(riquadro);
            }
        }
        const QString nome = campo.Nome;
        QWidget* controllo = nullptr;
        QString didascalia = campo.Didascalia;
        switch (campo.Forma) {
        case CampoInfo::Etichetta:
            controllo = new QLabel(campo.Testo, this);
            break;
        case CampoInfo::Multiriga:
            // Testo is the one pointer Valori uses for multi-line text, so a record can hold a
            // single field of this form. It has no change signal and Aggiorna does not write to
            // it, so from here on the widget alone holds the text.
            Testo = new QPlainTextEdit(this);
            Testo->setLineWrapMode(QPlainTextEdit::NoWrap);
            Testo->setPlainText(campo.Testo);
            controllo = Testo;
            break;
        case CampoInfo::Spunta: {
            // The box carries its caption itself, hence the cleared row label. Its tick is not set
            // here but by Aggiorna at the end, as are the list position and the button colour
            // below.
            auto* spunta = new QCheckBox(campo.Didascalia, this);
            connect(spunta, &QCheckBox::toggled, this, [this, nome] { Reagisci(nome); });
            controllo = spunta;
            didascalia.clear();
            break;
        }
        case CampoInfo::Elenco: {
            auto* elenco = new QComboBox(this);
            elenco->addItems(campo.Voci);
            connect(elenco, &QComboBox::currentIndexChanged, this,
                    [this, nome] { Reagisci(nome); });
            controllo = elenco;
            break;
        }
        case CampoInfo::BottoneColore: {
            auto* bottone = new QToolButton(this);
            connect(bottone, &QToolButton::clicked, this, [this, bottone, nome] {
                int scelto = 0;
                // Only a confirmed choice repaints the button and starts a reaction.
                if (ScegliColore(ColoreBottone(bottone), scelto, true, true)) {
                    ImpostaColoreBottone(bottone, scelto);
                    Reagisci(nome);
                }
            });
            controllo = bottone;
            break;
        }
        case CampoInfo::Pulsante: {
            auto* pulsante = new QPushButton(campo.Didascalia, this);
            // Push buttons in a QDialog are auto-default and would take Enter when focused;
            // switching this off leaves Enter to "Succ.".
            pulsante->setAutoDefault(false);
            connect(pulsante, &QPushButton::clicked, this, [this, nome] { Reagisci(nome); });
            pulsante->setObjectName(nome);
            // The map yields null for a form not seen yet, so the first button makes the row and
            // later ones of the same form join it, even when other fields lie between them.
            QHBoxLayout*& riga = pulsantiGruppo[forma];
            if (!riga) {
                riga = new QHBoxLayout;
                forma->addRow(riga);
            }
            riga->addWidget(pulsante);
            continue;
        }
        default: {
            // Every remaining form is a one-line edit. Free text gets no check and no reaction on
            // leaving; it is read when Valori next runs.
            auto* riga = new QLineEdit(campo.Testo, this);
            if (campo.Forma != CampoInfo::Libero)
                connect(riga, &QLineEdit::editingFinished, this, [this, riga] { CampoExit(riga); });
            controllo = riga;
        }
        }
        // findChild returns the first widget with a given name, so field names must differ from
        // each other and from the fixed ones such as "Layer" or "Colore".
        controllo->setObjectName(nome);
        forma->addRow(didascalia, controllo);
    }
    // Must come before Aggiorna: the form belongs to the dialog only once it is added, and
    // EtichettaDi searches the dialog's own forms.
    colonna->addLayout(liberi);
    Aggiorna();
}

// The widgets follow the values: after the dialog is built and after each reaction.
void TFinInfoEntita::Aggiorna() {
    // The earlier value is restored rather than false, because the constructor reaches this with
    // the flag already up and needs it to stay up.
    const bool prima = Aggiornando;
    Aggiornando = true;
    for (const CampoInfo& campo : Base.Campi) {
        QWidget* controllo = findChild<QWidget*>(campo.Nome);
        if (!controllo)
            continue;
        // The field's text carries every kind of state: "1" is a ticked box, "2" the third list
        // entry, and a number the colour of a button. An edit whose text already matches is left
        // alone, which keeps its cursor and undo history.
        if (auto* riga = qobject_cast<QLineEdit*>(controllo); riga && riga->text() != campo.Testo)
            riga->setText(campo.Testo);
        else if (auto* etichetta = qobject_cast<QLabel*>(controllo))
            etichetta->setText(campo.Testo);
        else if (auto* spunta = qobject_cast<QCheckBox*>(controllo))
            spunta->setChecked(campo.Testo == QStringLiteral("1"));
        else if (auto* elenco = qobject_cast<QComboBox*>(controllo))
            elenco->setCurrentIndex(campo.Testo.toInt());
        else if (campo.Forma == CampoInfo::BottoneColore)
            ImpostaColoreBottone(static_cast<QToolButton*>(controllo), campo.Testo.toInt());
        controllo->setEnabled(campo.Attivo);
        controllo->setVisible(campo.Visibile);
        if (QWidget* etichetta = EtichettaDi(controllo))
            etichetta->setVisible(campo.Visibile);
    }
    // The box is looked up by the group name it was built with, so a reaction may change
    // TitoloElementi but must leave GruppoElementi as it was. An empty title keeps the present
    // one.
    if (QGroupBox* riquadro = Riquadri.value(Base.GruppoElementi);
        riquadro && !Base.TitoloElementi.isEmpty())
        riquadro->setTitle(Base.TitoloElementi);
    Aggiornando = prima;
}

// Which form a field went into is not recorded, so each form is asked in turn. Null means the
// field has no label, as with check boxes.
QWidget* TFinInfoEntita::EtichettaDi(QWidget* controllo) const {
    for (QFormLayout* forma : findChildren<QFormLayout*>())
        if (QWidget* etichetta = forma->labelForField(controllo))
            return etichetta;
    return nullptr;
}

void TFinInfoEntita::Reagisci(const QString& nome) {
    if (!Base.Reagisci || Aggiornando)
        return;
    // The callback works on a copy that already holds the user's edits, and the copy must become
    // Base before Aggiorna, which reads Base. The returned name is the field to focus, empty for
    // none.
    ValoriInfo valori = Valori();
    const QString errato = Base.Reagisci(valori, nome);
    Base = valori;
    Aggiorna();
    if (!errato.isEmpty())
        if (QWidget* campo = findChild<QWidget*>(errato))
            campo->setFocus();
}

void TFinInfoEntita::CostruisciTesto() {
    auto* forma = new QFormLayout;
    // TagStile holds the chosen row; the label merely shows its name.
    TagStile = Base.Stile;
    Stile = new QLabel(NomeStile(TagStile), this);
    Stile->setObjectName(QStringLiteral("Stile"));
    FonteButton = Pulsante(this, "FonteButton", "Stile...", nullptr, InvioPulsante::AncheAttivo);
    connect(FonteButton, &QPushButton::clicked, this, &TFinInfoEntita::FonteButtonClick);
    auto* riga = new QHBoxLayout;
    riga->addWidget(Stile);
    riga->addWidget(FonteButton);
    forma->addRow(Traduci("Stile:"), riga);
    // The two boxes are made together or not at all, so Valori tests just one of them.
    if (Base.Attributo) {
        CBInvisibile = CasellaNominata(this, "CBInvisibile", "Invisibile");
        CBInvisibile->setChecked(Base.Invisibile);
        CBCostante = CasellaNominata(this, "CBCostante", "Costante");
        CBCostante->setChecked(Base.Costante);
        forma->addRow(QString(), CBInvisibile);
        forma->addRow(QString(), CBCostante);
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(forma);
}

void TFinInfoEntita::CostruisciBlocco() {
    auto* colonna = static_cast<QVBoxLayout*>(layout());
    auto* forma = new QFormLayout;
    NomeBlocco = ElencoNominato(this, "NomeBlocco");
    NomeBlocco->addItems(Base.NomiBlocchi);
    NomeBlocco->setCurrentIndex(Base.BloccoScelto);
    forma->addRow(Traduci("Nome del blocco:"), NomeBlocco);
    colonna->addLayout(forma);
    LbAttributi = EtichettaNominata(this, "LbAttributi", "Attributi del blocco");
    SGAttributi = new QTableWidget(static_cast<int>(Base.Attributi.size()), 4, this);
    SGAttributi->setObjectName(QStringLiteral("SGAttributi"));
    SGAttributi->setHorizontalHeaderLabels(
        {QString(), Traduci("FLAG"), Traduci("ETICHETTA"), Traduci("VALORE")});
    SGAttributi->verticalHeader()->hide();
    SGAttributi->verticalHeader()->setDefaultSectionSize(AltezzaRigaAttributi);
    SGAttributi->setColumnWidth(0, 30);
    SGAttributi->setColumnWidth(2, 120);
    SGAttributi->horizontalHeader()->setStretchLastSection(true);
    for (int riga = 0; riga < static_cast<int>(Base.Attributi.size()); ++riga) {
        const RigaAttributo& a = Base.Attributi[riga];
        const QStringList celle = {a.Numero, a.Flag, a.Etichetta, a.Valore};
        for (int colonnaGriglia = 0; colonnaGriglia < 4; ++colonnaGriglia) {
            auto* cella = new QTableWidgetItem(celle[colonnaGriglia]);
            // Only the value column can be typed in; the other three are for reading.
            if (colonnaGriglia != ColonnaValore)
                cella->setFlags(cella->flags() & ~Qt::ItemIsEditable);
            SGAttributi->setItem(riga, colonnaGriglia, cella);
        }
    }
    connect(SGAttributi, &QTableWidget::cellClicked, this, &TFinInfoEntita::SGAttributiSelectCell);
    VisualizzaTipoAttributi1 = new QAction(Traduci("Visualizza Tipo Attributi"), SGAttributi);
    VisualizzaTipoAttributi1->setObjectName(QStringLiteral("VisualizzaTipoAttributi1"));
    VisualizzaTipoAttributi1->setCheckable(true);
    VisualizzaTipoAttributi1->setChecked(Base.ColonnaFlag);
    SGAttributi->setContextMenuPolicy(Qt::ActionsContextMenu);
    SGAttributi->addAction(VisualizzaTipoAttributi1);
    connect(VisualizzaTipoAttributi1, &QAction::toggled, this,
            &TFinInfoEntita::AggiornaColonnaTipoAttributi);
    // The tick was set before the signal was connected, so the column has to be brought in step by
    // hand once.
    AggiornaColonnaTipoAttributi();
    colonna->addWidget(LbAttributi);
    colonna->addWidget(SGAttributi);
    LbAttributi->setVisible(Base.ConAttributi);
    SGAttributi->setVisible(Base.ConAttributi);
}

void TFinInfoEntita::AggiornaColonnaTipoAttributi() {
    const bool visibile = VisualizzaTipoAttributi1->isChecked();
    SGAttributi->setColumnHidden(ColonnaFlag, !visibile);
    // The width is set at each showing, so one dragged by the user does not outlast a hide and
    // show.
    if (visibile)
        SGAttributi->setColumnWidth(ColonnaFlag, LarghezzaFlag);
}

// A constant attribute belongs to the definition: its value is not the insert's to change.
void TFinInfoEntita::SGAttributiSelectCell(int riga, int colonna) {
    // The flag is read from the item, which exists even while its column is hidden.
    const QTableWidgetItem* flag = SGAttributi->item(riga, ColonnaFlag);
    if (colonna != ColonnaValore || !flag || !flag->text().contains(QStringLiteral("[C]")))
        return;
    SGAttributi->clearSelection();
    SGAttributi->setCurrentItem(nullptr);
    MostraMessaggio(Traduci("Questo attributo e' costante e non puo' essere modificato."),
                    MB_OK | MB_ICONINFORMATION);
}

QLineEdit* TFinInfoEntita::Campo(const QString& nome) const {
    return findChild<QLineEdit*>(nome);
}

void TFinInfoEntita::CampoExit(QLineEdit* campo) {
    // The message box takes the focus from the edit, which can fire editingFinished again; the
    // flag swallows that second call, which would otherwise open another message.
    if (InControllo)
        return;
    const CampoInfo* base = Base.Campo(campo->objectName());
    if (!base)
        return;
    // The test runs on a copy, so a bad text never enters Base from here. The pointer into Base
    // must not be used after Reagisci, which replaces the whole record.
    CampoInfo prova = *base;
    prova.Testo = campo->text();
    if (CampoValido(prova)) {
        Reagisci(campo->objectName());
        return;
    }
    InControllo = true;
    UI().MessageBox(QString(), Traduci("Valore non valido"), MB_OK);
    campo->setFocus();
    InControllo = false;
}

bool TFinInfoEntita::CampiValidi() {
    // Reads the widgets afresh, so it also catches text that never passed through CampoExit. The
    // record stays in a local because errato may point into it.
    const ValoriInfo valori = Valori();
    const CampoInfo* errato = PrimoCampoNonValido(valori);
    if (!errato)
        return true;
    InControllo = true;
    UI().MessageBox(QString(), Traduci("Valore non valido"), MB_OK);
    if (QLineEdit* campo = Campo(errato->Nome))
        campo->setFocus();
    InControllo = false;
    return false;
}

void TFinInfoEntita::ChiudiCon(int risultato) {
    // With a bad field the dialog simply stays open.
    if (CampiValidi())
        done(risultato);
}

// QDialog calls this for Esc and for the window's close box, so both are checked too and end with
// InfoChiudi instead of Qt's own rejected result.
void TFinInfoEntita::reject() {
    ChiudiCon(InfoChiudi);
}

void TFinInfoEntita::ColoreClick() {
    int scelto = 0;
    if (ScegliColore(ColoreBottone(Colore), scelto, true, true))
        ImpostaColoreBottone(Colore, scelto);
}

void TFinInfoEntita::FonteButtonClick() {
    if (ScegliStileTesto(TagStile))
        Stile->setText(NomeStile(TagStile));
}

ValoriInfo TFinInfoEntita::Valori() const {
    // Starting from Base keeps whatever has no widget, such as labels, titles and the callback
    // itself.
    ValoriInfo valori = Base;
    for (CampoInfo& campo : valori.Campi) {
        if (campo.Forma == CampoInfo::Etichetta || campo.Forma == CampoInfo::Pulsante)
            continue;
        const QWidget* controllo = findChild<QWidget*>(campo.Nome);
        if (campo.Forma == CampoInfo::Multiriga)
            campo.Testo = Testo->toPlainText();
        else if (const auto* riga = qobject_cast<const QLineEdit*>(controllo))
            campo.Testo = riga->text();
        else if (const auto* spunta = qobject_cast<const QCheckBox*>(controllo))
            campo.Testo = spunta->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else if (const auto* elenco = qobject_cast<const QComboBox*>(controllo))
            campo.Testo = QString::number(elenco->currentIndex());
        else if (const auto* bottone = qobject_cast<const QToolButton*>(controllo))
            campo.Testo = QString::number(ColoreBottone(bottone));
    }
    valori.LayerScelto = Layer->currentIndex();
    if (Tipolinea)
        valori.TipoLineaScelto = Tipolinea->currentIndex();
    valori.Colore = ColoreBottone(Colore);
    valori.Congelato = Congelato->isChecked();
    valori.Stile = TagStile;
    if (CBInvisibile) {
        valori.Invisibile = CBInvisibile->isChecked();
        valori.Costante = CBCostante->isChecked();
    }
    if (NomeBlocco)
        valori.BloccoScelto = NomeBlocco->currentIndex();
    // Grid row n is attribute n. The grid keeps the rows it was built with, so a reaction must not
    // lengthen the attribute list, or item() would return null here.
    for (int riga = 0; SGAttributi && riga < static_cast<int>(valori.Attributi.size()); ++riga)
        valori.Attributi[riga].Valore = SGAttributi->item(riga, ColonnaValore)->text();
    return valori;
}

int MostraDialogoInfoEntita(ValoriInfo& valori) {
    // One dialog serves every kind: its fields come from the value record the kind filled.
    auto dialogo = std::make_unique<TFinInfoEntita>(valori, QApplication::activeWindow());
    const int risultato = dialogo->exec();
    // The edits are copied back whatever the result, "Chiudi" and Esc included: this dialog has no
    // way to cancel. It must happen before the dialog is released, since Valori reads its widgets.
    valori = dialogo->Valori();
    return risultato;
}
