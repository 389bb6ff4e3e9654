#include "CalcCases.h"

#include "ScaleCases.h"
#include "cli/CheckedOutput.h"
#include "rules/LogRule.h"
#include "rules/NumberReading.h"
#include "rules/SawnRule.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <vector>

namespace tesvane::rules::calc {

namespace {

constexpr std::string_view logKind = "log";
constexpr std::string_view sawnKind = "sawn";
constexpr std::string_view scaleKind = "scale";

CaseOutcome badCase(std::string message)
{
    return {CaseOutcome::Status::BadCase, std::move(message)};
}

void appendAscii(std::string &out, const QString &text)
{
    // Result texts are digits, "-" and "." only.
    for (const QChar c : text)
        out.push_back(static_cast<char>(c.unicode()));
}

CaseOutcome fromResult(const RuleResult &result, bool withPiece)
{
    if (!result.ok)
        return {CaseOutcome::Status::RuleFailed, result.error.toStdString()};
    CaseOutcome outcome{CaseOutcome::Status::Computed, {}};
    outcome.text.reserve(40);
    if (withPiece) {
        appendAscii(outcome.text, result.pieceVolumeText);
        outcome.text.push_back('\t');
    }
    appendAscii(outcome.text, result.volumeText);
    outcome.text.push_back('\t');
    appendAscii(outcome.text, result.valueText);
    return outcome;
}

// The window's number boxes take no minus sign, so no tally line has a
// negative size, count or price; the calculator refuses them as well
// ("-0" included, as the window refuses the sign itself).
std::optional<CaseOutcome> negativeInput(const QStringList &fields,
                                         std::initializer_list<const char *> labels)
{
    qsizetype field = 1;
    for (const char *label : labels) {
        const QString &text = fields[field++];
        const auto number = readNumber(text);
        if (number && std::signbit(*number))
            return CaseOutcome{CaseOutcome::Status::RuleFailed,
                               std::string(label) + "“" + text.trimmed().toStdString() + "”不能为负数。"};
    }
    return std::nullopt;
}

// A tally line holds whole pieces (the database column is whole).
std::optional<CaseOutcome> fractionalCount(const QString &text)
{
    const auto number = readNumber(text);
    if (number && std::isfinite(*number) && *number != std::trunc(*number))
        return CaseOutcome{CaseOutcome::Status::RuleFailed,
                           "根数“" + text.trimmed().toStdString() + "”必须是整数。"};
    return std::nullopt;
}

// A sawn piece without length, width or height has no volume, as a log
// without diameter has none.
std::optional<CaseOutcome> zeroSize(const QStringList &fields,
                                    std::initializer_list<const char *> labels)
{
    qsizetype field = 1;
    for (const char *label : labels) {
        const QString &text = fields[field++];
        const auto number = readNumber(text);
        if (number && *number == 0)
            return CaseOutcome{CaseOutcome::Status::RuleFailed,
                               std::string(label) + "“" + text.trimmed().toStdString()
                                   + "”为 0，无法计算材积。"};
    }
    return std::nullopt;
}

// Input echoed in a message must not steer the terminal or split the
// output line: control characters become "?".
void replaceControlCharacters(std::string &message)
{
    QString text = QString::fromStdString(message);
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    message = text.toStdString();
}

bool isSeparator(char c)
{
    return c == ' ' || c == '\t';
}


CaseOutcome computeFields(const QStringList &fields)
{
    if (fields.isEmpty())
        return badCase("空行：应为 log L D N P、sawn L W H N P 或 scale NAME L D [N]。");
    const QString &kind = fields.first();
    if (kind == QLatin1String(logKind.data(), logKind.size())) {
        if (fields.size() != 5)
            return badCase("log 需要 4 个数：长 径 根数 单价（得到 " + std::to_string(fields.size() - 1) + " 个）。");
        if (auto refused = negativeInput(fields, {"长度", "径级", "根数", "单价"}))
            return *refused;
        if (auto refused = fractionalCount(fields[3]))
            return *refused;
        return fromResult(logRule(fields[1], fields[2], fields[3], fields[4]), true);
    }
    if (kind == QLatin1String(sawnKind.data(), sawnKind.size())) {
        if (fields.size() != 6)
            return badCase("sawn 需要 5 个数：长 宽 高 根数 单价（得到 " + std::to_string(fields.size() - 1) + " 个）。");
        if (auto refused = negativeInput(fields, {"长度", "宽度", "高度", "根数", "单价"}))
            return *refused;
        if (auto refused = zeroSize(fields, {"长度", "宽度", "高度"}))
            return *refused;
        if (auto refused = fractionalCount(fields[4]))
            return *refused;
        return fromResult(sawnRule(fields[1], fields[2], fields[3], fields[4], fields[5]), false);
    }
    if (kind == QLatin1String(scaleKind.data(), scaleKind.size()))
        return computeScaleCase(fields);
    return badCase("未知的类别“" + kind.toStdString() + "”：应为 log、sawn 或 scale。");
}

} // namespace

CaseOutcome computeCase(const QStringList &fields)
{
    CaseOutcome outcome = computeFields(fields);
    if (outcome.status != CaseOutcome::Status::Computed)
        replaceControlCharacters(outcome.text);
    return outcome;
}

CaseOutcome computeLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    QStringList fields;
    fields.reserve(6);
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSeparator(line[i]))
            ++i;
        const std::size_t begin = i;
        while (i < line.size() && !isSeparator(line[i]))
            ++i;
        if (i > begin)
            fields.append(QString::fromUtf8(line.data() + begin, static_cast<qsizetype>(i - begin)));
    }
    return computeCase(fields);
}

std::string batchOutputLine(const CaseOutcome &outcome)
{
    if (outcome.status == CaseOutcome::Status::Computed)
        return outcome.text;
    return "error\t" + outcome.text;
}

int runBatch(std::FILE *in, std::FILE *out)
{
    static char outputBuffer[1 << 16];
    std::setvbuf(out, outputBuffer, _IOFBF, sizeof outputBuffer);
    bool anyFailed = false;
    const auto runLine = [&](std::string_view text) {
        const CaseOutcome outcome = computeLine(text);
        anyFailed = anyFailed || outcome.status != CaseOutcome::Status::Computed;
        const std::string output = batchOutputLine(outcome);
        std::fwrite(output.data(), 1, output.size(), out);
        std::fputc('\n', out);
    };
    // Read in blocks and cut at each newline; a line longer than a block
    // collects in `pending`, and a last line without a newline still counts.
    static char inputBuffer[1 << 16];
    std::string pending;
    std::size_t got = 0;
    while ((got = std::fread(inputBuffer, 1, sizeof inputBuffer, in)) > 0) {
        const std::string_view block(inputBuffer, got);
        std::size_t start = 0;
        for (std::size_t end = block.find('\n'); end != std::string_view::npos;
             start = end + 1, end = block.find('\n', start)) {
            if (pending.empty()) {
                runLine(block.substr(start, end - start));
            } else {
                pending.append(block.substr(start, end - start));
                runLine(pending);
                pending.clear();
            }
        }
        pending.append(block.substr(start));
        // Output that cannot be written (a full disk) stops the run.
        if (std::ferror(out))
            break;
    }
    if (!pending.empty() && !std::ferror(out))
        runLine(pending);
    cli::CheckedOutput checked(out);
    if (!checked.finish()) {
        std::fputs(("tesvane-calc: " + checked.failure() + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return 1;
    }
    return anyFailed ? 1 : 0;
}

std::string usage()
{
    return "用法：\n"
           "  tesvane-calc log L D N P       原木：长(米) 径(厘米) 根数 单价(元/立方米)\n"
           "                                 输出 单根材积<TAB>材积<TAB>价值\n"
           "  tesvane-calc sawn L W H N P    锯材：长(米) 宽(厘米) 高(厘米) 根数 单价(元/立方米)\n"
           "                                 输出 材积<TAB>价值\n"
           "  tesvane-calc scale NAME L D [N]\n"
           "                                 按材积规则 NAME 计算：长 径（该规则的单位；hoppus 的 D 为中央围长）\n"
           "                                 根数 N 默认 1；输出 单根材积<TAB>N 根材积\n"
           "  tesvane-calc scales            列出各材积规则的名称、输入和单位\n"
           "  tesvane-calc                   从标准输入逐行读取 \"log L D N P\"、\"sawn L W H N P\"\n"
           "                                 或 \"scale NAME L D [N]\"\n"
           "                                 （以空格或制表符分隔），每行输出一行结果；\n"
           "                                 无法计算的行输出 error<TAB>原因。\n"
           "退出码：0 全部算出；1 有无法计算的情况；2 用法错误。\n";
}

} // namespace tesvane::rules::calc
