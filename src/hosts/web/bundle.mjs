// Writes the finished static site from a web build: the page, the program
// and the PNG converter (JS and wasm, the font inside), the manifest and
// its icons and the service worker, whose cache is named after a hash of
// every file, so that a new build is a new version to the browsers that
// have the old one. Every text and wasm file gets a gzip (.gz) and a
// Brotli (.br) copy beside it, for a server that sends those to browsers
// that take them.
//
// Usage: node bundle.mjs BUILD DIR
import {createHash} from 'node:crypto';
import {mkdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';

export const kSiteFiles = [
  'index.html', 'page.js', 'pixmora.js', 'pixmora.wasm', 'pixmora-png.js', 'pixmora-png.wasm',
  'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'sw.js',
];
// PNGs are compressed already.
export const kCompressed = /\.(html|js|wasm|webmanifest)$/;

// The page's own scripts go without their lines of comment alone and
// their indentation, which every first visit would download (neither
// script has a string or template that runs over a line).
export function compactScript(text) {
  return text.split('\n').filter((line) => !/^\s*\/\//.test(line))
      .map((line) => line.trimStart()).join('\n');
}

export function bundle(build, dir) {
  rmSync(dir, {recursive: true, force: true});
  mkdirSync(dir, {recursive: true});
  const hash = createHash('sha256');
  for (const name of kSiteFiles.filter((n) => n !== 'sw.js')) {
    const bytes = name === 'page.js'
      ? Buffer.from(compactScript(readFileSync(join(build, name), 'utf8')))
      : readFileSync(join(build, name));
    hash.update(name).update(bytes);
    writeFileSync(join(dir, name), bytes);
  }
  const version = hash.digest('hex').slice(0, 16);
  const worker = compactScript(readFileSync(join(build, 'sw.js'), 'utf8'));
  const versioned = worker.replace(/^var VERSION = '[^']*';$/m, `var VERSION = '${version}';`);
  if (versioned === worker) throw new Error('sw.js has no VERSION line to write');
  writeFileSync(join(dir, 'sw.js'), versioned);
  for (const name of kSiteFiles.filter((n) => kCompressed.test(n))) {
    const bytes = readFileSync(join(dir, name));
    writeFileSync(join(dir, name + '.gz'), gzipSync(bytes, {level: 9}));
    writeFileSync(join(dir, name + '.br'), brotliCompressSync(bytes, {
      params: {[constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length},
    }));
  }
  return version;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [build, dir] = process.argv.slice(2);
  if (!build || !dir) {
    console.error('usage: bundle.mjs BUILD DIR');
    process.exit(2);
  }
  const version = bundle(build, dir);
  console.log(`The site (version ${version}) is in ${dir}`);
}
