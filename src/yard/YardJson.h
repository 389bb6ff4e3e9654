#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

// Strict reading of the API's request bodies: an object with only the
// documented keys, each of its documented type.
namespace tesvane::yard::json {

// The object of a body, or none and *error: not JSON, not an object, a key
// not in allowed, or a key of required missing.
std::optional<QJsonObject> readObject(const QByteArray &body, const QStringList &allowed,
                                      const QStringList &required, QString *error);
// The same for an object inside a body (a line); what names it in messages.
bool checkKeys(const QJsonObject &object, const QStringList &allowed, const QStringList &required,
               const QString &what, QString *error);

// A string value, trimmed, of at most maxLength characters; none and
// *error when it is no string or too long. label names it.
std::optional<QString> text(const QJsonValue &value, const QString &label, qsizetype maxLength,
                            QString *error);

// A size as typed: a string, or a JSON number written back as text.
std::optional<QString> numberText(const QJsonValue &value);

} // namespace tesvane::yard::json
