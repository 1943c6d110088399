#include "cli/batch_checks.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/batch_common.h"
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

enum class ReportFormat { kText, kTap, kJunit };

struct ChecksOptions {
  std::string checkFile;
  std::vector<std::string> programs;
  ReportFormat format = ReportFormat::kText;
  std::string output;  // empty: standard output
};

int ParseChecksOptions(int argc, char** argv, ChecksOptions& o, std::FILE* err) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--test") continue;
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
  return 0;
}

struct CaseReport {
  std::string name;     // UTF-8
  bool passed = false;
  std::string message;  // UTF-8; empty when passed
};

struct ProgramReport {
  std::string path;
  std::string errors;  // the assembler's, as --check prints them
  std::vector<CaseReport> cases;
  int failed = 0;
  // The check file does not fit the program's symbols: no case was run.
  bool checkFileError = false;
};

std::string Summary(const ProgramReport& r) {
  char line[128];
  const int total = static_cast<int>(r.cases.size());
  std::snprintf(line, sizeof line, text::kCheckSummary, total, total - r.failed, r.failed);
  return r.path + ": " + Cp857ToUtf8(line);
}

std::string TextReport(const std::vector<ProgramReport>& reports) {
  const std::string passed = Cp857ToUtf8(text::kCheckPassed);
  const std::string failed = Cp857ToUtf8(text::kCheckFailed);
  std::string out;
  for (const ProgramReport& r : reports) {
    for (const CaseReport& c : r.cases) {
      out += r.path + ": " + c.name + ": " + (c.passed ? passed : failed + ": " + c.message) + "\n";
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
             TapEscape(r.path + ": " + c.name) + "\n";
      if (!c.passed) out += "  ---\n  message: " + YamlQuoted(c.message) + "\n  ...\n";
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
           "\" failures=\"" + std::to_string(r.failed) + "\" errors=\"0\">\n";
    for (const CaseReport& c : r.cases) {
      out += "    <testcase classname=\"" + suite + "\" name=\"" + XmlEscape(c.name) + "\"";
      if (c.passed) {
        out += "/>\n";
      } else {
        out += ">\n      <failure message=\"" + XmlEscape(c.message) + "\"/>\n    </testcase>\n";
      }
    }
    if (!r.errors.empty()) out += "    <system-err>" + XmlEscape(r.errors) + "</system-err>\n";
    out += "  </testsuite>\n";
  }
  return out + "</testsuites>\n";
}

// Assembles the program for the file's processor and runs every case; the
// assembler's errors, a read failure and the check file's mistakes that the
// program's symbols show go to err. False when the program could not be read.
bool CheckProgram(const CheckFile& file, const std::string& checkPath, const std::string& path,
                  ProgramReport& report, std::FILE* err) {
  report.path = path;
  auto core = std::make_unique<Core>();
  AttachProcessors(*core);
  std::string why;
  const int rc = LoadAndAssembleForBatch(*core, path.c_str(), file.cpu, why);
  if (rc == 2) PrintBatchText(err, text::kBatchCannotRead, path + ": " + why);
  if (rc == 1) {
    report.errors = FormatBatchErrors(*core, path);
    std::fputs(report.errors.c_str(), err);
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
    if (rc != 0) {
      cr.message = Cp857ToUtf8(text::kCheckNotAssembled);
    } else {
      const CheckCaseResult result = RunCheckCase(*core, core->text, file, c);
      cr.passed = result.passed;
      cr.message = Cp857ToUtf8(JoinMismatches(result));
    }
    if (!cr.passed) ++report.failed;
    report.cases.push_back(std::move(cr));
  }
  return rc != 2;
}

// Writes the report to standard output or the -o file (as a source file is
// saved, and never over the check file or a program); 2 on failure.
int WriteReport(const ChecksOptions& o, const std::string& text, std::FILE* out, std::FILE* err) {
  if (o.output.empty()) {
    const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
                    std::fflush(out) == 0 && std::ferror(out) == 0;
    if (!ok) PrintBatchText(err, text::kBatchCannotWriteStdout);
    return ok ? 0 : 2;
  }
  bool input = SameFile(o.output, o.checkFile);
  for (const std::string& program : o.programs) input = input || SameFile(o.output, program);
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

int RunBatchChecksTo(int argc, char** argv, std::FILE* out, std::FILE* err) {
  ChecksOptions o;
  if (const int rc = ParseChecksOptions(argc, argv, o, err); rc != 0) return rc;
  std::string source;
  std::string why;
  if (!ReadCheckFileText(o.checkFile, source, why)) {
    PrintBatchText(err, text::kBatchCannotRead, o.checkFile + ": " + why);
    return 2;
  }
  auto core = std::make_unique<Core>();
  AttachProcessors(*core);
  CheckFile file;
  const std::vector<CheckFileError> errors = ParseCheckFile(*core, source, file);
  if (!errors.empty()) {
    std::fputs(FormatCheckFileErrors(o.checkFile, errors).c_str(), err);
    return 2;
  }
  std::vector<ProgramReport> reports;
  bool unreadable = false;
  bool failed = false;
  for (const std::string& program : o.programs) {
    ProgramReport report;
    unreadable |= !CheckProgram(file, o.checkFile, program, report, err);
    unreadable |= report.checkFileError;
    failed |= report.failed != 0;
    reports.push_back(std::move(report));
  }
  const std::string text = o.format == ReportFormat::kTap     ? TapReport(reports)
                           : o.format == ReportFormat::kJunit ? JunitReport(o.checkFile, reports)
                                                              : TextReport(reports);
  if (WriteReport(o, text, out, err) != 0 || unreadable) return 2;
  return failed ? 1 : 0;
}

int RunBatchChecks(int argc, char** argv) {
  return RunBatchChecksTo(argc, argv, stdout, stderr);
}

}  // namespace tz
