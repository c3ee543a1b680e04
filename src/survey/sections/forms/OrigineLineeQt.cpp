/*
 * Builds two frames for the section dialogs: the choice between a DXF file and the drawing, and
 * the point distance. The widgets come back in a struct of pointers owned by their Qt parents.
 * Only the file button is wired here; the dialog connects DefinisciButton and reads the choice
 * from Gruppo's checked id.
 */
#include "survey/sections/forms/OrigineLineeQt.h"

#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

RiquadroOrigineLinee CreaRiquadroOrigineLinee(QWidget* genitore, const QString& titolo,
                                              const QString& daDxf, const char* nomeDxf,
                                              const QString& daGrafica, const char* nomeGrafica,
                                              const QString& definisci) {
    RiquadroOrigineLinee r;
    r.Riquadro = new QGroupBox(titolo, genitore);
    r.DaDxf = new QRadioButton(daDxf, r.Riquadro);
    r.DaDxf->setObjectName(QString::fromLatin1(nomeDxf));
    r.DaGrafica = new QRadioButton(daGrafica, r.Riquadro);
    r.DaGrafica->setObjectName(QString::fromLatin1(nomeGrafica));
    // Neither radio button is checked here, so checkedId is -1 until the dialog, the user or a
    // chosen file selects one.
    r.Gruppo = new QButtonGroup(genitore);
    r.Gruppo->addButton(r.DaDxf, 0);
    r.Gruppo->addButton(r.DaGrafica, 1);
    r.NomeDxf = new QLabel(r.Riquadro);
    r.NomeDxf->setObjectName("NomeDxf");
    r.NomeDxf->setFrameShape(QFrame::StyledPanel);
    r.NomeDxf->setMinimumWidth(300);
    r.SfogliaButton = new QPushButton(Traduci("Sfoglia..."), r.Riquadro);
    r.SfogliaButton->setObjectName("SfogliaButton");
    r.DefinisciButton = new QPushButton(definisci, r.Riquadro);
    r.DefinisciButton->setObjectName("DefinisciButton");
    auto* rigaDxf = new QHBoxLayout;
    rigaDxf->addWidget(r.DaDxf);
    rigaDxf->addStretch();
    rigaDxf->addWidget(r.SfogliaButton);
    auto* rigaGrafica = new QHBoxLayout;
    rigaGrafica->addWidget(r.DaGrafica);
    rigaGrafica->addStretch();
    rigaGrafica->addWidget(r.DefinisciButton);
    auto* colonna = new QVBoxLayout(r.Riquadro);
    colonna->addLayout(rigaDxf);
    colonna->addWidget(r.NomeDxf);
    colonna->addLayout(rigaGrafica);
    // r is captured by value because the local struct is gone when the button is clicked.
    QObject::connect(r.SfogliaButton, &QPushButton::clicked, r.Riquadro, [r] {
        const QString file =
            UI().ScegliFileDaAprire(Traduci("Sfoglia"), StatoCAD.CartellaDisegni,
                                    Traduci("File DXF (*.dxf);;Tutti i files (*.*)"));
        // A cancelled chooser leaves both the file shown and the selected source as they were.
        if (file.trimmed().isEmpty())
            return;
        r.NomeDxf->setText(file);
        // setChecked emits toggled but not clicked, so a dialog that listens to clicks alone does
        // not notice this change.
        r.DaDxf->setChecked(true);
    });
    return r;
}

// distanza is an output: the edit is created here and left without a value or a number check.
QGroupBox* RiquadroDistanzaPunti(QWidget* genitore, QLineEdit*& distanza) {
    auto* riquadro = new QGroupBox(Traduci("Impostazioni:"), genitore);
    distanza = CampoNominato(riquadro, "MaxDistPunti");
    ModuloRighe(riquadro, {{"Massima distanza tra punti:", distanza}});
    return riquadro;
}
