#pragma once

#include <QStringList>
#include <cstdio>
#include <string>
#include <string_view>

namespace tesvane::rules::calc {

// The outcome of one case ("log L D N P" or "sawn L W H N P").
struct CaseOutcome
{
    enum class Status { Computed, RuleFailed, BadCase };
    Status status = Status::BadCase;
    // Computed: the result texts joined by tabs (log: single-piece volume,
    // line volume, line value; sawn: line volume, line value), an empty text
    // staying an empty field. Otherwise the message, UTF-8.
    std::string text;
};

// fields[0] is the kind, the rest the box texts in the rule's order.
CaseOutcome computeCase(const QStringList &fields);

// One line of batch input: fields separated by blanks or tabs; a trailing
// carriage return is ignored.
CaseOutcome computeLine(std::string_view line);

// The line written for a batch case: the result, or "error", a tab and the message.
std::string batchOutputLine(const CaseOutcome &outcome);

// Reads cases from `in` until its end and writes one line per case to `out`,
// in order. Returns the exit status: 0 when every case was computed, 1 when
// any failed.
int runBatch(std::FILE *in, std::FILE *out);

std::string usage();

} // namespace tesvane::rules::calc
