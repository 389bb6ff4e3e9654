#include "LineCompute.h"

#include "rules/LogRule.h"
#include "rules/NumberReading.h"
#include "rules/NumberText.h"
#include "rules/SawnRule.h"
#include "ui/EntryKeys.h"

namespace tesvane::editor {

namespace {

bool unfilled(LineBox box, const QString &text)
{
    return ui::isUnfilled(text, promptsOf(box));
}

bool empty(const QString &text)
{
    return rules::trimBlanks(text).isEmpty();
}

LineOutcome outcomeOf(const LineInput &input, const rules::RuleResult &result, bool withHeight)
{
    LineOutcome outcome;
    if (!result.ok) {
        outcome.error = result.error;
        return outcome;
    }
    outcome.texts = {input.species, input.length,    input.width,
                     withHeight ? input.height : QString(),
                     input.count,  result.volumeText, input.price, result.valueText};
    return outcome;
}

} // namespace

std::optional<RequiredBox> firstUnfilledForCompute(const LineInput &input, bool sawn)
{
    if (unfilled(LineBox::Length, input.length))
        return RequiredBox::Length;
    if (unfilled(LineBox::Width, input.width))
        return RequiredBox::Width;
    if (unfilled(LineBox::Count, input.count))
        return RequiredBox::Count;
    if (sawn && unfilled(LineBox::Height, input.height))
        return RequiredBox::Height;
    if (unfilled(LineBox::Price, input.price))
        return RequiredBox::Price;
    if (empty(input.species))
        return RequiredBox::Species;
    return std::nullopt;
}

std::optional<RequiredBox> firstUnfilledForSave(const QString &species, const QString &customer,
                                                const QString &handler)
{
    if (empty(species))
        return RequiredBox::Species;
    if (empty(customer))
        return RequiredBox::Customer;
    if (empty(handler))
        return RequiredBox::Handler;
    return std::nullopt;
}

LineOutcome computedLine(const LineInput &input, bool sawn)
{
    if (sawn)
        return outcomeOf(input,
                         rules::sawnRule(input.length, input.width, input.height, input.count,
                                         input.price),
                         true);
    return outcomeOf(input, rules::logRule(input.length, input.width, input.count, input.price),
                     false);
}

LineOutcome changedLine(const LineInput &input, bool sawn)
{
    if (sawn)
        return computedLine(input, true);
    return outcomeOf(input,
                     rules::logRuleForChange(input.length, input.width, input.count, input.price),
                     false);
}

std::optional<QString> advancedDiameter(const QString &diameter, const QString &step,
                                        QString *error)
{
    const auto d = rules::readNumber(diameter);
    const auto s = rules::readNumber(step);
    if (!d || !s) {
        if (error)
            *error = QStringLiteral("跳径无法计算：“%1”不是有效的数字。").arg(d ? step : diameter);
        return std::nullopt;
    }
    return rules::generalText(*d + *s);
}

} // namespace tesvane::editor
