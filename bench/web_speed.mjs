// Simulated M6800 instructions per second of the web edition in Debian's
// chromium beside the terminal edition's batch run of the same program
// (a measurement, not a test):
//   node bench/web_speed.mjs BUILD_WEB_DIR PATH_TO_TEZGAH [PAIRS] [--z80]
// The program runs 537 million instructions (three nested loops) to SWI, long
// enough that the fixed costs (start, the engine's warm-up, the last redraw)
// weigh little. With --z80 a Z80 program of as many instructions runs to HALT
// instead (for comparison; the goal is the M6800's). The two editions run in
// turns, PAIRS times each (5 by default), the order swapped every other pair,
// so that both meet the same machine load; the medians and their ratio are
// printed, with the load average.
// The page's time is from the F9 key to the stop message on the page (taken in
// the page, so that watching it costs the run nothing), each run in a fresh
// page and storage; the terminal's from the start of --run to its end.
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, "../tests/web/package.json"));
const { chromium } = require("playwright-core");
const z80 = process.argv.includes("--z80");
const [pageDir, tezgah, pairsArg] = process.argv.slice(2).filter((a) => a !== "--z80");
if (!pageDir || !tezgah) {
  console.error("usage: node bench/web_speed.mjs BUILD_WEB_DIR PATH_TO_TEZGAH [PAIRS] [--z80]");
  process.exit(2);
}
const pairs = Number(pairsArg ?? 5);
if (!Number.isInteger(pairs) || pairs < 1) {
  console.error("web_speed.mjs: PAIRS is a whole number, 1 or more");
  process.exit(2);
}
const m6800Program = [
  "BASLA    LDAA  #$10", "UC       LDAB  #$00", "DIS      LDX   #$0000", "IC       DEX",
  "         BNE   IC", "         DECB", "         BNE   DIS", "         DECA", "         BNE   UC",
  "         SWI", "",
].join("\n");
// DEC BC, LD A,B, OR C, JR NZ 65536 times, in two outer loops (16 × 128).
const z80Program = [
  "BASLA    LD    E,80H", "DIS      LD    D,10H", "UC       LD    BC,0", "IC       DEC   BC",
  "         LD    A,B", "         OR    C", "         JR    NZ,IC", "         DEC   D",
  "         JR    NZ,UC", "         DEC   E", "         JR    NZ,DIS", "         HALT", "",
].join("\n");
const program = z80 ? z80Program : m6800Program;
const stopText = z80 ? "HALT komutu ile durdu" : "SWI komutu ile durdu";
const fileName = z80 ? "hiz.z80" : "hiz.m68";
const processorName = z80 ? "Z80" : "M6800";

const work = fs.mkdtempSync(path.join(os.tmpdir(), "tezgah-speed-"));
const source = path.join(work, fileName);
fs.writeFileSync(source, program);
let steps = 0;

function terminalRun() {
  const t = process.hrtime.bigint();
  const out = execFileSync(tezgah, ["--run", source], { stdio: ["ignore", "pipe", "pipe"] }).toString();
  const ms = Number(process.hrtime.bigint() - t) / 1e6;
  steps = Number(/STEPS=(\d+)/.exec(out)[1]);
  return ms;
}

const server = spawn(process.execPath, [path.join(here, "../web/serve.mjs"), pageDir, "0"]);
const url = await new Promise((r) => server.stdout.once("data", (d) => r(d.toString().trim())));
const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking"];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await chromium.launch({ executablePath: execFileSync("which", ["chromium"]).toString().trim(), args });

async function webRun() {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url);
  const text = () => page.evaluate(() => Array.from(document.querySelectorAll("#screen .row")).map((r) => r.textContent).join("\n"));
  const waitFor = async (s) => { while (!(await text()).includes(s)) await page.waitForTimeout(5); };
  await waitFor("Sürüm 2.00");
  await page.waitForFunction(() => window.Module.tezgahFiles.ready);
  await page.evaluate(([name, src]) => window.Module.FS.writeFile(name, src), [fileName, program]);
  await page.keyboard.press("Space");
  await page.keyboard.press("F3");
  await waitFor("Yüklenecek");
  await page.keyboard.type(fileName);
  await page.keyboard.press("Enter");
  await waitFor(` ${fileName} (${processorName}) `);
  await page.keyboard.press("F8");
  // The trace screen's key line (the menu bar's İZLE is on the editor too).
  await waitFor("F5-Dur.Nok.");
  // The run's start and end, seen inside the page: the F9 key as the page gets
  // it, and the first change of the screen that shows the stop message.
  await page.evaluate((stop) => {
    const bench = (window.tezgahBench = { start: 0, end: 0 });
    window.addEventListener("keydown", (e) => {
      if (e.key === "F9" && bench.start === 0) bench.start = performance.now();
    }, true);
    const screen = document.getElementById("screen");
    new MutationObserver((_, observer) => {
      if (bench.start === 0 || !screen.textContent.includes(stop)) return;
      bench.end = performance.now();
      observer.disconnect();
    }).observe(screen, { childList: true, subtree: true, characterData: true });
  }, stopText);
  await page.keyboard.press("F9");
  await page.waitForFunction(() => window.tezgahBench.end > 0, null, { polling: 250, timeout: 120000 });
  const ms = await page.evaluate(() => window.tezgahBench.end - window.tezgahBench.start);
  await context.close();
  return ms;
}

const load = () => os.loadavg().map((l) => l.toFixed(1)).join(" ");
const loadBefore = load();
const nativeMs = [];
const webMs = [];
for (let i = 0; i < pairs; ++i) {
  if (i % 2 === 0) {
    nativeMs.push(terminalRun());
    webMs.push(await webRun());
  } else {
    webMs.push(await webRun());
    nativeMs.push(terminalRun());
  }
}
await browser.close();
server.kill();
fs.rmSync(work, { recursive: true, force: true });

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const rate = (ms) => (steps / (ms / 1000) / 1e6).toFixed(0) + " million/s";
const list = (xs) => xs.map((x) => x.toFixed(0)).join(" ");
console.log(`${processorName} instructions: ${steps}, ${pairs} runs of each edition in turns`);
console.log(`load average (1, 5, 15 min): ${loadBefore} before, ${load()} after`);
console.log(`terminal edition (--run), ms: ${list(nativeMs)}`);
console.log(`web edition in chromium (F9), ms: ${list(webMs)}`);
console.log(`terminal edition, median: ${median(nativeMs).toFixed(0)} ms, ${rate(median(nativeMs))}`);
console.log(`web edition, median: ${median(webMs).toFixed(0)} ms, ${rate(median(webMs))}`);
const ratio = median(nativeMs) / median(webMs);
if (z80) {
  console.log(`web / terminal: ${ratio.toFixed(2)} (for comparison; the goal is the M6800's)`);
} else {
  console.log(`web / terminal: ${ratio.toFixed(2)} (goal at least 0.80: ${ratio >= 0.8 ? "met" : "NOT MET"})`);
}
