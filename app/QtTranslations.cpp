#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLocale>

QtTranslations::QtTranslations(const QString &folder)
    : m_folder(folder)
{
}

QtTranslations::~QtTranslations()
{
    remove();
}

bool QtTranslations::install(const QLocale &locale)
{
    remove();
    // Qt's catalogues are named qtbase_<language>.qm; the locale's UI
    // languages are tried in order, each from the most to the least
    // specific name (pt_BR, then pt).
    if (!m_translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), m_folder))
        return false;
    m_installed = QCoreApplication::installTranslator(&m_translator);
    return m_installed;
}

void QtTranslations::remove()
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
    m_installed = false;
}
