#include "YardJson.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace tesvane::yard::json {

bool checkKeys(const QJsonObject &object, const QStringList &allowed, const QStringList &required,
               const QString &what, QString *error)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!allowed.contains(it.key())) {
            *error = QStringLiteral("%1中有未知的字段“%2”。").arg(what, it.key().left(40));
            return false;
        }
    }
    for (const QString &key : required) {
        if (!object.contains(key)) {
            *error = QStringLiteral("%1缺少字段“%2”。").arg(what, key);
            return false;
        }
    }
    return true;
}

std::optional<QJsonObject> readObject(const QByteArray &body, const QStringList &allowed,
                                      const QStringList &required, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("请求不是有效的 JSON 对象。");
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    if (!checkKeys(object, allowed, required, QStringLiteral("请求"), error))
        return std::nullopt;
    return object;
}

std::optional<QString> text(const QJsonValue &value, const QString &label, qsizetype maxLength,
                            QString *error)
{
    if (!value.isString()) {
        *error = QStringLiteral("%1必须是文字。").arg(label);
        return std::nullopt;
    }
    const QString trimmed = value.toString().trimmed();
    if (trimmed.size() > maxLength) {
        *error = QStringLiteral("%1太长（最多 %2 个字）。").arg(label).arg(maxLength);
        return std::nullopt;
    }
    return trimmed;
}

std::optional<QString> numberText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return std::nullopt;
}

} // namespace tesvane::yard::json
