// What every browser test file shares: the site served on 127.0.0.1 and
// one headless Chromium for the file's tests, each test in a fresh
// profile (an empty picture folder), and scratch folders removed at the
// end.
import {after, before} from 'node:test';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {launch} from './browser.mjs';
import {serve} from './serve.mjs';
import {kSite} from './scenario.mjs';

// Registers the file's before and after; setUp runs first in before.
export function browserSuite(setUp = () => {}) {
  const suite = {
    url: '',
    chromium: null,
    server: null,
    temporary: [],
    // A folder removed when the file's tests are done.
    scratch(prefix) {
      return suite.keep(mkdtempSync(join(tmpdir(), prefix)));
    },
    keep(folder) {
      suite.temporary.push(folder);
      return folder;
    },
    freshContext() {
      return suite.chromium.browser.createBrowserContext();
    },
  };
  before(async () => {
    await setUp();
    ({server: suite.server, url: suite.url} = await serve(kSite));
    suite.chromium = await launch();
  });
  after(async () => {
    await suite.chromium?.close();
    suite.server?.close();
    for (const folder of suite.temporary) rmSync(folder, {recursive: true, force: true});
  });
  return suite;
}
