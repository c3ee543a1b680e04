#pragma once
// A dialog created on demand, shown modally over the window that opened it (so that the
// windows it opens in turn do not hide it behind), then released.
#include "foundation/FunzioniVarie.h"

#include <QApplication>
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
