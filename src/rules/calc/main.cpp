#include "CalcCases.h"
#include "ScaleCases.h"

#include <cstdio>
#include <cstring>

using namespace tesvane::rules::calc;

int main(int argc, char **argv)
{
    if (argc == 1)
        return runBatch(stdin, stdout);

    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }

    if (argc == 2 && std::strcmp(argv[1], "scales") == 0) {
        std::fputs(scaleList().c_str(), stdout);
        return 0;
    }

    QStringList fields;
    for (int i = 1; i < argc; ++i)
        fields.append(QString::fromLocal8Bit(argv[i]));
    const CaseOutcome outcome = computeCase(fields);
    switch (outcome.status) {
    case CaseOutcome::Status::Computed:
        std::printf("%s\n", outcome.text.c_str());
        return 0;
    case CaseOutcome::Status::RuleFailed:
        std::fprintf(stderr, "tesvane-calc: %s\n", outcome.text.c_str());
        return 1;
    case CaseOutcome::Status::BadCase:
        break;
    }
    std::fprintf(stderr, "tesvane-calc: %s\n%s", outcome.text.c_str(), usage().c_str());
    return 2;
}
