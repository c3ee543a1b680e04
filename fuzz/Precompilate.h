#pragma once
// The headers nearly every source of the fuzz build reads, parsed once per library: with the
// sanitizers on, parsing Qt's headers again for every file was most of the build's time.
#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
