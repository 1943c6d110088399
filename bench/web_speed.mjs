// Simulated M6800 instructions per second of the web edition in Debian's
// chromium beside the terminal edition's batch run of the same program
// (a measurement, not a test):
//   node bench/web_speed.mjs BUILD_WEB_DIR PATH_TO_TEZGAH
// The program runs 134 million instructions (three nested loops) to SWI; the
// page's time is from F9 to the stop message, the terminal's from --run.
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, "../tests/web/package.json"));
const { chromium } = require("playwright-core");
const [pageDir, tezgah] = process.argv.slice(2);
const program = [
  "BASLA    LDAA  #$04", "UC       LDAB  #$00", "DIS      LDX   #$0000", "IC       DEX",
  "         BNE   IC", "         DECB", "         BNE   DIS", "         DECA", "         BNE   UC",
  "         SWI", "",
].join("\n");

const work = fs.mkdtempSync(path.join(os.tmpdir(), "tezgah-speed-"));
fs.writeFileSync(path.join(work, "hiz.m68"), program);
let t = process.hrtime.bigint();
const out = execFileSync(tezgah, ["--run", path.join(work, "hiz.m68")]).toString();
const nativeMs = Number(process.hrtime.bigint() - t) / 1e6;
const steps = Number(/STEPS=(\d+)/.exec(out)[1]);

const server = spawn(process.execPath, [path.join(here, "../web/serve.mjs"), pageDir, "0"]);
const url = await new Promise((r) => server.stdout.once("data", (d) => r(d.toString().trim())));
const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking"];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await chromium.launch({ executablePath: execFileSync("which", ["chromium"]).toString().trim(), args });
const page = await browser.newPage();
await page.goto(url);
const text = () => page.evaluate(() => Array.from(document.querySelectorAll("#screen .row")).map((r) => r.textContent).join("\n"));
const waitFor = async (s) => { while (!(await text()).includes(s)) await page.waitForTimeout(5); };
await waitFor("Sürüm 2.00");
await page.waitForFunction(() => window.Module.tezgahFiles.ready);
await page.evaluate((src) => window.Module.FS.writeFile("hiz.m68", src), program);
await page.keyboard.press("Space");
await page.keyboard.press("F3");
await waitFor("Yüklenecek");
await page.keyboard.type("hiz.m68");
await page.keyboard.press("Enter");
await waitFor(" hiz.m68 (M6800) ");
await page.keyboard.press("F8");
await waitFor("M6800 - İZLE");
t = process.hrtime.bigint();
await page.keyboard.press("F9");
await waitFor("SWI komutu ile durdu");
const webMs = Number(process.hrtime.bigint() - t) / 1e6;
await browser.close();
server.kill();
fs.rmSync(work, { recursive: true, force: true });
const rate = (ms) => (steps / (ms / 1000) / 1e6).toFixed(0) + " million/s";
console.log(`instructions: ${steps}`);
console.log(`terminal edition (--run): ${nativeMs.toFixed(0)} ms, ${rate(nativeMs)}`);
console.log(`web edition in chromium (F9): ${webMs.toFixed(0)} ms, ${rate(webMs)}`);
console.log(`web / terminal: ${(nativeMs / webMs).toFixed(2)}`);
