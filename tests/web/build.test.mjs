// The web build itself: linked without ASYNCIFY, the web host's waits make
// the link fail, rather than a page that breaks when it first waits.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';
import {kWebBuild} from './scenario.mjs';

// The words of a shell command line, as CMake writes link.txt.
function words(line) {
  const out = [];
  for (const m of line.matchAll(/"((?:[^"\\]|\\.)*)"|(\S+)/g)) {
    out.push(m[1] !== undefined ? m[1].replace(/\\(.)/g, '$1') : m[2]);
  }
  return out;
}

test('linked without ASYNCIFY, the page fails to link', () => {
  const link = readFileSync(join(kWebBuild, 'CMakeFiles/pixmora-web.dir/link.txt'), 'utf8');
  const args = words(link.trim())
      .filter((a) => a !== '-sASYNCIFY' && !a.startsWith('-sASYNCIFY_IMPORTS'));
  const out = mkdtempSync(join(tmpdir(), 'pixmora-noasync-'));
  try {
    args[args.indexOf('-o') + 1] = join(out, 'pixmora.js');
    const env = {...process.env, NODE_PATH: [process.env.NODE_PATH, '/usr/share/nodejs']
                     .filter(Boolean).join(':')};
    const run = spawnSync(args[0], args.slice(1), {cwd: kWebBuild, env, encoding: 'utf8'});
    assert.notEqual(run.status, 0);
    assert.match(run.stderr, /link with -sASYNCIFY/);
  } finally {
    rmSync(out, {recursive: true, force: true});
  }
});
