#pragma once
// Variant lists: a QVariantList inside the variant whose element 0 is never used, so the
// items sit at 1..count.
#include <QVariant>

// Makes the variant an empty list; returns 1.
int CreaVettore(QVariant& lista);
// Appends the value: 1, or -1 (nothing done) when the variant is not a list.
int AggiungiElementoVettore(QVariant& lista, const QVariant& valore);
// The item count, -1 when the value is not a list.
int ContaElementiVettore(const QVariant& lista);
