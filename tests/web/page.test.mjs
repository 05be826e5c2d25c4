// The web page in headless Chromium: the program's screens on the canvas,
// pixel for pixel those of the simulated machine for the same steps, and
// its picture folder in IndexedDB.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {execFileSync} from 'node:child_process';
import {readFileSync, rmSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {browserSuite} from './suite.mjs';
import {downloaded, downloadsTo, expectations, key, kBuild, kRoot, kScreens, openPage,
        runScenario, saveScreen, sleep, storedFile} from './scenario.mjs';

// The screens of this run only.
const suite = browserSuite(() => rmSync(kScreens, {recursive: true, force: true}));
const scratch = (prefix) => suite.scratch(prefix);
const freshContext = () => suite.freshContext();

function expectationsOf(name) {
  return suite.keep(expectations(join(kRoot, 'tests/web/scenarios', name)));
}

test('a session: title, painting, colours, eye-dropper, save, reload, load, help, preview, ' +
     'undo, a German layout, New', async () => {
  const scenario = join(kRoot, 'tests/web/scenarios/session.txt');
  const expected = expectationsOf('session.txt');
  const context = await freshContext();
  const page = await openPage(context, suite.url);
  await runScenario(page, scenario, expected);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('the fatal-error screen stays in the page and the picture is kept', async () => {
  const scenario = join(kRoot, 'tests/web/scenarios/ending.txt');
  const expected = expectationsOf('ending.txt');
  const context = await freshContext();
  const page = await openPage(context, suite.url);
  await runScenario(page, scenario, expected);
  assert.equal(await page.evaluate(() => Module.pixmora.halted), 0);
  // The fatal-error screen rings the bell.
  assert.ok(await page.evaluate(() => Module.pixmora.bells) >= 1);
  assert.match(await page.$eval('#status', (e) => e.textContent), /PIXMORA has ended/);
  assert.deepEqual(page.problems, []);
  await context.close();
});

// A PNG's palette indices row by row, through pixmora-png's decoder in
// the page.
async function pngIndices(page, bytes) {
  return page.evaluate(async (content) => {
    const records = await pixmoraPage.pngToIndices(new Uint8Array(content), null,
                                                   new Uint8Array(7500), false);
    const rows = new Array(7500);
    for (let n = 0; n < 7500; ++n) rows[(n % 75) * 100 + Math.floor(n / 75)] = records[n];
    return rows;
  }, Array.from(bytes));
}

// The pattern's indices row by row, as a PNG holds them.
function patternRows() {
  const rows = new Array(7500);
  for (let n = 0; n < 7500; ++n) rows[(n % 75) * 100 + Math.floor(n / 75)] = (3 * n + Math.floor(n / 75)) % 256;
  return rows;
}

test('import and export: a picture file and PNGs, indices kept', async () => {
  const expected = expectationsOf('files.txt');
  const context = await freshContext();
  const downloads = scratch('pixmora-downloads-');
  const page = await openPage(context, suite.url);
  const session = await downloadsTo(suite.chromium.browser, context, downloads);
  await runScenario(page, join(kRoot, 'tests/web/scenarios/files.txt'), expected);
  const pattern = readFileSync(join(kRoot, 'tests/web/scenarios/pattern.pic'));
  assert.ok((await storedFile(page, 'PATTERN.PIC')).equals(pattern));
  assert.equal(await page.title(), 'PIXMORA \u2014 PATTERN.PIC \u2014 Brush');

  // The picture file and the current picture out as PNGs, and the file as
  // it is, through the page's controls.
  await page.evaluate(() => refreshNames());
  await page.select('#export-name', 'PATTERN.PIC');
  await page.click('#export-file');
  assert.ok((await downloaded(downloads, 'PATTERN.PIC')).equals(pattern));
  await page.click('#export-file-png');
  const filePng = await downloaded(downloads, 'PATTERN.png');
  assert.deepEqual(await pngIndices(page, filePng), patternRows());
  // The current picture's PNG is named after the open picture.
  rmSync(join(downloads, 'PATTERN.png'));
  await page.click('#export-picture-png');
  const picturePng = await downloaded(downloads, 'PATTERN.png');
  assert.ok(picturePng.equals(filePng), 'the picture on the screen exports as its file does');

  // The exported PNG comes back in as the same picture file; a PNG in
  // true colour whose colours are all palette colours imports exactly.
  const pngPath = join(downloads, 'again.png');
  writeFileSync(pngPath, filePng);
  const truecolour = await page.evaluate(async (rows) => {
    const palette = withHeap(768, (ptr) => {
      Module._pixmora_web_palette(ptr);
      return HEAPU8.slice(ptr, ptr + 768);
    });
    // Where the palette repeats a colour the lowest index is the one kept.
    const first = new Map();
    for (let i = 255; i >= 0; --i) first.set(`${palette[3 * i]},${palette[3 * i + 1]},${palette[3 * i + 2]}`, i);
    const canvas = new OffscreenCanvas(200, 150);
    const context2d = canvas.getContext('2d');
    const image = context2d.createImageData(200, 150);
    const kept = [];
    for (let y = 0; y < 150; ++y) {
      for (let x = 0; x < 200; ++x) {
        const index = rows[Math.floor(y / 2) * 100 + Math.floor(x / 2)];
        image.data.set([palette[3 * index], palette[3 * index + 1], palette[3 * index + 2], 255],
                       4 * (y * 200 + x));
      }
    }
    for (const index of rows) {
      kept.push(first.get(`${palette[3 * index]},${palette[3 * index + 1]},${palette[3 * index + 2]}`));
    }
    context2d.putImageData(image, 0, 0);
    const blob = await canvas.convertToBlob({type: 'image/png'});
    return {png: Array.from(new Uint8Array(await blob.arrayBuffer())), kept};
  }, patternRows());
  const truePath = join(downloads, 'truecol.png');
  writeFileSync(truePath, Buffer.from(truecolour.png));
  const input = await page.$('#import-files');
  await input.uploadFile(pngPath, truePath);
  await page.waitForFunction(() => /Imported/.test(document.getElementById('status').textContent));
  assert.ok((await storedFile(page, 'AGAIN.PIC')).equals(pattern));
  const trueFile = await storedFile(page, 'TRUECOL.PIC');
  const trueRows = await page.evaluate(async (content) => {
    const png = await pixmoraPage.exportPng('TRUECOL.PIC');
    return Array.from(png);
  }, []);
  assert.deepEqual(await pngIndices(page, Buffer.from(trueRows)), truecolour.kept);
  assert.ok(trueFile.length > 0);
  assert.deepEqual(page.problems, []);
  await session.detach();
  await context.close();
});

// A picture file of 4 frames, each a different picture.
function framesFile() {
  let text = '';
  for (let f = 0; f < 4; ++f) {
    for (let n = 0; n < 7500; ++n) text += ` ${(n * 7 + f * 45) % 248} \r\n`;
  }
  return text;
}

test('a file of frames exports as a sheet with its JSON and as a GIF, as pixmora-png makes them',
     async () => {
  const context = await freshContext();
  const downloads = scratch('pixmora-frames-');
  const page = await openPage(context, suite.url);
  const session = await downloadsTo(suite.chromium.browser, context, downloads);
  const walk = framesFile();
  await page.evaluate((text) => pixmoraPage.importFile('WALK.PIC', new TextEncoder().encode(text)),
                      walk);
  await page.evaluate(() => refreshNames());
  await page.select('#export-name', 'WALK.PIC');
  await page.select('#png-scale', '2');
  await page.type('#png-transparent', '0');
  await page.click('#export-file-sheet');
  const json = await downloaded(downloads, 'WALK.json');
  const png = await downloaded(downloads, 'WALK.png');
  await page.click('#export-file-gif');
  const gif = await downloaded(downloads, 'WALK.gif');

  // The converter's own output for the same file and options.
  const own = scratch('pixmora-frames-own-');
  writeFileSync(join(own, 'WALK.PIC'), walk);
  const tool = (...args) => execFileSync(join(kBuild, 'pixmora-png'), args, {cwd: own});
  tool('sheet', 'WALK.png', 'WALK.PIC', '--scale', '2', '--transparent', '0');
  tool('gif', 'WALK.gif', 'WALK.PIC', '--scale', '2', '--transparent', '0', '--delay', '100');
  assert.ok(json.equals(readFileSync(join(own, 'WALK.json'))), 'the JSON is pixmora-png\'s');
  assert.ok(png.equals(readFileSync(join(own, 'WALK.png'))), 'the sheet is pixmora-png\'s');
  assert.ok(gif.equals(readFileSync(join(own, 'WALK.gif'))), 'the GIF is pixmora-png\'s');
  const sheet = JSON.parse(json);
  assert.deepEqual(sheet.animations, {WALK: ['0', '1', '2', '3']});
  assert.deepEqual(sheet.meta.size, {w: 800, h: 150});

  // A file the converter refuses says why. The import refuses such a file
  // itself, so it is put in the folder as another program would.
  const refused = await page.evaluate(async () => {
    FS.writeFile(Module.pixmora.folder + '/BAD.PIC',
                 new TextEncoder().encode(' 99999 \r\n' + ' 1 \r\n'.repeat(7499)));
    return pixmoraPage.exportGif('BAD.PIC').then(() => '', (e) => e.message);
  });
  assert.equal(refused, 'value 1 lies outside -32768 to 32767');
  assert.deepEqual(page.problems, []);
  await session.detach();
  await context.close();
});

test('frames: the keys, the onion skin as the simulated machine draws it, and the current ' +
     'picture exported as a sheet and a GIF as pixmora-png makes them', async () => {
  const expected = expectationsOf('frames.txt');
  const context = await freshContext();
  const downloads = scratch('pixmora-current-frames-');
  const page = await openPage(context, suite.url);
  const session = await downloadsTo(suite.chromium.browser, context, downloads);
  await runScenario(page, join(kRoot, 'tests/web/scenarios/frames.txt'), expected);
  assert.equal(await page.title(), 'PIXMORA \u2014 WALK.PIC \u2014 Brush \u2014 1/2');
  await page.select('#png-scale', '1');
  await page.click('#export-picture-sheet');
  const json = await downloaded(downloads, 'WALK.json');
  const png = await downloaded(downloads, 'WALK.png');
  await page.click('#export-picture-gif');
  const gif = await downloaded(downloads, 'WALK.gif');

  // The converter's own output for the file the page saved, each frame
  // lasting as long as the editor plays it.
  const own = scratch('pixmora-current-frames-own-');
  writeFileSync(join(own, 'WALK.PIC'), await storedFile(page, 'WALK.PIC'));
  const tool = (...args) => execFileSync(join(kBuild, 'pixmora-png'), args, {cwd: own});
  tool('sheet', 'WALK.png', 'WALK.PIC', '--duration', '120');
  tool('gif', 'WALK.gif', 'WALK.PIC', '--delay', '120');
  assert.ok(json.equals(readFileSync(join(own, 'WALK.json'))), 'the JSON is pixmora-png\'s');
  assert.ok(png.equals(readFileSync(join(own, 'WALK.png'))), 'the sheet is pixmora-png\'s');
  assert.ok(gif.equals(readFileSync(join(own, 'WALK.gif'))), 'the GIF is pixmora-png\'s');
  assert.deepEqual(JSON.parse(json).animations, {WALK: ['0', '1']});
  assert.deepEqual(page.problems, []);
  await session.detach();
  await context.close();
});

test('closing the tab keeps the picture in PIXMORA.REC for the next visit', async () => {
  const context = await freshContext();
  const page = await openPage(context, suite.url);
  await page.keyboard.press('Space');
  await sleep(300);
  await page.mouse.click(150, 37);
  await sleep(150);
  await page.mouse.click(200, 150);
  // The painted cell is on the canvas: the picture holds it.
  await page.mouse.move(400, 300);
  await page.waitForFunction(() => {
    const pixel = document.getElementById('screen').getContext('2d').getImageData(200, 150, 1, 1);
    return pixel.data[0] + pixel.data[1] + pixel.data[2] > 0;
  });
  await page.close({runBeforeUnload: false});
  const next = await openPage(context, suite.url);
  let kept = null;
  for (let i = 0; i < 100 && !kept; ++i) {
    kept = await storedFile(next, 'PIXMORA.REC');
    if (!kept) await sleep(50);
  }
  assert.ok(kept, 'no PIXMORA.REC after the tab was closed');
  const records = kept.toString('latin1').split('\r\n').filter((r) => r.trim() !== '');
  assert.equal(records.length, 7500);
  assert.ok(records.some((r) => r.trim() !== '0'), 'the painted pixel is in the kept picture');
  // The next visit shows the title and then the editor, as any start does.
  await saveScreen(next, 'next-visit-title');
  assert.deepEqual(next.problems, []);
  await context.close();
});

test('F11 and Alt+Enter ask the browser for full screen and back', async () => {
  const context = await freshContext();
  const page = await openPage(context, suite.url);
  await key(page, 'F11', 'F11');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await key(page, 'Enter', 'Enter', ['alt']);
  await page.waitForFunction(() => document.fullscreenElement === null);
  // Neither key reached the program: the title screen waits on.
  assert.equal(await page.evaluate(() => Module.pixmora.events.length), 0);
  await context.close();
});
