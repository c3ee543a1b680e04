// The pages of the points editor for the jobs of other programs (Tags 10, 11, 15 and 20),
// the spreadsheet (Tag 100), the GNSS field log (Tag 150) and the GNSS post-processing result
// (Tag 160): their controls, the settings they open with, what choosing the source sets, and
// the imports, which are VELEditaInputPuntiLavori, VELEditaInputPuntiXls and
// VELEditaInputPuntiGnss.
#include "survey/points/TFinEditaInputPunti.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/GruppoScelteQt.h"
#include "survey/jobs/VELControlloPunti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/points/ModelloPunti.h"
#include "survey/points/VELEditaInputPuntiGnss.h"
#include "survey/points/VELEditaInputPuntiLavori.h"
#include "survey/points/VELEditaInputPuntiXls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Gives a widget its object name and hands the same pointer back with its own type, so a control
// can be created, named and stored in its member in one expression.
template <class W> W* AltroControllo(W* w, const char* nome) {
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// The caption passes through fromUtf8 before Traduci because some captions hold accented letters,
// as in "discontinuità"; the object name is plain ASCII, so fromLatin1 is enough for it.
QCheckBox* AltraCasella(QWidget* genitore, const char* nome, const char* testo) {
    return AltroControllo(new QCheckBox(Traduci(QString::fromUtf8(testo)), genitore), nome);
}

// The title goes through the same UTF-8 decoding and translation as the check box captions. The
// box comes back without a layout; the caller fills it.
QGroupBox* AltroRiquadro(QWidget* genitore, const char* nome, const char* titolo) {
    return AltroControllo(new QGroupBox(Traduci(QString::fromUtf8(titolo)), genitore), nome);
}

// The rows of a page's source: folder label, file label and "Sfoglia...".
struct RigheFile {
    // Has no value until NuovaPagina creates the grid, so no Aggiungi may run before that call.
    QGridLayout* Griglia;
    // Next free row of the grid. Each overload of Aggiungi advances it past the rows it fills, so
    // the order of the calls is the order on the page.
    int Riga = 0;
    // Fills two rows. Riga is incremented only on the last widget of each row: starting from 0,
    // the title, folder and button land in row 0, the file label and its caption in row 1, and
    // Riga is left at 2 for the next call.
    void Aggiungi(QWidget* genitore, QLabel* titolo, QLabel* cartella, QLabel* file,
                  QPushButton* sfoglia) {
        Griglia->addWidget(titolo, Riga, 0);
        Griglia->addWidget(cartella, Riga, 1);
        Griglia->addWidget(sfoglia, Riga++, 2);
        Griglia->addWidget(new QLabel(Traduci("Nome file:"), genitore), Riga, 0);
        Griglia->addWidget(file, Riga++, 1);
    }
    // A lone control spans all three columns, so a long caption does not widen the title column.
    void Aggiungi(QWidget* w) { Griglia->addWidget(w, Riga++, 0, 1, 3); }
    // The title takes column 0 and the control spans columns 1 and 2, reaching under the
    // "Sfoglia..." button. The title may itself be a check box, as on the velMAR page, where the
    // box governs the list beside it.
    void Aggiungi(QWidget* titolo, QWidget* w) {
        Griglia->addWidget(titolo, Riga, 0);
        Griglia->addWidget(w, Riga++, 1, 1, 2);
    }
};

// Builds the choice between adding to the job's points and clearing them. The button group comes
// back through the reference, and its ids are a contract with the import handlers: they ask for
// deletion only when checkedId() is 1, so the order and numbers of the two entries must stay as
// they are.
QGroupBox* GruppoMantieni(QWidget* genitore, const char* nome, QButtonGroup*& gruppo) {
    QGroupBox* riquadro = AltroRiquadro(genitore, nome, "Il lavoro contiene già dei dati:");
    gruppo = GruppoScelte(riquadro, nome,
                          {{0, "Aggiungi i nuovi dati"}, {1, "Cancella i dati esistenti"}});
    return riquadro;
}

// A page: the grid of its fields on the left, its groups, "Importa" on the right.
QWidget* NuovaPagina(QWidget* genitore, const char* nome, RigheFile& righe) {
    // The page is a child of the form, but its grid has no parent yet. ComponiPagina later adds
    // the grid to the page's layout, which then owns it, so each NuovaPagina needs a matching
    // ComponiPagina.
    auto* p = AltroControllo(new QWidget(genitore), nome);
    righe.Griglia = new QGridLayout;
    // Column 1 takes the spare width because it shows the folder path, which can be long.
    righe.Griglia->setColumnStretch(1, 1);
    return p;
}

// Closes a page begun by NuovaPagina: it installs the layout on the page and puts the grid, the
// groups in the order given and the import button side by side. Call it after the rows have been
// added and the groups created.
void ComponiPagina(QWidget* p, RigheFile& righe, std::initializer_list<QWidget*> gruppi,
                   QPushButton* importa) {
    auto* pagina = new QHBoxLayout(p);
    pagina->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the extra width to the fields, while the groups and the button column keep
    // their natural size.
    pagina->addLayout(righe.Griglia, 1);
    for (QWidget* g : gruppi)
        pagina->addWidget(g);
    auto* pulsanti = new QVBoxLayout;
    pulsanti->addWidget(importa);
    // The trailing stretch keeps the button at the top of its column.
    pulsanti->addStretch();
    pagina->addLayout(pulsanti);
}

// With only a name it makes a label whose text is set later, such as the folder and file labels;
// with an empty name and a text it makes a fixed caption that no other code needs to find.
QLabel* Etichetta(QWidget* genitore, const char* nome = "", const char* testo = "") {
    return AltroControllo(new QLabel(Traduci(QString::fromUtf8(testo)), genitore), nome);
}

} // namespace

// Creates the five pages once, each in its own block so that the row counter and page pointer
// start afresh. It must run before any ImpostaPagina method, since those use the controls without
// checking them for null.
void TFinEditaInputPunti::CostruisciPannelliAltri() {
    {
        RigheFile r;
        QWidget* p = PannelloInputNorba = NuovaPagina(this, "PannelloInputNorba", r);
        // This caption stays empty here because three tags share the page; ImpostaPaginaNorba
        // writes the program's name into it according to ModoEditor.
        NorbaNomeProg = Etichetta(p, "NorbaNomeProg");
        NorbaNomeDirectory = Etichetta(p, "NorbaNomeDirectory");
        NorbaNomeLavoro = Etichetta(p, "NorbaNomeLavoro");
        NorbaSfogliaButton = Pulsante(p, "NorbaSfogliaButton", "Sfoglia...");
        r.Aggiungi(p, NorbaNomeProg, NorbaNomeDirectory, NorbaNomeLavoro, NorbaSfogliaButton);
        NorbaNomeStrato = AltroControllo(new QComboBox(p), "NorbaNomeStrato");
        r.Aggiungi(Etichetta(p, "", "Importa come strato/modello:"), NorbaNomeStrato);
        NorbaImportarePuntiStazione =
            AltraCasella(p, "NorbaImportarePuntiStazione", "Imp. punti stazione");
        NorbaImportareNotaInQuota =
            AltraCasella(p, "NorbaImportareNotaInQuota", "Imp. nota nella quota");
        NorbaImportareLinee7 =
            AltraCasella(p, "NorbaImportareLinee7", "Importa linee 7 come discontinuità:");
        NorbaEliminaDoppi = AltraCasella(p, "NorbaEliminaDoppi", "Elimina punti doppi");
        for (QWidget* w : {static_cast<QWidget*>(NorbaImportarePuntiStazione),
                           static_cast<QWidget*>(NorbaImportareNotaInQuota),
                           static_cast<QWidget*>(NorbaImportareLinee7),
                           static_cast<QWidget*>(NorbaEliminaDoppi)})
            r.Aggiungi(w);
        NorbaMantieniDati = GruppoMantieni(p, "NorbaMantieniDati", GruppoNorbaMantieniDati);
        NorbaCoordinate = AltroRiquadro(p, "NorbaCoordinate", "Coordinate:");
        // Id 0 is local and id 1 absolute. DopoSceltaFile selects one from the result of its
        // coordinate check, and the import reads id 1 as Assolute.
        GruppoNorbaCoordinate = GruppoScelte(NorbaCoordinate, "GruppoNorbaCoordinate",
                                             {{0, "Locali"}, {1, "Assolute"}});
        NorbaContorni = AltroRiquadro(p, "NorbaContorni", "");
        // Id 1 means overwrite; the import turns it into SovrascriviLinee.
        GruppoNorbaContorni = GruppoScelte(NorbaContorni, "GruppoNorbaContorni",
                                           {{0, "Aggiungere alle discontinuità esistenti"},
                                            {1, "Sovrascrivere le discontinuità esistenti"}});
        NorbaImportaButton = Pulsante(p, "NorbaImportaButton", "Importa");
        ComponiPagina(p, r, {NorbaMantieniDati, NorbaCoordinate, NorbaContorni},
                      NorbaImportaButton);
        // The norBA, velMAR, spreadsheet and NBgps pages share this slot, which finds the labels
        // to fill through PaginaCorrente.
        connect(NorbaSfogliaButton, &QPushButton::clicked, this,
                &TFinEditaInputPunti::SfogliaButtonClick);
        connect(NorbaImportaButton, &QPushButton::clicked, this,
                &TFinEditaInputPunti::NorbaImportaButtonClick);
        // The clicked signal comes from the user and not from setChecked, so code that ticks this
        // box must also set the state of NorbaContorni itself, as DopoSceltaFile does.
        connect(NorbaImportareLinee7, &QCheckBox::clicked, this,
                &TFinEditaInputPunti::NorbaImportareLinee7Click);
    }
    {
        RigheFile r;
        QWidget* p = PannelloInputVelmar = NuovaPagina(this, "PannelloInputVelmar", r);
        VelmarNomeDirectory = Etichetta(p, "VelmarNomeDirectory");
        VelmarNomeLavoro = Etichetta(p, "VelmarNomeLavoro");
        VelmarSfogliaButton = Pulsante(p, "VelmarSfogliaButton", "Sfoglia...");
        r.Aggiungi(p, Etichetta(p, "", "Directory di velMAR 8.x:"), VelmarNomeDirectory,
                   VelmarNomeLavoro, VelmarSfogliaButton);
        VelmarImportareQAtt =
            AltraCasella(p, "VelmarImportareQAtt", "Importa quota attuale come strato/modello:");
        VelmarNomeStratoQAtt = AltroControllo(new QComboBox(p), "VelmarNomeStratoQAtt");
        // The check box stands in the title column, beside the list of models it switches on and
        // off.
        r.Aggiungi(VelmarImportareQAtt, VelmarNomeStratoQAtt);
        VelmarImportareQProg = AltraCasella(p, "VelmarImportareQProg",
                                            "Importa quota di progetto come strato/modello:");
        VelmarNomeStratoQProg = AltroControllo(new QComboBox(p), "VelmarNomeStratoQProg");
        r.Aggiungi(VelmarImportareQProg, VelmarNomeStratoQProg);
        VelmarImportareContorni =
            AltraCasella(p, "VelmarImportareContorni", "Importa contorni/discontinuità:");
        r.Aggiungi(VelmarImportareContorni);
        VelmarMantieniDati = GruppoMantieni(p, "VelmarMantieniDati", GruppoVelmarMantieniDati);
        VelmarContorni = AltroRiquadro(p, "VelmarContorni", "");
        // Id 1 becomes SovrascriviContorni in the import request.
        GruppoVelmarContorni = GruppoScelte(
            VelmarContorni, "GruppoVelmarContorni",
            {{0, "Aggiungere ai contorni esistenti"}, {1, "Sovrascrivere i contorni esistenti"}});
        VelmarImportaButton = Pulsante(p, "VelmarImportaButton", "Importa");
        ComponiPagina(p, r, {VelmarMantieniDati, VelmarContorni}, VelmarImportaButton);
        connect(VelmarSfogliaButton, &QPushButton::clicked, this,
                &TFinEditaInputPunti::SfogliaButtonClick);
        connect(VelmarImportaButton, &QPushButton::clicked, this,
                &TFinEditaInputPunti::VelmarImportaButtonClick);
        connect(VelmarImportareQAtt, &QCheckBox::clicked, this,
                &TFinEditaInputPunti::VelmarImportareQAttClick);
        connect(VelmarImportareQProg, &QCheckBox::clicked, this,
                &TFinEditaInputPunti::VelmarImportareQProgClick);
        connect(VelmarImportareContorni, &QCheckBox::clicked, this,
                &TFinEditaInputPunti::VelmarImportareContorniClick);
    }
    {
        RigheFile r;
        QWidget* p = PannelloInputXls = NuovaPagina(this, "PannelloInputXls", r);
        XlsNomeDirectory = Etichetta(p, "XlsNomeDirectory");
        XlsNomeLavoro = Etichetta(p, "XlsNomeLavoro");
        XlsSfogliaButton = Pulsante(p, "XlsSfogliaButton", "Sfoglia...");
        r.Aggiungi(p, Etichetta(p, "", "Directory dei file di Excel:"), XlsNomeDirectory,
                   XlsNomeLavoro, XlsSfogliaButton);
        XlsPuntoSenzaNum = AltraCasella(p, "XlsPuntoSenzaNum", "Contrassegna punti senza numero");
        r.Aggiungi(XlsPuntoSenzaNum);
        XlsMantieniDati = GruppoMantieni(p, "XlsMantieniDati", GruppoXlsMantieniDati);
        XlsImportaButton = Pulsante(p, "XlsImportaButton", "Importa");
        ComponiPagina(p, r, {XlsMantieniDati}, XlsImportaButton);
        connect(XlsSfogliaButton, &QPushButton::clicked, this,
                &TFinEditaInputPunti::SfogliaButtonClick);
        connect(XlsImportaButton, &QPushButton::clicked, this,
                &TFinEditaInputPunti::XlsImportaButtonClick);
    }
    {
        RigheFile r;
        QWidget* p = PannelloInputNbGps = NuovaPagina(this, "PannelloInputNbGps", r);
        NbGpsNomeDirectory = Etichetta(p, "NbGpsNomeDirectory");
        NbGpsNomeLavoro = Etichetta(p, "NbGpsNomeLavoro");
        NbGpsSfogliaButton = Pulsante(p, "NbGpsSfogliaButton", "Sfoglia...");
        r.Aggiungi(p, Etichetta(p, "", "Directory di NBgps:"), NbGpsNomeDirectory, NbGpsNomeLavoro,
                   NbGpsSfogliaButton);
        NbGpsNomeStrato = AltroControllo(new QComboBox(p), "NbGpsNomeStrato");
        r.Aggiungi(Etichetta(p, "", "Importa come strato/modello:"), NbGpsNomeStrato);
        NbGpsSeparatore = AltroControllo(new QComboBox(p), "NbGpsSeparatore");
        // The text of the chosen entry goes to the import as the separator, so these strings are
        // data and must not be translated. The page opens on the first one, "|".
        NbGpsSeparatore->addItems({"|", ","});
        r.Aggiungi(Etichetta(p, "", "Separatore:"), NbGpsSeparatore);
        NbGpsImportaCD = AltraCasella(p, "NbGpsImportaCD", "Importa contorni e discontinuità");
        NbGpsImportaLocali =
            AltraCasella(p, "NbGpsImportaLocali", "Importa in locale riferito alla base");
        NbGpsEliminaDoppi = AltraCasella(p, "NbGpsEliminaDoppi", "Elimina punti doppi");
        r.Aggiungi(NbGpsImportaCD);
        r.Aggiungi(NbGpsImportaLocali);
        r.Aggiungi(NbGpsEliminaDoppi);
        CBCaposaldo = AltraCasella(p, "CBCaposaldo", "Riferire al caposaldo:");
        GruppoCaposaldo = AltroRiquadro(p, "GruppoCaposaldo", "");
        // The field is a child of GruppoCaposaldo, so it cannot be used while that box is
        // disabled.
        Caposaldo = AltroControllo(new QLineEdit(GruppoCaposaldo), "Caposaldo");
        auto* caposaldo = new QHBoxLayout(GruppoCaposaldo);
        caposaldo->addWidget(Caposaldo);
        // The check box acts as the title of the row and the box it governs fills the other two
        // columns.
        r.Aggiungi(CBCaposaldo, GruppoCaposaldo);
        NbGpsMantieniDati = GruppoMantieni(p, "NbGpsMantieniDati", GruppoNbGpsMantieniDati);
        NbGpsImportaButton = Pulsante(p, "NbGpsImportaButton", "Importa");
        ComponiPagina(p, r, {NbGpsMantieniDati}, NbGpsImportaButton);
        connect(NbGpsSfogliaButton, &QPushButton::clicked, this,
                &TFinEditaInputPunti::SfogliaButtonClick);
        connect(NbGpsImportaButton, &QPushButton::clicked, this,
                &TFinEditaInputPunti::NbGpsImportaButtonClick);
        connect(CBCaposaldo, &QCheckBox::clicked, this, &TFinEditaInputPunti::CBCaposaldoClick);
        // The value is checked when editing ends, by Return or by leaving the field, and not at
        // each keystroke, so half-typed numbers raise no warning.
        connect(Caposaldo, &QLineEdit::editingFinished, this, &TFinEditaInputPunti::CaposaldoExit);
    }
    {
        RigheFile r;
        QWidget* p = PannelloInputGrafNav = NuovaPagina(this, "PannelloInputGrafNav", r);
        LabelFileGrafNavDiretory = Etichetta(p, "LabelFileGrafNavDiretory");
        LabelNomeFileDirectory = Etichetta(p, "LabelNomeFileDirectory");
        ButtonSfogliaGrafNav = Pulsante(p, "ButtonSfogliaGrafNav", "Sfoglia...");
        r.Aggiungi(p, Etichetta(p, "", "Directory:"), LabelFileGrafNavDiretory,
                   LabelNomeFileDirectory, ButtonSfogliaGrafNav);
        RadioGroupGrafNav = GruppoMantieni(p, "RadioGroupGrafNav", GruppoRadioGrafNav);
        ButtonImportaGrafNav = Pulsante(p, "ButtonImportaGrafNav", "Importa");
        ComponiPagina(p, r, {RadioGroupGrafNav}, ButtonImportaGrafNav);
        // This page has a browse slot of its own, because PaginaCorrente describes no page for Tag
        // 160 and the shared slot would return without doing anything.
        connect(ButtonSfogliaGrafNav, &QPushButton::clicked, this,
                &TFinEditaInputPunti::ButtonSfogliaGrafNavClick);
        connect(ButtonImportaGrafNav, &QPushButton::clicked, this,
                &TFinEditaInputPunti::ButtonImportaGrafNavClick);
    }
    // Pages start hidden; the ImpostaPagina method of the current source shows the one that is
    // needed.
    for (QWidget* w : {PannelloInputNorba, PannelloInputVelmar, PannelloInputXls,
                       PannelloInputNbGps, PannelloInputGrafNav}) {
        w->hide();
        AggiungiPannello(w);
    }
}

// ---- Page set-up ------------------------------------------------------------------------

void TFinEditaInputPunti::ImpostaPaginaNorba() {
    // The three tags share one panel. Everything that depends on the contents of a file starts
    // disabled here and is settled by DopoSceltaFile once a file has been picked.
    PannelloInputNorba->show();
    // Each source program has its own settings key, so its folder and options are remembered
    // separately. Tag 11 reads "DirCatasto8"; what is neither 10 nor 11 takes the last key, which
    // serves Tag 15.
    const char* chiave = ModoEditor == 10   ? "DirCatasto71"
                         : ModoEditor == 11 ? "DirCatasto8"
                                            : "DirKimora1W";
    NorbaNomeProg->setText(Traduci(ModoEditor == 10   ? "Directory di norBA CATASTO DOS:"
                                   : ModoEditor == 11 ? "Directory di norBA CATASTO:"
                                                      : "Directory di norBA Kimora 1.x Win:"));
    const RichiestaInputCatasto scelte = ImpostazioniInputCatasto.Leggi(chiave);
    NorbaNomeDirectory->setText(scelte.Cartella);
    // The folder is remembered but the file is not: the user has to pick one each time the page
    // opens, and the import button stays off until then.
    NorbaNomeLavoro->clear();
    // With no points in the table there is nothing to keep or delete, so the choice is greyed out.
    // Id 0, add, is still selected below, so the import always finds a valid answer in the group.
    NorbaMantieniDati->setEnabled(ApolloPunti.ContaRecord() > 0);
    ScegliNelGruppo(GruppoNorbaMantieniDati, 0);
    ImpostaElencoStrati(NorbaNomeStrato);
    ScegliNelGruppo(GruppoNorbaCoordinate, 0);
    NorbaCoordinate->setEnabled(false);
    // The stored tick is only provisional: DopoSceltaFile replaces it according to whether the
    // chosen job has a usable line file.
    NorbaImportareLinee7->setChecked(scelte.Linee7);
    NorbaImportareLinee7->setEnabled(false);
    NorbaContorni->setEnabled(false);
    ScegliNelGruppo(GruppoNorbaContorni, 0);
    NorbaImportareNotaInQuota->setChecked(scelte.NotaInQuota);
    // The option can be changed only for Tag 15; for the other two the box just shows the stored
    // value.
    NorbaImportareNotaInQuota->setEnabled(ModoEditor == 15);
    NorbaImportarePuntiStazione->setChecked(scelte.PuntiStazione);
    NorbaEliminaDoppi->setChecked(scelte.EliminaDoppi);
    NorbaImportaButton->setEnabled(false);
}

// Restores the options of the last import and locks them, because which heights and contours can
// be imported is known only after DopoSceltaFile has looked into the chosen job.
void TFinEditaInputPunti::ImpostaPaginaVelmar() {
    PannelloInputVelmar->show();
    const RichiestaInputVersionePrec scelte = ImpostazioniInputVersionePrec.Leggi();
    VelmarNomeDirectory->setText(scelte.Cartella);
    VelmarNomeLavoro->clear();
    VelmarMantieniDati->setEnabled(ApolloPunti.ContaRecord() > 0);
    ScegliNelGruppo(GruppoVelmarMantieniDati, 0);
    // These ticks are kept even while the boxes are disabled. DopoSceltaFile reads them to decide
    // whether the model lists open, and the import combines them with the enabled state.
    VelmarImportareQAtt->setChecked(scelte.QuotaAttuale);
    VelmarImportareQProg->setChecked(scelte.QuotaProgetto);
    VelmarImportareContorni->setChecked(scelte.Contorni);
    ImpostaElencoStrati(VelmarNomeStratoQAtt);
    ImpostaElencoStrati(VelmarNomeStratoQProg);
    // The list type is spelled out because check boxes, combo boxes and a group box have different
    // pointer types, from which no common one can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{VelmarImportareQAtt, VelmarNomeStratoQAtt,
                                                      VelmarImportareQProg, VelmarNomeStratoQProg,
                                                      VelmarImportareContorni, VelmarContorni})
        w->setEnabled(false);
    ScegliNelGruppo(GruppoVelmarContorni, 0);
    VelmarImportaButton->setEnabled(false);
}

// Nothing on this page depends on the file's contents: DopoSceltaFile has no branch for Tag 100,
// so choosing a file is enough to enable the import.
void TFinEditaInputPunti::ImpostaPaginaXls() {
    PannelloInputXls->show();
    const RichiestaInputXls scelte = ImpostazioniInputXls.Leggi();
    XlsNomeDirectory->setText(scelte.Cartella);
    XlsNomeLavoro->clear();
    XlsMantieniDati->setEnabled(ApolloPunti.ContaRecord() > 0);
    ScegliNelGruppo(GruppoXlsMantieniDati, 0);
    XlsPuntoSenzaNum->setChecked(scelte.PuntoSenzaNum);
    XlsImportaButton->setEnabled(false);
}

// Restores the stored options, except the separator, which goes back to the first entry, and the
// model list, which is rebuilt from the current job.
void TFinEditaInputPunti::ImpostaPaginaNbGps() {
    PannelloInputNbGps->show();
    const ScelteInputGpsLog scelte = ImpostazioniInputGpsLog.Leggi();
    NbGpsNomeDirectory->setText(scelte.Cartella);
    NbGpsNomeLavoro->clear();
    NbGpsMantieniDati->setEnabled(ApolloPunti.ContaRecord() > 0);
    ScegliNelGruppo(GruppoNbGpsMantieniDati, 0);
    ImpostaElencoStrati(NbGpsNomeStrato);
    NbGpsImportaCD->setChecked(scelte.ImportaCD);
    NbGpsImportaLocali->setChecked(scelte.ImportaLocali);
    NbGpsSeparatore->setCurrentIndex(0);
    CBCaposaldo->setChecked(scelte.CBCaposaldo);
    Caposaldo->setText(QString::number(scelte.Caposaldo));
    NbGpsEliminaDoppi->setChecked(scelte.EliminaDoppi);
    // Called by hand because setChecked does not emit clicked; without it the reference point
    // field could stay enabled while its box is unticked, or the reverse.
    CBCaposaldoClick();
    // East and North of GNSS points hold many digits.
    if (Griglia)
        for (int c = 0; c < Griglia->columnCount(); ++c)
            if (const QString campo = Griglia->NomeCampo(c); campo == "EST" || campo == "NORD")
                GrigliaPunti->setColumnWidth(c, 2 * GrigliaPunti->columnWidth(c));
    NbGpsImportaButton->setEnabled(false);
}

// Unlike the other pages it reads no stored settings, so it opens with no folder and no file, and
// with "add" selected.
void TFinEditaInputPunti::ImpostaPaginaGrafNav() {
    PannelloInputGrafNav->show();
    LabelFileGrafNavDiretory->clear();
    LabelNomeFileDirectory->clear();
    ScegliNelGruppo(GruppoRadioGrafNav, 0);
}

// ---- Source ------------------------------------------------------------------------------

void TFinEditaInputPunti::DopoSceltaFile(const QString& file) {
    // The coordinate check sorts the job into cases. -1, -2 and -3 can be imported: -1 fixes
    // local, -2 fixes absolute and -3 starts from local but lets the user choose. With -2, for
    // example, the group is disabled, id 1 is selected and the import button is on; with 0 the
    // button is off and the message says the job has not been processed.
    if (ModoEditor == 10 || ModoEditor == 11 || ModoEditor == 15) {
        const int esito = ControllaCoordinateLocAss(nullptr, file);
        const bool usabile = esito == -1 || esito == -2 || esito == -3;
        NorbaCoordinate->setEnabled(esito == -3);
        ScegliNelGruppo(GruppoNorbaCoordinate, esito == -2 ? 1 : 0);
        // SfogliaButtonClick has already enabled this button before calling here, so this line is
        // what switches it off again for a job that cannot be imported.
        NorbaImportaButton->setEnabled(usabile);
        if (!usabile)
            MostraMessaggio(
                Traduci(esito == 0   ? "ATTENZIONE: Impossibile importare il libretto: lavoro "
                                       "non elaborato"
                        : esito == 1 ? "ATTENZIONE: Impossibile importare il libretto: errore "
                                       "non previsto (1)"
                                     : "ATTENZIONE: Errore non previsto (2)"),
                MB_OK | MB_ICONWARNING);
        const QFileInfo info(file);
        // The line file lies beside the job and has the same name with another extension.
        // completeBaseName drops only the last suffix, so "a.b.nbw" leads to "a.b.nb7".
        const QFileInfo linee7(info.path() + "/" + info.completeBaseName() + ".nb7");
        // The .vec file belongs to the job open in the program, not to the one being imported. It
        // decides whether there are existing lines to add to or overwrite.
        const QFileInfo contorni(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vec");
        // An empty file counts as no lines, and only Tag 11 looks for them at all.
        const bool conLinee = ModoEditor == 11 && linee7.exists() && linee7.size() > 0;
        // When lines are found the option is switched on without asking, whatever the stored
        // setting was; when there are none it is both cleared and locked, so the import cannot
        // request them.
        NorbaImportareLinee7->setEnabled(conLinee);
        NorbaImportareLinee7->setChecked(conLinee);
        // Adding or overwriting is a real choice only if there are lines on both sides: in the
        // chosen job and in the current one.
        NorbaContorni->setEnabled(conLinee && contorni.exists() && contorni.size() > 0);
        ScegliNelGruppo(GruppoNorbaContorni, 0);
    } else if (ModoEditor == 20) {
        // A height field can be imported if the table opens, has records and contains the field,
        // and ControllaQuoteSconosciute does not report it. The && order matters: the records and
        // the field are looked up only after the table has opened.
        const auto usabile = [&file](const char* campo) {
            Tabella t;
            return t.Apri(file) && t.ContaRecord() > 0 && t.PosizioneCampo(campo) >= 0 &&
                   !ControllaQuoteSconosciute(&t, file, campo);
        };
        // The current and project heights are judged separately, so a job with only one usable
        // field still offers that one.
        const bool attuale = usabile("QUOTA"), progetto = usabile("QUOTA_PR");
        VelmarImportareQAtt->setEnabled(attuale);
        // The list needs both conditions: a usable field and a ticked box. If the tick came from
        // the settings but the field is missing, the list stays closed.
        VelmarNomeStratoQAtt->setEnabled(attuale && VelmarImportareQAtt->isChecked());
        VelmarImportareQProg->setEnabled(progetto);
        VelmarNomeStratoQProg->setEnabled(progetto && VelmarImportareQProg->isChecked());
        const QFileInfo info(file);
        // The name of the contour file is worked out from the job's folder and file name by
        // FileContorniVersionePrec, not by swapping the extension as for the norBA jobs.
        const QFileInfo linee(
            FileContorniVersionePrec(AggiungiBarraFinale(info.path()), info.fileName()));
        const QFileInfo contorni(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vec");
        const bool conLinee = linee.exists() && linee.size() > 0;
        // As with the norBA lines, finding a non-empty file ticks the option, and its absence
        // clears and locks it.
        VelmarImportareContorni->setEnabled(conLinee);
        VelmarImportareContorni->setChecked(conLinee);
        VelmarContorni->setEnabled(conLinee && contorni.exists() && contorni.size() > 0);
        ScegliNelGruppo(GruppoVelmarContorni, 0);
    }
}

// Does for Tag 160 what SfogliaButtonClick does for the other pages. The dialog starts from the
// folder shown on the page, and cancelling leaves the earlier choice as it was.
void TFinEditaInputPunti::ButtonSfogliaGrafNavClick() {
    const QString scelto =
        UI().ScegliFileDaAprire(Traduci("Seleziona file"), LabelFileGrafNavDiretory->text(),
                                Traduci("Output di GrafNav (*.PPL *.PPU *.ppl *.ppu)"));
    if (scelto.isEmpty())
        return;
    const QFileInfo file(scelto);
    // Folder and file name are kept in two labels because the import request takes them as
    // separate values; the labels are the only place where the choice is stored.
    LabelFileGrafNavDiretory->setText(AggiungiBarraFinale(file.absolutePath()));
    LabelNomeFileDirectory->setText(file.fileName());
}

// ---- Options -------------------------------------------------------------------------------

void TFinEditaInputPunti::NorbaImportareLinee7Click() {
    // The choice between adding and overwriting has a meaning only while the lines are going to be
    // imported.
    NorbaContorni->setEnabled(NorbaImportareLinee7->isChecked());
}

void TFinEditaInputPunti::VelmarImportareQAttClick() {
    // The target model matters only if the current height is imported, so the list follows the
    // tick.
    VelmarNomeStratoQAtt->setEnabled(VelmarImportareQAtt->isChecked());
}

void TFinEditaInputPunti::VelmarImportareQProgClick() {
    VelmarNomeStratoQProg->setEnabled(VelmarImportareQProg->isChecked());
}

void TFinEditaInputPunti::VelmarImportareContorniClick() {
    VelmarContorni->setEnabled(VelmarImportareContorni->isChecked());
}

// Also called by ImpostaPaginaNbGps after it has restored the tick, so it must depend only on the
// state of the box and not on a click having taken place.
void TFinEditaInputPunti::CBCaposaldoClick() {
    GruppoCaposaldo->setEnabled(CBCaposaldo->isChecked());
    Caposaldo->setEnabled(CBCaposaldo->isChecked());
}

void TFinEditaInputPunti::CaposaldoExit() {
    bool numero = false;
    Caposaldo->text().trimmed().toDouble(&numero);
    if (numero)
        return;
    MostraMessaggio(Traduci("Attenzione: il valore inserito non è corretto"),
                    MB_OK | MB_ICONWARNING);
    // The text is left as typed and the cursor goes back to it, so the user can correct it.
    Caposaldo->setFocus();
}

// ---- Imports ---------------------------------------------------------------------------------

namespace {

// Entry 0 is the "new model" item that ImpostaElencoStrati puts first, and -1 means no selection;
// both give an empty string. From entry 1 on the text is the name of an existing model.
QString StratoScelto(const QComboBox* elenco) {
    return elenco->currentIndex() > 0 ? elenco->currentText() : QString();
}

} // namespace

// The import handlers share one sequence: copy the controls into a request, release the grid,
// import, read again whether the table is open, then refresh the page. The request is filled
// first, so the import itself depends on no control.
void TFinEditaInputPunti::NorbaImportaButtonClick() {
    if (!Aperta || ModoEditor != 11)
        return;
    RichiestaInputCatasto r;
    r.Cartella = NorbaNomeDirectory->text();
    r.File = NorbaNomeLavoro->text();
    r.CancellaDati = GruppoNorbaMantieniDati->checkedId() == 1;
    r.Strato = StratoScelto(NorbaNomeStrato);
    r.Assolute = GruppoNorbaCoordinate->checkedId() == 1;
    r.PuntiStazione = NorbaImportarePuntiStazione->isChecked();
    r.NotaInQuota = NorbaImportareNotaInQuota->isChecked();
    r.Linee7 = NorbaImportareLinee7->isChecked();
    // The id is read even when the group is disabled; DopoSceltaFile has then set it to 0, which
    // means add.
    r.SovrascriviLinee = GruppoNorbaContorni->checkedId() == 1;
    r.EliminaDoppi = NorbaEliminaDoppi->isChecked();
    r.AggDBInfo = Opzioni.AggDBInfo;
    // The view is detached before the model is destroyed, so the grid never refers to a model that
    // is gone. DopoImportazione sets the grid up again.
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
    ContaImportati(ImportaLavoroCatasto(ApolloPunti, r));
    // The import works on the table itself and may leave it closed. Aperta has to be updated
    // before DopoImportazione, which stops at once when it is false.
    Aperta = ApolloPunti.Aperta();
    DopoImportazione();
}

// This page has two target models, one for the current heights and one for the project heights, so
// one import can fill both.
void TFinEditaInputPunti::VelmarImportaButtonClick() {
    if (!Aperta || ModoEditor != 20)
        return;
    RichiestaInputVersionePrec r;
    r.Cartella = VelmarNomeDirectory->text();
    r.File = VelmarNomeLavoro->text();
    r.CancellaDati = GruppoVelmarMantieniDati->checkedId() == 1;
    // Tick and enabled state are both needed: DopoSceltaFile disables a height that the file lacks
    // but leaves its stored tick in place. A ticked, greyed-out box therefore counts as not
    // requested.
    r.QuotaAttuale = VelmarImportareQAtt->isChecked() && VelmarImportareQAtt->isEnabled();
    r.StratoAttuale = StratoScelto(VelmarNomeStratoQAtt);
    r.QuotaProgetto = VelmarImportareQProg->isChecked() && VelmarImportareQProg->isEnabled();
    r.StratoProgetto = StratoScelto(VelmarNomeStratoQProg);
    r.Contorni = VelmarImportareContorni->isChecked() && VelmarImportareContorni->isEnabled();
    r.SovrascriviContorni = GruppoVelmarContorni->checkedId() == 1;
    r.AggDBInfo = Opzioni.AggDBInfo;
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
    ContaImportati(ImportaLavoroVersionePrec(ApolloPunti, r));
    Aperta = ApolloPunti.Aperta();
    DopoImportazione();
}

// The request carries no target model, since this page has no list of models.
void TFinEditaInputPunti::XlsImportaButtonClick() {
    if (!Aperta || ModoEditor != 100)
        return;
    RichiestaInputXls r;
    r.Cartella = XlsNomeDirectory->text();
    r.File = XlsNomeLavoro->text();
    r.CancellaDati = GruppoXlsMantieniDati->checkedId() == 1;
    r.PuntoSenzaNum = XlsPuntoSenzaNum->isChecked();
    r.AggDBInfo = Opzioni.AggDBInfo;
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
    ContaImportati(ImportaFileXls(ApolloPunti, r));
    Aperta = ApolloPunti.Aperta();
    DopoImportazione();
}

// The target model, the separator and the reference point are specific to this log; the rest
// follows the sequence of the other imports.
void TFinEditaInputPunti::NbGpsImportaButtonClick() {
    if (!Aperta || ModoEditor != 150)
        return;
    RichiestaInputGpsLog r;
    r.Cartella = NbGpsNomeDirectory->text();
    r.File = NbGpsNomeLavoro->text();
    r.CancellaDati = GruppoNbGpsMantieniDati->checkedId() == 1;
    r.Strato = StratoScelto(NbGpsNomeStrato);
    r.ImportaCD = NbGpsImportaCD->isChecked();
    r.ImportaLocali = NbGpsImportaLocali->isChecked();
    // Passed as the visible text of the entry, "|" or ",", not as its index.
    r.Separatore = NbGpsSeparatore->currentText();
    r.CBCaposaldo = CBCaposaldo->isChecked();
    // The text goes over exactly as typed, together with the tick that says whether it is to be
    // used; no conversion to a number happens here.
    r.Caposaldo = Caposaldo->text();
    r.EliminaDoppi = NbGpsEliminaDoppi->isChecked();
    r.AggDBInfo = Opzioni.AggDBInfo;
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
    ContaImportati(ImportaGpsLog(ApolloPunti, r));
    Aperta = ApolloPunti.Aperta();
    DopoImportazione();
}

// The request needs only the folder, the file and the add-or-clear choice. Afterwards
// PaginaCorrente returns an empty description for Tag 160, and DopoImportazione copes with that
// through its null checks.
void TFinEditaInputPunti::ButtonImportaGrafNavClick() {
    if (!Aperta || ModoEditor != 160)
        return;
    RichiestaInputRisultatiGnss r;
    r.Cartella = LabelFileGrafNavDiretory->text();
    r.File = LabelNomeFileDirectory->text();
    r.CancellaDati = GruppoRadioGrafNav->checkedId() == 1;
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
    ContaImportati(ImportaRisultatiGnss(ApolloPunti, r));
    Aperta = ApolloPunti.Aperta();
    DopoImportazione();
}
