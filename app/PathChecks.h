#pragma once

#include <QString>

// What stands at a path, asked before the path is opened. The program's
// files are opened by Qt classes that take whatever they find: a FIFO makes
// the open wait for a writer that never comes, and a symbolic link can lead
// anywhere. These checks never open what they look at.
namespace PathChecks {

enum class Kind {
    Nothing, // no entry at all
    File,    // a regular file
    Other,   // anything else: folder, FIFO, socket, device, link where none is wanted
};

// What stands at the path itself. A symbolic link is not followed and counts
// as Other; so does a regular file that belongs to another user.
Kind ownEntryAt(const QString &path);

// What the path leads to, symbolic links followed; a link that leads nowhere
// is Nothing.
Kind targetAt(const QString &path);

// True for a real folder (not a link to one) of the running user that no one
// else may write to.
bool isPrivateFolder(const QString &path);

// Makes the folder unless it is there (its parents as usual, the folder
// itself with owner-only rights), then answers isPrivateFolder().
bool makePrivateFolder(const QString &path);

// Removes the entry itself (a link, not what it leads to; a folder only
// when empty). True when nothing stands at the path afterwards.
bool removeEntry(const QString &path);

} // namespace PathChecks
