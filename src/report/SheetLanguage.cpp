#include "SheetLanguage.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace tesvane::report {

namespace {

const QLocale english(QLocale::English, QLocale::UnitedKingdom);

} // namespace

std::optional<SheetLanguage> sheetLanguageFromCode(const QString &code)
{
    if (code == QLatin1String("zh"))
        return SheetLanguage::Chinese;
    if (code == QLatin1String("en"))
        return SheetLanguage::English;
    return std::nullopt;
}

QString sheetLanguageCode(SheetLanguage language)
{
    return language == SheetLanguage::English ? QStringLiteral("en") : QStringLiteral("zh");
}

SheetTranslation::SheetTranslation(SheetLanguage language)
{
    if (language == SheetLanguage::Chinese)
        return;
    m_translator = std::make_unique<QTranslator>();
    m_loaded = m_translator->load(QStringLiteral(":/i18n/tesvane_en.qm"))
               && QCoreApplication::installTranslator(m_translator.get());
}

SheetTranslation::~SheetTranslation()
{
    if (m_translator && m_loaded)
        QCoreApplication::removeTranslator(m_translator.get());
}

QString sheetDate(SheetLanguage language, const QDate &date)
{
    if (language == SheetLanguage::English)
        return english.toString(date, QStringLiteral("d MMM yyyy"));
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString sheetDate(SheetLanguage language, const QString &stored)
{
    const QDate date = QDate::fromString(stored, QStringLiteral("yyyy-MM-dd"));
    if (language == SheetLanguage::Chinese || !date.isValid())
        return stored;
    return sheetDate(language, date);
}

QString sheetNumber(SheetLanguage language, const QString &plain)
{
    if (language == SheetLanguage::Chinese)
        return plain;
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString digits = negative ? plain.mid(1) : plain;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? digits : digits.left(point);
    bool ok = false;
    const qulonglong wholeValue = whole.toULongLong(&ok);
    if (!ok)
        return plain;
    return (negative ? QStringLiteral("-") : QString()) + english.toString(wholeValue)
           + (point < 0 ? QString() : digits.mid(point));
}

} // namespace tesvane::report
