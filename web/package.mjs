// Publishes the built web edition as a folder of static files: each file of
// the page gets a content hash in its name (so a server may let browsers keep
// it for ever), index.html names them, sw.js (the service worker) keeps a copy
// of them for opening offline, and every file has a gzip and a brotli copy
// beside it for servers that send those as they are.
//   node web/package.mjs BUILT_DIR PAGE_SOURCE_DIR OUT_DIR
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const [built, source, out] = process.argv.slice(2).map((p) => path.resolve(p));
if (!built || !source || !out) {
  console.error("usage: node package.mjs BUILT_DIR PAGE_SOURCE_DIR OUT_DIR");
  process.exit(2);
}

fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });

const hashed = {};
function publish(dir, name) {
  const data = fs.readFileSync(path.join(dir, name));
  const hash = crypto.createHash("sha256").update(data).digest("hex").slice(0, 12);
  const ext = path.extname(name);
  const published = name.slice(0, -ext.length) + "." + hash + ext;
  fs.writeFileSync(path.join(out, published), data);
  hashed[name] = published;
}
for (const name of ["tezgah.js", "tezgah.wasm", "tezgah.data"]) publish(built, name);
for (const name of ["tezgah-page.js", "tezgah.css"]) publish(source, name);

const version = crypto.createHash("sha256").update(JSON.stringify(hashed)).digest("hex").slice(0, 12);
let html = fs.readFileSync(path.join(source, "index.html"), "utf8");
html = html
  .replace('href="tezgah.css"', `href="${hashed["tezgah.css"]}"`)
  .replace('<script src="tezgah-page.js"></script>',
           `<script>window.tezgahAssets = ${JSON.stringify(hashed)};</script>\n` +
           `<script src="${hashed["tezgah-page.js"]}"></script>`)
  .replace('src="tezgah.js"', `src="${hashed["tezgah.js"]}"`);
fs.writeFileSync(path.join(out, "index.html"), html);

let worker = fs.readFileSync(path.join(source, "sw.js"), "utf8");
worker = worker.replace('"@VERSION@"', JSON.stringify(version))
  .replace('["@FILES@"]', JSON.stringify(Object.values(hashed)));
fs.writeFileSync(path.join(out, "sw.js"), worker);

for (const name of fs.readdirSync(out)) {
  const data = fs.readFileSync(path.join(out, name));
  fs.writeFileSync(path.join(out, name + ".gz"), zlib.gzipSync(data, { level: 9 }));
  fs.writeFileSync(path.join(out, name + ".br"), zlib.brotliCompressSync(data, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
              [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
  }));
}
