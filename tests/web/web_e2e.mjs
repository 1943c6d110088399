// The web edition in a real browser (Debian's chromium, driven by
// playwright-core): the about box, F1's help, an M6800 program typed into the field
// columns, F9, F8, F7, F6, a save, a reload of the page, and the file found
// again with its text. The screen is read from the grid's text, as the tmux
// tests read the terminal.
//   node tests/web/web_e2e.mjs BUILD_WEB_DIR
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = path.resolve(process.argv[2] || path.join(here, "../../build-web/web"));
const deadlineMs = 15000;

function findChromium() {
  if (process.env.TEZGAH_CHROMIUM) return process.env.TEZGAH_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("which", [name]).toString().trim();
    } catch (e) {
      // try the next name
    }
  }
  throw new Error("no chromium on PATH (set TEZGAH_CHROMIUM)");
}

function fail(message, screen) {
  console.error("FAIL: " + message);
  if (screen !== undefined) console.error(screen);
  process.exitCode = 1;
  throw new Error(message);
}

const server = spawn(process.execPath, [path.join(here, "../../web/serve.mjs"), pageDir, "0"]);
const url = await new Promise((resolve, reject) => {
  server.stdout.once("data", (d) => resolve(d.toString().trim()));
  server.once("exit", () => reject(new Error("server did not start")));
});

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tezgah-web-"));
const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync"];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const context = await chromium.launchPersistentContext(profile, {
  executablePath: findChromium(), headless: true, args,
});

async function screenText(page) {
  return page.evaluate(() =>
    Array.from(document.querySelectorAll("#screen .row")).map((r) => r.textContent).join("\n"));
}

async function waitForGone(page, text, why) {
  const end = Date.now() + deadlineMs;
  let screen = "";
  while (Date.now() < end) {
    screen = await screenText(page);
    if (!screen.includes(text)) return;
    await page.waitForTimeout(50);
  }
  fail(why + ` (waited for "${text}" to go)`, screen);
}

async function waitFor(page, text, why) {
  const end = Date.now() + deadlineMs;
  let screen = "";
  while (Date.now() < end) {
    screen = await screenText(page);
    if (screen.includes(text)) return;
    await page.waitForTimeout(50);
  }
  fail(why + ` (waited for "${text}")`, screen);
}

async function waitGone(page, text, why) {
  const end = Date.now() + deadlineMs;
  let screen = "";
  while (Date.now() < end) {
    screen = await screenText(page);
    if (!screen.includes(text)) return;
    await page.waitForTimeout(50);
  }
  fail(why + ` (waited for "${text}" to go)`, screen);
}

try {
  const page = context.pages()[0] || (await context.newPage());
  page.on("pageerror", (e) => console.error("page error: " + e.message));
  await page.goto(url);
  await waitFor(page, "Sürüm 2.00", "no about box");
  await page.keyboard.press("Space");
  await waitFor(page, " İSİMSİZ (ÖRNEK MİB) ", "no editor");

  // F1: the editor's help, shipped with the page.
  await page.keyboard.press("F1");
  await waitFor(page, "Sembolik programınızı bu ekranda yazarsınız", "no help on F1");
  await page.keyboard.press("Escape");
  await waitGone(page, "Sembolik programınızı", "the help did not close");

  // DERLE, "M6800 dilini kullan".
  await page.keyboard.press("Alt+r");
  await waitFor(page, "M6800 dilini kullan", "no DERLE menu on Alt-R");
  await page.keyboard.press("m");
  await waitFor(page, " İSİMSİZ (M6800) ", "M6800 not selected");

  // Enter starts the next line in the mnemonic field; Tab moves to the next
  // field.
  const lines = [["BASLA", "LDAA", "#5"], ["", "LDAB", "#$10"], ["", "ABA", ""], ["", "SWI", ""]];
  for (const [label, mnemonic, operand] of lines) {
    if (label) {
      await page.keyboard.type(label);
      await page.keyboard.press("Tab");
    }
    await page.keyboard.type(mnemonic);
    if (operand) {
      await page.keyboard.press("Tab");
      await page.keyboard.type(operand);
    }
    await page.keyboard.press("Enter");
  }
  await waitFor(page, "BASLA    LDAA  #5", "typed text not in its columns");

  await page.keyboard.press("F9");
  await waitFor(page, "Derleme tamamlandı", "F9 did not compile cleanly");
  await page.keyboard.press("Space");
  await page.keyboard.press("F8");
  await waitFor(page, "M6800 - İZLE", "no trace screen on F8");
  await page.keyboard.press("F7");
  await waitFor(page, "ACCA=05", "F7 did not execute LDAA");
  await page.keyboard.press("F7");
  await waitFor(page, "ACCB=10", "F7 did not execute LDAB");
  await page.keyboard.press("F6");
  await waitFor(page, "ACCB=00", "F6 did not take LDAB back");
  await page.keyboard.press("Escape");
  await waitFor(page, " İSİMSİZ (M6800) ", "Esc did not return to the editor");

  await page.keyboard.press("F2");
  await waitFor(page, "Kaydedilecek Dosya", "no picker on F2");
  await page.keyboard.type("topla.m68");
  await page.keyboard.press("Enter");
  await waitFor(page, " topla.m68 (M6800) ", "title does not name the saved file");

  await page.reload();
  await waitFor(page, "Sürüm 2.00", "no about box after the reload");
  await page.keyboard.press("Space");
  await page.keyboard.press("F3");
  await waitFor(page, "topla.m68", "the saved file is not in the picker after the reload");
  await page.keyboard.type("topla.m68");
  await page.keyboard.press("Enter");
  await waitFor(page, " topla.m68 (M6800) ", "the saved file did not load after the reload");
  await waitFor(page, "BASLA    LDAA  #5", "the loaded file lacks its text");
  await waitFor(page, "LDAB  #$10", "the loaded file lacks its second line");

  // The other processors, on the example programs shipped with the page.
  const load = async (name, title) => {
    await page.keyboard.press("F3");
    await waitFor(page, "Yüklenecek Dosya", "no picker on F3");
    await page.keyboard.type(name);
    await page.keyboard.press("Enter");
    await waitFor(page, title, name + " did not load");
  };
  await load("ornek.exm", " ornek.exm (ÖRNEK MİB) ");
  await page.keyboard.press("F8");
  await waitFor(page, "ÖRNEK MİB - İZLE", "no example-processor trace screen");
  await waitFor(page, "SK=0000", "SK not cleared at the start");
  await page.keyboard.press("F7");
  await waitFor(page, "SK=0100", "F7 did not load SK");
  await page.keyboard.press("F6");
  await waitFor(page, "SK=0000", "F6 did not take the load back");
  await page.keyboard.press("Escape");
  await load("ornek.z80", " ornek.z80 (Z80) ");
  await page.keyboard.press("F8");
  await waitFor(page, "AF=", "no Z80 trace screen");
  await waitFor(page, "IX=0000", "IX not clear at the start");
  await page.keyboard.press("F7");
  await page.keyboard.press("F7");
  await waitForGone(page, "IX=0000", "F7 did not load IX");
  await page.keyboard.press("F6");
  await waitFor(page, "IX=0000", "F6 did not take the load of IX back");
  await page.keyboard.press("Escape");
  console.log("web scenario passed");
} finally {
  await context.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
