// A processor that lives only in this test, added through the registry as a
// fourth processor is: a one-accumulator machine with two instructions (YUK #n
// loads A, TOPLA #n adds to it; any other byte, as the zeros after the
// program, stops it) and seven flags, of which it sets Z and C. It is
// assembled in batch mode, checked by an exercise check, shown in DERLE, and
// stepped and stepped back on the trace screen, with nothing outside this
// file knowing it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/editor_screen.h"
#include "app/workbench.h"
#include "core/buffer.h"
#include "core/compile.h"
#include "core/core.h"
#include "core/errors.h"
#include "core/processor.h"
#include "core/symbols.h"
#include "core/undo.h"
#include "kit/keys.h"
#include "targets/registry.h"
#include "tests/support/command_line.h"
#include "tests/support/harness.h"
#include "tests/support/test_files.h"
#include "trace/trace_cpu_ui.h"
#include "trace/trace_ui.h"
#include "trace/trace_view_ui.h"

namespace tz {
namespace {

// --- the model -------------------------------------------------------------

constexpr uint8_t kOpLoad = 0x01;
constexpr uint8_t kOpAdd = 0x02;
// StepTek sets these two masks and kTekFlags shows them, so both sides must go on using the same
// constants.
constexpr uint8_t kFlagZ = 0x02;
constexpr uint8_t kFlagC = 0x01;
constexpr uint16_t kOrigin = 0x0200;

// The whole processor state. No instruction touches sp; it changes through resetPcSp and the
// register setter. f can also hold bits that StepTek leaves alone.
struct TekState {
  uint8_t a = 0;
  uint8_t f = 0;
  uint16_t pc = 0;
  uint16_t sp = 0;
};

// The values from before one instruction. Memory and sp are left out because neither instruction
// writes them; one that did would need its old value stored here too, or StepBackTek could not
// restore it.
struct TekUndoRecord {
  uint8_t a;
  uint8_t f;
  uint16_t pc;
};

// Declared ahead of its definition because the two depend on each other: TekOf needs the
// descriptor's address, and the descriptor's initializer names functions that call TekOf.
extern const ProcessorDescriptor kTekProcessor;

// Hands out a mutable reference even from a const Core, so the register getters and setters can
// share it.
TekState& TekOf(const Core& core) {
  return ProcessorStateIn<TekState>(core, kTekProcessor);
}

// --- the assembler -----------------------------------------------------------

void AssembleLineTek(Core& core) {
  const int line = core.currentLine;
  char* t = core.text.Line(line);
  LineCode& code = core.lineCode.lines[static_cast<size_t>(line)];
  // Set before any return, so comment, blank and faulty lines still carry their address, with a
  // count of 0 bytes.
  code = {core.locationCounter, 0, false};
  if (t[0] == '*') return;
  if (t[0] != ' ') {
    // The label is a fixed-width field copied without a terminating zero, so it can't be treated
    // as a C string. It is defined before the mnemonic is looked at, which lets a line with a
    // label alone still name the current address.
    char field[kNameWidth];
    std::memcpy(field, t, kNameWidth);
    DefineSymbol(core, field, core.locationCounter);
  }
  const char* mnemonic = t + kMnemonicColumn;
  if (std::memcmp(mnemonic, "      ", 6) == 0) return;
  uint8_t opcode = 0;
  // Comparing all six columns, padding included, keeps a longer word such as YUKX from passing as
  // YUK.
  if (std::memcmp(mnemonic, "YUK   ", 6) == 0) {
    opcode = kOpLoad;
  } else if (std::memcmp(mnemonic, "TOPLA ", 6) == 0) {
    opcode = kOpAdd;
  } else {
    AddError(core, line, kErrNoSuchInstruction);
    return;
  }
  const char* operand = t + kOperandColumn;
  unsigned value = 0;
  int used = 0;
  // %n does not count as a conversion, so a result of 1 means the number was read. The range check
  // keeps the value within one byte: #255 passes, #256 is an error.
  if (operand[0] != '#' || std::sscanf(operand + 1, "%u%n", &value, &used) != 1 || value > 255) {
    AddError(core, line, kErrBadCharacter);
    return;
  }
  uint8_t* memory = core.Memory();
  memory[core.locationCounter] = opcode;
  // The cast wraps the operand's address to 0 when the opcode sits at FFFF; without it the index
  // would be 10000 hex.
  memory[static_cast<uint16_t>(core.locationCounter + 1)] = static_cast<uint8_t>(value);
  core.locationCounter = static_cast<uint16_t>(core.locationCounter + 2);
  // Reached only by a good instruction. A line with an error returns earlier, so it emits no bytes
  // and does not move the location counter.
  code.count = 2;
}

void AssembleTek(Core& core) {
  // The tables are cleared and the origin set before the passes start, since each line takes its
  // address from the location counter.
  ResetCompileTables(core);
  core.locationCounter = kOrigin;
  RunAssemblerPasses(core, AssembleLineTek);
}

// --- execution ---------------------------------------------------------------

// One instruction, its undo record first; a stopping byte leaves the machine
// and the history as they were.
void StepTek(Core& core) {
  TekState& s = TekOf(core);
  // The record is opened before the opcode is known, so the stopping path has to drop it again;
  // otherwise a step back would use up a record for an instruction that did not run.
  auto& record = *reinterpret_cast<TekUndoRecord*>(core.undo.ring.Open());
  record = {s.a, s.f, s.pc};
  const uint8_t* memory = core.Memory();
  const uint8_t opcode = memory[s.pc];
  const uint8_t n = memory[static_cast<uint16_t>(s.pc + 1)];
  if (opcode != kOpLoad && opcode != kOpAdd) {
    DropUndoRecord(core.undo);
    core.abortState = kAbortStopInstruction;
    return;
  }
  // Kept wider than a byte so the carry can still be seen: 200 + 100 = 300 = 12C hex, which leaves
  // A=2C and sets C. A load is at most 255, so it clears C.
  const unsigned sum = opcode == kOpLoad ? n : unsigned{s.a} + n;
  s.a = static_cast<uint8_t>(sum);
  // Z is taken from the byte already cut down in s.a, not from sum: 156 + 100 = 256 gives A=0 with
  // both Z and C set. The other bits of F are kept.
  s.f = static_cast<uint8_t>((s.f & ~(kFlagZ | kFlagC)) | (s.a == 0 ? kFlagZ : 0) |
                             (sum > 0xFF ? kFlagC : 0));
  s.pc = static_cast<uint16_t>(s.pc + 2);
}

// Restores the newest record and then drops it, in that order because record refers to the ring's
// own storage. With an empty history nothing changes.
void StepBackTek(Core& core) {
  if (core.undo.Empty()) return;
  const auto& record = *reinterpret_cast<const TekUndoRecord*>(core.undo.ring.Newest());
  TekState& s = TekOf(core);
  s.a = record.a;
  s.f = record.f;
  s.pc = record.pc;
  DropUndoRecord(core.undo);
}

// Steps until the limit, a breakpoint or a stopping byte. The limit is tested before stepping, so
// 0 executes nothing. The stopping byte is not counted: a program of two instructions calls
// StepTek three times and reports 2 steps.
RunResult RunTek(Core& core, RunObserver* /*observer*/, uint64_t maxSteps) {
  core.abortState = kAbortNone;
  for (uint64_t steps = 0;; ++steps) {
    if (steps == maxSteps) return {RunEnd::kStepLimit, steps};
    // The breakpoint test is skipped before the first step, so a run that starts on a breakpoint
    // can move off it.
    if (steps > 0 && core.breakpoints.Contains(TekOf(core).pc)) return {RunEnd::kBreakpoint, steps};
    StepTek(core);
    if (core.abortState != kAbortNone) return {RunEnd::kStopInstruction, steps};
  }
}

// --- the descriptor and the trace panel ----------------------------------------

constexpr ProcessorRegister kTekRegisters[] = {
    {"A", 8, [](const Core& c) -> uint16_t { return TekOf(c).a; },
     [](Core& c, uint16_t v) { TekOf(c).a = static_cast<uint8_t>(v); }},
    {"F", 8, [](const Core& c) -> uint16_t { return TekOf(c).f; },
     [](Core& c, uint16_t v) { TekOf(c).f = static_cast<uint8_t>(v); }},
    {"PC", 16, [](const Core& c) -> uint16_t { return TekOf(c).pc; },
     [](Core& c, uint16_t v) { TekOf(c).pc = v; }},
    {"SP", 16, [](const Core& c) -> uint16_t { return TekOf(c).sp; },
     [](Core& c, uint16_t v) { TekOf(c).sp = v; }},
};
// The panel shows the flags in this order, two to a row, which puts C alone on the fourth. StepTek
// changes Z and C; the other five stay as they were set.
constexpr ProcessorFlag kTekFlags[] = {
    {"N", 1, 0x80}, {"V", 1, 0x40},   {"B", 1, 0x10},   {"D", 1, 0x08},
    {"I", 1, 0x04}, {"Z", 1, kFlagZ}, {"C", 1, kFlagC},
};
// The descriptor's stopKind returns 0, the index of this one name.
constexpr const char* kTekStopNames[] = {"DUR"};

// These texts are named pointer variables because the descriptor and the panel rows store the
// address of the pointer, not the text itself.
const char* const kTekExtension = ".TEK";
const char* const kTekTitle = " (TEK)";
const char* const kTekMenu = "@T@EK dilini kullan";
const char* const kTekHint = "Ekrandaki sembolik program tek birikeçli makinanın dilindedir";
const char* const kTekName = "Tek";
const char* const kTekPc = "PC";
const char* const kTekPanelA = "A=";
const char* const kTekPanelPc = "PC=";
const char* const kTekPanelSp = "SP=";

// The decoded view's line: address, bytes, mnemonic; a stop byte alone.
uint16_t FormatTekLine(const Core& core, uint16_t address, char* line68) {
  const uint8_t* memory = core.Memory();
  const uint8_t opcode = memory[address];
  const uint8_t n = memory[static_cast<uint16_t>(address + 1)];
  char text[80];
  const bool instruction = opcode == kOpLoad || opcode == kOpAdd;
  if (instruction) {
    std::snprintf(text, sizeof text, "%04X  %02X %02X   %-6s#%u", address, opcode, n,
                  opcode == kOpLoad ? "YUK" : "TOPLA", n);
  } else {
    std::snprintf(text, sizeof text, "%04X  %02X      DUR", address, opcode);
  }
  // The line is exactly 68 columns padded with spaces and gets no terminating zero; the text is
  // copied over the padding without its own.
  std::memset(line68, ' ', 68);
  std::memcpy(line68, text, std::strlen(text));
  // The result is the address of the next line to decode: 0200 holding YUK gives 0202, while a
  // stop byte moves on by one. The cast wraps past FFFF to 0.
  return static_cast<uint16_t>(address + (instruction ? 2 : 1));
}

std::string TekRegisterLine(const Core& core, uint64_t steps) {
  const TekState& s = TekOf(core);
  char line[64];
  std::snprintf(line, sizeof line, "A=%02X F=%02X PC=%04X STEPS=%llu", s.a, s.f, s.pc,
                static_cast<unsigned long long>(steps));
  return line;
}

// Ties the functions above into one processor. undoRecordSize must stay the size of TekUndoRecord,
// because StepTek and StepBackTek cast the ring's slots to that type. With no call instruction,
// stepping over is a run limited to one step.
const ProcessorDescriptor kTekProcessor = {
    .batchName = "tek",
    .extension = &kTekExtension,
    .titleSuffix = &kTekTitle,
    .menuText = &kTekMenu,
    .menuHint = &kTekHint,
    .fullName = &kTekName,
    .shortName = &kTekName,
    .startRegister = &kTekPc,
    .reservedWords = nullptr,
    .machineCode = true,
    .assemble = AssembleTek,
    .readPc = [](const Core& c) -> uint16_t { return TekOf(c).pc; },
    .readSp = [](const Core& c) -> uint16_t { return TekOf(c).sp; },
    .resetPcSp =
        [](Core& c) {
          TekOf(c).pc = c.startAddress;
          TekOf(c).sp = c.stackInitAddress;
        },
    .step = StepTek,
    .run = RunTek,
    .stepOver = [](Core& c, RunObserver* o) { return RunTek(c, o, 1); },
    .runToAddress = [](Core& c, uint16_t, RunObserver* o) { return RunTek(c, o, kNoStepLimit); },
    .stepCount = [](Core& c, uint64_t maxSteps) { return RunTek(c, nullptr, maxSteps); },
    .undoRecordSize = sizeof(TekUndoRecord),
    .stepBack = StepBackTek,
    .machineImageBytes = 0,
    .saveMachine = nullptr,
    .loadMachine = nullptr,
    .formatCodeLine = FormatTekLine,
    .longestInstruction = 2,
    .batchRegisterLine = TekRegisterLine,
    .registers = kTekRegisters,
    .registerCount = std::size(kTekRegisters),
    .flags = kTekFlags,
    .flagCount = std::size(kTekFlags),
    .stopNames = kTekStopNames,
    .stopCount = std::size(kTekStopNames),
    .stopKind = [](const Core&) { return 0; },
    .wordOrder = WordOrder::kLowFirst,
};

// The numbers are positions in kTekRegisters (A, PC, SP), so reordering that table means changing
// them. F, at 1, is left out; its bits appear in the flag rows.
constexpr TracePanelRow kTekPanelRows[] = {{&kTekPanelA, 0}, {&kTekPanelPc, 2}, {&kTekPanelSp, 3}};
const char* const kTekRegA = "A";
constexpr TraceRegisterRow kTekRegisterRows[] = {
    {&kTekRegA, 1, [](const Core& c) -> uint16_t { return TekOf(c).a; },
     [](Core& c, uint16_t v) { TekOf(c).a = static_cast<uint8_t>(v); }},
};

const TraceCpuItems kTekTraceItems = {
    .title = nullptr,
    .canEnter = nullptr,
    .panelRows = kTekPanelRows,
    .panelRowCount = static_cast<int>(std::size(kTekPanelRows)),
    .byteColumnWidth = 16,
    .byteColumnBytes = 3,
    .pcMarkerColumn = 25,
    .maxHScroll = 26,
    .registers = kTekRegisterRows,
    .registerCount = static_cast<int>(std::size(kTekRegisterRows)),
    .drawCodeWindow = nullptr,
    .toggleAtCursor = nullptr,
    .breakpointDialog = nullptr,
    .runToCursor = nullptr,
    .sourceViewOnly = false,
    .keepHistoryOnReassembly = false,
};

// The built-in processors and this one, the way a program would add it.
ProcessorRegistry WithTek() {
  // The registry already holds the built-in processors when it is made. The two added objects are
  // passed by address and live at namespace scope, so they outlast any registry.
  ProcessorRegistry processors;
  processors.Add({&kTekProcessor, &kTekTraceItems});
  return processors;
}

// 200 + 100 overflows a byte on purpose, so the tests can see both the truncated sum 2C and the
// carry.
const char kProgram[] =
    "* iki komutlu program\n"
    "BASLA    YUK   #200\n"
    "         TOPLA #100\n";

// --- the tests -----------------------------------------------------------------

class ExtraProcessorTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTestDirectory("tezgah_tek_"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path p = dir_ / name;
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before its path is returned. Binary mode keeps the line ends and UTF-8 bytes as
    // given.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

  ProcessorRegistry processors = WithTek();
  std::filesystem::path dir_;
};

TEST_F(ExtraProcessorTest, BatchAssemblyFindsItByExtensionAndName) {
  const std::string good = Write("topla.tek", kProgram);
  CommandLineRun r = RunBatchCaptured({"--srec", good}, processors);
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.out.find("0200"
                       "01C8"
                       "0264"),
            std::string::npos)
      << r.out;
  // PC stops at 0204, the first byte after the four of the program, where a zero ends the run.
  r = RunBatchCaptured({"--run", good}, processors);
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "A=2C F=01 PC=0204 STEPS=2\n");
  // The .txt extension does not name this processor, so --cpu has to choose it. The expected
  // column 10 is where the mnemonic starts.
  const std::string bad = Write("yanlis.txt", "BASLA    CARP  #2\n");
  r = RunBatchCaptured({"--check", bad, "--cpu", "tek"}, processors);
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err, bad + ":1:10: Böyle bir komut yok: CARP\n");
  // Its name is in the list of the --cpu values; the built-in registry has
  // never heard of it.
  r = RunBatchCaptured({"--check", bad, "--cpu", "yok"}, processors);
  EXPECT_NE(r.err.find("m6800, z80, example ya da tek"), std::string::npos) << r.err;
  r = RunBatchCaptured({"--help"}, processors);
  EXPECT_NE(r.out.find("--cpu m6800|z80|example|tek    "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(".M68, .Z80, .EXM, .TEK)"), std::string::npos);
  // Run without the extended registry, the same arguments give 2, where the assembly error above
  // gave 1.
  EXPECT_EQ(RunBatchCaptured({"--check", bad, "--cpu", "tek"}).rc, 2);
}

TEST_F(ExtraProcessorTest, AnExerciseCheckRunsItsCases) {
  const std::string program = Write("topla.tek", kProgram);
  // The second case is meant to fail, so the test covers both report lines, the score and the exit
  // code 1.
  const std::string checks = Write("odev.tzk",
                                   "işlemci tek\n"
                                   "durum Toplam\n bekle A = $2C bitiş DUR\n bekle bayrak C = 1\n"
                                   "durum Yanlış\n bekle A = 1\n");
  const CommandLineRun r = RunBatchCaptured({"--test", checks, program}, processors);
  EXPECT_EQ(r.rc, 1) << r.err;
  EXPECT_EQ(r.out, program + ": Toplam: GEÇTİ\n" + program +
                       ": Yanlış: KALDI: A=2C, beklenen 01\n" + program +
                       ": 2 durum, 1 geçti, 1 kaldı, 1/2 puan\n");
}

// Chosen from DERLE by its own letter, traced with its panel (three
// registers, seven flags in four rows), stepped with F7 and back with F6.
TEST_F(ExtraProcessorTest, TheTraceScreenStepsAndStepsBack) {
  Harness h(processors);
  Workbench& wb = *h.wb;
  wb.showAboutAtStart = false;
  const int tek = processors.IndexOf(kTekProcessor);
  // Keys are queued first and used up by the Run that follows; the same holds for the trace runs
  // below.
  h.term.Ext(scan::kAltR).Type("t");
  h.Run([](Workbench& w) { RunEditor(w); });
  ASSERT_EQ(wb.core.targetCpu, tek);
  EXPECT_NE(h.Row(1).find("(TEK)"), std::string::npos) << h.Row(1);

  std::vector<std::string> lines = {"BASLA    YUK   #200", "         TOPLA #100",
                                    "         TOPLA #1"};
  for (size_t i = 0; i < lines.size(); ++i) {
    // Text lines are fixed-width and space-padded, so each is blanked before the shorter string is
    // copied in.
    std::memset(wb.core.text.Line(static_cast<int>(i)), ' ', kLineWidth);
    std::memcpy(wb.core.text.Line(static_cast<int>(i)), lines[i].data(), lines[i].size());
  }
  wb.core.text.lineCount = static_cast<int16_t>(lines.size());
  CompileSource(wb.core);
  ASSERT_EQ(wb.core.errors.count, 0);

  h.term.Ext(scan::kF7).Ext(scan::kF7);
  h.Run([](Workbench& w) { EnterTrace(w.Trace()); });
  EXPECT_EQ(h.Row(2, 71, 7), "A=   2C");
  EXPECT_EQ(h.Row(3, 71, 7), "PC=0204");
  EXPECT_EQ(h.Ch(5, 72), 0xC4);  // the line below the registers
  EXPECT_EQ(h.Row(6, 71, 7), "N=0 V=0");
  EXPECT_EQ(h.Row(8, 71, 7), "I=0 Z=0");
  EXPECT_EQ(h.Row(9, 71, 7), "C=1    ");
  EXPECT_EQ(h.Row(10, 70, 9), "─ Yığın ─");  // the line above the stack window, with its name
  EXPECT_EQ(h.Row(22, 71, 4), "5FFF");  // SP on the stack window's last row

  // Entering again starts from BASLA: two steps, then one back.
  h.term.Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF6);
  h.Run([](Workbench& w) { EnterTrace(w.Trace()); });
  // The step back undid TOPLA alone: A is 200 again, PC is at the second instruction, and the
  // carry is gone because F was restored too.
  EXPECT_EQ(TekOf(wb.core).a, 200);
  EXPECT_EQ(TekOf(wb.core).pc, kOrigin + 2);
  EXPECT_EQ(h.Row(2, 71, 7), "A=   C8");
  EXPECT_EQ(h.Row(9, 71, 3), "C=0");
  // The current trace session is the one stored at this processor's registry index.
  EXPECT_EQ(&wb.trace.sessions.at(static_cast<size_t>(tek)), &CurrentSession(wb.Trace()));
}

}  // namespace
}  // namespace tz
