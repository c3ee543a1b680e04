#pragma once
// "Set Caratteri": the characters of the current text style's font, forty at a time, each
// with the way to type it. It only shows them.
#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

class TFinSetCaratteri : public QDialog {
    Q_OBJECT
  public:
    explicit TFinSetCaratteri(QWidget* padre = nullptr);

    static constexpr int Celle = 40;
    std::array<QWidget*, Celle> Car{};
    std::array<QLabel*, Celle> Etichette{};
    QPushButton* PrecButton;
    QPushButton* SuccButton;
    QPushButton* ChiudiButton;

    // The code of the first character of the page: 32, 72, ... 232.
    int Primo() const { return PrimoCodice; }
    // The code painted in cell i (0-based).
    int Codice(int i) const { return PrimoCodice + i; }
    int Fonte() const { return FonteStile; }

    void Pagina(int passo);

  private:
    void Etichetta();

    int PrimoCodice = 32;
    int FonteStile = 0;
};

void MostraSetCaratteri();
