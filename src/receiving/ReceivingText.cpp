#include "ReceivingText.h"

#include <QStringList>

namespace tesvane::receiving {

namespace {

const QString none = QStringLiteral("-");

// "-0.00" says nothing a "0.00" does not.
QString twoDecimals(double value)
{
    QString text = QString::number(value, 'f', 2);
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    return text;
}

QString row(const ReceivingCheck &check, const QString &label, const BundleCheck &bundle)
{
    const bool volumes = bundle.volumesKnown();
    QStringList cells{label};
    cells << (bundle.declared ? QString::number(bundle.declaredPieces) : none)
          << (bundle.received ? QString::number(bundle.receivedPieces) : none)
          << (bundle.declared && bundle.declaredVolumeKnown ? check.volumeText(bundle.declaredVolume)
                                                           : none)
          << (bundle.received && bundle.receivedVolumeKnown ? check.volumeText(bundle.receivedVolume)
                                                            : none)
          << (volumes ? check.volumeText(bundle.difference()) : none);
    const QString percent = percentText(bundle.differencePercent());
    cells << (percent.isEmpty() ? none : percent)
          << (bundle.received && bundle.gbVolumeKnown ? bundle.gbVolume.fixedText(4) : none);
    return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

} // namespace

QString bundleLabel(const QString &bundle)
{
    return bundle.isEmpty() ? QStringLiteral("no bundle") : bundle;
}

QString percentText(std::optional<double> percent)
{
    return percent ? twoDecimals(*percent) : QString();
}

QString moneyText(std::optional<double> value)
{
    return value ? twoDecimals(*value) : QString();
}

QString receivingText(const ReceivingCheck &check, std::optional<double> price)
{
    QString text = QStringLiteral("bundle\tdeclared_pieces\treceived_pieces\tdeclared_volume\t"
                                  "received_volume\tdifference\tdifference_pct\tgb_volume\n");
    for (const BundleCheck &bundle : check.bundles)
        text += row(check, bundleLabel(bundle.bundle), bundle);
    text += row(check, QStringLiteral("total"), check.total);
    if (price) {
        const QString claim = moneyText(check.claim(*price));
        text += QStringLiteral("claim\t\t\t\t\t%1\t\t\n").arg(claim.isEmpty() ? none : claim);
    }
    return text;
}

} // namespace tesvane::receiving
