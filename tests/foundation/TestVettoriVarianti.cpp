/*
 * Checks lists in a QVariant whose elements count from 1: a variant without a list gives -1, and
 * after two additions the count is 2 although the values sit at indexes 1 and 2.
 */
#include "foundation/VettoriVarianti.h"

#include <gtest/gtest.h>

TEST(VettoriVarianti, ElementiDaUno) {
    QVariant lista;
    EXPECT_EQ(ContaElementiVettore(lista), -1);
    EXPECT_EQ(AggiungiElementoVettore(lista, 1), -1);
    ASSERT_EQ(CreaVettore(lista), 1);
    EXPECT_EQ(ContaElementiVettore(lista), 0);
    EXPECT_EQ(AggiungiElementoVettore(lista, "primo"), 1);
    EXPECT_EQ(AggiungiElementoVettore(lista, "secondo"), 1);
    EXPECT_EQ(ContaElementiVettore(lista), 2);
    EXPECT_EQ(lista.toList().value(1), QVariant("primo"));
    EXPECT_EQ(lista.toList().value(2), QVariant("secondo"));
    EXPECT_EQ(ContaElementiVettore(QVariant(5)), -1);
}
