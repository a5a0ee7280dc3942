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

// True for a folder that isPrivateFolder() and whose rights are exactly the
// owner's full ones (0700): a folder at a fixed name in a shared place is
// only trusted when it is closed to everyone else.
bool isOwnerOnlyFolder(const QString &path);

// Makes the folder and any missing parents with owner-only rights (0700);
// folders already there are left as they are. True when a folder (or a link
// to one) stands at the path afterwards.
bool makeFolders(const QString &path);

// Makes the folder unless it is there (see makeFolders()), then answers
// isPrivateFolder().
bool makePrivateFolder(const QString &path);

// True when writing to the path cannot be steered by another user: every
// symbolic link on the way from the name to the file it leads to (none, for
// a plain file) belongs to the running user and lies in a folder no one else
// may write to. A link another user planted, or one in a shared folder that
// another user could swap, would make a write land wherever they chose.
bool linksAreTrusted(const QString &path);

// Makes the user's own file readable and writable by the user alone.
bool restrictToOwner(const QString &path);

// Removes the folder of the user's own with all it holds (links inside are
// removed, never followed). Anything else at the path is left alone.
bool removeOwnFolder(const QString &path);

// Removes the entry itself (a link, not what it leads to; a folder only
// when empty). True when nothing stands at the path afterwards.
bool removeEntry(const QString &path);

} // namespace PathChecks
