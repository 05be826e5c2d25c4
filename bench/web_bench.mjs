// The web page's figures, in headless Chromium, on a desktop's and a
// phone's viewport, printed as a table:
//     bash scripts/web --test && node bench/web_bench.mjs [SITE]
// the bytes a first visit transfers (the site served with its compressed
// copies), navigation to the first frame, a full-frame present at the
// canvas's size there, a key to the changed pixels on the canvas, and the
// page's idle CPU in the editor.
import {statSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {launch} from '../tests/web/browser.mjs';
import {serve} from '../tests/web/serve.mjs';
import {key, kSite, sleep, started} from '../tests/web/scenario.mjs';

const site = resolve(process.argv[2] || kSite);
const kLoads = 7;
const kPresents = 100;
const kKeys = 41;
const kIdle_s = 10;

const kViewports = [
  ['desktop 1920x1080', {width: 1920, height: 1080, deviceScaleFactor: 1}],
  ['phone 390x844 @3', {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                        hasTouch: true}],
];

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

let answers = [];
const {server, url} = await serve(site, (a) => answers.push(a));
const chromium = await launch();

async function open(context, viewport) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.goto(url);
  await started(page);
  return page;
}

async function measure(viewport) {
  const figures = {};
  // Navigation start to the first frame on the canvas, a fresh profile's
  // page each time (its picture folder opened from IndexedDB), and what
  // the first visit of the first of them transferred.
  const first = [];
  for (let i = 0; i < kLoads; ++i) {
    const context = await chromium.browser.createBrowserContext();
    answers = [];
    const page = await open(context, viewport);
    first.push(await page.evaluate(() => Module.pixmora.firstFrameMs));
    if (i === 0) {
      await page.evaluate(() => navigator.serviceWorker.ready);
      await sleep(500);
      figures.bytes = answers.reduce((sum, a) => sum + a.bytes, 0);
    }
    await context.close();
  }
  figures.first = median(first);

  const context = await chromium.browser.createBrowserContext();
  const page = await open(context, viewport);
  await key(page, 'Space', ' ');
  await sleep(500);
  figures.canvas = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return c.width + 'x' + c.height;
  });
  // The whole editor screen drawn and put on the canvas.
  figures.present = await page.evaluate((n) => {
    const start = performance.now();
    Module._pixmora_web_bench_present(n);
    return (performance.now() - start) / n;
  }, kPresents);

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
  figures.key = median(latencies);

  // The renderer's CPU time while the editor waits for the user, with no
  // other page open (the browser reports it in steps of 10 ms).
  for (const other of await chromium.browser.defaultBrowserContext().pages()) await other.close();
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
  figures.idle = (100 * (cpuAfter - cpuBefore)) / ((Date.now() - wallBefore) / 1000);
  await session.detach();
  await context.close();
  return figures;
}

const results = [];
try {
  for (const [, viewport] of kViewports) results.push(await measure(viewport));
} finally {
  await chromium.close();
  server.close();
}

const rows = [
  ['first visit transferred (compressed, the service worker\'s copies included)',
   (f) => (f.bytes / 1000).toFixed(1) + ' KB', '<= 160 KB'],
  ['navigation to first frame (median of ' + kLoads + ')', (f) => f.first.toFixed(1) + ' ms',
   '<= 150 ms'],
  ['full-frame present', (f) => f.present.toFixed(3) + ' ms (' + f.canvas + ')', '<= 1 ms'],
  ['key to changed pixels (median of ' + kKeys + ')', (f) => f.key.toFixed(2) + ' ms',
   '<= 20 ms'],
  ['idle CPU in the editor, renderer, ' + kIdle_s + ' s', (f) => f.idle.toFixed(2) + ' % of a core',
   '<= 0.5 %'],
];
const converter = ['pixmora-png.js.br', 'pixmora-png.wasm.br']
    .reduce((sum, name) => sum + statSync(join(site, name)).size, 0);
rows.push(['the PNG converter, loaded at its first use (Brotli)',
           () => (converter / 1000).toFixed(1) + ' KB', '']);
console.log('| Figure | ' + kViewports.map(([name]) => name).join(' | ') + ' | Goal |');
console.log('|---|' + kViewports.map(() => '---|').join('') + '---|');
for (const [what, value, goal] of rows) {
  console.log(`| ${what} | ${results.map(value).join(' | ')} | ${goal} |`);
}

