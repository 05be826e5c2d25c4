// The web page's figures, in headless Chromium, printed as a table:
//     bash scripts/web --test && node bench/web_bench.mjs [BUILD_WEB]
// navigation to the first frame, a full-frame present, a key to the
// changed pixels on the canvas, the page's idle CPU in the editor, and the
// size of what the page loads.
import {readFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {gzipSync} from 'node:zlib';
import {launch} from '../tests/web/browser.mjs';
import {serve} from '../tests/web/serve.mjs';
import {key, kRoot, openPage, sleep} from '../tests/web/scenario.mjs';

const build = resolve(process.argv[2] || join(kRoot, 'build-web'));
const kLoads = 7;
const kPresents = 200;
const kKeys = 41;
const kIdle_s = 10;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const {server, url} = await serve(build);
const chromium = await launch();
const rows = [];
try {
  // Navigation start to the first frame on the canvas, a fresh profile's
  // page each time (its picture folder opened from IndexedDB).
  const first = [];
  for (let i = 0; i < kLoads; ++i) {
    const context = await chromium.browser.createBrowserContext();
    const page = await openPage(context, url);
    first.push(await page.evaluate(() => Module.pixmora.firstFrameMs));
    await context.close();
  }
  rows.push(['navigation to first frame (median of ' + kLoads + ')', median(first).toFixed(1) + ' ms',
             '<= 150 ms']);

  const context = await chromium.browser.createBrowserContext();
  const page = await openPage(context, url);
  await key(page, 'Space', ' ');
  await sleep(500);

  // The whole 640 x 480 editor screen drawn and put on the canvas.
  const present_ms = await page.evaluate((n) => {
    const start = performance.now();
    Module._pixmora_web_bench_present(n);
    return (performance.now() - start) / n;
  }, kPresents);
  rows.push(['full-frame present, 640x480 canvas', present_ms.toFixed(3) + ' ms', '<= 1 ms']);

  // A key that changes the foreground colour shown, to the put of the
  // changed pixels on the canvas.
  const latencies = [];
  for (let i = 0; i < kKeys; ++i) {
    const before = await page.evaluate(() => Module.pixmora.puts);
    const [code, chr] = i % 2 === 0 ? ['Equal', '='] : ['Minus', '-'];
    await key(page, code, chr);
    await page.waitForFunction((n) => Module.pixmora.puts > n, {}, before);
    latencies.push(await page.evaluate(() => Module.pixmora.lastPutMs - Module.pixmora.keyTime));
    await sleep(30);
  }
  rows.push(['key to changed pixels (median of ' + kKeys + ')', median(latencies).toFixed(2) + ' ms',
             '<= 20 ms']);

  // The renderer's CPU time while the editor waits for the user, with no
  // other page open (the browser reports it in steps of 10 ms).
  for (const other of await chromium.browser.defaultBrowserContext().pages()) await other.close();
  await page.mouse.move(300, 200);
  await sleep(1000);
  const session = await chromium.browser.target().createCDPSession();
  const rendererCpu = async () => {
    const info = await session.send('SystemInfo.getProcessInfo');
    return info.processInfo.filter((p) => p.type === 'renderer')
        .reduce((sum, p) => sum + p.cpuTime, 0);
  };
  const cpuBefore = await rendererCpu();
  const wallBefore = Date.now();
  await sleep(kIdle_s * 1000);
  const cpuAfter = await rendererCpu();
  const idle = (100 * (cpuAfter - cpuBefore)) / ((Date.now() - wallBefore) / 1000);
  rows.push(['idle CPU in the editor, renderer, ' + kIdle_s + ' s', idle.toFixed(2) + ' % of a core',
             '<= 0.5 %']);
  await session.detach();
  await context.close();
} finally {
  await chromium.close();
  server.close();
}

const gz = (name) => gzipSync(readFileSync(join(build, name)), {level: 9}).length;
const wasm = gz('pixmora.wasm');
const js = gz('pixmora.js') + gz('page.js') + gz('png.js');
rows.push(['wasm + JS, gzipped', ((wasm + js) / 1024).toFixed(1) + ' KB (wasm ' +
           (wasm / 1024).toFixed(1) + ', JS ' + (js / 1024).toFixed(1) + ')', '<= 150 KB']);

console.log('| Figure | Measured | Goal |');
console.log('|---|---|---|');
for (const [what, value, goal] of rows) console.log(`| ${what} | ${value} | ${goal} |`);
