#pragma once

#include <QString>
#include <QTranslator>

class QLocale;

// Qt's own catalogue for the user's language: the texts Qt itself puts on
// screen, such as the standard buttons of a message box. The program's own
// texts are not translated. Where no catalogue fits the language, Qt's
// built-in English stays, and nothing is said about it.
class QtTranslations
{
public:
    explicit QtTranslations(const QString &folder = installedFolder());
    ~QtTranslations();

    QtTranslations(const QtTranslations &) = delete;
    QtTranslations &operator=(const QtTranslations &) = delete;

    // Loads the catalogue for the locale's languages, in the user's order
    // of preference, and installs it in the application, in place of any
    // this object installed before. False when there is none.
    bool install(const QLocale &locale);

    // Where this platform keeps Qt's catalogues for the program: the Qt
    // installation's own folder on Linux, a folder beside the program on
    // Windows, where the installer puts them.
    static QString installedFolder();

private:
    void remove();

    QString m_folder;
    QTranslator m_translator;
    bool m_installed = false;
};
