// Draws every picture the program ships: the 42 tiles at 1x and 2x, the tile
// button, the icons, the Windows setup program's pictures, a contact sheet
// for review and the resource list.
// Usage: kelvaro-tilegen [output-folder]   (default: the repository's resources/)
#include "Artwork.h"
#include "FileWriters.h"
#include "TileFace.h"
#include "TileTable.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
constexpr int kIcoSizes[] = {16, 32, 48, 256};
// The 2x pictures say 192 dots per inch: the same physical size as the 1x
// ones, which is what they are.
constexpr int kSingleDpi = 96;
constexpr int kDoubleDpi = 192;

// The icons are named by the program's id (KELVARO_APP_ID, from the build).
QString iconPath(int size, const QString &appId)
{
    return QStringLiteral("icons/hicolor/%1x%1/apps/%2.png").arg(QString::number(size), appId);
}

// The icons as files: named with the id itself.
QString iconFile(int size)
{
    return iconPath(size, QStringLiteral(KELVARO_APP_ID));
}

// The icons as the resource list names them: by the CMake variable that holds
// the id, so the list states no id of its own.
QString iconEntry(int size)
{
    return iconPath(size, QStringLiteral("${KELVARO_APP_ID}"));
}

// The pictures the program carries, as a CMake list that
// resources/CMakeLists.txt hands to qt_add_resources: paths relative to the
// output folder, which are also their resource paths, except the icons, which
// the program asks for by short aliases.
QByteArray resourceList()
{
    QString text;
    QTextStream out(&text);
    out << "# Written by tools/tilegen; regenerate rather than edit.\n"
        << "set(KELVARO_ARTWORK\n";
    for (const char *folder : {"1x", "2x"}) {
        for (const TileEntry &t : tileTable())
            out << "    tiles/" << folder << '/' << t.key << '\n';
    }
    out << "    art/tile-button.jpg\n"
        << "    art/tile-button@2x.jpg\n";
    for (int size : kIconSizes)
        out << "    " << iconEntry(size) << '\n';
    out << ")\n";
    for (int size : kIconSizes)
        out << "set_source_files_properties(" << iconEntry(size) << "\n    PROPERTIES QT_RESOURCE_ALIAS icons/kelvaro-"
            << size << ".png)\n";
    out.flush();
    return text.toUtf8();
}

bool report(const QString &error)
{
    if (error.isEmpty())
        return true;
    std::fprintf(stderr, "kelvaro-tilegen: %s\n", qPrintable(error));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QDir out(args.size() > 1 ? args.at(1) : QStringLiteral(KELVARO_RESOURCES_DIR));

    // Without the font the glyph tiles would come out in whatever fallback
    // fontconfig picks; better to stop.
    const QStringList families = QFontDatabase::families();
    for (const QString &family : {chineseFontFamily(), QStringLiteral("DejaVu Sans")}) {
        if (!families.contains(family)) {
            report(QStringLiteral("font \"%1\" is not installed (fonts-wqy-microhei, "
                                  "fonts-dejavu-core)")
                       .arg(family));
            return 1;
        }
    }

    bool ok = true;
    QList<QImage> singles;
    for (const TileEntry &t : tileTable()) {
        const QString key = QString::fromLatin1(t.key);
        const QString single = out.filePath(QStringLiteral("tiles/1x/") + key);
        ok &= report(writeJpeg(renderTile(t, 1), single, kSingleDpi));
        ok &= report(writeJpeg(renderTile(t, 2), out.filePath(QStringLiteral("tiles/2x/") + key), kDoubleDpi));
        // The sheet shows the files as written, compression and all.
        singles.append(QImage(single));
    }
    ok &= report(writeJpeg(renderTileButton(1), out.filePath(QStringLiteral("art/tile-button.jpg")), kSingleDpi));
    ok &= report(writeJpeg(renderTileButton(2), out.filePath(QStringLiteral("art/tile-button@2x.jpg")), kDoubleDpi));

    QList<QImage> icoImages;
    for (int size : kIconSizes) {
        const QImage icon = renderIcon(size);
        ok &= report(writePng(icon, out.filePath(iconFile(size))));
        if (std::find(std::begin(kIcoSizes), std::end(kIcoSizes), size) != std::end(kIcoSizes))
            icoImages.append(icon);
    }
    ok &= report(writeFile(out.filePath(QStringLiteral("icons/kelvaro.ico")), buildIco(icoImages)));

    // The setup program's pictures, at 100 % and 150 % (its pages choose).
    for (const auto &[scale, suffix] : {std::pair{1.0, ""}, std::pair{1.5, "@150"}}) {
        ok &= report(writeBmp(renderSetupWelcome(scale),
                              out.filePath(QStringLiteral("setup/welcome%1.bmp").arg(QLatin1String(suffix)))));
        ok &= report(writeBmp(renderSetupHeader(scale),
                              out.filePath(QStringLiteral("setup/header%1.bmp").arg(QLatin1String(suffix)))));
    }

    ok &= report(writePng(renderContactSheet(singles), out.filePath(QStringLiteral("tiles/contact-sheet.png"))));
    ok &= report(writeFile(out.filePath(QStringLiteral("artwork.cmake")), resourceList()));

    if (ok)
        std::printf("kelvaro-tilegen: pictures written to %s\n",
                    qPrintable(QDir::toNativeSeparators(out.absolutePath())));
    return ok ? 0 : 1;
}
