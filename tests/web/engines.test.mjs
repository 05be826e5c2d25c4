// Sprite sheets of frames in the game engines' own loaders: a sheet that
// pixmora-png makes from a picture file of 4 frames gives, through
// Phaser 3's createFromAseprite, one animation of those 4 frames with
// their durations, and through PixiJS's Spritesheet the same animations
// entry; every frame's pixels, drawn from the loaded texture onto a
// canvas, are the picture's in the palette's colours.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';
import {launch} from './browser.mjs';
import {serve} from './serve.mjs';
import {kBuild, kRoot} from './scenario.mjs';

const kTool = join(kBuild, 'pixmora-png');
const kColumns = 100;
const kRows = 75;
const kFrames = 4;

// Frame f, pixel (c, r) in the file's column order: colours from the
// place and the frame, a different picture in each frame.
function colourOf(f, c, r) {
  return (c * 3 + r * 5 + f * 61) % 248;
}

function pictureFile() {
  let text = '';
  for (let f = 0; f < kFrames; ++f) {
    for (let c = 0; c < kColumns; ++c) {
      for (let r = 0; r < kRows; ++r) text += ` ${colourOf(f, c, r)} \r\n`;
    }
  }
  return text;
}

function run(folder, args) {
  const ran = spawnSync(kTool, args, {cwd: folder, encoding: 'utf8'});
  assert.equal(ran.status, 0, ran.stderr);
}

// The page: both engines from npm, and what each makes of the sheet.
const kPage = `<!doctype html><meta charset="utf-8">
<script src="phaser.min.js"></script><script src="pixi.min.js"></script>
<script>
// A frame's pixels as drawn from its image onto a canvas, as base64 RGBA.
function pixelsOf(image, x, y, w, h) {
  const canvas = document.createElement('canvas');
  canvas.width = w;
  canvas.height = h;
  const context = canvas.getContext('2d', {willReadFrequently: true});
  context.drawImage(image, x, y, w, h, 0, 0, w, h);
  const data = context.getImageData(0, 0, w, h).data;
  let text = '';
  for (let i = 0; i < data.length; i += 8192) {
    text += String.fromCharCode(...data.subarray(i, i + 8192));
  }
  return btoa(text);
}

function withPhaser(name) {
  return new Promise((resolve, reject) => {
    const game = new Phaser.Game({
      type: Phaser.CANVAS, width: 32, height: 32, banner: false, audio: {noAudio: true},
      scene: {
        preload() {
          this.load.on('loaderror', (file) => reject(new Error('Phaser could not load ' + file.key)));
          this.load.aseprite('sheet', name + '.png', name + '.json');
        },
        create() {
          const anims = this.anims.createFromAseprite('sheet');
          const sprite = this.add.sprite(0, 0, 'sheet');
          const out = anims.map((anim) => {
            sprite.play(anim.key);
            return {
              key: anim.key,
              duration: anim.duration,
              firstTick: sprite.anims.nextTick,
              frames: anim.frames.map((f) => {
                const t = f.frame;
                return {name: String(f.textureFrame), duration: f.duration,
                        box: [t.cutX, t.cutY, t.cutWidth, t.cutHeight],
                        pixels: pixelsOf(t.source.image, t.cutX, t.cutY, t.cutWidth, t.cutHeight)};
              }),
            };
          });
          game.destroy(true);
          resolve(out);
        },
      },
    });
  });
}

async function withPixi(name) {
  const texture = await PIXI.Assets.load(name + '.png');
  const data = await (await fetch(name + '.json')).json();
  const sheet = new PIXI.Spritesheet(texture, data);
  await sheet.parse();
  const out = {};
  for (const [key, textures] of Object.entries(sheet.animations)) {
    out[key] = textures.map((t) => {
      const f = t.frame;
      return {name: Object.keys(sheet.textures).find((k) => sheet.textures[k] === t),
              box: [f.x, f.y, f.width, f.height],
              pixels: pixelsOf(t.source.resource, f.x, f.y, f.width, f.height)};
    });
  }
  return out;
}
</script>`;

let folder = '';
let server = null;
let url = '';
let chromium = null;
let palette = [];

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'pixmora-engines-'));
  for (const [from, to] of [['phaser/dist/phaser.min.js', 'phaser.min.js'],
    ['pixi.js/dist/pixi.min.js', 'pixi.min.js']]) {
    copyFileSync(join(kRoot, 'node_modules', from), join(folder, to));
  }
  writeFileSync(join(folder, 'index.html'), kPage);
  writeFileSync(join(folder, 'WALK.DAT'), pictureFile());
  run(folder, ['palette', 'vga.hex']);
  palette = readFileSync(join(folder, 'vga.hex'), 'utf8').trim().split('\n')
      .map((line) => [0, 2, 4].map((i) => parseInt(line.slice(i, i + 2), 16)));
  ({server, url} = await serve(folder));
  chromium = await launch();
});

after(async () => {
  await chromium?.close();
  server?.close();
  rmSync(folder, {recursive: true, force: true});
});

// Frame f as RGBA, each pixel scale x scale.
function expectedPixels(f, scale) {
  const w = kColumns * scale;
  const h = kRows * scale;
  const out = Buffer.alloc(w * h * 4);
  for (let y = 0; y < h; ++y) {
    for (let x = 0; x < w; ++x) {
      const [red, green, blue] = palette[colourOf(f, Math.floor(x / scale), Math.floor(y / scale))];
      out.set([red, green, blue, 255], (y * w + x) * 4);
    }
  }
  return out;
}

const kCases = [
  {what: 'the hash layout, one tag by default', name: 'walk', args: ['--duration', '120'],
    scale: 1, tags: {WALK: [0, 1, 2, 3]}, duration: 120},
  {what: 'the array layout, tags, scaled, extruded, in a grid', name: 'grid',
    args: ['--json-array', '--scale', '2', '--extrude', '1', '--padding', '2', '--columns', '2',
      '--tag', 'walk:1-4', '--tag', 'turn:2-3', '--duration', '90'],
    scale: 2, tags: {walk: [0, 1, 2, 3], turn: [1, 2]}, duration: 90},
];

for (const c of kCases) {
  test(`Phaser and PixiJS play the frames of a sheet: ${c.what}`, async () => {
    run(folder, ['sheet', `${c.name}.png`, 'WALK.DAT', ...c.args]);
    const json = JSON.parse(readFileSync(join(folder, `${c.name}.json`), 'utf8'));
    const boxOf = (name) => {
      const entry = Array.isArray(json.frames) ?
        json.frames.find((f) => f.filename === name) : json.frames[name];
      const f = entry.frame;
      return [f.x, f.y, f.w, f.h];
    };
    const page = await chromium.browser.newPage();
    try {
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      await page.goto(url);
      const phaser = await page.evaluate((name) => withPhaser(name), c.name);
      const pixi = await page.evaluate((name) => withPixi(name), c.name);
      assert.deepEqual(errors, []);

      assert.deepEqual(phaser.map((a) => a.key), Object.keys(c.tags));
      assert.deepEqual(Object.keys(pixi), Object.keys(c.tags));
      for (const anim of phaser) {
        const frames = c.tags[anim.key];
        const names = frames.map(String);
        assert.deepEqual(anim.frames.map((f) => f.name), names, anim.key);
        assert.deepEqual(anim.frames.map((f) => f.duration), frames.map(() => c.duration));
        assert.equal(anim.duration, c.duration * frames.length);
        // A sprite playing it holds each frame for the frame's duration.
        assert.equal(anim.firstTick, c.duration);
        assert.deepEqual(pixi[anim.key].map((f) => f.name), names, anim.key);
        for (const [i, f] of frames.entries()) {
          const want = expectedPixels(f, c.scale);
          for (const [engine, got] of [['Phaser', anim.frames[i]], ['PixiJS', pixi[anim.key][i]]]) {
            assert.deepEqual(got.box, boxOf(String(f)), `${engine} ${anim.key} ${f}`);
            assert.ok(Buffer.from(got.pixels, 'base64').equals(want),
                `${engine}: the pixels of ${anim.key} frame ${f} are the picture's`);
          }
        }
      }
    } finally {
      await page.close();
    }
  });
}
