#pragma once

#include <QByteArray>
#include <QString>

namespace tesvane::update {

enum class SignatureCheck { Valid, BadKey, BadSignature };

// Checks the Ed25519 signature of the exact bytes of the update list.
// publicKeyBase64: base64 of the raw 32-byte public key; signatureBase64:
// base64 of the 64-byte signature (surrounding blanks and line ends allowed).
SignatureCheck checkListSignature(const QByteArray &list, const QByteArray &signatureBase64,
                                  const QString &publicKeyBase64);

// True when the text is base64 of a 32-byte key.
bool isPublicKeyText(const QString &publicKeyBase64);

} // namespace tesvane::update
