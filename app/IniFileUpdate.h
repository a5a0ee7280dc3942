#pragma once

#include <QString>

// Sets one value in an INI settings file in QSettings' own format, so that
// a save that fails (a full disk, a file system that turned read-only, an
// error while writing) never costs the values already there: either the new
// file is complete and replaces the old one, or the old one stays untouched
// and the save reports failure.
//
// QSettings cannot promise that by itself: its sync writes a temporary file
// and renames it over the settings even when the last write of that
// temporary file failed for want of space, and then reports no error. So
// QSettings only serialises here, into a scratch folder beside the file;
// what it wrote is read back under a name no QSettings of this process has
// seen (it caches what it read, keyed by path, size and time) and must hold
// every old value and the new one. Only then does a QSaveFile replace the
// settings, written unbuffered so that a failed write fails the commit.
class IniFileUpdate
{
public:
    // Sets key (a QSettings key: "Section/Name") to value in the file,
    // making the file's folder when it is missing. Waits at most lockWaitMs
    // for the file's lock, which every QSettings writer of the file takes.
    // True only when the file now holds every value it held before and this
    // one; on false the file is as it was.
    // The file is written readable and writable by the user alone, and
    // folders made for it are the user's alone too.
    static bool setValue(const QString &file, const QString &key, const QString &value, int lockWaitMs);

    // Removes the scratch folders that saves of the file left behind when
    // they were cut short (a kill, a power loss). Only while no save runs:
    // it takes the file's lock, without waiting, and leaves them for another
    // time when it cannot.
    static void removeLeftovers(const QString &file);
};
