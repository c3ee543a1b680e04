#pragma once
// Pictures of painted pixels as text, so that a test states what a row must look like:
// '#' for a painted pixel, '.' for black.
#include <QImage>
#include <QString>
#include <initializer_list>
#include <utility>

QString RigaDi(const QImage& immagine, int riga);
QString ColonnaDi(const QImage& immagine, int colonna);
// Runs of characters: {{10, '.'}, {5, '#'}} is ten dots then five hashes.
QString Tratti(std::initializer_list<std::pair<int, char>> pezzi);
