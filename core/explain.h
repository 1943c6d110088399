// One line that says what an instruction did: the registers and bytes it
// changed with their values before and after, a jump away from the next
// instruction, and each flag the instruction changes (by the instruction
// reference) with its new value and the rule that gave it. Built from a
// picture of the machine taken before the instruction and the machine after
// it; the trace screen builds it once per step, a batch run with --explain
// once per instruction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/run.h"

namespace tz {

struct Core;
struct ProcessorDescriptor;

struct ExplainPicture {
  std::vector<uint16_t> registers;  // in the descriptor's order
  std::vector<uint8_t> memory;      // the whole memory
  uint16_t pc = 0;
  uint16_t next = 0;  // the address after the instruction at pc (machine code)
  std::string instruction;  // as the source writes it, or as decoded
};

// The picture before an instruction (or, for a step back, after the one it
// takes back).
ExplainPicture TakeExplainPicture(const Core& core, const ProcessorDescriptor& processor);

// The line, in code page 857, for the instruction taken in before and leading
// to the machine as it is now. undone: the step back took it back (the
// values read from the machine before it to the one after it all the same:
// before is then the picture of the machine the step back started from).
// width > 0: the rules of the flags are left out, those of unchanged flags
// first, while the line is longer.
std::string ExplainStep(const Core& core, const ProcessorDescriptor& processor,
                        const ExplainPicture& before, bool undone = false, int width = 0);

// The line in the edition's letters: the ASCII edition writes the
// reference's Turkish letters as it writes its own.
std::string InEditionsLetters(std::string cp857);

// Runs at most maxSteps instructions one by one until a stopping instruction
// or the observer's request, handing each one's line to print; what a run
// with --explain does. Returns the steps executed.
uint64_t RunExplained(Core& core, const ProcessorDescriptor& processor, RunObserver* observer,
                      uint64_t maxSteps, void (*print)(void* context, const std::string& line),
                      void* context);

// The instruction at the program counter as its source line writes it
// (mnemonic and operand, blanks squeezed), or as decoded from memory when no
// line holds it.
std::string InstructionAtPc(const Core& core, const ProcessorDescriptor& processor);

}  // namespace tz
