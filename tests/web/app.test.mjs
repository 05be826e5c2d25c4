// The page as an app in headless Chromium: the keyboard's way through the
// page, the canvas's size and sharpness on phones, tablets and desktops,
// touch, the folder's faults (a refused store, imports), the site's
// compressed copies and its start without a network.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {cpSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {brotliDecompressSync, crc32, deflateSync, gunzipSync, inflateSync} from 'node:zlib';
import {serve} from './serve.mjs';
import {browserSuite} from './suite.mjs';
import {downloaded, downloadsTo, expectations, key, kRoot, kSite, openPage, runScenario, sleep,
        started, storedFile} from './scenario.mjs';

const suite = browserSuite();
const scratch = (prefix) => suite.scratch(prefix);
const freshContext = () => suite.freshContext();

// Past the title into the editor, and the first frame of it drawn.
async function toEditor(page) {
  const before = await page.evaluate(() => Module.pixmora.puts);
  await key(page, 'Space', ' ');
  await page.waitForFunction((n) => Module.pixmora.puts > n, {}, before);
  await sleep(300);
}

// The picture as it stands, 7500 indices in record order.
async function picture(page) {
  return page.evaluate(() => Array.from(withHeap(7500, (ptr) => {
    Module._pixmora_web_read_picture(ptr);
    return HEAPU8.slice(ptr, ptr + 7500);
  })));
}

const active = (page) => page.evaluate(() => document.activeElement.id);

// A PNG's chunks, by hand: a file to be refused needs to be exactly wrong.
function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// A palette PNG of width x height whose image data is idat (deflated rows).
function pngOf(width, height, idat, palette = Buffer.alloc(768)) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bits a sample
  header[9] = 3; // palette
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('PLTE', palette), chunk('IDAT', idat),
                        chunk('IEND', Buffer.alloc(0))]);
}

// rows of width pixels of colour 1 (those of a larger image missing).
function palettePng(width, height, rows, palette) {
  const raw = Buffer.alloc(rows * (width + 1), 1);
  for (let r = 0; r < rows; ++r) raw[r * (width + 1)] = 0; // filter: none
  return pngOf(width, height, deflateSync(raw), palette);
}

const vgaPalette = (page) => page.evaluate(() => Array.from(withHeap(768, (ptr) => {
  Module._pixmora_web_palette(ptr);
  return HEAPU8.slice(ptr, ptr + 768);
})));

test('keys reach the program only while its canvas has the focus; the browser keeps its own',
     async () => {
  const context = await freshContext();
  const page = await openPage(context, suite.url);
  // What a key does on a target: whether the page took it from the
  // browser, and whether the program got it.
  const press = (target, init) => page.evaluate((id, init) => {
    const queued = Module.pixmora.events.length;
    const pushed = [];
    const push = Module.pixmora.push;
    Module.pixmora.push = (fields, code) => pushed.push(code);
    const event = new KeyboardEvent('keydown', {...init, bubbles: true, cancelable: true});
    document.getElementById(id).dispatchEvent(event);
    Module.pixmora.push = push;
    return {prevented: event.defaultPrevented, program: pushed.length > 0, queued};
  }, target, init);
  const cases = [
    ['screen', {code: 'KeyB', key: 'b'}, true],
    ['screen', {code: 'Enter', key: 'Enter'}, true],
    ['screen', {code: 'Tab', key: 'Tab'}, true],
    ['screen', {code: 'KeyL', key: 'l', ctrlKey: true}, true],
    ['screen', {code: 'F5', key: 'F5'}, false],
    ['screen', {code: 'KeyR', key: 'r', ctrlKey: true}, false],
    ['screen', {code: 'KeyW', key: 'w', ctrlKey: true}, false],
    ['screen', {code: 'KeyT', key: 't', ctrlKey: true}, false],
    ['export-file', {code: 'KeyB', key: 'b'}, false],
    ['export-name', {code: 'ArrowDown', key: 'ArrowDown'}, false],
    ['import-at-x', {code: 'Digit5', key: '5'}, false],
  ];
  for (const [target, init, program] of cases) {
    const got = await press(target, init);
    assert.equal(got.program, program, `${init.code} on ${target}`);
    assert.equal(got.prevented, program, `${init.code} on ${target}: default prevented`);
  }
  // The canvas shows that it has the focus.
  const ring = await page.$eval('#screen', (e) => getComputedStyle(e).boxShadow);
  assert.notEqual(ring, 'none');
  await page.$eval('#export-file', (e) => e.focus());
  assert.equal(await page.$eval('#screen', (e) => getComputedStyle(e).boxShadow), 'none');
  await context.close();
});

test('every page control by keyboard alone: Shift+Tab from the editor, Tab, Enter, Space, the ' +
     'arrows, Esc back', async () => {
  const context = await freshContext();
  const downloads = scratch('pixmora-keyboard-');
  const session = await downloadsTo(suite.chromium.browser, context, downloads);
  const page = await openPage(context, suite.url);
  await toEditor(page);
  // A picture file and a PNG to import, in the test's own folder.
  const pngPath = join(downloads, 'dot.png');
  writeFileSync(pngPath, palettePng(2, 2, 2, Buffer.from(await vgaPalette(page))));

  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  const order = ['import', 'import-at-x', 'import-at-y', 'import-into', 'import-nearest',
                 'export-name', 'export-file', 'export-file-png', 'export-file-sheet',
                 'export-file-gif', 'export-picture-png', 'export-picture-sheet',
                 'export-picture-gif',
                 'png-scale', 'png-transparent', 'palette-format', 'export-palette', 'key-new'];
  const seen = [await active(page)];
  for (let i = 1; i < order.length; ++i) {
    await page.keyboard.press('Tab');
    seen.push(await active(page));
  }
  assert.deepEqual(seen, order);

  // Back to the first control; the PNG goes at 3,4 of a blank picture.
  for (let i = 1; i < order.length; ++i) {
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
  }
  assert.equal(await active(page), 'import');
  await page.keyboard.press('Tab');
  await page.keyboard.type('3');
  await page.keyboard.press('Tab');
  await page.keyboard.type('4');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await active(page), 'import');
  assert.deepEqual(await page.evaluate(() => [document.getElementById('import-at-x').value,
                                              document.getElementById('import-at-y').value]),
                   ['3', '4']);
  // The file chooser is caught once the browser has been asked to: a round
  // trip after the request makes sure it has.
  const choosing = page.waitForFileChooser();
  await page.evaluate(() => 0);
  await page.keyboard.press('Enter');
  const chooser = await choosing;
  await chooser.accept([pngPath]);
  await page.waitForFunction(() => /Imported DOT.PIC/.test(document.getElementById('status').textContent));
  const dot = await page.evaluate(() => Array.from(pixmoraPage.exportBytes('DOT.PIC')));
  const values = Buffer.from(dot).toString('latin1').split('\r\n').map((r) => r.trim());
  // Column c, row r is record c * 75 + r: the 2x2 of colour 1 at 3,4.
  for (const [c, r] of [[3, 4], [4, 4], [3, 5], [4, 5]]) assert.equal(values[c * 75 + r], '1');
  assert.equal(values.filter((v) => v === '1').length, 4);
  assert.equal(await active(page), 'screen', 'an import gives the keyboard back to the editor');

  // The file list with the arrows, then Enter on Export file.
  await page.focus('#export-name');
  const names = await page.$$eval('#export-name option', (o) => o.map((e) => e.value));
  assert.deepEqual(names, ['DOT.PIC']);
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  assert.deepEqual(await downloaded(downloads, 'DOT.PIC'), Buffer.from(dot));

  // A scale of 3 by the arrows, then Space on Current picture as PNG.
  await page.focus('#png-scale');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.focus('#export-picture-png');
  await page.keyboard.press('Space');
  // The open picture has no name yet.
  const png = await downloaded(downloads, 'PICTURE.png');
  assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [300, 225]);

  // The palette file in the JASC format.
  await page.focus('#palette-format');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  const palette = (await downloaded(downloads, 'PIXMORA.pal')).toString('latin1');
  assert.match(palette, /^JASC-PAL\r?\n0100\r?\n256\r?\n/);

  // Esc in a control returns to the editor, which then takes keys again.
  await page.focus('#png-transparent');
  await page.keyboard.press('Escape');
  assert.equal(await active(page), 'screen');

  // The New button by Enter sends the program Ctrl+N: its prompt shows.
  const puts = await page.evaluate(() => Module.pixmora.puts);
  await page.focus('#key-new');
  await page.keyboard.press('Enter');
  await page.waitForFunction((n) => Module.pixmora.puts > n, {}, puts);
  assert.equal(await active(page), 'screen');
  assert.deepEqual(page.problems, []);
  await session.detach();
  await context.close();
});

// Each screen pixel of the canvas on the screenshot: a block of one
// colour of the canvas's own pixels, at the scale the layout gives.
async function checkSharp(page, rect) {
  const shot = await page.screenshot({encoding: 'base64',
                                      clip: {x: rect.x, y: rect.y, width: rect.width,
                                             height: rect.height}});
  return page.evaluate(async (base64) => {
    const canvas = document.getElementById('screen');
    const source = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
    const bitmap = await createImageBitmap(blob);
    const off = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = off.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const shown = context.getImageData(0, 0, bitmap.width, bitmap.height);
    const colour = (data, width, x, y) => {
      const i = 4 * (y * width + x);
      return (data.data[i] << 16) | (data.data[i + 1] << 8) | data.data[i + 2];
    };
    let unlike = 0;
    const sx = source.width / shown.width;
    const sy = source.height / shown.height;
    // The clip is in page pixels: its outermost device pixels may be the
    // page's beside the canvas.
    for (let y = 1; y < shown.height - 1; ++y) {
      for (let x = 1; x < shown.width - 1; ++x) {
        const c = colour(shown, shown.width, x, y);
        // Nearest neighbour takes a source pixel within half a pixel of the
        // device pixel's centre; a blurred one is a mix of them.
        const fx = (x + 0.5) * sx;
        const fy = (y + 0.5) * sy;
        let found = false;
        for (const px of [Math.floor(fx - 0.5), Math.floor(fx + 0.5)]) {
          for (const py of [Math.floor(fy - 0.5), Math.floor(fy + 0.5)]) {
            const qx = Math.min(source.width - 1, Math.max(0, px));
            const qy = Math.min(source.height - 1, Math.max(0, py));
            if (colour(source, source.width, qx, qy) === c) found = true;
          }
        }
        if (!found) ++unlike;
      }
    }
    const blocks = new Set();
    if (source.width !== 640) {
      // A whole scale: the canvas's pixels are the device's one for one.
      blocks.add(shown.width === source.width && shown.height === source.height);
    }
    return {width: shown.width, height: shown.height, unlike, whole: [...blocks]};
  }, shot);
}

// The rule the page keeps, from the box it may use in page pixels.
function expectedSize(w, h, ratio) {
  const deviceW = Math.floor(w * ratio + 1e-6);
  const deviceH = Math.floor(h * ratio + 1e-6);
  const whole = Math.min(Math.floor(deviceW / 640), Math.floor(deviceH / 480));
  if (whole >= 1 && whole / ratio >= 2) return {deviceW: 640 * whole, deviceH: 480 * whole, whole};
  const s = Math.min(deviceW / 640, deviceH / 480);
  return {deviceW: Math.floor(640 * s), deviceH: Math.floor(480 * s), whole: 0};
}

const kViewports = [
  {name: 'phone 390x844 @3', width: 390, height: 844, deviceScaleFactor: 3, touch: true},
  {name: 'phone 844x390 @3', width: 844, height: 390, deviceScaleFactor: 3, touch: true},
  {name: 'tablet 768x1024 @2', width: 768, height: 1024, deviceScaleFactor: 2, touch: true},
  {name: 'desktop 1000x700 @1.5', width: 1000, height: 700, deviceScaleFactor: 1.5, touch: false},
  {name: 'desktop 1920x1080 @1', width: 1920, height: 1080, deviceScaleFactor: 1, touch: false},
];

test('every screen size: the largest sharp canvas, the controls costing it nothing', async () => {
  const shots = scratch('pixmora-sizes-');
  for (const viewport of kViewports) {
    const context = await freshContext();
    const page = await context.newPage();
    await page.setViewport({width: viewport.width, height: viewport.height,
                            deviceScaleFactor: viewport.deviceScaleFactor,
                            isMobile: viewport.touch, hasTouch: viewport.touch});
    await page.goto(suite.url);
    await started(page);
    await toEditor(page);
    const layout = await page.evaluate(() => {
      const box = (id) => {
        const e = document.getElementById(id);
        if (e.hidden) return null;
        const r = e.getBoundingClientRect();
        return {x: r.x, y: r.y, width: r.width, height: r.height};
      };
      return {canvas: box('screen'), touchbar: box('touchbar'), dock: document.getElementById('dock').className};
    });
    const ratio = viewport.deviceScaleFactor;
    assert.equal(Boolean(layout.touchbar), viewport.touch, `${viewport.name}: touch keys`);
    // The box the canvas may have: the window less the touch keys.
    let w = viewport.width;
    let h = viewport.height;
    if (layout.touchbar) {
      if (layout.dock === 'right') w -= layout.touchbar.width + 8;
      else h -= layout.touchbar.height + 8;
    }
    const want = expectedSize(w, h, ratio);
    const c = layout.canvas;
    assert.ok(Math.abs(c.width * ratio - want.deviceW) < 1 &&
              Math.abs(c.height * ratio - want.deviceH) < 1,
              `${viewport.name}: canvas ${c.width * ratio}x${c.height * ratio} device pixels, ` +
              `not ${want.deviceW}x${want.deviceH}`);
    assert.ok(c.x >= 0 && c.y >= 0 && c.x + c.width <= viewport.width + 0.01 &&
              c.y + c.height <= viewport.height + 0.01, `${viewport.name}: canvas inside`);
    // The canvas is at least 2 page pixels a screen pixel whole, or scaled
    // by nearest neighbour.
    const sharp = await checkSharp(page, c);
    assert.equal(sharp.unlike, 0, `${viewport.name}: ${sharp.unlike} device pixels are blurred`);
    // The screenshot's clip is in page pixels: it may lose the last
    // device pixel of a side.
    assert.ok(Math.abs(sharp.width - want.deviceW) <= 1 && Math.abs(sharp.height - want.deviceH) <= 1,
              `${viewport.name}: screenshot ${sharp.width}x${sharp.height}`);
    if (want.whole) assert.deepEqual(sharp.whole, [true], `${viewport.name}: whole scale`);
    await page.screenshot({path: join(shots, viewport.name.replace(/\W+/g, '-') + '.png')});
    await context.close();
  }
});

// Touch through the DevTools protocol, as a touch screen sends it.
async function touch(session, type, points) {
  await session.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({x, y, id, radiusX: 2, radiusY: 2, force: 1})),
  });
}

async function tapButton(page, session, selector) {
  const box = await (await page.$(selector)).boundingBox();
  const at = [box.x + box.width / 2, box.y + box.height / 2];
  await touch(session, 'touchStart', [at]);
  await sleep(50);
  await touch(session, 'touchEnd', []);
  await sleep(200);
}

test('a touch session: the tool bar\'s L draws a line, its undo takes it back; a long press and ' +
     'a two-finger tap are the right button', async () => {
  const context = await freshContext();
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (e) => page.problems.push(e.message));
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                          hasTouch: true});
  await page.goto(suite.url);
  await started(page);
  await toEditor(page);
  const session = await page.target().createCDPSession();
  const canvas = await page.$eval('#screen', (e) => {
    const r = e.getBoundingClientRect();
    return {x: r.x, y: r.y, scale: r.width / 640};
  });
  // A point of the 640x480 screen on the page.
  const at = (x, y) => [canvas.x + x * canvas.scale, canvas.y + y * canvas.scale];
  assert.ok((await picture(page)).every((v) => v === 0));
  await tapButton(page, session, '#touchbar button[title="Line"]');
  // A drag across the zoom box (cells of 4 screen pixels from about 50,50)
  // from about cell 10,10 to cell 40,20.
  const from = at(50 + 10 * 4 + 2, 50 + 10 * 4 + 2);
  const to = at(50 + 40 * 4 + 2, 50 + 20 * 4 + 2);
  await touch(session, 'touchStart', [from]);
  for (let i = 1; i <= 10; ++i) {
    await touch(session, 'touchMove', [[from[0] + (to[0] - from[0]) * i / 10,
                                        from[1] + (to[1] - from[1]) * i / 10]]);
    await sleep(20);
  }
  await touch(session, 'touchEnd', []);
  await sleep(400);
  const drawn = await picture(page);
  const cells = [];
  drawn.forEach((v, n) => { if (v !== 0) cells.push([Math.floor(n / 75), n % 75]); });
  const span = (i) => Math.max(...cells.map((p) => p[i])) - Math.min(...cells.map((p) => p[i]));
  // A line of 31 cells, 30 across and 10 down: one cell a column.
  assert.equal(cells.length, 31, JSON.stringify(cells));
  assert.deepEqual([span(0), span(1)], [30, 10]);
  await tapButton(page, session, '#touchbar button[title="Undo (Ctrl+Z)"]');
  await sleep(300);
  assert.ok((await picture(page)).every((v) => v === 0), 'undo takes the line back');

  // The right button: held by a long press, clicked by two fingers.
  const buttons = async (gesture) => {
    await page.evaluate(() => {
      window.seenButtons = [];
      if (Module.pixmora.push.watched) return;
      const push = Module.pixmora.push;
      Module.pixmora.push = (fields, code) => {
        if (fields[0] === 3) seenButtons.push([fields[3], fields[4]]);
        push(fields, code);
      };
      Module.pixmora.push.watched = true;
    });
    await gesture();
    await sleep(200);
    return page.evaluate(() => seenButtons);
  };
  const middle = at(70 + 50 * 4, 48 + 37 * 4);
  assert.deepEqual(await buttons(async () => {
    await touch(session, 'touchStart', [middle]);
    await sleep(800);
    await touch(session, 'touchEnd', []);
  }), [[2, 1], [2, 0]]);
  assert.deepEqual(await buttons(async () => {
    await touch(session, 'touchStart', [middle]);
    await touch(session, 'touchStart', [middle, [middle[0] + 40, middle[1]]]);
    await sleep(60);
    await touch(session, 'touchEnd', []);
  }), [[2, 1], [2, 0]]);
  assert.deepEqual(await buttons(async () => {
    await touch(session, 'touchStart', [middle]);
    await sleep(60);
    await touch(session, 'touchEnd', []);
  }), [[1, 1], [1, 0]], 'a tap is the left button');
  assert.deepEqual(page.problems, []);
  await session.detach();
  await context.close();
});

test('a store the browser refuses ends the save as a full disk does: the picture kept, no file ' +
     'shown that is not stored', async () => {
  const expected = expectations(join(kRoot, 'tests/web/scenarios/refused.txt'));
  suite.keep(expected);
  const context = await freshContext();
  const page = await openPage(context, suite.url);
  await runScenario(page, join(kRoot, 'tests/web/scenarios/refused.txt'), expected);
  assert.equal(await page.evaluate(() => Module.pixmora.halted), 0);
  assert.equal(await storedFile(page, 'FULL'), null);
  assert.deepEqual(await page.evaluate(() => pixmoraPage.pictureFiles()),
                   ['PIXMORA.REC', 'VUZAZU.FNT']);
  // An import that the browser refuses says so and is not listed either.
  const refused = await page.evaluate(async () => {
    IDBObjectStore.prototype.put = function() {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
    try {
      await pixmoraPage.importFile('FULL.PIC', new TextEncoder().encode(' 1 \r\n'.repeat(7500)));
      return 'imported';
    } catch (e) {
      return e.message;
    }
  });
  assert.match(refused, /refused to store FULL\.PIC/);
  assert.ok(!(await page.evaluate(() => pixmoraPage.pictureFiles())).includes('FULL.PIC'));
  // The next visit's folder has neither.
  const next = await context.newPage();
  await page.close();
  await next.goto(suite.url + '?canvas=640x480');
  await started(next);
  assert.deepEqual(await next.evaluate(() => pixmoraPage.pictureFiles()),
                   ['PIXMORA.REC', 'VUZAZU.FNT']);
  await context.close();
});

test('import asks before it replaces, never replaces the font, and refuses what is no picture ' +
     'file or a PNG pixmora-png refuses, quickly', async () => {
  const context = await freshContext();
  const page = await openPage(context, suite.url);
  const picture0 = Buffer.from(' 0 \r\n'.repeat(7500), 'latin1');
  const picture7 = Buffer.from(' 7 \r\n'.repeat(7500), 'latin1');
  const attempt = (name, bytes, answer) => page.evaluate(async (name, bytes, answer) => {
    const started = performance.now();
    let asked = null;
    try {
      const stored = await pixmoraPage.importFile(name, new Uint8Array(bytes), {},
                                                  async (n) => { asked = n; return answer; });
      return {stored, asked, ms: performance.now() - started};
    } catch (e) {
      return {error: e.message, asked, ms: performance.now() - started};
    }
  }, name, Array.from(bytes), answer);
  const huge = pngOf(60000, 45000, Buffer.alloc(17));
  const cases = [
    // name, bytes, answer to the question, what comes of it
    ['SHIP.PIC', picture0, false, {stored: 'SHIP.PIC', asked: null}],
    ['ship.pic', picture7, false, {stored: null, asked: 'SHIP.PIC'}],
    ['SHIP.PIC', picture7, true, {stored: 'SHIP.PIC', asked: 'SHIP.PIC'}],
    ['VUZAZU.FNT', Buffer.from([0]), true, {error: /VUZAZU\.FNT is the program.s font/}],
    ['vuzazu.fnt', picture0, true, {error: /VUZAZU\.FNT is the program.s font/}],
    ['BIG.PIC', Buffer.alloc(10 << 20, 0x20), true, {error: /neither a picture file nor a PNG: it is 10485760 bytes/}],
    ['BIN.PIC', Buffer.concat([picture0, Buffer.from([0, 1, 2])]).subarray(3), true, {error: /byte \d+ is 0x00/}],
    ['SHORT.PIC', Buffer.from(' 1 \r\n'.repeat(100), 'latin1'), true, {error: /holds 100 of a picture.s 7500 values/}],
    ['CUT.PNG', palettePng(100, 75, 30), true, {error: /^CUT\.PNG: unreadable PNG/}],
    ['HUGE.PNG', huge, true, {error: /^HUGE\.PNG: the PNG is 60000x45000/}],
    ['SMALL.PNG', palettePng(14, 14, 14), true, {error: /^SMALL\.PNG: the PNG is 14x14; a picture is 100x75/}],
  ];
  assert.equal(huge.length, 854);
  for (const [name, bytes, answer, want] of cases) {
    const got = await attempt(name, bytes, answer);
    const what = `${name}: ${JSON.stringify(got)}`;
    if (want.error) {
      assert.match(got.error || '', want.error, what);
      assert.ok(got.ms < 1000, `${what}: refused within a second`);
    } else {
      assert.equal(got.stored, want.stored, what);
      assert.equal(got.asked, want.asked, what);
    }
  }
  // What was kept and replaced, as stored; the font as shipped.
  assert.ok((await storedFile(page, 'SHIP.PIC')).equals(picture7));
  assert.ok((await storedFile(page, 'VUZAZU.FNT')).equals(readFileSync(join(kRoot, 'data/VUZAZU.FNT'))));
  const files = await page.evaluate(() => pixmoraPage.pictureFiles());
  assert.deepEqual(files, ['SHIP.PIC', 'VUZAZU.FNT']);

  // The dialog by keyboard: Enter keeps the stored file, Replace must be
  // chosen.
  const upload = join(scratch('pixmora-ask-'), 'SHIP.PIC');
  writeFileSync(upload, picture0);
  const input = await page.$('#import-files');
  await input.uploadFile(upload);
  await page.waitForFunction(() => document.getElementById('ask').open);
  assert.equal(await active(page), 'ask-keep');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /kept the stored file for SHIP.PIC/.test(
      document.getElementById('status').textContent));
  assert.ok((await storedFile(page, 'SHIP.PIC')).equals(picture7));
  await input.uploadFile(upload);
  await page.waitForFunction(() => document.getElementById('ask').open);
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /Imported SHIP.PIC/.test(
      document.getElementById('status').textContent));
  assert.ok((await storedFile(page, 'SHIP.PIC')).equals(picture0));
  // The status goes with the next key for the program.
  await key(page, 'Space', ' ');
  assert.equal(await page.$eval('#status', (e) => e.textContent), '');
  await context.close();
});

test('the title shows the pointer\'s cell only while the pointer is over the canvas; a second ' +
     'tab says the folder is in use', async () => {
  const context = await freshContext();
  const page = await openPage(context, suite.url);
  await toEditor(page);
  assert.equal(await page.title(), 'PIXMORA \u2014 Brush');
  await page.mouse.move(70 + 10 * 4 + 1, 48 + 5 * 4 + 1);
  await page.waitForFunction(() => /^PIXMORA \u2014 Brush \u2014 \d+,\d+ #\d+$/.test(document.title));
  await page.mouse.move(320, 530);
  await page.waitForFunction(() => document.title === 'PIXMORA \u2014 Brush');
  const second = await context.newPage();
  await second.goto(suite.url);
  await second.waitForFunction(() => !document.getElementById('busy').hidden);
  const shown = await second.evaluate(() => ({
    text: document.getElementById('busy').textContent,
    canvas: document.getElementById('screen').hidden,
  }));
  assert.match(shown.text, /open in another tab/);
  assert.equal(shown.canvas, true);
  await context.close();
});

test('the site: every text and wasm file has .gz and .br twins equal to it', () => {
  const files = readdirSync(kSite);
  const originals = files.filter((f) => !/\.(gz|br)$/.test(f));
  for (const name of ['index.html', 'page.js', 'pixmora.js', 'pixmora.wasm', 'pixmora-png.js',
                      'pixmora-png.wasm', 'sw.js', 'manifest.webmanifest', 'icon-192.png']) {
    assert.ok(originals.includes(name), `${name} is in the site`);
  }
  for (const name of originals.filter((f) => /\.(html|js|wasm|webmanifest)$/.test(f))) {
    const bytes = readFileSync(join(kSite, name));
    assert.ok(gunzipSync(readFileSync(join(kSite, name + '.gz'))).equals(bytes), `${name}.gz`);
    assert.ok(brotliDecompressSync(readFileSync(join(kSite, name + '.br'))).equals(bytes),
              `${name}.br`);
  }
  assert.match(readFileSync(join(kSite, 'sw.js'), 'utf8'), /^var VERSION = '[0-9a-f]{16}';$/m);
});

test('served compressed and started with no network after the first visit, a saved picture kept',
     async (t) => {
  // A server of its own, to be stopped.
  const site = scratch('pixmora-site-');
  cpSync(kSite, site, {recursive: true});
  const answers = [];
  const own = await serve(site, (a) => answers.push(a));
  t.after(() => stopServer(own.server));
  const context = await freshContext();
  const page = await context.newPage();
  await page.goto(own.url);
  await page.waitForFunction(() => window.Module && Module.pixmora && Module.pixmora.puts > 0);
  await page.evaluate(() => navigator.serviceWorker.ready);
  // Every answer to the first visit, the worker's copies included.
  await sleep(500);
  const bytes = answers.reduce((sum, a) => sum + a.bytes, 0);
  assert.ok(answers.filter((a) => /\.(js|wasm|html)$|\/$/.test(a.path) && a.status === 200)
                .every((a) => a.encoding === 'br'), JSON.stringify(answers));
  assert.ok(bytes <= 160000, `the first visit took ${bytes} bytes`);
  const picture5 = ' 5 \r\n'.repeat(7500);
  await page.evaluate((text) => pixmoraPage.importFile('KEPT.PIC', new TextEncoder().encode(text)),
                      picture5);
  stopServer(own.server);
  await page.reload();
  await started(page);
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
  assert.equal((await storedFile(page, 'KEPT.PIC')).toString('latin1'), picture5);
  await toEditor(page);
  await context.close();
});

test('a new version of the page waits for the next start', async (t) => {
  const site = scratch('pixmora-update-');
  cpSync(kSite, site, {recursive: true});
  const own = await serve(site);
  t.after(() => stopServer(own.server));
  const context = await freshContext();
  const page = await context.newPage();
  await page.goto(own.url);
  await started(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await started(page);
  const version = () => page.evaluate(() => window.pageVersion || 'first');
  assert.equal(await version(), 'first');
  // The site changes under the open page: a new page.js and worker.
  for (const name of ['page.js', 'sw.js']) {
    rmSync(join(site, name + '.gz'));
    rmSync(join(site, name + '.br'));
  }
  writeFileSync(join(site, 'page.js'),
                readFileSync(join(site, 'page.js'), 'utf8') + "\nwindow.pageVersion = 'second';\n");
  writeFileSync(join(site, 'sw.js'), readFileSync(join(site, 'sw.js'), 'utf8')
                    .replace(/^var VERSION = '[^']*';$/m, "var VERSION = 'second';"));
  // A reload in the session keeps the version it runs, the new one waiting.
  await page.reload();
  await started(page);
  assert.equal(await version(), 'first');
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration && registration.waiting !== null;
  });
  assert.equal(await version(), 'first');
  // Every tab closed, the next start has the new version.
  await page.close();
  await sleep(500);
  const next = await context.newPage();
  await next.goto(own.url);
  await started(next);
  assert.equal(await next.evaluate(() => window.pageVersion || 'first'), 'second');
  assert.deepEqual(await next.evaluate(() => caches.keys()), ['pixmora-second']);
  await context.close();
});

// A test's own server is stopped however the test ends, so that a failed
// assertion cannot leave it holding the run open.
function stopServer(server) {
  if (server.listening) {
    server.close();
  }
  server.closeAllConnections();
}

// Types the text's letters, digits and dots as key presses.
async function typeKeys(page, text) {
  for (const ch of text) {
    const code = ch === '.' ? 'Period' : /[0-9]/.test(ch) ? 'Digit' + ch : 'Key' + ch.toUpperCase();
    await key(page, code, ch);
  }
}

// A PNG's chunks by their types, each type's data in order.
function chunksOf(png) {
  const chunks = {};
  for (let at = 8; at + 12 <= png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    (chunks[type] ||= []).push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  return chunks;
}

// A PNG picture in a palette of its own opens in the page through
// pixmora-png's module, loaded then, and is saved with its size, palette
// and pixels.
test('a PNG picture in its own palette opens and saves in the page', async () => {
  const context = await freshContext();
  const page = await openPage(context, suite.url);
  await toEditor(page);
  const palette = Buffer.from([10, 20, 30, 200, 40, 40, 40, 200, 40]);
  const raw = Buffer.from([0, 0, 1, 2, 0, 2, 1, 0]); // two rows of three, no filter
  const png = pngOf(3, 2, deflateSync(raw), palette);
  await page.evaluate((bytes) => {
    Module.FS.writeFile(Module.pixmora.folder + '/TILE.PNG', new Uint8Array(bytes));
  }, Array.from(png));
  await key(page, 'KeyL', 'l', ['ctrl']);
  await sleep(200);
  await key(page, 'KeyN', 'n');
  await sleep(200);
  await typeKeys(page, 'tile.png');
  await key(page, 'Enter', 'Enter');
  await page.waitForFunction(() => document.title.startsWith('PIXMORA \u2014 TILE.PNG'));

  await key(page, 'KeyS', 's', ['ctrl']);
  await sleep(200);
  await typeKeys(page, 'out.png');
  await key(page, 'Enter', 'Enter');
  let saved = null;
  for (let i = 0; i < 100 && !saved; ++i) {
    saved = await storedFile(page, 'OUT.PNG');
    if (!saved) await sleep(50);
  }
  assert.ok(saved, 'no OUT.PNG in the picture folder');
  const chunks = chunksOf(saved);
  assert.equal(chunks.IHDR[0].readUInt32BE(0), 3);
  assert.equal(chunks.IHDR[0].readUInt32BE(4), 2);
  assert.equal(chunks.IHDR[0][9], 3, 'an indexed PNG');
  assert.deepEqual(chunks.PLTE[0], palette);
  assert.deepEqual(inflateSync(Buffer.concat(chunks.IDAT)), raw);
  assert.deepEqual(page.problems, []);
  await context.close();
});
