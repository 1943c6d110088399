// The Z80 assembler: each fixed-column source line is rewritten into the text
// form of the opcode table's rows and looked up there; the code goes into
// memory and the line-code map, labels into the symbol table. Called by the
// compile driver.
#pragma once

#include <string>

namespace tz {

// The words of the mnemonic field, upper case: the mnemonics, then the
// directives.
extern const int kZ80FieldNames;
std::string Z80FieldName(int index);

struct Core;

// Assembles the whole source text: resets the tables, then the two passes.
void AssembleZ80(Core& core);
// Assembles line core.currentLine at core.locationCounter (both passes).
void AssembleLineZ80(Core& core);

}  // namespace tz
