// Serves a folder on 127.0.0.1 at a port the system picks, for the web
// page: `node serve.mjs FOLDER` prints the address; imported, it gives the
// tests and the benchmark a server of their own. A file's .br or .gz copy
// beside it (scripts/web --bundle writes them) is sent instead to a
// browser that takes that encoding. Every answer must be checked again
// with the server (an ETag), so a new build is seen at once; the service
// worker keeps the page for use without the server.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, normalize, sep} from 'node:path';
import {fileURLToPath} from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// The encodings a request's Accept-Encoding takes, best first.
function accepted(header) {
  const taken = new Set();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => /^\s*q=([\d.]+)/.exec(p)).find(Boolean);
    if (name && (!q || Number(q[1]) > 0)) taken.add(name);
  }
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => taken.has(name));
}

async function existing(path) {
  try {
    const info = await stat(path);
    return info.isFile() ? info : null;
  } catch {
    return null;
  }
}

// served: optional, gets every answer's path, encoding and body length.
export function serve(folder, served = null) {
  const root = normalize(folder) + sep;
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    let file = '';
    try {
      file = normalize(join(root, path === '/' ? 'index.html' : decodeURIComponent(path)));
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    let chosen = file;
    let encoding = '';
    let info = await existing(file);
    if (!info) {
      response.writeHead(404).end();
      return;
    }
    for (const [name, ending] of accepted(request.headers['accept-encoding'])) {
      const twin = await existing(file + ending);
      if (twin) {
        chosen = file + ending;
        encoding = name;
        info = twin;
        break;
      }
    }
    const tag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
    const headers = {
      'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'ETag': tag,
      'Vary': 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers).end();
      served?.({path, encoding, bytes: 0, status: 304});
      return;
    }
    const body = await readFile(chosen);
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
    served?.({path, encoding, bytes: body.length, status: 200});
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({server, url: `http://127.0.0.1:${server.address().port}/`});
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2];
  if (!folder) {
    console.error('usage: serve.mjs FOLDER');
    process.exit(2);
  }
  const {url} = await serve(folder);
  console.log(`PIXMORA is served at ${url}`);
}
