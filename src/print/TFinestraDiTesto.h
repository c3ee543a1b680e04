#pragma once
// The text window: a list of lines read-only (logs, error lists, system information) with
// print, save, edit and PDF of them. The lines are shown as they are: the report markup
// is read only when they are printed.
#include <QDialog>
#include <QStringList>

class QPushButton;
class QPlainTextEdit;

class TFinestraDiTesto : public QDialog {
    Q_OBJECT
  public:
    explicit TFinestraDiTesto(QWidget* padre = nullptr);

    // Fills the window; with `mantieniPosizione` the caret stays at the end (last lines
    // in view), otherwise it goes to the start.
    void Mostra(const QString& titolo, const QStringList& righe, const QString& chiave,
                bool mantieniPosizione);

    void StampaButtonClick();
    void SalvaClick();
    void EditaClick();
    void BtCreaPDFClick();

    QPlainTextEdit* Testo;
    QPushButton* OkButton;
    QPushButton* StampaButton;
    QPushButton* Salva;
    QPushButton* Edita;
    QPushButton* BtCreaPDF;

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    QString ScegliFile();
    void MostraInizioRighe();
    void AllargaAlleRighe();

    QStringList Righe;
    QString Chiave;
};

// Opens the window modally (the Qt side of Interfaccia::MostraFinestraTesto).
void EseguiFinestraTesto(QWidget* padre, const QString& titolo, const QStringList& righe,
                         bool massimizzata, const QString& chiave, bool mantieniPosizione);
