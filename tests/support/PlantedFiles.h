#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

// Files a test puts where the code under test will meet them.

// Makes bytes the whole of the file at path; false if any of it was not written.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Dates the file's last change the given number of seconds back.
inline bool age(const QString &path, qint64 seconds)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime);
}
