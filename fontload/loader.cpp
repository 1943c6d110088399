/*
 * Decides the run in a fixed order: options first, then the console and its current font, then
 * FONT16 from disk, and writing comes last. A refusal before the first write leaves the console as
 * it was. The current font and map are read beforehand because a refused map means the new font,
 * already written, has to be taken back.
 */
#include "fontload/loader.h"

#include <optional>

#include "fontload/font_file.h"
#include "fontload/unicode_map.h"
#include "text/convert.h"
#include "text/texts.h"

namespace tz {

namespace {

void Print(std::string& stream, const char* cp857, const std::string& tail = {}) {
  stream += Cp857ToUtf8(cp857) + tail;
}

// Puts back what the console had before a half-finished installation.
void Restore(FontConsole& console, const ConsoleFont& font, const std::optional<UnicodeMap>& map) {
  console.WriteFont(font);
  if (map) console.WriteUnicodeMap(*map);
}

}  // namespace

int RunTrfont(TrfontRun& run) {
  // Each branch returns, so the first argument decides the run and later ones are not looked at.
  for (const std::string& arg : run.args) {
    if (arg == "--help" || arg == "-h") {
      Print(run.out, text::kFontHelp);
      return kTrfontInstalled;
    }
    if (arg == "--version") {
      Print(run.out, text::kFontProgramName, run.version + "\n");
      return kTrfontInstalled;
    }
    Print(run.err, text::kFontUnknownOption, arg + "\n");
    return kTrfontRefused;
  }

  std::unique_ptr<FontConsole> console = run.openConsole ? run.openConsole() : nullptr;
  ConsoleFont current;
  if (console == nullptr || !console->ReadFont(current)) {
    Print(run.out, text::kFontNotConsole);
    return kTrfontRefused;
  }
  const std::optional<ConsoleFont> font = ReadFont16(run.fontPaths);
  if (!font) {
    Print(run.out, text::kFontFileMissing);
    return kTrfontRefused;
  }
  // The kernel keeps no mark of an earlier run; the font it would load, already
  // on the console, is that mark.
  if (current == *font) {
    Print(run.out, text::kFontAlreadyLoaded);
    return kTrfontRefused;
  }

  // The optional starts engaged so that ReadUnicodeMap has a map to fill. Reset after a failed
  // read, it tells Restore to leave the map alone.
  std::optional<UnicodeMap> currentMap{UnicodeMap{}};
  if (!console->ReadUnicodeMap(*currentMap)) currentMap.reset();
  if (!console->WriteFont(*font)) {
    Print(run.out, text::kFontConsoleRefused);
    return kTrfontRefused;
  }
  if (!console->WriteUnicodeMap(BuildCp857UnicodeMap())) {
    Restore(*console, current, currentMap);
    Print(run.out, text::kFontConsoleRefused);
    return kTrfontRefused;
  }
  Print(run.out, text::kFontInstalled);
  return kTrfontInstalled;
}

}  // namespace tz
