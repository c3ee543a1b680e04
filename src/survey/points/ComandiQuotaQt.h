#pragma once
// The commands over the model columns (QUOTA<n>) that the points editor and the section editor
// share: "Aggiungi quota", the removal of the current column, "Modifica nome quota" with the
// caption and the field of the new name, "Quota scon. (F9)". The window makes them where its
// panel wants them, says what each does and which grid holds the columns; the commands follow
// the grid's current column.
#include "forms/ControlliQt.h"

class QEvent;

class ComandiQuota {
  public:
    QPushButton* AggiungiQuotaButton = nullptr;
    QPushButton* TogliQuotaButton = nullptr;
    QPushButton* NomeQuotaButton = nullptr;
    QLabel* TitNomeQuota = nullptr;
    QLineEdit* NomeQuota = nullptr;
    QPushButton* QuotaSconosciutaButton = nullptr;

    virtual void AggiungiQuotaButtonClick() = 0;
    virtual void TogliQuotaButtonClick() = 0;
    virtual void NomeQuotaButtonClick() = 0;
    virtual void QuotaSconosciutaButtonClick() = 0;
    // Enter in the open name field: the name given to the column (RinominaQuota), once even
    // when Enter comes again meanwhile, then the field closed.
    void NomeQuotaInvio();
    // The name field closed: emptied and off with its caption and button, the focus back on
    // the grid.
    void NomeQuotaExit();

  protected:
    ComandiQuota() = default;
    virtual ~ComandiQuota() = default;

    // "Aggiungi quota" on `pannello`.
    void CreaAggiungiQuota(QWidget* pannello);
    // On `pannello`, in this order: the removal of the column (`togli`, `suggerimento`),
    // "Modifica nome quota", the caption and the field of the new name (ten characters;
    // `finestra` filters its events: see NomeQuotaLasciato), "Quota scon. (F9)". Then each
    // command, "Aggiungi quota" made before included, to its handler.
    void CreaComandiQuota(QWidget* pannello, QObject* finestra, const char* togli,
                          const char* suggerimento = nullptr);
    // For the window's event filter: true, the field closed, when `evento` is the name field
    // losing the focus.
    bool NomeQuotaLasciato(QObject* oggetto, const QEvent* evento);
    // The name field open on `nome`: field and caption on, the button off, the focus in it.
    void ApriNomeQuota(const QString& nome);
    // The column commands off, `altri` with them, and the name field emptied.
    void DisattivaComandiQuota(std::initializer_list<QWidget*> altri = {});
    // The commands on the grid's current column, whose field is `campo`: on, `altri` with
    // them, for a model column; the renaming only for a model numbered 1 to LimiteRinomina.
    void AbilitaComandiQuota(const QString& campo, std::initializer_list<QWidget*> altri = {});

    // Gives the name in NomeQuota to the column the field was opened for; the user is told
    // what went wrong.
    virtual void RinominaQuota() = 0;
    // The grid whose columns the commands work on.
    virtual QWidget* GrigliaQuote() const = 0;

    // The models numbered 1 to this have a name field in the jobs archive.
    int LimiteRinomina = 0;

  private:
    bool InNomeQuota = false;
};
