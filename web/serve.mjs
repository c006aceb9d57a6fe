// A small static file server for the built site, on 127.0.0.1 only.
// Usage: node web/serve.mjs FOLDER [--port N]   (default port 8000; 0 picks a free one)
// It prints "Serving FOLDER at http://127.0.0.1:PORT/" once it listens. It serves GET and HEAD
// of the files in FOLDER (no listing, nothing whose real path lies outside it, so no symbolic
// link out of it either) with their media types and the page's security policy. Text, script
// and WebAssembly go compressed (brotli or gzip, as the browser accepts). A file whose name
// carries the digest of its contents (tarvelo.0123456789abcdef.js) never changes: browsers may
// keep it for a year. The others (index.html, sw.js) are checked with the server each time
// (an ETag, answered by 304 when unchanged), so that a new build shows at once.

import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFileSync, realpathSync, statSync } from 'node:fs';
import { realpath } from 'node:fs/promises';
import { basename, extname, join, normalize, sep } from 'node:path';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};
const compressible = new Set([
  '.html',
  '.css',
  '.js',
  '.mjs',
  '.wasm',
  '.webmanifest',
  '.json',
  '.svg',
]);

// The same policy as the page's own meta element, also as a header (a header also covers the
// service worker's script).
export const securityPolicy =
  "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
  "img-src 'self'; connect-src 'self'; manifest-src 'self'; worker-src 'self'; " +
  "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// name.<16 hex digits>.extension, as scripts/web.sh names every file but the page and the worker.
export const digestNamed = (file) => /\.[0-9a-f]{16}\.[a-z0-9]+$/.test(basename(file));

// The encodings the request accepts, of those the server makes, best first.
function chooseEncoding(header = '') {
  const accepted = new Map();
  for (const part of header.split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
    accepted.set(name, q ? Number(q.slice(2)) : 1);
  }
  const weight = (name) => accepted.get(name) ?? (accepted.has('*') ? accepted.get('*') : 0);
  return ['br', 'gzip'].find((name) => weight(name) > 0) ?? 'identity';
}

// Each file's variants, by real path, kept while the file's size and time stay the same: a file
// is read and compressed once, and afterwards each request costs one look at the file's state.
const variants = new Map();

function variant(path, info, encoding) {
  const key = `${path}\0${info.size}\0${info.mtimeMs}`;
  let entry = variants.get(key);
  if (!entry) {
    if (variants.size >= 64) variants.delete(variants.keys().next().value);
    const identity = readFileSync(path);
    entry = { identity, digest: createHash('sha256').update(identity).digest('hex').slice(0, 32) };
    variants.set(key, entry);
  }
  if (!(encoding in entry)) {
    const body = entry.identity;
    const made =
      encoding === 'br'
        ? brotliCompressSync(body, {
            params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: body.length },
          })
        : gzipSync(body, { level: 9 });
    // Compressed only where that is smaller.
    entry[encoding] = made.length < body.length ? made : null;
  }
  return entry[encoding]
    ? { body: entry[encoding], encoding, tag: `"${entry.digest}-${encoding}"` }
    : null;
}

// extraHeaders go with every answer (the benchmark isolates the page from other origins, which
// gives it a finer clock).
export async function startServer(folder, port = 8000, extraHeaders = {}) {
  const root = await realpath(folder);
  const server = createServer(async (request, response) => {
    const headers = {
      'Content-Security-Policy': securityPolicy,
      'X-Content-Type-Options': 'nosniff',
      'Referrer-Policy': 'no-referrer',
      ...extraHeaders,
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { ...headers, Allow: 'GET, HEAD' }).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      response.writeHead(400, headers).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const notFound = () =>
      response.writeHead(404, { ...headers, 'Content-Type': 'text/plain' }).end('Not found\n');
    let file = normalize(join(root, path));
    let chosen;
    try {
      if (!file.startsWith(root + sep)) throw new Error('outside the folder');
      // The file itself, after every symbolic link on its way: it must lie in the folder too.
      // Small local files: looked at synchronously, which is quicker than a round through
      // the thread pool and keeps a page's many requests from queueing behind each other.
      file = realpathSync(file);
      if (!file.startsWith(root + sep)) throw new Error('outside the folder');
      const info = statSync(file);
      if (!info.isFile()) throw new Error('not a file');
      const encoding = compressible.has(extname(file))
        ? chooseEncoding(request.headers['accept-encoding'])
        : 'identity';
      chosen = variant(file, info, encoding) ?? variant(file, info, 'identity');
    } catch {
      notFound();
      return;
    }
    const extension = extname(file);
    const answer = {
      ...headers,
      'Cache-Control': digestNamed(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      ETag: chosen.tag,
      ...(compressible.has(extension) ? { Vary: 'Accept-Encoding' } : {}),
    };
    const tags = (request.headers['if-none-match'] ?? '')
      .split(',')
      .map((tag) => tag.trim().replace(/^W\//, ''));
    if (tags.includes(chosen.tag) || tags.includes('*')) {
      response.writeHead(304, answer).end();
      return;
    }
    response.writeHead(200, {
      ...answer,
      'Content-Type': types[extension] ?? 'application/octet-stream',
      'Content-Length': chosen.body.length,
      ...(chosen.encoding !== 'identity' ? { 'Content-Encoding': chosen.encoding } : {}),
    });
    response.end(request.method === 'HEAD' ? undefined : chosen.body);
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolvePromise(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  let port = 8000;
  let folder;
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--port') port = Number(args[++i]);
    else if (args[i].startsWith('--port=')) port = Number(args[i].slice(7));
    else folder = args[i];
  }
  if (!folder || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node serve.mjs FOLDER [--port N]');
    process.exit(2);
  }
  const server = await startServer(folder, port).catch((error) => {
    console.error(`serve: cannot serve ${folder} on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  });
  console.log(`Serving ${folder} at http://127.0.0.1:${server.address().port}/`);
}
