// The web page in headless Chromium: the program's screens on the canvas,
// pixel for pixel those of the simulated machine for the same steps, and
// its picture folder in IndexedDB.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {join} from 'node:path';
import {launch} from './browser.mjs';
import {serve} from './serve.mjs';
import {expectations, kRoot, kWebBuild, openPage, runScenario, saveScreen, sleep,
        storedFile} from './scenario.mjs';

let server = null;
let url = '';
let chromium = null;

before(async () => {
  ({server, url} = await serve(kWebBuild));
  chromium = await launch();
});

after(async () => {
  await chromium?.close();
  server?.close();
});

// Every test has a fresh profile: an empty picture folder.
async function freshContext() {
  return chromium.browser.createBrowserContext();
}

test('a session: title, painting, colours, eye-dropper, save, reload, load, help, preview, ' +
     'undo, a German layout, New', async () => {
  const scenario = join(kRoot, 'tests/web/scenarios/session.txt');
  const expected = expectations(scenario);
  const context = await freshContext();
  const page = await openPage(context, url);
  await runScenario(page, scenario, expected);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('the fatal-error screen stays in the page and the picture is kept', async () => {
  const scenario = join(kRoot, 'tests/web/scenarios/ending.txt');
  const expected = expectations(scenario);
  const context = await freshContext();
  const page = await openPage(context, url);
  await runScenario(page, scenario, expected);
  assert.equal(await page.evaluate(() => Module.pixmora.halted), 0);
  assert.match(await page.$eval('#status', (e) => e.textContent), /PIXMORA has ended/);
  assert.deepEqual(page.problems, []);
  await context.close();
});
