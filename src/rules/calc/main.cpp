#include "CalcCases.h"
#include "ScaleCases.h"

#include "cli/CheckedOutput.h"

#include <cstdio>
#include <cstring>

using namespace tesvane::rules::calc;

namespace {

// Standard output that could not be written (a full disk) is a failure.
int printed(const std::string &text, int exitCode)
{
    const QString failure = tesvane::cli::writeChecked(stdout, QString::fromStdString(text));
    if (failure.isEmpty())
        return exitCode;
    std::fputs(("tesvane-calc: " + failure + QLatin1Char('\n')).toUtf8().constData(), stderr);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 1)
        return runBatch(stdin, stdout);

    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        return printed(usage(), 0);
    }

    if (argc == 2 && std::strcmp(argv[1], "scales") == 0) {
        return printed(scaleList(), 0);
    }

    QStringList fields;
    for (int i = 1; i < argc; ++i)
        fields.append(QString::fromLocal8Bit(argv[i]));
    const CaseOutcome outcome = computeCase(fields);
    switch (outcome.status) {
    case CaseOutcome::Status::Computed:
        return printed(outcome.text + '\n', 0);
    case CaseOutcome::Status::RuleFailed:
        std::fprintf(stderr, "tesvane-calc: %s\n", outcome.text.c_str());
        return 1;
    case CaseOutcome::Status::BadCase:
        break;
    }
    std::fprintf(stderr, "tesvane-calc: %s\n%s", outcome.text.c_str(), usage().c_str());
    return 2;
}
