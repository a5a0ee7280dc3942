#include "TestApp.h"
#include "TilesWith.h"
#include "reading/TileAttributes.h"
#include "reading/TileCatalogue.h"
#include "ui/controls/AccessibleRenewal.h"
#include "ui/controls/LinkLabel.h"
#include "ui/windows/DisplayWindow.h"
#include "ui/windows/ExitScreen.h"
#include "ui/windows/MainWindow.h"

#include <QAccessible>
#include <QAccessibleBridge>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QtPlugin>

// What an assistive client learns of the windows through the events the
// program's controls send. A client such as Debian 12's Orca reads an
// object's states once, when it first meets the object, and from then on
// changes them only as Qt 6.4's AT-SPI bridge tells it: "showing" when a
// control appears or goes, never "visible". These tests record every event
// through an accessibility bridge of their own, which Qt hands each event
// whether or not a client listens, and follow them the way such a client does.

namespace {

// A client that keeps what it reads.
class KeepingClient
{
public:
    struct Seen
    {
        bool visible = false;
        bool showing = false;
    };

    void hear(QAccessibleEvent *event)
    {
        QAccessibleInterface *iface = event->accessibleInterface();
        if (!iface)
            return;
        const QAccessible::Id id = QAccessible::uniqueId(iface);
        switch (event->type()) {
        case QAccessible::ObjectDestroyed:
            m_known.remove(id);
            return;
        case QAccessible::ObjectShow:
        case QAccessible::ObjectHide:
            meet(iface);
            m_known[id].showing = event->type() == QAccessible::ObjectShow;
            return;
        case QAccessible::DescriptionChanged:
            ++m_descriptionsHeard[iface->object()];
            meet(iface);
            return;
        default:
            // A client that hears of an object reads what it is then.
            meet(iface);
        }
    }

    // The object's states as this client holds them: as it first read them
    // and was told since, or read now if it never met the object.
    Seen sees(QObject *object) const
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
        const auto known = m_known.constFind(QAccessible::uniqueId(iface));
        return known != m_known.cend() ? *known : read(iface);
    }

    int descriptionsHeard(QObject *object) const { return m_descriptionsHeard.value(object); }
    void forgetDescriptions() { m_descriptionsHeard.clear(); }

    // A client that has never met the object: it reads it now.
    static Seen read(QAccessibleInterface *iface)
    {
        const QAccessible::State state = iface->state();
        // As the bridge maps the two states.
        const bool shown = !state.invisible && !state.offscreen;
        return {shown, shown};
    }

private:
    void meet(QAccessibleInterface *iface)
    {
        const QAccessible::Id id = QAccessible::uniqueId(iface);
        if (!m_known.contains(id))
            m_known.insert(id, read(iface));
    }

    QHash<QAccessible::Id, Seen> m_known;
    QHash<QObject *, int> m_descriptionsHeard;
};

KeepingClient *g_client = nullptr;

class RecordingBridge : public QAccessibleBridge
{
public:
    void setRootObject(QAccessibleInterface *) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent *event) override
    {
        if (g_client)
            g_client->hear(event);
    }
};

// The controls of the window (itself and the windows inside it aside) whose
// states the client holds otherwise than a client that meets them now.
QStringList heldOtherwise(const KeepingClient &client, QWidget *window)
{
    QStringList stale;
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (widget->window() != window)
            continue;
        const KeepingClient::Seen now = KeepingClient::read(QAccessible::queryAccessibleInterface(widget));
        const KeepingClient::Seen held = client.sees(widget);
        if (held.visible != now.visible)
            stale << widget->objectName() + (now.visible ? u" as not visible" : u" as visible");
        if (held.showing != now.showing)
            stale << widget->objectName() + (now.showing ? u" as not showing" : u" as showing");
    }
    return stale;
}

// The texts shown in the window's labels (the links aside) that a client
// meeting them now reads as not visible or not showing.
QStringList shownTextsHidden(QWidget *window)
{
    QStringList hidden;
    const auto labels = window->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (!label->isVisible() || label->text().isEmpty() || qobject_cast<LinkLabel *>(label))
            continue;
        const KeepingClient::Seen now = KeepingClient::read(QAccessible::queryAccessibleInterface(label));
        if (!now.visible || !now.showing)
            hidden << label->objectName();
    }
    return hidden;
}

// Renews the window's controls at the point its show event would, then says
// what a new client and the listening one get wrong about them (empty when
// nothing).
QString seenWrongAfterShowing(const KeepingClient &client, QWidget *window)
{
    AccessibleRenewal::renewInside(window);
    const QStringList hidden = shownTextsHidden(window);
    if (!hidden.isEmpty())
        return u"a new client reads as hidden: " + hidden.join(u", ");
    const QStringList stale = heldOtherwise(client, window);
    if (!stale.isEmpty())
        return u"the listening client holds " + stale.join(u", ");
    return {};
}

} // namespace

class RecordingBridgePlugin : public QAccessibleBridgePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "recordingbridge.json")

public:
    QAccessibleBridge *create(const QString &) override
    {
        // Qt keeps the bridges it is given for the whole run and never
        // deletes them: this one lives as long as the program.
        static RecordingBridge bridge;
        return &bridge;
    }
};

Q_IMPORT_PLUGIN(RecordingBridgePlugin)

class TestAssistiveClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { g_client = nullptr; }
    void readingIsSeenAsShown_data();
    void readingIsSeenAsShown();
    void exitScreenIsSeenAsShown();
    void readingIsDescribedOnce();
};

void TestAssistiveClient::readingIsSeenAsShown_data()
{
    QTest::addColumn<QList<int>>("tiles");
    const int wind = firstTileWith(TileAttributes::Panel::Wind);
    const int flower = firstTileWith(TileAttributes::Panel::Flower);
    const int season = firstTileWith(TileAttributes::Panel::Season);
    QTest::newRow("first reading, no attributes") << QList<int>{3};
    QTest::newRow("first reading, wind") << QList<int>{wind};
    QTest::newRow("wind after Back") << QList<int>{3, wind};
    QTest::newRow("flower after Back from a season") << QList<int>{season, flower};
    QTest::newRow("no attributes after Back from a wind") << QList<int>{wind, 3};
}

// A client that listened all along holds every control of the shown reading
// as one that has just started reads it, every text shown as visible and
// showing: the windows are filled while hidden, so the listening client has
// met the labels then.
void TestAssistiveClient::readingIsSeenAsShown()
{
#ifdef Q_OS_WIN
    QSKIP("Qt's AT-SPI bridge, whose events these are, is Linux's; Windows renews nothing");
#endif
    QFETCH(QList<int>, tiles);
    KeepingClient client;
    g_client = &client;
    TestApp app;
    for (int tile : std::as_const(tiles))
        app.random.values << ScriptedRandom::valueFor(tile);
    MainWindow &main = app.forms->frmMain();
    main.show();
    for (int i = 0; i < tiles.size(); ++i) {
        main.cmdFindMajong_Click();
        DisplayWindow &display = app.forms->frmDisplay();
        QVERIFY(display.isVisible());
        // A window renews its controls as it shows when a client listens,
        // which no client does in a test: the test does it at the same point.
        const QString wrong = seenWrongAfterShowing(client, &display);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        if (i + 1 < tiles.size()) {
            display.cmdOK_Click();
            AccessibleRenewal::renewInside(&main);
        }
    }
}

void TestAssistiveClient::exitScreenIsSeenAsShown()
{
#ifdef Q_OS_WIN
    QSKIP("Qt's AT-SPI bridge, whose events these are, is Linux's; Windows renews nothing");
#endif
    KeepingClient client;
    g_client = &client;
    TestApp app;
    app.random.values = {ScriptedRandom::valueFor(3)};
    MainWindow &main = app.forms->frmMain();
    main.show();
    // The reading builds the exit screen while it waits and loads it hidden.
    main.cmdFindMajong_Click();
    app.forms->frmDisplay().close();
    ExitScreen &screen = app.forms->frmExitScreen();
    QVERIFY(screen.isVisible());
    const QString wrong = seenWrongAfterShowing(client, &screen);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// Back holds the reading as its description, which a screen reader says
// when the window opens; each change is sent to every listening client, so
// each reading, and each load, changes it once.
void TestAssistiveClient::readingIsDescribedOnce()
{
    KeepingClient client;
    g_client = &client;
    TestApp app;
    app.random.values = {ScriptedRandom::valueFor(firstTileWith(TileAttributes::Panel::Season)),
                         ScriptedRandom::valueFor(3)};
    MainWindow &main = app.forms->frmMain();
    main.show();
    for (int reading = 1; reading <= 2; ++reading) {
        client.forgetDescriptions();
        main.cmdFindMajong_Click();
        DisplayWindow &display = app.forms->frmDisplay();
        auto *back = display.findChild<QPushButton *>(QStringLiteral("cmdOK"));
        QVERIFY(!back->accessibleDescription().isEmpty());
        // Once to clear it as the window loads (the first reading builds
        // the window then), once with the reading.
        QCOMPARE(client.descriptionsHeard(back), 2);
        display.cmdOK_Click();
    }
}

QTEST_MAIN(TestAssistiveClient)
#include "tst_assistiveclient.moc"
