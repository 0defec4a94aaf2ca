// Serves a folder (build-web/ by default) over plain HTTP: the browser version of the game.
//   node scripts/web/serve.mjs [--host 0.0.0.0] [--port 8080] [folder]
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

// Only the page's own files, at the top of root (not its build folders, whose links lead out of
// it); anything else is a 404.
export function serve(root, { host = "127.0.0.1", port = 0 } = {}) {
  const base = resolve(root);
  const server = createServer(async (request, response) => {
    let name = "";
    try {
      name = new URL(request.url, "http://x").pathname.slice(1) || "index.html";
    } catch {
      // not a path: a 404 below
    }
    if (!/^[A-Za-z0-9_-][A-Za-z0-9._-]*$/.test(name) || !(extname(name) in kTypes)) {
      response.writeHead(404).end();
      return;
    }
    const file = join(base, name);
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        "Content-Type": kTypes[extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 ? args.splice(at, 2)[1] : fallback;
  };
  const host = option("--host", "127.0.0.1");
  const port = Number(option("--port", "8080"));
  const root = args[0] || join(fileURLToPath(new URL(".", import.meta.url)), "../../build-web");
  const server = await serve(root, { host, port });
  const address = server.address();
  console.log(`serving ${resolve(root)} on http://${address.address}:${address.port}/`);
}
