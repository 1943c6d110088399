#include "cli/batch_checks.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/batch_common.h"
#include "cli/batch_programs.h"
#include "core/check_file.h"
#include "core/check_run.h"
#include "core/core.h"
#include "core/source_file.h"
#include "platform/posix.h"
#include "targets/registry.h"
#include "text/convert.h"
#include "text/texts.h"

namespace tz {

namespace {

enum class ReportFormat { kText, kTap, kJunit, kCsv };

struct ChecksOptions {
  std::string checkFile;
  std::vector<std::string> programs;  // files and folders, as given
  ReportFormat format = ReportFormat::kText;
  bool details = false;  // csv: a row per case with its failure text
  std::string output;    // empty: standard output
};

int ParseChecksOptions(int argc, char** argv, ChecksOptions& o, std::FILE* err) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--test") continue;
    if (arg == "--details") {
      o.details = true;
      continue;
    }
    if (arg == "--format" || arg == "-o") {
      if (i + 1 >= argc) {
        PrintBatchText(err, text::kBatchMissingValue, arg);
        return 2;
      }
      const std::string value = argv[++i];
      if (arg == "-o" && value.empty()) {
        PrintBatchText(err, text::kBatchEmptyName, arg);
        return 2;
      }
      if (arg == "-o") {
        o.output = value;
      } else if (value == "tap") {
        o.format = ReportFormat::kTap;
      } else if (value == "junit") {
        o.format = ReportFormat::kJunit;
      } else if (value == "csv") {
        o.format = ReportFormat::kCsv;
      } else if (value == "text") {
        o.format = ReportFormat::kText;
      } else {
        PrintBatchText(err, text::kCheckBadFormat);
        return 2;
      }
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      PrintBatchText(err, text::kBatchUnknownOption, arg);
      return 2;
    }
    if (o.checkFile.empty()) {
      o.checkFile = arg;
    } else {
      o.programs.push_back(arg);
    }
  }
  if (o.checkFile.empty() || o.programs.empty()) {
    PrintBatchText(err, text::kCheckMissingPrograms);
    return 2;
  }
  if (o.details && o.format != ReportFormat::kCsv) {
    PrintBatchText(err, text::kCheckDetailsNeedCsv);
    return 2;
  }
  return 0;
}

struct CaseReport {
  std::string name;     // UTF-8
  bool passed = false;
  std::string message;  // UTF-8; empty when passed
  int points = 1;       // what the case is worth
  int earned = 0;       // points when passed, else 0
};

struct ProgramReport {
  std::string path;    // the program, or the student's folder that holds it
  std::string errors;  // the assembler's, as --check prints them
  std::string fault;   // why there is no program to run (UTF-8); empty: there is
  std::vector<CaseReport> cases;
  int failed = 0;
  int earned = 0;
  int possible = 0;
  // The check file does not fit the program's symbols: no case was run.
  bool checkFileError = false;
};

std::string Summary(const ProgramReport& r) {
  char line[160];
  const int total = static_cast<int>(r.cases.size());
  std::snprintf(line, sizeof line, text::kCheckSummary, total, total - r.failed, r.failed);
  std::string out = r.path + ": " + Cp857ToUtf8(line);
  std::snprintf(line, sizeof line, text::kCheckSummaryPoints, r.earned, r.possible);
  return out + Cp857ToUtf8(line);
}

// A program that could not be run gives one line saying why in place of its
// cases; the summary counts them failed.
std::string TextReport(const std::vector<ProgramReport>& reports) {
  const std::string passed = Cp857ToUtf8(text::kCheckPassed);
  const std::string failed = Cp857ToUtf8(text::kCheckFailed);
  std::string out;
  for (const ProgramReport& r : reports) {
    if (!r.fault.empty()) {
      out += r.path + ": " + r.fault + "\n";
    } else {
      for (const CaseReport& c : r.cases) {
        out += r.path + ": " + c.name + ": " + (c.passed ? passed : failed + ": " + c.message) +
               "\n";
      }
    }
    out += Summary(r) + "\n";
  }
  return out;
}

// A TAP description may not hold "#" (the directive mark) unescaped.
std::string TapEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '#' || c == '\\') out += '\\';
    out += c == '\n' ? ' ' : c;
  }
  return out;
}

// A double-quoted YAML scalar.
std::string YamlQuoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c == '\n' ? ' ' : c;
  }
  return out + "\"";
}

std::string TapReport(const std::vector<ProgramReport>& reports) {
  size_t total = 0;
  for (const ProgramReport& r : reports) total += r.cases.size();
  std::string out = "TAP version 13\n1.." + std::to_string(total) + "\n";
  size_t n = 0;
  for (const ProgramReport& r : reports) {
    for (const CaseReport& c : r.cases) {
      out += std::string(c.passed ? "ok " : "not ok ") + std::to_string(++n) + " - " +
             TapEscape(r.path + ": " + c.name) + "\n  ---\n";
      if (!c.passed) out += "  message: " + YamlQuoted(c.message) + "\n";
      out += "  points: " + std::to_string(c.earned) + "\n  possible: " +
             std::to_string(c.points) + "\n  ...\n";
    }
    out += "# " + Summary(r) + "\n";
  }
  return out;
}

std::string XmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // XML 1.0 admits no other control character.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t') out += c;
        break;
    }
  }
  return out;
}

std::string Property(int indent, const char* name, int value) {
  return std::string(static_cast<size_t>(indent), ' ') + "<property name=\"" + name +
         "\" value=\"" + std::to_string(value) + "\"/>\n";
}

// One field of RFC 4180: quoted when it holds a comma, a quote, a line end or
// outer blanks, its quotes doubled. A text a spreadsheet would take for a
// formula (a folder's name is the student's choice) gets a leading "'".
std::string CsvField(std::string s) {
  if (!s.empty() && s.front() != '\0' && std::strchr("=+-@\t\r", s.front()) != nullptr) {
    s.insert(0, 1, '\'');
  }
  const bool quote = s.find_first_of(",\"\r\n") != std::string::npos ||
                     (!s.empty() && (s.front() == ' ' || s.back() == ' '));
  if (!quote) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CsvRow(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i != 0) out += ',';
    out += CsvField(fields[i]);
  }
  return out + "\r\n";
}

// The gradebook: a header (the program, each case, the total), then a row per
// program with the points of each case and their total. With details, a row
// per case follows its program's, the verdict in that case's column. UTF-8
// with a byte-order mark (spreadsheets take the file as UTF-8 then), CR LF.
std::string CsvReport(const CheckFile& file, const std::vector<ProgramReport>& reports,
                      bool details) {
  std::vector<std::string> header = {Cp857ToUtf8(text::kCheckCsvProgram)};
  for (const CheckCase& c : file.cases) header.push_back(c.name);
  header.push_back(Cp857ToUtf8(text::kCheckCsvTotal));
  std::string out = "\xEF\xBB\xBF" + CsvRow(header);
  const std::string passed = Cp857ToUtf8(text::kCheckPassed);
  const std::string failed = Cp857ToUtf8(text::kCheckFailed);
  for (const ProgramReport& r : reports) {
    std::vector<std::string> row = {r.path};
    for (const CaseReport& c : r.cases) row.push_back(std::to_string(c.earned));
    row.push_back(std::to_string(r.earned));
    out += CsvRow(row);
    if (!details) continue;
    for (size_t i = 0; i < r.cases.size(); ++i) {
      std::vector<std::string> detail(header.size());
      detail[0] = r.path;
      const CaseReport& c = r.cases[i];
      detail[i + 1] = c.passed ? passed : failed + ": " + c.message;
      out += CsvRow(detail);
    }
  }
  return out;
}

std::string JunitReport(const std::string& checkFile, const std::vector<ProgramReport>& reports) {
  size_t total = 0;
  int failures = 0;
  for (const ProgramReport& r : reports) {
    total += r.cases.size();
    failures += r.failed;
  }
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"" +
                    XmlEscape(checkFile) + "\" tests=\"" + std::to_string(total) +
                    "\" failures=\"" + std::to_string(failures) + "\" errors=\"0\">\n";
  for (const ProgramReport& r : reports) {
    const std::string suite = XmlEscape(r.path);
    out += "  <testsuite name=\"" + suite + "\" tests=\"" + std::to_string(r.cases.size()) +
           "\" failures=\"" + std::to_string(r.failed) + "\" errors=\"0\">\n" +
           "    <properties>\n" + Property(6, "points", r.earned) +
           Property(6, "possible", r.possible) + "    </properties>\n";
    for (const CaseReport& c : r.cases) {
      out += "    <testcase classname=\"" + suite + "\" name=\"" + XmlEscape(c.name) + "\">\n" +
             "      <properties>\n" + Property(8, "points", c.earned) +
             Property(8, "possible", c.points) + "      </properties>\n";
      if (!c.passed) out += "      <failure message=\"" + XmlEscape(c.message) + "\"/>\n";
      out += "    </testcase>\n";
    }
    if (!r.errors.empty()) out += "    <system-err>" + XmlEscape(r.errors) + "</system-err>\n";
    out += "  </testsuite>\n";
  }
  return out + "</testsuites>\n";
}

// Assembles the program for the file's processor and runs every case; the
// assembler's errors, and the check file's mistakes that the program's
// symbols show, go to err. An input without a program, or a program that
// cannot be read, fails every case with the reason as its message. False when
// the input is an error of the run (unreadable, or ambiguous).
bool CheckProgram(const ProcessorRegistry& processors, const CheckFile& file,
                  const std::string& checkPath, const CheckInput& input, ProgramReport& report,
                  std::FILE* err) {
  report.path = input.name;
  report.fault = input.fault;
  auto core = std::make_unique<Core>();
  processors.Attach(*core);
  std::string why;
  int rc = 2;
  if (report.fault.empty()) {
    rc = LoadAndAssembleForBatch(*core, input.path.c_str(), file.cpu, why);
    if (rc == 2) {
      report.fault = Cp857ToUtf8(text::kCheckNotRead) + ": " + why;
      if (input.path != input.name) report.fault += " (" + input.path + ")";
    }
    if (rc == 1) {
      report.errors = why + FormatBatchErrors(*core, input.path);
      std::fputs(report.errors.c_str(), err);
    }
  }
  if (rc == 0) {
    const std::vector<CheckFileError> errors = CheckFileErrorsForProgram(*core, core->text, file);
    if (!errors.empty()) {
      std::fputs(FormatCheckFileErrors(checkPath, errors).c_str(), err);
      report.checkFileError = true;
      return true;
    }
  }
  for (const CheckCase& c : file.cases) {
    CaseReport cr;
    cr.name = c.name;
    cr.points = c.points;
    if (!report.fault.empty()) {
      cr.message = report.fault;
    } else if (rc != 0) {
      cr.message = Cp857ToUtf8(text::kCheckNotAssembled);
    } else {
      const CheckCaseResult result = RunCheckCase(*core, core->text, file, c);
      cr.passed = result.passed;
      cr.message = Cp857ToUtf8(JoinMismatches(result));
    }
    cr.earned = cr.passed ? c.points : 0;
    if (!cr.passed) ++report.failed;
    report.earned += cr.earned;
    report.possible += c.points;
    report.cases.push_back(std::move(cr));
  }
  return input.fault.empty() ? rc != 2 : !input.error;
}

// Programs assembled for the check file's processor though their extension
// names another: said once, naming them.
void WarnOfOtherProcessors(const Core& core, const CheckFile& file,
                           const std::vector<CheckInput>& inputs, std::FILE* err) {
  std::vector<std::string> others;
  for (const CheckInput& in : inputs) {
    const int cpu = in.path.empty() ? -1 : CpuForExtension(core, in.path);
    if (cpu >= 0 && cpu != file.cpu) others.push_back(in.path);
  }
  if (others.empty()) return;
  const char* name = core.processors[static_cast<size_t>(file.cpu)]->batchName;
  char head[512];
  std::snprintf(head, sizeof head, text::kCheckOtherProcessor, name, name, name);
  std::string line;
  for (size_t i = 0; i < others.size(); ++i) line += (i == 0 ? "" : ", ") + others[i];
  PrintBatchText(err, head, line);
}

// Writes the report to standard output or the -o file (as a source file is
// saved, and never over the check file or a program); 2 on failure.
int WriteReport(const ChecksOptions& o, const std::vector<CheckInput>& inputs,
                const std::string& text, std::FILE* out, std::FILE* err) {
  if (o.output.empty()) {
    const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
                    std::fflush(out) == 0 && std::ferror(out) == 0;
    if (!ok) PrintBatchText(err, text::kBatchCannotWriteStdout);
    return ok ? 0 : 2;
  }
  bool input = SameFile(o.output, o.checkFile);
  for (const CheckInput& in : inputs) input = input || SameFile(o.output, in.path);
  if (input) {
    PrintBatchText(err, text::kBatchOutputIsSource, o.output);
    return 2;
  }
  if (WriteFileAtomic(o.output, text, nullptr) != FileWriteStatus::kWritten) {
    PrintBatchText(err, text::kBatchCannotWrite, o.output);
    return 2;
  }
  return 0;
}

}  // namespace

bool IsBatchChecksCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--test") == 0) return true;
  }
  return false;
}

int RunBatchChecksTo(int argc, char** argv, std::FILE* out, std::FILE* err,
                     const ProcessorRegistry& processors) {
  ChecksOptions o;
  if (const int rc = ParseChecksOptions(argc, argv, o, err); rc != 0) return rc;
  std::string source;
  std::string why;
  if (!ReadCheckFileText(o.checkFile, source, why)) {
    PrintBatchText(err, text::kBatchCannotRead, o.checkFile + ": " + why);
    return 2;
  }
  auto core = std::make_unique<Core>();
  processors.Attach(*core);
  CheckFile file;
  const std::vector<CheckFileError> errors = ParseCheckFile(*core, source, file);
  if (!errors.empty()) {
    std::fputs(FormatCheckFileErrors(o.checkFile, errors).c_str(), err);
    return 2;
  }
  std::string problems;
  const std::vector<CheckInput> inputs = CollectCheckInputs(o.programs, processors.Entry(file.cpu).processor, problems);
  std::fputs(problems.c_str(), err);
  WarnOfOtherProcessors(*core, file, inputs, err);
  std::vector<ProgramReport> reports;
  bool unreadable = !problems.empty();
  bool failed = false;
  for (const CheckInput& input : inputs) {
    ProgramReport report;
    unreadable |= !CheckProgram(processors, file, o.checkFile, input, report, err);
    unreadable |= report.checkFileError;  // exit 2, as for an error found at parse
    failed |= report.failed != 0;
    reports.push_back(std::move(report));
  }
  const std::string text = o.format == ReportFormat::kTap     ? TapReport(reports)
                           : o.format == ReportFormat::kJunit ? JunitReport(o.checkFile, reports)
                           : o.format == ReportFormat::kCsv   ? CsvReport(file, reports, o.details)
                                                              : TextReport(reports);
  // The text report already holds each fault's line.
  if (o.format != ReportFormat::kText || !o.output.empty()) {
    for (const ProgramReport& r : reports) {
      if (!r.fault.empty()) std::fputs((r.path + ": " + r.fault + "\n").c_str(), err);
    }
  }
  if (WriteReport(o, inputs, text, out, err) != 0 || unreadable) return 2;
  return failed ? 1 : 0;
}

int RunBatchChecks(int argc, char** argv) {
  return RunBatchChecksTo(argc, argv, stdout, stderr);
}

}  // namespace tz
