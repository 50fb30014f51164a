#pragma once

// Reading the Windows files the artwork tests take apart: a whole file, and
// the little-endian numbers of their records.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

// The file's bytes; none where it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline quint16 word(const QByteArray &data, qsizetype offset)
{
    return qFromLittleEndian<quint16>(data.constData() + offset);
}

inline quint32 dword(const QByteArray &data, qsizetype offset)
{
    return qFromLittleEndian<quint32>(data.constData() + offset);
}
