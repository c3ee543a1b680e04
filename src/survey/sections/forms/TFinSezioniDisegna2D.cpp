/*
 * Serves the 2D and 3D drawing settings of one section or of the whole group with a single form.
 * The constructor makes the controls of every variant and FormShow hides those that do not apply.
 * The list of texts is edited through Righe: the fields show one row at a time, ElencoTestiClick
 * copies them back into the row being left, and AggiornaElencoTesti2D stores the rows and builds
 * new ones when the models change. Riempimento silences the list and model handlers while the code
 * itself fills the controls. Ok checks the fields, commits the open row and writes the settings.
 */
#include "survey/sections/forms/TFinSezioniDisegna2D.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/base/GruppoScelteQt.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/sections/drawing/VELSezioniDisegna3D.h"
#include "survey/sections/forms/TFinSceltaSezione.h"
#include "survey/sections/store/VELSezioni.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

void Avviso(const char* testo) {
    MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
}

QComboBox* Combo(QWidget* genitore, const char* nome, const QStringList& voci, bool modificabile) {
    auto* c = new QComboBox(genitore);
    c->setObjectName(nome);
    c->setEditable(modificabile);
    c->addItems(voci);
    return c;
}

QLineEdit* Campo(QWidget* genitore, const char* nome) {
    auto* c = new QLineEdit(genitore);
    c->setObjectName(nome);
    return c;
}

void ImpostaTesto(QComboBox* c, const QString& testo) {
    // An editable combo takes a text that is not in its list, such as a factor of 0.3. A fixed one
    // falls back to its first entry, because findText gives -1 for an unknown text.
    if (c->isEditable())
        c->setEditText(testo);
    else
        c->setCurrentIndex(std::max(0, c->findText(testo)));
}

// Rows whose key begins with one of the prefixes disable the field.
bool ChiaveTra(const QString& chiave, std::initializer_list<const char*> prefissi) {
    // Only the start of the key counts, so a key made of a prefix and a suffix is caught as well.
    for (const char* p : prefissi)
        if (chiave.startsWith(QLatin1String(p)))
            return true;
    return false;
}

QString Reale(double valore) {
    // The text rows are shown with three decimals and later read back from that text: 0.12345
    // appears as 0.123, and 0.123 is what the row holds once ElencoTestiClick has run.
    return QString::number(valore, 'f', 3);
}

} // namespace

// Modo carries two facts: 10 and above means the group, and the remainder by 10 is the kind of
// drawing, so 12 is kind 2 for the group.
TFinSezioniDisegna2D::TFinSezioniDisegna2D(int modo, bool tridimensionale, QWidget* genitore)
    : FinestraModulo(genitore), Modo(modo), Tridimensionale(tridimensionale) {
    setObjectName(tridimensionale ? "FinSezioniDisegna3D" : "FinSezioniDisegna2D");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    GruppoSezione = new QGroupBox(Traduci("Sezione:"), this);
    NomeSez = EtichettaNominata(GruppoSezione, "NomeSez");
    SelezionaButton = Pulsante(GruppoSezione, "SelezionaButton", "Seleziona...", nullptr,
                               InvioPulsante::AncheAttivo);
    Q1 = Combo(GruppoSezione, "Q1", {}, false);
    Q2 = Combo(GruppoSezione, "Q2", {}, false);
    ElencoQuote = new QListWidget(GruppoSezione);
    ElencoQuote->setObjectName("ElencoQuote");
    auto* colonnaSezione = new QVBoxLayout(GruppoSezione);
    auto* rigaNome = new QHBoxLayout;
    rigaNome->addWidget(NomeSez, 1);
    rigaNome->addWidget(SelezionaButton);
    colonnaSezione->addLayout(rigaNome);
    colonnaSezione->addWidget(Q1);
    colonnaSezione->addWidget(Q2);
    colonnaSezione->addWidget(ElencoQuote);

    auto* riquadroScala = new QGroupBox(Traduci("Scala testi:"), this);
    GruppoScalaTesti = new QButtonGroup(riquadroScala);
    GruppoScalaTesti->setObjectName("GruppoScalaTesti");
    auto* grigliaScala = new QGridLayout(riquadroScala);
    const auto& scale = ScaleTestiSezioni();
    for (size_t i = 0; i < scale.size(); ++i) {
        auto* bottone = new QRadioButton("1 : " + QString::number(scale[i]), riquadroScala);
        // The scale is its own button id: with "1 : 500" checked, checkedId() returns 500, which
        // is stored as it is, and -1 means that none is chosen.
        GruppoScalaTesti->addButton(bottone, scale[i]);
        // Seven buttons fill a column before the next begins: the ninth, i = 8, lands in row 1 of
        // column 1.
        grigliaScala->addWidget(bottone, int(i % 7), int(i / 7));
    }

    auto* varie = new QGroupBox(Traduci("Varie:"), this);
    FattAlt = Combo(varie, "FattAlt", {"0.2", "0.5", "1", "2", "3", "4", "5", "10"}, true);
    QRifFissa = SceltaNominata(varie, "QRifFissa", "fissa:");
    QRifArrotondata = SceltaNominata(varie, "QRifArrotondata", "arrotondata a:");
    QRifInferiore = SceltaNominata(varie, "QRifInferiore", "inferiore di:");
    for (QRadioButton* b : {QRifFissa, QRifArrotondata, QRifInferiore})
        b->setAutoExclusive(false);
    Qrif = Combo(varie, "Qrif", {"0"}, true);
    QRifArr = Combo(varie, "QRifArr", {"0.5", "1", "5", "10"}, true);
    QRifInf = Combo(varie, "QRifInf", {"0", "1", "2", "5"}, true);
    DecQuote = Combo(varie, "DecQuote", {"0", "1", "2", "3"}, true);
    DecDist = Combo(varie, "DecDist", {"0", "1", "2", "3"}, true);
    ScrSov = Combo(varie, "ScrSov",
                   {Traduci("0 - Nessuna"), Traduci("1 - Elimina scritte sovrapposte"),
                    Traduci("2 - Sposta le scritte sovrapposte")},
                   false);
    DisRifQ = CasellaNominata(varie, "DisRifQ", "Disegna riferimenti quota");
    OrientaSez = CasellaNominata(varie, "OrientaSez", "Orienta la sezione al rilievo");
    UMPend = Combo(varie, "UMPend",
                   {Traduci("Per 1"), Traduci("Per 10"), Traduci("Per 100"), Traduci("Per 1000")},
                   false);
    TipoLayer = Combo(varie, "TipoLayer", {Traduci("Unico"), Traduci("Per Strato/Modello")}, false);
    GenRelaz = CasellaNominata(varie, "GenRelaz", "Genera relazione calcolo area => H. Testo:");
    RelazHTesto = Campo(varie, "RelazHTesto");
    Disposizione = Combo(varie, "Disposizione",
                         {Traduci("Tutte sullo stesso foglio"), Traduci("Una per foglio")}, false);
    NumRighe = new QSpinBox(varie);
    NumRighe->setObjectName("NumRighe");
    NumRighe->setRange(1, 99);
    DistRig = Campo(varie, "DistRig");
    // Kept in a member because FormShow hides whole rows through it, the label together with the
    // field.
    ModuloVarie = new QFormLayout(varie);
    QFormLayout* moduloVarie = ModuloVarie;
    moduloVarie->addRow(Traduci("Deformazione scala altezze:"), FattAlt);
    // The radio button stands in the label's place, so hiding the row of QRifArr or QRifInf hides
    // its button too.
    moduloVarie->addRow(QRifFissa, Qrif);
    moduloVarie->addRow(QRifArrotondata, QRifArr);
    moduloVarie->addRow(QRifInferiore, QRifInf);
    moduloVarie->addRow(Traduci("Decimali quote:"), DecQuote);
    moduloVarie->addRow(Traduci("Decimali distanze:"), DecDist);
    moduloVarie->addRow(Traduci("Scritte sovrapposte:"), ScrSov);
    moduloVarie->addRow(Traduci("Layer:"), TipoLayer);
    moduloVarie->addRow(DisRifQ);
    moduloVarie->addRow(OrientaSez);
    moduloVarie->addRow(Traduci("Pendenze:"), UMPend);
    moduloVarie->addRow(GenRelaz, RelazHTesto);
    moduloVarie->addRow(Traduci("Disposizione:"), Disposizione);
    moduloVarie->addRow(Traduci("Sezioni per colonna:"), NumRighe);
    moduloVarie->addRow(Traduci("Distanza tra le sezioni:"), DistRig);

    auto* riquadroNuovo = new QGroupBox(Traduci("Nuovo disegno:"), this);
    GruppoNuovoDisegno = GruppoScelte(riquadroNuovo, "GruppoNuovoDisegno",
                                      {{0, "Elimina disegno esistente"},
                                       {1, "Sovrapponi al disegno esistente"},
                                       {2, "Elimina entità topografiche e sovrapponi"}});

    auto* riquadroTesti = new QGroupBox(Traduci("Testi:"), this);
    ElencoTesti = new QListWidget(riquadroTesti);
    ElencoTesti->setObjectName("ElencoTesti");
    GruppoInfo = new QGroupBox(riquadroTesti);
    Titolo = Campo(GruppoInfo, "Titolo");
    HFinc = Campo(GruppoInfo, "HFinc");
    HTitolo = Campo(GruppoInfo, "HTitolo");
    HScritta = Campo(GruppoInfo, "HScritta");
    PosF = Campo(GruppoInfo, "PosF");
    ModuloRighe(GruppoInfo, {{"Titolo:", Titolo},
                             {"Altezza fincatura:", HFinc},
                             {"Altezza titolo:", HTitolo},
                             {"Altezza scritte:", HScritta},
                             {"Posizione fincatura:", PosF}});
    auto* rigaTesti = new QHBoxLayout(riquadroTesti);
    rigaTesti->addWidget(ElencoTesti, 1);
    rigaTesti->addWidget(GruppoInfo, 1);

    CreaOkAnnulla({.Invio = InvioPulsante::AncheAttivo});

    auto* griglia = new QGridLayout;
    griglia->addWidget(GruppoSezione, 0, 0);
    griglia->addWidget(riquadroScala, 1, 0);
    griglia->addWidget(riquadroNuovo, 2, 0);
    griglia->addWidget(varie, 0, 1, 3, 1);
    griglia->addWidget(riquadroTesti, 3, 0, 1, 2);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(griglia);
    colonna->addLayout(RigaPulsanti());

    // The connections come last, after the fixed lists have been filled, so adding those entries
    // does not call handlers while the form is still being built.
    connect(OkButton, &QPushButton::clicked, this, &TFinSezioniDisegna2D::OkButtonClick);
    connect(SelezionaButton, &QPushButton::clicked, this,
            &TFinSezioniDisegna2D::SelezionaButtonClick);
    // Index changes are signalled for setCurrentIndex and clear() as well as for the user's
    // choice, unlike the clicked signals further down. The handlers therefore depend on
    // Riempimento.
    connect(Q1, &QComboBox::currentIndexChanged, this, &TFinSezioniDisegna2D::Q1Change);
    connect(Q2, &QComboBox::currentIndexChanged, this, &TFinSezioniDisegna2D::Q2Change);
    connect(ElencoQuote, &QListWidget::itemChanged, this,
            &TFinSezioniDisegna2D::ElencoQuoteClickCheck);
    connect(ElencoTesti, &QListWidget::currentRowChanged, this,
            &TFinSezioniDisegna2D::ElencoTestiClick);
    connect(ElencoTesti, &QListWidget::itemChanged, this, &TFinSezioniDisegna2D::ElencoTestiClick);
    connect(Disposizione, &QComboBox::currentIndexChanged, this,
            &TFinSezioniDisegna2D::DisposizioneClick);
    connect(QRifFissa, &QRadioButton::clicked, this, &TFinSezioniDisegna2D::QRifFissaClick);
    connect(QRifArrotondata, &QRadioButton::clicked, this,
            &TFinSezioniDisegna2D::QRifArrotondataClick);
    connect(QRifInferiore, &QRadioButton::clicked, this, &TFinSezioniDisegna2D::QRifInferioreClick);
    // These combos must stay editable: lineEdit() is null for a fixed one, and CampoCorretto
    // compares these same pointers to find the rule of a field.
    for (QLineEdit* campo : {HFinc, HTitolo, HScritta, PosF, FattAlt->lineEdit(), Qrif->lineEdit(),
                             QRifArr->lineEdit(), QRifInf->lineEdit(), DecQuote->lineEdit(),
                             DecDist->lineEdit(), RelazHTesto, DistRig})
        connect(campo, &QLineEdit::editingFinished, this, [this, campo] {
            // The focus leaving a field as the dialog closes is no exit from the field.
            if (!Chiusura)
                CampoCorretto(campo);
        });
}

void TFinSezioniDisegna2D::done(int esito) {
    // Set before the base call, since closing moves the focus and would make the field being left
    // report editingFinished. A cancel with a wrong number in it would then raise a message.
    Chiusura = true;
    QDialog::done(esito);
}

QStringList TFinSezioniDisegna2D::Voci() const {
    QStringList v;
    for (int i = 0; i < ElencoQuote->count(); ++i)
        v.append(ElencoQuote->item(i)->text());
    return v;
}

// One character for each model, in list order: with the first and third of three checked the
// result is "101". RiempiModelli reads the same form back.
QString TFinSezioniDisegna2D::Spunte() const {
    QString s;
    for (int i = 0; i < ElencoQuote->count(); ++i)
        s += ElencoQuote->item(i)->checkState() == Qt::Checked ? '1' : '0';
    return s;
}

void TFinSezioniDisegna2D::RiempiModelli(const QStringList& voci, const QString& spunte) {
    // Clearing and filling the combos and the list emits change signals; with the flag up Q1Change
    // ignores them and the texts are not rebuilt from a half-filled list.
    Riempimento = true;
    Q1->clear();
    Q2->clear();
    Q1->addItems(voci);
    Q2->addItems(voci);
    ElencoQuote->clear();
    for (int i = 0; i < voci.size(); ++i) {
        auto* voce = new QListWidgetItem(voci[i], ElencoQuote);
        voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
        // Marks belong to positions, not to names. Past the end of the string mid() is empty, so
        // "10" with three models leaves the third unchecked.
        voce->setCheckState(spunte.mid(i, 1) == "1" ? Qt::Checked : Qt::Unchecked);
    }
    Riempimento = false;
}

void TFinSezioniDisegna2D::FormShow() {
    ImpostazioniDisegno2D imp = LeggiImpostazioniDisegno2D();
    ImpostazioniDisegno3D imp3D;
    if (Tridimensionale) {
        imp3D = LeggiImpostazioniDisegno3D();
        // Copies only the part that both settings share over the 2D ones, so the rest of the
        // method can fill the controls from `imp` in either case.
        static_cast<ImpostazioniDisegnoSezione&>(imp) = imp3D;
        // Forces the fixed elevation, whatever the 2D settings hold, since the 3D form does not
        // offer the other two kinds.
        imp.TipoQRif = 0;
    }
    // The accounting drawing exists for single sections in 2D only: mode 11 counts as a group and
    // not as accounting. It compares the two models in Q1 and Q2, where the others use the checked
    // list.
    const bool gruppo = Modo >= 10, contabile = !Tridimensionale && (Modo == 1 || Modo == 3);
    QStringList voci;
    const bool letti = VociModelliDisegno(Modo, imp.NomeSez, voci);
    RiempiModelli(voci, imp.ElencoQuote);
    setWindowTitle(Traduci(contabile                   ? "Disegna sezione contabile"
                           : Tridimensionale && gruppo ? "Disegna sezioni 3D"
                           : Tridimensionale           ? "Disegna sezione 3D"
                           : gruppo                    ? "Disegna sezioni 2D"
                                                       : "Disegna sezione 2D"));
    GruppoSezione->setTitle(Traduci(gruppo ? "Gruppo di sezioni:" : "Sezione:"));
    Q1->setVisible(contabile);
    Q2->setVisible(contabile);
    ElencoQuote->setVisible(!contabile);
    SelezionaButton->setVisible(!gruppo);
    // Rows hidden with their labels.
    const auto riga = [this](QWidget* campo, bool visibile) {
        ModuloVarie->setRowVisible(campo, visibile);
    };
    riga(UMPend, Tridimensionale || (!contabile && !gruppo));
    riga(RelazHTesto, contabile);
    riga(DisRifQ, Tridimensionale || !gruppo);
    riga(OrientaSez, Tridimensionale && !gruppo);
    // For a group the row is hidden and the box is checked by force, so Ok stores true for a 3D
    // group whatever was saved earlier.
    OrientaSez->setChecked(gruppo || imp3D.OrientaSez);
    // The 3D drawing stands on a fixed reference elevation and writes every text.
    QRifFissa->setVisible(!Tridimensionale);
    for (QWidget* campo : std::initializer_list<QWidget*>{QRifArr, QRifInf, ScrSov})
        riga(campo, !Tridimensionale);
    for (QWidget* campo : std::initializer_list<QWidget*>{Disposizione, NumRighe, DistRig})
        riga(campo, gruppo && !Tridimensionale);
    // The controls below are left unfilled on this path. No text scale has been chosen at that
    // point, which is enough for Ok to refuse.
    if (gruppo && !letti) {
        Avviso("Attenzione: impossibile accedere al gruppo di sezioni!");
        return;
    }
    // A remembered section whose file has gone is not proposed: the label stays empty and Ok asks
    // for a section.
    NomeSez->setText(gruppo ? GlobaliLavoro.NomeLavoro
                     : !imp.NomeSez.isEmpty() && EsisteFile(FileSezione(imp.NomeSez)) ? imp.NomeSez
                                                                                      : QString());
    // Both models are set under the flag, otherwise the first change would rebuild the texts with
    // the second still at its old value. The rebuild at the end of the method covers both.
    Riempimento = true;
    Q1->setCurrentIndex(std::max(0, Q1->findText(imp.Q1)));
    Q2->setCurrentIndex(std::max(0, Q2->findText(imp.Q2)));
    Riempimento = false;
    ScegliNelGruppo(GruppoScalaTesti, imp.ScalaTesti);
    ImpostaTesto(FattAlt, imp.FattAlt);
    ImpostaTesto(Qrif, imp.QRif);
    ImpostaTesto(QRifArr, imp.QRifArr);
    ImpostaTesto(QRifInf, imp.QRifInf);
    // A stored kind other than 1 or 2 counts as fixed, so exactly one of the three buttons is
    // checked after these lines.
    QRifFissa->setChecked(imp.TipoQRif != 1 && imp.TipoQRif != 2);
    QRifArrotondata->setChecked(imp.TipoQRif == 1);
    QRifInferiore->setChecked(imp.TipoQRif == 2);
    ImpostaTesto(DecQuote, imp.DecQuote);
    ImpostaTesto(DecDist, imp.DecDist);
    // A value out of range is brought to the nearest entry: 7 becomes 2, the last one.
    ScrSov->setCurrentIndex(std::clamp(imp.ScritteSov, 0, 2));
    DisRifQ->setChecked(imp.DisRifQ);
    UMPend->setCurrentIndex(std::clamp(imp.UMPend, 0, 3));
    TipoLayer->setCurrentIndex(imp.TipoLayer == 1 ? 1 : 0);
    GenRelaz->setChecked(imp.GenRelaz);
    RelazHTesto->setText(imp.RelazHTesto);
    Disposizione->setCurrentIndex(imp.Disposizione == 1 ? 1 : 0);
    NumRighe->setValue(std::clamp(imp.NumRighe, 1, 99));
    DistRig->setText(imp.DistRig);
    ScegliNelGruppo(GruppoNuovoDisegno, imp.NuovoDisegno);
    // Called by hand because setCurrentIndex emits nothing when the index stays the same, as when
    // 0 is set on a combo already at 0.
    DisposizioneClick();
    FormPaint();
    // AggiornaElencoTesti2D stores whatever rows it finds, so the rows of an earlier showing must
    // go first or they would be written again.
    Righe.clear();
    AggiornaElencoTesti2D(Modo);
}

void TFinSezioniDisegna2D::AggiornaElencoTesti2D(int modo) {
    // The rows being replaced are stored first, or their edits would be lost. Text still sitting
    // in the fields is not part of Righe until ElencoTestiClick has copied it.
    if (!Righe.empty())
        ScriviElencoTesti(Righe);
    Righe =
        CostruisciElencoTesti2D(modo % 10, Voci(), Spunte(), Q1->currentText(), Q2->currentText());
    Riempimento = true;
    ElencoTesti->clear();
    for (const ITesti& r : Righe) {
        auto* voce = new QListWidgetItem(r.Descrizione, ElencoTesti);
        voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
        voce->setCheckState(r.Attivo ? Qt::Checked : Qt::Unchecked);
    }
    // The fields still show a row of the old list. With -1 no row is open, so their contents
    // cannot be copied into a new row that happens to have the same index.
    Modificata = -1;
    ElencoTesti->setCurrentRow(Righe.empty() ? -1 : 0);
    Riempimento = false;
    // The selection above was made under the flag and its signal was ignored, so the first row is
    // loaded explicitly. An empty list passes -1.
    CaricaRiga(Righe.empty() ? -1 : 0);
}

void TFinSezioniDisegna2D::CaricaRiga(int riga) {
    // Remembered before the range test, so that -1 also records that no row is open for editing.
    Modificata = riga;
    if (riga < 0 || riga >= int(Righe.size()))
        return;
    const ITesti& r = Righe[size_t(riga)];
    Titolo->setText(r.Titolo);
    HFinc->setText(Reale(r.HFinc));
    HTitolo->setText(Reale(r.HTitolo));
    HScritta->setText(Reale(r.HScritta));
    PosF->setText(QString::number(r.Pos));
    const QString& k = r.Chiave;
    // Fields that mean nothing for a kind of row are disabled, and CampoCorretto then ignores
    // them. A key starting with SCAL leaves only HFinc and HScritta open, one starting with NSEZ
    // only Titolo and HTitolo.
    Titolo->setEnabled(!ChiaveTra(k, {"ARQ", "PENDQ", "SCAL"}));
    HTitolo->setEnabled(!ChiaveTra(k, {"ARQ", "PENDQ", "SCAL"}));
    HFinc->setEnabled(!ChiaveTra(k, {"ARQ", "PENDQ", "NSEZ"}));
    HScritta->setEnabled(!ChiaveTra(k, {"QRIF", "NSEZ"}));
    PosF->setEnabled(!ChiaveTra(k, {"ARQ", "PENDQ", "QRIF", "SCAL", "NSEZ"}));
}

void TFinSezioniDisegna2D::ElencoTestiClick() {
    if (Riempimento)
        return;
    // Modificata is the row whose values the fields hold. After a change of selection it differs
    // from currentRow(), so the edits go to the row being left and not to the one just chosen.
    if (Modificata >= 0 && Modificata < int(Righe.size())) {
        ITesti& r = Righe[size_t(Modificata)];
        r.Attivo = ElencoTesti->item(Modificata)->checkState() == Qt::Checked;
        r.Titolo = Titolo->text();
        // Text that cannot be read keeps the row's earlier number: with 2.5 stored and "abc"
        // typed, HFinc remains 2.5. The position below follows the same rule through its own test.
        r.HFinc = LeggiNumeroReale(HFinc->text()).value_or(r.HFinc);
        r.HTitolo = LeggiNumeroReale(HTitolo->text()).value_or(r.HTitolo);
        r.HScritta = LeggiNumeroReale(HScritta->text()).value_or(r.HScritta);
        if (ControllaIntero(PosF->text().trimmed()))
            r.Pos = ConvertiTestoIntero(PosF->text().trimmed());
    }
    // Loads the newly selected row, or the same one again when only its check mark changed; the
    // numbers then reappear in the form that Reale gives them.
    CaricaRiga(ElencoTesti->currentRow());
}

void TFinSezioniDisegna2D::SelezionaButtonClick() {
    const QString scelta = ScegliSezione().trimmed();
    if (!scelta.isEmpty()) {
        NomeSez->setText(scelta);
        QStringList voci;
        VociModelliDisegno(Modo % 10, scelta, voci);
        RiempiModelli(voci, LeggiImpostazioniDisegno2D().ElencoQuote);
    }
    // Both combos go back to the first model without a rebuild each; the call at the end rebuilds
    // the texts once, with both settled. This also happens when the chooser returned no name.
    Riempimento = true;
    Q1->setCurrentIndex(0);
    Q2->setCurrentIndex(0);
    Riempimento = false;
    ElencoQuoteClickCheck();
}

void TFinSezioniDisegna2D::Q1Change() {
    // Shared by both combos and the checked list, this is the one place where a user's change of
    // models leads to new text rows.
    if (!Riempimento)
        AggiornaElencoTesti2D(Modo);
}

void TFinSezioniDisegna2D::Q2Change() {
    Q1Change();
}

void TFinSezioniDisegna2D::ElencoQuoteClickCheck() {
    Q1Change();
}

void TFinSezioniDisegna2D::DisposizioneClick() {
    const bool stessoFoglio = Disposizione->currentIndex() == 0;
    // The number of sections in a column and their distance apply when all share one sheet; with
    // one section per sheet they are disabled, and the distance is then not checked either.
    NumRighe->setEnabled(stessoFoglio);
    DistRig->setEnabled(stessoFoglio);
}

void TFinSezioniDisegna2D::FormPaint() {
    // Exactly the field of the checked kind is enabled. A disabled one is passed over by
    // CampoCorretto, so a wrong text in an unused elevation does not hold up Ok.
    Qrif->setEnabled(QRifFissa->isChecked());
    QRifArr->setEnabled(QRifArrotondata->isChecked());
    QRifInf->setEnabled(QRifInferiore->isChecked());
}

void TFinSezioniDisegna2D::QRifFissaClick() {
    // Sets its own button again because the click may just have unchecked it; without this line a
    // second click would leave no kind chosen. The two handlers below do the same for theirs.
    QRifFissa->setChecked(true);
    QRifArrotondata->setChecked(false);
    QRifInferiore->setChecked(false);
    FormPaint();
}

void TFinSezioniDisegna2D::QRifArrotondataClick() {
    QRifFissa->setChecked(false);
    QRifArrotondata->setChecked(true);
    QRifInferiore->setChecked(false);
    FormPaint();
}

void TFinSezioniDisegna2D::QRifInferioreClick() {
    QRifFissa->setChecked(false);
    QRifArrotondata->setChecked(false);
    QRifInferiore->setChecked(true);
    FormPaint();
}

bool TFinSezioniDisegna2D::CampoCorretto(QLineEdit* campo) {
    struct Regola {
        QLineEdit* Campo;
        bool Intero;
        const char* Messaggio;
    };
    // Pairs each field with the type of number it takes and its message. A field that is not
    // listed is accepted, so a new numeric field needs a row here as well as its connection.
    const Regola regole[] = {
        {HFinc, false, "Attenzione: l'altezza fincatura non è corretta"},
        {HTitolo, false, "Attenzione: l'altezza titolo non è corretta"},
        {HScritta, false, "Attenzione: l'altezza scritte non è corretta"},
        {PosF, true, "Attenzione: la posizione fincatura non è corretta"},
        {FattAlt->lineEdit(), false,
         "Attenzione: il rapporto deformazione scala altezze non è corretto"},
        {Qrif->lineEdit(), false, "Attenzione: la quota di riferimento non è corretta"},
        {QRifInf->lineEdit(), false, "Attenzione: la quota di riferimento non è corretta"},
        {QRifArr->lineEdit(), false, "Attenzione: la quota di riferimento non è corretta"},
        {DecQuote->lineEdit(), true, "Attenzione: il numero decimale quote non è corretto"},
        {DecDist->lineEdit(), true, "Attenzione: il numero decimale distanze non è corretto"},
        {RelazHTesto, false, "Attenzione: l'altezza testo della relazione non è corretta"},
        {DistRig, false, "Attenzione: la distanza tra le righe non è corretta"},
    };
    for (const Regola& r : regole) {
        if (r.Campo != campo)
            continue;
        const QString testo = campo->text().trimmed();
        // Whole numbers are required for the decimals and the position: "1.5" passes as a height
        // but is refused as a number of decimals.
        const bool valido = r.Intero ? ControllaIntero(testo) : LeggiNumeroReale(testo).has_value();
        const char* messaggio = valido ? nullptr : r.Messaggio;
        // F divides the vertical scale, the rounding step the lowest elevation.
        if (valido && campo == FattAlt->lineEdit() && !(*LeggiNumeroReale(testo) > 0))
            messaggio = r.Messaggio;
        // A rounding step of 0 or below is a readable number, so it passes the first test and gets
        // a message of its own.
        if (valido && campo == QRifArr->lineEdit() && !(*LeggiNumeroReale(testo) > 0))
            messaggio = "Attenzione: la quota di riferimento deve essere maggiore di zero";
        if (!messaggio)
            return true;
        // Only a visible, enabled field can be corrected by the user.
        if (!campo->isEnabled() || !campo->isVisibleTo(this))
            return true;
        Avviso(messaggio);
        campo->setFocus();
        return false;
    }
    return true;
}

void TFinSezioniDisegna2D::OkButtonClick() {
    const bool gruppo = Modo >= 10;
    // A group needs no section name, since the label then shows the job.
    if (!gruppo && NomeSez->text().trimmed().isEmpty())
        return Avviso("ATTENZIONE: E' necessario specificare il nome della sezione!");
    if (GruppoScalaTesti->checkedId() < 0)
        return Avviso("ATTENZIONE: E' necessario specificare una scala per i testi!");
    if (GruppoNuovoDisegno->checkedId() < 0)
        return Avviso("ATTENZIONE: E' necessario specificare la destinazione del nuovo disegno!");
    // All the fields are checked again, because leaving a field with a wrong value only shows a
    // message and moves the focus back. Ok stops at the first one refused.
    for (QLineEdit* campo : {FattAlt->lineEdit(), Qrif->lineEdit(), QRifArr->lineEdit(),
                             QRifInf->lineEdit(), DecQuote->lineEdit(), DecDist->lineEdit(),
                             RelazHTesto, DistRig, HFinc, HTitolo, HScritta, PosF})
        if (!CampoCorretto(campo))
            return;
    // Copies the open row into Righe, which the next call writes to the store; in the opposite
    // order the last edits would be missing. It follows the checks because it would silently keep
    // the old number in place of an unreadable one.
    ElencoTestiClick();
    AggiornaElencoTesti2D(Modo); // stores the rows
    // Starts from the stored settings and overwrites what the form shows, so a member without a
    // control here keeps its value.
    ImpostazioniDisegno2D imp = LeggiImpostazioniDisegno2D();
    imp.NomeSez = NomeSez->text().trimmed();
    imp.Q1 = Q1->currentText();
    imp.Q2 = Q2->currentText();
    imp.ElencoQuote = Spunte();
    imp.ScalaTesti = GruppoScalaTesti->checkedId();
    imp.FattAlt = FattAlt->currentText().trimmed();
    imp.QRif = Qrif->currentText().trimmed();
    imp.QRifArr = QRifArr->currentText().trimmed();
    imp.QRifInf = QRifInf->currentText().trimmed();
    // The fixed kind is the remaining case, 0, in line with the way FormShow reads the number.
    imp.TipoQRif = QRifArrotondata->isChecked() ? 1 : QRifInferiore->isChecked() ? 2 : 0;
    imp.DecQuote = DecQuote->currentText().trimmed();
    imp.DecDist = DecDist->currentText().trimmed();
    imp.ScritteSov = ScrSov->currentIndex();
    imp.DisRifQ = DisRifQ->isChecked();
    imp.UMPend = UMPend->currentIndex();
    imp.TipoLayer = TipoLayer->currentIndex();
    imp.GenRelaz = GenRelaz->isChecked();
    imp.RelazHTesto = RelazHTesto->text().trimmed();
    imp.Disposizione = Disposizione->currentIndex();
    imp.NumRighe = NumRighe->value();
    imp.DistRig = DistRig->text().trimmed();
    imp.NuovoDisegno = GruppoNuovoDisegno->checkedId();
    if (Tridimensionale) {
        ImpostazioniDisegno3D imp3D;
        // Takes only the shared part back out of `imp`, the reverse of the copy in FormShow; the
        // orientation belongs to the 3D settings and is added separately.
        static_cast<ImpostazioniDisegnoSezione&>(imp3D) = imp;
        imp3D.OrientaSez = OrientaSez->isChecked();
        ScriviImpostazioniDisegno3D(imp3D, !gruppo);
    } else {
        // For a group NomeSez holds the job name taken from the label, and the flag passed with
        // the settings is false; a single section passes true.
        ScriviImpostazioniDisegno2D(imp, !gruppo);
    }
    accept();
}

bool MostraSezioniDisegna2D(int modo) {
    TFinSezioniDisegna2D finestra(modo, QApplication::activeWindow());
    return finestra.exec() == QDialog::Accepted;
}
