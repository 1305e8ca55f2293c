// A file's bytes as the tests compare them: empty when it cannot be read.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray Content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
