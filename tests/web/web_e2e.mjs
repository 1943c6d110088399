// The web edition in a real browser (Debian's chromium, driven by
// playwright-core): the about box, F1's help, an M6800 program typed into the field
// columns, F9, F8, F7, F6, a save, a reload of the page, and the file found
// again with its text; then the page's files served compressed, two windows on
// one folder, a failing storage, recovery after a closed page, the grid's size
// at two window sizes, Alt by the key's place, input-method text, the system
// clipboard, upload over a file, downloads, an exercise link and an offline
// reload. The screen is read from the grid's text, as the tmux tests read the
// terminal.
//   node tests/web/web_e2e.mjs BUILD_WEB_DIR
import { spawn, execFileSync } from "node:child_process";
import http from "node:http";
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

// Waits for a condition in node (not on the page) with the deadline.
async function until(check, why) {
  const end = Date.now() + deadlineMs;
  while (Date.now() < end) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  fail(why);
}

// A fresh page of the same origin (the same storage), past the about box.
async function openPage(address = url) {
  const page = await context.newPage();
  page.on("pageerror", (e) => console.error("page error: " + e.message));
  await page.goto(address);
  await waitFor(page, "Sürüm 2.00", "no about box");
  await page.keyboard.press("Space");
  return page;
}

async function statusText(page) {
  return page.evaluate(() => document.getElementById("status").textContent);
}

// A new text: DOSYA › Yeni, without saving what was there.
async function newText(page) {
  await page.keyboard.press("Alt+KeyD");
  await waitFor(page, "Yükle...", "no DOSYA menu");
  await page.keyboard.type("y");
  const end = Date.now() + deadlineMs;
  while (Date.now() < end) {
    const screen = await screenText(page);
    if (screen.includes("kaydedilsin mi")) {
      await page.keyboard.type("h");
      break;
    }
    if (screen.includes(" İSİMSİZ (") && !screen.includes("Yükle...")) break;
    await page.waitForTimeout(50);
  }
  await waitFor(page, " İSİMSİZ (", "no new text");
}

async function saveAs(page, name) {
  await page.keyboard.press("F2");
  await waitFor(page, "Kaydedilecek Dosya", "no picker on F2");
  await page.keyboard.type(name);
  await page.keyboard.press("Enter");
}

async function load(page, name, title) {
  await page.keyboard.press("F3");
  await waitFor(page, "Yüklenecek Dosya", "no picker on F3");
  await page.keyboard.type(name);
  await page.keyboard.press("Enter");
  await waitFor(page, title, name + " did not load");
}

function get(path, encoding) {
  return new Promise((resolve, reject) => {
    const req = http.get(url + path, { headers: encoding ? { "Accept-Encoding": encoding } : {} }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers,
                                    body: Buffer.concat(chunks) }));
    });
    req.on("error", reject);
  });
}

// The page's files: hashed names kept for a year, the page itself checked
// every time, each sent as brotli or gzip as the browser takes it.
async function servedCompressed() {
  const page = await get("", "gzip, br");
  if (page.status !== 200 || page.headers["content-encoding"] !== "br") fail("index.html not sent as brotli");
  if (!/no-cache/.test(page.headers["cache-control"] || "")) fail("index.html cached without a check");
  const html = (await get("")).body.toString();
  const wasm = html.match(/"tezgah\.wasm":"(tezgah\.[0-9a-f]{12}\.wasm)"/);
  if (!wasm) fail("index.html names no hashed program file", html);
  for (const [accept, expected] of [["br", "br"], ["gzip", "gzip"], ["gzip, br", "br"], ["", undefined]]) {
    const r = await get(wasm[1], accept);
    if (r.status !== 200 || r.headers["content-encoding"] !== expected) {
      fail(`${wasm[1]} with Accept-Encoding "${accept}" came as ${r.headers["content-encoding"]}`);
    }
    if (!/immutable/.test(r.headers["cache-control"] || "")) fail("a hashed file is not cached for long");
  }
  const plain = await get(wasm[1], "");
  const br = await get(wasm[1], "br");
  if (br.body.length * 2 > plain.body.length) fail("the brotli copy is not much smaller");
  const again = await new Promise((resolve) => {
    http.get(url, { headers: { "If-None-Match": page.headers.etag, "Accept-Encoding": "gzip, br" } },
             (res) => { res.resume(); resolve(res.statusCode); });
  });
  if (again !== 304) fail("the page's validator is not honoured");
}

// Two windows on one folder: the first writes, the second reads and says so;
// a save in the second is the disk-error box; once the first is closed the
// second writes, sees the first one's file and keeps both.
async function twoWindows(first) {
  const second = await openPage();
  await until(async () => (await statusText(second)).includes("yalnızca okur"),
              "the second window does not say it only reads");
  await newText(first);
  await first.keyboard.type("* BIRINCI SEKME");
  await saveAs(first, "a.m68");
  await waitFor(first, " a.m68 (", "the first window did not save a.m68");

  await second.keyboard.type("* IKINCI SEKME");
  await saveAs(second, "b.m68");
  await waitFor(second, "Disk Hatası", "a save in the reading window is no disk error");
  await waitFor(second, "Yazma engeli", "the disk error is not write protection");
  await second.keyboard.type("4");
  await waitFor(second, "Dosyaya yazamıyorum!", "the cancelled save is not reported");
  await second.keyboard.press("Space");

  await first.close();
  await until(async () => (await statusText(second)).includes("artık"),
              "the second window does not take the folder over");
  await second.keyboard.press("F2");
  await waitFor(second, " b.m68 (", "the second window could not save after the first closed");
  await load(second, "a.m68", " a.m68 (");
  await waitFor(second, "* BIRINCI SEKME", "the first window's file is not read again in the second");
  await second.keyboard.press("Control+End");
  await second.keyboard.press("Enter");
  await second.keyboard.press("Home");
  await second.keyboard.type("* IKINCI DE YAZDI");
  await second.keyboard.press("F2");
  await waitFor(second, "* IKINCI DE YAZDI", "the edit is gone");

  const third = await openPage();
  await load(third, "a.m68", " a.m68 (");
  await waitFor(third, "* BIRINCI SEKME", "the first window's line is lost");
  await waitFor(third, "* IKINCI DE YAZDI", "the second window's line of the same file is lost");
  await load(third, "b.m68", " b.m68 (");
  await waitFor(third, "* IKINCI SEKME", "the second window's own file is lost");
  await third.close();
  await second.close();
}

// Every storage write failing: the disk-error box once, no retries, the text
// still there and still unsaved. Then the page closed with that text: the
// next visit offers its recovery file.
async function failingStorageAndRecovery() {
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.tezgahPuts = 0;
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (!window.tezgahFailPuts) return put.apply(this, args);
      ++window.tezgahPuts;
      throw new DOMException("full", "QuotaExceededError");
    };
  });
  await page.goto(url);
  await waitFor(page, "Sürüm 2.00", "no about box");
  await page.keyboard.press("Space");
  await waitFor(page, " İSİMSİZ (", "no editor");
  await page.evaluate(() => { window.tezgahFailPuts = true; });
  await page.keyboard.type("* KAYDEDILEMEZ");
  await saveAs(page, "c.m68");
  await waitFor(page, "Disk Hatası", "a failed write is no disk error");
  await waitFor(page, "Yazma hatası", "a full storage is not a write error");
  await page.keyboard.type("4");
  await waitFor(page, "Dosyaya yazamıyorum!", "the failed save is not reported");
  await page.keyboard.press("Space");
  await waitGone(page, "Dosyaya yazamıyorum!", "the message did not close");
  const puts = await page.evaluate(() => window.tezgahPuts);
  if (puts !== 1) fail(`the failed write was tried ${puts} times`);
  await page.keyboard.press("F3");
  await waitFor(page, "kaydedilsin mi", "the text is not marked modified after the failed save");
  await page.keyboard.type("h");
  await waitFor(page, "Yüklenecek Dosya", "no picker");
  await page.keyboard.press("Escape");
  await waitFor(page, "* KAYDEDILEMEZ", "the text is gone after the failed save");
  await page.evaluate(() => { window.tezgahFailPuts = false; });

  page.on("dialog", (d) => d.accept());
  await page.close({ runBeforeUnload: true });
  const probe = await context.newPage();
  await probe.goto(url + "sw.js");
  await until(() => probe.evaluate(() => new Promise((resolve) => {
    const req = indexedDB.open("/home/web_user/tezgah");
    req.onsuccess = () => {
      const keys = req.result.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
      keys.onsuccess = () => resolve(keys.result.some((k) => k.endsWith("c.m68.kurtarma")));
    };
    req.onerror = () => resolve(false);
  })), "no recovery file kept after the page closed");
  await probe.close();

  const next = await openPage();
  await waitFor(next, "Kurtarma dosyası var: ", "the recovery file is not offered at start");
  await next.keyboard.type("e");
  await waitFor(next, "* KAYDEDILEMEZ", "the recovered text is not shown");
  return next;
}

// The grid's font: the largest whole size at which it fits the window.
async function gridFits(page, rows) {
  return page.evaluate((rows) => {
    const grid = document.getElementById("screen").getBoundingClientRect();
    const size = parseInt(getComputedStyle(document.getElementById("screen")).fontSize, 10);
    const n = document.querySelectorAll("#screen .row").length;
    return { fits: grid.right <= window.innerWidth && grid.bottom <= window.innerHeight,
             fills: grid.width > 0.8 * window.innerWidth || grid.height > 0.8 * window.innerHeight,
             size, rows: n === rows };
  }, rows);
}

async function fitsTheWindow(page) {
  const sizes = [];
  for (const [width, height, rows] of [[1920, 1080, 25], [1366, 768, 50]]) {
    await page.setViewportSize({ width, height });
    if (rows === 50) {
      await page.keyboard.press("Alt+F9");
      await until(async () => (await gridFits(page, 50)).rows, "no 50-line mode");
    }
    await until(async () => { const g = await gridFits(page, rows); return g.fits && g.fills; },
                `the grid does not fill ${width}×${height} with ${rows} rows`);
    sizes.push((await gridFits(page, rows)).size);
  }
  if (!(sizes[0] > sizes[1] && sizes[1] >= 10)) fail("font sizes " + sizes.join(", "));
  await page.keyboard.press("Alt+F9");
  await until(async () => (await gridFits(page, 25)).rows, "no 25-line mode again");
}

// Alt by the key's place (a Mac's Option and another layout's letters), text
// from an input method and from the clipboard, the focus after a page
// button, DOS Shell grey.
async function keysAndText(page) {
  await newText(page);
  await page.evaluate(() => document.getElementById("keys").dispatchEvent(
      new KeyboardEvent("keydown", { key: "в", code: "KeyD", altKey: true, bubbles: true, cancelable: true })));
  await waitFor(page, "Yükle...", "Alt with a Cyrillic letter on the D key did not open DOSYA");
  const grey = await page.evaluate(() => Array.from(document.querySelectorAll("#screen .row span"))
      .some((s) => s.textContent.includes("DOS Shell")));
  if (!grey) fail("DOS Shell is not grey", await screenText(page));
  await page.keyboard.press("Escape");
  await page.evaluate(() => document.getElementById("keys").dispatchEvent(
      new KeyboardEvent("keydown", { key: "∂", code: "KeyD", altKey: true, bubbles: true, cancelable: true })));
  await waitFor(page, "Yükle...", "Option-D did not open DOSYA");
  await page.keyboard.press("Escape");
  await waitGone(page, "Yükle...", "the menu did not close");

  await page.keyboard.type("*");
  await page.keyboard.insertText("Açıklama ĞÜŞİÖÇ");
  const cdp = await context.newCDPSession(page);
  await cdp.send("Input.imeSetComposition", { text: "ş", selectionStart: 1, selectionEnd: 1 });
  await cdp.send("Input.insertText", { text: "ş" });
  await waitFor(page, "*Açıklama ĞÜŞİÖÇş", "text from an input method did not arrive whole");

  await page.click("#files");
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  if (focused !== "keys") fail("the focus stayed on the page button: " + focused);

  // A program from another editor, pasted as lines into their fields.
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: new URL(url).origin });
  await page.keyboard.press("Enter");
  await page.evaluate(() => navigator.clipboard.writeText(
      "DONGU    LDAA  #1         * BIR\n         INCA\n         BRA   DONGU\n"));
  await page.keyboard.press("Alt+KeyE");
  await waitFor(page, "Panodan", "no clipboard items in EDIT");
  await page.keyboard.type("n");
  await waitFor(page, "DONGU    LDAA  #1         * BIR", "the first pasted line is not in its fields");
  await waitFor(page, "         INCA", "the second pasted line is not in its fields");
  await waitFor(page, "         BRA   DONGU", "the third pasted line is not in its fields");
  // The pasted lines are the block: Ctrl-Shift-C puts them back on the clipboard.
  await page.evaluate(() => navigator.clipboard.writeText(""));
  await page.keyboard.press("Control+Shift+KeyC");
  await until(async () => (await page.evaluate(() => navigator.clipboard.readText())).includes("BRA   DONGU"),
              "Ctrl-Shift-C did not copy the block");
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  if (copied.split("\n").filter((l) => l).length !== 3) fail("copied " + JSON.stringify(copied));
  // The browser's own paste (Ctrl-Shift-V, its menu) goes the same way.
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData("text/plain", "SAYAC    NOP\r\n         SWI");
    document.getElementById("keys").dispatchEvent(
        new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await waitFor(page, "SAYAC    NOP", "the browser's paste did not land in the fields");
}

// Upload over a file (asked first), the listing and the text downloaded
// under the source's name, the folder not left, an exercise link.
async function filesInAndOut(page) {
  await newText(page);
  const upload = (text) => page.setInputFiles("#upload",
      { name: "topla.m68", mimeType: "text/plain", buffer: Buffer.from(text) });
  let asked = "";
  page.once("dialog", (d) => { asked = d.message(); d.dismiss(); });
  await upload("* YUKLENEN\n");
  await until(async () => asked.includes("topla.m68"), "no question before replacing topla.m68");
  await load(page, "topla.m68", " topla.m68 (M6800) ");
  await waitFor(page, "BASLA    LDAA  #5", "the declined upload replaced the file");
  page.once("dialog", (d) => d.accept());
  await upload("BASLA    LDAA  #7\n         LDAB  #$10\n         ABA\n         SWI\n");
  await until(async () => (await statusText(page)).includes("yüklendi"), "the accepted upload did not land");
  await load(page, "topla.m68", " topla.m68 (M6800) ");
  await waitFor(page, "BASLA    LDAA  #7", "the accepted upload did not replace the file");

  for (const [keys, name] of [[["Alt+KeyD", "k"], "topla.lst"], [["Alt+KeyD", "n"], "topla.m68"]]) {
    const download = page.waitForEvent("download", { timeout: deadlineMs });
    await page.keyboard.press(keys[0]);
    await waitFor(page, "Yükle...", "no DOSYA menu");
    await page.keyboard.type(keys[1]);
    const got = await download.catch(async () => fail("no download of " + name, await screenText(page)));
    if (got.suggestedFilename() !== name) fail(`downloaded ${got.suggestedFilename()}, not ${name}`);
    await page.keyboard.press("Space");
    await waitFor(page, " topla.m68 (M6800) ", "not back in the editor after the download");
  }

  await page.keyboard.press("Alt+KeyD");
  await waitFor(page, "Yükle...", "no DOSYA menu");
  await page.keyboard.type("z");
  await waitFor(page, "Dizin Değiştirme", "no directory picker");
  await page.keyboard.type("..");
  await page.keyboard.press("Enter");
  await waitFor(page, "Dizine giremiyorum!", "the directory picker left the browser's folder");
  await page.keyboard.press("Space");
  await page.keyboard.press("Escape");
  await waitGone(page, "Dizin Değiştirme", "the directory picker did not close");

  const exercise = await openPage(url + "?ornek=ornek.m68");
  await waitFor(exercise, " ornek.m68 (M6800) ", "the exercise link did not open ornek.m68");
  await exercise.close();
}

// Once visited, the page opens without the network.
async function offlineReload(page) {
  await until(() => page.evaluate(() => navigator.serviceWorker.controller !== null),
              "no service worker controls the page");
  await context.setOffline(true);
  try {
    await page.reload();
    await waitFor(page, "Sürüm 2.00", "the page did not open offline");
  } finally {
    await context.setOffline(false);
  }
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
  await waitFor(page, " ornek.z80 (Z80) ", "Esc did not return to the editor");
  console.log("web scenario passed");

  await servedCompressed();
  await twoWindows(page);
  console.log("web storage scenario passed");
  const next = await failingStorageAndRecovery();
  await fitsTheWindow(next);
  await keysAndText(next);
  await filesInAndOut(next);
  await offlineReload(next);
  console.log("web page scenario passed");
} finally {
  await context.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
