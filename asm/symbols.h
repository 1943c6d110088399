// Symbol table and forward-reference table shared by the assemblers.
#pragma once

namespace tz {

struct SymbolTable {};
struct ForwardRefTable {};

}  // namespace tz
