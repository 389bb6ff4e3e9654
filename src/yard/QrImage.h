#pragma once

#include <QImage>
#include <QString>

namespace tesvane::yard {

// The QR code of text (error correction M), black modules on white with a
// quiet zone of four modules, each module moduleSize pixels square. A null
// image when the text cannot be encoded.
QImage qrImage(const QString &text, int moduleSize);

} // namespace tesvane::yard
