#pragma once
// A dialog created on demand, shown modally over the window that opened it (so that the
// windows it opens in turn do not hide it behind), then released.
#include "foundation/CreazioneFinestre.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

template <class T> void MostraFinestraModale() {
    T* finestra = nullptr;
    if (!CreaFinestra(finestra))
        return;
    if (QWidget* principale = QApplication::activeWindow())
        finestra->setParent(principale, finestra->windowFlags());
    finestra->exec();
    EliminaFinestra(finestra);
}

// The same for a dialog that is confirmed or cancelled: true when it closed accepted, after
// `letto` has read what the caller needs from it (while it still exists).
template <class T, class Letto> bool ConfermaFinestraModale(Letto letto) {
    T* finestra = nullptr;
    if (!CreaFinestra(finestra))
        return false;
    if (QWidget* principale = QApplication::activeWindow())
        finestra->setParent(principale, finestra->windowFlags());
    const bool confermata = finestra->exec() == QDialog::Accepted;
    if (confermata)
        letto(*finestra);
    EliminaFinestra(finestra);
    return confermata;
}
