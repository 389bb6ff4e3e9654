#include "SheetWords.h"

#include <QCoreApplication>

namespace tesvane::compare {

namespace {

// The engine's Chinese names, listed for the translation tools: the titles
// themselves live with the scales.
[[maybe_unused]] const char *const scaleTitles[] = {
    QT_TRANSLATE_NOOP("ScaleTitle", "国标"),         QT_TRANSLATE_NOOP("ScaleTitle", "日本 JAS"),
    QT_TRANSLATE_NOOP("ScaleTitle", "JAS 北美材"),   QT_TRANSLATE_NOOP("ScaleTitle", "俄罗斯 GOST"),
    QT_TRANSLATE_NOOP("ScaleTitle", "布雷顿"),       QT_TRANSLATE_NOOP("ScaleTitle", "霍普斯"),
    QT_TRANSLATE_NOOP("ScaleTitle", "霍普斯（英制）"), QT_TRANSLATE_NOOP("ScaleTitle", "多伊尔"),
    QT_TRANSLATE_NOOP("ScaleTitle", "斯克里布纳"),   QT_TRANSLATE_NOOP("ScaleTitle", "国际 1/4 英寸"),
};
[[maybe_unused]] const char *const units[] = {
    QT_TRANSLATE_NOOP("VolumeUnit", "m³"),
    QT_TRANSLATE_NOOP("VolumeUnit", "霍普斯立方英尺"),
    QT_TRANSLATE_NOOP("VolumeUnit", "板英尺"),
    QT_TRANSLATE_NOOP("VolumeUnit", "十板英尺"),
};

} // namespace

QString scaleTitleText(const rules::scales::ScaleInfo &info)
{
    return QCoreApplication::translate("ScaleTitle", info.title.toUtf8().constData());
}

QString unitWords(rules::scales::VolumeUnit unit)
{
    return QCoreApplication::translate("VolumeUnit",
                                       rules::scales::unitText(unit).toUtf8().constData());
}

} // namespace tesvane::compare
