#include "PriceEntryRules.h"

#include "ui/EntryKeys.h"

namespace tesvane::settings {

QString widthPrompt(PriceKind kind)
{
    return kind == PriceKind::Log ? prompts::diameter : prompts::width;
}

QStringList promptsOf(PriceField field)
{
    switch (field) {
    case PriceField::Length:
        return {prompts::length};
    case PriceField::Width:
        return {prompts::width, prompts::diameter};
    case PriceField::Height:
        return {prompts::height};
    case PriceField::Price:
        return {prompts::price};
    }
    return {};
}

bool isUnfilled(PriceField field, const QString &text)
{
    return ui::isUnfilled(text, promptsOf(field));
}

std::optional<PriceField> firstUnfilled(PriceKind kind, const PriceTexts &texts)
{
    if (isUnfilled(PriceField::Length, texts.length))
        return PriceField::Length;
    if (isUnfilled(PriceField::Width, texts.width))
        return PriceField::Width;
    if (kind == PriceKind::Sawn && isUnfilled(PriceField::Height, texts.height))
        return PriceField::Height;
    if (isUnfilled(PriceField::Price, texts.price))
        return PriceField::Price;
    return std::nullopt;
}

QString fieldName(PriceField field, PriceKind kind)
{
    switch (field) {
    case PriceField::Length:
        return QStringLiteral("长（M）");
    case PriceField::Width:
        return kind == PriceKind::Log ? QStringLiteral("径（CM）") : QStringLiteral("宽（CM）");
    case PriceField::Height:
        return QStringLiteral("高（CM）");
    case PriceField::Price:
        return QStringLiteral("单价（元）");
    }
    return {};
}

} // namespace tesvane::settings
