/*
 * Checks that folder paths named by the environment come back unchanged through Qt's file-name
 * decoding.
 */
#include "app/UserFolders.h"

#include <QFile>

bool UserFolders::survivesDecoding(const QByteArray &name)
{
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

bool UserFolders::reachable(const char *variable, const char *underHome)
{
    if (variable) {
        const QByteArray own = qgetenv(variable);
        // An absolute value wins; otherwise HOME plus underHome is checked.
        if (own.startsWith('/'))
            return survivesDecoding(own);
    }
    return survivesDecoding(qgetenv("HOME") + underHome);
}
