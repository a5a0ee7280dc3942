#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Another process holding a lock file at a path until it is ended: to the
// instance lock, another copy of the program; QSettings' lock files are of
// the same kind. Tests that include this define LOCKHOLDER_PATH.
class LockHolder
{
public:
    // launcher, when given, starts the holder (a command and its arguments,
    // the holder's path and arguments appended): to run it with fewer rights.
    explicit LockHolder(const QString &lockPath, const QStringList &launcher = {})
    {
        QStringList command = launcher;
        command << QStringLiteral(LOCKHOLDER_PATH) << lockPath;
        m_process.setProgram(command.takeFirst());
        m_process.setArguments(command);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
    }
    ~LockHolder()
    {
        if (m_process.state() != QProcess::NotRunning)
            killHard();
    }

    // What the holder said about the lock; empty if it died without a word
    // or said nothing for a minute (a holder stuck opening the lock).
    QString answer()
    {
        if (!m_process.waitForStarted(60000))
            return {};
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(60000))
                return {};
        }
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }

    // SIGKILL on Unix: the holder gets no chance to tidy up.
    void killHard()
    {
        m_process.kill();
        m_process.waitForFinished(-1);
    }

    // Closes its input, which tells it to let go of the lock and end;
    // returns its exit status, or -1 if it crashed.
    int endNormally()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(-1);
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};
