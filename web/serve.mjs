// Serves the published page on 127.0.0.1 as a web server should: a file's
// brotli or gzip copy when the browser takes that encoding, files with a hash
// in their name cached for a year, the page and its service worker checked
// every time (with validators), for trying it out and for the browser test:
//   node web/serve.mjs DIR [PORT]  (PORT 0 picks a free one; the address is
// printed on the first line).
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const root = path.resolve(process.argv[2] || ".");
const port = Number(process.argv[3] || 8080);
const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};
// A name with a content hash (tezgah.0123456789ab.wasm) never changes.
const hashedName = /\.[0-9a-f]{12}\.[a-z]+$/;

function pickEncoding(req, file) {
  const accepted = String(req.headers["accept-encoding"] || "");
  const takes = (e) => new RegExp("(^|[ ,])" + e + "(;q=(?!0(\\.0*)?([ ,]|$))[0-9.]+)?([ ,]|$)").test(accepted);
  for (const [encoding, ext] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (takes(encoding) && fs.existsSync(file + ext)) return [encoding, file + ext];
  }
  return [null, file];
}

const server = http.createServer((req, res) => {
  if (req.method !== "GET" && req.method !== "HEAD") {
    res.writeHead(405, { Allow: "GET, HEAD" }).end();
    return;
  }
  const url = new URL(req.url, "http://127.0.0.1");
  let file;
  try {
    file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
  } catch (e) {
    res.writeHead(400).end();
    return;
  }
  if (file !== root && !file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  if (file === root || file.endsWith(path.sep)) file = path.join(file, "index.html");
  const [encoding, sent] = pickEncoding(req, file);
  fs.stat(sent, (err, st) => {
    if (err || !st.isFile() || file.endsWith(".gz") || file.endsWith(".br")) {
      res.writeHead(404).end();
      return;
    }
    const etag = `"${st.size.toString(16)}-${st.mtimeMs.toString(16)}${encoding ? "-" + encoding : ""}"`;
    const headers = {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": hashedName.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
      "Vary": "Accept-Encoding",
      "ETag": etag,
      "X-Content-Type-Options": "nosniff",
    };
    if (encoding) headers["Content-Encoding"] = encoding;
    if (req.headers["if-none-match"] === etag) {
      res.writeHead(304, headers).end();
      return;
    }
    headers["Content-Length"] = st.size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") {
      res.end();
      return;
    }
    fs.createReadStream(sent).pipe(res);
  });
});
server.listen(port, "127.0.0.1", () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
