#include "app/InstanceGuard.h"

#include "app/AppTitle.h"
#include "app/MessageBoxes.h"
#include "app/PathChecks.h"
#include "app/StandardError.h"
#include "ProgramIdentity.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString programName = QStringLiteral(KELVARO_EXECUTABLE);

} // namespace

InstanceGuard::InstanceGuard()
    : InstanceGuard(defaultLockFilePath())
{
}

InstanceGuard::InstanceGuard(const QString &lockFilePath)
    : m_path(lockFilePath)
    , m_lock(lockFilePath)
{
    // Qt's default stale time is kept on purpose. A dead holder is found by
    // its process id at once; the age only matters when the id cannot tell
    // (a lock file cut short by a power loss, or an id that a new process of
    // the same name got after a reboot), and then a stale time of 0 would
    // refuse every start for good. A live holder is safe however old its
    // lock: it keeps the file locked at the system level, so it cannot be
    // removed from under it.
}

InstanceGuard::~InstanceGuard()
{
    release();
}

bool InstanceGuard::tryAcquire()
{
    if (m_lock.isLocked())
        return true;
    // No place for a lock says nothing about other copies either (see below).
    if (m_path.isEmpty()) {
        runUnguarded(QStringLiteral("there is no private folder for its lock"));
        return true;
    }
    const QString folder = QFileInfo(m_path).path();
    if (!PathChecks::makePrivateFolder(folder)) {
        runUnguarded(QStringLiteral("the folder for its lock, %1, cannot be made or is not private to the user")
                         .arg(QDir::toNativeSeparators(folder)));
        return true;
    }
    // Only the user's own plain file can be a lock. Anything else at its
    // name would hang the open (a FIFO) or lead elsewhere (a link), and is no
    // copy of the program: in the user's private folder only the user or the
    // administrator can have put it, so it goes.
    if ((PathChecks::ownEntryAt(m_path) == PathChecks::Kind::Other && !PathChecks::removeEntry(m_path))
        || removeLeftover(m_path) == Leftover::Stuck) {
        runUnguarded(QStringLiteral("%1 stands where its lock belongs and cannot be removed")
                         .arg(QDir::toNativeSeparators(m_path)));
        return true;
    }
    if (m_lock.tryLock(0)) {
        // Made with the umask's rights; it says who runs the program where.
        PathChecks::restrictToOwner(m_path);
        return true;
    }
    // Only a lock held by someone else means another copy. A folder we may
    // not write to says nothing about other copies, and refusing to start
    // over it would lock the user out of the program.
    if (m_lock.error() == QLockFile::LockFailedError)
        return false;
    runUnguarded(QStringLiteral("its lock %1 cannot be made").arg(QDir::toNativeSeparators(m_path)));
    return true;
}

void InstanceGuard::runUnguarded(const QString &why) const
{
    StandardError::say(QStringLiteral("runs without making sure that no other copy of it is running: ") + why + u'.');
}

void InstanceGuard::release()
{
    if (m_lock.isLocked())
        m_lock.unlock();
}

bool InstanceGuard::isHeld() const
{
    return m_lock.isLocked();
}

bool InstanceGuard::CheckPreviousInstance(MessageBoxes &messages)
{
    if (tryAcquire())
        return true;
    messages.show(MessageBoxes::Icon::Information, AppTitle::title(), QStringLiteral("Application is already running"));
    return false;
}

QString InstanceGuard::lockFilePath() const
{
    return m_path;
}

QString InstanceGuard::lockFilePathFor(const QString &runtimeFolder, const QString &cacheFolder,
                                       const QString &hostName)
{
    if (!runtimeFolder.isEmpty())
        return runtimeFolder + u'/' + programName + u".lock";
    if (!cacheFolder.isEmpty())
        return cacheFolder + u'/' + programName + u'/' + programName + u'-' + hostName + u".lock";
    return {};
}
