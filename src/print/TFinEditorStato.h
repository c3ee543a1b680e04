#pragma once
// "Informazioni generiche su Editor e documento": the editor's state, the document's name,
// size, caret position and selection.
#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

class TFinEditorStato : public QDialog {
    Q_OBJECT
  public:
    explicit TFinEditorStato(const QStringList& righe, QWidget* padre = nullptr);

    void OkClick();

    QLabel* Testo;
    QPushButton* Ok;
};
