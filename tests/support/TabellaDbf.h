#pragma once
// dBase tables written with shapelib, a writer that owes nothing to the program: the tables of
// other programs that the imports read.
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <shapefil.h>

#include <initializer_list>

struct CampoDbf {
    const char* Nome;
    DBFFieldType Tipo;
    int Larghezza, Decimali;
};

// A dBase table of these fields and rows at `file` (each value as text; numbers written as
// numbers; a value a row lacks left empty).
inline void TabellaDbf(const QString& file, std::initializer_list<CampoDbf> campi,
                       std::initializer_list<QStringList> righe) {
    // shapelib names what it creates .dbf: the table takes its own name after.
    const QString creato = file + "_tmp.dbf";
    DBFHandle h = DBFCreate(creato.toLocal8Bit().constData());
    ASSERT_NE(h, nullptr);
    for (const CampoDbf& c : campi)
        DBFAddField(h, c.Nome, c.Tipo, c.Larghezza, c.Decimali);
    int r = 0;
    for (const QStringList& riga : righe) {
        int c = 0;
        for (const CampoDbf& campo : campi) {
            const QByteArray v = riga.value(c).toLatin1();
            if (campo.Tipo == FTString)
                DBFWriteStringAttribute(h, r, c, v.constData());
            else if (campo.Tipo == FTInteger)
                DBFWriteIntegerAttribute(h, r, c, v.toInt());
            else
                DBFWriteDoubleAttribute(h, r, c, v.toDouble());
            ++c;
        }
        ++r;
    }
    DBFClose(h);
    QFile::remove(file);
    ASSERT_TRUE(QFile::rename(creato, file));
}
