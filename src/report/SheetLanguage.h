#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

class QTranslator;

namespace tesvane::report {

// The language a sheet for someone else is printed in. Chinese is the
// program's own: its texts are the sources of the translations.
enum class SheetLanguage { Chinese, English };

// "zh" and "en", as the command line and the settings write them.
std::optional<SheetLanguage> sheetLanguageFromCode(const QString &code);
QString sheetLanguageCode(SheetLanguage language);

// While it lives, texts looked up through Qt's translation come in the
// language (the English translation is built into the program); Chinese
// needs none. Made and ended on the thread that lays the sheet out.
class SheetTranslation
{
public:
    explicit SheetTranslation(SheetLanguage language);
    ~SheetTranslation();
    SheetTranslation(const SheetTranslation &) = delete;
    SheetTranslation &operator=(const SheetTranslation &) = delete;

    // False when the translation could not be loaded (the texts stay
    // Chinese).
    bool isLoaded() const { return m_loaded; }

private:
    std::unique_ptr<QTranslator> m_translator;
    bool m_loaded = true;
};

// A date as the language writes it: Chinese sheets keep the stored
// yyyy-MM-dd, English ones write "1 Dec 2026". A text that is no date
// stays as it is.
QString sheetDate(SheetLanguage language, const QDate &date);
QString sheetDate(SheetLanguage language, const QString &stored);

// A plain number text ("-1234.567") as the language writes it: Chinese as
// it is, English with its thousands grouped ("-1,234.567").
QString sheetNumber(SheetLanguage language, const QString &plain);

} // namespace tesvane::report
