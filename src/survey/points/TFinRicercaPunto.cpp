/*
 * Lets the user pick a grid column and a value, then has the matching points marked in the
 * editor's table. The constructor leaves both lists empty, so FormShow has to run before the
 * dialog is of use: it lists the columns, and a change of column refills the values straight from
 * the table's records. The column list holds display names, so CampoDellaVoce turns an entry back
 * into a table field, both to list the values and to start the search on Ok.
 */
#include "survey/points/TFinRicercaPunto.h"

#include "foundation/Clessidra.h"
#include "platform/Codifica.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/ModelloPunti.h"
#include "survey/points/TFinEditaInputPunti.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFinRicercaPunto::TFinRicercaPunto(TFinEditaInputPunti& editor, QWidget* genitore)
    : FinestraModulo(genitore, Apertura::DalChiamante),
      ComboCampi(ElencoNominato(this, "ComboCampi")),
      ComboValori(ElencoNominato(this, "ComboValori")), Editor(editor) {
    CreaOkAnnulla({.Ok = "&Ok", .Annulla = "&Annulla", .OkPredefinito = false});
    setObjectName("FinRicercaPunto");
    setWindowTitle(Traduci("Ricerca"));
    ComboValori->setEditable(true);
    auto* campi = new QFormLayout;
    campi->addRow(Traduci("Ricerca nella colonna"), ComboCampi);
    campi->addRow(Traduci("il valore"), ComboValori);
    auto* forma = new QVBoxLayout(this);
    forma->addLayout(campi);
    forma->addLayout(RigaPulsanti());
    connect(ComboCampi, &QComboBox::currentIndexChanged, this, &TFinRicercaPunto::ComboCampiChange);
    connect(OkButton, &QPushButton::clicked, this, &TFinRicercaPunto::OkButtonClick);
}

// Without a model the lists stay as they are. A note is listed only behind its own elevation: with
// QUOTA3 and NOTA3 visible the entries are the model's name and "NOTA " plus that name, while a
// visible NOTA3 whose QUOTA3 is hidden is left out.
void TFinRicercaPunto::FormShow() {
    const ModelloPunti* modello = Editor.Modello();
    if (!modello)
        return;
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    QStringList voci, visibili;
    for (int c = 0; c < modello->columnCount(); ++c)
        if (!Editor.GrigliaPunti->isColumnHidden(c))
            visibili.append(modello->NomeCampo(c).toUpper());
    for (const QString& campo : visibili) {
        if (campo.contains("QUOTA")) {
            const QString nome = LeggiNomeModello(lavoro, campo);
            voci.append(nome);
            if (visibili.contains("NOTA" + campo.mid(5, 10)))
                voci.append("NOTA " + nome);
        } else if (!campo.contains("NOTA")) {
            voci.append(campo);
        }
    }
    // Clearing and filling the list would fire ComboCampiChange for intermediate states. The
    // signals are held back and the values are loaded once, by the direct call at the end.
    const QSignalBlocker blocco(ComboCampi);
    ComboCampi->clear();
    ComboCampi->addItems(voci);
    ComboCampi->setCurrentIndex(voci.isEmpty() ? -1 : 0);
    ComboCampiChange();
}

// Tries the entry as a plain field name first, then as a model's display name, and last as "NOTA "
// plus a model's name, of which at most ten characters after the prefix are used. A model whose
// own name begins with "NOTA " is therefore found before the prefix is cut off.
QString TFinRicercaPunto::CampoDellaVoce(const QString& voce) const {
    const Tabella& punti = Editor.ApolloPunti;
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    if (punti.PosizioneCampo(voce.trimmed()) >= 0)
        return voce.trimmed().toUpper();
    if (const QString modello = CercaCampoModello(&punti, lavoro, voce); !modello.isEmpty())
        return modello;
    if (voce.startsWith("NOTA ")) {
        const QString modello = CercaCampoModello(&punti, lavoro, voce.mid(5, 10));
        if (!modello.isEmpty())
            return ColonnaNotaDi(punti, modello);
    }
    return {};
}

void TFinRicercaPunto::ComboCampiChange() {
    const QString campo = CampoDellaVoce(ComboCampi->currentText());
    if (campo.isEmpty())
        return;
    Clessidra clessidra;
    const Tabella& punti = Editor.ApolloPunti;
    const int posizione = punti.PosizioneCampo(campo);
    const bool testo = punti.Struttura()[posizione].Tipo == 'C';
    QStringList valori;
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        // Text keeps its padding, as the table engine gives it.
        const QString valore = testo
                                   ? DaWindows1252(punti.LeggiGrezzo(r, posizione))
                                   : QString::fromLatin1(punti.LeggiGrezzo(r, posizione)).trimmed();
        // Blank values are skipped, but repeated ones are not merged: a value held by three points
        // appears three times, in record order.
        if (!valore.trimmed().isEmpty())
            valori.append(valore);
    }
    ComboValori->clear();
    ComboValori->addItems(valori);
    ComboValori->setCurrentIndex(valori.isEmpty() ? -1 : 0);
}

void TFinRicercaPunto::OkButtonClick() {
    {
        // The inner block ends the life of Clessidra before accept closes the dialog.
        Clessidra clessidra;
        RicercaPunti(Editor.ApolloPunti, CampoDellaVoce(ComboCampi->currentText()),
                     ComboValori->currentText());
    }
    accept();
}

void TFinRicercaPunto::reject() {
    // Annulla and Esc alike leave no mark, the check codes included.
    CancellaMarcheRicerca(Editor.ApolloPunti);
    QDialog::reject();
}
