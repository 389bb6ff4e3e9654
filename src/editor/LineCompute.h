#pragma once

#include "LineEntry.h"
#include "TallyLine.h"

#include <QString>
#include <optional>

namespace tesvane::editor {

// The texts of the line edits and of the species box, as typed.
struct LineInput
{
    QString length;
    QString width; // width or diameter
    QString height;
    QString count;
    QString price;
    QString species;
};

// The boxes the required-field checks look at.
enum class RequiredBox { Length, Width, Count, Height, Price, Species, Customer, Handler };

// The first box a compute finds unfilled (empty or showing its prompt), in
// the order length, width, count, height (new sawn orders only), price,
// species; none when all are filled.
std::optional<RequiredBox> firstUnfilledForCompute(const LineInput &input, bool sawn);

// The first unfilled header box of a save: species, customer, handler.
std::optional<RequiredBox> firstUnfilledForSave(const QString &species, const QString &customer,
                                                const QString &handler);

// The column texts of a line made by the rule of the order's kind, or why
// there are none (the rule's message).
struct LineOutcome
{
    QString error;
    LineTexts texts;
    bool ok() const { return error.isEmpty(); }
};

// A new line: the sawn rule, or the log rule (高 stays empty).
LineOutcome computedLine(const LineInput &input, bool sawn);
// A changed line of a review order: the sawn rule, or the log rule for a
// change.
LineOutcome changedLine(const LineInput &input, bool sawn);

// The diameter after a log compute: the general text of diameter + step
// (14 + 2 gives 16, 14 + 2.5 gives 16.5); none, and *error, when either text
// is not a number.
std::optional<QString> advancedDiameter(const QString &diameter, const QString &step,
                                        QString *error);

} // namespace tesvane::editor
