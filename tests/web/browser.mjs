// Headless Chromium for the browser tests and the benchmark: Debian's
// chromium from PATH, driven by puppeteer-core (which never downloads a
// browser), with a profile of its own that is removed afterwards.
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {delimiter, join} from 'node:path';
import {existsSync} from 'node:fs';
import puppeteer from 'puppeteer-core';

export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    for (const dir of (process.env.PATH || '').split(delimiter)) {
      const candidate = join(dir, name);
      if (dir && existsSync(candidate)) return candidate;
    }
  }
  throw new Error('chromium is not on PATH (scripts/web --test installs it)');
}

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'pixmora-chromium-'));
  const args = [
    '--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    '--window-size=640,560',
  ];
  // Chromium's sandbox needs user namespaces that root may not have.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args,
    ignoreDefaultArgs: ['--headless'],
    defaultViewport: null,
  });
  const close = async () => {
    await browser.close().catch(() => {});
    rmSync(profile, {recursive: true, force: true});
  };
  return {browser, profile, close};
}
