// Takes the instance lock at the path given as its argument, says on stdout
// whether it got it ("held", "free" when no lock could be made, "refused"),
// and keeps it until its input is closed or it is killed. Lets the tests
// put a second copy of the program in a separate process.
#include "app/InstanceGuard.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fputs("usage: lockholder <lock file>\n", stderr);
        return 2;
    }

    InstanceGuard guard(args.at(1));
    const bool alone = guard.tryAcquire();
    std::fputs(!alone ? "refused\n" : guard.isHeld() ? "held\n" : "free\n", stdout);
    std::fflush(stdout);
    if (!alone)
        return 1;

    while (std::getchar() != EOF) {
    }
    return 0;
}
