#pragma once
// "Informazioni generiche su Editor e documento": the editor's state, the document's name,
// size, caret position and selection.
#include "forms/ControlliQt.h"

#include <QDialog>
#include <QStringList>

class TFinEditorStato : public QDialog {
    Q_OBJECT
  public:
    explicit TFinEditorStato(const QStringList& righe, QWidget* padre = nullptr);

    void OkClick();

    QLabel* Testo;
    QPushButton* Ok;
};
