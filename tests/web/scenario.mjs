// Runs a scenario (see tools/web_expect.cpp) in the page and compares the
// canvas and the picture folder with what the simulated machine gave for
// the same steps.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

export const kRoot = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const kBuild = process.env.PIXMORA_BUILD || join(kRoot, 'build');
export const kWebBuild = process.env.PIXMORA_WEB_BUILD || join(kRoot, 'build-web');
// The finished site scripts/web writes from the build.
export const kSite = join(kWebBuild, 'site');
// Where the suite leaves the screens it saw, as PNG.
export const kScreens = process.env.PIXMORA_WEB_SCREENS || join(kWebBuild, 'test-screens');
export const kWidth = 640;
export const kHeight = 480;
// How long a screen may take to come after the steps before it.
const kScreenTimeout_ms = 8000 * Number(process.env.PIXMORA_E2E_TIME_FACTOR || 1);
// After every step the page gets this long, as the simulated machine does.
const kAfterStep_ms = 120;
const kClickHold_ms = 100;
// The text cursor's underline: two rows of a cell.
const kCursorPixels = 16;

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Downloads of a page land in a folder of the test's, as long as the
// session that asked for it stays open.
export async function downloadsTo(browser, context, folder) {
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior',
                     {behavior: 'allow', downloadPath: folder, browserContextId: context.id});
  return session;
}

// A file's bytes once the page's download of it has landed.
export async function downloaded(folder, name) {
  for (let i = 0; i < 200; ++i) {
    if (readdirSync(folder).includes(name)) {
      await sleep(100);
      return readFileSync(join(folder, name));
    }
    await sleep(50);
  }
  throw new Error(`${name} was not downloaded (${readdirSync(folder).join(', ')})`);
}

// The expected screens and files of a scenario, from the simulated machine.
export function expectations(scenario) {
  const out = mkdtempSync(join(tmpdir(), 'pixmora-web-expect-'));
  execFileSync(join(kBuild, 'pixmora-web-expect'),
               [scenario, join(kRoot, 'data/VUZAZU.FNT'), out], {stdio: 'inherit'});
  return out;
}

function readPpm(path) {
  const bytes = readFileSync(path);
  // "P6", the size and the largest value, each ended by a newline, then RGB.
  let at = 0;
  for (let fields = 0; fields < 3; ++at) if (bytes[at] === 0x0A) ++fields;
  return bytes.subarray(at);
}

export async function openPage(browser, url) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  if (process.env.PIXMORA_WEB_CONSOLE) page.on('console', (m) => console.log('page:', m.text()));
  await page.setViewport({width: kWidth, height: kHeight + 100});
  await page.goto(url + '?canvas=640x480');
  await started(page);
  page.problems = problems;
  return page;
}

// The program has drawn its first frame; keys go to it (its canvas has
// the focus, as it has when the page opens).
export async function started(page) {
  await page.waitForFunction(() => window.Module && Module.pixmora && Module.pixmora.puts > 0 &&
                             document.activeElement === document.getElementById('screen'));
}

// The canvas compared with an expected RGB screen, in the page: the number
// of pixels that differ. The text cursor blinks, so the text screen may
// differ in one cell's underline.
async function differingPixels(page, rgbBase64) {
  return page.evaluate((expected) => {
    const rgb = Uint8Array.from(atob(expected), (c) => c.charCodeAt(0));
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
    let differing = 0;
    for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
      if (data[j] !== rgb[i] || data[j + 1] !== rgb[i + 1] || data[j + 2] !== rgb[i + 2]) {
        ++differing;
      }
    }
    return differing;
  }, rgbBase64);
}

export async function saveScreen(page, name) {
  mkdirSync(kScreens, {recursive: true});
  const canvas = await page.$('#screen');
  await canvas.screenshot({path: join(kScreens, name + '.png')});
}

export async function expectScreen(page, expectedFolder, name, allowed = 0) {
  const expected = readPpm(join(expectedFolder, name + '.ppm')).toString('base64');
  const deadline = Date.now() + kScreenTimeout_ms;
  let differing = -1;
  do {
    differing = await differingPixels(page, expected);
    if (differing <= allowed) break;
    await sleep(50);
  } while (Date.now() < deadline);
  await saveScreen(page, name);
  if (differing > allowed) {
    writeFileSync(join(kScreens, name + '.expected.ppm'),
                  readFileSync(join(expectedFolder, name + '.ppm')));
  }
  assert.ok(differing <= allowed,
            `screen "${name}": ${differing} pixels differ from the simulated machine's ` +
            `(see ${kScreens})`);
}

// A file's bytes as IndexedDB holds them (not the page's copy in memory).
export async function storedFile(page, name) {
  const bytes = await page.evaluate(async (path) => {
    const db = await new Promise((ok, fail) => {
      const request = indexedDB.open('/pictures');
      request.onsuccess = () => ok(request.result);
      request.onerror = () => fail(request.error);
    });
    const entry = await new Promise((ok, fail) => {
      const request = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get(path);
      request.onsuccess = () => ok(request.result);
      request.onerror = () => fail(request.error);
    });
    db.close();
    return entry && entry.contents ? Array.from(entry.contents) : null;
  }, '/pictures/' + name);
  return bytes ? Buffer.from(bytes) : null;
}

export async function expectStoredFile(page, expectedFolder, name) {
  const expected = readFileSync(join(expectedFolder, name));
  const deadline = Date.now() + kScreenTimeout_ms;
  let stored = null;
  do {
    stored = await storedFile(page, name);
    if (stored && stored.equals(expected)) return;
    await sleep(50);
  } while (Date.now() < deadline);
  assert.ok(stored, `no ${name} in IndexedDB`);
  assert.ok(stored.equals(expected), `${name} in IndexedDB differs from the simulated machine's`);
}

const kModifiers = {alt: 1, ctrl: 2, meta: 4, shift: 8};

export async function key(page, code, key, modifiers = []) {
  const session = await page.target().createCDPSession();
  const bits = modifiers.reduce((sum, m) => sum | (kModifiers[m] || 0), 0);
  const typed = Array.from(key).length === 1 && !modifiers.includes('ctrl') &&
                !modifiers.includes('alt');
  const event = {code, key, modifiers: bits, ...(typed ? {text: key} : {})};
  await session.send('Input.dispatchKeyEvent', {type: typed ? 'keyDown' : 'rawKeyDown', ...event});
  await session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...event});
  await session.detach();
}

const kButtons = {1: 'left', 2: 'right', 4: 'middle'};

// Runs the steps of a scenario file; the page is reloaded at "restart".
export async function runScenario(page, scenario, expectedFolder) {
  const lines = readFileSync(scenario, 'utf8').split('\n');
  for (const line of lines) {
    const words = line.trim().split(/\s+/);
    const step = words[0];
    if (!step || step.startsWith('#')) continue;
    if (step === 'key') {
      await key(page, words[1], words[2] === 'SP' ? ' ' : words[2], words.slice(3));
    } else if (step === 'move') {
      await page.mouse.move(Number(words[1]), Number(words[2]));
    } else if (step === 'click') {
      await page.mouse.move(Number(words[1]), Number(words[2]));
      await page.mouse.down({button: kButtons[words[3]]});
      await sleep(kClickHold_ms);
      await page.mouse.up({button: kButtons[words[3]]});
    } else if (step === 'down' || step === 'up') {
      await page.mouse[step]({button: kButtons[words[1]]});
    } else if (step === 'wait') {
      await sleep(Number(words[1]) * 1000);
    } else if (step === 'put') {
      const bytes = Array.from(readFileSync(join(dirname(scenario), words[2])));
      await page.evaluate((name, content) =>
        pixmoraPage.importFile(name, new Uint8Array(content)), words[1], bytes);
    } else if (step === 'refuse') {
      // IndexedDB refuses to store the file, as it does over its quota.
      await page.evaluate((path) => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function(value, key) {
          if (key === path) {
            IDBObjectStore.prototype.put = put;
            throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          }
          return put.call(this, value, key);
        };
      }, '/pictures/' + words[1]);
    } else if (step === 'restart') {
      await page.reload();
      await started(page);
    } else if (step === 'snap') {
      const text = existsSync(join(expectedFolder, words[1] + '.text'));
      await expectScreen(page, expectedFolder, words[1], text ? kCursorPixels : 0);
    } else if (step === 'file') {
      await expectStoredFile(page, expectedFolder, words[1]);
    } else {
      throw new Error(`unknown step ${step}`);
    }
    await sleep(kAfterStep_ms);
  }
}
