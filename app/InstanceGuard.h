#pragma once

#include <QLockFile>
#include <QString>

class MessageBoxes;

// Makes sure one user runs one copy of the program. The running copy holds a
// lock file in a folder no other user can write to: the user's runtime
// folder, or else a folder of the program's in the user's cache folder. A
// copy that was killed or lost power leaves a lock that the next start
// recognises as stale and takes over, so a crash never locks the user out;
// and whatever else stands at the lock's name is no copy of the program.
//
// A lock file of the user's own is only respected while a live copy stands
// behind it. A running copy holds its file open and locked at the system
// level from the moment it makes it (until then the file is new and empty);
// a file nobody holds is a leftover, however old or new, whatever it says
// and whatever its rights, and is replaced at once. Only a new empty file
// nobody holds yet may be a copy in the middle of starting, and is
// respected for a few seconds.
class InstanceGuard
{
public:
    // The user's own lock, at defaultLockFilePath().
    InstanceGuard();
    // A lock at an explicit path; for tests.
    explicit InstanceGuard(const QString &lockFilePath);
    ~InstanceGuard();

    InstanceGuard(const InstanceGuard &) = delete;
    InstanceGuard &operator=(const InstanceGuard &) = delete;

    // False when another copy holds the lock. Otherwise true, and this copy
    // holds the lock until release() or destruction; when the lock file
    // cannot be made at all (no private folder for it, no permission,
    // something there that cannot be removed) the answer is still true but
    // nothing is held (see isHeld()), and the standard error says so. Never
    // waits.
    bool tryAcquire();
    void release();
    bool isHeld() const;

    // True when this copy may go on. Otherwise shows "Application is already
    // running" and returns false; the caller then ends the program. The copy
    // that holds the lock is not touched.
    bool CheckPreviousInstance(MessageBoxes &messages);

    QString lockFilePath() const;

    static QString defaultLockFilePath();
    // The rule behind defaultLockFilePath(), with its inputs spelled out.
    // runtimeFolder is empty when Qt offers none or one that other users may
    // write to; then the lock goes into a folder of the program's in
    // cacheFolder (which may be shared by several machines, hence the host
    // name). Empty when there is neither.
    static QString lockFilePathFor(const QString &runtimeFolder, const QString &cacheFolder, const QString &hostName);

    // How long a new, empty lock file nobody holds yet is taken for a copy
    // that is starting, in seconds. Such a copy locks its file a moment
    // after making it, before it writes a byte.
    static constexpr int startingSeconds = 5;

private:
    // What a lock file of the user's own at the path says about a live copy
    // behind it, after a leftover has been removed (InstanceGuard_unix.cpp,
    // InstanceGuard_win.cpp).
    enum class Leftover {
        None,    // nothing to remove: no file, or one a copy may hold; the lock decides
        Removed, // a file with no live copy behind it, removed
        Stuck,   // a file with no live copy behind it that cannot be removed
    };
    static Leftover removeLeftover(const QString &path);
    void runUnguarded(const QString &why) const;

    QString m_path;
    QLockFile m_lock;
};
