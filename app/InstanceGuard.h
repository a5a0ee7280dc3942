#pragma once

#include <QLockFile>
#include <QString>

class MessageBoxes;

// Makes sure one user runs one copy of the program. The running copy holds a
// lock file in the user's runtime folder; a copy that was killed or lost
// power leaves a lock that the next start recognises as stale and takes
// over, so a crash never locks the user out.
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
    // cannot be made at all (no such folder, no permission) the answer is
    // still true but nothing is held (see isHeld()). Never waits.
    bool tryAcquire();
    void release();
    bool isHeld() const;

    // True when this copy may go on. Otherwise shows "Application is already
    // running" and returns false; the caller then ends the program. The copy
    // that holds the lock is not touched.
    bool CheckPreviousInstance(MessageBoxes &messages);

    QString lockFilePath() const;

    static QString defaultLockFilePath();
    // The rule behind defaultLockFilePath(), with its inputs spelled out:
    // the runtime folder is private to the user; the shared temporary folder
    // is not, so there the user's name goes into the file name.
    static QString lockFilePathFor(const QString &runtimeFolder, const QString &tempFolder,
                                   const QString &userName);

private:
    QString m_path;
    QLockFile m_lock;
};
