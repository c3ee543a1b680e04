/*
 * Shows the characters of the current text style's font in a grid of cells, one page of codes at a
 * time. A cell stores only its position and asks the dialog for code and font whenever it paints.
 * Changing page therefore means moving PrimoCodice, rewriting the labels and asking for a repaint.
 */
#include "cad/tools/TFinSetCaratteri.h"

#include "cad/tools/CADSetCaratteri.h"
#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "platform/Traduzione.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int Colonne = 8;

// One cell: paints the code its dialog gives it.
class CellaCarattere : public QWidget {
  public:
    CellaCarattere(TFinSetCaratteri* dialogo, int indice)
        : QWidget(dialogo), Dialogo(dialogo), Indice(indice) {
        setFixedSize(LatoCellaCarattere, LatoCellaCarattere);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter pittore(this);
        DisegnaCarattereSet(pittore, Dialogo->Codice(Indice), Dialogo->Fonte());
    }

  private:
    // The dialog is also the cell's Qt parent, so it outlives the cell and the pointer stays
    // valid.
    TFinSetCaratteri* Dialogo;
    int Indice;
};

} // namespace

TFinSetCaratteri::TFinSetCaratteri(QWidget* padre) : QDialog(padre) {
    setObjectName("TFinSetCaratteri");
    // The style index may point at no style; FonteStile then keeps its initial 0. This comes
    // before the title, which names the font.
    const int stile = StatoCAD.StileTestoCorrente;
    if (stile >= 0 && stile < static_cast<int>(StatoCAD.ListaStili.size()))
        FonteStile = StatoCAD.ListaStili[static_cast<size_t>(stile)]->Fonte;
    setWindowTitle(TraduciFormato("Set Caratteri: %s", {NomeFonteStile(FonteStile)}));
    auto* griglia = new QGridLayout;
    griglia->setHorizontalSpacing(5);
    for (int i = 0; i < Celle; ++i) {
        Car[static_cast<size_t>(i)] = new CellaCarattere(this, i);
        Car[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Car%1").arg(i + 1));
        auto* etichetta = new QLabel(this);
        etichetta->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        etichetta->setAlignment(Qt::AlignCenter);
        Etichette[static_cast<size_t>(i)] = etichetta;
        // Each row of cells takes two grid rows, the characters above and their labels below. Cell
        // 10 goes to grid row 2, column 2, and its label to row 3.
        griglia->addWidget(Car[static_cast<size_t>(i)], (i / Colonne) * 2, i % Colonne);
        griglia->addWidget(etichetta, (i / Colonne) * 2 + 1, i % Colonne);
    }
    PrecButton = Pulsante(this, "PrecButton", "Prec.");
    SuccButton = Pulsante(this, "SuccButton", "Succ.");
    ChiudiButton = Pulsante(this, "ChiudiButton", "Chiudi");
    QHBoxLayout* pulsanti = RigaPulsantiPiede({}, {PrecButton, SuccButton, ChiudiButton});
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(griglia);
    colonna->addLayout(pulsanti);
    connect(PrecButton, &QPushButton::clicked, this, [this] { Pagina(-Celle); });
    connect(SuccButton, &QPushButton::clicked, this, [this] { Pagina(Celle); });
    connect(ChiudiButton, &QPushButton::clicked, this, &QDialog::accept);
    // Needs every cell and label in place, since it goes through both arrays.
    Etichetta();
}

// A page whose first code would leave 32..255 is not shown.
void TFinSetCaratteri::Pagina(int passo) {
    // Only the first code is tested. From 32 a step back gives -8 and from 232 a step forward
    // gives 272, both refused. The page at 232 is accepted although its cells run on to code 271.
    const int primo = PrimoCodice + passo;
    if (primo < 32 || primo > 255)
        return;
    PrimoCodice = primo;
    Etichetta();
    update();
}

void TFinSetCaratteri::Etichetta() {
    for (int i = 0; i < Celle; ++i) {
        Etichette[static_cast<size_t>(i)]->setText(EtichettaCarattere(Codice(i)));
        Car[static_cast<size_t>(i)]->update();
    }
}

void MostraSetCaratteri() {
    TFinSetCaratteri dialogo;
    dialogo.exec();
}
