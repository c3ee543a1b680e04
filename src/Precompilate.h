#pragma once
// The headers nearly every source of the layers reads, parsed once per library when the
// libraries are built on precompiled headers (src/CMakeLists.txt): Qt's headers, parsed again
// for every file, were most of the compile time. Never a header of our own, whose every change
// would rebuild the whole library.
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
