#pragma once

#include <QByteArray>

// Whether the user's folders, as the environment names them, can be reached
// through the names Qt makes of them.
//
// Qt reads a path from the environment as UTF-8. A folder whose name is not
// valid UTF-8 (a home folder named in Latin-1, say ".../Andr\xE9") comes back
// with U+FFFD in place of the bad bytes, and that name leads to another,
// stray place: the settings would be written into a new tree there, and two
// copies could look for each other's lock in two places. A folder whose
// name does not survive the round trip is therefore no place for the
// program's files: the settings are not kept and the lock goes where the
// runtime folder (or Qt's fixed one for the user) holds it.
namespace UserFolders {

// True when Qt's decoding of the name, encoded again, gives back the same bytes.
bool survivesDecoding(const QByteArray &name);

// True when the folder named by the environment variable variable (or,
// where that is unset or not absolute, HOME followed by underHome) survives
// decoding. variable may be null for folders that only follow HOME.
bool reachable(const char *variable, const char *underHome);

} // namespace UserFolders
