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
    // nothing is held (see isHeld()). Never waits.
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

private:
    QString m_path;
    QLockFile m_lock;
};
