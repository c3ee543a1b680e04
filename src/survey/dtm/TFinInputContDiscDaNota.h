#pragma once
// "Inserimento da Nota": for each chosen note of a model, the points carrying it joined into
// a closed ring of boundary or break lines in the table of the graphic line editor.
#include "forms/ControlliQt.h"
#include "platform/Tabella.h"

#include <QDialog>

class TFinInputContDiscDaNota : public QDialog {
    Q_OBJECT

  public:
    explicit TFinInputContDiscDaNota(QWidget* genitore = nullptr);

    // False when the points table could not be opened (the user was told).
    bool FormShow();
    void SceltaQuoteChange();
    void SelezionaTuttoClick();
    void EseguiClick();

    QComboBox* SceltaQuote;
    QComboBox* SceltaContDisc;
    QListWidget* TabellaNote;
    QPushButton* SelezionaTutto;
    QWidget* AvvisoSenzaNote;
    QPushButton* Esegui;
    QTableWidget* DB;
    QPushButton* ChiudiButton;
    Tabella ApolloPunti;

  private:
    void RiempiGriglia();
    QString Colonna, ColonnaNota;
};

// Opens the tool modally over the graphic line editor; nothing without one.
void ApriInputContDiscDaNota();
