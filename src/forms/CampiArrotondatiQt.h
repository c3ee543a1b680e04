#pragma once
// Fields that show a number rounded but stand for it whole: while a field still shows the text
// it was given for a value, that value is what it holds, so that a display of three or four
// decimals never moves what the program computed or read; a text the user changes is read
// instead. Numbers are read with "." as the decimal separator.
#include <QHash>
#include <QString>

#include <optional>

class QLineEdit;

class CampiArrotondati {
  public:
    // `campo` shows `testo` for `valore`.
    void Mostra(QLineEdit* campo, double valore, const QString& testo);
    // What the field stands for: the value it was shown for while its text (trimmed) is
    // unchanged, else its text read as a number; nothing when that is none.
    std::optional<double> Valore(const QLineEdit* campo) const;
    // Whether the field still shows the text it was given.
    bool Invariato(const QLineEdit* campo) const;

  private:
    struct Mostrato {
        double Valore = 0;
        QString Testo;
    };
    QHash<const QLineEdit*, Mostrato> Mostrati;
};
